/*
 * Lets the user choose the working border and its dots in a dialog and writes the border's letter
 * into the menu. currentborder_fn runs the dialog, store_choice puts the answers into
 * current_border and border_dots on OK, and label_bordermenu then builds the menu texts from
 * current_border.
 */
#include "output/bordercmd.h"

#include <cstdio>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "services/cmdids.h"
#include "services/handles.h"
#include "services/settings.h"

namespace {

enum { CB_BORDER = 100, CB_OK = 101, CB_CANCEL = 102, CB_DOTS = 103, CB_INCR = 104 };

// With nothing selected CB_GETCURSEL gives -1 and current_border keeps its value. In border_dots 0
// stands for dots off, so a text without a leading number, which atoi reads as 0, turns them off
// as well.
void store_choice(HWND dlg)
{
    int sel = (int)pl_send_dlg_item_message(dlg, CB_BORDER, CB_GETCURSEL, 0, 0);
    if (sel >= 0 && sel < 5) current_border = sel;
    if (pl_is_dlg_button_checked(dlg, CB_DOTS) == BST_CHECKED) {
        char text[16];
        pl_get_dlg_item_text(dlg, CB_INCR, text, sizeof text);
        border_dots = atoi(text);
    } else {
        border_dots = 0;
    }
}

}  // namespace

intptr_t CurrentBorderDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        static const char *const letters[5] = {"A", "B", "C", "D", "E"};
        HWND combo = pl_get_dlg_item(d, CB_BORDER);
        // The letters go in alphabetical order, so an index in the combo box is a value of
        // current_border, as store_choice reads it back.
        for (const char *l : letters) pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)l);
        pl_send_message(combo, CB_SETCURSEL, (WPARAM)(current_border >= 0 && current_border < 5 ? current_border : 0), 0);
        char text[16];
        snprintf(text, sizeof text, "%d", border_dots);
        pl_set_dlg_item_text(d, CB_INCR, text);
        pl_send_dlg_item_message(d, CB_INCR, EM_LIMITTEXT, 5, 0);
        pl_check_dlg_button(d, CB_DOTS, border_dots != 0 ? BST_CHECKED : BST_UNCHECKED);
        pl_enable_window(pl_get_dlg_item(d, CB_INCR), border_dots != 0);
        pl_set_focus(combo);
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        if (LOWORD(w) == CB_DOTS) {
            pl_enable_window(pl_get_dlg_item(d, CB_INCR), pl_is_dlg_button_checked(d, CB_DOTS) == BST_CHECKED);
            return TRUE;
        }
        // Enter is OK.
        return dialog_answer(d, LOWORD(w) == IDOK ? (WPARAM)CB_OK : w, CB_OK, CB_CANCEL, [](HWND d2) {
            store_choice(d2);
            return 1;
        });
    });
}

int currentborder_fn(HWND main)
{
    // modal_dialog greys the world map and the plan window around it.
    intptr_t r = modal_dialog("CurrentBorderDlg", main, CurrentBorderDlgProc, 0);
    label_bordermenu(main);
    return (int)r;
}

void label_bordermenu(HWND main)
{
    static const char *const texts[5] = {"&Add Line to Border %c...", "&Delete Line from Border %c...",
                                         "&Point Adjust Line in Border %c...", "&Move Line in Border %c...",
                                         "Move &Header in Plot Size %c..."};
    HMENU menu = pl_get_menu(main);
    if (!menu) return;
    char c = (char)('A' + (current_border >= 0 && current_border < 5 ? current_border : 0));
    for (int i = 0; i < 5; i++) {
        char text[64];
        // The text is a format whose %c takes the letter: current_border 2 gives "&Add Line to
        // Border C...". The ids run on from CMD_CURRENTBORDER in the order of texts, so the two
        // must change together.
        snprintf(text, sizeof text, texts[i], c);
        UINT id = (UINT)(CMD_CURRENTBORDER + 1 + i);
        pl_modify_menu(menu, id, MF_BYCOMMAND | MF_STRING, id, text);
    }
}
