/*
 * Asks for a snub-nosed cricket's orientation and offset and puts the calling command at its first
 * drawing step. The four start functions differ only in the kind number they give start_step,
 * which runs the dialog modally and passes that number on as its parameter. The dialog procedure
 * leaves the answer in the two globals, and start_step reads them only after OK, turning the
 * offset from feet into drawing units.
 */
#include "crickets/snubdlg.h"

#include "crickets/crikhelp.h"
#include "crickets/snubstate.h"
#include "estimate/dlgnum.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "services/settings.h"

int snubdlg_orient = 100;
double snubdlg_offset = 0.0;

namespace {

struct SNUBKIND {
    const char *caption;
    char letter;
    const char *prompt;  // step 0
};

// The row index is the kind number the start functions pass, so the rows must keep this order; a
// fifth row would also need the bound in WM_INITDIALOG raised.
const SNUBKIND kinds[] = {
    {"Add Full Snub Nosed Cricket", 'S', "SELECT FIRST DRAIN (F2 to walk thru list)"},
    {"Add Long Snub Nosed Cricket", 'X', "SELECT FIRST DRAIN (F2 to walk thru list)"},
    {"Add Wide Snub Nosed Cricket", 'Y', "SELECT DRAIN (F2 to walk thru list)"},
    {"Add Quarter Snub Nosed Cricket", 'Z', "SELECT DRAIN (F2 to walk thru list)"},
};

// The shared start step; the command's step, orientation and offset.
int start_step(HWND hwnd, int kind, int *step, double *angle, double *offset)
{
    const SNUBKIND &k = kinds[kind];
    show_crikhelp_window(0);
    intptr_t r = modal_dialog("SnubDlg", hwnd, SnubDlgProc, (LPARAM)kind);
    if (hwnd) pl_update_window(hwnd);
    // Any result but 1 counts as a cancel and leaves the caller's step, angle and offset as they
    // were.
    if (r != 1) return 0;
    *offset = snubdlg_offset * dpsqr;
    // The angle is known only once its line is drawn, so the state holds -1 meanwhile and the
    // diagram is given 0.
    if (snubdlg_orient == 102) {
        *angle = -1.0;
        *step = 5;
        crikhelp_setkind(k.letter, 0.0);
        show_crikhelp_window(crikhelpwindow_show);
        crikhelp_setstep(5);
        set_drawcursor(4);
        prompt_set("ENTER FIRST POINT OF ANGLE LINE     A (Angle)");
        return 1;
    }
    *angle = snubdlg_orient == 101 ? 90.0 : 0.0;
    wa_toworldangle(angle);
    *step = 0;
    crikhelp_setkind(k.letter, *angle);
    show_crikhelp_window(crikhelpwindow_show);
    crikhelp_setstep(0);
    set_drawcursor(3);
    prompt_set(k.prompt);
    return 1;
}

}  // namespace

intptr_t SnubDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        if (lp >= 0 && lp < 4) pl_set_window_text(dlg, kinds[lp].caption);
        // A value outside 100-102 falls back to 100, so that one button is checked.
        int orient = snubdlg_orient >= 100 && snubdlg_orient <= 102 ? snubdlg_orient : 100;
        pl_check_radio_button(dlg, 100, 102, orient);
        set_dlgnum(dlg, 103, snubdlg_offset, 6, 4, 0);
        pl_set_focus(pl_get_dlg_item(dlg, orient));
        // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 104:
            snubdlg_orient = pl_is_dlg_button_checked(dlg, 100) ? 100 : pl_is_dlg_button_checked(dlg, 101) ? 101 : 102;
            snubdlg_offset = get_dlgnum(dlg, 103, 6);
            pl_end_dialog(dlg, 1);
            break;
        case 105:
        case IDCANCEL: pl_end_dialog(dlg, 0); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

int acfullsnub_start(HWND hwnd, SNUB2REC *st) { return start_step(hwnd, 0, &st->step, &st->angle, &st->offset); }
int aclongsnub_start(HWND hwnd, SNUB2REC *st) { return start_step(hwnd, 1, &st->step, &st->angle, &st->offset); }
int acwidesnub_start(HWND hwnd, SNUB1REC *st) { return start_step(hwnd, 2, &st->step, &st->angle, &st->offset); }
int acqtrsnub_start(HWND hwnd, SNUB1REC *st) { return start_step(hwnd, 3, &st->step, &st->angle, &st->offset); }
