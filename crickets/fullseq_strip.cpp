/*
 * Asks for the width of each proposed cricket in a one-line strip. The edit field's own procedure
 * turns Tab, Enter, Esc and G into messages to the dialog, which removes the highlighted proposal,
 * stores or skips the pair and asks fullseq_next for another. The proposal is drawn by inverting,
 * so each draw must be matched by one more before the pair or its width changes.
 */
#include <cmath>
#include <cstring>

#include "crickets/crikgeom.h"
#include "crickets/fullseq.h"
#include "estimate/dlgnum.h"
#include "model/geometry.h"
#include "model/lengthtext.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/messages.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"

namespace {
const char *const WIDTH_LABEL = "CRICKET WIDTH:";

WNDPROC edit_proc;

void show_width(HWND dlg, double width)
{
    // Room for the 10 characters the edit field accepts and the terminator.
    char text[11];
    format_num(width, text, 10, 4);
    pl_set_dlg_item_text(dlg, STRIP_EDIT, text);
    // Selects the whole text, so that typing replaces the proposed width.
    pl_send_dlg_item_message(dlg, STRIP_EDIT, EM_SETSEL, 0, -1);
}

// Width of the Tandem cricket the two drains of the current pair would get.
double precut_width()
{
    const FULLSEQ *st = fullseq_state;
    if (!st) return 0.0;
    // Worked on as copies, leaving the walk's own points as they are.
    pnt d1 = st->d1, d2 = st->d2;
    pnt t1 = d1, foot = d1, t2 = d1, unused = d1;
    calc_crikpnts('F', &d1, &d2, &t1, &foot, &t2, &unused, 0);
    double width;
    if (crik_widthtype == 1) {
        // Measured as a perpendicular: a ray from the middle of the base is cut with the edge
        // d1-t1. Without a crossing the width is 0.0, which fullseq_accept refuses.
        pnt m = {(d1.x + d2.x) / 2, (d1.y + d2.y) / 2}, far, cut;
        ma_rayend(&m, ma_mod360(ma_angle(&d1, &t1) + 90.0), &far);
        width = ma_dcross(&cut, &m, &far, &d1, &t1) ? ma_dist(&m, &cut) : 0.0;
    } else {
        width = ma_dist(&t1, &t2);
    }
    return scl_num(width);
}

// The walk moves on to the next pair, or the strip closes when none is left.
void next_pair(HWND dlg)
{
    double width = 0.0;
    // fullseq_next has already drawn the new proposal, so only the number is set here; drawing
    // again would erase it.
    if (fullseq_next(&width)) {
        show_width(dlg, width);
        return;
    }
    pl_end_dialog(dlg, 1);
}

void init_strip(HWND dlg)
{
    strip_pin(dlg);
    RECT c;
    pl_get_client_rect(dlg, &c);
    int lw = 0, uw = 0;
    strip_static(dlg, STRIP_LABEL, WIDTH_LABEL, 5, -1, &lw, nullptr);
    int ex = 5 + lw + 20, eh = c.bottom - 4;
    HWND e = pl_create_window(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, ex, 2,
                              90, eh, dlg, (HMENU)(intptr_t)STRIP_EDIT, nullptr);
    if (ui_font) pl_send_message(e, WM_SETFONT, (WPARAM)ui_font, 0);
    pl_send_message(e, EM_LIMITTEXT, 10, 0);
    // The field's former procedure is kept, because every message not handled here is passed on to
    // it.
    edit_proc = (WNDPROC)pl_set_window_long(e, GWLP_WNDPROC, (intptr_t)CrikWidthEditProc);
    strip_static(dlg, STRIP_UNIT, "ft", ex + 92, 100000 + 2 + eh, &uw, nullptr);
    strip_static(dlg, STRIP_LABEL2, "<Tab> Skip <Enter> Accept <G> Tandem <Esc> Quit", ex + uw + 4 + 110, -1, nullptr,
                 nullptr);
    double width = 0.0;
    if (fullseq_state) fullseq_calcpnts(fullseq_state, &width, 1);
    fullseq_drawcrik(1);
    show_width(dlg, scl_num(width));
    pl_set_focus(e);
    // Posted rather than sent, so the selection is made after the dialog has finished opening.
    pl_post_message(dlg, WM_STRIPSELECT, 0, 0);
}

bool strip_key(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == 'G'; }

}  // namespace

intptr_t CrikWidthDlgProc(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        init_strip(dlg);
        // FALSE tells the dialog manager to leave the focus on the edit field, where init_strip
        // put it.
        return FALSE;
    case WM_WINDOWPOSCHANGING:
        strip_pinmove(dlg, lp);
        return FALSE;
    case WM_STRIPSELECT:
        strip_selectfocus(dlg);
        return TRUE;
    case WM_WIDTHACCEPT: {
        double width = 0.0;
        // An unreadable number returns before the highlight is touched, so the proposal stays up
        // for another try.
        if (!strip_readnum(dlg, STRIP_EDIT, WIDTH_LABEL, &width)) return TRUE;
        // Must come before the accept, which recalculates the side points from the typed width;
        // inverting after that would miss the old lines.
        fullseq_drawcrik(1);
        fullseq_accept(width, 0);
        next_pair(dlg);
        return TRUE;
    }
    case WM_WIDTHSKIP:
        fullseq_drawcrik(1);
        next_pair(dlg);
        return TRUE;
    case WM_WIDTHPRECUT: {
        double width = precut_width();
        fullseq_drawcrik(1);
        fullseq_accept(width, 1);
        next_pair(dlg);
        return TRUE;
    }
    case WM_WIDTHQUIT:
        fullseq_drawcrik(1);
        pl_end_dialog(dlg, 0);
        return TRUE;
    }
    return FALSE;
}

LRESULT CrikWidthEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND dlg = pl_get_parent(edit);
    switch (msg) {
    case WM_GETDLGCODE:
        // Without this the dialog manager would keep Tab, Enter and Esc for itself.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (!strip_key(wp)) break;
        pl_send_message(dlg, wp == VK_TAB      ? WM_WIDTHSKIP
                             : wp == VK_RETURN ? WM_WIDTHACCEPT
                             : wp == VK_ESCAPE ? WM_WIDTHQUIT
                                               : WM_WIDTHPRECUT,
                        0, 0);
        return 0;
    case WM_KEYUP:
        if (strip_key(wp)) return 0;
        break;
    case WM_CHAR:
        // The same key press also arrives as a character; dropping it keeps a G out of the number.
        if (wp == '\t' || wp == '\r' || wp == 27 || wp == 'G' || wp == 'g') return 0;
        break;
    }
    return pl_call_window_proc(edit_proc, edit, msg, wp, lp);
}
