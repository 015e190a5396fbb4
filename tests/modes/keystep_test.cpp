// Keyboard stepping of the mouse cursor and the Enter/Esc clicks, on a
// window whose pixels are world units (pixel x = 600 - world x).
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "model/workangle.h"
#include "output/device.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/keystep.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/transform.h"

namespace {

// Filled by view_proc and emptied by SetUp, so a test sees only its own clicks.
std::vector<MSG> clicks;

// Button presses are recorded with their position and go no further; other messages get the
// default handling.
LRESULT view_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
        MSG m{};
        m.message = msg;
        m.lParam = lp;
        clicks.push_back(m);
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

class KeystepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        // The class outlives the single test, and registering the same name twice would fail, so
        // it is done once for the whole run.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = view_proc;
            wc.lpszClassName = "T:KEYVIEW";
            ASSERT_TRUE(pl_register_class(&wc));
            registered = true;
        }
        view = pl_create_window(0, "T:KEYVIEW", "VIEW", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30, 640, 480,
                                nullptr, nullptr, nullptr);
        ASSERT_TRUE(view);
        // The drawing rectangle and the world window are both 600 by 350, which gives one pixel
        // per unit. The drawing begins at pixel row 50; the rows above it count as margin.
        draw_left = 0, draw_top = 50, draw_right = 600, draw_bottom = 400;
        double xmax = 600, ymax = 400, xmin = 0, ymin = 50;
        set_worldwindow(&xmax, &ymax, &xmin, &ymin);
        border_mode = 0;
        border_snapval = 125;
        snapval = 0;
        dpsqr = 120.0;  // one inch is ten pixels
        set_workingangle(0);
        clicks.clear();
        td_run_until_idle();
    }
    void TearDown() override
    {
        pl_destroy_window(view);
        td_run_until_idle();
        border_mode = 0;
    }
    // Places the cursor at a client position of the view and lets the resulting messages run
    // before the test goes on.
    void put(int x, int y)
    {
        POINT p = {x, y};
        pl_client_to_screen(view, &p);
        pl_set_cursor_pos(p.x, p.y);
        td_run_until_idle();
    }
    POINT where()
    {
        POINT p;
        pl_get_cursor_pos(&p);
        pl_screen_to_client(view, &p);
        return p;
    }
    HWND view = nullptr;
};

TEST_F(KeystepTest, StepTable)
{
    // The step is snapval inches, or one inch when snapval is 0, and at least one pixel. In border
    // mode it is border_snapval in world units, or 125 when that is 0. For the row with snap 6 the
    // step is 60 pixels: pixel 303 is world 297, which snaps to 300, and one step right gives
    // world 240, pixel 360. Without the snap it would end at 363. From 598 a step of 10 would pass
    // the right edge at 600, so the cursor stays.
    struct Case {
        const char *what;
        int border, bsnap, snap;
        double dpsqr;
        int x, y, key, wantx, wanty;
    } cases[] = {
        {"snap 0 right: an inch", 0, 125, 0, 120, 300, 200, VK_RIGHT, 310, 200},
        {"snap 0 left", 0, 125, 0, 120, 300, 200, VK_LEFT, 290, 200},
        {"snap 0 up", 0, 125, 0, 120, 300, 200, VK_UP, 300, 190},
        {"snap 0 down", 0, 125, 0, 120, 300, 200, VK_DOWN, 300, 210},
        {"home", 0, 125, 0, 120, 300, 200, VK_HOME, 290, 190},
        {"page up", 0, 125, 0, 120, 300, 200, VK_PRIOR, 310, 190},
        {"end", 0, 125, 0, 120, 300, 200, VK_END, 290, 210},
        {"page down", 0, 125, 0, 120, 300, 200, VK_NEXT, 310, 210},
        {"an inch below a pixel still moves one", 0, 125, 0, 1.2, 300, 200, VK_RIGHT, 301, 200},
        {"a tiny inch still moves one", 0, 125, 0, 1e-7, 300, 200, VK_DOWN, 300, 201},
        {"snap 6 snaps to the grid first", 0, 125, 6, 120, 303, 180, VK_RIGHT, 360, 180},
        {"border step 125 when its snap is 0", 1, 0, 0, 120, 300, 200, VK_LEFT, 175, 200},
        {"border step is its snap", 1, 40, 0, 120, 280, 200, VK_DOWN, 280, 240},
        {"off the drawing: stays", 0, 125, 0, 120, 598, 200, VK_RIGHT, 598, 200},
        {"no scale yet: nothing", 0, 125, 0, 0.0, 300, 200, VK_RIGHT, 300, 200},
        {"other key: nothing", 0, 125, 0, 120, 300, 200, 'A', 300, 200},
    };
    // Each row sets all four settings, so no row depends on the one before it.
    for (const Case &c : cases) {
        border_mode = c.border;
        border_snapval = c.bsnap;
        snapval = c.snap;
        dpsqr = c.dpsqr;
        put(c.x, c.y);
        do_cmdkey(view, c.key, 0.0, 0.0);
        td_run_until_idle();
        POINT p = where();
        EXPECT_EQ(p.x, c.wantx) << c.what;
        EXPECT_EQ(p.y, c.wanty) << c.what;
    }
    // Stepping only moves the cursor; none of the keys above may press a button.
    EXPECT_TRUE(clicks.empty());
}

// Enter stands for the left button and Esc for the right one. Over the margin Enter does nothing
// but Esc still clicks, so four keys give three clicks.
TEST_F(KeystepTest, EnterAndEscClick)
{
    put(300, 200);
    do_cmdkey(view, VK_RETURN, 0, 0);
    do_cmdkey(view, VK_ESCAPE, 0, 0);
    put(300, 20);  // over the toolbar margin
    do_cmdkey(view, VK_RETURN, 0, 0);
    do_cmdkey(view, VK_ESCAPE, 0, 0);
    td_run_until_idle();
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].message, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(300, 200));
    EXPECT_EQ(clicks[1].message, (UINT)WM_RBUTTONDOWN);
    EXPECT_EQ(clicks[2].message, (UINT)WM_RBUTTONDOWN);
    EXPECT_EQ(clicks[2].lParam, MAKELPARAM(300, 20));
}

TEST_F(KeystepTest, PlaceCursor)
{
    // The cursor starts away from the target, so that the move can be seen.
    put(10, 60);
    EXPECT_EQ(place_cursor(view, 100.0, 300.0), 1);
    td_run_until_idle();
    EXPECT_EQ(where().x, 500);
    EXPECT_EQ(where().y, 300);
    // World y 30 lies under the lower limit 50, and world x -5 would be pixel 605, past the edge
    // at 600. Both return 0 and leave the cursor at the last good place.
    EXPECT_EQ(place_cursor(view, 100.0, 30.0), 0);  // above the drawing
    EXPECT_EQ(place_cursor(view, -5.0, 300.0), 0);  // right of it
    td_run_until_idle();
    EXPECT_EQ(where().x, 500);
    EXPECT_EQ(where().y, 300);
}

}  // namespace

namespace {

TEST_F(KeystepTest, FailingTransformLeavesTheCursor)
{
    put(300, 200);
    // A message box would otherwise wait for an answer and hold up the test.
    td_msgbox_autoanswer(1);
    // Equal x limits leave no width to scale by, so no target pixel can be worked out and the key
    // must not move the cursor.
    double xmax = 100, ymax = 400, xmin = 100, ymin = 50;  // no width
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
    do_cmdkey(view, VK_RIGHT, 0.0, 0.0);
    td_run_until_idle();
    EXPECT_EQ(where().x, 300);
    EXPECT_EQ(where().y, 200);
}

}  // namespace

namespace {

// With a working angle of 90 degrees the keys step along and across it, so
// Right moves the cursor vertically by one step.
TEST_F(KeystepTest, WorkingAngleTurnsTheSteps)
{
    set_workingangle(90);
    put(300, 200);
    do_cmdkey(view, VK_RIGHT, 0.0, 0.0);
    td_run_until_idle();
    EXPECT_EQ(where().x, 300);
    // Only the length of the step is checked, ten pixels for one inch; it may go up or down.
    EXPECT_EQ(std::abs(where().y - 200), 10);
    set_workingangle(0);
}

}  // namespace
