/*
 * Lets the user mark roof sections in a list and keeps the marked ones in multisect_list and
 * multisect_count. listroof_fn opens the dialog only while a project is open. ListDlgProc fills
 * the list and marks the sections already chosen; OK replaces the stored list, while Cancel leaves
 * it alone.
 */
#include "estimate/listroof.h"

#include <cstdio>
#include <cstring>

#include "estimate/marklist.h"
#include "model/multisect.h"
#include "model/project.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "view/redraw.h"

namespace {

enum { LIST = 100, MARKALL = 101, UNMARKALL = 102, OK = 103, CANCEL = 104 };

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

void mark_all(HWND dlg, int on)
{
    // Index -1 makes LB_SETSEL act on every line at once.
    send(dlg, LIST, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
    send(dlg, LIST, LB_SETCARETINDEX, 0, 0);
}

void init_list(HWND dlg)
{
    center_dialog(dlg);
    subclass_shiftlist(pl_get_dlg_item(dlg, LIST));
    // The first record, the root, is read only to be passed over. The two calls report success
    // differently: s_first_rec with 1, s_next_rec with 0.
    SECREC r;
    // Every live section but the root, as the list shows names.
    if (s_first_rec(&r) == 1)
        while (s_next_rec(&r) == 0) {
            // One byte more than the field, for the terminator of a name that fills it.
            char name[sizeof r.name + 1];
            marklist_name(r.name, name, sizeof name);
            send(dlg, LIST, LB_ADDSTRING, 0, (LPARAM)name);
        }
    // Comes after the filling, since only lines already in the list can be selected.
    marklist_select(pl_get_dlg_item(dlg, LIST), multisect_list, multisect_count);
    send(dlg, LIST, LB_SETCARETINDEX, 0, 0);
    pl_set_focus(pl_get_dlg_item(dlg, LIST));
}

// The selected lines from the top, 500 at most, become the list.
void store_list(HWND dlg)
{
    // Clears the whole array, so no old entry stays behind the new count.
    memset(multisect_list, 0, sizeof multisect_list);
    multisect_count = marklist_collect(pl_get_dlg_item(dlg, LIST), multisect_list, MULTISECT_MAX);
}

}  // namespace

intptr_t ListDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    // FALSE keeps the focus init_list has set; TRUE would let the dialog manager move it to the
    // default control.
    case WM_INITDIALOG: init_list(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case MARKALL: mark_all(dlg, 1); return TRUE;
        case UNMARKALL: mark_all(dlg, 0); return TRUE;
        case OK:
        // The Enter and Esc keys arrive as IDOK and IDCANCEL, so they share the buttons' cases.
        case IDOK:
            store_list(dlg);
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// Gives 1 once the dialog has been shown, even after Cancel; 0 only when no project is open.
int listroof_fn(HWND hwnd, int frommenu)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (frommenu == 1) {
        modal_dialog("ListDlg", hwnd, ListDlgProc, 0);
        if (hwnd) pl_update_window(hwnd);
        request_redraw(0, 0);
    } else {
        pl_dialog_box("ListDlg", hwnd, ListDlgProc, 0);
        if (hwnd) pl_update_window(hwnd);
    }
    return 1;
}
