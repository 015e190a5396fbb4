// The plan viewer bracket around modal dialogs.
#include <gtest/gtest.h>

#include "import/planbracket.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"

namespace {

// Checks that enable_planwindow(0) disables the plan viewer without hiding it and that
// enable_planwindow(1) enables it again, with the owner window left enabled. The global hwnd_plan
// names the viewer, and a test sets it or leaves it null before the calls. For the dialog case
// run_modal queues look_and_close, which notes the viewer's state in a Seen and presses IDOK;
// modal_proc turns that press into the end of the dialog.
LRESULT viewer_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

intptr_t modal_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) return TRUE;
    // The low 16 bits of wp hold the control's id; the high ones can carry a notification code, so
    // they are masked off before the comparison.
    if (msg == WM_COMMAND && (wp & 0xffff) == IDOK) {
        pl_end_dialog(dlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

// What the viewer was like while the dialog was open.
struct Seen {
    // -1 is neither of the values a test expects, so a callback that never ran fails the checks
    // for 1 and 0.
    int visible = -1, enabled = -1;
};

int look_and_close(HWND dlg, int, void *ctx)
{
    Seen *seen = (Seen *)ctx;
    seen->visible = hwnd_plan ? pl_is_window_visible(hwnd_plan) : -1;
    seen->enabled = hwnd_plan ? pl_is_window_enabled(hwnd_plan) : -1;
    td_dlg_press(dlg, IDOK);
    return 0;
}

// A command's modal dialog, wrapped as every command wraps it.
intptr_t run_modal(HWND owner, Seen *seen)
{
    static bool loaded = false;
    if (!loaded) {
        std::string err;
        pl_parse_dialog_templates("dialog PB_MODAL\n  caption \"Modal\"\n  size 100 40\n"
                                  "  defpushbutton IDOK \"OK\" 7 20 40 14\nend\n",
                                  &err);
        loaded = true;
    }
    // Queued first because pl_dialog_box returns only once the dialog has ended, so nothing after
    // it could press the button.
    td_dialog_queue_answer("PB_MODAL", look_and_close, seen);
    enable_planwindow(0);
    intptr_t r = pl_dialog_box("PB_MODAL", owner, modal_proc, 0);
    enable_planwindow(1);
    return r;
}

class PlanBracket : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        // A quit or input a test run before left would end the dialog at once.
        td_reset_queue();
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
        // The global outlives the fixture, so it is cleared here to keep a dead handle from
        // reaching the next test.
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

TEST_F(PlanBracket, ModalDialogLeavesTheViewerVisibleButDisabled)
{
    hwnd_plan = viewer();
    Seen seen;
    EXPECT_EQ(run_modal(owner, &seen), IDOK);
    EXPECT_EQ(seen.visible, 1);
    EXPECT_EQ(seen.enabled, 0);
    EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
    EXPECT_TRUE(pl_is_window_enabled(hwnd_plan));
    EXPECT_TRUE(pl_is_window_enabled(owner));

    // Without a viewer the bracket does nothing and the dialog runs alike.
    pl_destroy_window(hwnd_plan);
    // With no viewer look_and_close writes -1 into both fields, so only the result and the owner
    // are checked after this run.
    hwnd_plan = nullptr;
    EXPECT_EQ(run_modal(owner, &seen), IDOK);
    EXPECT_TRUE(pl_is_window_enabled(owner));
}

TEST_F(PlanBracket, NothingWithoutAViewer)
{
    enable_planwindow(0);
    enable_planwindow(1);
    EXPECT_TRUE(pl_is_window_enabled(owner));

    // A destroyed viewer whose handle was left behind.
    hwnd_plan = viewer();
    // A live window of the same class, title and owner shows that a dead handle does not make the
    // call disable a look-alike.
    HWND other = viewer();
    pl_destroy_window(hwnd_plan);
    enable_planwindow(0);
    EXPECT_TRUE(pl_is_window_enabled(other));
    EXPECT_TRUE(pl_is_window_enabled(owner));
    pl_destroy_window(other);
}
