/*
 * Runs the window side of a spreadsheet grid: messages become calls on the SSDATA table, and the
 * scroll bars, the edit box and the picture are then brought into line with the result. The table
 * pointer and the edit box handle sit in the control's window words, so one procedure serves
 * several grids. Text being typed exists only in the edit box until a click, move, append or
 * commit hands it to the ss_ functions. WM_SSATTACH must come before WM_SSLAYOUT, since a grid
 * without a table ignores layout. Keys typed in the edit box come back to the control as messages
 * from SSEditProc.
 */
#include "services/spreadsheet.h"

#include <algorithm>

#include <cstdio>
#include <cstring>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/msgbox.h"
#include "services/sschoice.h"
#include "services/ssgrid.h"

namespace {

// Every spreadsheet edit box shares the edit class's procedure.
WNDPROC ss_editproc;

enum { EDITTEXT = 1024 };

SSDATA *data_of(HWND hwnd) { return (SSDATA *)pl_get_window_long(hwnd, SSWW_DATA); }
HWND edit_of(HWND hwnd) { return (HWND)pl_get_window_long(hwnd, SSWW_EDIT); }

// buf must hold EDITTEXT bytes. It is emptied first, so a grid whose edit box is gone yields an
// empty string and not stale stack contents.
const char *edit_text(HWND hwnd, char *buf)
{
    buf[0] = 0;
    if (HWND e = edit_of(hwnd)) pl_get_window_text(e, buf, EDITTEXT);
    return buf;
}

// A bar keeps its place beside the client area while disabled, so that the
// layout does not change when all lines fit.
void set_bar(HWND hwnd, int bar, int maxpos, int pos)
{
    // A range of 0..0 would make Windows hide the bar, so a grid with nothing to scroll gets 0..1
    // and is disabled instead.
    pl_set_scroll_range(hwnd, bar, 0, maxpos > 0 ? maxpos : 1, TRUE);
    pl_set_scroll_pos(hwnd, bar, maxpos > 0 ? pos : 0, TRUE);
    pl_enable_scroll_bar(hwnd, bar, maxpos > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void set_vbar(HWND hwnd, const SSDATA *d) { set_bar(hwnd, SB_VERT, ss_maxtopline(d), d->topline); }

// Moves the thumbs only; the ranges come from set_bar. firstcol counts from 1, so firstcol 3 puts
// the horizontal thumb at 2.
void sync_thumbs(HWND hwnd, const SSDATA *d)
{
    pl_set_scroll_pos(hwnd, SB_VERT, d->topline, TRUE);
    if (!d->fitwidth) pl_set_scroll_pos(hwnd, SB_HORZ, d->firstcol - 1, TRUE);
}

// The edit box over the edited cell, or hidden; load also fills it from the cell.
void place_edit(HWND hwnd, const SSDATA *d, int load)
{
    HWND e = edit_of(hwnd);
    if (!e) return;
    RECT r;
    if (!ss_editrect(d, &r)) {
        pl_show_window(e, SW_HIDE);
        return;
    }
    pl_move_window(e, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    pl_show_window(e, SW_SHOW);
    // Scrolling and layout stop here, which keeps text the user has typed but not yet committed.
    if (!load) return;
    const SSCOLUMN &col = d->cols[d->editcol];
    pl_send_message(e, EM_LIMITTEXT, (WPARAM)col.maxchars, 0);
    // One edit box serves all columns, so the upper-case style has to be set or removed again for
    // each cell it is loaded with.
    DWORD style = (DWORD)pl_get_window_long(e, GWL_STYLE);
    pl_set_window_long(e, GWL_STYLE, col.uppercase ? (style | ES_UPPERCASE) : (style & ~(DWORD)ES_UPPERCASE));
    const char *cell = d->editline < d->nlines ? d->cells[d->editline][d->editcol] : nullptr;
    pl_set_window_text(e, cell ? cell : "");
    pl_send_message(e, EM_SETREADONLY, (WPARAM)col.readonly, 0);
    pl_send_message(e, EM_SETSEL, 0, -1);
}

// The background is not erased because paint covers the whole client area. The update is forced at
// once, so the new state is on screen before a modal dialog opens.
void repaint(HWND hwnd)
{
    pl_invalidate_rect(hwnd, nullptr, FALSE);
    pl_update_window(hwnd);
}

// After a move, a click on a cell or an append: the edit box loaded and
// focused, the control shown as it is now.
void show_edit(HWND hwnd, const SSDATA *d)
{
    sync_thumbs(hwnd, d);
    place_edit(hwnd, d, 1);
    if (d->editline >= 0) pl_set_focus(edit_of(hwnd));
    repaint(hwnd);
}

// Works in two passes: the bars and the outer size come first, then the client area that really
// resulted is measured and given to ss_layout_client. The horizontal bar starts with a provisional
// range, and its real one is set only after that second step.
void layout(HWND hwnd, SSDATA *d, const SSLAYOUT *lay)
{
    d->vislines = lay->lines;
    set_vbar(hwnd, d);
    if (d->fitwidth) pl_show_scroll_bar(hwnd, SB_HORZ, FALSE);
    else set_bar(hwnd, SB_HORZ, 1, 0);
    int x, y, w, h;
    ss_layout_place(d, lay, pl_get_system_metrics(SM_CXVSCROLL), pl_get_system_metrics(SM_CYHSCROLL), &x, &y, &w, &h);
    pl_move_window(hwnd, x, y, w, h, TRUE);
    RECT client;
    pl_get_client_rect(hwnd, &client);
    ss_layout_client(d, lay, &client);
    // Thumb positions 0..maxfirstcol-1 stand for firstcol 1..maxfirstcol. With maxfirstcol 4 and
    // firstcol 2 the range is 0..3 and the thumb is at 1; maxfirstcol 1 disables the bar.
    if (!d->fitwidth) set_bar(hwnd, SB_HORZ, d->maxfirstcol - 1, d->firstcol - 1);
    place_edit(hwnd, d, 0);
    repaint(hwnd);
}

// Draws into a memory bitmap and copies it over in one step, which avoids flicker. The old bitmap
// is selected back before the deletion, because a bitmap still selected into a DC cannot be
// deleted.
void paint(HWND hwnd, const SSDATA *d)
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    RECT r;
    pl_get_client_rect(hwnd, &r);
    HDC mem = pl_create_compatible_dc(dc);
    HBITMAP bmp = pl_create_compatible_bitmap(dc, r.right, r.bottom);
    HGDIOBJ old = pl_select_object(mem, bmp);
    ss_paint(mem, d, r.right, r.bottom);
    pl_bit_blt(dc, 0, 0, r.right, r.bottom, mem, 0, 0, SRCCOPY);
    pl_select_object(mem, old);
    pl_delete_object(bmp);
    pl_delete_dc(mem);
    pl_end_paint(hwnd, &ps);
}

void leftclick(HWND hwnd, SSDATA *d, LPARAM lp)
{
    char text[EDITTEXT];
    switch (ss_leftclick(d, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), edit_text(hwnd, text))) {
    case SSCLICK_CELL: show_edit(hwnd, d); break;
    case SSCLICK_HEADER:
        sync_thumbs(hwnd, d);
        place_edit(hwnd, d, 0);
        // For a header click the column is taken from editcol. It is marked and repainted before
        // the dialog, so the header looks pressed while the dialog is open.
        d->pressedcol = d->editcol;
        repaint(hwnd);
        ss_columnchange(hwnd, d);
        // The dialog runs its own message loop, in which the grid may be destroyed; after that
        // neither hwnd nor d may be touched.
        if (!pl_is_window(hwnd)) return;
        d->pressedcol = -1;
        repaint(hwnd);
        pl_set_focus(edit_of(hwnd));
        break;
    case SSCLICK_MARKER:
        place_edit(hwnd, d, 0);
        repaint(hwnd);
        break;
    default: repaint(hwnd); break;
    }
}

// Puts the chosen value into the edit box, not into the cell. It reaches the table when a later
// click, move, append or commit passes the edit text on.
void choose(HWND hwnd, SSDATA *d)
{
    if (d->editline == -1 || d->editcol < 0 || d->editcol >= d->ncols) return;
    const SSCOLUMN &col = d->cols[d->editcol];
    if (col.choicekind == 0 || col.readonly) return;
    if (ss_cellchoice(hwnd, d) != 1 || !pl_is_window(hwnd)) return;
    HWND e = edit_of(hwnd);
    pl_set_window_text(e, ss_choice);
    pl_send_message(e, EM_SETSEL, 0, -1);
}

}  // namespace

// The first switch handles messages that can arrive with no table attached; everything after the
// null test may rely on d. WM_PAINT is in the first group, so ss_paint can be called with a null
// d.
LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    SSDATA *d = data_of(hwnd);
    char text[EDITTEXT];
    switch (msg) {
    case WM_CREATE: {
        HWND e = pl_create_window(0, "EDIT", "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd, nullptr,
                                  nullptr);
        // Returning -1 from WM_CREATE makes the creation of the whole control fail.
        if (!e) return -1;
        if (ui_font) pl_send_message(e, WM_SETFONT, (WPARAM)ui_font, 0);
        ss_editproc = (WNDPROC)pl_set_window_long(e, GWLP_WNDPROC, (intptr_t)SSEditProc);
        pl_set_window_long(hwnd, SSWW_EDIT, (intptr_t)e);
        return 0;
    }
    case WM_DESTROY:
        if (HWND e = edit_of(hwnd)) pl_destroy_window(e);
        // With the word cleared, edit_of gives null and later calls skip the edit box. The table
        // is not freed here; ss_destroy_grid does that.
        pl_set_window_long(hwnd, SSWW_EDIT, 0);
        return 0;
    case WM_SSATTACH: {
        d = (SSDATA *)wp;
        pl_set_window_long(hwnd, SSWW_DATA, (intptr_t)d);
        // Attaching a null table detaches the grid, and the table messages then go to the default
        // procedure.
        if (!d) return 0;
        HDC dc = pl_get_dc(hwnd);
        TEXTMETRIC tm{};
        pl_get_text_metrics(dc, &tm);
        ss_attach(d, tm.tmHeight, tm.tmAveCharWidth);
        // A title longer than its column's width in characters widens the
        // column, measured in the font the header is painted in.
        HGDIOBJ old = ui_font ? pl_select_object(dc, ui_font) : nullptr;
        for (int c = 0; c < d->ncols && c < SS_MAXCOLS; c++) {
            SIZE sz{};
            pl_get_text_extent(dc, d->cols[c].title, -1, &sz);
            // A column 60 pixels wide whose title measures 80 becomes 86; one 100 pixels wide
            // stays at 100.
            d->cols[c].pixwidth = std::max(d->cols[c].pixwidth, (int)sz.cx + 6);
        }
        if (old) pl_select_object(dc, old);
        pl_release_dc(hwnd, dc);
        place_edit(hwnd, d, 0);
        return 0;
    }
    case WM_PAINT:
        paint(hwnd, d);
        return 0;
    default: break;
    }
    if (!d) return pl_def_window_proc(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_SSLAYOUT:
        if (wp) layout(hwnd, d, (const SSLAYOUT *)wp);
        return 0;
    case WM_SSCHOOSE: choose(hwnd, d); return 0;
    case WM_SSAPPENDED:
        // The owner has already added the line; the edit box still holds the text of the cell
        // edited before, so it is handed over before show_edit loads another.
        ss_appended(d, edit_text(hwnd, text));
        set_vbar(hwnd, d);
        show_edit(hwnd, d);
        return 0;
    case WM_SSDELETELINE:
        if (!ss_deleteline(d)) return 0;
        set_vbar(hwnd, d);
        show_edit(hwnd, d);
        return 0;
    case WM_SSMOVE:
        if (ss_move(d, LOWORD(wp), HIWORD(wp), edit_text(hwnd, text))) show_edit(hwnd, d);
        return 0;
    case WM_SSCOMMIT: ss_commit(d, edit_text(hwnd, text)); return 0;
    // The grid gives Enter and Escape no meaning of its own and passes them to its owner.
    case WM_SSENTER:
    case WM_SSESCAPE:
        pl_send_message(pl_get_parent(hwnd), msg, 0, 0);
        return 0;
    case WM_SSUNSELECT:
    case WM_RBUTTONDOWN:
        d->selline = -1;
        repaint(hwnd);
        return 0;
    case WM_LBUTTONDOWN: leftclick(hwnd, d, lp); return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
        // The thumb position is in the high word; the cast to short keeps its sign.
        int moved = msg == WM_VSCROLL ? ss_vscroll(d, LOWORD(wp), (short)HIWORD(wp))
                                      : ss_hscroll(d, LOWORD(wp), (short)HIWORD(wp));
        if (!moved) return 0;
        sync_thumbs(hwnd, d);
        place_edit(hwnd, d, 0);
        repaint(hwnd);
        return 0;
    }
    default: break;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

// Turns the moving keys, Enter, Escape, F2 and the right button into messages to the grid and
// leaves all else to the original edit procedure. The text and the cell change only through the
// grid's answer.
LRESULT SSEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND ctl = pl_get_parent(edit);
    switch (msg) {
    // Without this the dialog's keyboard handling would take Tab, Enter and Escape before the edit
    // box saw them.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        switch (wp) {
        case VK_TAB:
            pl_send_message(ctl, WM_SSMOVE, pl_get_key_state(VK_SHIFT) < 0 ? SSMOVE_PREV : SSMOVE_NEXT, 0);
            return 0;
        case VK_RETURN: pl_send_message(ctl, WM_SSENTER, 0, 0); return 0;
        case VK_ESCAPE: pl_send_message(ctl, WM_SSESCAPE, 0, 0); return 0;
        case VK_UP: pl_send_message(ctl, WM_SSMOVE, SSMOVE_UP, 0); return 0;
        case VK_DOWN: pl_send_message(ctl, WM_SSMOVE, SSMOVE_DOWN, 0); return 0;
        case VK_PRIOR: pl_send_message(ctl, WM_SSMOVE, SSMOVE_PAGEUP, 0); return 0;
        case VK_NEXT: pl_send_message(ctl, WM_SSMOVE, SSMOVE_PAGEDOWN, 0); return 0;
        case VK_F2: pl_send_message(ctl, WM_SSCHOOSE, 0, 0); return 0;
        default: break;
        }
        break;
    case WM_KEYUP:
        switch (wp) {
        case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
        case VK_F2: return 0;
        default: break;
        }
        break;
    case WM_CHAR:
        // These characters follow key presses already handled above; a single-line edit box would
        // beep at them. 27 is Escape.
        if (wp == '\t' || wp == '\r' || wp == 27) return 0;
        break;
    case WM_RBUTTONDOWN: pl_send_message(ctl, WM_SSCHOOSE, 0, 0); return 0;
    default: break;
    }
    return pl_call_window_proc(ss_editproc, edit, msg, wp, lp);
}

void ss_fit_dialog(HWND dlg, HWND grid, const int *buttons, int nbuttons)
{
    auto place = [dlg](HWND w) {
        RECT r;
        pl_window_rect_in(w, dlg, &r);
        return r;
    };
    const int margin = 20;
    RECT client, g = place(grid);
    pl_get_client_rect(dlg, &client);
    int top = client.bottom;  // the buttons' row
    for (int i = 0; i < nbuttons; i++)
        if (HWND b = pl_get_dlg_item(dlg, buttons[i])) top = std::min(top, (int)place(b).top);
    // Nothing moves when the grid already keeps 20 pixels at both sides and 10 above the highest
    // button.
    if (g.left >= margin && g.right <= client.right - margin && g.bottom <= top - margin / 2) return;
    // For a client width of 400, a grid 500 wide ending at 300 and buttons at 280, width is 540
    // and dy is 30. The buttons move 70 right and 30 down, and the dialog grows by 140 and 30. A
    // negative dy, when only the width is short, counts as 0.
    int width = std::max((int)client.right, (int)(g.right - g.left) + 2 * margin);
    int dy = g.bottom + margin / 2 - top;
    pl_move_window(grid, margin, g.top, g.right - g.left, g.bottom - g.top, FALSE);
    for (int i = 0; i < nbuttons; i++)
        if (HWND b = pl_get_dlg_item(dlg, buttons[i])) {
            RECT r = place(b);
            pl_move_window(b, r.left + (width - client.right) / 2, r.top + std::max(dy, 0), r.right - r.left,
                           r.bottom - r.top, FALSE);
        }
    RECT outer;
    pl_get_window_rect(dlg, &outer);
    pl_move_window(dlg, outer.left, outer.top, (outer.right - outer.left) + width - client.right,
                   (outer.bottom - outer.top) + std::max(dy, 0), FALSE);
    center_dialog(dlg);
}

// The 10 by 10 size is provisional; the layout message sets the real one and needs the table
// attached first. The layout record can live on the stack because sending returns only after it
// was handled.
HWND ss_create_grid(HWND parent, SSDATA *d, int lines, DWORD extra_style)
{
    HWND grid = pl_create_window(0, "PLNR:SPREADSHEET", "",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | extra_style, 0, 0, 10, 10,
                                 parent, nullptr, nullptr);
    pl_send_message(grid, WM_SSATTACH, (WPARAM)d, 0);
    RECT rc{};
    pl_get_client_rect(parent, &rc);
    SSLAYOUT lay{rc.left + 20, rc.top + 20, rc.right - 20, lines};
    pl_send_message(grid, WM_SSLAYOUT, (WPARAM)&lay, 0);
    return grid;
}

void ss_destroy_grid(HWND *grid, SSDATA **d)
{
    // The window goes first, since its procedure works on the table for as long as it exists.
    if (*grid) pl_destroy_window(*grid);
    if (*d) free_ssdata(*d);
    *grid = nullptr;
    *d = nullptr;
}

SSDATA *ss_newdata(const char *proc)
{
    SSDATA *d = new_ssdata();
    if (d) return d;
    char text[128];
    snprintf(text, sizeof text, "ERROR(%s): Could not allocate memory for SSDATA.", proc);
    error_box(text);
    return nullptr;
}
