// A project folder from anyone: under every name the program opens stands
// a link out, a dangling link, a link to a folder, a FIFO, a device, an
// empty file or a 2 GB sparse file. Open, an edit, the title's comments,
// Save As, Backup, close and the start-up sweep neither hang nor crash,
// write or delete nothing outside, copy no outside byte, and say so where
// an entry blocked a step.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "estimate/title.h"
#include "project/lock.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/shapefile.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "shell/cmdstep.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "tests/support/command_fixture.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/helplines.h"

namespace {

const char secret[] = "SECRET BYTES OF A FILE OUTSIDE THE PROJECT";

enum Kind { LINK_FILE, LINK_DANGLING, LINK_FOLDER, FIFO, DEVICE, EMPTY, SPARSE };
const char *const kind_names[] = {"link to a file outside", "dangling link", "link to a folder outside", "FIFO",
                                  "character device", "empty file", "2 GB sparse file"};

// Every file under dir (links not followed) with its bytes; a link is
// recorded by its target.
void walk(const std::string &dir, const std::string &rel, std::map<std::string, std::string> *out)
{
    std::vector<PL_DIRENT> ents;
    pl_list_dir(dir, "*", &ents);
    for (const PL_DIRENT &e : ents) {
        std::string p = dir + "/" + e.name;
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            char buf[512];
            ssize_t n = readlink(p.c_str(), buf, sizeof buf);
            (*out)[rel + e.name] = "-> " + std::string(buf, n > 0 ? (size_t)n : 0);
        } else if (S_ISDIR(st.st_mode)) {
            (*out)[rel + e.name + "/"] = "";
            walk(p, rel + e.name + "/", out);
        } else if (S_ISREG(st.st_mode)) {
            (*out)[rel + e.name] = read_file_bytes(p);
        }
    }
}

std::map<std::string, std::string> tree(const std::string &dir)
{
    std::map<std::string, std::string> out;
    walk(dir, "", &out);
    return out;
}

// 1 when some plain file under dir holds the secret.
bool leaks(const std::string &dir)
{
    for (const auto &f : tree(dir))
        if (f.second.find(secret) != std::string::npos) return true;
    return false;
}

void put(const std::string &path, const std::string &bytes)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// Puts the hostile entry kind under path (whatever stood there goes).
void plant(const std::string &path, Kind kind, const std::string &outside)
{
    unlink(path.c_str());
    switch (kind) {
    case LINK_FILE: ASSERT_EQ(symlink((outside + "/SECRET.TXT").c_str(), path.c_str()), 0); break;
    case LINK_DANGLING: ASSERT_EQ(symlink((outside + "/MADE.TXT").c_str(), path.c_str()), 0); break;
    case LINK_FOLDER: ASSERT_EQ(symlink((outside + "/DOCS").c_str(), path.c_str()), 0); break;
    case FIFO: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case DEVICE:
        // /dev/zero's own numbers: endless bytes to whoever reads it.
        ASSERT_EQ(mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0) << "mknod needs root";
        break;
    case EMPTY: put(path, ""); break;
    case SPARSE: {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, (off_t)2 << 30), 0);
        close(fd);
        break;
    }
    }
}

std::string all_messages()
{
    std::string out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out += m.text + "\n";
    return out;
}

class HostileFolder : public ShellWindow {
protected:
    void TearDown() override
    {
        alarm(0);
        snprintf(kvbkup, sizeof kvbkup, "%s", kept_kvbkup.c_str());
        if (proj_open) close_project();
        unlock_project(&lock_handle, lock_name);
        ShellWindow::TearDown();
    }
    std::string kept_kvbkup = kvbkup;
};

}  // namespace

TEST_F(HostileFolder, NoEntryUnderAnyNameHangsCrashesOrReachesOutside)
{
    const std::vector<std::string> inside = {"FILE00.R80",   "FILE00.S80", "FILE00.I80", "FILE01.R80",
                                             "MULT.H80",     "COMMIT.MRK", "SETTINGS.G80", "HELPLINE.E80",
                                             "DIMEN.D80",    "COMMENTS.TXT", "NOTES.TXT", "HDRNOTE1.TXT",
                                             "PROJECT.LOK"};
    // Names a killed Save As, Backup or Delete leaves in the projects folder.
    const std::vector<std::string> leftovers = {".ROOF1.DIR.DEL.a1b2c3", ".ROOF1.DIR.NEW.abc123",
                                                ".ROOF1.DIR.OLD.abc123"};
    int n = 0;
    for (int k = 0; k <= SPARSE; k++) {
        std::vector<std::pair<std::string, bool>> names;
        for (const std::string &s : inside) names.push_back({s, true});
        for (const std::string &s : leftovers) names.push_back({s, false});
        for (const auto &nm : names) {
            Kind kind = (Kind)k;
            SCOPED_TRACE(nm.first + " as a " + kind_names[k]);
            // A step that never ends ends the test program instead.
            alarm(60);
            std::string dir = test_tempdir(("hostile" + std::to_string(n++)).c_str());
            std::string projects = dir + "/JOBS", outside = dir + "/OUT", backup = dir + "/BK";
            ASSERT_EQ(mkdir(projects.c_str(), 0700), 0);
            ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
            ASSERT_EQ(mkdir((outside + "/DOCS").c_str(), 0700), 0);
            ASSERT_EQ(mkdir((outside + "/DOCS/SUB").c_str(), 0700), 0);
            ASSERT_EQ(mkdir(backup.c_str(), 0700), 0);
            put(outside + "/SECRET.TXT", secret);
            put(outside + "/DOCS/LETTER.TXT", secret);
            put(outside + "/DOCS/SUB/PHOTO.JPG", secret);
            mkdir((dir + "/PROG").c_str(), 0700);
            snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
            snprintf(sel_dir, sizeof sel_dir, "%s/", projects.c_str());
            snprintf(sel_name, sizeof sel_name, "ROOF1");
            ASSERT_EQ(open_project(main, 0), 1);
            sectfix_addsection("A", 'R', {{400, 300}, {200, 300}, {200, 500}, {400, 500}});
            close_project();
            unlock_project(&lock_handle, lock_name);
            std::string folder = projects + "/ROOF1.DIR";
            put(folder + "/NOTES.TXT", "notes\r\n");
            put(folder + "/HDRNOTE1.TXT", "note\r\n");
            plant((nm.second ? folder : projects) + "/" + nm.first, kind, outside);
            const auto before = tree(outside);
            td_msgbox_clear();

            // Open, an edit, the title's comments.
            int opened = open_project(main, 0) == 1 && proj_open;
            if (!opened) {
                EXPECT_NE(all_messages(), "") << "the open refused without a word";
            }
            if (opened) {
                commit_scope_enter([](char *out, int size, int) { snprintf(out, (size_t)size, "Add Help Line"); },
                                   0);
                add_helpline(pnt{300, 250}, 0.0);
                write_helplines(0);
                commit_scope_leave();
                std::string comments;
                load_comments(&comments);
            }
            // Save As: the copy is made, or refused with a word.
            td_msgbox_clear();
            std::string copy = projects + "/COPY1.DIR";
            int copied = saveas(folder.c_str(), copy.c_str(), "COPY1");
            if (!copied) {
                EXPECT_NE(all_messages(), "") << "Save As refused without a word";
            }
            EXPECT_FALSE(leaks(copy));
            for (const auto &f : tree(copy)) EXPECT_NE(f.second.rfind("-> ", 0), 0u) << "a link copied: " << f.first;
            // Backup of the open project.
            if (opened) {
                snprintf(kvbkup, sizeof kvbkup, "%s", backup.c_str());
                td_msgbox_clear();
                td_msgbox_queue_answer(IDOK);
                command(1400);
                std::string said = all_messages();
                if (!pl_folder_exists(backup + "/ROOF1.DIR")) {
                    EXPECT_NE(said.find("ERROR"), std::string::npos) << "Backup refused without a word: " << said;
                }
                EXPECT_FALSE(leaks(backup));
            }
            if (proj_open) close_project();
            unlock_project(&lock_handle, lock_name);
            // The next start sweeps the projects folder.
            sweep_staging_folders((projects + "/").c_str(), nullptr);
            alarm(0);
            // Nothing outside written, made or deleted, byte for byte.
            EXPECT_EQ(tree(outside), before);
            if (HasFailure()) return;
        }
    }
}
