// The mode protocol: start and end, the reference-point interruption, the
// idle procedures and the drawing cursor.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/records.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "tests/support/modes_standin.h"
#include "modes/prompt.h"
#include "shell/quickmenu.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/standin_log.h"
#include "modes/toolbar.h"
#include "tests/support/command_fixture.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

namespace {

// True only when the bar has items and each one is grey. One active item is enough for false, and
// so is an empty bar.
bool bar_greyed(HWND hwnd)
{
    HMENU bar = pl_get_menu(hwnd);
    int n = pl_get_menu_item_count(bar);
    for (int i = 0; i < n; i++)
        if (!(pl_get_menu_state(bar, i, MF_BYPOSITION) & MF_GRAYED)) return false;
    return n > 0;
}

// The cursor belongs to the window class, so this is where a test can see which one a mode has
// set.
HCURSOR class_cursor(HWND hwnd)
{
    return (HCURSOR)pl_get_class_long(hwnd, GCLP_HCURSOR);
}

}  // namespace

// The command number leads to mode 40, which greys the menus, disables the selector bar and sets
// prompt and help context. A right click ends the mode, and each of these has to be back at its
// idle value, with the toolbar button released.
TEST_F(ShellWindow, AddRoofStartsItsModeGreyingMenusAndEndsBackToIdle)
{
    proj_open = 1;
    command(2000);
    EXPECT_EQ(cur_mode, 40);
    EXPECT_STREQ(standin_modename, "mp_addroof");
    EXPECT_EQ(help_context, 100);
    EXPECT_EQ(last_cmdid, 2000);
    EXPECT_TRUE(bar_greyed(main));
    EXPECT_EQ(giline_disabled, 1);
    EXPECT_STREQ(prompt_text, "Add a Roof Section to the Current Section");
    EXPECT_EQ(td_menu_choose(main, 1000), 0);  // the menus are greyed
    standin_clear();
    td_right_click(main, 300, 200);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(help_context, 0);
    EXPECT_FALSE(bar_greyed(main));
    EXPECT_EQ(giline_disabled, 0);
    EXPECT_STREQ(prompt_text, "");
    EXPECT_EQ(toolbar_events.back(), "release 0 0");
}

// One pixel is one world unit in the fixture's drawing rectangle: pixel
// x = 1000 - world x, pixel y = world y.
static void unit_view()
{
    // The rectangle and the world window have the same size, 1000 by 1000, so that pixel positions
    // can be worked out by hand.
    draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
    view_xmax = view_ymax = 1000;
    view_xmin = view_ymin = 0;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Follows one interruption from start to finish: the command's mode is put aside in saved_mode
// while mode 15 picks a point, then comes back with its prompt, cursor and help context.
TEST_F(ShellWindow, CtrlRInterruptsAddRoofAndResumesIt)
{
    ensure_gui_app();
    sectfix_newproject("ctrlr-resume");
    pick_tol = 1.0;
    unit_view();
    sectfix_addsection("A", '0', {{600, 150}, {700, 150}, {700, 250}, {600, 250}});
    // These three settings decide the cursor's name: box size 3 with no suffix gives
    // SelectCursor3.
    selectboxsize = 3;
    screen = 1;
    dichromatic_cursor = 0;
    command(2000);
    ASSERT_EQ(cur_mode, 40);
    // Remembered so that the same cursor can be looked for after the interruption.
    HCURSOR mode_cursor = class_cursor(main);
    standin_resumes = 0;
    toolbar_events.clear();

    td_key('R', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 15);
    EXPECT_EQ(help_context, 1004);
    EXPECT_EQ(refmode_on, 1);
    EXPECT_EQ(saved_mode, 40);
    EXPECT_STREQ(prompt_text, "SELECT REFERENCE POINT (F2 to walk thru list)");
    EXPECT_EQ(class_cursor(main), pl_load_cursor("SelectCursor3"));
    EXPECT_EQ(toolbar_events.front(), "press 0 5");

    // a repaint meanwhile lets the interrupted command draw its band
    standin_redraws = 0;
    // The redraw is logged for mode 40, the interrupted one, yet cur_mode must be 15 again
    // afterwards.
    mode_redrawband(main);
    EXPECT_EQ(standin_redraws, 1);
    EXPECT_EQ(standin_redrawmode, 40);
    EXPECT_EQ(cur_mode, 15);

    // This is world (900, 350), 200 units or more from each corner of A, so nothing is picked.
    td_click(main, 100, 350);  // on no point: the mode goes on
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 15);
    EXPECT_STREQ(prompt_text, "SELECT REFERENCE POINT (F2 to walk thru list)");

    standin_clear();
    // Pixel (304, 247) is world (696, 247), 4 and 3 units off the corner. The reference point must
    // be exactly (700, 250) and not the place clicked.
    td_click(main, 304, 247);  // near A's corner (700, 250): the corner is taken
    td_run_until_idle();
    EXPECT_EQ(refpnt.x, 700.0);
    EXPECT_EQ(refpnt.y, 250.0);
    // and the cursor put on it
    POINT cursor, corner = {300, 250};
    pl_get_cursor_pos(&cursor);
    pl_client_to_screen(main, &corner);
    EXPECT_EQ(cursor.x, corner.x);
    EXPECT_EQ(cursor.y, corner.y);
    EXPECT_EQ(cur_mode, 40);
    EXPECT_EQ(refmode_on, 0);
    EXPECT_EQ(help_context, 100);
    EXPECT_STREQ(prompt_text, "Add a Roof Section to the Current Section");
    EXPECT_EQ(class_cursor(main), mode_cursor);
    EXPECT_EQ(standin_resumes, 1);
    EXPECT_TRUE(bar_greyed(main));  // the command still runs
    EXPECT_EQ(toolbar_events.back(), "release 0 5");

    // Ends the resumed command, which must lead to idle and not back to the reference point.
    mode_end();
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(help_context, 0);
}

// With saved_mode 0 there is no command to go back to, so leaving the reference point ends in idle
// with the menus usable.
TEST_F(ShellWindow, CtrlRWithNothingRunningReturnsToIdleWithoutRedraw)
{
    proj_open = 1;
    td_key('R', TD_CTRL);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 15);
    EXPECT_EQ(saved_mode, 0);
    EXPECT_EQ(help_context, 1004);
    standin_clear();
    td_right_click(main, 300, 200);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(help_context, 0);
    EXPECT_EQ(refmode_on, 0);
    EXPECT_FALSE(bar_greyed(main));
}

// The interruption is set up before mode 15 finds that it cannot start, so the failure has to undo
// it: one message, then mode 40 is resumed with its own prompt and help context.
TEST_F(ShellWindow, FailedReferencePointStartResumesTheInterruptedCommand)
{
    proj_open = 1;
    command(2000);
    proj_open = 0;  // the reference-point mode now refuses to start
    standin_resumes = 0;
    td_msgbox_clear();
    td_key('R', TD_CTRL);
    td_run_until_idle();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "No Project is Currently Open.");
    EXPECT_EQ(cur_mode, 40);
    EXPECT_EQ(help_context, 100);
    EXPECT_EQ(refmode_on, 0);
    EXPECT_EQ(standin_resumes, 1);
    EXPECT_STREQ(prompt_text, "Add a Roof Section to the Current Section");
}

// A mode that refuses to start must still clean up: the button is released, the help context goes
// back to 0 and the menus are not left grey.
TEST_F(ShellWindow, ModeWithoutAProjectEndsWithTheMessageAndResetsHelp)
{
    td_msgbox_clear();
    command(6400);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "No Project is Currently Open.");
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(help_context, 0);
    EXPECT_EQ(toolbar_events.back(), "release 1 0");
    EXPECT_FALSE(bar_greyed(main));
}

TEST_F(ShellWindow, EndingABorderModeRedrawsTheWholeView)
{
    proj_open = 1;
    command(8703);
    ASSERT_EQ(cur_mode, 57);
    // The whole view is rebuilt from the project: the full redraw ends by
    // clearing the prompt (the redraw itself is tested with the view).
    prompt_set("BORDER");
    mode_end();
    EXPECT_STREQ(prompt_text, "");
    EXPECT_EQ(cur_mode, 0);
}

// Mode 1 ends on a button press. A double click of either button must end it too, or a fast second
// click would be lost to the modes.
TEST_F(ShellWindow, DoubleClicksReachModesAsSinglePresses)
{
    mode_start(1, 0);
    ASSERT_EQ(cur_mode, 1);
    pl_send_message(main, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 60));
    EXPECT_EQ(cur_mode, 0);  // mp_anyclick saw a press
    mode_start(1, 0);
    pl_send_message(main, WM_RBUTTONDBLCLK, 0, MAKELPARAM(10, 60));
    EXPECT_EQ(cur_mode, 0);
}

// A double click while idle first settles the section under the cursor and then the item. cur_area
// is -1 when no item was hit.
TEST_F(ShellWindow, IdleDoubleClickMakesTheSectionUnderItCurrentThenItsItem)
{
    ensure_gui_app();
    sectfix_newproject("idle-dblclick");
    pick_tol = 1.0;
    dpsqr = 10.0;
    selectboxsize = 3;
    unit_view();
    // The two sections lie apart, A from x 100 to 400 and B from 600 to 800, and A's one item
    // covers 150 to 200 both ways, so each click below has one possible target.
    SECREC a = sectfix_addsection("A", '0', {{100, 100}, {400, 100}, {400, 400}, {100, 400}});
    sectfix_addobject(SHP_AREAS, {{150, 150}, {200, 150}, {200, 200}, {150, 200}}, 17, -2.0);
    SECREC b = sectfix_addsection("B", '0', {{600, 100}, {800, 100}, {800, 300}, {600, 300}});
    // The test starts from A, so that the click in B has a change to make.
    sectfix_enter(a.file);
    giline_setsection("A");
    // Takes world units and turns them into a pixel: world x 700 becomes pixel 300, while y stays
    // the same.
    auto dblclick = [&](int wx, int wy) {
        pl_send_message(main, WM_LBUTTONDBLCLK, 0, MAKELPARAM(1000 - wx, wy));
    };

    dblclick(700, 200);  // inside B
    EXPECT_STREQ(cur_sectname, "B");
    EXPECT_STREQ(cur_section, b.file);
    EXPECT_EQ(cur_area, -1);

    dblclick(300, 350);  // inside A, on no item
    EXPECT_STREQ(cur_sectname, "A");
    EXPECT_STREQ(cur_section, a.file);
    EXPECT_EQ(cur_area, -1);

    dblclick(175, 175);  // the item of the section already current
    EXPECT_STREQ(cur_section, a.file);
    EXPECT_EQ(cur_area, 0);
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST_F(ShellWindow, IdleRightClickOpensTheQuickMenu)
{
    quick_menu = pl_create_popup_menu();
    pl_append_menu(quick_menu, MF_STRING, 6800, "&Settings...");
    td_popup_clear();
    // The answer is queued before the click, since an open popup menu would wait for one.
    td_popup_queue_choice(0);
    td_right_click(main, 100, 100);
    td_run_until_idle();
    EXPECT_EQ(td_popup_log(), std::vector<std::string>{"6800 \"&Settings...\"\n"});
    destroy_quickmenu();
}

// Mode 5 becomes current though no procedure handles it. Messages sent to it must do no harm, and
// mode_end() must still lead back to idle.
TEST_F(ShellWindow, MessagesForModesWithoutAProcedureAreDropped)
{
    EXPECT_EQ(mode_start(5, 0), 0);
    EXPECT_EQ(cur_mode, 5);
    pl_send_message(main, WM_LBUTTONDOWN, 0, 0);
    mode_end();
    EXPECT_EQ(cur_mode, 0);
}

namespace {

// A mode whose click ends it from inside its own procedure, then asks
// about its state and reads it.
struct PROBE {
    int magic;
};
// Set through mode_prologue() when the mode starts and made null when it ends.
PROBE *probe;
// The -1 values show that the click was not handled yet; a real answer is 0 or 1.
int alive_before = -1, alive_after = -1, magic_after = 0;

int mp_probe(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    switch (msg) {
    case WM_STARTMODE: {
        // The size and the address of probe go to the prologue, which supplies the record. It is
        // written to only when the mode is really running.
        static const MODESTART ms = {"mp_probe", sizeof(PROBE), -1, 0, nullptr, nullptr, 0, nullptr};
        if (mode_prologue(hwnd, &ms, (void **)&probe) == MODE_RUNNING) probe->magic = 42;
        return 1;
    }
    case WM_LBUTTONDOWN: {
        // A copy of the pointer is needed, because mode_end() leads to WM_ENDMODE, which sets
        // probe to null before the lines below use the record.
        PROBE *st = probe;
        alive_before = mode_alive(st);
        mode_end();
        alive_after = mode_alive(st);
        magic_after = st->magic;
        return 1;
    }
    // The record is given up and the pointer cleared before mode_finish() brings the program back
    // to idle.
    case WM_ENDMODE:
        mode_free(probe);
        probe = nullptr;
        mode_finish(-1, 0);
        return 1;
    }
    return 1;
}

}  // namespace

// The handler reads its record after ending its own mode. mode_alive() must already say no, but
// the memory must still hold 42 until the procedure has returned.
TEST_F(ShellWindow, AModeEndedInsideItsProcedureKeepsItsStateUntilTheProcedureReturns)
{
    proj_open = 1;
    mode_override(MODE_ZOOM, mp_probe);
    mode_start(MODE_ZOOM, 0);
    ASSERT_EQ(cur_mode, MODE_ZOOM);
    pl_send_message(main, WM_LBUTTONDOWN, 0, 0);
    // The probe is taken out again before the checks, so that later tests do not get it for this
    // mode.
    mode_override(MODE_ZOOM, nullptr);
    EXPECT_EQ(cur_mode, 0);
    EXPECT_EQ(alive_before, 1);
    EXPECT_EQ(alive_after, 0) << "the procedure can tell its mode ended";
    EXPECT_EQ(magic_after, 42) << "and its record was still its own";
    EXPECT_EQ(probe, nullptr);
}

TEST_F(ShellWindow, ModeFinishReleasesByPage)
{
    // The page picks what is released: 0 gives toolbar 1, -2 gives toolbar 0, and -3 is a label of
    // the selector bar, which sends no release event. Page 7 releases nothing.
    struct Case {
        int page, button;
        const char *event;
    } cases[] = {{0, 3, "release 1 3"}, {-2, 5, "release 0 5"}, {-3, 1, ""}, {7, 1, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        toolbar_events.clear();
        tb_pressed.clear();
        // The button is entered as a pressed label of bar 2 for each page, so that the last check
        // shows that only page -3 takes it out.
        tb_pressed_add(2, c.button);
        prompt_set("X");
        mode_finish(c.page, c.button);
        EXPECT_STREQ(prompt_text, "");
        EXPECT_EQ(toolbar_events.front(), "idle");
        if (c.event[0])
            EXPECT_EQ(toolbar_events.back(), c.event);
        else
            EXPECT_EQ(toolbar_events.size(), 1u);
        // a label of the selector bar is taken out of the pressed list
        EXPECT_EQ(toolbar_ispressed(2, c.button), c.page != -3);
    }
}

// The type gives the base name. Type 4 is a cross, or a select box when point snap is on. A box
// size such as 7 or -1 falls back to 3. Cross and select cursors then get "_" when screen is 0 and
// "+" when dichromatic_cursor is set, in that order; hand and smart cursors get neither.
TEST(DrawCursor, NamesFollowTypeAndSettings)
{
    struct Case {
        int type, snap, box, scr, dich;
        const char *name;
    } cases[] = {
        {1, 0, 3, 1, 0, ""},
        {2, 0, 3, 1, 0, "CrossCursor"},
        {4, 0, 3, 1, 0, "CrossCursor"},
        {4, 1, 2, 1, 0, "SelectCursor2"},
        {3, 0, 7, 1, 0, "SelectCursor3"},
        {3, 0, -1, 0, 1, "SelectCursor3_+"},
        {2, 0, 0, 0, 0, "CrossCursor_"},
        {2, 0, 0, 1, 1, "CrossCursor+"},
        {5, 0, 0, 0, 1, "HandCursor"},
        {6, 0, 0, 0, 1, "SmartCursor"},
        {9, 0, 0, 0, 1, ""},
    };
    // The settings are global and this test has no fixture to restore them, so they are kept and
    // put back by hand.
    int keep[4] = {pointsnap_on, selectboxsize, screen, dichromatic_cursor};
    for (const Case &c : cases) {
        pointsnap_on = c.snap;
        selectboxsize = c.box;
        screen = c.scr;
        dichromatic_cursor = c.dich;
        char name[40];
        drawcursor_name(c.type, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.type;
        // A name that was built correctly is of no use without a cursor behind it, so each one is
        // loaded as well.
        if (c.name[0]) {
            EXPECT_TRUE(pl_load_cursor(c.name)) << c.name;
        }
    }
    pointsnap_on = keep[0];
    selectboxsize = keep[1];
    screen = keep[2];
    dichromatic_cursor = keep[3];
}

// Two modes are open here, the reference point and the command it interrupted, and both have to
// give up their buttons.
TEST_F(ShellWindow, AbortAtExitEndsTheReferencePointAndTheInterruptedCommand)
{
    proj_open = 1;
    command(2000);
    td_key('R', TD_CTRL);
    td_run_until_idle();
    ASSERT_EQ(cur_mode, 15);
    toolbar_events.clear();
    abort_mode(main);
    EXPECT_EQ(refmode_on, 0);
    EXPECT_EQ(cur_mode, 40);  // the program is ending: the mode is not reset
    std::vector<std::string> releases;
    // Only the release events count, and their order matters: the reference point's button first,
    // then that of the interrupted command.
    for (const std::string &e : toolbar_events)
        if (e.rfind("release", 0) == 0) releases.push_back(e);
    EXPECT_EQ(releases, (std::vector<std::string>{"release 0 5", "release 0 0"}));
    // abort_mode() leaves cur_mode at 40, so the test clears it itself before the window is taken
    // down.
    cur_mode = 0;
}
