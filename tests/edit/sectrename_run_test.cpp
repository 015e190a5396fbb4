// Rename through the program's own loop: the menu command, the dialog, the
// stored name, the selector bar, the marked-sections list and Undo.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "model/multisect.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "shell/mainwnd.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"
#include "import/dxfimage.h"

namespace {

int rename_to_north(HWND dlg, int, void *)
{
    pl_set_window_text(td_dlg_item(dlg, 100), "north");
    td_dlg_press(dlg, 101);
    return 0;
}

// Index 1 reads from 1 * 88 + 42 = 130 up to the first NUL. An index past the end of the file
// gives an empty string instead of a read outside it.
std::string name_at_42(const std::string &s80, int index)
{
    size_t off = (size_t)index * 88 + 42;
    return off < s80.size() ? std::string(s80.c_str() + off) : "";
}

// Gives an empty string when the box does not exist or has no selection, since both leave sel at
// -1.
std::string selector_text()
{
    char buf[64] = "";
    HWND box = giline_box(GI_SECTBOX);
    int sel = box ? (int)pl_send_message(box, CB_GETCURSEL, 0, 0) : -1;
    if (sel >= 0) pl_send_message(box, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)buf);
    return buf;
}

}  // namespace

TEST(SectRenameRun, NewNameEverywhereAndUndoneEverywhere)
{
    ArRun t("sectrename_run");
    t.start();
    t.key('R', "num:8");
    t.key('U', "num:8");
    t.key('L', "num:8");
    t.key('Q', "choose:&Sloped");
    std::string s80_before, s80_renamed, s80_undone, shown_renamed, shown_undone, listed_renamed, listed_undone;
    t.r.steps.push_back([&] {
        s80_before = read_file_bytes(t.r.proj + "FILE00.S80");
        // X stands first, so the rename has to find A by its name and not by its position. Each
        // entry holds 20 characters and the NUL.
        snprintf(multisect_list[0], 21, "X");
        snprintf(multisect_list[1], 21, "A");
        multisect_count = 2;
        td_dialog_queue_answer("RoofNameDlg", rename_to_north);
        // Posted, not sent: the step returns first, the loop then runs the command with the queued
        // answer, and the next step reads the result.
        pl_post_message(hwnd_main, WM_COMMAND, 3010, 0);
    });
    t.r.steps.push_back([&] {
        s80_renamed = read_file_bytes(t.r.proj + "FILE00.S80");
        shown_renamed = selector_text();
        listed_renamed = multisect_list[1];
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.r.steps.push_back([&] {
        s80_undone = read_file_bytes(t.r.proj + "FILE00.S80");
        shown_undone = selector_text();
        listed_undone = multisect_list[1];
        // The marked list is global and would otherwise reach into later tests of the same
        // process.
        multisect_count = 0;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(name_at_42(s80_before, 1), "A");
    EXPECT_EQ(name_at_42(s80_renamed, 1), "NORTH");
    EXPECT_EQ(shown_renamed, "NORTH");
    EXPECT_EQ(listed_renamed, "NORTH");
    EXPECT_EQ(name_at_42(s80_undone, 1), "A");
    EXPECT_EQ(shown_undone, "A");
    EXPECT_EQ(listed_undone, "A");
    // The streamed part is evaluated only when the check fails, so index 0 is read only if there
    // is a message.
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
}
