// Set Working Angle (mode 71): the dialog, and the picking of two points
// that give the angle before the dialog opens again.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "import/planwindow.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/workangleshow.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "view/pickmodes.h"
#include "view/transform.h"

namespace {

// Runs the Set Working Angle dialog and the two-point pick as one mode. mp_workingangle starts the
// mode and hands on mouse and key messages; run_dialog shows the dialog, then applies its values,
// ends the mode or goes over to picking. Picking ends in finish, which closes the mode and starts
// it anew with sub 1, so only wa_dlgangle and wa_dlgrotate carry values to the next dialog. While
// picking, working_angle is 0 and must be put back on the way out.
enum { WA_PROJANGLE = 100, WA_ANGLE = 101, WA_SPECIFY = 102, WA_ROTATE = 103, WA_OK = 104, WA_RESET = 105,
       WA_CANCEL = 106 };
enum { WA_DIALOG = 0, WA_FIRST = 1, WA_SECOND = 2 };

const char FIRST_PROMPT[] = "ENTER FIRST POINT OF WORKING ANGLE   A (Angle)";
const char SECOND_PROMPT[] =
    "ENTER SECOND POINT OF WORKING ANGLE   A (Angle)   L (Locator)   T (Toggle Snap Angle)";

struct WASTATE {
    int state;
    int locator;
    int freeangle;
    double saved_angle;
    pnt first;
    pnt second;
};
WASTATE *was = nullptr;

void put_angle(HWND dlg, int id, double angle)
{
    char text[32];
    snprintf(text, sizeof text, "%.4f", angle);
    pl_set_dlg_item_text(dlg, id, text);
}

// Field and box into the dialog values; the angle read as a plain number.
void store_fields(HWND dlg)
{
    char text[8];
    pl_get_dlg_item_text(dlg, WA_ANGLE, text, sizeof text);
    double angle = atof(text);
    ma_normangle(&angle);
    wa_dlgangle = angle;
    wa_dlgrotate = pl_is_dlg_button_checked(dlg, WA_ROTATE) == BST_CHECKED;
}

// Ends with the code run_dialog acts on: 0 cancel, 1 apply, 2 pick points, 3 reset. Only 1 and 2
// read the fields first, so a ticked Rotate box survives the picking and Cancel leaves the values
// alone.
intptr_t WorkingAngleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        put_angle(dlg, WA_PROJANGLE, ret_projectangle());
        put_angle(dlg, WA_ANGLE, wa_dlgangle);
        pl_send_dlg_item_message(dlg, WA_ANGLE, EM_LIMITTEXT, 8, 0);
        pl_send_dlg_item_message(dlg, WA_ANGLE, EM_SETSEL, 0, -1);
        pl_check_dlg_button(dlg, WA_ROTATE, wa_dlgrotate ? BST_CHECKED : BST_UNCHECKED);
        pl_set_focus(pl_get_dlg_item(dlg, WA_ANGLE));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case WA_OK: store_fields(dlg); pl_end_dialog(dlg, 1); return TRUE;
        case WA_SPECIFY: store_fields(dlg); pl_end_dialog(dlg, 2); return TRUE;
        case WA_RESET: pl_end_dialog(dlg, 3); return TRUE;
        case IDCANCEL:
        case WA_CANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The angle of the second point from the first, whole degrees unless the
// free-angle flag is set.
double picked_angle(const WASTATE *st, pnt p, int exact)
{
    double a = ma_angle(&st->first, &p);
    // Adding 0.5 before floor rounds to the nearest degree: 44.6 gives 45, and 359.7 gives 360,
    // which ma_mod360 brings back to 0. A snapped point comes with exact 1 and keeps its fraction.
    if (!exact && !st->freeangle) a = ma_mod360(std::floor(a + 0.5));
    return a;
}

// The axis indicator at the first point, along the picked direction.
void draw_picking(const WASTATE *st)
{
    double a = 0.0;
    if (st->state == WA_SECOND && !ma_ptequal(&st->first, &st->second)) a = ma_angle(&st->first, &st->second);
    if (st->locator) a = ma_mod360(a + 270);
    // draw_waindicator works from these globals, so they are borrowed for the call and put back at
    // once.
    pnt keep_ref = refpnt;
    double keep_angle = working_angle;
    refpnt = st->first;
    working_angle = a;
    draw_waindicator();
    refpnt = keep_ref;
    working_angle = keep_angle;
}

// Back to the dialog with the picked or typed angle.
void finish(WASTATE *st)
{
    // Drawn once under the old angle to take the mark off and once under the restored one.
    // saved_angle is read before mode_end, because the WM_ENDMODE handler frees st.
    draw_refpnt();
    working_angle = st->saved_angle;
    draw_refpnt();
    mode_end();
    help_context = 448;
    mode_start(MODE_WORKINGANGLE, 1);
}

// saved_angle must be stored before state leaves WA_DIALOG, as the WM_ENDMODE handler restores it
// in the other states.
void start_picking(HWND hwnd, WASTATE *st)
{
    draw_refpnt();
    st->saved_angle = working_angle;
    working_angle = 0.0;
    draw_refpnt();
    disable_menus();
    st->state = WA_FIRST;
    st->locator = st->freeangle = 0;
    set_drawcursor(4);
    prompt_set(FIRST_PROMPT);
    POINT c;
    pl_get_cursor_pos(&c);
    pl_screen_to_client(hwnd, &c);
    st->first = st->second = mouse_world(MAKELPARAM(c.x, c.y));
    draw_picking(st);
}

int run_dialog(HWND hwnd, int sub)
{
    // A fresh start takes the current angle and clears the box; sub 1 keeps what the dialog stored
    // and the picking changed.
    if (sub == 0) {
        wa_dlgangle = working_angle;
        wa_dlgrotate = 0;
    }
    intptr_t r = modal_dialog("WORKINGANGLEDLG", hwnd_main, WorkingAngleDlgProc, 0);
    // Messages still run while the dialog is open and may end the mode, so was is checked before
    // it is used again.
    if (!mode_alive(was)) return 1;
    if (r == 2) {
        start_picking(hwnd, was);
        return 1;
    }
    if (r == 1) apply_workingangle(0);
    if (r == 3) apply_workingangle(1);
    mode_end();
    return 1;
}

// Changes to the points sit between two draw_picking calls: the first takes the old indicator off
// and must see the values it was drawn with, the second draws the new one.
void mousemove(WASTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    draw_picking(st);
    if (st->state == WA_FIRST) {
        st->first = w;
        draw_picking(st);
        track_planwindow(w.x, w.y);
        return;
    }
    double a = picked_angle(st, w, 0);
    // The second point keeps the mouse's distance but lies on the rounded angle: 100 away at 44.6
    // degrees becomes 100 away at 45.
    ma_polarpnt(&st->second, &st->first, ma_dist(&st->first, &w), a);
    draw_picking(st);
    track_planwindow(st->second.x, st->second.y);
    show_wacomponents(st->second, st->first, 0);
    set_lowcoord(4, a, 0.0);
}

void click(HWND hwnd, WASTATE *st, LPARAM lp)
{
    pnt p = mouse_world(lp);
    int snapped = 0;
    if (pointsnap_on) {
        // With point snap on, a click that finds no existing point is dropped and the state stays.
        if (!pick_existingpoint(lp, &p)) return;
        snapped = 1;
    }
    if (st->state == WA_FIRST) {
        draw_picking(st);
        st->first = st->second = p;
        place_cursor(hwnd, p.x, p.y);
        set_upcoord(0, 0.0, 0.0);
        set_lowcoord(4, 0.0, 0.0);
        st->state = WA_SECOND;
        prompt_set(SECOND_PROMPT);
        draw_picking(st);
        return;
    }
    draw_picking(st);
    wa_dlgangle = picked_angle(st, p, snapped);
    finish(st);
}

void keydown(HWND hwnd, WASTATE *st, int key)
{
    if (key == 'A') {
        double angle = st->state == WA_SECOND ? picked_angle(st, st->second, 0) : 0.0;
        draw_picking(st);
        set_drawcursor(1);
        int ok = cmdline_getnum(hwnd, "ANGLE:", &angle, "degrees") == 1;
        // The mode may have ended during the input, so st is checked before finish reads it.
        // Without a number wa_dlgangle keeps its earlier value.
        if (!mode_alive(st)) return;
        if (ok) wa_dlgangle = angle;
        finish(st);
        return;
    }
    if (st->state == WA_SECOND && key == 'L') {
        draw_picking(st);
        // Turns only the drawn indicator, by 270 degrees; picked_angle does not look at it.
        st->locator = !st->locator;
        draw_picking(st);
        return;
    }
    if (st->state == WA_SECOND && key == 'T') {
        st->freeangle = !st->freeangle;
        place_cursor(hwnd, st->second.x, st->second.y);
        return;
    }
    if (st->state == WA_SECOND)
        do_cmdkey(hwnd, key, st->first.x, st->first.y);
    else
        do_cmdkey(hwnd, key, 0.0, 0.0);
}

int start(HWND hwnd, int sub)
{
    static const MODESTART ms = {"mp_workingangle", sizeof(WASTATE), 0, 7, nullptr, nullptr, 0, nullptr};
    if (mode_prologue(hwnd, &ms, (void **)&was) != MODE_RUNNING) return 0;
    was->state = WA_DIALOG;
    return run_dialog(hwnd, sub);
}

}  // namespace

int mp_workingangle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, (int)(wp >> 16));
    if (msg == WM_ENDMODE) {
        // Ended from outside while picking: the frame comes back.
        if (was && was->state != WA_DIALOG) working_angle = was->saved_angle;
        mode_free(was);
        was = nullptr;
        mode_finish(0, 7);
        return 1;
    }
    WASTATE *st = was;
    // Until picking starts the points are not set, so mouse, key and redraw messages stop here.
    if (!st || st->state == WA_DIALOG) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: mousemove(st, lp); break;
    case WM_LBUTTONDOWN: click(hwnd, st, lp); break;
    case WM_RBUTTONDOWN:
        // A right click gives up the picking: the dialog reopens with the angle stored when
        // Specify was pressed.
        draw_picking(st);
        finish(st);
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_REDRAWMODE: draw_picking(st); break;
    case WM_RESUMEMODE: set_drawcursor(4); break;
    default: break;
    }
    return 1;
}
