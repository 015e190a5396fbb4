/*
 * Shows the name of the toolbar button or selector-bar label under the mouse in a small window.
 * SmartMouseWndProc receives WM_SHOWTIP with the source window and the mouse position, show_tip
 * finds out what lies there, and tip_show loads the text, then sizes and places the window.
 * tip_page and tip_button must be set before tip_show runs, since it takes the text and the source
 * window from them.
 */
#include "modes/smartmouse.h"

#include <cstring>

#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"

int tip_page = -1, tip_button = -1, tip_hidden = 1;

namespace {

char tip[81];

int command_running()
{
    return cur_mode != MODE_IDLE || selectmode_on || selectcur_on;
}

void hide_tip()
{
    tip_hidden = 1;
    tip_page = tip_button = -1;
    if (hwnd_smartmouse) pl_show_window(hwnd_smartmouse, SW_HIDE);
}

void show_tip(HWND from, LPARAM lp)
{
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    // Tips are held back while a command, a walk or a choice of a current item runs.
    if (command_running() || smartmouse != 1) {
        if (!tip_hidden) hide_tip();
        return;
    }
    if (from && from == hwnd_giline) {
        int l = giline_labelat(x, y);
        // Staying on the same label ends here, so the window is not moved and repainted for each
        // message.
        if (!tip_hidden && tip_page == -3 && l == tip_button) return;
        if (l < 0) {
            hide_tip();
            return;
        }
        tip_page = -3;
        tip_button = l;
        tip_show(x, y);
        return;
    }
    if (from && from == hwnd_toolbar) {
        int page, button;
        if (!tb_hit(x, y, &page, &button)) {
            hide_tip();
            return;
        }
        // The fixed part is remembered as -2 and the rest by its group, so the same button number
        // in another group counts as a new tip.
        int p = page == 0 ? -2 : toolbar_group;
        if (!tip_hidden && p == tip_page && button == tip_button) return;
        tip_page = p;
        tip_button = button;
        tip_show(x, y);
        return;
    }
    hide_tip();
}

}  // namespace

void tip_text(char *out, int page, int button)
{
    out[0] = '\0';
    // Labels count from 35, fixed buttons from 10, and each group has 50 numbers from 50 up:
    // button 3 of group 2 is 50 + 100 + 3 = 153.
    int id = page == -3 ? 35 + button : page == -2 ? 10 + button : page >= 0 ? 50 + 50 * page + button : -1;
    // out must have room for 81 characters, the terminator included.
    if (id < 0 || !pl_load_string((unsigned)id, out, 81)) out[0] = '\0';
}

void tip_show(int x, int y)
{
    if (!hwnd_smartmouse) return;
    tip_text(tip, tip_page, tip_button);
    HDC dc = pl_get_dc(hwnd_smartmouse);
    // Measured in the font that WM_PAINT draws with, or the window would not fit the text.
    HGDIOBJ old = pl_select_object(dc, ui_font);
    SIZE sz = {0, 0};
    pl_get_text_extent(dc, tip, (int)strlen(tip), &sz);
    pl_select_object(dc, old);
    pl_release_dc(hwnd_smartmouse, dc);
    POINT pt = {x, y};
    pl_client_to_screen(tip_page == -3 ? hwnd_giline : hwnd_toolbar, &pt);
    RECT work;
    pl_get_work_area(&work);
    int w = sz.cx + 6, h = sz.cy + 6;
    int left = pt.x + 20, top = pt.y + 20;
    // With text 16 high, a mouse at 570 and a work area ending at 600, 570 + 42 passes the bottom,
    // so the tip goes to 528 and ends at 550, 20 above the mouse.
    if (pt.y + sz.cy + 26 >= work.bottom) top = pt.y - sz.cy - 26;
    // kept inside the work area
    if (left + w > work.right) left = work.right - w;
    if (top + h > work.bottom) top = work.bottom - h;
    // The left and top edges are checked last, so a tip too large for the area still shows the
    // start of its text.
    if (left < work.left) left = work.left;
    if (top < work.top) top = work.top;
    pl_set_window_pos(hwnd_smartmouse, HWND_TOP, left, top, w, h, SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    // Shown without activation, so the keyboard stays with the window the user works in.
    pl_show_window(hwnd_smartmouse, SW_SHOWNA);
    tip_hidden = 0;
    pl_invalidate_rect(hwnd_smartmouse, nullptr, TRUE);
    pl_update_window(hwnd_smartmouse);
}

LRESULT SmartMouseWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        tip_hidden = 1;
        tip_page = tip_button = -1;
        floating_message(hwnd, msg, wp, &hwnd_smartmouse);
        return 0;
    case WM_DESTROY:
    case WM_ACTIVATE: floating_message(hwnd, msg, wp, &hwnd_smartmouse); return 0;
    case WM_PAINT:
        paint_window(hwnd, [](HWND h, HDC hdc) {
            fill_client(h, hdc, palette_brush[14]);
            HGDIOBJ old = pl_select_object(hdc, ui_font);
            pl_set_bk_mode(hdc, TRANSPARENT);
            pl_set_text_color(hdc, RGB(0, 0, 0));
            pl_text_out(hdc, 2, 2, tip, (int)strlen(tip));
            pl_select_object(hdc, old);
        });
        return 0;
    // This comes when the mouse is over the tip itself, which then gets out of the way.
    case WM_SETCURSOR:
        hide_tip();
        return TRUE;
    case WM_SHOWTIP:
        show_tip((HWND)wp, lp);
        return 0;
    case WM_HIDETIP:
        if (!tip_hidden) hide_tip();
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
