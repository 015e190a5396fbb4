// The file and view command bodies on an open project: Backup Project, the
// Drawing Options command, the estimating redraw, Unzoom and Save, and what
// each says without a project.
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "import/opendlg.h"
#include "model/commitmark.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/filecmds.h"
#include "services/gdiobjs.h"
#include "services/progdir.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "tests/support/command_fixture.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/redraw.h"
#include "view/scrolllist.h"
#include "view/sectdraw.h"
#include "view/transform.h"

namespace {

// Holds one entry per draw_project_hook call while record_draw is installed: clear, mode, a1, a2,
// a3 and multiple, in that order. Tests compare the whole vector, so the number and order of the
// calls count as well as their arguments.
std::vector<std::vector<int>> drawn;
void record_draw(int clear, int mode, int a1, int a2, int a3, int multiple)
{
    drawn.push_back({clear, mode, a1, a2, a3, multiple});
}

// Reads the seven redraw layers in parameter order, so one vector literal can check them all.
std::vector<int> layers()
{
    std::vector<int> v(7);
    get_redrawlayers(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
    return v;
}

// The project's files; the lock inside an open project is no part of it.
std::map<std::string, std::string> snapshot(const std::string &dir)
{
    std::map<std::string, std::string> out;
    std::vector<PL_DIRENT> ents;
    // Subfolders are skipped, so two equal snapshots mean the same top-level files with the same
    // bytes, and an added, missing or changed file makes them differ.
    pl_list_dir(dir, "*", &ents);
    for (const PL_DIRENT &e : ents)
        if (!e.is_dir && e.name != lock_inside_name) out[e.name] = read_file_bytes(dir + "/" + e.name);
    return out;
}

// diff ends with status 0 only when the trees are the same, so a system() result of 0 on this
// command means equal. Unlike snapshot it goes into subfolders. The paths stand in single quotes
// and must contain none themselves.
std::string diff_command(const std::string &a, const std::string &b)
{
    return "diff -r -x " + std::string(lock_inside_name) + " '" + a + "' '" + b + "'";
}

// Reading the log does not empty it, so a test that wants only its own boxes calls td_msgbox_clear
// first.
std::vector<std::string> messages()
{
    std::vector<std::string> v;
    for (const TD_MSGBOX &m : td_msgbox_log()) v.push_back(m.caption + ": " + m.text);
    return v;
}

// 0 when nobody holds the lock file (util-linux flock takes it at once).
int flock_free(const std::string &path)
{
    // The result is 1 for a free lock and 0 for a held one. With -n flock fails at once instead of
    // waiting. It creates a missing file, so a lock file that is not there counts as free, and rm
    // takes the file away again.
    return system(("flock -n '" + path + "' true && rm -f '" + path + "'").c_str()) == 0;
}

// Gives each test an open project SMITH in a fresh folder, with one section added and FILE00
// entered. The tests steer the code through globals such as kvbkup, sel_dir and the draw hook, so
// TearDown has to put back what would otherwise reach the next test.
class FileCmds : public ShellWindow {
protected:
    void SetUp() override
    {
        ShellWindow::SetUp();
        ensure_drawing_objects();
        // Allocated only while still null and not freed in TearDown, so later tests in the same
        // process use the same buffers.
        if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
        if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
        // Copied before a test overwrites the global setting; TearDown writes it back.
        kept_kvbkup = kvbkup;
        dir = test_tempdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        mkdir((dir + "/PROG").c_str(), 0700);
        // open_project takes the project from these globals, so they are filled in first. Both
        // folders end in a slash, and the name goes without .DIR: the project then lies in
        // dir/SMITH.DIR.
        snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
        snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "SMITH");
        ASSERT_EQ(open_project(main, 0), 1);
        project = dir + "/SMITH.DIR";
        // A square of 200 by 200 units. With it the project has two sections, the count the backup
        // tests look for once the project is open again.
        sectfix_addsection("A", 'R', {{400, 300}, {200, 300}, {200, 500}, {400, 500}});
        enter_sect(1, "FILE00");
        // The baseline for the Unzoom test, which expects -1 here again after the command.
        sect_stack_top = -1;
        // Cleared last, so that boxes and draws from opening the project are not counted against
        // the test.
        td_msgbox_clear();
        drawn.clear();
    }
    void TearDown() override
    {
        // Taken out before the project closes, so no draw during the teardown or in a later test
        // is recorded.
        draw_project_hook = nullptr;
        snprintf(kvbkup, sizeof kvbkup, "%s", kept_kvbkup.c_str());
        // Some tests close the project themselves, hence the check. The lock is released by its
        // own call, which the tests also make after each close_project of theirs.
        if (proj_open) close_project();
        unlock_project(&lock_handle, lock_name);
        ShellWindow::TearDown();
    }
    void backup_to(const std::string &folder) { snprintf(kvbkup, sizeof kvbkup, "%s", folder.c_str()); }
    std::string dir, project, kept_kvbkup;
};

TEST_F(FileCmds, BackupCopiesTheWholeProjectAndOpensItAgain)
{
    std::string backup = dir + "/BACKUP";
    mkdir(backup.c_str(), 0700);
    backup_to(backup);
    // One answer is enough: the target does not exist yet, so no overwrite question follows the
    // first box.
    td_msgbox_queue_answer(IDOK);
    command(1400);
    EXPECT_EQ(messages(), std::vector<std::string>{"Backup Project: Backing up to " + backup + "/SMITH."});
    EXPECT_EQ(system(diff_command(project, backup + "/SMITH.DIR").c_str()), 0);
    EXPECT_EQ(proj_open, 1);
    EXPECT_STREQ(proj_name, "SMITH");
    // Both sections are back, so the project was really read in again and not just flagged as
    // open.
    EXPECT_EQ(sec_count(), 2);
    EXPECT_TRUE(flock_free(backup + "/SMITH.LOK"));
    EXPECT_FALSE(flock_free(dir + "/SMITH.LOK"));  // the open project's own lock
    EXPECT_STREQ(prompt_text, "");
}

TEST_F(FileCmds, BackupOntoTheProjectItselfIsRefused)
{
    // The link leads to the project's own parent folder under another path, so comparing the path
    // texts would not find the match.
    std::string link = dir + "/LINK";
    ASSERT_EQ(symlink(dir.c_str(), link.c_str()), 0);
    // Builds the same path with its last part in capitals, as /tmp/Ab becomes /tmp/AB. The
    // assertion makes sure the two spellings differ, or the case would test nothing new.
    std::string base = dir.substr(dir.rfind('/') + 1), upper = base;
    for (char &c : upper) c = (char)toupper((unsigned char)c);
    ASSERT_NE(upper, base);
    std::string cased = dir.substr(0, dir.rfind('/') + 1) + upper;
    std::map<std::string, std::string> before = snapshot(project);
    // Each spelling leads to the project's parent, to the project folder or to a place inside it.
    // The capitals count as the same folder too, even where the file system tells case apart.
    for (const std::string &folder : {dir, dir + "/", link, dir + "/.", dir + "/./", cased, project, project + "/X"}) {
        SCOPED_TRACE(folder);
        backup_to(folder);
        td_msgbox_clear();
        td_msgbox_queue_answer(IDOK);
        EXPECT_EQ(backup_project(main), 0);
        // The first box announces the backup and the second refuses it, so the refusal comes only
        // after the user's OK.
        ASSERT_EQ(td_msgbox_log().size(), 2u);
        EXPECT_EQ(td_msgbox_log()[1].text, "ERROR: Can't Backup Current Project to Itself!");
        EXPECT_EQ(snapshot(project), before);
        EXPECT_EQ(proj_open, 1);
    }
    EXPECT_FALSE(pl_folder_exists(project + "/SMITH.DIR"));
}

TEST_F(FileCmds, BackupIntoAFolderThatHoldsTheProjectIsRefused)
{
    // The project SMITH in a folder itself named SMITH.DIR: backing up to
    // that folder's parent would empty the folder the project lies in.
    close_project();
    // The project from SetUp has to be closed and its lock released before the same globals can
    // open another one.
    unlock_project(&lock_handle, lock_name);
    std::string outer = dir + "/OUTER";
    mkdir(outer.c_str(), 0700);
    mkdir((outer + "/SMITH.DIR").c_str(), 0700);
    // The project now lies in OUTER/SMITH.DIR/SMITH.DIR, while a backup to OUTER would go to
    // OUTER/SMITH.DIR, the folder around it.
    snprintf(sel_dir, sizeof sel_dir, "%s/SMITH.DIR/", outer.c_str());
    ASSERT_EQ(open_project(main, 0), 1);
    std::map<std::string, std::string> before = snapshot(outer + "/SMITH.DIR/SMITH.DIR");
    backup_to(outer);
    td_msgbox_clear();
    td_msgbox_queue_answer(IDOK);
    EXPECT_EQ(backup_project(main), 0);
    EXPECT_EQ(messages().back(), "Planora: ERROR: Can't Backup Current Project to Itself!");
    EXPECT_EQ(snapshot(outer + "/SMITH.DIR/SMITH.DIR"), before);
}

TEST_F(FileCmds, BackupOverAnExistingCopyAsksFirst)
{
    std::string target = dir + "/BACKUP/SMITH.DIR";
    mkdir((dir + "/BACKUP").c_str(), 0700);
    mkdir(target.c_str(), 0700);
    FILE *f = fopen((target + "/OLD.TXT").c_str(), "w");
    fputs("old", f);
    fclose(f);
    backup_to(dir + "/BACKUP");
    // The answers are used in order: OK for the announcement, Cancel for the overwrite question.
    td_msgbox_queue_answer(IDOK);
    td_msgbox_queue_answer(IDCANCEL);
    EXPECT_EQ(backup_project(main), 0);
    std::vector<std::string> want = {
        "Backup Project: Backing up to " + dir + "/BACKUP/SMITH.",
        "Backup Project: WARNING: Project " + dir + "/BACKUP/SMITH already exists.  Overwrite?"};
    EXPECT_EQ(messages(), want);
    // The old copy still holds just its one file, so nothing is removed before the user agrees.
    EXPECT_EQ(snapshot(target), (std::map<std::string, std::string>{{"OLD.TXT", "old"}}));
    EXPECT_EQ(proj_open, 1);

    // OK replaces it.
    td_msgbox_clear();
    td_msgbox_queue_answer(IDOK);
    td_msgbox_queue_answer(IDOK);
    EXPECT_EQ(backup_project(main), 1);
    // Equal snapshots also mean that OLD.TXT is gone: the copy replaces the old folder and is not
    // merged into it.
    EXPECT_EQ(snapshot(target), snapshot(project));
}

TEST_F(FileCmds, BackupToAHeldTargetShowsTheShareWarning)
{
    mkdir((dir + "/BACKUP").c_str(), 0700);
    backup_to(dir + "/BACKUP");
    // A flock belongs to the open file, not to the process, so this descriptor shuts out a second
    // open of the lock file even within the test program. It must stay open until backup_project
    // has returned.
    int held = open((dir + "/BACKUP/SMITH.LOK").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    td_dialog_clear();
    td_dialog_queue_answer("ShareWarningDlg", [](HWND dlg, int, void *) {
        td_dlg_press(dlg, IDOK);
        return 0;
    });
    td_msgbox_queue_answer(IDOK);
    EXPECT_EQ(backup_project(main), 0);
    close(held);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ShareWarningDlg"});
    EXPECT_FALSE(pl_folder_exists(dir + "/BACKUP/SMITH.DIR"));
    EXPECT_EQ(proj_open, 1);
}

TEST_F(FileCmds, BackupToABareDriveUsesTheHomeFolder)
{
    std::string home = dir + "/HOME";
    mkdir(home.c_str(), 0700);
    const char *was = getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string kept = was ? was : "";
    setenv("HOME", home.c_str(), 1);
    int run = 0;
    // Both settings end up in the same PLANORA-BACKUP folder; the \BACKUP after the drive letter
    // plays no part in the path.
    for (const char *drive : {"A:", "D:\\BACKUP"}) {
        SCOPED_TRACE(drive);
        backup_to(drive);
        td_msgbox_clear();
        td_msgbox_queue_answer(IDOK);
        // In the first round run is 0 and only the announcement is answered. In the second the
        // copy from A: is already there, so the overwrite question needs an OK of its own.
        if (run++) td_msgbox_queue_answer(IDOK);  // over the first copy
        EXPECT_EQ(backup_project(main), 1);
        EXPECT_EQ(td_msgbox_log()[0].text, "Backing up to " + home + "/PLANORA-BACKUP/SMITH.");
        EXPECT_EQ(snapshot(home + "/PLANORA-BACKUP/SMITH.DIR"), snapshot(project));
    }
    if (was) setenv("HOME", kept.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_STREQ(kvbkup, "D:\\BACKUP");  // the setting itself is left as it was
}

TEST_F(FileCmds, AFailedBackupIsReportedAndTheProjectOpensAgain)
{
    // A plain file where the copy's folder would go.
    mkdir((dir + "/BACKUP").c_str(), 0700);
    FILE *f = fopen((dir + "/BACKUP/SMITH.DIR").c_str(), "w");
    fclose(f);
    backup_to(dir + "/BACKUP");
    td_msgbox_queue_answer(IDOK);
    EXPECT_EQ(backup_project(main), 0);
    std::vector<std::string> want = {"Backup Project: Backing up to " + dir + "/BACKUP/SMITH.",
                                     "Planora: ERROR(saveas): Could not put the copy in place as SMITH.DIR (Not a directory)."};
    EXPECT_EQ(messages(), want);
    EXPECT_EQ(proj_open, 1);
    EXPECT_EQ(sec_count(), 2);
    // The lock on the target is released after a failure as well, so a later backup is not shut
    // out.
    EXPECT_TRUE(flock_free(dir + "/BACKUP/SMITH.LOK"));
}

TEST_F(FileCmds, CancelledBackupChangesNothing)
{
    backup_to(dir + "/BACKUP");
    td_msgbox_queue_answer(IDCANCEL);
    // Cancel in the first box returns 1, while Cancel at the overwrite question returns 0.
    EXPECT_EQ(backup_project(main), 1);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(pl_folder_exists(dir + "/BACKUP"));
    EXPECT_EQ(proj_open, 1);
}

// The button's id travels in the context pointer, so one function can press either button of the
// dialog.
int drawdlg_press(HWND dlg, int, void *button)
{
    td_dlg_press(dlg, (int)(intptr_t)button);
    return 0;
}

TEST_F(FileCmds, DrawingOptionsCancelKeepsTheDisplayListOKRebuildsIt)
{
    show_notes = 1;
    show_dimensions = 0;
    show_arrows = 1;
    request_redraw(1, 0);
    std::vector<int> kinds;
    // Keeps the kinds in list order, to compare with the list after OK.
    for (const SCROLLENT *e = scroll_head; e; e = e->next) kinds.push_back(e->kind);
    ASSERT_FALSE(kinds.empty());
    const SCROLLENT *head = scroll_head;
    // Nines are a marker: if they are still there after Cancel, nothing has set the layers.
    set_redrawlayers(9, 9, 9, 9, 9, 9, 9);
    draw_project_hook = record_draw;

    td_dialog_queue_answer("DrawDlg", drawdlg_press, (void *)(intptr_t)115);
    td_key(VK_F5);
    td_run_until_idle();
    EXPECT_TRUE(drawn.empty());
    // The same head pointer, together with no recorded draw, shows that the list was left alone.
    EXPECT_EQ(scroll_head, head);
    EXPECT_EQ(layers(), (std::vector<int>{9, 9, 9, 9, 9, 9, 9}));

    td_dialog_queue_answer("DrawDlg", drawdlg_press, (void *)(intptr_t)114);
    td_key(VK_F5);
    td_run_until_idle();
    // The call reads clear '1', mode 3, then 0, 5, 0 and multiple 0. The layers repeat the 3, 0,
    // 5, 0, and their last three values, 1, 0, 1, agree with the show flags set above.
    EXPECT_EQ(drawn, (std::vector<std::vector<int>>{{'1', 3, 0, 5, 0, 0}}));
    EXPECT_EQ(layers(), (std::vector<int>{3, 0, 5, 0, 1, 0, 1}));
    std::vector<int> again;
    for (const SCROLLENT *e = scroll_head; e; e = e->next) again.push_back(e->kind);
    EXPECT_EQ(again, kinds);
    EXPECT_TRUE(messages().empty());
}

TEST_F(FileCmds, EstimatingRedrawDrawsByTheCricketSetting)
{
    draw_project_hook = record_draw;
    struct {
        int crickets;
        std::vector<std::vector<int>> calls;
        std::vector<int> layers;
    } cases[] = {
        {1, {{'1', 1, 1, 1, 1, 1}}, {1, 1, 1, 1, 0, 0, 0}},
        {0, {{'1', 3, 0, 1, 1, 0}, {'0', 1, 1, 5, 0, 1}}, {1, 1, 5, 0, 0, 0, 0}},
    };
    int kept = estimate_showcrickets;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.crickets);
        estimate_showcrickets = c.crickets;
        drawn.clear();
        command(6900);
        EXPECT_EQ(drawn, c.calls);
        EXPECT_EQ(layers(), c.layers);
        EXPECT_NE(scroll_head, nullptr);
    }
    estimate_showcrickets = kept;
}

TEST_F(FileCmds, UnzoomShowsTheStoredHomeWindow)
{
    enter_sect(0, "FILE00");
    f_put_view(0, 900.0, 700.0);
    f_put_view(1, 300.0, 200.0);
    leave_sect(0);
    double home[4] = {900.0, 700.0, 300.0, 200.0};
    // Adjusts the stored window in place, so the expected values get the same correction as the
    // view the command sets.
    fixaspect(&home[0], &home[1], &home[2], &home[3]);
    // A window far from the stored one, so the check cannot pass unless the command changes the
    // view.
    view_xmax = 5000;
    view_ymax = 4000;
    view_xmin = 4000;
    view_ymin = 3000;
    draw_project_hook = record_draw;
    td_key(VK_F4);
    td_run_until_idle();
    EXPECT_EQ((std::vector<double>{view_xmax, view_ymax, view_xmin, view_ymin}),
              (std::vector<double>{home[0], home[1], home[2], home[3]}));
    EXPECT_EQ(drawn.size(), 1u);
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_EQ(sect_stack_top, -1);
}

TEST_F(FileCmds, SaveLeavesNoMessage)
{
    std::map<std::string, std::string> before = snapshot(project);
    command(1100);
    EXPECT_TRUE(messages().empty());
    // The help lines are stored too: none here, so an empty file.
    before["HELPLINE.E80"] = "";
    EXPECT_EQ(snapshot(project), before);
}

TEST_F(FileCmds, WithoutAProjectEveryBodyButTheSwitchesSaysSo)
{
    close_project();
    unlock_project(&lock_handle, lock_name);
    td_msgbox_clear();
    td_dialog_queue_answer("DrawDlg", drawdlg_press, (void *)(intptr_t)114);
    // Each of these must stop at the message box; the queued DrawDlg answer is there only in case
    // the dialog opens after all.
    for (int cmd : {1100, 1400, 6000, 6300, 6900}) {
        SCOPED_TRACE(cmd);
        td_msgbox_clear();
        command(cmd);
        EXPECT_EQ(messages(), std::vector<std::string>{"Planora: No Project is Currently Open."});
    }
    td_msgbox_clear();
    toolbar_events.clear();
    ortho_on = 0;
    td_key('O', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(ortho_on, 1);
    td_key('O', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(ortho_on, 0);
    // Two key presses give one press and one release of the button, so the toolbar follows each
    // change once.
    EXPECT_EQ(toolbar_events, (std::vector<std::string>{"press 0 1", "release 0 1"}));
    EXPECT_TRUE(messages().empty());
    // Any value but 1 switches on.
    ortho_on = pointsnap_on = 2;
    toggle_ortho();
    toggle_pointsnap();
    EXPECT_EQ(ortho_on, 1);
    EXPECT_EQ(pointsnap_on, 1);
    toggle_pointsnap();
    EXPECT_EQ(pointsnap_on, 0);
    // Left off for the tests that follow; pointsnap_on is already 0 from the last toggle.
    ortho_on = 0;
}

}  // namespace
