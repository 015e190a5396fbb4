/*
 * Gives several bar windows one way to paint and one way to answer the mouse. A window procedure
 * hands in a callback that draws its text; panel_paint runs it between begin and end of paint,
 * after the frame, while panel_repaint fetches a DC and redraws the text alone. The callbacks are
 * expected to end in draw_panel_text, which fills its own background, so new text replaces old
 * without a separate erase. No state is kept here.
 */
#include "modes/panel.h"

#include <cstring>

#include "platform/message.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/messages.h"

void draw_panel_text(HDC hdc, int width, int height, const char *text, int x)
{
    if (!hdc) return;
    RECT clip{5, 3, width - 5, height - 3};
    // A width of 10 gives left 5 and right 5, which leaves no room, so nothing is drawn.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    HGDIOBJ oldfont = ui_font ? pl_select_object(hdc, ui_font) : nullptr;
    HBRUSH grey = pl_create_solid_brush(RGB(192, 192, 192));
    pl_fill_rect(hdc, &clip, grey);
    pl_delete_object(grey);
    TEXTMETRIC tm{};
    pl_get_text_metrics(hdc, &tm);
    int len = (int)strlen(text);
    if (x < 0) {
        SIZE sz{};
        pl_get_text_extent(hdc, text, len, &sz);
        x = (width - sz.cx) / 2;
    }
    pl_select_clip_rect(hdc, &clip);
    pl_set_bk_color(hdc, RGB(192, 192, 192));
    pl_set_bk_mode(hdc, OPAQUE);
    pl_set_text_color(hdc, RGB(0, 0, 0));
    pl_text_out(hdc, x, (height - tm.tmHeight) / 2, text, len);
    // The DC is the caller's, so it goes back without this clip and with its former font.
    pl_select_clip_rect(hdc, nullptr);
    if (oldfont) pl_select_object(hdc, oldfont);
}

void panel_mousemove(HWND hwnd, LPARAM lp)
{
    if (hwnd_smartmouse) pl_send_message(hwnd_smartmouse, WM_SHOWTIP, (WPARAM)hwnd, lp);
    if (hwnd_toolbar) pl_send_message(hwnd_toolbar, WM_CLEARHINT, 0, 0);
    if (hwnd_giline) pl_send_message(hwnd_giline, WM_CLEARHINT, 0, 0);
}

void panel_paint(HWND hwnd, void (*text)(HWND, HDC, int), int arg)
{
    PAINTSTRUCT ps;
    HDC hdc = pl_begin_paint(hwnd, &ps);
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    draw_3dsunken(hdc, -1, -1, rc.right, rc.bottom, 5, 3);
    text(hwnd, hdc, arg);
    pl_end_paint(hwnd, &ps);
}

void panel_repaint(HWND hwnd, void (*text)(HWND, HDC, int), int arg)
{
    HDC hdc = pl_get_dc(hwnd);
    text(hwnd, hdc, arg);
    pl_release_dc(hwnd, hdc);
}

// On 1 the calling window procedure stops there; on 0 it goes on to the default procedure.
int panel_mousemsg(HWND hwnd, UINT msg, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE: panel_mousemove(hwnd, lp); return 1;
    case WM_LBUTTONDOWN: giline_endedit(0); return 1;
    case WM_RBUTTONDOWN: giline_endedit(1); return 1;
    }
    return 0;
}
