/*
 * Drives a real toolbar window through simulated mouse input and checks the toolbar's globals
 * afterwards. The fixture puts the toolbar inside the shell's main window. Its helpers turn a page
 * and button number into a click point, and the message queue is then run until idle so that the
 * command behind the button has started or finished before anything is checked. The group order,
 * loopable flags, pressed list, shown group and busy flag are globals shared by the tests, so they
 * are put back to a known state around each fixture test and at the end of the two plain ones.
 */
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "model/project.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/help.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/ini.h"
#include "shell/mainwnd.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/progdir.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/modes/bars_support.h"
#include "tests/support/command_fixture.h"
#include "tests/support/modes_standin.h"
#include "tests/support/testenv.h"
#include "view/helplines.h"

namespace {

// Gives the globals their starting values: groups in their natural order, every group loopable,
// nothing pressed, group 0 shown, and both drawing aids off. It writes the variables directly, so
// it also works when there is no toolbar window.
void reset_toolbar_state()
{
    // The index is the group and the value is its position, so this is the identity. tb_order
    // holds the inverse, position to group.
    int def[TB_GROUPS] = {0, 1, 2, 3, 4, 5, 6, 7};
    tb_set_positions(def);
    std::fill(tb_loopable, tb_loopable + TB_GROUPS, 1);
    tb_pressed.clear();
    toolbar_group = 0;
    toolbar_busy = 0;
    ortho_on = pointsnap_on = 0;
}

// The window classes must be registered before the toolbar can be created, and they stay
// registered until the shell window has been torn down.
class Toolbar : public ShellWindow {
protected:
    void SetUp() override
    {
        ShellWindow::SetUp();
        register_bar_classes();
        reset_toolbar_state();
        tb = pl_create_window(0, "PLNR:TOOLBAR", "", WS_CHILD | WS_VISIBLE, 0, 50, 50, 430, main, nullptr, nullptr);
        ASSERT_TRUE(tb);
        // Creating the window also has to record it in hwnd_toolbar, the handle the shown tests
        // expect to be null again once the window is gone.
        ASSERT_EQ(hwnd_toolbar, tb);
        // Creation leaves messages behind. They are run first and the event log is cleared after,
        // so a test starts with an empty log.
        td_run_until_idle();
        toolbar_events.clear();
    }
    void TearDown() override
    {
        // The base class goes first because it takes the main window and its toolbar child down.
        // The classes are unregistered after that, and the null handle shows that the child is
        // really gone.
        ShellWindow::TearDown();
        unregister_bar_classes();
        EXPECT_EQ(hwnd_toolbar, nullptr);
        reset_toolbar_state();
    }
    // Centre of a button's cell (page 0 fixed, 1 group).
    static POINT centre(int page, int b)
    {
        // Buttons stand in two columns with a pitch of 24 pixels, even numbers on the left and odd
        // ones on the right. Button 7 of the group page is in row 3 on the right, so its cell
        // starts at x 25, y 164 + 72 = 236, and its centre is (37, 248).
        int x = (b % 2) ? 25 : 1;
        int y = page == 0 ? 1 + 24 * (b / 2) : 164 + 24 * (b / 2);
        return {x + 12, y + 12};
    }
    // Runs the queue after the click, so the command has been carried out by the time this
    // returns. For a group button, the wanted group must already be showing.
    void click_button(int page, int b)
    {
        POINT p = centre(page, b);
        td_click(tb, p.x, p.y);
        td_run_until_idle();
    }
    void show_group(int g)
    {
        // Sent and not posted, so the group has changed when the call returns and a click can
        // follow directly.
        pl_send_message(tb, WM_SELECTGROUP, (WPARAM)g, 0);
    }
    HWND tb = nullptr;
};

// What a click on each button does: the last command (0: left unchanged),
// the help context while it runs (modes) and the mode and sub started
// (-1: a dialog command that releases its button at once).
struct Row {
    int group;  // -1 fixed
    int button;
    int cmd;
    int help;
    int mode, sub;
};

// In groups 0 and 1 the numbers run on together: button 5 of group 0 has command 2805, help 705
// and sub 7, and group 1 starts at 2814, 714 and 16. The rows are clicked in this order within one
// test, so whatever one row leaves behind is there for the next.
const Row rows[] = {
    {-1, 0, 2000, 100, 40, 0}, {-1, 6, 0, 401, 12, 0}, {-1, 8, 0, 407, 11, 0},
    {-1, 4, 0, 400, -1, 0},   {-1, 7, 0, 402, -1, 0}, {-1, 9, 0, 403, -1, 0},
    {0, 0, 2800, 700, 20, 2},   {0, 1, 2801, 701, 20, 3},   {0, 2, 2802, 702, 20, 4},   {0, 3, 2803, 703, 20, 5},
    {0, 4, 2804, 704, 20, 6},   {0, 5, 2805, 705, 20, 7},   {0, 6, 2806, 706, 20, 8},   {0, 7, 2807, 707, 20, 9},
    {0, 8, 2808, 708, 20, 10},  {0, 9, 2809, 709, 20, 11},  {0, 10, 2810, 710, 20, 12}, {0, 11, 2811, 711, 20, 13},
    {0, 12, 2812, 712, 20, 14}, {0, 13, 2813, 713, 20, 15},
    {1, 0, 2814, 714, 35, 16}, {1, 1, 2815, 715, 35, 17}, {1, 2, 2816, 716, 35, 18}, {1, 3, 2817, 717, 35, 19},
    {1, 4, 2818, 718, 35, 20}, {1, 5, 2819, 719, 35, 21}, {1, 6, 2820, 720, 35, 22}, {1, 7, 2821, 721, 35, 23},
    {1, 8, 2822, 722, 35, 24}, {1, 9, 2823, 723, 35, 25}, {1, 10, 2824, 724, 35, 26}, {1, 11, 2900, 725, -1, 0},
    {2, 0, 6500, 430, 37, 0}, {2, 1, 6501, 431, 37, 1}, {2, 2, 6502, 432, 37, 2}, {2, 3, 6505, 435, -1, 0},
    {2, 4, 6503, 433, 38, 0}, {2, 5, 6504, 434, 39, 0}, {2, 6, 6600, 440, 46, 0}, {2, 7, 6601, 441, 47, 0},
    {2, 8, 6602, 442, 48, 0}, {2, 9, 6915, 443, 68, 0}, {2, 10, 6916, 444, 69, 0},
    {3, 0, 6400, 420, 10, 0}, {3, 1, 6402, 422, 10, 2}, {3, 2, 6919, 425, 73, 0}, {3, 3, 6404, 424, 53, 0},
    {3, 4, 6650, 445, 52, 0}, {3, 5, 6651, 446, 54, 0}, {3, 6, 0, 447, 70, 0},     {3, 7, 0, 448, 71, 0},
    {4, 0, 3000, 220, 13, 0}, {4, 1, 3001, 221, 23, 0}, {4, 2, 3002, 222, 21, 0}, {4, 3, 3700, 234, 72, 0},
    {4, 4, 3003, 223, 24, 0}, {4, 5, 3004, 224, 61, 0}, {4, 6, 3005, 225, 33, 0}, {4, 7, 3008, 228, -1, 0},
    {4, 8, 3009, 229, 34, 0}, {4, 9, 3010, 230, -1, 0}, {4, 10, 3011, 231, -1, 0}, {4, 11, 3012, 232, -1, 0},
    {4, 12, 3013, 233, 65, 0}, {4, 13, 3400, 204, 41, 0},
    {5, 0, 3100, 240, 13, 2}, {5, 1, 3107, 247, 23, 1}, {5, 2, 3108, 248, 21, 1}, {5, 3, 3104, 244, 25, 0},
    {5, 4, 3110, 250, 31, 0},
    {6, 0, 4000, 300, -1, 0}, {6, 1, 4500, 305, -1, 0}, {6, 2, 4100, 301, 19, 0}, {6, 3, 4400, 304, -1, 0},
    {7, 0, 0, 561, -1, 0},    {7, 1, 8701, 562, 55, 0}, {7, 2, 8702, 563, 56, 0}, {7, 3, 8703, 564, 57, 0},
    {7, 4, 8704, 565, 58, 0}, {7, 5, 8705, 566, 59, 0},
};

}  // namespace

TEST_F(Toolbar, EveryButtonRunsItsCommand)
{
    proj_open = 1;
    // Delete Help Line needs a line to start.
    helpline_list = new HLPNODE{0, {0.0, 0.0}, {15000.0, 0.0}, nullptr};
    for (const Row &r : rows) {
        SCOPED_TRACE("group " + std::to_string(r.group) + " button " + std::to_string(r.button));
        int page = r.group < 0 ? 0 : 1;
        if (r.group >= 0) show_group(r.group);
        last_cmdid = 666;
        help_context = 0;
        standin_mode = standin_sub = -1;
        if (r.cmd == 6505)
            td_dialog_queue_answer("AutoDimenDlg", [](HWND dlg, int, void *) {
                // This command opens a dialog, so its answer has to be queued before the click.
                // Pressing 108 closes it, and the row then expects no mode to be running.
                td_dlg_press(dlg, 108);
                return 0;
            });
        // Help Grid Properties and Set Working Angle stay running while a
        // point is picked; their dialogs must not meet the quit the
        // unanswered dialogs before them left.
        if (r.mode == MODE_HELPGRIDPROPS) {
            td_reset_queue();
            td_dialog_queue_answer("HELPGRIDPROPSDLG", [](HWND dlg, int, void *) {
                td_dlg_press(dlg, 103);
                return 0;
            });
        }
        // The same preparation as for Help Grid Properties: empty the queue first, then queue the
        // answer that presses 102.
        if (r.mode == MODE_WORKINGANGLE) {
            td_reset_queue();
            td_dialog_queue_answer("WORKINGANGLEDLG", [](HWND dlg, int, void *) {
                td_dlg_press(dlg, 102);
                return 0;
            });
        }
        click_button(page, r.button);
        EXPECT_EQ(last_cmdid, r.cmd ? r.cmd : 666);
        // A row with a mode keeps its button down and the toolbar busy until mode_end. A row with
        // -1 must already be back at mode 0 with no help context when the click returns.
        if (r.mode >= 0) {
            EXPECT_EQ(cur_mode, r.mode);
            // Measure Distance, Zoom, Window Adjust, the help-line, help-grid,
            // dimension, note, arrow and border commands run their own procedures.
            if (r.mode != MODE_MEASUREDIST && r.mode != MODE_ZOOM && r.mode != MODE_WINADJ &&
                r.mode != MODE_ADDHELPLINE && r.mode != MODE_DELHELPLINE && r.mode != MODE_ADDDIMEN &&
                r.mode != MODE_DELDIMEN && r.mode != MODE_CHNGDIMEN && r.mode != MODE_HELPGRIDPROPS &&
                r.mode != MODE_DELNOTE && r.mode != MODE_CHNGNOTE && r.mode != MODE_ADDARROW &&
                r.mode != MODE_DELARROW && r.mode != MODE_WORKINGANGLE &&
                (r.mode < MODE_ADDBORDER || r.mode > MODE_MOVEHEADER)) {
                EXPECT_EQ(standin_sub, r.sub);
            }
            EXPECT_EQ(help_context, r.help);
            EXPECT_TRUE(toolbar_ispressed(page, r.button));
            EXPECT_TRUE(toolbar_busy);
            mode_end();
            td_run_until_idle();
            EXPECT_EQ(cur_mode, 0);
        } else {
            EXPECT_EQ(cur_mode, 0);
            EXPECT_EQ(help_context, 0);
        }
        EXPECT_FALSE(toolbar_ispressed(page, r.button));
        EXPECT_FALSE(toolbar_busy);
    }
    // Releases the help line allocated above, along with any others in the list.
    free_helplines();
    // every button but the four drawing aids, which have their own tests
    EXPECT_EQ(sizeof rows / sizeof rows[0], 84u - 4u);
    // Ten fixed buttons and 14 + 12 + 11 + 8 + 14 + 5 + 4 + 6 = 74 group buttons.
    EXPECT_EQ(tb_icon_count(), 84);
}

// The two aids are switches, not commands: a click flips the flag, and the button's pressed state
// follows it. Turning ortho off must leave the point snap button down, since the two are
// independent.
TEST_F(Toolbar, DrawingAidsSwitchAndStayPressedWhileOn)
{
    click_button(0, 1);
    EXPECT_TRUE(ortho_on);
    EXPECT_TRUE(toolbar_ispressed(0, 1));
    click_button(0, 3);
    EXPECT_TRUE(pointsnap_on);
    EXPECT_TRUE(toolbar_ispressed(0, 3));
    click_button(0, 1);
    EXPECT_FALSE(ortho_on);
    EXPECT_FALSE(toolbar_ispressed(0, 1));
    EXPECT_TRUE(toolbar_ispressed(0, 3));
}

TEST_F(Toolbar, WhileACommandRunsGroupButtonsIgnoreClicksButTheAidsSwitch)
{
    proj_open = 1;
    show_group(3);
    click_button(1, 3);  // Measure Distance
    ASSERT_EQ(cur_mode, 53);
    // Kept so that the ignored click can be shown to have left the last command as it was.
    int last = last_cmdid;
    // The prompt is emptied first because the mouse move below would show a button's hint there if
    // the toolbar were idle.
    prompt_set("");
    // Button 0 of group 3 would start mode 10 if the click were accepted, so an unchanged mode 53
    // shows that it was ignored.
    POINT p = centre(1, 0);
    td_mouse_move(tb, p.x, p.y);
    td_click(tb, p.x, p.y);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 53);
    EXPECT_EQ(last_cmdid, last);
    EXPECT_FALSE(toolbar_ispressed(1, 0));
    EXPECT_STREQ(prompt_text, "") << "no hint while a command runs";
    // the title bar does not step either
    td_click(tb, 40, 150);
    td_run_until_idle();
    EXPECT_EQ(toolbar_group, 3);
    // The aids are exempt from the block: both flags change while Measure Distance goes on
    // running.
    click_button(0, 1);
    click_button(0, 3);
    EXPECT_TRUE(ortho_on);
    EXPECT_TRUE(pointsnap_on);
    EXPECT_EQ(cur_mode, 53);
    mode_end();
    td_run_until_idle();
}

// Fixed button 5 starts the reference point as a mode on top of the running one. Window Adjust
// refuses it and keeps its own mode, while Measure Distance lets it take over cur_mode.
TEST_F(Toolbar, ReferencePointButtonOnlyWhereItMakesSense)
{
    proj_open = 1;
    click_button(0, 8);  // Window Adjust
    ASSERT_EQ(cur_mode, 11);
    click_button(0, 5);
    EXPECT_EQ(cur_mode, 11);
    EXPECT_FALSE(toolbar_ispressed(0, 5));
    mode_end();
    td_run_until_idle();
    show_group(3);
    click_button(1, 3);
    ASSERT_EQ(cur_mode, 53);
    click_button(0, 5);
    EXPECT_EQ(cur_mode, MODE_REFPNT);
    EXPECT_TRUE(toolbar_ispressed(0, 5));
}

TEST_F(Toolbar, ARefusedCommandLeavesNoButtonPressed)
{
    proj_open = 1;
    selectmode_on = 1;  // the reference point is refused while selecting
    // The press is undone when the command is refused, so the pressed list must be empty and not
    // merely lack this button.
    click_button(0, 5);
    EXPECT_EQ(cur_mode, 0);
    EXPECT_TRUE(tb_pressed.empty());
    // The flag is a global and would go on refusing commands in later tests.
    selectmode_on = 0;
}

TEST_F(Toolbar, ReleasingOutsideTheButtonRunsNothing)
{
    proj_open = 1;
    POINT p = centre(0, 0);
    td_mouse_down(tb, p.x, p.y, TD_LEFT);
    // From (13, 13) this goes to (43, 113), which is inside the cell of fixed button 9. The
    // release is therefore over a different button, and neither that one nor the pressed one may
    // start a mode.
    td_mouse_move(tb, p.x + 30, p.y + 100);
    td_mouse_up(tb, p.x + 30, p.y + 100, TD_LEFT);
    td_run_until_idle();
    EXPECT_EQ(cur_mode, 0);
    EXPECT_FALSE(toolbar_ispressed(0, 0));
    // Pressing captured the mouse, and the release has to give it up even though no command ran.
    EXPECT_EQ(pl_get_capture(), nullptr);
}

// A button held while a command starts by other means (a key) comes up with
// the mouse button that held it: the toolbar keeps neither the mouse nor
// the hold, and runs nothing.
TEST_F(Toolbar, AHoldEndsWithItsReleaseWhateverStartedMeanwhile)
{
    proj_open = 1;
    POINT p = centre(0, 0);
    td_mouse_down(tb, p.x, p.y, TD_LEFT);
    td_run_until_idle();
    // The hold is real at this point: the toolbar owns the mouse. Without this check the test
    // could pass with nothing held.
    ASSERT_EQ(pl_get_capture(), tb);
    // Starts the mode directly, past the toolbar, while the button is still held.
    mode_start(MODE_WINADJ, 0);
    td_run_until_idle();
    // The release is over the button that was pressed, which would normally run its command. The
    // mode must still be Window Adjust afterwards.
    td_mouse_up(tb, p.x, p.y, TD_LEFT);
    td_run_until_idle();
    EXPECT_EQ(pl_get_capture(), nullptr);
    EXPECT_EQ(cur_mode, MODE_WINADJ);
    mode_end();
    td_run_until_idle();
    // the next click is a click again
    td_mouse_down(tb, p.x, p.y + 200, TD_LEFT);
    td_mouse_up(tb, p.x, p.y + 200, TD_LEFT);
    td_run_until_idle();
    EXPECT_EQ(pl_get_capture(), nullptr);
}

TEST_F(Toolbar, PressedListHoldsTenWithoutDuplicates)
{
    // Presses 0 to 5 on the fixed page and 6 to 11 on the group page. The first ten fill the list,
    // so 10 and 11 are dropped without disturbing those already there.
    for (int b = 0; b < 12; b++) toolbar_press(b < 6 ? 0 : 1, b);
    toolbar_press(0, 0);
    ASSERT_EQ(tb_pressed.size(), 10u);
    EXPECT_FALSE(toolbar_ispressed(1, 10));
    EXPECT_FALSE(toolbar_ispressed(1, 11));
    // The list starts 0, 1, 2, 3, so taking out 2 moves 3 into index 2 and makes room for one more
    // entry.
    toolbar_release(0, 2);
    ASSERT_EQ(tb_pressed.size(), 9u);
    EXPECT_EQ(tb_pressed[2].button, 3) << "removal closes the gap";
    toolbar_press(1, 10);
    EXPECT_TRUE(toolbar_ispressed(1, 10));
    // a group change takes the group buttons out
    toolbar_selectgroup(5);
    EXPECT_EQ(toolbar_group, 5);
    // Fixed buttons 0, 1, 3, 4 and 5 are left, since 2 was released earlier.
    EXPECT_EQ(tb_pressed.size(), 5u);
    for (const TBPRESSED &p : tb_pressed) EXPECT_EQ(p.page, 0);
}

// Positions are settled group by group, and a group whose wish is taken or out of range gets the
// lowest free place. In the third case group 0 takes 5, group 1 also wants 5 and gets 0, group 2
// wants 0 and gets 1, and so on, until group 7 wants 9 and gets 7. The result is always a full
// permutation, so every group can be reached.
TEST(ToolbarGroups, PositionsNormalise)
{
    struct Case {
        int in[TB_GROUPS];
        int order[TB_GROUPS];
    } cases[] = {
        {{3, 3, 3, 3, 3, 3, 3, 3}, {1, 2, 3, 0, 4, 5, 6, 7}},
        {{7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
        {{5, 5, 0, 1, 2, 3, 4, 9}, {1, 2, 3, 4, 5, 0, 6, 7}},
    };
    for (const Case &c : cases) {
        tb_set_positions(c.in);
        EXPECT_EQ(std::vector<int>(tb_order, tb_order + TB_GROUPS), std::vector<int>(c.order, c.order + TB_GROUPS));
    }
    reset_toolbar_state();
}

// Stepping moves through positions, not group numbers, wraps at both ends and passes over groups
// that are not loopable.
TEST(ToolbarGroups, SteppingPassesOverGroupsNotLoopable)
{
    int pos[TB_GROUPS] = {2, 0, 1, 3, 4, 5, 6, 7};  // order 1 2 0 3 4 5 6 7
    tb_set_positions(pos);
    std::fill(tb_loopable, tb_loopable + TB_GROUPS, 1);
    toolbar_group = 1;
    EXPECT_EQ(tb_step_group(-1), 7) << "position 0 wraps to 7";
    toolbar_group = 7;
    EXPECT_EQ(tb_step_group(1), 1);
    // Groups 2 and 0 stand at positions 1 and 2, so a step from group 1 at position 0 passes both
    // and lands on group 3.
    tb_loopable[2] = tb_loopable[0] = 0;
    toolbar_group = 1;
    EXPECT_EQ(tb_step_group(1), 3);
    // With nothing loopable the search has to end and give back the current group, in both
    // directions.
    std::fill(tb_loopable, tb_loopable + TB_GROUPS, 0);
    toolbar_group = 4;
    EXPECT_EQ(tb_step_group(1), 4);
    EXPECT_EQ(tb_step_group(-1), 4);
    reset_toolbar_state();
}

TEST_F(Toolbar, TitleBarArrowsAndGroupMenu)
{
    // Group 1 is taken out of the loop, so the right arrow goes from 0 to 2 and the left arrow
    // from 2 back to 0.
    tb_loopable[1] = 0;
    // A pressed group button belongs to the group that is showing, so stepping away has to take it
    // out of the list.
    toolbar_press(1, 2);
    td_click(tb, 40, 150);  // right arrow
    td_run_until_idle();
    EXPECT_EQ(toolbar_group, 2);
    EXPECT_FALSE(toolbar_ispressed(1, 2));
    td_click(tb, 5, 150);  // left arrow
    td_run_until_idle();
    EXPECT_EQ(toolbar_group, 0);
    // The log is cleared so that its last entry is the menu opened here. The choice is queued
    // before the right click because the menu takes its answer while it is open.
    td_popup_clear();
    td_popup_queue_choice(4);
    td_right_click(tb, 20, 300);
    td_run_until_idle();
    EXPECT_EQ(toolbar_group, 4);
    ASSERT_FALSE(td_popup_log().empty());
    EXPECT_NE(td_popup_log().back().find("Change &Roof"), std::string::npos);
}

// The hint follows the mouse without a click. The point (20, 420) is inside the toolbar but below
// the last button row, which ends at y 332, so the prompt has to be emptied there.
TEST_F(Toolbar, HoverShowsTheButtonTextOnThePrompt)
{
    POINT p = centre(0, 6);
    td_mouse_move(tb, p.x, p.y);
    td_run_until_idle();
    EXPECT_STREQ(prompt_text, "Zoom");
    show_group(4);
    p = centre(1, 13);
    td_mouse_move(tb, p.x, p.y);
    td_run_until_idle();
    EXPECT_STREQ(prompt_text, "Stretch");
    td_mouse_move(tb, 20, 420);
    td_run_until_idle();
    EXPECT_STREQ(prompt_text, "");
}

TEST_F(Toolbar, F1OverAButtonOpensItsHelpPage)
{
    struct {
        int page, group, button, help;
    } cases[] = {{0, 0, 1, 1001}, {0, 0, 5, 1004}, {1, 4, 7, 228}};
    for (const auto &c : cases) {
        if (c.page) show_group(c.group);
        POINT p = centre(c.page, c.button);
        // toolbar_help is given no point and looks at the cursor, so the client point is turned
        // into screen coordinates and the cursor is put there.
        pl_client_to_screen(tb, &p);
        pl_set_cursor_pos(p.x, p.y);
        EXPECT_EQ(toolbar_help(), 1);
        std::string page;
        EXPECT_TRUE(pl_help_shown(&page));
    }
    POINT p = {20, 420};
    pl_client_to_screen(tb, &p);
    pl_set_cursor_pos(p.x, p.y);
    // Over an empty part of the toolbar the function returns 0, which tells the caller that no
    // button was found.
    EXPECT_EQ(toolbar_help(), 0);
    pl_help_quit(main, "plnr.hlp");
}

TEST_F(Toolbar, PicturesShowTheirThreeForms)
{
    // The fixed buttons are checked in all three forms, the group buttons in form 0. An unknown
    // name gives null, so a misspelt name in the tables would be noticed here.
    for (int b = 0; b < TB_FIXED; b++)
        for (int f = 0; f < 3; f++) EXPECT_TRUE(tb_bitmap(tb_fixed[b].bitmap, f)) << b;
    for (int g = 0; g < TB_GROUPS; g++)
        for (int b = 0; b < tb_group_count[g]; b++) EXPECT_TRUE(tb_bitmap(tb_group_buttons[g][b].bitmap, 0));
    EXPECT_EQ(tb_bitmap("NOSUCH", 0), nullptr);
    // the zoom button's face differs between normal, pressed and greyed
    POINT p = centre(0, 6);
    COLORREF normal = td_pixel(tb, p.x - 3, p.y - 3);
    toolbar_press(0, 6);
    // The press changes the list at once, but the new face appears when the paint message has run,
    // so the queue must be emptied before the second sample.
    td_run_until_idle();
    COLORREF pressed = td_pixel(tb, p.x - 3, p.y - 3);
    EXPECT_NE(normal, pressed);
}

TEST_F(Toolbar, SettingsWrittenAndReadBack)
{
    char dir[300];
    snprintf(dir, sizeof dir, "%s", test_tempdir("toolbar").c_str());
    std::string saved = prog_dir;
    // The settings go to a temporary program folder. prog_dir is shared, so its old value is saved
    // above and put back at the end.
    ASSERT_TRUE(set_programdir_to(dir));
    int pos[TB_GROUPS] = {7, 0, 1, 2, 3, 4, 5, 6};
    tb_set_positions(pos);
    tb_loopable[2] = tb_loopable[6] = 0;
    toolbar_writesettings();
    char text[20];
    inisec_getstr("TOOLBAR", "suppress_popup", "", sizeof text, text);
    // One digit for each group, 1 meaning not loopable, so groups 2 and 6 give 00100010. The item
    // key counts groups from 1 while the stored position counts from 0: additem1_pos is group 0,
    // at position 7.
    EXPECT_STREQ(text, "00100010");
    EXPECT_EQ(inisec_getint("TOOLBAR", "additem1_pos", -1), 7);
    // Puts the defaults back in memory, so that what is checked next must have come from the file.
    reset_toolbar_state();
    toolbar_readsettings();
    EXPECT_EQ(tb_order[7], 0);
    EXPECT_EQ(tb_order[0], 1);
    EXPECT_FALSE(tb_loopable[2]);
    EXPECT_FALSE(tb_loopable[6]);
    EXPECT_TRUE(tb_loopable[0]);
    // a short text leaves the rest loopable
    inisec_putstr("TOOLBAR", "suppress_popup", "1");
    toolbar_readsettings();
    EXPECT_FALSE(tb_loopable[0]);
    EXPECT_TRUE(tb_loopable[2]);
    snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
    reset_toolbar_state();
}

namespace {

// Called for the open dialog, possibly more than once, so it acts on step 0 alone. Control 120 + g
// holds the position of group g counted from 1, and 100 + g is its loopable box. Typing 8 for
// group 0 and 1 for group 7 swaps the two ends, and 140 accepts.
int dlg_typed(HWND dlg, int step, void *)
{
    if (step > 0) return 0;
    EXPECT_EQ(td_dlg_text(dlg, 120), "1");
    EXPECT_EQ(pl_is_dlg_button_checked(dlg, 102), (UINT)BST_CHECKED);
    pl_check_dlg_button(dlg, 102, BST_UNCHECKED);
    pl_set_dlg_item_text(dlg, 120, "8");
    pl_set_dlg_item_text(dlg, 127, "1");
    td_dlg_press(dlg, 140);
    return 0;
}

// Box 102 was left unchecked by the dialog before this one, so finding it checked shows that 141
// restores the defaults in the controls. Leaving with 142 must then keep them out of the stored
// settings.
int dlg_default_then_cancel(HWND dlg, int step, void *)
{
    if (step > 0) return 0;
    td_dlg_press(dlg, 141);
    EXPECT_EQ(td_dlg_text(dlg, 123), "4");
    EXPECT_EQ(pl_is_dlg_button_checked(dlg, 102), (UINT)BST_CHECKED);
    td_dlg_press(dlg, 142);
    return 0;
}

}  // namespace

TEST_F(Toolbar, PopupToolbarsDialogSetsOrderAndLoopable)
{
    td_dialog_queue_answer("TOOLBARDLG", dlg_typed);
    EXPECT_EQ(pl_dialog_box("TOOLBARDLG", main, ToolbarDlgProc, 0), 1);
    EXPECT_EQ(tb_order[7], 0);
    EXPECT_EQ(tb_order[0], 7);
    EXPECT_FALSE(tb_loopable[2]);
    // the group menu follows the new order
    td_popup_clear();
    // Choice 0 is the first place in the menu, which now belongs to group 7.
    td_popup_queue_choice(0);
    td_right_click(tb, 20, 300);
    td_run_until_idle();
    ASSERT_FALSE(td_popup_log().empty());
    EXPECT_EQ(toolbar_group, 7);
    td_dialog_queue_answer("TOOLBARDLG", dlg_default_then_cancel);
    EXPECT_EQ(pl_dialog_box("TOOLBARDLG", main, ToolbarDlgProc, 0), 0);
    EXPECT_EQ(tb_order[0], 7) << "cancel changes nothing";
    EXPECT_FALSE(tb_loopable[2]);
}

// These commands arrive through command() and not through a click, yet the toolbar must show
// exactly one button down while the mode runs and none after it.
TEST_F(Toolbar, ACommandReleasesTheButtonItPressed)
{
    proj_open = 1;
    for (int cmd : {2104, 2204, 2300, 2000, 2805}) {
        SCOPED_TRACE(cmd);
        command(cmd);
        td_run_until_idle();
        ASSERT_NE(cur_mode, 0);
        EXPECT_EQ(tb_pressed.size(), 1u);
        // the mode ends the way its procedure ends it
        pl_send_message(main, WM_KEYDOWN, VK_ESCAPE, 0);
        td_run_until_idle();
        // Some modes do not end on Escape here, so mode_end is called just for those that are
        // still running.
        if (cur_mode) mode_end();
        EXPECT_TRUE(tb_pressed.empty());
    }
}
