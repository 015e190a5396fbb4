/*
 * Lets the user pick a defined item in a dialog and starts the mode that places it. The dialog
 * leaves its choice in chosen_item, which adduserdefineditem_fn reads once the dialog has closed.
 */
#include "edit/useritem.h"

#include "edit/sectguards.h"
#include "estimate/setuptables.h"
#include "estimate/setuptables_combo.h"
#include "model/project.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/msgbox.h"

namespace {

int16_t chosen_item;  // the id chosen in the dialog, 0 none

int take_item(HWND dlg)
{
    chosen_item = get_userdefitemcombo(pl_get_dlg_item(dlg, 100));
    return 1;
}

}  // namespace

intptr_t AddUserDefinedItemDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        HWND list = pl_get_dlg_item(dlg, 100);
        fill_userdefitemcombo(list);
        pl_send_message(list, CB_SETCURSEL, 0, 0);
        pl_set_focus(list);
        // FALSE keeps the focus just set on the list; TRUE would let the dialog manager move it.
        return FALSE;
    }
    case WM_COMMAND: return dialog_answer(dlg, wp, 101, 102, take_item);
    default: return FALSE;
    }
}

int adduserdefineditem_fn(HWND hwnd)
{
    if (!need_project()) return 0;
    if (count_userdefitems() == 0) {
        error_box("Sorry, there are no User-Defined Items to add.");
        return 0;
    }
    // Cleared first, so that an id from an earlier run cannot pass the test after the dialog.
    chosen_item = 0;
    intptr_t r = modal_dialog("AddUserDefinedItemDlg", hwnd, AddUserDefinedItemDlgProc, 0);
    pl_update_window(hwnd);
    if (r != 1 || chosen_item == 0) return 0;
    ITEMDEF def;
    find_itemdef(chosen_item, &def);
    // An item of any geometry but a point is entered as an area.
    mode_start(def.geom != ITEMGEOM_POINT ? MODE_POLYAREA : MODE_ADDDRAIN, chosen_item);
    return 1;
}
