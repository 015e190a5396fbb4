/*
 * Runs the two windows that hold the scroll bars and their buttons. Each creates its bar as a
 * child on WM_CREATE, lays it out on WM_SIZE beside the button squares, and passes the bar's
 * scroll messages to scroll_view. A button press sets a flag in scroll_state and captures the
 * mouse; the release clears both and acts only if it falls inside the same square. Painting reads
 * those flags, the disabled flags and the live cursor position, so a change of state needs just a
 * repaint.
 */
#include "view/scrollback.h"

#include <algorithm>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/panel.h"
#include "services/settings.h"
#include "view/scroll.h"
#include "view/worldmap.h"

namespace {

// Indexes into palette_pen and palette_brush.
enum { GLYPH_DARKGRAY = 3, GLYPH_BLACK = 0 };
enum { BUTTON_ZOOM, BUTTON_PLAN, BUTTON_MAP };

// The procedure the bars had before subclassing; one variable serves both, as they share the
// SCROLLBAR class.
WNDPROC bar_proc;

// The square of a button in its window's client coordinates.
RECT button_rect(HWND hwnd, int button)
{
    int w = pl_get_system_metrics(SM_CXVSCROLL);
    if (button == BUTTON_ZOOM) {
        RECT c;
        pl_get_client_rect(hwnd, &c);
        return RECT{std::max(0, c.right - w), 0, c.right, pl_get_system_metrics(SM_CYHSCROLL)};
    }
    // Plan sits above map: with w 17 they cover 0 to 17 and 17 to 34, and the vertical bar starts
    // at 2 * w, which is 34. WM_SIZE in VScrollBackWndProc must keep to this layout.
    int top = button == BUTTON_PLAN ? 0 : w;
    return RECT{0, top, w, top + w};
}

bool inside(const RECT &r, LPARAM lp)
{
    // The casts to short keep the sign: under capture the mouse can be left of or above the
    // window, and -3 would otherwise read as 65533.
    int x = (short)LOWORD(lp), y = (short)HIWORD(lp);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Asks for the live cursor because a paint message carries no mouse position. If it cannot be had,
// the button is drawn raised.
bool cursor_over(HWND hwnd, int button)
{
    POINT pt;
    if (!pl_get_cursor_pos(&pt)) return false;
    pl_screen_to_client(hwnd, &pt);
    RECT r = button_rect(hwnd, button);
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// The face: a raised or pressed button with its glyph, grey when disabled.
void draw_button(HDC hdc, const RECT &r, int button, int pressed, int disabled)
{
    draw_3dbutton(hdc, r.left, r.top, r.right, r.bottom, pressed);
    int colour = disabled ? GLYPH_DARKGRAY : GLYPH_BLACK;
    HGDIOBJ oldpen = pl_select_object(hdc, palette_pen[0][colour]);
    HGDIOBJ oldbrush = pl_select_object(hdc, palette_brush[colour]);
    // A pressed button's glyph moves one pixel right and down with its face.
    int s = pressed ? 1 : 0;
    int l = r.left + s, t = r.top + s, w = r.right - r.left, h = r.bottom - r.top;
    int cx = l + w / 2, cy = t + h / 2, u = std::max(2, w / 6);
    if (button == BUTTON_ZOOM) {
        // Two filled triangles, one up and left of the centre, one down and right. A 17 pixel
        // square at 0 has its centre at 8 and u 2, so the first is (7,5), (5,7), (7,7).
        POINT in[3] = {{cx - 1, cy - u - 1}, {cx - 1 - u, cy - 1}, {cx - 1, cy - 1}};
        POINT out[3] = {{cx + 1, cy + u + 1}, {cx + 1 + u, cy + 1}, {cx + 1, cy + 1}};
        pl_polygon(hdc, in, 3);
        pl_polygon(hdc, out, 3);
    } else if (button == BUTTON_PLAN) {
        // An outline only, so the brush is taken out; oldbrush still holds the one to restore at
        // the end.
        pl_select_object(hdc, pl_get_stock_object(NULL_BRUSH));
        pl_rectangle(hdc, cx - u - 1, cy - u, cx + u + 1, cy + u);
        pl_move_to(hdc, cx - u - 1, cy - u + 2, nullptr);
        pl_line_to(hdc, cx + u + 1, cy - u + 2);
    } else {
        pl_move_to(hdc, cx - u, cy + u, nullptr);
        pl_line_to(hdc, cx - u, cy - u);
        pl_line_to(hdc, cx, cy);
        pl_line_to(hdc, cx + u, cy - u);
        // A line leaves out its last pixel, so the final stroke runs one further to end level with
        // the first.
        pl_line_to(hdc, cx + u, cy + u + 1);
    }
    pl_select_object(hdc, oldbrush);
    pl_select_object(hdc, oldpen);
}

void paint_buttons(HWND hwnd, int horizontal)
{
    PAINTSTRUCT ps;
    HDC hdc = pl_begin_paint(hwnd, &ps);
    const SCROLLSTATE &s = scroll_state;
    if (horizontal) {
        // Pressed and under the cursor: dragging off a held button raises it again and shows that
        // a release there does nothing.
        int pressed = s.zoom_pressed && cursor_over(hwnd, BUTTON_ZOOM);
        draw_button(hdc, button_rect(hwnd, BUTTON_ZOOM), BUTTON_ZOOM, pressed, s.disabled);
    } else {
        draw_button(hdc, button_rect(hwnd, BUTTON_PLAN), BUTTON_PLAN,
                    s.plan_pressed && cursor_over(hwnd, BUTTON_PLAN), s.plan_disabled);
        draw_button(hdc, button_rect(hwnd, BUTTON_MAP), BUTTON_MAP, s.map_pressed && cursor_over(hwnd, BUTTON_MAP),
                    s.disabled);
    }
    pl_end_paint(hwnd, &ps);
}

// Keeps the background, which spares flicker while the mouse moves with a button held.
void repaint(HWND hwnd) { pl_invalidate_rect(hwnd, nullptr, FALSE); }

// Both bars hand the tips and the end of a selector-bar edit on, then act
// as scroll bars.
LRESULT SubclassBarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE: panel_mousemove(hwnd, lp); break;
    case WM_LBUTTONDOWN: giline_endedit(0); break;
    case WM_RBUTTONDOWN: giline_endedit(1); break;
    }
    return pl_call_window_proc(bar_proc, hwnd, msg, wp, lp);
}

HWND make_bar(HWND parent, DWORD style)
{
    // Created with no size; the parent's WM_SIZE places it. It stays disabled until
    // place_scrollthumbs sets it.
    HWND bar = pl_create_window(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                (HMENU)(uintptr_t)1, nullptr);
    if (!bar) return nullptr;
    SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, 99, 1, 0, 0};
    pl_set_scroll_info(bar, SB_CTL, &si, TRUE);
    pl_enable_scroll_bar(bar, SB_CTL, ESB_DISABLE_BOTH);
    WNDPROC old = (WNDPROC)pl_set_window_long(bar, GWLP_WNDPROC, (intptr_t)SubclassBarProc);
    // Storing SubclassBarProc itself would make it call itself without end.
    if (old != SubclassBarProc) bar_proc = old;
    return bar;
}

// Mouse messages both windows share; 1 when msg was one of them.
int common_mouse(HWND hwnd, UINT msg, LPARAM lp)
{
    switch (msg) {
    case WM_MOUSEMOVE:
        panel_mousemove(hwnd, lp);
        // Each move repaints while a button is held, so its face follows the cursor in and out of
        // the square.
        if (scroll_state.zoom_pressed || scroll_state.plan_pressed || scroll_state.map_pressed) repaint(hwnd);
        return 1;
    case WM_RBUTTONDOWN: giline_endedit(1); return 0;
    }
    return 0;
}

// What both bars answer alike (horz: the bar below the view); 1 when msg
// was one of them.
int bar_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int horz)
{
    // A reference, so creating and destroying the window fills and clears the global handle that
    // scroll.cpp tests for null.
    HWND &bar = horz ? hwnd_hscrollbar : hwnd_vscrollbar;
    switch (msg) {
    case WM_CREATE: bar = make_bar(hwnd, horz ? SBS_HORZ : SBS_VERT); return 1;
    case WM_DESTROY: bar = nullptr; return 1;
    case WM_PAINT: paint_buttons(hwnd, horz); return 1;
    case WM_MOUSEMOVE: common_mouse(hwnd, msg, lp); return 1;
    }
    // Each window takes only the scroll message of its own direction. lp carries the bar's handle,
    // and the high word of wp the thumb position.
    if (msg != (horz ? WM_HSCROLL : WM_VSCROLL)) return 0;
    scroll_view(LOWORD(wp), (short)HIWORD(wp), (HWND)lp);
    return 1;
}

}  // namespace

LRESULT HScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (bar_message(hwnd, msg, wp, lp, 1)) return 0;
    SCROLLSTATE &s = scroll_state;
    switch (msg) {
    case WM_SIZE: {
        int w = pl_get_system_metrics(SM_CXVSCROLL), h = pl_get_system_metrics(SM_CYHSCROLL);
        // The zoom button keeps the last w pixels: a width of 300 with w 17 leaves 283 for the
        // bar.
        if (hwnd_hscrollbar) pl_move_window(hwnd_hscrollbar, 0, 0, std::max(0, (int)LOWORD(lp) - w), h, TRUE);
        repaint(hwnd);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        int left = msg == WM_LBUTTONDOWN;
        giline_endedit(left ? 0 : 1);
        // A second mouse button cannot take over a press under way, and zoom_side remembers which
        // one must be released.
        if (!s.disabled && !s.zoom_pressed && inside(button_rect(hwnd, BUTTON_ZOOM), lp)) {
            s.zoom_pressed = 1;
            s.zoom_side = left;
            repaint(hwnd);
            // Without capture a release outside the window would not arrive and zoom_pressed would
            // stay set.
            pl_set_capture(hwnd);
        }
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        int left = msg == WM_LBUTTONUP;
        if (!s.zoom_pressed || s.zoom_side != left) return 0;
        s.zoom_pressed = 0;
        pl_release_capture();
        repaint(hwnd);
        // Left zooms in and right zooms out. The press is ended first, so the zoom runs with the
        // button already up.
        if (inside(button_rect(hwnd, BUTTON_ZOOM), lp)) zoom_step(left);
        return 0;
    }
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

LRESULT VScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (bar_message(hwnd, msg, wp, lp, 0)) return 0;
    SCROLLSTATE &s = scroll_state;
    switch (msg) {
    case WM_SIZE: {
        int w = pl_get_system_metrics(SM_CXVSCROLL), h = (int)HIWORD(lp);
        // A window lower than one button gives the bar its whole height; otherwise the bar starts
        // under both buttons, with height 0 if nothing is left.
        int top = h < w ? 0 : 2 * w;
        if (hwnd_vscrollbar) pl_move_window(hwnd_vscrollbar, 0, top, w, std::max(0, h - top), TRUE);
        repaint(hwnd);
        return 0;
    }
    case WM_RBUTTONDOWN: common_mouse(hwnd, msg, lp); return 0;
    case WM_LBUTTONDOWN:
        giline_endedit(0);
        // One press at a time. The plan button has its own disabled flag, while the map button
        // follows that of the bars.
        if (s.plan_pressed || s.map_pressed) return 0;
        if (!s.plan_disabled && inside(button_rect(hwnd, BUTTON_PLAN), lp)) {
            s.plan_pressed = 1;
        } else if (!s.disabled && inside(button_rect(hwnd, BUTTON_MAP), lp)) {
            s.map_pressed = 1;
        } else {
            return 0;
        }
        repaint(hwnd);
        pl_set_capture(hwnd);
        return 0;
    case WM_LBUTTONUP: {
        // Copied because the flags are cleared before the repaint, yet still decide what the
        // release does.
        int plan = s.plan_pressed, map = s.map_pressed;
        if (!plan && !map) return 0;
        s.plan_pressed = s.map_pressed = 0;
        pl_release_capture();
        repaint(hwnd);
        if (plan && inside(button_rect(hwnd, BUTTON_PLAN), lp)) {
            planwindow_show = planwindow_show == 1 ? 0 : 1;
            if (show_planwindow_hook) show_planwindow_hook(planwindow_show);
        } else if (map && inside(button_rect(hwnd, BUTTON_MAP), lp)) {
            // Goes by whether the map window exists, not by worldmap_show. The flag is set to
            // match, since update_scrollbars creates a missing map while it is 1.
            if (hwnd_worldmap) {
                destroy_worldmap();
                worldmap_show = 0;
            } else {
                worldmap_show = 1;
                create_worldmap();
            }
        }
        return 0;
    }
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
