/*
 * Opens two dialogs of the running program and answers them from a queued callback. The callback
 * copies the dialog's texts and focused control into a Seen record, then presses the button the
 * test chose in that record. The tests check the records after run_plnr returns, so a Seen must
 * outlive the run.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/debugmode.h"
#include "services/handles.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {
struct Seen {
    std::string line100, line101;
    int focus = 0;
    // Input, unlike the other fields: the test sets it before queueing the answer.
    int press = 0;
};

int read_and_press(HWND dlg, int step, void *ctx)
{
    Seen *s = (Seen *)ctx;
    if (step > 0) return 0;
    s->line100 = td_dlg_text(dlg, 100);
    s->line101 = td_dlg_text(dlg, 101);
    // Read before the press, while the dialog still has its initial focus.
    s->focus = pl_get_dlg_ctrl_id(pl_get_focus());
    td_dlg_press(dlg, s->press);
    return 1;
}
}  // namespace

TEST(MainWindowDialogs, AboutBoxShowsTheVersionWithFocusOnOk)
{
    std::string dir = test_tempdir("about");
    Seen seen;
    seen.press = 105;
    bool chosen = false;
    run_plnr(dir, {[&] {
                       td_dialog_clear();
                       td_dialog_queue_answer("AboutDlg", read_and_press, &seen);
                       chosen = td_menu_choose(hwnd_main, 9200);
                   },
                   [] {}});
    EXPECT_TRUE(chosen);
    ASSERT_EQ(td_dialog_log().size(), 1u);
    EXPECT_EQ(td_dialog_log()[0], "AboutDlg");
    EXPECT_EQ(seen.line100, "PLANORA Version 1.2 (beta)");
    EXPECT_EQ(seen.focus, 105);
}

TEST(MainWindowDialogs, DebugMessageOnlyInDebugModeAndItsExitButton)
{
    std::string dir = test_tempdir("debugmsg");
    Seen ok, leave;
    ok.press = 102;
    leave.press = 103;
    // Start at -1, which neither check accepts, so a step that never ran fails the test.
    int mode_after_ok = -1, mode_after_exit = -1;
    run_plnr(dir, {[&] {
        td_dialog_clear();
        debug_mode = 0;
        debug_message("Opening section", "FILE01.R80");
        EXPECT_TRUE(td_dialog_log().empty());
        debug_mode = 1;
        td_dialog_queue_answer("DebugModeDlg", read_and_press, &ok);
        debug_message("Opening section", "FILE01.R80");
        mode_after_ok = debug_mode;
        td_dialog_queue_answer("DebugModeDlg", read_and_press, &leave);
        debug_message("Second", "text");
        mode_after_exit = debug_mode;
    }});
    // Three messages but two dialogs: the one sent with debug_mode 0 opened none.
    EXPECT_EQ(td_dialog_log().size(), 2u);
    EXPECT_EQ(ok.line100, "Opening section");
    EXPECT_EQ(ok.line101, "FILE01.R80");
    EXPECT_EQ(ok.focus, 102);
    EXPECT_EQ(mode_after_ok, 1);
    EXPECT_EQ(mode_after_exit, 0);
}
