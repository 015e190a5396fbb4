/*
 * Drives the selector bar with simulated mouse and key input and checks what its section and item
 * boxes list and which section or item becomes current. The fixture makes the bar on the shell
 * window, and new_project() points the program's globals at a project in a scratch folder. A test
 * then changes the project, has the bar refill or reselect a box, and reads the box back as
 * strings. After simulated input the message queue is run until idle before results are read. The
 * project state is global, so it is closed again after each test.
 */
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "estimate/setuptables.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "tests/modes/bars_support.h"
#include "tests/support/command_fixture.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// A new project "ROOF1" with its root, in a scratch folder.
void new_project(const char *tag, const char *name = "ROOF1")
{
    // These two tables are allocated on first use and kept for later tests, hence the null checks.
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
    // The previous project is closed while the globals still name its folder; only then are they
    // pointed at the new one.
    sectfix_closeproject();
    std::string dir = test_tempdir(tag);
    mkdir((dir + "/PROG").c_str(), 0700);
    mkdir((dir + "/" + name + ".DIR").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "%s", name);
    snprintf(cur_section, sizeof cur_section, "FILE00");
    proj_open = 1;
    open_storefile("FILE00", 0, 0);
    i_crt();
    s_crt();
}

// The texts come in list order, so element 0 is the top entry of the box.
std::vector<std::string> entries(HWND box)
{
    std::vector<std::string> out;
    int n = (int)pl_send_message(box, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[100] = "";
        pl_send_message(box, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

std::string selected(HWND box)
{
    int i = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
    // With nothing selected the box answers CB_ERR, which is negative, and the result is an empty
    // string.
    if (i < 0) return "";
    char buf[100] = "";
    pl_send_message(box, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
    return buf;
}

class Giline : public ShellWindow {
protected:
    void SetUp() override
    {
        ShellWindow::SetUp();
        // The window class must exist before the bar is created, and the bar needs the main window
        // that the base SetUp makes.
        register_bar_classes();
        refer_mainsection = 0;
        bar = pl_create_window(0, "PLNR:GILINE", "", WS_CHILD | WS_VISIBLE, 0, 50, 600, 28, main, nullptr, nullptr);
        ASSERT_TRUE(bar);
        sect = giline_box(GI_SECTBOX);
        item = giline_box(GI_ITEMBOX);
        ASSERT_TRUE(sect && item);
        td_run_until_idle();
    }
    void TearDown() override
    {
        // A class cannot be unregistered while a window of it exists, so the base TearDown goes
        // first and takes the windows down.
        ShellWindow::TearDown();
        unregister_bar_classes();
        EXPECT_EQ(hwnd_giline, nullptr);
        sectfix_closeproject();
        refer_mainsection = 0;
        tb_pressed.clear();
    }
    HWND bar = nullptr, sect = nullptr, item = nullptr;
};

}  // namespace

TEST_F(Giline, SectionsSortedWithTheRootFirst)
{
    giline_fillsections();
    EXPECT_TRUE(entries(sect).empty()) << "no project";
    new_project("gi-sort", "A VERY LONG PROJECT NAME");
    // The names are given out of order, in mixed case and with blanks around one, so " a2 " has to
    // appear as "A2" between "A" and "B".
    for (const char *n : {"b", "A", "c", " a2 "}) ASSERT_EQ(create_section(n, '0'), 1);
    giline_fillsections();
    EXPECT_EQ(entries(sect), (std::vector<std::string>{"PROJECT", "A", "A2", "B", "C"}));
    // With this setting the root is listed under the project's name, cut to 20 characters; the
    // last one kept here is a blank.
    refer_mainsection = 1;
    giline_fillsections();
    EXPECT_EQ(entries(sect)[0], "A VERY LONG PROJECT ");
    // choosing the project name makes the root current
    giline_gotosection("B");
    EXPECT_STREQ(cur_sectname, "B");
    // CB_SETCURSEL sends no notification, so B stays current until the box is left. Escape does
    // not undo the choice: it takes it over and gives the focus back to the main window.
    pl_send_message(sect, CB_SETCURSEL, 0, 0);
    pl_set_focus(sect);
    td_run_until_idle();
    ASSERT_EQ(giline_editing, 1);
    td_key(VK_ESCAPE);
    td_run_until_idle();
    EXPECT_STREQ(cur_sectname, "PROJECT");
    EXPECT_EQ(selected(sect), "A VERY LONG PROJECT ");
    EXPECT_EQ(pl_get_focus(), main);
}

TEST_F(Giline, ItemsCountedBySeparatorsAndListedOnlyWithPoints)
{
    new_project("gi-items");
    ASSERT_EQ(create_section("A", '0'), 1);
    init_stditems();
    EDGEPROPS none{};
    // A separator ends an item, and its attribute decides the item's name. Item 1 has a separator
    // but no points, so it is left out of the list while the items after it keep their numbers.
    struct P {
        double x;
        int attr;
    } pts[] = {{1, 0}, {2, 0}, {SEP_X, 2},   // 0: New Drain
               {SEP_X, 16},                   // 1: no points
               {3, 0}, {SEP_X, 25},           // 2: Control Joint
               {4, 0}, {SEP_X, 1500}};        // 3: not defined
    for (const P &p : pts)
        addto_shplist_full(2, p.x, p.x == SEP_X ? SEP_CLOSED : p.x, p.attr, none, shp_lastrec(2), -1);
    giline_fillitems();
    EXPECT_EQ(entries(item), (std::vector<std::string>{"0 New Drain", "2 Control Joint", "3 Unknown"}));
    cur_area = 2;
    giline_selitem();
    EXPECT_EQ(selected(item), "2 Control Joint");
    cur_area = 1;  // not listed: the selection stays
    giline_selitem();
    EXPECT_EQ(selected(item), "2 Control Joint");
    cur_area = -1;
    giline_selitem();
    EXPECT_EQ(selected(item), "");
    // Enter in the box takes its selection as the current item
    pl_send_message(item, CB_SETCURSEL, 2, 0);
    pl_set_focus(item);
    td_run_until_idle();
    td_key(VK_RETURN);
    td_run_until_idle();
    EXPECT_EQ(cur_area, 3);
    EXPECT_EQ(pl_get_focus(), main);
    EXPECT_EQ(giline_editing, 0);
    free_stditems();
}

TEST_F(Giline, LowerCaseLetterJumpsToTheUpperCaseEntry)
{
    new_project("gi-keys");
    for (const char *n : {"NORTH", "SOUTH"}) ASSERT_EQ(create_section(n, '0'), 1);
    giline_fillsections();
    pl_set_focus(sect);
    td_run_until_idle();
    td_type("s");
    td_run_until_idle();
    EXPECT_EQ(selected(sect), "SOUTH");
}

TEST_F(Giline, LabelsStartTheSelectionAndStayPressed)
{
    // The flag alone is enough for the selection mode to start; no project is created here.
    proj_open = 1;
    td_mouse_move(bar, 270, 10);
    td_run_until_idle();
    EXPECT_STREQ(prompt_text, "Select Item");
    td_click(bar, 20, 10);  // "Section:"
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 14);
    EXPECT_STREQ(prompt_text, "SELECT ROOF SECTION");
    EXPECT_TRUE(toolbar_ispressed(2, 0));
    // while it runs the other label does nothing
    td_click(bar, 270, 10);
    td_run_until_idle();
    EXPECT_FALSE(toolbar_ispressed(2, 1));
    // the end of the mode releases its label
    mode_end();
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 0);
    EXPECT_FALSE(toolbar_ispressed(2, 0));
}

TEST_F(Giline, DisablingGreysBothBoxes)
{
    giline_disable();
    EXPECT_FALSE(pl_is_window_enabled(sect));
    EXPECT_FALSE(pl_is_window_enabled(item));
    giline_enable();
    EXPECT_TRUE(pl_is_window_enabled(sect));
    EXPECT_TRUE(pl_is_window_enabled(item));
}

TEST_F(Giline, KeyboardCommandsFocusTheBoxes)
{
    td_key(VK_F8);
    td_run_until_idle();
    EXPECT_EQ(pl_get_focus(), sect);
    td_key(VK_F9);
    td_run_until_idle();
    EXPECT_EQ(pl_get_focus(), item);
}
