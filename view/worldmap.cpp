// The map window: its life, placement, docking and mouse handling.
#include "view/worldmap.h"

#include <algorithm>

#include "model/project.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/settings.h"
#include "view/redraw.h"
#include "view/scrolllist.h"
#include "view/worldmap_state.h"

// Runs the map popup from creation to destruction and turns mouse and key input in it into pans,
// box zooms and docking. The window procedure passes messages to the handlers below. A resize
// makes a new worldmap_bitmap and repaints it, while WM_PAINT only copies that bitmap. A press
// starts either a pan or a box, and the mouse stays captured and clipped to the map area until it
// ends. Most handlers finish by giving activation back to the main window.
HWND hwnd_worldmap = nullptr;
HBITMAP worldmap_bitmap = nullptr;

namespace {

HWND strip = nullptr;
HMENU corner_menu = nullptr;
// Never both 1. A pan lasts from press to release; a box lasts from one click to the next, so
// releasing the button does not end it.
int dragging = 0, boxing = 0;
// The box's fixed corner and the one last drawn. invert_box erases with these values, so they may
// change only while no box is on the picture.
POINT anchor{0, 0}, corner{0, 0};

void activate_main()
{
    if (hwnd_main && pl_is_window(hwnd_main)) pl_set_active_window(hwnd_main);
}

void make_bitmap(HWND hwnd, int w, int h)
{
    if (worldmap_bitmap) pl_delete_object(worldmap_bitmap);
    HDC dc = pl_get_dc(hwnd);
    // A client squeezed to nothing still gets a 1 x 1 bitmap. The new bitmap has no defined
    // content until it is painted.
    worldmap_bitmap = pl_create_compatible_bitmap(dc, std::max(w, 1), std::max(h, 1));
    pl_release_dc(hwnd, dc);
}

// The mouse kept inside the map area while it pans or drags a box.
POINT map_point(HWND hwnd, LPARAM lp)
{
    int w, h;
    worldmap_area(hwnd, &w, &h);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    // With an area 200 wide, x 250 becomes 199 and x -5 becomes 0. In an empty area the outer max
    // wins and gives 0.
    p.x = std::max(0, std::min(p.x, w - 1));
    p.y = std::max(0, std::min(p.y, h - 1));
    return p;
}

void free_cursor(HWND hwnd)
{
    pl_clip_cursor(nullptr);
    // Capture is released only if the map holds it, so another window's capture is left alone.
    if (pl_get_capture() == hwnd) pl_release_capture();
}

void hold_cursor(HWND hwnd)
{
    pl_set_capture(hwnd);
    int w, h;
    worldmap_area(hwnd, &w, &h);
    POINT tl{0, 0}, br{w, h};
    pl_client_to_screen(hwnd, &tl);
    pl_client_to_screen(hwnd, &br);
    // Clipping works in screen coordinates and leaves out the right and bottom edges, so the
    // pointer stops at pixel w - 1 and cannot reach the strip.
    RECT r{tl.x, tl.y, br.x, br.y};
    pl_clip_cursor(&r);
}

// The zoom box drawn inverted into the map picture: a second draw erases it.
void invert_box(HWND hwnd)
{
    if (!worldmap_bitmap) return;
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ oldbitmap = pl_select_object(dc, worldmap_bitmap);
    HGDIOBJ oldpen = pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    HGDIOBJ oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    int rop = pl_set_rop2(dc, R2_NOT);
    int l = std::min(anchor.x, corner.x), r = std::max(anchor.x, corner.x);
    int t = std::min(anchor.y, corner.y), b = std::max(anchor.y, corner.y);
    // GDI leaves out the right and bottom edge: for corners at 10 and 30 it is given 31, so that
    // the line falls on 30.
    pl_rectangle(dc, l, t, r + 1, b + 1);
    pl_set_rop2(dc, rop ? rop : R2_COPYPEN);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    pl_select_object(dc, oldbitmap);
    pl_delete_dc(dc);
    int w, h;
    worldmap_area(hwnd, &w, &h);
    RECT area{0, 0, w, h};
    pl_invalidate_rect(hwnd, &area, 0);
    // Updating at once runs WM_PAINT, so the box keeps up with the mouse.
    pl_update_window(hwnd);
}

void end_giline_edit(HWND hwnd)
{
    // Sent, not posted: the edit line has dealt with it before the click goes on.
    if (giline_editing && hwnd_giline) pl_send_message(hwnd_giline, WM_GIENTER, 0, (LPARAM)hwnd);
}

void on_size(HWND hwnd)
{
    RECT c;
    pl_get_client_rect(hwnd, &c);
    // The strip hangs over the client by one pixel on three sides: at 300 x 200 it covers x -1 to
    // 300 and y 176 to 200.
    if (strip) pl_move_window(strip, -1, c.bottom - WORLDMAP_STRIPTOP, c.right + 2, WORLDMAP_STRIP, TRUE);
    make_bitmap(hwnd, c.right, c.bottom);
    // Without a display list there is nothing to replay on the map, so a redraw of the view is
    // asked for instead.
    if (scrolllist_count() > 0) paint_worldmap(hwnd);
    else redraw_view(1);
    activate_main();
}

void on_lbuttondown(HWND hwnd, LPARAM lp)
{
    if (!proj_open || dragging) return;
    POINT p = map_point(hwnd, lp);
    if (boxing) {
        // Erased before anything else, while corner still holds what was drawn; the zoom itself
        // takes the clicked point p.
        invert_box(hwnd);
        boxing = 0;
        free_cursor(hwnd);
        zoom_worldmapbox(hwnd, anchor.x, anchor.y, p.x, p.y);
        activate_main();
        return;
    }
    if (worldmap_mode == 1) {
        boxing = 1;
        anchor = corner = p;
        invert_box(hwnd);
        hold_cursor(hwnd);
    } else {
        dragging = 1;
        hold_cursor(hwnd);
        // The press already pans, so a plain click centres the view there.
        pan_worldmap(hwnd, p.x, p.y);
    }
}

// Takes back a started box, or opens the corner menu when nothing is going on. During a pan it
// does nothing.
void on_rbuttondown(HWND hwnd, LPARAM lp)
{
    if (!proj_open) return;
    if (boxing) {
        invert_box(hwnd);
        boxing = 0;
        free_cursor(hwnd);
    } else if (!dragging && corner_menu) {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        pl_client_to_screen(hwnd, &p);
        pl_track_popup_menu(corner_menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, hwnd);
    }
    if (!dragging) activate_main();
}

void on_key(WPARAM key)
{
    POINT p;
    if (!hwnd_worldmap || !pl_get_cursor_pos(&p)) return;
    if (key == VK_RETURN || key == VK_ESCAPE) {
        POINT c = p;
        pl_screen_to_client(hwnd_worldmap, &c);
        RECT r;
        pl_get_client_rect(hwnd_worldmap, &r);
        if (c.x < r.left || c.x >= r.right || c.y < r.top || c.y >= r.bottom) return;
        // Return and Escape act as left and right clicks at the pointer, posted so that they are
        // handled after this key message.
        pl_post_message(hwnd_worldmap, key == VK_RETURN ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0, MAKELPARAM(c.x, c.y));
        return;
    }
    int dx = 0, dy = 0;
    switch (key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    case VK_PRIOR: dx = 1, dy = -1; break;
    case VK_NEXT: dx = 1, dy = 1; break;
    case VK_END: dx = -1, dy = 1; break;
    case VK_HOME: dx = -1, dy = -1; break;
    default: return;
    }
    // Moves the pointer by one screen pixel; y grows downwards, so Page Down takes (100, 100) to
    // (101, 101).
    pl_set_cursor_pos(p.x + dx, p.y + dy);
}

void on_create(HWND hwnd)
{
    hwnd_worldmap = hwnd;
    // A small bitmap to start with, since paint_worldmap does nothing without one; on_size
    // replaces it.
    make_bitmap(hwnd, 10, 10);
    worldmap_show = 1;
    corner_menu = pl_create_popup_menu();
    const char *items[] = {"Upper-&Right", "L&ower-Right", "Upper-&Left", "Lo&wer-Left", "&Close"};
    // Ids 100 to 103 less 100 are the corner numbers of dock_worldmap and 104 closes the map, so
    // the order of the items matters.
    for (int i = 0; i < 5; i++) pl_append_menu(corner_menu, MF_STRING, 100 + i, items[i]);
    RECT c;
    pl_get_client_rect(hwnd, &c);
    strip = pl_create_window(0, "PLNR:WORLDMAPBUTTONS", "", WS_CHILD | WS_VISIBLE, -1,
                             c.bottom - WORLDMAP_STRIPTOP, c.right + 2, WORLDMAP_STRIP, hwnd, nullptr, nullptr);
    activate_main();
}

void on_destroy(HWND hwnd)
{
    // The clip applies to the whole desktop and would outlive the window.
    free_cursor(hwnd);
    dragging = boxing = 0;
    if (worldmap_bitmap) pl_delete_object(worldmap_bitmap);
    worldmap_bitmap = nullptr;
    keep_windowplace(hwnd, &worldmap_x, &worldmap_y, &worldmap_width, &worldmap_height);
    hwnd_worldmap = nullptr;
    strip = nullptr;
    // A popup menu belongs to no window, so it needs its own destroy call; the strip goes with its
    // parent.
    if (corner_menu) pl_destroy_menu(corner_menu);
    corner_menu = nullptr;
}

}  // namespace

LRESULT WorldMapWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_MOVE: activate_main(); return 0;
    case WM_SIZE:
        // on_create sets hwnd_worldmap, so sizes that come earlier are skipped.
        if (hwnd == hwnd_worldmap) on_size(hwnd);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE) end_giline_edit(hwnd);
        return 0;
    case WM_PAINT: paint_frombitmap(hwnd, worldmap_bitmap); return 0;
    case WM_KEYDOWN: on_key(wp); return 0;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id >= 100 && id <= 103) dock_worldmap(hwnd, id - 100);
        else if (id == 104) {
            destroy_worldmap();
            // Only closing by the user clears this. After a plain destroy_worldmap it stays 1, and
            // ensure_worldmap makes the map again.
            worldmap_show = 0;
        }
        return 0;
    }
    case WM_CLOSE:
        destroy_worldmap();
        worldmap_show = 0;
        return 0;
    case WM_MOUSEMOVE: {
        if (!proj_open) return 0;
        POINT p = map_point(hwnd, lp);
        if (dragging) {
            pan_worldmap(hwnd, p.x, p.y);
        } else if (boxing) {
            // Erase, move, draw: corner may change only between the two calls.
            invert_box(hwnd);
            corner = p;
            invert_box(hwnd);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        end_giline_edit(hwnd);
        on_lbuttondown(hwnd, lp);
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = 0;
            free_cursor(hwnd);
        }
        activate_main();
        return 0;
    case WM_RBUTTONDOWN:
        end_giline_edit(hwnd);
        on_rbuttondown(hwnd, lp);
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

void create_worldmap()
{
    if (hwnd_worldmap) return;
    // Clamped as copies, so the stored place is not overwritten here.
    int x = worldmap_x, y = worldmap_y, w = worldmap_width, h = worldmap_height;
    clamp_toworkarea(&x, &y, w, h);
    // on_create sets hwnd_worldmap during this call; the returned handle only tells whether it
    // worked.
    HWND map = pl_create_window(WS_EX_NOACTIVATE, "PLNR:WORLDMAP", "Map", WS_POPUP | WS_CAPTION | WS_THICKFRAME, x,
                                y, w, h, hwnd_main, nullptr, nullptr);
    if (!map) return;
    pl_show_window(map, SW_SHOWNOACTIVATE);
    activate_main();
}

void destroy_worldmap()
{
    if (hwnd_worldmap) pl_destroy_window(hwnd_worldmap);
}

void show_worldmap(int show)
{
    if (hwnd_worldmap) pl_show_window(hwnd_worldmap, show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void enable_worldmap(int enable)
{
    if (hwnd_worldmap) pl_enable_window(hwnd_worldmap, enable ? 1 : 0);
}
// Initializing the constant sets the hook at program start; the comma expression then yields true.
const bool worldmap_hooked = (enable_worldmap_hook = enable_worldmap, true);

void repaint_worldmap()
{
    if (hwnd_worldmap && worldmap_show == 1) paint_worldmap(hwnd_worldmap);
}

void ensure_worldmap()
{
    if (worldmap_show != 1) return;
    if (hwnd_worldmap) paint_worldmap(hwnd_worldmap);
    else create_worldmap();
}

void dock_worldmap(HWND wnd, int corner_no)
{
    if (!wnd || corner_no < 0 || corner_no > 3) return;
    RECT r, bar{};
    pl_get_window_rect(wnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top, x = r.left, y = r.top;
    switch (corner_no) {
    case 0:
    case 1:
        if (!hwnd_vscrollback) return;
        pl_get_window_rect(hwnd_vscrollback, &bar);
        // Flush against the scroll bar: with its left edge at 800, a window 200 wide goes to x
        // 600. These are screen coordinates, so wnd has to be a top-level window.
        x = bar.left - w;
        y = corner_no == 0 ? bar.top : bar.bottom - h;
        break;
    case 2:
        if (!hwnd_toolbar) return;
        pl_get_window_rect(hwnd_toolbar, &bar);
        x = bar.right;
        y = bar.top + 1;
        break;
    case 3:
        if (!hwnd_hscrollback) return;
        pl_get_window_rect(hwnd_hscrollback, &bar);
        x = bar.left;
        y = bar.top - h;
        break;
    }
    pl_move_window(wnd, x, y, w, h, TRUE);
    if (wnd == hwnd_worldmap) {
        paint_worldmap(wnd);
    } else {
        pl_invalidate_rect(wnd, nullptr, 1);
        pl_update_window(wnd);
    }
}
