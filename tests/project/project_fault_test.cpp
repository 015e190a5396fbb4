// Save As killed at each write, the lock met through another path to the
// folder, and the opens of damaged or read-only project folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "import/planimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/projsettings.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/viewstate.h"
#include "platform/files.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/project_testutil.h"
#include "view/scroll.h"
#include "view/transform.h"
#include "tests/support/freshstate.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

struct ProjectFault : ::testing::Test {
    void SetUp() override { fresh_state(); }
    void TearDown() override
    {
        wf_clear();
        proj_shutdown();
    }
};

int exists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

std::vector<pnt> square(double x, double y) { return {{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y + 400}}; }

// ROOF1 with two sections, closed; its files.
std::map<std::string, std::string> make_roof1(const std::string &dir)
{
    EXPECT_EQ(proj_open_named(dir, "ROOF1"), 1);
    sectfix_addsection("A", '0', square(1000, 1000));
    sectfix_addsection("B", '0', square(2000, 1000));
    proj_shutdown();
    return wf_folder(dir + "ROOF1.DIR");
}

// The messages, less the drawing's complaints about a test without a main
// window to draw the section names in.
std::string messages()
{
    std::string out, m = proj_messages();
    size_t at = 0;
    while (at < m.size()) {
        size_t end = m.find("\nPlanora: ", at);
        end = end == std::string::npos ? m.size() : end + 1;
        std::string one = m.substr(at, end - at);
        if (one.find("ERROR(centertext)") == std::string::npos) out += one;
        at = end;
    }
    return out;
}

// Hidden entries beside a folder: what a Save As into it left.
std::vector<std::string> leftovers(const std::string &dir)
{
    std::vector<std::string> out;
    std::vector<PL_DIRENT> ents;
    pl_list_dir(dir, ".*", &ents);
    for (auto &e : ents) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(ProjectFault, SaveAsKilledAtEachWriteLeavesSourceAndTargetWhole)
{
    std::string dir = proj_scratch("saveaskill");
    auto source = make_roof1(dir);
    // The copy as Save As makes it: the link file named after the copy.
    auto copy = source;
    copy["COPY1.PLK"] = copy["ROOF1.PLK"];
    copy.erase("ROOF1.PLK");
    ASSERT_EQ(proj_open_named(dir, "COPY1"), 1);
    proj_shutdown();
    auto old = wf_folder(dir + "COPY1.DIR");
    ASSERT_NE(old, copy);
    for (bool target_exists : {false, true}) {
        int kills = 0, states[3] = {0, 0, 0};
        for (long n = 1; n < 400; n++) {
            system(("rm -rf '" + dir + "COPY1.DIR' '" + dir + "'.COPY1.DIR.*").c_str());
            if (target_exists) wf_put_folder(dir + "COPY1.DIR", old);
            int r = wf_child([&] { proj_open_named(dir, "ROOF1"); },
                             [&] {
                                 snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
                                 snprintf(sel_name, sizeof sel_name, "COPY1");
                                 saveas_project(nullptr, 0);
                             },
                             n);
            ASSERT_GE(r, 0);
            EXPECT_EQ(wf_folder(dir + "ROOF1.DIR"), source) << "write " << n;
            auto check = [&](const char *when) {
                auto now = wf_folder(dir + "COPY1.DIR");
                int state = !exists(dir + "COPY1.DIR") ? 0 : now == copy ? 2 : now == old ? 1 : -1;
                EXPECT_NE(state, -1) << when << " write " << n << ", " << now.size() << " files";
                EXPECT_TRUE(target_exists || state != 1) << when << " write " << n;
                return state;
            };
            int state = check("after the kill");
            if (r == 0) {
                EXPECT_EQ(state, 2);
                EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
                break;
            }
            kills++;
            if (state >= 0) states[state]++;
            // What the killed one left is swept by the next open of any
            // project of the folder, or by the next start.
            if (n % 2) {
                ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
                proj_shutdown();
            } else {
                sweep_staging_folders(dir.c_str(), nullptr);
            }
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{}) << "write " << n;
            check("after the sweep");
        }
        EXPECT_GT(kills, 10);
        // Killed before and after the copy took the target's place.
        EXPECT_GT(states[target_exists ? 1 : 0], 3);
        // Only a swap has writes left once the copy is in place.
        if (target_exists) {
            EXPECT_GT(states[2], 0);
        }
    }
}

TEST_F(ProjectFault, SaveAsOnAFullDiskSaysSoAndLeavesTheOldTarget)
{
    std::string dir = proj_scratch("saveasfull");
    auto source = make_roof1(dir);
    ASSERT_EQ(proj_open_named(dir, "COPY1"), 1);
    proj_shutdown();
    auto old = wf_folder(dir + "COPY1.DIR");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    for (long budget : {0L, 1000L, 4000L}) {
        td_msgbox_clear();
        snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "COPY1");
        wf_disk_full_after(budget);
        EXPECT_EQ(saveas_project(nullptr, 0), 0) << budget;
        wf_clear();
        EXPECT_NE(proj_messages().find("disk full"), std::string::npos) << proj_messages();
        EXPECT_STREQ(proj_name, "ROOF1");
        EXPECT_EQ(wf_folder(dir + "COPY1.DIR"), old) << budget;
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{}) << budget;
    }
    proj_shutdown();
    EXPECT_EQ(wf_folder(dir + "ROOF1.DIR"), source);
}

namespace {

struct Warned {
    std::string name;
    int shown = 0;
};

int read_warning(HWND dlg, int, void *ctx)
{
    Warned *w = (Warned *)ctx;
    char buf[400];
    pl_get_dlg_item_text(dlg, SHAREWARN_NAME, buf, sizeof buf);
    w->name = buf;
    w->shown++;
    td_dlg_press(dlg, IDOK);
    return 0;
}

}  // namespace

TEST_F(ProjectFault, ASecondProgramThroughALinkMeetsTheLock)
{
    std::string dir = proj_scratch("locklink");
    make_roof1(dir);
    mkdir((dir + "OTHER").c_str(), 0700);
    symlink((dir + "ROOF1.DIR").c_str(), (dir + "OTHER/Link.DIR").c_str());
    // Another copy of the program holds the project, opened by its real path.
    int go[2], held[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(held), 0);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = -1;
        char name[260];
        char ok = lock_project((dir + "ROOF1.DIR").c_str(), &fd, name, sizeof name) == 1 ? 'y' : 'n';
        write(held[1], &ok, 1);
        char c;
        read(go[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    read(held[0], &ok, 1);
    ASSERT_EQ(ok, 'y');
    Warned w;
    td_init();
    td_dialog_clear();
    td_dialog_queue_answer("ShareWarningDlg", read_warning, &w);
    EXPECT_EQ(proj_open_named(dir + "OTHER/", "Link"), 0);
    EXPECT_EQ(w.shown, 1);
    // The path as the user gave it, not upper case.
    EXPECT_EQ(w.name, dir + "OTHER/Link.DIR");
    EXPECT_EQ(proj_open, 0);
    // A bind mount or any other path meets the lock inside the folder.
    int inner = open((dir + "OTHER/Link.DIR/PROJECT.LOK").c_str(), O_RDWR);
    EXPECT_GE(inner, 0);
    EXPECT_NE(flock(inner, LOCK_EX | LOCK_NB), 0);
    close(inner);
    int fd = -1;
    char name[260];
    write(go[1], "x", 1);
    waitpid(pid, nullptr, 0);
    // Released: the link opens the project.
    EXPECT_EQ(lock_project((dir + "OTHER/Link.DIR").c_str(), &fd, name, sizeof name), 1);
    EXPECT_EQ(std::string(name), dir + "ROOF1.LOK");
    unlock_project(&fd, name);
    EXPECT_FALSE(exists(dir + "ROOF1.DIR/PROJECT.LOK"));
}

TEST_F(ProjectFault, OpensOfDamagedFoldersSayWhatAndChangeNothingElse)
{
    struct Case {
        const char *what;
        std::string message;
    } cases[] = {
        {"missing shape file",
         "WARNING: These sections have lost their shapes and stay listed without them:\nB: FILE02.R80 is missing"},
        {"empty shape file",
         "WARNING: These sections have lost their shapes and stay listed without them:\nA: FILE01.R80 is empty"},
        {"NaN view", "WARNING: The saved view of FILE00.R80 is damaged; the view was reset to the project's extents."},
        {"temporaries", ""},
        {"damaged file name",
         "WARNING: The file name of section B is damaged (\"FILE0?\" in FILE00.S80); the section stays listed "
         "without its shape."},
        {"file name with a separator",
         "WARNING: The file name of section A is damaged (\"F/LE01\" in FILE00.S80); the section stays listed "
         "without its shape."},
    };
    for (auto &c : cases) {
        std::string dir = proj_scratch("opendamage");
        auto files = make_roof1(dir);
        std::string p = dir + "ROOF1.DIR/", what = c.what;
        if (what == "missing shape file") files.erase("FILE02.R80");
        if (what == "empty shape file") files["FILE01.R80"] = "";
        if (what == "NaN view") {
            double nan = std::nan("");
            memcpy(&files["FILE00.R80"][256], &nan, 8);
        }
        if (what == "temporaries") {
            files[".FILE00.S80.a1B2c3"] = "half";
            mkdir((dir + ".ROOF1.DIR.NEW.Zz9yX8").c_str(), 0700);
        }
        // A flipped bit in a stored shape-file name (the name at offset 63
        // of each 88-byte section record).
        if (what == "damaged file name") files["FILE00.S80"][2 * 88 + 63 + 5] ^= 0x20;
        if (what == "file name with a separator") files["FILE00.S80"][1 * 88 + 63 + 1] = '/';
        int name_damage = what.find("file name") != std::string::npos;
        wf_put_folder(p, files);
        td_msgbox_clear();
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << what;
        EXPECT_EQ(messages(), c.message.empty() ? "" : "Planora: " + c.message + "\n") << what;
        EXPECT_EQ(sec_count(), 3) << what;
        if (what == "NaN view") {
            EXPECT_TRUE(std::isfinite(view_xmin) && std::isfinite(view_xmax)) << what;
            // The two sections are in sight.
            EXPECT_LT(view_xmin, 1000.0);
            EXPECT_GT(view_xmax, 2400.0);
        }
        proj_shutdown();
        auto now = wf_folder(p, nullptr);
        if (what == "missing shape file" || what == "empty shape file") {
            std::string f = what == "missing shape file" ? "FILE02.R80" : "FILE01.R80";
            EXPECT_EQ(now[f].size(), (size_t)SHPHDR_SIZE) << what;
            now.erase(f);
            files.erase(f);
        }
        if (what == "NaN view") {
            now.erase("FILE00.R80");
            files.erase("FILE00.R80");
        }
        if (what == "temporaries") {
            files.erase(".FILE00.S80.a1B2c3");
            EXPECT_FALSE(exists(dir + ".ROOF1.DIR.NEW.Zz9yX8"));
        }
        // Nothing is made under a damaged name.
        EXPECT_EQ(now, files) << what;
        EXPECT_EQ(leftovers(dir + "ROOF1.DIR"), std::vector<std::string>{}) << what;
        // Told once: the next open is quiet, but for a name that stays
        // damaged, told once again; it changes nothing.
        auto before_second = wf_folder(p, nullptr);
        td_msgbox_clear();
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << what;
        EXPECT_EQ(messages(), name_damage ? "Planora: " + c.message + "\n" : "") << what;
        proj_shutdown();
        EXPECT_EQ(wf_folder(p, nullptr), before_second) << what;
    }
}

// Views of numbers so far out that the scroll bars' shares of them would
// not fit an int: damage, reset to the project's extents as a NaN is.
TEST_F(ProjectFault, ASavedViewFarOutIsResetToTheProjectsExtents)
{
    struct Case {
        const char *what;
        double xmax, ymax, xmin, ymin;
    } cases[] = {
        {"minimum far below", 2500.0, 1500.0, -1.8e302, 900.0},
        {"maximum far above", 1.8e302, 1.8e302, 900.0, 900.0},
        {"a span past the largest number", 1.7e308, 1500.0, -1.7e308, 900.0},
    };
    for (auto &c : cases) {
        std::string dir = proj_scratch("farview");
        auto files = make_roof1(dir);
        double v[4] = {c.xmax, c.ymax, c.xmin, c.ymin};
        memcpy(&files["FILE00.R80"][256], v, sizeof v);
        wf_put_folder(dir + "ROOF1.DIR/", files);
        td_msgbox_clear();
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << c.what;
        EXPECT_EQ(messages(),
                  "Planora: WARNING: The saved view of FILE00.R80 is damaged; the view was reset to the project's "
                  "extents.\n")
            << c.what;
        // The two sections in sight, and the view stored so.
        EXPECT_LT(view_xmin, 1000.0) << c.what;
        EXPECT_GT(view_xmax, 2400.0) << c.what;
        EXPECT_LT(view_xmax - view_xmin, 1e5) << c.what;
        EXPECT_LT(view_ymax - view_ymin, 1e5) << c.what;
        double p0[2], p1[2];
        ASSERT_TRUE(f_get_view(0, p0) && f_get_view(1, p1));
        EXPECT_EQ(view_window_ok(p0[0], p0[1], p1[0], p1[1]), 1) << c.what;
        for (int share : {scroll_state.hpage, scroll_state.vpage, scroll_state.hpos, scroll_state.vpos}) {
            EXPECT_GE(share, 0) << c.what;
            EXPECT_LE(share, 100) << c.what;
        }
        proj_shutdown();
        // Told once.
        td_msgbox_clear();
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << c.what;
        EXPECT_EQ(messages(), "") << c.what;
        proj_shutdown();
    }
}

TEST_F(ProjectFault, AReadOnlyFolderIsRefusedAsSuch)
{
    std::string dir = proj_scratch("readonly");
    auto files = make_roof1(dir);
    ASSERT_EQ(proj_open_named(dir, "OTHER"), 1);
    std::string p = dir + "ROOF1.DIR";
    // Read-only for real where the test may mount, else by the write gate.
    const char *how = "write gate";
    bool mounted = geteuid() == 0 && wf_remount_readonly(p);
    if (mounted) how = "read-only mount";
    else if (geteuid() != 0) how = "permissions", chmod(p.c_str(), 0555);
    else wf_refuse_all(EROFS);
    td_msgbox_clear();
    EXPECT_EQ(proj_open_named(dir, "ROOF1"), 0) << how;
    wf_clear();
    EXPECT_EQ(proj_messages(), "Planora: Sorry, the project folder " + p +
                                   " is read-only; the project was not opened.\n")
        << how;
    EXPECT_STREQ(proj_name, "OTHER") << how;
    EXPECT_FALSE(exists(dir + "ROOF1.LOK")) << how;
    if (mounted) wf_unmount(p);
    chmod(p.c_str(), 0700);
    EXPECT_EQ(wf_folder(p, nullptr), files) << how;
    RecordProperty("readonly_by", how);
}

TEST_F(ProjectFault, StagingFoldersAreSweptUnderTheirLocksAndAnOldProjectSetAsideComesBack)
{
    std::string dir = proj_scratch("stagingsweep");
    auto roof1 = make_roof1(dir);
    auto stage = [&](const std::string &name, const std::map<std::string, std::string> &files) {
        mkdir((dir + name).c_str(), 0700);
        wf_put_folder(dir + name, files);
    };
    // Set aside where folders cannot be swapped, killed before the copy
    // took its place: the old project comes back.
    stage(".OLD1.DIR.OLD.Aa1Bb2", roof1);
    // Killed while copying beside an existing project: the half copy goes.
    wf_put_folder(dir + "KEPT.DIR", roof1);
    stage(".KEPT.DIR.NEW.Cc3Dd4", {{"FILE00.R80", "half"}});
    // A Save As still running in another program holds its target's lock.
    stage(".BUSY.DIR.NEW.Ee5Ff6", {{"FILE00.R80", "being copied"}});
    // Hidden folders of other kinds are no business of the program.
    stage(".ELSE.DIR.TMP.Gg7Hh8", {{"A", "a"}});
    stage(".notes", {{"A", "a"}});
    int fd = -1;
    char name[260];
    ASSERT_EQ(lock_project((dir + "BUSY.DIR").c_str(), &fd, name, sizeof name), 1);
    td_msgbox_clear();
    // Opening a project of the folder sweeps the leftovers of all of them.
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(leftovers(dir), (std::vector<std::string>{".BUSY.DIR.NEW.Ee5Ff6", ".ELSE.DIR.TMP.Gg7Hh8", ".notes"}));
    EXPECT_EQ(wf_folder(dir + "OLD1.DIR"), roof1);
    EXPECT_EQ(wf_folder(dir + "KEPT.DIR"), roof1);
    EXPECT_FALSE(exists(dir + "OLD1.LOK"));
    EXPECT_FALSE(exists(dir + "KEPT.LOK"));
    proj_shutdown();
    // Released: the start of the program sweeps it.
    unlock_project(&fd, name);
    sweep_staging_folders(dir.c_str(), nullptr);
    EXPECT_EQ(leftovers(dir), (std::vector<std::string>{".ELSE.DIR.TMP.Gg7Hh8", ".notes"}));
    EXPECT_FALSE(exists(dir + "BUSY.DIR"));
    EXPECT_FALSE(exists(dir + "BUSY.LOK"));
}

// The projects folder typed in another case than it has: the lock and the
// open take the one folder, and a change a killed program left half done
// there is undone.
TEST_F(ProjectFault, AParentPathInAnotherCaseOpensAndRecoversTheSameFolder)
{
    std::string base = proj_scratch("caseparent");
    std::string real = base + "Jobs/", typed = base + "JOBS/";
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    auto files = make_roof1(real);
    // A change killed after it wrote the section list: the marker stays.
    int r = wf_child([&] { proj_open_named(real, "ROOF1"); },
                     [&] {
                         COMMITFILE f[] = {{"FILE00.S80", COMMIT_WHOLE}};
                         if (!commit_begin("Probe", f, 1)) _exit(3);
                         int fd = open((real + "ROOF1.DIR/FILE00.S80").c_str(), O_WRONLY | O_TRUNC);
                         if (fd < 0 || write(fd, "torn", 4) != 4) _exit(4);
                         _exit(0);
                     },
                     0);
    ASSERT_EQ(r, 0);
    ASSERT_TRUE(exists(real + "ROOF1.DIR/" + commit_marker_name));
    td_msgbox_clear();
    ASSERT_EQ(proj_open_named(typed, "ROOF1"), 1) << messages();
    EXPECT_EQ(messages(), "Planora: The last change to this project was interrupted and has been undone.\n");
    EXPECT_EQ(sec_count(), 3);
    EXPECT_EQ(std::string(proj_dir), real);
    EXPECT_EQ(std::string(lock_name), real + "ROOF1.LOK");
    // Another program meets the lock through either spelling.
    int handle = -1;
    char name[260];
    EXPECT_EQ(lock_project((real + "ROOF1.DIR").c_str(), &handle, name, sizeof name), 0);
    EXPECT_EQ(lock_project((typed + "ROOF1.DIR").c_str(), &handle, name, sizeof name), 0);
    proj_shutdown();
    auto now = wf_folder(real + "ROOF1.DIR");
    EXPECT_EQ(now, files);
    EXPECT_FALSE(exists(typed));
}

namespace {

const char recovered[] = "Planora: The last change to this project was interrupted and has been undone.\n";

void clear_projects(const std::string &dir, const char *name)
{
    std::string n = name;
    system(("rm -rf '" + dir + n + ".DIR' '" + dir + "'." + n + ".DIR.* '" + dir + n + ".LOK'").c_str());
}

// What a kill left, as the next run meets it: opened (saying nothing but
// the recovery notice, exactly when a marker was left) and closed. The
// folder after that; "" in *msgs when all was well.
std::map<std::string, std::string> reopen(const std::string &dir, std::string *msgs)
{
    bool marker = exists(dir + "ROOF1.DIR/" + commit_marker_name);
    td_msgbox_clear();
    int opened = proj_open_named(dir, "ROOF1");
    std::string said = messages();
    proj_shutdown();
    *msgs = opened != 1 ? "not opened: " + said : said == (marker ? recovered : "") ? "" : said;
    return wf_folder(dir + "ROOF1.DIR");
}

}  // namespace

namespace {

// The plan image as Import Plan Image and Move Plan Image leave it, to be
// remembered as the project closes.
void set_plan(const char *name, int rotation, double factor, double offx, double offy)
{
    snprintf(plan_image.name, sizeof plan_image.name, "%s", name);
    plan_image.loaded = 1;
    plan_image.rotation = rotation;
    plan_image.scalefactor = factor;
    plan_place.offx = offx;
    plan_place.offy = offy;
    plan_changed = 1;
}

}  // namespace

// Delete Project of the open project and of another, killed at each of its
// writes: the project is whole or gone, the next open says nothing but the
// recovery notice and works, and nothing hidden is left once it ran.
TEST_F(ProjectFault, DeleteKilledAtEachWriteLeavesTheProjectWholeOrGone)
{
    std::string dir = proj_scratch("delkill");
    make_roof1(dir);
    std::string msgs;
    auto whole = reopen(dir, &msgs);
    ASSERT_EQ(msgs, "");
    // A project made anew under the name, as an open after a delete makes it.
    clear_projects(dir, "ROOF1");
    auto fresh = reopen(dir, &msgs);
    ASSERT_EQ(msgs, "");
    for (bool is_open : {true, false}) {
        SCOPED_TRACE(is_open ? "the open project" : "another project");
        int kills = 0, gone = 0;
        long n = 1;
        for (; n < 200; n++) {
            clear_projects(dir, "ROOF1");
            wf_put_folder(dir + "ROOF1.DIR", whole);
            int r = wf_child([&] { proj_open_named(dir, is_open ? "ROOF1" : "OTHER"); },
                             [&] {
                                 snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
                                 snprintf(sel_name, sizeof sel_name, "ROOF1");
                                 if (delete_project(nullptr, 0) != 1) _exit(3);
                             },
                             n);
            ASSERT_GE(r, 0) << "write " << n;
            bool there = exists(dir + "ROOF1.DIR");
            if (r == 0) {
                EXPECT_FALSE(there);
                EXPECT_EQ(leftovers(dir), std::vector<std::string>{});
                break;
            }
            kills++;
            gone += !there;
            auto now = reopen(dir, &msgs);
            EXPECT_EQ(msgs, "") << "write " << n;
            EXPECT_TRUE(now == (there ? whole : fresh)) << "write " << n << (there ? ": not whole" : ": not new");
            EXPECT_EQ(leftovers(dir), std::vector<std::string>{}) << "write " << n;
        }
        printf("[ kill table ] Delete Project (%s) %3d kill points, %3d gone\n", is_open ? "open" : "other", kills,
               gone);
        EXPECT_LT(n, 200);
        EXPECT_GT(gone, 0);
        EXPECT_LT(gone, kills);
    }
}

// A new project (Open Project with a new name) killed at each of its writes:
// the next open makes it whole, saying nothing but the recovery notice.
TEST_F(ProjectFault, NewProjectKilledAtEachWriteIsMadeWholeByTheNextOpen)
{
    std::string dir = proj_scratch("newkill");
    std::string msgs;
    auto complete = reopen(dir, &msgs);
    ASSERT_EQ(msgs, "");
    ASSERT_GT(complete.size(), 3u);
    int kills = 0, undone = 0;
    long n = 1;
    for (; n < 200; n++) {
        clear_projects(dir, "ROOF1");
        int r = wf_child([] {}, [&] { proj_open_named(dir, "ROOF1"); }, n);
        ASSERT_GE(r, 0) << "write " << n;
        if (r == 0) break;
        kills++;
        undone += exists(dir + "ROOF1.DIR/" + commit_marker_name);
        auto now = reopen(dir, &msgs);
        EXPECT_EQ(msgs, "") << "write " << n;
        EXPECT_TRUE(now == complete) << "write " << n << ": " << now.size() << " files";
        // And every open after it.
        now = reopen(dir, &msgs);
        EXPECT_EQ(msgs, "") << "write " << n;
        EXPECT_TRUE(now == complete) << "write " << n;
    }
    printf("[ kill table ] New Project %3d kill points, %3d undone at the next open\n", kills, undone);
    EXPECT_LT(n, 200);
    EXPECT_GT(undone, 10);
}

// A new project on a disk that fills part way: made whole, or refused with
// the cause named and nothing left that a later open would refuse.
TEST_F(ProjectFault, NewProjectOnAFullDiskIsMadeWholeOrNotAtAll)
{
    std::string dir = proj_scratch("newfull");
    std::string msgs;
    auto complete = reopen(dir, &msgs);
    ASSERT_EQ(msgs, "");
    int refused = 0, budgets = 0;
    for (long budget : {0L, 50L, 200L, 600L, 1000L, 2000L, 4000L, 8000L, 16000L, 400000L}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        budgets++;
        clear_projects(dir, "ROOF1");
        td_msgbox_clear();
        wf_disk_full_after(budget);
        int opened = proj_open_named(dir, "ROOF1");
        wf_clear();
        std::string said = messages();
        proj_shutdown();
        if (!opened) {
            refused++;
            // The cause once, not the store's echoes of each write refused.
            EXPECT_EQ(said.rfind("Planora: Sorry, New Project ", 0), 0u) << said;
            EXPECT_NE(said.find("(disk full)"), std::string::npos) << said;
            // There was no project to leave as it was.
            EXPECT_NE(said.find("; no project was made."), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
            EXPECT_FALSE(exists(dir + "ROOF1.DIR/FILE00.R80"));
        }
        auto now = reopen(dir, &msgs);
        EXPECT_EQ(msgs, "");
        EXPECT_TRUE(now == complete) << now.size() << " files";
    }
    EXPECT_GT(refused, 2);
    EXPECT_LT(refused, budgets);
}

TEST_F(ProjectFault, AClosePuttingThePlanKeysKilledAtEachWriteLeavesThemAllOldOrAllNew)
{
    std::string dir = proj_scratch("plankeys");
    make_roof1(dir);
    int was_auto = auto_importplan;
    auto_importplan = 0;
    std::string settings = dir + "ROOF1.DIR/SETTINGS.G80";
    // A key of the project's own before the plan's: it keeps its place.
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    ASSERT_EQ(projset_putreal("projectangle", 12.5), 1);
    set_plan("/plans/OLD.TIF", 1, 0.5, 10.0, 20.0);
    proj_shutdown();
    auto files = wf_folder(dir + "ROOF1.DIR");
    std::string old = files["SETTINGS.G80"];
    ASSERT_EQ(old.size(), 6u * SETREC_SIZE);
    auto open_moved = [&] {
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
        set_plan("/plans/NEW.TIF", 2, 0.25, 30.5, -7.25);
    };
    int kills = 0;
    std::string now;
    for (long n = 1; n < 100; n++) {
        wf_put_folder(dir + "ROOF1.DIR", files);
        int r = wf_child(open_moved, [] { proj_shutdown(); }, n);
        ASSERT_GE(r, 0) << "write " << n;
        ASSERT_TRUE(pl_read_file(settings, &now)) << "write " << n;
        kills += r == 1;
        if (now == old) {
            EXPECT_EQ(r, 1) << "write " << n;
            continue;
        }
        // Anything but the old file is the new one whole, the project's own
        // key first as it was.
        EXPECT_EQ(now.size(), old.size()) << "write " << n;
        EXPECT_EQ(now.compare(0, SETREC_SIZE, old, 0, SETREC_SIZE), 0) << "write " << n;
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
        char name[260];
        int rotation = 0;
        double x = 0, y = 0, f = 0;
        projset_getstr("plan_name", name, "", 259);
        projset_getint("plan_rotation", &rotation, 0);
        projset_getreal("plan_scalefactor", &f, 0);
        projset_getreal("plan_offsetx", &x, 0);
        projset_getreal("plan_offsety", &y, 0);
        proj_shutdown();
        EXPECT_STREQ(name, "/plans/NEW.TIF") << "write " << n;
        EXPECT_EQ(rotation, 2) << "write " << n;
        EXPECT_EQ(f, 0.25) << "write " << n;
        EXPECT_EQ(x, 30.5) << "write " << n;
        EXPECT_EQ(y, -7.25) << "write " << n;
        if (r == 0) break;
    }
    EXPECT_GT(kills, 1);
    auto_importplan = was_auto;
}

// Move Plan Image, then the close that keeps the place on a full disk: the
// file keeps the place saved before, and the user is told why the move
// will not be there at the next open.
TEST_F(ProjectFault, AMovedPlanImageClosedOnAFullDiskIsSaidToBeLost)
{
    std::string dir = proj_scratch("planfull");
    make_roof1(dir);
    int was_auto = auto_importplan;
    auto_importplan = 0;
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    set_plan("/plans/OLD.TIF", 0, 1.0, 10.0, 20.0);
    proj_shutdown();
    auto before = wf_folder(dir + "ROOF1.DIR");
    ASSERT_EQ(before.count("SETTINGS.G80"), 1u);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    set_plan("/plans/OLD.TIF", 0, 1.0, 35.0, 20.0);
    td_msgbox_clear();
    wf_disk_full_after(0);
    proj_shutdown();
    wf_clear();
    std::string said = messages();
    EXPECT_NE(said.find("Planora: Sorry, the plan image's place and scale could not be saved in SETTINGS.G80 "
                        "(disk full); the project keeps those saved before."),
              std::string::npos)
        << said;
    EXPECT_TRUE(wf_folder(dir + "ROOF1.DIR") == before);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    double x = 0;
    projset_getreal("plan_offsetx", &x, 0);
    proj_shutdown();
    EXPECT_EQ(x, 10.0);
    auto_importplan = was_auto;
}

TEST_F(ProjectFault, ANewProjectRefusedOnAFullDiskLeavesNoFolder)
{
    std::string dir = proj_scratch("newfull");
    for (long budget : {0L, 200L, 2000L}) {
        td_msgbox_clear();
        wf_disk_full_after(budget);
        EXPECT_EQ(proj_open_named(dir, "NEW1"), 0) << budget;
        wf_clear();
        proj_shutdown();
        EXPECT_NE(proj_messages().find("disk full"), std::string::npos) << proj_messages();
        EXPECT_FALSE(pl_folder_exists(dir + "NEW1.DIR")) << budget;
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{}) << budget;
    }
}
