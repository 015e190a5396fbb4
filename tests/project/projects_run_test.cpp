// Whole projects through the whole program: Save As under a name typed in
// lower case, a new project named on the command line, and what a killed
// Save As left behind swept at start-up.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "import/opendlg.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/section.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/runstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

int exists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// A program folder "PROG" whose projects folder is dir itself.
std::string prog_in(const std::string &dir)
{
    std::string prog = dir + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600", "projects_usepath=1",
                     "projects_path=" + dir});
    return prog + "/";
}

std::string typed_name;
int type_name_ok(HWND dlg, int, void *)
{
    pl_set_dlg_item_text(dlg, 101, typed_name.c_str());
    td_dlg_press(dlg, 105);
    return 0;
}

std::vector<std::string> hidden_entries(const std::string &dir)
{
    std::vector<std::string> out;
    std::vector<PL_DIRENT> ents;
    pl_list_dir(dir, ".*", &ents);
    for (auto &e : ents) out.push_back(e.name);
    return out;
}

// Runs a File command on the project chosen as name, in a program that
// opened ROOF1 of dir, killed at its first, second, ... write until done(n)
// holds after the kill at write n; put() sets the folders up before each
// run. The write it stopped at, or limit; every run up to it must have
// been killed.
long kill_until(const std::string &dir, const char *name, const std::function<void()> &put,
                const std::function<void()> &command, const std::function<bool(long)> &done, long limit)
{
    std::string chosen = dir + "/", picked = name;
    long n = 1;
    for (; n < limit; n++) {
        put();
        int r = wf_child(open_project_step(dir, "ROOF1"),
                         [&] {
                             snprintf(sel_dir, sizeof sel_dir, "%s", chosen.c_str());
                             snprintf(sel_name, sizeof sel_name, "%s", picked.c_str());
                             command();
                         },
                         n);
        EXPECT_EQ(r, 1) << "write " << n << ": the command ended before it was left half done";
        if (r != 1 || done(n)) break;
    }
    return n;
}

// The program started once more: it leaves nothing hidden in the projects
// folder and says nothing.
void start_swept(const std::string &prog, const std::string &projects)
{
    td_msgbox_clear();
    run_plnr(prog, {[] {}});
    EXPECT_EQ(hidden_entries(projects), std::vector<std::string>{});
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

std::vector<pnt> square(double x, double y) { return {{x, y}, {x + 400, y}, {x + 400, y + 400}, {x, y + 400}}; }

}  // namespace

// The confirmation names a folder from the file system in the code page;
// the copy is made in the folder as it is named.
TEST(ProjectsRun, SaveAsConfirmationShowsAFolderNamedOutsideAsciiInTheCodePage)
{
    std::string dir = test_tempdir("saveasnames") + "/J\xC3\xBCrgen M\xC3\xBCller";
    mkdir(dir.c_str(), 0700);
    std::string prog = prog_in(dir);
    typed_name = "copy";
    run_plnr(prog, {open_project_step(dir, "ROOF1"), [&] {
                        td_msgbox_clear();
                        td_dialog_queue_answer("OpenDlg", type_name_ok);
                        td_menu_choose(hwnd_main, 1200);
                    }});
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"About to Save Project As: " + pl_shown_name(dir) + "/COPY"});
    EXPECT_NE(pl_shown_name(dir).find("J\xFCrgen M\xFCller"), std::string::npos);
    EXPECT_TRUE(exists(dir + "/COPY.DIR"));
}

TEST(ProjectsRun, SaveAsUnderALowerCaseNameOpensTheCopyUnderTheUpperCaseFolder)
{
    std::string dir = test_tempdir("saveaslower");
    std::string prog = prog_in(dir);
    int open_after = 0, sections_after = 0, chosen = 0;
    std::string name_after, dir_after;
    typed_name = "newroof";
    run_plnr(prog, {open_project_step(dir, "ROOF1"),
                    [&] { sectfix_addsection("A", '0', square(1000, 1000)); },
                    [&] {
                        td_msgbox_clear();
                        td_dialog_clear();
                        td_dialog_queue_answer("OpenDlg", type_name_ok);
                        chosen = td_menu_choose(hwnd_main, 1200);
                    },
                    [&] {
                        open_after = proj_open;
                        name_after = proj_name;
                        dir_after = proj_dir;
                        sections_after = sec_count();
                    }});
    EXPECT_TRUE(chosen);
    EXPECT_EQ(open_after, 1);
    EXPECT_EQ(name_after, "NEWROOF");
    EXPECT_EQ(dir_after, dir + "/");
    EXPECT_EQ(sections_after, 2);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"About to Save Project As: " + dir + "/NEWROOF"});
    // One folder, named as the program names what it makes, whole.
    EXPECT_TRUE(exists(dir + "/NEWROOF.DIR/FILE00.R80"));
    EXPECT_TRUE(exists(dir + "/NEWROOF.DIR/FILE01.R80"));
    EXPECT_TRUE(exists(dir + "/NEWROOF.DIR/NEWROOF.PLK"));
    EXPECT_FALSE(exists(dir + "/newroof.DIR"));
    EXPECT_TRUE(exists(dir + "/ROOF1.DIR/FILE01.R80"));
    // Both locks were given back at the end.
    EXPECT_FALSE(exists(dir + "/ROOF1.LOK"));
    EXPECT_FALSE(exists(dir + "/NEWROOF.LOK"));
    EXPECT_EQ(ini_value(prog, "pp_1"), dir + "/NEWROOF");
}

TEST(ProjectsRun, ANewProjectNamedOnTheCommandLineGetsItsRoofPropertiesAfterItsTitle)
{
    std::string dir = test_tempdir("cmdnew");
    std::string prog = prog_in(dir);
    mkdir((dir + "/NEW1.DIR").c_str(), 0700);
    static int sheet_help = -1;
    td_dialog_clear();
    td_dialog_queue_answer("Roof Properties for PROJECT", [](HWND sheet, int, void *) -> int {
        sheet_help = help_context;
        td_dlg_press(sheet, IDCANCEL);
        return 0;
    });
    int open_after = 0;
    std::string name_after;
    td_msgbox_clear();
    run_plnr(prog,
             {[&] {
                 open_after = proj_open;
                 name_after = proj_name;
             }},
             true, {dir + "/NEW1.DIR"});
    EXPECT_EQ(open_after, 1);
    EXPECT_EQ(name_after, "NEW1");
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"Roof Properties for PROJECT"});
    EXPECT_EQ(sheet_help, 352);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    EXPECT_TRUE(exists(dir + "/NEW1.DIR/FILE00.I80"));
    // An existing project opens without it.
    td_dialog_clear();
    run_plnr(prog, {[] {}}, true, {dir + "/NEW1.DIR"});
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{});
}

TEST(ProjectsRun, StartUpSweepsWhatASaveAsKilledRightAfterItsSwapLeft)
{
    std::string dir = test_tempdir("startsweep");
    std::string prog = prog_in(dir);
    std::string projects = dir + "/";
    // ROOF1 with a section, and an older COPY1 without one.
    td_msgbox_clear();
    run_plnr(prog, {open_project_step(dir, "COPY1"), open_project_step(dir, "ROOF1"),
                    [] { sectfix_addsection("A", '0', square(1000, 1000)); }});
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    auto old = wf_folder(projects + "COPY1.DIR");
    auto copy = wf_folder(projects + "ROOF1.DIR");
    copy["COPY1.PLK"] = copy["ROOF1.PLK"];
    copy.erase("ROOF1.PLK");
    ASSERT_NE(old, copy);
    // Killed at each write until the copy has taken the target's place
    // with the old project still set aside beside it.
    long n = kill_until(
        dir, "COPY1", [&] { wf_put_folder(projects + "COPY1.DIR", old); }, [] { saveas_project(nullptr, 0); },
        [&](long) {
            if (wf_folder(projects + "COPY1.DIR") == copy && !hidden_entries(projects).empty()) return true;
            sweep_staging_folders(projects.c_str(), nullptr);
            return false;
        },
        400);
    ASSERT_LT(n, 400);
    // The old project lies hidden beside its replacement until the next start.
    start_swept(prog, projects);
    EXPECT_EQ(wf_folder(projects + "COPY1.DIR"), copy);
}

TEST(ProjectsRun, StartUpSweepsWhatADeleteKilledAfterItsRenameLeft)
{
    std::string dir = test_tempdir("startdelsweep");
    std::string prog = prog_in(dir);
    std::string projects = dir + "/";
    td_msgbox_clear();
    run_plnr(prog, {open_project_step(dir, "ROOF1"), [] { sectfix_addsection("A", '0', square(1000, 1000)); }});
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    auto whole = wf_folder(projects + "ROOF1.DIR");
    // Killed at each write until the project has left its name with its
    // files still in the hidden folder it was renamed to.
    long n = kill_until(
        dir, "ROOF1", [&] { wf_put_folder(projects + "ROOF1.DIR", whole); }, [] { delete_project(nullptr, 0); },
        [&](long at) {
            if (!exists(projects + "ROOF1.DIR") && !hidden_entries(projects).empty()) return true;
            EXPECT_EQ(wf_folder(projects + "ROOF1.DIR"), whole) << "write " << at;
            return false;
        },
        100);
    ASSERT_LT(n, 100);
    start_swept(prog, projects);
    EXPECT_FALSE(exists(projects + "ROOF1.DIR"));
}

TEST(ProjectsRun, StartUpSweepsWhatAKilledBackupLeftInTheBackupFolder)
{
    std::string dir = test_tempdir("startbksweep");
    std::string prog = dir + "/PROG", backups = dir + "/BK";
    mkdir(prog.c_str(), 0700);
    mkdir(backups.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600", "projects_usepath=1",
                     "projects_path=" + dir, "kvbkup=" + backups});
    // A copy half made when the Backup was killed, beside an older backup.
    std::string stage = backups + "/.ROOF1.DIR.NEW.k3X9q2";
    mkdir(stage.c_str(), 0700);
    mkdir((backups + "/ROOF1.DIR").c_str(), 0700);
    FILE *f = fopen((stage + "/FILE00.S80").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("half", f);
    fclose(f);
    start_swept(prog + "/", backups);
    EXPECT_TRUE(exists(backups + "/ROOF1.DIR"));
}
