// Opening a project shows it at once: the title names it, the selector bar
// lists its sections with the root selected, the reference point is set;
// closing it empties them again.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "import/opendlg.h"
#include "project/projopen.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "shell/mainwnd.h"
#include "services/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {
// Copies of what is on show at one moment, so the checks can run after run_plnr has returned.
struct Seen {
    std::string title, section;
    // Stays apart from 0: -1 means there was no list to ask, 0 an empty list.
    int sections = -1;
    pnt ref{};
};

// Has to run as a step of the program, while the main window and the selector bar can still be
// asked.
Seen look()
{
    Seen s;
    char text[300] = "";
    pl_get_window_text(hwnd_main, text, sizeof text);
    s.title = text;
    HWND box = giline_box(GI_SECTBOX);
    s.sections = box ? (int)pl_send_message(box, CB_GETCOUNT, 0, 0) : -1;
    // The buffer still holds the title; without this, a list with no selection would report the
    // title as its section.
    text[0] = 0;
    int sel = box ? (int)pl_send_message(box, CB_GETCURSEL, 0, 0) : -1;
    if (sel >= 0) pl_send_message(box, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    s.section = text;
    s.ref = refpnt;
    return s;
}
}  // namespace

TEST(ProjectShown, OpenFillsTheTitleBarAndReferencePointCloseEmptiesThem)
{
    std::string dir = test_tempdir("project_shown");
    std::string prog = dir + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600"});
    Seen opened, closed;
    run_plnr(prog + "/", {[&] {
                              // open_project gets no project name as an argument, so the selection
                              // it works from is filled in first.
                              snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
                              snprintf(sel_name, sizeof sel_name, "ROOF1");
                              open_project(hwnd_main, 0);
                          },
                          [&] { opened = look(); },
                          [&] { close_project(); },
                          [&] { closed = look(); }});
    EXPECT_NE(opened.title.find("ROOF1"), std::string::npos) << opened.title;
    EXPECT_EQ(opened.sections, 1);
    EXPECT_EQ(opened.section, "PROJECT");
    EXPECT_GE(opened.ref.x, 0.0);
    EXPECT_GE(opened.ref.y, 0.0);
    EXPECT_EQ(closed.title.find("ROOF1"), std::string::npos) << closed.title;
    // Not -1: the list box is still there after closing and has merely been emptied.
    EXPECT_EQ(closed.sections, 0);
    // An x of -1 marks a reference point that is not set, which is why the opened one is checked
    // against zero.
    EXPECT_EQ(closed.ref.x, -1.0);
}
