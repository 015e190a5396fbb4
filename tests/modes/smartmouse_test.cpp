/*
 * Checks the mouse tips, first the texts by page and button number, then a real tip window driven
 * by simulated mouse moves over a toolbar and a label bar. The fixture builds these windows under
 * the main window and runs the message queue empty after each move, so that the tip's page, button
 * and rectangle can be read at once. The switch smartmouse and the running mode are globals that
 * decide whether a tip appears, so the tests that change them set them back.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/smartmouse.h"
#include "modes/toolbar.h"
#include "tests/modes/bars_support.h"
#include "tests/support/command_fixture.h"

namespace {

class Tips : public ShellWindow {
protected:
    void SetUp() override
    {
        // The base class makes the main window that the three windows below take as their parent,
        // and their classes must be registered before they are created.
        ShellWindow::SetUp();
        register_bar_classes();
        smartmouse = 1;
        tb = pl_create_window(0, "PLNR:TOOLBAR", "", WS_CHILD | WS_VISIBLE, 0, 80, 50, 380, main, nullptr, nullptr);
        bar = pl_create_window(0, "PLNR:GILINE", "", WS_CHILD | WS_VISIBLE, 50, 50, 560, 28, main, nullptr, nullptr);
        tipwnd = pl_create_window(0, "PLNR:SMARTMOUSE", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, main, nullptr, nullptr);
        ASSERT_TRUE(tb && bar && tipwnd);
        // Creating the tip window is what fills this global; TearDown checks that it is null
        // again.
        ASSERT_EQ(hwnd_smartmouse, tipwnd);
        td_run_until_idle();
    }
    void TearDown() override
    {
        // The windows have to go before their classes are unregistered, so the base class comes
        // first here.
        ShellWindow::TearDown();
        unregister_bar_classes();
        EXPECT_EQ(hwnd_smartmouse, nullptr);
        smartmouse = 0;
    }
    void move(HWND w, int x, int y)
    {
        td_mouse_move(w, x, y);
        td_run_until_idle();
    }
    HWND tb = nullptr, bar = nullptr, tipwnd = nullptr;
};

}  // namespace

TEST(TipText, ByPageAndButton)
{
    // Page -3 is the label bar and -2 the fixed buttons. Page -1 stands for no tip and gives an
    // empty text, as does a button number without one, such as 4 on page 6.
    struct {
        int page, button;
        const char *text;
    } cases[] = {{-3, 0, "Select Section"}, {-3, 1, "Select Item"}, {-2, 9, "Unzoom"},
                 {0, 13, "Add Ladder"},     {2, 10, "Delete Arrow"}, {4, 12, "Add Sequence of Voids/Interiors"},
                 {7, 5, "Move Header"},     {-1, 0, ""},            {6, 4, ""}};
    for (const auto &c : cases) {
        char out[81];
        tip_text(out, c.page, c.button);
        EXPECT_STREQ(out, c.text) << c.page << " " << c.button;
    }
}

TEST_F(Tips, ShownBesideTheMouseOverButtonsAndLabels)
{
    move(tb, 13, 13 + 72);  // fixed button 6
    ASSERT_TRUE(pl_is_window_visible(tipwnd));
    EXPECT_EQ(tip_page, -2);
    EXPECT_EQ(tip_button, 6);
    RECT r1;
    pl_get_window_rect(tipwnd, &r1);
    POINT p = {13, 85};
    pl_client_to_screen(tb, &p);
    // The tip's corner lies 20 pixels right of and below the mouse, compared in screen coordinates
    // because the tip is a popup.
    EXPECT_EQ(r1.left, p.x + 20);
    EXPECT_EQ(r1.top, p.y + 20);
    // within the same button the tip stays where it is
    move(tb, 16, 88);
    RECT r2;
    pl_get_window_rect(tipwnd, &r2);
    EXPECT_EQ(r2.left, r1.left);
    EXPECT_EQ(r2.top, r1.top);
    move(bar, 20, 10);
    EXPECT_EQ(tip_page, -3);
    EXPECT_EQ(tip_button, 0);
    move(bar, 150, 10);  // over no label
    EXPECT_FALSE(pl_is_window_visible(tipwnd));
    move(tb, 13, 13);
    ASSERT_TRUE(pl_is_window_visible(tipwnd));
    pl_send_message(tipwnd, WM_HIDETIP, 0, 0);
    EXPECT_FALSE(pl_is_window_visible(tipwnd));
    // Hiding also resets the page, so the state no longer names the button the mouse was last
    // over.
    EXPECT_EQ(tip_page, -1);
}

TEST_F(Tips, OffOrWhileACommandRunsNoTip)
{
    smartmouse = 0;
    move(tb, 13, 13);
    EXPECT_FALSE(pl_is_window_visible(tipwnd));
    EXPECT_STREQ(prompt_text, "Add Section") << "the hint still shows";
    smartmouse = 1;
    // A different button from the last one, as a move within the same button does not place a tip
    // anew.
    move(tb, 37, 13);
    ASSERT_TRUE(pl_is_window_visible(tipwnd));
    cur_mode = 12;
    move(tb, 13, 37);
    EXPECT_FALSE(pl_is_window_visible(tipwnd));
    cur_mode = 0;
}

TEST_F(Tips, NearTheBottomTheTipGoesAbove)
{
    RECT work;
    pl_get_work_area(&work);
    // the toolbar's first group row 10 pixels above the bottom of the work area
    RECT wr;
    pl_get_window_rect(main, &wr);
    POINT p = {13, 176};
    pl_client_to_screen(tb, &p);
    // Shifts the main window by the distance still missing. With the point at 400 and the work
    // area ending at 1000, it moves down by 590 and the point lands at 990.
    pl_move_window(main, wr.left, wr.top + (work.bottom - 10 - p.y), wr.right - wr.left, wr.bottom - wr.top, TRUE);
    td_run_until_idle();
    // The conversion overwrote p with screen coordinates, so it is set again before the second
    // conversion.
    p = {13, 176};
    pl_client_to_screen(tb, &p);
    ASSERT_EQ(p.y, work.bottom - 10) << "set-up";
    move(tb, 13, 176);
    ASSERT_TRUE(pl_is_window_visible(tipwnd));
    RECT r;
    pl_get_window_rect(tipwnd, &r);
    // The usual 20 pixels below would start past the work area, with 10 left. The tip flips above
    // the mouse but stays to its right.
    EXPECT_LT(r.bottom, p.y);
    EXPECT_GT(r.left, p.x);
}
