// Set Current Working Border run through the whole program's loop: the
// dialog answered as a user would, the settings and the menu read back.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// One scripted reply to the dialog. The first five members are filled in by the tests; the seen
// values and incr_enabled are written by answer() and stay at -1 if it never ran, so a dialog that
// did not open cannot pass for an unticked box.
struct Answer {
    int border;          // combo selection, -1 leaves it
    const char *incr;    // typed into the increments, null leaves it
    int toggle_display;  // clicks the check box once
    int button;          // 101 OK, 102 Cancel
    std::string seen_incr;
    int seen_sel = -1, seen_checked = -1, incr_enabled = -1;
};

// Plays the user from inside the dialog and acts at step 0 alone. What the dialog opened with is
// read before anything is changed, and the button comes last because OK or Cancel ends the
// exchange.
int answer(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    Answer *a = (Answer *)ctx;
    a->seen_incr = td_dlg_text(dlg, 104);
    a->seen_sel = (int)pl_send_dlg_item_message(dlg, 100, CB_GETCURSEL, 0, 0);
    a->seen_checked = pl_is_dlg_button_checked(dlg, 103) == BST_CHECKED;
    // Typed before the box is clicked, so a test can tell whether clearing the box overrides an
    // increment already in the field.
    if (a->incr) pl_set_dlg_item_text(dlg, 104, a->incr);
    if (a->toggle_display) td_dlg_press(dlg, 103);
    // Sampled after the click and before the button, while the dialog is still there to ask.
    a->incr_enabled = pl_is_window_enabled(td_dlg_item(dlg, 104));
    if (a->border >= 0) pl_send_dlg_item_message(dlg, 100, CB_SETCURSEL, (WPARAM)a->border, 0);
    td_dlg_press(dlg, a->button);
    return 0;
}

std::vector<std::string> border_items()
{
    std::vector<std::string> v;
    for (unsigned id = 8701; id <= 8705; id++) {
        // Emptied on each pass, so an item whose text is not filled in shows up as an empty string
        // instead of repeating the one before.
        char buf[80] = "";
        pl_get_menu_string(pl_get_menu(hwnd_main), id, buf, sizeof buf, MF_BYCOMMAND);
        v.push_back(buf);
    }
    return v;
}

std::string prog_folder(const char *tag)
{
    // The folder is passed to write_ini without its slash but returned with one, since callers put
    // file names straight after it.
    std::string prog = test_tempdir(tag) + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600", "border_dots=1000",
                     "current_border=0"});
    td_dialog_clear();
    return prog + "/";
}

TEST(CurrentBorderRun, ClearedBoxStoresNoDotsAndTheMenuCarriesTheLetter)
{
    std::string prog = prog_folder("cb-ok");
    static Answer a{3, "250", 1, 101, ""};
    std::vector<std::string> items;
    int dots = -1, border = -1;
    std::vector<std::function<void()>> s;
    // The answer is queued before the command is posted, so it is waiting when the dialog opens.
    // The lambda captures nothing and can still take the address of a because a is static.
    s.push_back([] {
        td_dialog_queue_answer("CurrentBorderDlg", answer, &a);
        pl_post_message(hwnd_main, WM_COMMAND, 8700, 0);
    });
    // The globals and the menu are copied in a step, while the program's window still exists; the
    // checks run on the copies after run_plnr returns.
    s.push_back([&] {
        items = border_items();
        dots = border_dots;
        border = current_border;
    });
    EXPECT_EQ(run_plnr(prog, s), 0);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"CurrentBorderDlg"});
    EXPECT_EQ(a.seen_incr, "1000");
    EXPECT_EQ(a.seen_sel, 0);
    EXPECT_EQ(a.seen_checked, 1);
    EXPECT_EQ(a.incr_enabled, 0);
    // The field held 250, but the click cleared the box, so 0 is stored.
    EXPECT_EQ(dots, 0);
    EXPECT_EQ(border, 3);
    // Borders count from 0 with A, so selection 3 gives the letter D in all five items.
    EXPECT_EQ(items, (std::vector<std::string>{"&Add Line to Border D...", "&Delete Line from Border D...",
                                               "&Point Adjust Line in Border D...", "&Move Line in Border D...",
                                               "Move &Header in Plot Size D..."}));
    EXPECT_EQ(ini_value(prog, "current_border"), "3");
    EXPECT_EQ(ini_value(prog, "border_dots"), "0");
}

TEST(CurrentBorderRun, TickedBoxTakesTheIncrementsAndCancelChangesNothing)
{
    std::string prog = prog_folder("cb-cancel");
    // Three replies in turn: a full edit that is cancelled, an accepted 250 for border 1, and text
    // that is no number with the selection left alone.
    static Answer cancel{4, "250", 1, 102, ""}, ok{1, "250", 0, 101, ""}, junk{-1, "abc", 0, 101, ""};
    std::vector<int> seen;
    std::vector<std::function<void()>> s;
    s.push_back([] {
        td_dialog_queue_answer("CurrentBorderDlg", answer, &cancel);
        pl_post_message(hwnd_main, WM_COMMAND, 8700, 0);
    });
    // Each step records the outcome of the previous dialog before it queues the next, so the
    // values in seen come in pairs of border and dots.
    s.push_back([&] {
        seen.push_back(current_border);
        seen.push_back(border_dots);
        td_dialog_queue_answer("CurrentBorderDlg", answer, &ok);
        pl_post_message(hwnd_main, WM_COMMAND, 8700, 0);
    });
    s.push_back([&] {
        seen.push_back(current_border);
        seen.push_back(border_dots);
        td_dialog_queue_answer("CurrentBorderDlg", answer, &junk);
        pl_post_message(hwnd_main, WM_COMMAND, 8700, 0);
    });
    s.push_back([&] {
        seen.push_back(current_border);
        seen.push_back(border_dots);
    });
    EXPECT_EQ(run_plnr(prog, s), 0);
    EXPECT_EQ(cancel.incr_enabled, 0);
    // Cancel leaves 0 and 1000 from the settings file, OK gives 1 and 250, and "abc" keeps border
    // 1 but stores 0 dots.
    EXPECT_EQ(seen, (std::vector<int>{0, 1000, 1, 250, 1, 0}));
}

}  // namespace
