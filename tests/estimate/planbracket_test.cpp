// The plan viewer bracket around modal dialogs.
#include <gtest/gtest.h>

#include "import/planbracket.h"
#include "platform/cursor.h"
#include "platform/testdrv.h"
#include "platform/window.h"

namespace {

// Every message goes to the default handling, so a change of state seen in these tests comes from
// the bracket or the window calls, not from code in the window itself.
LRESULT viewer_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

// The tests put a window handle into the global hwnd_plan, call enable_planwindow with 0 and then
// 1, and read back the state of the viewer and its owner.
class PlanBracket : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        // The window class outlasts one test while the fixture object does not, so a static flag
        // keeps the registration to once per process.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = viewer_proc;
            wc.hCursor = pl_load_system_cursor(IDC_ARROW);
            wc.lpszClassName = "T:PLANSTANDIN";
            ASSERT_TRUE(pl_register_class(&wc));
            registered = true;
        }
        owner = pl_create_window(0, "T:PLANSTANDIN", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner);
    }
    void TearDown() override
    {
        // The handle is global and would otherwise reach the next test, where
        // NothingWithoutAViewer relies on finding it null.
        hwnd_plan = nullptr;
        if (pl_is_window(owner)) pl_destroy_window(owner);
        td_run_until_idle();
    }
    // An owned pop-up shown without activation, as the viewer is.
    HWND viewer()
    {
        HWND w = pl_create_window(0, "T:PLANSTANDIN", "Plan Image", WS_POPUP | WS_CAPTION, 300, 200, 130, 130, owner,
                                  nullptr, nullptr);
        pl_show_window(w, SW_SHOWNA);
        return w;
    }
    HWND owner = nullptr;
};

}  // namespace

TEST_F(PlanBracket, DisablesAndEnablesAVisibleViewer)
{
    hwnd_plan = viewer();
    ASSERT_TRUE(hwnd_plan);
    enable_planwindow(0);
    EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
    EXPECT_FALSE(pl_is_window_enabled(hwnd_plan));
    EXPECT_TRUE(pl_is_window_enabled(owner));
    enable_planwindow(1);
    EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
    EXPECT_TRUE(pl_is_window_enabled(hwnd_plan));
}

TEST_F(PlanBracket, NothingWithoutAViewer)
{
    enable_planwindow(0);
    enable_planwindow(1);
    EXPECT_TRUE(pl_is_window_enabled(owner));

    // A destroyed viewer whose handle was left behind.
    hwnd_plan = viewer();
    // Made while the first viewer still exists, so the two handles differ. After the destroy,
    // hwnd_plan holds a dead handle, and the call must not disable this viewer or the owner
    // instead.
    HWND other = viewer();
    pl_destroy_window(hwnd_plan);
    enable_planwindow(0);
    EXPECT_TRUE(pl_is_window_enabled(other));
    EXPECT_TRUE(pl_is_window_enabled(owner));
    pl_destroy_window(other);
}
