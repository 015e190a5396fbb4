// The sub-dialogs of the Settings hub that edit switches and plain numbers.
#include <cstdio>
#include <cstdlib>

#include "estimate/dlgnum.h"
#include "model/project.h"
#include "model/undo.h"
#include "output/device.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/filecmds.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "shell/mainwnd.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"
#include "modes/toolbar.h"

namespace {
int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) ? 1 : 0; }

// Only 1 shows as checked. The dialogs below compare settings the same way, so an odd value is not
// taken for a change.
void check(HWND dlg, int id, int on) { pl_check_dlg_button(dlg, id, on == 1 ? BST_CHECKED : BST_UNCHECKED); }

// The OK and Cancel of a small dialog: 1 for OK (the caller stores), 0
// after ending it on Cancel or Esc, -1 for any other command.
int ok_cancel(HWND dlg, WPARAM wp, int ok, int cancel)
{
    // The dialog is left open on OK, since the caller must still read its controls before ending
    // it.
    int id = LOWORD(wp);
    if (id == ok) return 1;
    if (id == cancel || id == IDCANCEL) {
        pl_end_dialog(dlg, 0);
        return 0;
    }
    return -1;
}

// A switch of the toolbar's fixed page shown in check box 100; OK flips it
// when the box says otherwise.
intptr_t switch_dialog(HWND dlg, UINT msg, WPARAM wp, int *sw, void (*toggle)(), int button)
{
    // The box is only a copy of the switch until OK. The change goes through toggle rather than by
    // writing *sw, so whatever toggle does besides is done here too.
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        check(dlg, 100, *sw);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 101, 102);
    // Cancel gives 0 and so TRUE, as it has been handled; an unrelated command gives -1 and so
    // FALSE. The other small dialogs use the same line.
    if (r != 1) return r == 0;
    if (checked(dlg, 100) != (*sw == 1 ? 1 : 0)) {
        toggle();
        // Read again after the toggle, so the button follows the state the switch really has now.
        if (*sw == 1)
            toolbar_press(0, button);
        else
            toolbar_release(0, button);
        // The pointer tells which switch is being edited: only point snap makes the current mode
        // resume, ortho does not.
        if (sw == &pointsnap_on) pl_send_message(hwnd_main, WM_RESUMEMODE, 0, 0);
    }
    pl_end_dialog(dlg, 1);
    return TRUE;
}
}  // namespace

intptr_t AttachDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return switch_dialog(dlg, msg, wp, &pointsnap_on, toggle_pointsnap, 3);
}

intptr_t OrthoDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return switch_dialog(dlg, msg, wp, &ortho_on, toggle_ortho, 1);
}

intptr_t CoordDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // The position is the value of cb_accuracy, so ".00" stands for 2.
    static const char *const places[] = {"", ".0", ".00", ".000", ".0000"};
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        settings_fillcombo(dlg, 100, places, 5, cb_accuracy);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 101, 102);
    if (r != 1) return r == 0;
    cb_accuracy = settings_combosel(dlg, 100);
    // cb_accuracy is already set when the two coordinate windows are told to repaint. Either
    // handle can be null, and that window is then skipped.
    if (hwnd_upcoord) pl_send_message(hwnd_upcoord, WM_REPAINTCOORD, 0, 0);
    if (hwnd_lowcoord) pl_send_message(hwnd_lowcoord, WM_REPAINTCOORD, 0, 0);
    pl_end_dialog(dlg, 1);
    return TRUE;
}

intptr_t HVInputDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    static const char *const kinds[] = {"Absolute", "Relative"};
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        settings_fillcombo(dlg, 100, kinds, 2, horizvert_input);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 101, 102);
    if (r != 1) return r == 0;
    horizvert_input = settings_combosel(dlg, 100);
    pl_end_dialog(dlg, 1);
    return TRUE;
}

intptr_t SnapDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    // Worked out anew for each message, so filling the edit and storing it both go to the border's
    // own snap value while border_mode is 1, and to the ordinary one otherwise.
    int *value = border_mode == 1 ? &border_snapval : &snapval;
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        pl_set_dlg_item_int(dlg, 100, (unsigned)*value, TRUE);
        // Six characters allow values up to 999999, well inside an int.
        pl_send_message(pl_get_dlg_item(dlg, 100), EM_LIMITTEXT, 6, 0);
        if (border_mode == 1) pl_set_dlg_item_text(dlg, 500, "in/1000");
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 101, 102);
    if (r != 1) return r == 0;
    char text[16] = "";
    pl_get_dlg_item_text(dlg, 100, text, sizeof text);
    // Text that is no number reads as 0, which is accepted. A negative number is not stored: the
    // old value stays and the dialog still closes.
    int v = atoi(text);
    if (v < 0)
        error_box("WARNING: Bad Snap Value was reset.");
    else
        *value = v;
    pl_end_dialog(dlg, 1);
    return TRUE;
}

intptr_t SumpDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        set_dlgnum(dlg, 105, voidseq_width, 6, 4, 0);
        set_dlgnum(dlg, 106, voidseq_height, 6, 4, 0);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 103, 104);
    if (r != 1) return r == 0;
    // Both sizes are read only on OK, with the same 6 that was used to show them.
    voidseq_width = get_dlgnum(dlg, 105, 6);
    voidseq_height = get_dlgnum(dlg, 106, 6);
    pl_end_dialog(dlg, 1);
    return TRUE;
}

intptr_t InterfaceDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    static const char *const names[] = {"Alphabetical", "Numerical"};
    if (msg == WM_INITDIALOG) {
        center_dialog(dlg);
        check(dlg, 100, expand_menu);
        check(dlg, 103, refer_mainsection);
        settings_fillcombo(dlg, 104, names, 2, autoname_type);
        check(dlg, 105, undo_enabled);
        check(dlg, 106, dichromatic_cursor);
        check(dlg, 108, dragthumb_update);
        check(dlg, 109, auto_importplan);
        check(dlg, 110, plan_reminder);
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    int r = ok_cancel(dlg, wp, 101, 102);
    if (r != 1) return r == 0;
    int expand = checked(dlg, 100);
    // The menu bar is padded again only when the setting really changes, not at every OK.
    if (expand != (expand_menu == 1 ? 1 : 0)) {
        expand_menu = expand;
        pad_menubar(expand);
    }
    int refer = checked(dlg, 103);
    if (refer != (refer_mainsection == 1 ? 1 : 0)) {
        refer_mainsection = refer;
        // The section list exists for an open project only. It is filled first and the current
        // section selected after that, since refilling replaces the entries.
        if (proj_open) {
            giline_fillsections();
            giline_selsection();
        }
    }
    autoname_type = settings_combosel(dlg, 104);
    int undo = checked(dlg, 105);
    if (undo != (undo_enabled == 1 ? 1 : 0)) {
        // Switching off clears the undo list and its folder while undo_enabled is still set, and
        // drops the flag last. Switching on raises the flag before the folder is made. An
        // unchanged box touches neither, so the undo steps survive an ordinary OK.
        if (!undo) {
            free_undolist();
            remove_undodir();
            undo_enabled = 0;
        } else {
            undo_enabled = 1;
            init_undodir();
        }
    }
    // These four need no follow-up action, so they are stored without comparing.
    dichromatic_cursor = checked(dlg, 106);
    dragthumb_update = checked(dlg, 108);
    auto_importplan = checked(dlg, 109);
    plan_reminder = checked(dlg, 110);
    pl_end_dialog(dlg, 1);
    return TRUE;
}
