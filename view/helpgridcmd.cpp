// Help Grid Properties (mode 70): the dialog, the angle picked as a line
// and the locator placed with a preview, back to the dialog until OK or
// Cancel.
#include <cmath>
#include <cstdlib>

#include "estimate/dlgnum.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "view/helpgrid.h"
#include "view/linepick.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/transform.h"
#include "view/xor.h"

double hg_dlgwidth = 4.0, hg_dlglength = 4.0, hg_dlgangle = 0.0;
pnt hg_dlgorigin = {0.0, 0.0};

namespace {

enum { HG_WIDTH = 100, HG_LENGTH = 101, HG_ANGLE = 102, HG_SPECIFY = 103, HG_POSITION = 104, HG_OK = 105, HG_CANCEL = 106 };
enum { ST_DIALOG = 0, ST_FIRST = 1, ST_SECOND = 2, ST_LOCATOR = 3 };

const char LOCATOR_PROMPT[] = "ENTER HELP GRID LOCATOR POINT     A (Adjust)     R (Reference)";

struct HGSTATE {
    int state;
    pnt p1, p2;  // the angle line's points; p1 is the locator in state 3
    int band;    // 1 while the rubber line or the preview is on the screen
};
// Null while the mode is not running: filled through mode_prologue at the start and cleared on
// WM_ENDMODE.
HGSTATE *hg;

// Runs for OK and for both picking buttons, so that typed values survive while the dialog is
// closed for a pick. Cancel skips it.
void read_fields(HWND dlg)
{
    hg_dlgwidth = get_dlgnum(dlg, HG_WIDTH, 6);
    hg_dlglength = get_dlgnum(dlg, HG_LENGTH, 6);
    hg_dlgangle = get_dlgnum(dlg, HG_ANGLE, 6);
    helpgrid_fixvalues(&hg_dlgwidth, &hg_dlglength, &hg_dlgangle);
}

// The end code tells dialog() what comes next: 0 leaves the command, 1 commits, 2 picks the angle
// line and 3 places the locator.
intptr_t HelpGridPropsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        set_dlgnum(dlg, HG_LENGTH, hg_dlglength, 6, 4, 0);
        set_dlgnum(dlg, HG_ANGLE, hg_dlgangle, 6, 4, 0);
        set_dlgnum(dlg, HG_WIDTH, hg_dlgwidth, 6, 4, 1);
        pl_set_focus(pl_get_dlg_item(dlg, HG_WIDTH));
        // FALSE keeps the focus just set on the width field; TRUE would let the dialog manager
        // choose the field.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case HG_OK: read_fields(dlg); pl_end_dialog(dlg, 1); return TRUE;
        case HG_SPECIFY: read_fields(dlg); pl_end_dialog(dlg, 2); return TRUE;
        case HG_POSITION: read_fields(dlg); pl_end_dialog(dlg, 3); return TRUE;
        case IDCANCEL:
        case HG_CANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The rubber line of state 2 or the preview of state 3, drawn or taken away.
void toggle_band(HWND hwnd, HGSTATE *st)
{
    // Removal works by drawing the same figure again. So whatever the figure depends on (the
    // state, the points and, for the preview, the dialog copies) may change only while band is 0.
    if (st->state == ST_LOCATOR) {
        draw_helpgridpreview(hwnd, st->p1);
    } else {
        draw_band(hwnd, [st] { xor_line(st->p1.x, st->p1.y, st->p2.x, st->p2.y, 1); });
    }
    st->band = !st->band;
}

void band_off(HWND hwnd, HGSTATE *st)
{
    if (st->band) toggle_band(hwnd, st);
}

// The locator under the cursor: locked and snapped about R.
pnt locator_at(pnt w)
{
    // Lock first, then snap, both measured from R, so the preview and an unsnapped click land on
    // the same point.
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

void show_components(pnt w, pnt from)
{
    show_wacomponents(w, from, 0);
    show_wacomponents(w, from, 1);
}

void dialog(HWND hwnd, HGSTATE *st);

// Back to the dialog with what was edited so far.
void restart(HWND hwnd, HGSTATE *st)
{
    // Has to come before dialog(), which sets band to 0 without drawing and would leave the old
    // figure on the screen.
    band_off(hwnd, st);
    help_context = 447;
    dialog(hwnd, st);
}

void dialog(HWND hwnd, HGSTATE *st)
{
    st->state = ST_DIALOG;
    st->band = 0;
    prompt_set("");
    intptr_t r = modal_dialog("HELPGRIDPROPSDLG", hwnd, HelpGridPropsDlgProc, 0);
    pl_update_window(hwnd);
    // Messages are handled while the dialog is open, so the mode may have ended meanwhile. st must
    // not be touched before this test.
    if (!mode_alive(st)) return;
    switch (r) {
    case 1:
        // The only place where the edited copies reach the real grid. OK also switches the grid
        // on, and the redraw comes after all five assignments so that it works with the new
        // values.
        helpgrid_origin = hg_dlgorigin;
        helpgrid_width = hg_dlgwidth;
        helpgrid_length = hg_dlglength;
        helpgrid_angle = hg_dlgangle;
        set_helpgridvisible(1);
        redraw_view(0);
        mode_end();
        return;
    case 2:
        st->state = ST_FIRST;
        set_drawcursor(4);
        prompt_set("ENTER FIRST POINT OF ANGLE LINE");
        return;
    case 3: {
        st->state = ST_LOCATOR;
        set_drawcursor(4);
        prompt_set(LOCATOR_PROMPT);
        POINT c;
        // R serves as the starting place if the cursor position cannot be read.
        pnt w = refpnt;
        if (pl_get_cursor_pos(&c)) {
            pl_screen_to_client(hwnd, &c);
            screentoworld(c.x, c.y, &w.x, &w.y);
        }
        st->p1 = locator_at(w);
        show_components(st->p1, refpnt);
        // Shows the preview at once, without waiting for the first mouse move.
        toggle_band(hwnd, st);
        return;
    }
    default: mode_end(); return;
    }
}

void mousemove(HWND hwnd, HGSTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    switch (st->state) {
    case ST_FIRST:
        wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
        st->p1 = w;
        show_components(w, refpnt);
        break;
    case ST_SECOND:
        w = polar_from(st->p1, w);
        // The old line is taken away while p2 still holds its end; only then does p2 move.
        band_off(hwnd, st);
        st->p2 = w;
        toggle_band(hwnd, st);
        break;
    case ST_LOCATOR:
        band_off(hwnd, st);
        st->p1 = locator_at(w);
        show_components(st->p1, refpnt);
        toggle_band(hwnd, st);
        break;
    default: return;
    }
    follow_planwindow(w.x, w.y);
}

void click(HWND hwnd, HGSTATE *st, LPARAM lp)
{
    pnt q = mouse_world(lp), picked;
    int snapped = pointsnap_on && pick_existingpoint(lp, &picked);
    switch (st->state) {
    case ST_FIRST:
        if (snapped) q = picked;
        else wa_snappnt(&q.x, &q.y, refpnt.x, refpnt.y);
        // p2 starts on p1, so a redraw before the next mouse move draws a line of no length and
        // not one to a stale point.
        st->p1 = st->p2 = q;
        place_cursor(hwnd, q.x, q.y);
        set_lowcoord(2, 0.0, 0.0);
        st->state = ST_SECOND;
        prompt_set("ENTER SECOND POINT OF ANGLE LINE");
        return;
    case ST_SECOND: {
        if (snapped) q = picked;
        else wa_snappolar(&q.x, &q.y, st->p1.x, st->p1.y);
        // The picked direction is a world angle, while the dialog and the settings hold it
        // relative to the working angle; hence the conversion before it is stored.
        double angle = ma_angle(&st->p1, &q);
        wa_fromworldangle(&angle);
        ma_normangle(&angle);
        hg_dlgangle = angle;
        restart(hwnd, st);
        return;
    }
    case ST_LOCATOR:
        // A point found by point snap is taken exactly; only a free click goes through lock and
        // snap.
        hg_dlgorigin = snapped ? picked : locator_at(q);
        restart(hwnd, st);
        return;
    }
}

// Typed offsets of the locator from R.
void key_adjust(HWND hwnd, HGSTATE *st)
{
    band_off(hwnd, st);
    pnt p = st->p1;
    int ok = ask_refoffset(hwnd, &p);
    // The mode can end while the offsets are being typed, so st is tested before it is used again.
    if (!mode_alive(st)) return;
    // Cancel keeps the earlier locator; either way the dialog comes back.
    if (ok) hg_dlgorigin = p;
    restart(hwnd, st);
}

void keydown(HWND hwnd, HGSTATE *st, int key)
{
    if (st->state == ST_LOCATOR && key == 'A') {
        key_adjust(hwnd, st);
        return;
    }
    if ((st->state == ST_FIRST || st->state == ST_LOCATOR) && key == 'R') {
        refpnt_key();
        return;
    }
    // While the second point is awaited, the common keys work from the line's first point; in the
    // other picking states they work from R.
    if (st->state == ST_SECOND)
        do_cmdkey(hwnd, key, st->p1.x, st->p1.y);
    else if (st->state != ST_DIALOG)
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
}

int hg_start(HWND hwnd, WPARAM wp)
{
    static const MODESTART ms = {"mp_helpgridprops", sizeof(HGSTATE), 0, 6, nullptr, nullptr, 0, nullptr};
    if (mode_prologue(hwnd, &ms, (void **)&hg) != MODE_RUNNING) return 0;
    // A start with a zero high word loads the copies from the current grid. Otherwise the copies
    // keep what they held from before.
    if (HIWORD(wp) == 0) {
        hg_dlgwidth = helpgrid_width;
        hg_dlglength = helpgrid_length;
        hg_dlgangle = helpgrid_angle;
        hg_dlgorigin = helpgrid_origin;
    }
    dialog(hwnd, hg);
    return 1;
}

}  // namespace

void draw_helpgridpreview(HWND hwnd, pnt q)
{
    double a = hg_dlgangle;
    wa_toworldangle(&a);
    double b = ma_mod360(a + 90.0);
    double l = hg_dlglength * dpsqr, w = hg_dlgwidth * dpsqr;
    draw_band(hwnd, [&] {
        // Three lines each way cross in nine nodes. Each runs 1.5 spacings to both sides of its
        // middle, so with a length of 4 ft the lines along a are 12 ft long and reach half a cell
        // past the outer nodes.
        for (int i = -1; i <= 1; i++) {
            pnt c, s, e;
            // along a, at across offsets -W, 0, +W
            ma_polarpnt(&c, &q, i * w, b);
            ma_polarpnt(&s, &c, -1.5 * l, a);
            ma_polarpnt(&e, &c, 1.5 * l, a);
            xor_line(s.x, s.y, e.x, e.y, 1);
            // across a, at along offsets -L, 0, +L
            ma_polarpnt(&c, &q, i * l, a);
            ma_polarpnt(&s, &c, -1.5 * w, b);
            ma_polarpnt(&e, &c, 1.5 * w, b);
            xor_line(s.x, s.y, e.x, e.y, 1);
        }
    });
}

int mp_helpgridprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return hg_start(hwnd, wp);
    if (msg == WM_ENDMODE) {
        mode_free(hg);
        hg = nullptr;
        mode_finish(0, 6);
        return 1;
    }
    HGSTATE *st = hg;
    // Without a state there is nothing to act on, so the message counts as handled.
    if (!st) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN: click(hwnd, st, lp); break;
    case WM_RBUTTONDOWN:
        // The right button gives up the pick, not the command: the dialog returns with the values
        // edited so far.
        if (st->state != ST_DIALOG) restart(hwnd, st);
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_REDRAWMODE:
        // The redraw took the band away.
        if (st->state == ST_SECOND || st->state == ST_LOCATOR) {
            // Cleared first, so that the toggle draws the figure and records it as shown.
            st->band = 0;
            toggle_band(hwnd, st);
        }
        break;
    case WM_RESUMEMODE:
        if (st->state != ST_DIALOG) set_drawcursor(4);
        break;
    }
    return 1;
}
