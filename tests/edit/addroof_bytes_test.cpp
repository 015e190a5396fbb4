// Add Roof Section, Undo and Redo leave the project's record files byte for
// byte as the fixture holds them: how the store moves bytes may change, the
// bytes may not. PLNR_WRITE_FIXTURES=1 writes the fixture afresh.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

#include "platform/message.h"
#include "shell/mainwnd.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

// The files whose bytes the steps decide (the lock and the settings text
// carry the machine and the run).
const char *const files[] = {"FILE00.S80", "FILE00.I80", "FILE00.R80", "FILE01.R80", "MULT.H80"};

typedef std::map<std::string, std::string> FILES;

FILES take(const std::string &proj)
{
    FILES out;
    for (const char *f : files) out[f] = read_file_bytes(proj + f);
    return out;
}

void write_fixture(const char *step, const FILES &got)
{
    std::string dir = fixture_path("addroof");
    mkdir(dir.c_str(), 0755);
    dir += std::string("/") + step;
    mkdir(dir.c_str(), 0755);
    for (const auto &f : got) {
        std::string path = dir + "/" + f.first;
        if (f.second.empty()) {
            remove(path.c_str());
            continue;
        }
        FILE *fp = fopen(path.c_str(), "wb");
        ASSERT_TRUE(fp);
        fwrite(f.second.data(), 1, f.second.size(), fp);
        fclose(fp);
    }
}

void expect_fixture(const char *step, const FILES &got)
{
    const char *w = getenv("PLNR_WRITE_FIXTURES");
    if (w && *w == '1') return write_fixture(step, got);
    for (const auto &f : got) {
        std::string want = read_file_bytes(fixture_path((std::string("addroof/") + step + "/" + f.first).c_str()));
        EXPECT_EQ(f.second.size(), want.size()) << step << " " << f.first;
        EXPECT_TRUE(f.second == want) << step << " " << f.first << " differs";
    }
}

}  // namespace

TEST(AddRoofBytes, AddUndoRedoMatchTheFixture)
{
    ArRun a("addroof_bytes");
    a.start();
    a.key('R', "num:4");
    a.key('U', "num:2");
    a.key('L', "num:3");
    a.key('Q', "choose:&Sloped");
    FILES added, undone, redone;
    ARRUN &r = a.r;
    r.steps.push_back([&] {
        added = take(r.proj);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    r.steps.push_back([&] {
        undone = take(r.proj);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    r.steps.push_back([&] { redone = take(r.proj); });
    EXPECT_EQ(ar_run(r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    ASSERT_FALSE(added["FILE01.R80"].empty());
    expect_fixture("added", added);
    expect_fixture("undone", undone);
    expect_fixture("redone", redone);
}
