/*
 * Runs the project life cycle on real scratch folders: open, reopen, Save As, delete, and the
 * refusals on locks, bad names and damaged files. Most tests create a project with
 * proj_open_named, act through the same entry points as the menus, then compare return value,
 * message log, dialog log and folder contents. The code under test keeps its state in globals such
 * as proj_dir, proj_name, lock_handle and recent_projects, so the fixture resets them before each
 * test and shuts the project down afterwards. For Save As and delete the target goes into sel_dir
 * and sel_name before the call. Message and dialog logs add up, so tests clear them just before
 * the step they judge.
 */
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "import/planbracket.h"
#include "model/folderlist.h"
#include "model/header.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "tests/support/freshstate.h"
#include "tests/support/standin_log.h"
#include "view/worldmap.h"
#include "tests/support/project_testutil.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// One fixture serves five suites: the aliases below give googletest separate suite names while
// set-up and tear-down stay the same. TearDown closes the project even when an ASSERT left the
// test early, so its lock does not reach the next test. It does not call wf_clear, so a test that
// arms a write fault must disarm it itself.
struct ProjectTest : ::testing::Test {
    void SetUp() override { fresh_state(); }
    void TearDown() override { proj_shutdown(); }
};

using ProjectOpen = ProjectTest;
using ProjectExport = ProjectTest;
using ProjectSaveAs = ProjectTest;
using ProjectDelete = ProjectTest;
using ProjectDamage = ProjectTest;

// Follows links and accepts folders as well as files, so it also answers for the .DIR folders; a
// dangling link counts as absent.
int file_exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// What the access warning showed, and how it is closed ("esc" or "ok").
struct ShareSeen {
    std::string caption, close = "ok";
    std::vector<std::string> texts;
    // The -1 means the state was not read, because the window handle was null or the dialog never
    // came up. A check for 0 therefore fails unless the window was really seen disabled.
    int plan_enabled = -1, map_enabled = -1;
    bool still_open = false;
};

// Answers the warning in one step: it copies what is on show into the ShareSeen behind ctx, then
// closes the dialog by key or button. A call with step above 0 means the dialog outlived that,
// which is noted in still_open for the test to report.
int share_answer(HWND dlg, int step, void *ctx)
{
    ShareSeen *s = (ShareSeen *)ctx;
    if (step > 0) {
        s->still_open = true;
        return 0;
    }
    char buf[400];
    pl_get_window_text(dlg, buf, sizeof buf);
    s->caption = buf;
    HWND kids[20];
    int n = pl_get_children(dlg, kids, 20);
    // Bounded by the array as well as by n, so a returned count above 20 cannot lead past kids.
    for (int i = 0; i < n && i < 20; i++) {
        pl_get_window_text(kids[i], buf, sizeof buf);
        s->texts.push_back(buf);
    }
    // Read before the key or the press below: the tool windows are enabled again once the warning
    // has closed, so a later look would miss the disabled state.
    if (hwnd_plan) s->plan_enabled = pl_is_window_enabled(hwnd_plan);
    if (hwnd_worldmap) s->map_enabled = pl_is_window_enabled(hwnd_worldmap);
    // PLNR_SHARE_SHOT=file.png keeps a picture of the warning for looking at.
    if (const char *shot = getenv("PLNR_SHARE_SHOT")) td_save_window_png(dlg, shot);
    if (s->close == "esc") td_key(VK_ESCAPE);
    else td_dlg_press(dlg, IDOK);
    return 1;
}

// The expected child texts in the order pl_get_children returns them. Tests compare the whole
// vector, so an extra, lost or reordered control fails as much as a changed word. Only the path
// varies.
std::vector<std::string> share_texts(const std::string &path)
{
    return {"The following project could not be opened:",
            "Name:",
            path,
            "Description:",
            "Planora Project",
            "You may not have proper access privileges or another user may be currently using it.  "
            "Please try again later.",
            "OK"};
}

// Counts WM_PAINT for every window of the test class, the plan and map windows included, so a test
// has to zero it after their first paints are done.
int owner_paints = 0;
LRESULT owner_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        owner_paints++;
        // The begin and end pair marks the window as painted. Without it the window would stay due
        // for painting and WM_PAINT would come again, spoiling the count.
        PAINTSTRUCT ps;
        pl_begin_paint(h, &ps);
        pl_end_paint(h, &ps);
        return 0;
    }
    return pl_def_window_proc(h, msg, wp, lp);
}

}  // namespace

// Writes a new project (and its Save As copy) where the independent
// reader of the script test looks; elsewhere checks the main facts.
TEST_F(ProjectExport, NewProjectAndCopy)
{
    std::string dir = proj_scratch("projexport");
    const char *out = getenv("PLNR_PROJECT_OUT");
    // With PLNR_PROJECT_OUT set, the projects go to that folder instead of the scratch one. The
    // path is read back from proj_dir so that dir is exactly what fitted there, with its closing
    // slash.
    if (out) snprintf(proj_dir, sizeof proj_dir, "%s/", out), dir = proj_dir;
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1) << proj_messages();
    EXPECT_EQ(proj_open, 1);
    EXPECT_EQ(read_file_bytes(dir + "ROOF1.DIR/ROOF1.PLK"), std::string(linkfile_text));
    // 2 + 13 * 440 is 5722 bytes, the full size of the file in a new project.
    EXPECT_EQ(read_file_bytes(dir + "ROOF1.DIR/MULT.H80").size(), 2u + 13 * 440);
    INFREC rec;
    // An ASSERT, since rec is uninitialised until the read succeeds and the scale check below
    // would otherwise look at garbage.
    ASSERT_EQ(i_get_rec(0, &rec), INFREC_SIZE);
    EXPECT_FLOAT_EQ(rec.scale, 8.0f);
    EXPECT_TRUE(file_exists(dir + "ROOF1.LOK"));
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "COPY1");
    ASSERT_EQ(saveas_project(nullptr, 0), 1) << proj_messages();
    // Save As moves the session to the copy: name and lock now belong to COPY1, and the lock of
    // ROOF1 has been given up.
    EXPECT_STREQ(proj_name, "COPY1");
    EXPECT_FALSE(file_exists(dir + "ROOF1.LOK"));
    EXPECT_TRUE(file_exists(dir + "COPY1.LOK"));
    proj_shutdown();
    EXPECT_FALSE(file_exists(dir + "COPY1.LOK"));
}

TEST_F(ProjectOpen, NewProjectGetsHeaderNotesAndRecentEntry)
{
    std::string dir = proj_scratch("projnew");
    // Put in the program folder before the project is created, because the new project takes its
    // copy from there. HDRNOTE1.TXT is not written, which lets the test also see that an absent
    // note makes no empty file.
    FILE *f = fopen((std::string(prog_dir) + "HDRNOTE2.TXT").c_str(), "wb");
    fputs("note two\r\n", f);
    fclose(f);
    ASSERT_EQ(proj_open_named(dir, "roof1"), 1);
    // Created names are upper case.
    EXPECT_TRUE(file_exists(dir + "ROOF1.DIR/ROOF1.PLK"));
    EXPECT_EQ(read_file_bytes(dir + "ROOF1.DIR/HDRNOTE2.TXT"), "note two\r\n");
    EXPECT_FALSE(file_exists(dir + "ROOF1.DIR/HDRNOTE1.TXT"));
    // Creating a project also leaves a default header file in the program folder, not just files
    // in the project's own.
    EXPECT_TRUE(file_exists(std::string(prog_dir) + "DEFMULT.H80"));
    EXPECT_EQ(std::string(recent_projects[0]), dir + "ROOF1");
    EXPECT_EQ(td_msgbox_log().size(), 0u) << proj_messages();
}

TEST_F(ProjectOpen, ReopenKeepsLockAndReloads)
{
    std::string dir = proj_scratch("projreopen");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // Remembered to show that reopening the project already open ends with the same lock handle,
    // rather than being refused by the lock the program itself holds.
    int fd = lock_handle;
    // Another spelling of the same folder is the same project.
    ASSERT_EQ(proj_open_named(dir + "./", "roof1"), 1) << proj_messages();
    EXPECT_EQ(lock_handle, fd);
    // The first spelling stays: the "./" of the second call reaches neither proj_dir nor the
    // recent list, which would otherwise show one project twice.
    EXPECT_EQ(std::string(proj_dir), dir);
    EXPECT_EQ(std::string(recent_projects[0]), dir + "ROOF1");
    EXPECT_EQ(recent_projects[1][0], '\0');
    // A new project has one record of each kind. A reload that appended to the records in memory
    // instead of replacing them would give 2.
    EXPECT_EQ(sec_count(), 1);
    EXPECT_EQ(inf_count(), 1);
}

TEST_F(ProjectOpen, LockHeldElsewhereShowsAccessWarningAndKeepsOpenProject)
{
    std::string dir = proj_scratch("projlock");
    // Opened first so that its folder exists; opening ROOF1 next gives up ROOF2 and frees its lock
    // for the other process.
    ASSERT_EQ(proj_open_named(dir, "ROOF2"), 1);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    std::string lok = dir + "ROOF2.LOK";
    // Another program holds ROOF2: the shell's flock(1) on its lock file.
    pid_t pid = fork();
    if (pid == 0) {
        // The child leads its own process group, so that one signal later reaches both flock and
        // the sleep it starts. If the exec fails, _exit ends the child without running the test
        // program's exit handlers.
        setpgid(0, 0);
        execlp("flock", "flock", "-x", lok.c_str(), "sleep", "20", (char *)nullptr);
        _exit(127);
    }
    int probe = -1;
    // Waits up to two seconds (200 times 10 ms) until the other process has the lock; otherwise
    // the open below could come first and succeed. The file may not exist yet, hence the open
    // without O_CREAT. A lock the probe wins itself is given back at once, or the probe would keep
    // the holder out.
    for (int i = 0; i < 200; i++) {
        probe = open(lok.c_str(), O_RDWR);
        if (probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0) break;
        if (probe >= 0) flock(probe, LOCK_UN), close(probe), probe = -1;
        usleep(10000);
    }
    if (probe >= 0) close(probe);
    td_init();
    td_msgbox_clear();
    td_dialog_clear();
    ShareSeen seen;
    seen.close = "esc";
    td_dialog_queue_answer("ShareWarningDlg", share_answer, &seen);
    EXPECT_EQ(proj_open_named(dir, "ROOF2"), 0);
    // The minus sign addresses the whole group. waitpid reaps just the flock process; sleep is not
    // our child and can keep the inherited lock a little longer, which is why the loop below
    // polls.
    kill(-pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // The holder's child goes a moment after it.
    for (int i = 0; i < 200; i++) {
        int fd = open(lok.c_str(), O_RDWR);
        int free_now = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
        // Closing comes before the break because it also drops the lock the probe has just taken.
        // Kept open, it would make the test itself the holder that refuses the next open.
        if (fd >= 0) close(fd);
        if (free_now) break;
        usleep(10000);
    }
    EXPECT_TRUE(td_msgbox_log().empty()) << proj_messages();
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ShareWarningDlg"});
    EXPECT_EQ(seen.caption, "Access Warning");
    // The folder as the user named it: another case may name none here.
    EXPECT_EQ(seen.texts, share_texts(dir + "ROOF2.DIR"));
    EXPECT_FALSE(seen.still_open) << "Esc did not close the warning";
    // The refused open must leave the earlier project in place, name and lock included.
    EXPECT_EQ(proj_open, 1);
    EXPECT_STREQ(proj_name, "ROOF1");
    EXPECT_TRUE(file_exists(dir + "ROOF1.LOK"));
    // A stale lock file without a holder does not block; it goes on release.
    ASSERT_EQ(proj_open_named(dir, "ROOF2"), 1) << proj_messages();
    // Opening another project releases the former one and removes its lock file.
    EXPECT_FALSE(file_exists(dir + "ROOF1.LOK"));
}

TEST_F(ProjectOpen, AccessWarningDisablesTheToolWindowsAndRepaintsItsOwner)
{
    td_init();
    // Static, since a window class is registered once per process while the test may be run
    // repeatedly within it.
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = owner_proc;
        wc.lpszClassName = "PLNRTEST:SHAREOWNER";
        pl_register_class(&wc);
        registered = true;
    }
    HWND owner = pl_create_window(0, "PLNRTEST:SHAREOWNER", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                  200, nullptr, nullptr, nullptr);
    HWND plan = pl_create_window(0, "PLNRTEST:SHAREOWNER", "plan", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320, 0, 100,
                                 100, nullptr, nullptr, nullptr);
    HWND map = pl_create_window(0, "PLNRTEST:SHAREOWNER", "Map", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 440, 0, 100, 100,
                                nullptr, nullptr, nullptr);
    // Lets the first paints of the three new windows pass, so that the count zeroed below starts
    // from a settled state.
    td_run_until_idle();
    // The globals are borrowed for the test and put back before the windows are destroyed, so they
    // never name a dead window.
    HWND plan_was = hwnd_plan, map_was = hwnd_worldmap;
    hwnd_plan = plan;
    hwnd_worldmap = map;
    standin_clear();
    td_dialog_clear();
    owner_paints = 0;
    ShareSeen seen;
    td_dialog_queue_answer("ShareWarningDlg", share_answer, &seen);
    // The path as given, case and "&" kept.
    share_warning(owner, "/srv/Jobs & Co/Roof7.dir", 1);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ShareWarningDlg"});
    EXPECT_EQ(seen.texts, share_texts("/srv/Jobs & Co/Roof7.dir"));
    EXPECT_FALSE(seen.still_open) << "OK did not close the warning";
    EXPECT_EQ(seen.plan_enabled, 0);
    EXPECT_TRUE(pl_is_window_enabled(plan));
    EXPECT_TRUE(pl_is_window_enabled(owner));
    EXPECT_EQ(seen.map_enabled, 0);
    EXPECT_TRUE(pl_is_window_enabled(map));
    // Exactly one repaint between the reset and the return: 0 would leave the area under the
    // dialog stale, while more would mean needless drawing or a paint by a tool window.
    EXPECT_EQ(owner_paints, 1);
    hwnd_plan = plan_was;
    hwnd_worldmap = map_was;
    pl_destroy_window(plan);
    pl_destroy_window(map);
    pl_destroy_window(owner);
    td_run_until_idle();
}

TEST_F(ProjectOpen, OldProjectIsRefused)
{
    std::string dir = proj_scratch("projold");
    mkdir((dir + "OLD.DIR").c_str(), 0700);
    // An empty file under this old lower-case name is enough to mark the folder as an old project;
    // its contents play no part here.
    FILE *f = fopen((dir + "OLD.DIR/file00.sec").c_str(), "wb");
    fclose(f);
    EXPECT_EQ(proj_open_named(dir, "OLD"), 0);
    EXPECT_EQ(proj_messages(), "Planora: WARNING: Old Planora projects cannot be opened with this version.\n");
    EXPECT_FALSE(file_exists(dir + "OLD.LOK"));
    // Still the single file put there: the refusal came before any file of the present format was
    // created.
    EXPECT_EQ(folder_snapshot(dir + "OLD.DIR").size(), 1u);
}

TEST_F(ProjectOpen, RecentListOrderAndMenu)
{
    std::string dir = proj_scratch("projrecent");
    // Six opens for a list of five. Newest first it now reads P6, P5, P4, P3, P2.
    for (const char *n : {"P1", "P2", "P3", "P4", "P5", "P6"}) ASSERT_EQ(proj_open_named(dir, n), 1);
    EXPECT_EQ(std::string(recent_projects[0]), dir + "P6");
    EXPECT_EQ(std::string(recent_projects[4]), dir + "P2");  // P1 dropped
    // The second argument counts from 1, so 3 picks recent_projects[2], which is P4. Moving it up
    // gives P4, P6, P5, P3, P2: the entries above its old place shift down by one, those below
    // keep theirs.
    ASSERT_EQ(open_pp(nullptr, 3), 1);                        // P4 to the top
    EXPECT_EQ(std::string(recent_projects[0]), dir + "P4");
    EXPECT_EQ(std::string(recent_projects[1]), dir + "P6");
    EXPECT_EQ(std::string(recent_projects[2]), dir + "P5");
    EXPECT_EQ(std::string(recent_projects[3]), dir + "P3");
    char out[64];
    // Each ampersand is doubled on its own, because a single one in a menu text marks the access
    // key. The pair in "R&&1" thus becomes four.
    menu_escape_amp("/A&B/R&&1", out, sizeof out);
    EXPECT_STREQ(out, "/A&&B/R&&&&1");
    // A missing project is dropped from the list with a message.
    system(("rm -rf '" + dir + "P5.DIR'").c_str());
    td_msgbox_clear();
    // Entry 3 is now P5, whose folder has just been removed. Dropping it closes the gap to P4, P6,
    // P3, P2 and leaves the fifth place empty; P4 stays open.
    EXPECT_EQ(open_pp(nullptr, 3), 0);
    EXPECT_EQ(proj_messages(), "Planora: ERROR(open_pp): Project does not exist.\n");
    EXPECT_EQ(std::string(recent_projects[2]), dir + "P3");
    EXPECT_EQ(recent_projects[4][0], '\0');
    EXPECT_STREQ(proj_name, "P4");
}

TEST_F(ProjectOpen, CommandLineForms)
{
    std::string dir = proj_scratch("projcmd");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    proj_shutdown();
    // Each form with the result expected. A bare name is looked up in proj_dir, while one with a
    // folder part starts at the current folder: "../ROOF1.DIR" from SUB reaches the project,
    // "JOBS/ROOF1" would need SUB/JOBS and fails.
    struct { std::string cmd; int ok; } cases[] = {
        {"\"" + dir + "ROOF1.DIR\"", 1},
        {dir + "ROOF1.DIR/ROOF1.PLK", 1},
        {"ROOF1", 1},
        {dir + "roof1.dir", 1},
        {"JOBS/ROOF1", 0},
        // Paths with a folder part are taken from the current folder.
        {"../SUB/../ROOF1", 1},
        {"../ROOF1.DIR", 1},
        {"./ROOF1.DIR/ROOF1.PLK", 1},
        {"../NOPE", 0},
        {dir + "NOPE", 0},
        {"ROOF1.TXT", 0},
        {"", 0},
    };
    // The program started in a folder beside the project, or in the
    // projects folder itself for "./".
    mkdir((dir + "SUB").c_str(), 0700);
    char started[4096];
    ASSERT_NE(getcwd(started, sizeof started), nullptr);
    for (auto &c : cases) {
        // Every case starts with no project open, so proj_open afterwards tells the result of this
        // form alone. proj_dir is set again because the bare name depends on it and an earlier
        // case may have changed it.
        proj_shutdown();
        snprintf(proj_dir, sizeof proj_dir, "%s", dir.c_str());
        td_msgbox_clear();
        ASSERT_EQ(chdir((c.cmd.rfind("./", 0) == 0 ? dir : dir + "SUB").c_str()), 0);
        EXPECT_EQ(open_commandline_project(nullptr, c.cmd.c_str()), c.ok) << c.cmd;
        // Back before the checks, so that a failing check cannot leave later tests running in a
        // scratch folder.
        ASSERT_EQ(chdir(started), 0);
        EXPECT_EQ(proj_open, c.ok) << c.cmd;
        if (c.ok) {
            EXPECT_STREQ(proj_name, "ROOF1") << c.cmd;
            // Kept plainly: the recent entry is the one the other ways make.
            EXPECT_EQ(std::string(recent_projects[0]), dir + "ROOF1") << c.cmd;
        } else if (!c.cmd.empty()) {
            // The empty command line is kept out of this check: the table fixes its result, not
            // its message.
            EXPECT_EQ(proj_messages(),
                      "Planora: ERROR(open_commandline_project): Could not open invalid project name.\n")
                << c.cmd;
        }
    }
}

TEST_F(ProjectSaveAs, RefusesSelfUnderAnySpellingAndTargetsInside)
{
    std::string dir = proj_scratch("projself");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // The link points at the folder that holds it, so LINK/ROOF1.DIR is the open project's folder
    // again. A comparison of path texts would take it for another project, and the copy would run
    // onto its own source. SUB has to exist for "SUB/../" to resolve.
    symlink((dir).c_str(), (dir + "LINK").c_str());
    mkdir((dir + "SUB").c_str(), 0700);
    struct { std::string folder, name, msg; } cases[] = {
        {dir, "ROOF1", "ERROR: Can't Save Project As Self."},
        {dir, "roof1", "ERROR: Can't Save Project As Self."},
        {dir + "./", "ROOF1", "ERROR: Can't Save Project As Self."},
        {dir + "SUB/../", "ROOF1", "ERROR: Can't Save Project As Self."},
        {dir + "LINK/", "ROOF1", "ERROR: Can't Save Project As Self."},
        {dir + "ROOF1.DIR/", "X", "Sorry, a project cannot be saved inside its own folder."},
    };
    // Taken and compared with the project open both times, so the lock inside is in both snapshots
    // and needs no special care.
    auto before = folder_snapshot(dir + "ROOF1.DIR");
    for (auto &c : cases) {
        td_msgbox_clear();
        snprintf(sel_dir, sizeof sel_dir, "%s", c.folder.c_str());
        snprintf(sel_name, sizeof sel_name, "%s", c.name.c_str());
        EXPECT_EQ(saveas_project(nullptr, 0), 0) << c.folder << c.name;
        EXPECT_EQ(proj_messages(), "Planora: " + c.msg + "\n") << c.folder << c.name;
        EXPECT_EQ(proj_open, 1);
    }
    EXPECT_EQ(folder_snapshot(dir + "ROOF1.DIR"), before);
}

TEST_F(ProjectSaveAs, ANameThatCannotNameAProjectFolderIsRefusedBeforeTheQuestion)
{
    std::string dir = proj_scratch("projbadname");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // A folder whose path leaves too little room for a project folder.
    std::string longname(240, 'N'), deep(240 - dir.size(), 'D');
    mkdir((dir + deep).c_str(), 0700);
    struct { std::string folder, name, msg; } cases[] = {
        {dir, "A/B", "Sorry, a project name cannot hold '/' or '\\': it would name a folder inside another folder."},
        {dir, "..\\X", "Sorry, a project name cannot hold '/' or '\\': it would name a folder inside another folder."},
        {dir, "A\tB", "Sorry, a project name cannot hold control characters."},
        {dir, longname, "Sorry, the project name is too long: a project name can have at most 239 characters."},
        {dir + deep + "/", "NAME",
         "Sorry, the project name is too long for a path: " + dir + deep + "/NAME.DIR has " +
             std::to_string(dir.size() + deep.size() + 9) + " characters, a project folder path can have at most "
             "246."},
    };
    auto before = folder_snapshot(dir);
    for (auto &c : cases) {
        // Both commands must refuse alike: 0 runs Save As, 1 runs open.
        for (int open : {0, 1}) {
            td_msgbox_clear();
            td_dialog_clear();
            snprintf(sel_dir, sizeof sel_dir, "%s", c.folder.c_str());
            snprintf(sel_name, sizeof sel_name, "%s", c.name.c_str());
            EXPECT_EQ(open ? open_project(nullptr, 0) : saveas_project(nullptr, 0), 0) << c.name;
            // The one message says why; no question, no access warning.
            EXPECT_EQ(proj_messages(), "Planora: " + c.msg + "\n") << c.name;
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{}) << c.name;
            EXPECT_EQ(proj_open, 1);
            EXPECT_STREQ(proj_name, "ROOF1");
        }
    }
    EXPECT_EQ(folder_snapshot(dir), before);
    // The over-long target got as far as the message but no project folder was made in it.
    EXPECT_EQ(folder_snapshot(dir + deep), (std::map<std::string, std::string>{}));
}

TEST_F(ProjectSaveAs, OnlyALockHeldElsewhereIsInUse)
{
    std::string dir = proj_scratch("projlockcause");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // A lock file that cannot be made: a folder stands in its place.
    mkdir((dir + "BLOCKED.LOK").c_str(), 0700);
    td_msgbox_clear();
    td_dialog_clear();
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "BLOCKED");
    EXPECT_EQ(saveas_project(nullptr, 0), 0);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{});
    ASSERT_EQ(td_msgbox_log().size(), 2u) << proj_messages();
    EXPECT_EQ(td_msgbox_log()[1].text, "ERROR(lock_project): Could not make the lock of " + dir +
                                           "BLOCKED.DIR (" + strerror(EISDIR) + ").");
    // The lock is taken before the target folder is made, so a failed lock leaves nothing behind.
    EXPECT_FALSE(file_exists(dir + "BLOCKED.DIR"));
    // Held by another program: the access warning.
    int fd = -1;
    char name[260];
    // The test's own process holds this lock through a separate handle, which is enough for
    // saveas_project to find it in use. The folder HELD.DIR need not exist, as the lock file lies
    // beside it.
    ASSERT_EQ(lock_project((dir + "HELD.DIR").c_str(), &fd, name, sizeof name), 1);
    td_msgbox_clear();
    td_dialog_clear();
    ShareSeen seen;
    td_dialog_queue_answer("ShareWarningDlg", share_answer, &seen);
    snprintf(sel_name, sizeof sel_name, "HELD");
    EXPECT_EQ(saveas_project(nullptr, 0), 0);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ShareWarningDlg"});
    unlock_project(&fd, name);
    EXPECT_STREQ(proj_name, "ROOF1");
    EXPECT_EQ(proj_open, 1);
}

TEST_F(ProjectSaveAs, CancelledOverwriteLeavesEverything)
{
    std::string dir = proj_scratch("projsavecancel");
    ASSERT_EQ(proj_open_named(dir, "OTHER"), 1);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    auto other = folder_snapshot(dir + "OTHER.DIR");
    td_msgbox_clear();
    // Answers are used in the order queued: OK goes to the first message, Cancel to the overwrite
    // question checked below as entry 1 of the log.
    td_msgbox_queue_answer(IDOK);
    td_msgbox_queue_answer(IDCANCEL);
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "OTHER");
    EXPECT_EQ(saveas_project(nullptr, 0), 0);
    ASSERT_EQ(td_msgbox_log().size(), 2u);
    EXPECT_EQ(td_msgbox_log()[1].text, "WARNING: Project " + dir + "OTHER already exists.  Overwrite?");
    EXPECT_EQ(td_msgbox_log()[1].caption, "Save Project As...");
    EXPECT_EQ(folder_snapshot(dir + "OTHER.DIR"), other);
    EXPECT_STREQ(proj_name, "ROOF1");
    EXPECT_EQ(proj_open, 1);
}

TEST_F(ProjectSaveAs, FailedCopyReopensOriginalWithItsLock)
{
    std::string dir = proj_scratch("projsavefail");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    auto before = folder_snapshot(dir + "ROOF1.DIR");
    // The snapshot was taken with the project open, the one at the end comes after the shutdown,
    // so this entry would differ without any fault.
    before.erase("PROJECT.LOK");  // the lock inside goes with the project's close
    td_msgbox_clear();
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "COPY1");
    // The disk fills up during the copy.
    wf_disk_full_after(3000);
    EXPECT_EQ(saveas_project(nullptr, 0), 0);
    wf_clear();
    EXPECT_NE(proj_messages().find("(disk full)"), std::string::npos) << proj_messages();
    EXPECT_NE(proj_messages().find("was reopened"), std::string::npos) << proj_messages();
    // The half-made copy is removed and its lock given up, while the original is open again under
    // its own lock, as if the command had not been given.
    EXPECT_FALSE(file_exists(dir + "COPY1.DIR"));
    EXPECT_EQ(proj_open, 1);
    EXPECT_STREQ(proj_name, "ROOF1");
    EXPECT_NE(lock_handle, -1);
    EXPECT_TRUE(file_exists(dir + "ROOF1.LOK"));
    EXPECT_FALSE(file_exists(dir + "COPY1.LOK"));
    EXPECT_EQ(std::string(recent_projects[0]), dir + "ROOF1");
    proj_shutdown();
    EXPECT_EQ(folder_snapshot(dir + "ROOF1.DIR"), before);
}

TEST_F(ProjectDelete, DeletingOpenProjectClosesItAndDropsRecent)
{
    std::string dir = proj_scratch("projdelete");
    ASSERT_EQ(proj_open_named(dir, "OTHER"), 1);
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "ROOF1");
    td_msgbox_clear();
    EXPECT_EQ(delete_project(nullptr, 0), 1) << proj_messages();
    EXPECT_EQ(td_msgbox_log()[0].text, "About to Delete Project: " + dir + "ROOF1");
    EXPECT_EQ(proj_open, 0);
    EXPECT_STREQ(proj_name, "");
    EXPECT_FALSE(file_exists(dir + "ROOF1.DIR"));
    EXPECT_FALSE(file_exists(dir + "ROOF1.LOK"));
    // The deleted project was on top of the list; OTHER moves up and no empty entry is left in
    // front of it.
    EXPECT_EQ(std::string(recent_projects[0]), dir + "OTHER");
    EXPECT_EQ(recent_projects[1][0], '\0');
}

TEST_F(ProjectDelete, AProjectThatCannotGoWholeStaysWholeSaysSoAndKeepsRecent)
{
    std::string dir = proj_scratch("projdelpart");
    ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
    // Opening OTHER closes ROOF1, so this covers deleting a project that is not open. Its lock
    // must be gone afterwards and the open project untouched.
    ASSERT_EQ(proj_open_named(dir, "OTHER"), 1);
    // A sub-folder is not a project file: the folder cannot go.
    mkdir((dir + "ROOF1.DIR/KEEP").c_str(), 0700);
    auto before = folder_snapshot(dir + "ROOF1.DIR");
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "ROOF1");
    td_msgbox_clear();
    EXPECT_EQ(delete_project(nullptr, 0), 0);
    EXPECT_NE(proj_messages().find("ERROR(delete_project): Could not delete " + dir + "ROOF1.DIR; the project was left "
                                   "as it was."),
              std::string::npos)
        << proj_messages();
    // All or nothing: the project stays whole.
    EXPECT_EQ(folder_snapshot(dir + "ROOF1.DIR"), before);
    // Still second in the list: the entry is dropped when the folder has really gone, not when the
    // delete is tried.
    EXPECT_EQ(std::string(recent_projects[1]), dir + "ROOF1");
    EXPECT_FALSE(file_exists(dir + "ROOF1.LOK"));
    EXPECT_STREQ(proj_name, "OTHER");
}

TEST_F(ProjectDamage, DamagedFoldersOpenWithMessageOrNotAtAllAndStayUnchanged)
{
    // For each kind of damage, whether the open succeeds and the one message expected; an empty
    // msg demands that nothing is said.
    struct {
        const char *what;
        int ok;
        const char *msg;
    } cases[] = {
        {"truncated S80", 0, "ERROR(openproj): Could not open SEC file."},
        {"torn S80 tail", 1, "ERROR(readin_sec): SEC file is damaged."},
        {"short I80", 0, "ERROR(openproj): Could not open INF file."},
        {"missing R80", 0, "ERROR(openproj): Could not open FILE00.R80; the project was not opened."},
        {"garbage MULT.H80", 1, ""},
    };
    for (auto &c : cases) {
        std::string dir = proj_scratch("projdamage");
        ASSERT_EQ(proj_open_named(dir, "GOOD"), 1);
        ASSERT_EQ(proj_open_named(dir, "ROOF1"), 1);
        // Closed before the damage is done, so that no open handle or late write of the program
        // can undo or change it.
        proj_shutdown();
        std::string p = dir + "ROOF1.DIR/";
        std::string what = c.what;
        if (what == "truncated S80") truncate((p + "FILE00.S80").c_str(), 50);
        if (what == "torn S80 tail") {
            // The 30 extra bytes follow intact contents, so what came before them can still be
            // read. That is why this case opens with a message while the file cut to 50 bytes is
            // refused.
            std::string b = read_file_bytes(p + "FILE00.S80") + std::string(30, 'x');
            FILE *f = fopen((p + "FILE00.S80").c_str(), "wb");
            fwrite(b.data(), 1, b.size(), f);
            fclose(f);
        }
        if (what == "short I80") truncate((p + "FILE00.I80").c_str(), 100);
        if (what == "missing R80") unlink((p + "FILE00.R80").c_str());
        if (what == "garbage MULT.H80") {
            FILE *f = fopen((p + "MULT.H80").c_str(), "wb");
            fputs("garbage, not a header", f);
            fclose(f);
        }
        // Taken after the damage, so the comparison at the end shows that the open neither
        // repaired the files nor made them worse.
        auto before = folder_snapshot(p);
        // Gives the refused cases a project to fall back on: proj_open is 1 in every case, and the
        // name tells which project it is.
        ASSERT_EQ(proj_open_named(dir, "GOOD"), 1);
        td_msgbox_clear();
        EXPECT_EQ(proj_open_named(dir, "ROOF1"), c.ok) << c.what;
        std::string msgs = proj_messages();
        EXPECT_EQ(msgs, c.msg[0] ? "Planora: " + std::string(c.msg) + "\n" : std::string()) << c.what;
        EXPECT_EQ(proj_open, 1) << c.what;
        if (!c.ok) {
            // Refused before the open project was given up.
            EXPECT_FALSE(file_exists(dir + "ROOF1.LOK")) << c.what;
            EXPECT_TRUE(file_exists(dir + "GOOD.LOK")) << c.what;
            EXPECT_STREQ(proj_name, "GOOD") << c.what;
        }
        // The close removes the lock inside and ends any writing, so what is compared is the
        // folder as it is left on disk.
        proj_shutdown();
        EXPECT_EQ(folder_snapshot(p), before) << c.what;
    }
}
