// A project under a folder named outside ASCII (UTF-8 on disk): the title
// bar and Open Project's "Directory:" line show the name in the program's
// code page, upper case in its ASCII letters only.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "project/lock.h"
#include "project/projopen.h"
#include "project/search.h"
#include "model/project.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/filecmds.h"
#include "services/settings.h"
#include "services/handles.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {
std::string dir_line;
int read_dir_line(HWND dlg, int, void *)
{
    dir_line = td_dlg_text(dlg, 107);
    td_dlg_press(dlg, IDCANCEL);
    return 0;
}

std::vector<std::string> name_items;
std::string name_text, name_typed;

// The entries of a list or combo box (the messages that count and read).
std::vector<std::string> entries(HWND dlg, int id, UINT count, UINT text)
{
    std::vector<std::string> out;
    int n = (int)pl_send_dlg_item_message(dlg, id, count, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[600] = "";
        pl_send_dlg_item_message(dlg, id, text, i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

// Notes the name box (its entries and its text), then types name_typed
// (empty: cancels).
int note_names_and_type(HWND dlg, int, void *)
{
    name_items = entries(dlg, 101, CB_GETCOUNT, CB_GETLBTEXT);
    name_text = td_dlg_text(dlg, 101);
    if (name_typed.empty()) {
        td_dlg_press(dlg, 106);
        return 0;
    }
    pl_set_dlg_item_text(dlg, 101, name_typed.c_str());
    td_dlg_press(dlg, 105);
    return 0;
}

std::vector<std::string> found_results;
std::string share_name;
// Searches the folder the dialog was given, notes the results and opens
// the first.
int search_and_note(HWND dlg, int step, void *)
{
    if (step == 0) {
        td_dlg_press(dlg, 110);
        pl_post_message(dlg, WM_NULL, 0, 0);
        return 1;
    }
    if (ret_searching() && step < 1000) {
        pl_post_message(dlg, WM_NULL, 0, 0);
        return 1;
    }
    found_results = entries(dlg, 108, LB_GETCOUNT, LB_GETTEXT);
    pl_send_dlg_item_message(dlg, 108, LB_SETCURSEL, 0, 0);
    td_dlg_press(dlg, 111);
    return 0;
}

// A program folder prog (made with projects) whose projects folder is
// projects, with these further settings; prog with its '/'.
std::string program_in(const std::string &prog, const std::string &projects, std::vector<std::string> more = {})
{
    for (const std::string &d : {projects, prog}) mkdir(d.c_str(), 0700);
    std::vector<std::string> lines = {"[SETTINGS]", "window_show=0", "projects_usepath=1", "projects_path=" + projects};
    lines.insert(lines.end(), more.begin(), more.end());
    write_ini(prog, lines);
    return prog + "/";
}

int exists(const std::string &p)
{
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}
}  // namespace

TEST(ShownNames, AFolderNamedOutsideAsciiShowsInTheTitleAndTheDirectoryLine)
{
    std::string base = test_tempdir("shownnames");
    std::string folder = base + "/Projekte J\xC3\xBCrgen";
    std::string prog = program_in(base + "/PROG", folder);
    std::string title;
    dir_line.clear();
    run_plnr(prog, {open_project_step(folder, "ROOF1"),
                          [&] {
                              char buf[600] = "";
                              pl_get_window_text(hwnd_main, buf, sizeof buf);
                              title = buf;
                              td_dialog_queue_answer("OpenDlg", read_dir_line, nullptr);
                              td_menu_choose(hwnd_main, 1000);
                          }});
    const std::string shown = "PROJEKTE J\xFCRGEN";
    EXPECT_NE(title.find("    Project [/"), std::string::npos) << title;
    EXPECT_NE(title.find("/" + shown + "/ROOF1]"), std::string::npos) << title;
    ASSERT_GT(dir_line.size(), shown.size() + 2) << dir_line;
    EXPECT_EQ(dir_line.substr(dir_line.size() - shown.size() - 2), "/" + shown + "/") << dir_line;
    struct stat st;
    EXPECT_EQ(stat((folder + "/ROOF1.DIR").c_str(), &st), 0);  // the project where the folder is
}

// A project named outside ASCII is listed by Open Project in the code page,
// opened again by that entry, offered so by Save As; a name typed in the
// code page makes its folder under the name the file manager shows.
TEST(ShownNames, ProjectsNamedOutsideAsciiAreListedOpenedAndMadeUnderTheirOwnNames)
{
    std::string base = test_tempdir("shownprojects");
    std::string prog = program_in(base + "/PROG", base);
    const std::string stored = "D\xC3\xA4" "CHER", shown = "D\xE4" "CHER";
    std::string opened, opened_again, saveas_text;
    std::vector<std::string> listed;
    td_msgbox_clear();
    td_dialog_clear();
    run_plnr(prog, {open_project_step(base, stored.c_str()), open_project_step(base, "ROOF1"),
                          [&] {
                              name_typed = shown;
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              td_menu_choose(hwnd_main, 1000);
                          },
                          [&] {
                              listed = name_items;
                              opened = proj_open ? proj_name : "";
                              name_typed.clear();
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              td_menu_choose(hwnd_main, 1200);
                          },
                          [&] {
                              saveas_text = name_text;
                              name_typed = "NEU " + shown;
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              open_project(hwnd_main, 1);
                          },
                          [&] { opened_again = proj_open ? proj_name : ""; }});
    EXPECT_EQ(listed, (std::vector<std::string>{shown, "ROOF1"}));
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    EXPECT_EQ(opened, stored);
    EXPECT_EQ(saveas_text, shown);
    EXPECT_EQ(opened_again, "NEU " + stored);
    EXPECT_TRUE(exists(base + "/NEU " + stored + ".DIR/FILE00.R80"));
    // Nothing was made under the code page's bytes.
    EXPECT_FALSE(exists(base + "/" + shown + ".DIR"));
    EXPECT_FALSE(exists(base + "/NEU " + shown + ".DIR"));
}

// Every message a project command shows about a folder named outside ASCII
// names it in the code page: no UTF-8 read as the code page ("\xC3..."),
// and the name as the user reads it.
TEST(ShownNames, MessagesOfTheProjectCommandsNameFoldersOutsideAsciiInTheCodePage)
{
    std::string base = test_tempdir("shownmessages");
    std::string folder = base + "/Projekte J\xC3\xBCrgen";
    std::string prog = program_in(base + "/PROG", folder, {"kvbkup=" + base + "/Sicherung J\xC3\xBCrgen"});
    const std::string stored = "D\xC3\xA4" "CHER";
    std::string title;
    td_msgbox_clear();
    run_plnr(prog, {open_project_step(folder, "ROOF1"), open_project_step(folder, stored.c_str()),
                          [&] {
                              char buf[600] = "";
                              pl_get_window_text(hwnd_main, buf, sizeof buf);
                              title = buf;
                              td_msgbox_queue_answer(IDCANCEL);
                              backup_project(hwnd_main);
                              // Save As onto ROOF1: asked, then warned it exists.
                              snprintf(sel_dir, sizeof sel_dir, "%s/", folder.c_str());
                              snprintf(sel_name, sizeof sel_name, "ROOF1");
                              td_msgbox_queue_answer(IDOK);
                              td_msgbox_queue_answer(IDCANCEL);
                              saveas_project(hwnd_main, 0);
                              snprintf(sel_name, sizeof sel_name, "ROOF1");
                              td_msgbox_queue_answer(IDCANCEL);
                              delete_project(hwnd_main, 0);
                          }});
    std::vector<std::string> texts = msgbox_texts();
    texts.push_back(title);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_NE(texts[0].find("Backing up to "), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("/Sicherung J\xFCrgen/D\xE4" "CHER"), std::string::npos) << texts[0];
    for (const std::string &t : texts) {
        EXPECT_EQ(t.find('\xC3'), std::string::npos) << t;
        EXPECT_NE(t.find("J\xFC"), std::string::npos) << t;
    }
}

// The commands that show folders and names, walked under a home folder named
// outside ASCII: nothing the program hands to the display or says in a
// message holds a name unconverted, and the names show in the code page.
TEST(ShownNames, NoCommandShowsANameUnconvertedUnderAHomeNamedOutsideAscii)
{
    std::string base = test_tempdir("shownhome");
    std::string home = base + "/J\xC3\xBCrgen M\xC3\xBCller";
    std::string projects = home + "/Projekte";
    mkdir(home.c_str(), 0700);
    std::string prog = program_in(home + "/Planora", projects,
                                  {"search_path=" + projects, "search_doname=1", "search_string=\xE4" "CH", "refer_mainsection=1"});
    const char *was = getenv("HOME");
    std::string old_home = was ? was : "";
    setenv("HOME", home.c_str(), 1);
    const std::string stored = "D\xC3\xA4" "CHER";
    std::vector<std::string> shown;
    std::string found_open;
    found_results.clear();
    td_msgbox_clear();
    td_dialog_clear();
    run_plnr(prog, {[] { td_watch_utf8(1); }, open_project_step(projects, "ROOF1"),
                          open_project_step(projects, stored.c_str()),
                          // The last step runs them all and ends the run itself: a
                          // step is taken at every idle point, inside a dialog too.
                          [&] {
                              name_typed.clear();
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              open_project(hwnd_main, 1);
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              saveas_project(hwnd_main, 1);
                              td_dialog_queue_answer("OpenDlg", note_names_and_type, nullptr);
                              delete_project(hwnd_main, 1);
                              snprintf(sel_dir, sizeof sel_dir, "%s/", projects.c_str());
                              snprintf(sel_name, sizeof sel_name, "ROOF1");
                              td_msgbox_queue_answer(IDCANCEL);
                              delete_project(hwnd_main, 0);
                              td_msgbox_queue_answer(IDCANCEL);
                              backup_project(hwnd_main);
                              open_project_step(projects, "ROOF1")();
                              td_dialog_queue_answer("ProjSearchDlg", search_and_note, nullptr);
                              search_project(hwnd_main);
                              found_open = proj_open ? proj_name : "";
                              // ROOF1 held by another program: the warning names it.
                              int held = open((projects + "/ROOF1.LOK").c_str(), O_RDWR | O_CREAT, 0600);
                              flock(held, LOCK_EX | LOCK_NB);
                              td_dialog_queue_answer("ShareWarningDlg", [](HWND dlg, int, void *) {
                                  share_name = td_dlg_text(dlg, SHAREWARN_NAME);
                                  td_dlg_press(dlg, IDOK);
                                  return 0;
                              });
                              open_project_step(projects, "ROOF1")();
                              close(held);
                              shown = td_utf8_shown();
                              td_watch_utf8(0);
                              pl_post_message(hwnd_main, WM_SYSCOMMAND, SC_CLOSE, 0);
                          }},
             false);
    if (was) setenv("HOME", old_home.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_EQ(shown, std::vector<std::string>{});
    const std::string home_shown = "J\xFCrgen M\xFCller";
    EXPECT_EQ(found_results, std::vector<std::string>{pl_shown_name(projects) + "/D\xE4" "CHER"});
    EXPECT_EQ(found_open, stored);  // the result chosen opens the project it names
    EXPECT_EQ(share_name, pl_shown_name(projects) + "/ROOF1.DIR");
    std::vector<std::string> texts = msgbox_texts();
    // The new projects' roof properties are titled with their names.
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"Roof Properties for ROOF1", "Roof Properties for D\xE4" "CHER",
                                                         "OpenDlg", "OpenDlg", "OpenDlg", "ProjSearchDlg",
                                                         "ShareWarningDlg"}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "About to Delete Project: " + pl_shown_name(projects) + "/ROOF1");
    EXPECT_EQ(texts[1], "Backing up to " + pl_shown_name(home) + "/PLANORA-BACKUP/" + pl_shown_name(stored) + ".");
    EXPECT_NE(texts[1].find(home_shown), std::string::npos);
}
