/*
 * Lets the user choose which commands can be repeated, in a list where a selected line means the
 * flag is on. repeat_listed links the two numberings: line i of the list stands for flag
 * repeat_listed[i]. The dialog is filled from repeat_flags through that table and written back
 * through it on OK. Flags that the table does not name are left as they were.
 */
#include "shell/repeatdlg.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/panes.h"
#include "services/repeatcmds.h"

// The crickets' switches are left out: they are set only in the settings file.
const int repeat_listed[REPEAT_LISTED] = {0,  20, 21, 22, 27, 43, 23, 24, 25, 52, 40, 28, 29, 30, 31,
                                          32, 33, 34, 35, 53, 54, 39, 44, 38, 46, 47, 48, 49, 50};

static void select_all(HWND list, int on)
{
    // Index -1 applies the selection to all lines at once.
    pl_send_message(list, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
    // Moves the caret to the first line, which also scrolls it into view.
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
}

intptr_t RepeatDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    auto init = [](HWND d) {
        HWND list = pl_get_dlg_item(d, 100);
        subclass_shiftlist(list);
        for (int i = 0; i < REPEAT_LISTED; i++) {
            int k = repeat_listed[i];
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)repeat_names[k]);
            // LB_SETSEL works on multiple-selection lists only, so list 100 must have that style.
            if (repeat_flags[k]) pl_send_message(list, LB_SETSEL, 1, (LPARAM)i);
        }
        pl_send_message(list, LB_SETCARETINDEX, 0, 0);
        pl_set_focus(list);
    };
    return dialog_frame(dlg, msg, wp, init, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        switch (LOWORD(w)) {
        // Two controls share this action: 101 and 103 both select all lines.
        case 101:
        case 103: select_all(pl_get_dlg_item(d, 100), 1); return TRUE;
        case 102: select_all(pl_get_dlg_item(d, 100), 0); return TRUE;
        }
        return dialog_answer(d, w, 104, 105, [](HWND d2) {
            HWND list = pl_get_dlg_item(d2, 100);
            // LB_GETSEL gives a positive number for a selected line, 0 for others and -1 on an
            // error, so an error counts as switched off.
            for (int i = 0; i < REPEAT_LISTED; i++)
                repeat_flags[repeat_listed[i]] = pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) > 0 ? 1 : 0;
            return 1;
        });
    });
}

int repeatdlg_run(HWND owner) { return (int)pl_dialog_box("RepeatDlg", owner, RepeatDlgProc, 0); }
