// Hostile project folders: links out of the folder under the names of
// project files, and commit markers that are no plain record of a change.
// The open never writes outside the folder, says the marker is damaged
// once, and opens the project as it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/projsettings.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "view/helplines.h"
#include "tests/support/freshstate.h"
#include "tests/support/project_testutil.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

struct ProjectLinks : ::testing::Test {
    void SetUp() override { fresh_state(); }
    void TearDown() override
    {
        wf_clear();
        proj_shutdown();
    }
};

const std::string damaged = "Planora: ERROR(commit_recover): The record of an interrupted change is damaged; the project "
                       "is opened as it stands.\n";

void put32(std::string *s, uint32_t v)
{
    for (int i = 0; i < 4; i++) s->push_back((char)((v >> (8 * i)) & 0xff));
}

// One journal entry as the store appends it: what the file was (0 absent,
// 1 these bytes, 2 this long), its name, its size, the bytes, a check sum.
std::string entry(int was, const std::string &name, long size, const std::string &bytes = "")
{
    std::string s;
    put32(&s, (uint32_t)was);
    put32(&s, (uint32_t)name.size());
    s += name;
    put32(&s, (uint32_t)size);
    put32(&s, 0);
    s += bytes;
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    put32(&s, h);
    return s + "ENT.";
}

// The messages, less the drawing's complaints about a test without a main
// window to draw in.
std::string messages()
{
    std::string out;
    for (auto &m : td_msgbox_log())
        if (m.text.rfind("ERROR(centertext)", 0) != 0) out += m.caption + ": " + m.text + "\n";
    return out;
}

std::string journal(const std::string &one) { return std::string("PLNRCMT2") + one; }

void write_file(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string read_file(const std::string &path)
{
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return "<absent>";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

int lexists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

std::vector<pnt> square(double x, double y) { return {{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y + 400}}; }

}  // namespace

TEST_F(ProjectLinks, AMarkerNamingALinkOrAFolderIsDamagedAndNothingOutsideChanges)
{
    struct Case {
        const char *what;
        const char *name;    // the entry the marker names
        const char *target;  // a link's target ("" a sub-folder, null none)
        std::string marker;  // "" the marker is a folder holding a file
    };
    const std::string bytes = "MARKER BYTES WRITTEN THROUGH";
    const std::vector<Case> cases = {
        {"link to a file outside, bytes", "FILE05.R80", "../OUTSIDE.TXT", journal(entry(1, "FILE05.R80", 28, bytes))},
        {"link to a file outside, length", "FILE05.R80", "../OUTSIDE.TXT", journal(entry(2, "FILE05.R80", 3))},
        {"dangling link", "FILE06.R80", "../MADE.TXT", journal(entry(1, "FILE06.R80", 28, bytes))},
        {"section list as a link", "FILE00.S80", "../SECLIST.COPY", journal(entry(1, "FILE00.S80", 28, bytes))},
        {"absent file that is a link", "FILE07.R80", "../OUTSIDE.TXT", journal(entry(0, "FILE07.R80", 0))},
        {"sub-folder", "SUB", "", journal(entry(0, "SUB", 0))},
        {"sub-folder, bytes", "SUB", "", journal(entry(1, "SUB", 28, bytes))},
        {"the lock inside", nullptr, nullptr, journal(entry(0, "project.lok", 0))},
        {"the marker itself", nullptr, nullptr, journal(entry(1, "COMMIT.MRK", 28, bytes))},
        {"a name cut short by a zero", nullptr, nullptr, journal(entry(0, std::string("FILE00.S80\0X", 12), 0))},
        {"marker that is a folder", nullptr, nullptr, ""},
        {"marker that is a link", nullptr, nullptr, "link"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = proj_scratch("projlinks");
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
        sectfix_addsection("A", '0', square(1000, 1000));
        proj_shutdown();
        std::string p = dir + "ROOF1.DIR/";
        const std::string outside = "OUTSIDE FILE, NOT THE PROJECT'S";
        write_file(dir + "OUTSIDE.TXT", outside);
        write_file(dir + "SECLIST.COPY", read_file(p + "FILE00.S80"));
        const std::string seclist = read_file(dir + "SECLIST.COPY");
        if (c.target && c.target[0]) {
            unlink((p + c.name).c_str());
            ASSERT_EQ(symlink(c.target, (p + c.name).c_str()), 0);
        } else if (c.target) {
            ASSERT_EQ(mkdir((p + c.name).c_str(), 0700), 0);
        }
        std::string marker = p + commit_marker_name;
        if (c.marker.empty()) {
            ASSERT_EQ(mkdir(marker.c_str(), 0700), 0);
            write_file(marker + "/KEEP.TXT", "kept");
        } else if (c.marker == "link") {
            write_file(dir + "MARKER.OUT", journal(entry(1, "FILE00.S80", 28, bytes)));
            ASSERT_EQ(symlink("../MARKER.OUT", marker.c_str()), 0);
        } else {
            write_file(marker, c.marker);
        }
        auto inside = wf_folder(p, nullptr);
        td_msgbox_clear();
        // The section list itself a link: never read or written through, so
        // the project cannot be opened.
        int list_link = strcmp(c.what, "section list as a link") == 0;
        std::string refused = list_link ? "Planora: ERROR(openproj): Could not open SEC file.\n" : "";
        EXPECT_EQ(proj_open_named(dir, "ROOF1"), !list_link);
        EXPECT_EQ(messages(), damaged + refused);
        EXPECT_EQ(sec_count(), list_link ? 0 : 2);
        proj_shutdown();
        // Nothing outside the folder changed or was made, byte for byte.
        EXPECT_EQ(read_file(dir + "OUTSIDE.TXT"), outside);
        EXPECT_EQ(read_file(dir + "SECLIST.COPY"), seclist);
        EXPECT_FALSE(lexists(dir + "MADE.TXT"));
        if (c.marker == "link") {
            EXPECT_TRUE(lexists(dir + "MARKER.OUT"));
        }
        // Inside, the project's files are as they stood; the marker is set
        // aside once, so the next open is quiet.
        EXPECT_FALSE(lexists(marker));
        auto now = wf_folder(p, nullptr);
        inside.erase(commit_marker_name);
        EXPECT_EQ(now, inside);
        td_msgbox_clear();
        EXPECT_EQ(proj_open_named(dir, "ROOF1"), !list_link);
        EXPECT_EQ(messages(), refused);
        proj_shutdown();
        if (c.marker.empty()) {
            EXPECT_EQ(read_file(p + "COMMIT.MRK.DAMAGED/KEEP.TXT"), "kept");
        }
    }
}

// The store's own writes meet a link under a project file's name: refused,
// the file outside untouched and nothing made where a dangling link points.
TEST_F(ProjectLinks, TheStoreNeverWritesThroughALink)
{
    std::string dir = proj_scratch("storelinks");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    proj_shutdown();
    std::string p = dir + "ROOF1.DIR/";
    const std::string outside = "OUTSIDE FILE, NOT THE PROJECT'S";
    write_file(dir + "OUTSIDE.TXT", outside);
    unlink((p + "DIMEN.D80").c_str());
    ASSERT_EQ(symlink("../OUTSIDE.TXT", (p + "DIMEN.D80").c_str()), 0);
    ASSERT_EQ(symlink("../MADE.TXT", (p + "FILE09.R80").c_str()), 0);
    EXPECT_EQ(rec_open((p + "DIMEN.D80").c_str()), -1);
    EXPECT_EQ(rec_create((p + "DIMEN.D80").c_str()), -1);
    EXPECT_EQ(rec_create((p + "FILE09.R80").c_str()), -1);
    EXPECT_EQ(rec_create_new((p + "FILE09.R80").c_str()), -1);
    // Nor does a project setting.
    unlink((p + "SETTINGS.G80").c_str());
    ASSERT_EQ(symlink("../OUTSIDE.TXT", (p + "SETTINGS.G80").c_str()), 0);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // Refused, or the link replaced by a plain file of the project's own.
    struct stat put;
    EXPECT_TRUE(projset_putstr("plan_x", "12") == 0 ||
                (lstat((p + "SETTINGS.G80").c_str(), &put) == 0 && S_ISREG(put.st_mode)));
    proj_shutdown();
    EXPECT_EQ(read_file(dir + "OUTSIDE.TXT"), outside);
    EXPECT_FALSE(lexists(dir + "MADE.TXT"));
    // A change that would replace a file another program swapped for a
    // link is refused as a whole, saying why (a link there at the open is
    // never read: the help lines are then left as they are).
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    unlink((p + "HELPLINE.E80").c_str());
    ASSERT_EQ(symlink("../OUTSIDE.TXT", (p + "HELPLINE.E80").c_str()), 0);
    undo_enabled = 0;
    td_msgbox_clear();
    commit_scope_enter([](char *out, int size, int) { snprintf(out, (size_t)size, "Add Help Line"); }, 0);
    add_helpline(pnt{1000, 900}, 0.0);
    write_helplines(0);
    EXPECT_EQ(commit_scope_leave(), 0);
    EXPECT_EQ(messages(),
              "Planora: Sorry, Add Help Line could not be made (not a plain file); the project was left as it was.\n");
    struct stat st;
    ASSERT_EQ(lstat((p + "HELPLINE.E80").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    proj_shutdown();
    EXPECT_EQ(read_file(dir + "OUTSIDE.TXT"), outside);
    // A lock file under the name of the lock inside is not followed either.
    ASSERT_EQ(symlink("../MADE3.TXT", (p + lock_inside_name).c_str()), 0);
    int handle = -1;
    char name[260];
    EXPECT_NE(lock_project((dir + "ROOF1.DIR").c_str(), &handle, name, sizeof name), 1);
    unlock_project(&handle, name);
    EXPECT_FALSE(lexists(dir + "MADE3.TXT"));
}

// Every file a project is made of is the owner's alone, however it was
// made: created by the store, replaced whole, or copied in.
TEST_F(ProjectLinks, EveryProjectFileHasTheOneMode)
{
    std::string dir = proj_scratch("projmodes");
    // No undo folder here: a help line whose snapshot cannot be made would
    // not be added, and its file is one of those looked at.
    int was_undo = undo_enabled;
    undo_enabled = 0;
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    sectfix_addsection("A", '0', square(1000, 1000));
    EXPECT_EQ(add_helpline(pnt{1000, 900}, 0.0), 1);
    proj_shutdown();
    undo_enabled = was_undo;
    std::vector<PL_DIRENT> ents;
    ASSERT_TRUE(pl_list_dir(dir + "ROOF1.DIR", "*", &ents));
    EXPECT_GE(ents.size(), 8u);
    for (const PL_DIRENT &e : ents) {
        struct stat st;
        ASSERT_EQ(lstat((dir + "ROOF1.DIR/" + e.name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << e.name;
    }
}

// The root's file removed by another program while the project is open is
// said missing at the next use, not made anew empty.
TEST_F(ProjectLinks, ARootFileRemovedMeanwhileIsSaidMissingNotRemade)
{
    std::string dir = proj_scratch("rootgone");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    sectfix_addsection("A", '0', square(1000, 1000));
    close_storefile(0);
    std::string root = dir + "ROOF1.DIR/FILE00.R80";
    ASSERT_EQ(unlink(root.c_str()), 0);
    td_msgbox_clear();
    EXPECT_LT(open_storefile("FILE00", 0, 0), 0);
    EXPECT_NE(messages().find("Shape file FILE00.R80 is missing"), std::string::npos) << messages();
    EXPECT_FALSE(lexists(root));
    proj_shutdown();
    EXPECT_FALSE(lexists(root));
}

// SETTINGS.G80 as no plain file of settings: a put says so and puts a file
// of the settings in its place; nothing is read or written through it.
TEST_F(ProjectLinks, SettingsThatAreNoPlainFileAreSaidAndReplaced)
{
    struct KIND {
        const char *what;
        void (*make)(const std::string &path, const std::string &outside);
    } kinds[] = {
        {"link out", [](const std::string &p, const std::string &o) { ASSERT_EQ(symlink(o.c_str(), p.c_str()), 0); }},
        {"fifo", [](const std::string &p, const std::string &) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"2 GB", [](const std::string &p, const std::string &) {
             int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(ftruncate(fd, 2LL << 30), 0);
             close(fd);
         }},
    };
    for (const KIND &k : kinds) {
        SCOPED_TRACE(k.what);
        std::string dir = proj_scratch((std::string("settings") + (char)('a' + (&k - kinds))).c_str());
        std::string outside = dir + "OUTSIDE.TXT";
        write_file(outside, "outside bytes");
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
        std::string path = dir + "ROOF1.DIR/SETTINGS.G80";
        unlink(path.c_str());
        k.make(path, outside);
        td_msgbox_clear();
        EXPECT_EQ(projset_putstr("plan_file", "NEW.TIF"), 1);
        EXPECT_NE(messages().find("WARNING: SETTINGS.G80 is damaged"), std::string::npos) << messages();
        char got[40];
        EXPECT_EQ(projset_getstr("plan_file", got, "", 39), 1);
        EXPECT_STREQ(got, "NEW.TIF");
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_LT(st.st_size, 4096);
        proj_shutdown();
        EXPECT_EQ(read_file(outside), "outside bytes");
    }
}
