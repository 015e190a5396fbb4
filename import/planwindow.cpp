/*
 * Runs the viewer window that follows the cursor over the plan image. track_planwindow turns a
 * world point into the image pixel planwin_cx, planwin_cy and repaints at once; the paint message
 * then has paint_planwindow compose tiles and crosshair in a memory bitmap and copy it out in one
 * step. hwnd_plan is set while the window is being created, and the functions test it to see
 * whether there is a viewer. The class has to be registered before create_planwindow runs.
 */
#include "import/planwindow.h"

#include <algorithm>

#include "import/planbracket.h"
#include "import/planimage.h"
#include "import/planplace.h"
#include "model/project.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/messages.h"
#include "services/settings.h"
#include "view/transform.h"
#include "view/worldmap.h"

int planwin_cx, planwin_cy;

namespace {

HMENU corner_menu;

// Hands the activation back after creation, moves and clicks, so typing keeps going to the main
// window.
void activate_main()
{
    if (hwnd_main && pl_is_window(hwnd_main)) pl_set_active_window(hwnd_main);
}

void repaint()
{
    // No erase is needed, as painting covers the whole client area; erasing first would flicker
    // with each mouse move.
    pl_invalidate_rect(hwnd_plan, nullptr, FALSE);
    pl_update_window(hwnd_plan);
}

// The visible part of each tile copied one pixel for one, image pixel
// (l, t) at the window's top-left.
void paint_tiles(HDC mem, int l, int t, int o, int v)
{
    HDC src = pl_create_compatible_dc(mem);
    for (const PLANTILE *p = plan_image.tiles; p; p = p->next) {
        // l, t, o and v are inclusive edges in image pixels. Tiles wholly outside them, or without
        // a bitmap, are passed over.
        if (p->x1 < l || o < p->x0 || p->y1 < t || v < p->y0 || !p->bitmap) continue;
        // The overlap is worked out in the tile's own pixels. With l 100 and o 299, a tile at x 80
        // to 179 gives sl 20 and sr 99, so 80 columns are copied to window x 0.
        int sl = std::max(l - p->x0, 0), st = std::max(t - p->y0, 0);
        int sr = std::min(p->x1 - p->x0, o - p->x0), sb = std::min(p->y1 - p->y0, v - p->y0);
        HGDIOBJ old = pl_select_object(src, p->bitmap);
        pl_bit_blt(mem, sl + p->x0 - l, st + p->y0 - t, sr - sl + 1, sb - st + 1, src, sl, st, SRCCOPY);
        // Each tile's bitmap is deselected again, since GDI will not delete a bitmap that is still
        // selected into a DC.
        pl_select_object(src, old);
    }
    pl_delete_dc(src);
}

void on_create(HWND hwnd)
{
    hwnd_plan = hwnd;
    corner_menu = pl_create_popup_menu();
    // The order matters: commands 100 to 103 reach dock_worldmap as corners 0 to 3, and 104 hides
    // the window.
    const char *items[] = {"Upper-&Right", "L&ower-Right", "Upper-&Left", "Lo&wer-Left", "&Close"};
    for (int i = 0; i < 5; i++) pl_append_menu(corner_menu, MF_STRING, 100 + i, items[i]);
    activate_main();
}

void on_destroy(HWND hwnd)
{
    keep_windowplace(hwnd, &planwindow_x, &planwindow_y, &planwindow_width, &planwindow_height);
    if (hwnd_plan == hwnd) hwnd_plan = nullptr;
    if (corner_menu) pl_destroy_menu(corner_menu);
    corner_menu = nullptr;
}

void hide()
{
    // Clearing the setting keeps later show_planwindow(1) calls from bringing the viewer back. The
    // window itself stays, ready to be shown again.
    planwindow_show = 0;
    if (hwnd_plan) pl_show_window(hwnd_plan, SW_HIDE);
}

}  // namespace

void register_planwindow()
{
    register_ownwindow_class("PLNR:PLAN", PlanWndProc, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
}

void create_planwindow()
{
    if (!hwnd_plan) {
        // Corrects the saved position itself, so a place that is no longer on the screen does not
        // come back.
        clamp_toworkarea(&planwindow_x, &planwindow_y, planwindow_width, planwindow_height);
        pl_create_window(0, "PLNR:PLAN", "Plan Image", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_DLGFRAME | WS_THICKFRAME, planwindow_x,
                         planwindow_y, planwindow_width, planwindow_height, hwnd_main, nullptr, nullptr);
    }
    activate_main();
}

void destroy_planwindow()
{
    if (hwnd_plan) pl_destroy_window(hwnd_plan);
    hwnd_plan = nullptr;
}

// The modes and the scroll-back bar reach the viewer through these.
const bool planwindow_hooked = (track_planwindow_hook = track_planwindow, show_planwindow_hook = show_planwindow, true);

int show_planwindow(int show)
{
    if (!hwnd_plan) return 0;
    if (show == 1) {
        if (planwindow_show != 1) return 0;
        // The extents are fetched only to learn whether there are any; their values are not used.
        double a, b, c, d;
        if (!get_planextents(&a, &b, &c, &d)) return 0;
        return pl_show_window(hwnd_plan, SW_SHOWNOACTIVATE);
    }
    return pl_show_window(hwnd_plan, SW_HIDE);
}

void track_planwindow(double x, double y)
{
    if (!hwnd_plan) return;
    if (plan_image.loaded) {
        const PLANPLACE &p = plan_place;
        // Image columns run against world x: xmax is column 0. With x from 0 to 200 and an image
        // 1000 wide, x 150 gives column 250. Rows run with world y from ymin. A cursor beside the
        // image gives a pixel outside it, where only background is painted.
        planwin_cx = (int)((p.xmax - x) * plan_image.width / (p.xmax - p.xmin));
        planwin_cy = (int)((y - p.ymin) * plan_image.height / (p.ymax - p.ymin));
    }
    // Also done without an image, which leaves the background and the crosshair.
    repaint();
}

void track_planwindow_mouse(LPARAM lp)
{
    pnt w = mouse_world(lp);
    track_planwindow(w.x, w.y);
}

void paint_planwindow(HWND hwnd, HDC hdc)
{
    RECT c;
    pl_get_client_rect(hwnd, &c);
    int w = c.right, h = c.bottom;
    if (w <= 0 || h <= 0) return;
    HDC mem = pl_create_compatible_dc(hdc);
    HBITMAP bmp = pl_create_compatible_bitmap(hdc, w, h);
    HGDIOBJ oldbmp = pl_select_object(mem, bmp);
    HGDIOBJ oldpen = pl_select_object(mem, palette_pen[0][screen]);
    HGDIOBJ oldbrush = pl_select_object(mem, palette_brush[screen]);
    pl_rectangle(mem, 0, 0, w, h);
    // The tracked pixel falls on the crosshair: in a window 201 wide cx is 100, and the columns
    // shown run from planwin_cx - 100 to planwin_cx + 100.
    int cx = (w - 1) / 2, cy = (h - 1) / 2;
    if (plan_image.loaded) paint_tiles(mem, planwin_cx - cx, planwin_cy - cy, planwin_cx + w - cx - 1, planwin_cy + h - cy - 1);
    pl_select_object(mem, palette_pen[0][8]);
    // The crosshair is combined with the pixels under it instead of covering them, so the plan
    // still shows through.
    int oldrop = pl_set_rop2(mem, R2_NOTXORPEN);
    pl_move_to(mem, 0, cy, nullptr);
    // A GDI line leaves out its end point, so drawing to w reaches the last column, w - 1.
    pl_line_to(mem, w, cy);
    pl_move_to(mem, cx, 0, nullptr);
    pl_line_to(mem, cx, h);
    pl_set_rop2(mem, oldrop);
    pl_bit_blt(hdc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    // The old objects go back first, so that the bitmap is free to be deleted.
    pl_select_object(mem, oldbrush);
    pl_select_object(mem, oldpen);
    pl_select_object(mem, oldbmp);
    pl_delete_object(bmp);
    pl_delete_dc(mem);
}

LRESULT PlanWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_MOVE: activate_main(); return 0;
    case WM_SIZE:
        // repaint works on hwnd_plan, so a size message for another window of this class is
        // ignored.
        if (hwnd == hwnd_plan) repaint();
        return 0;
    case WM_ACTIVATE:
        // A selector-bar box being edited takes its text first.
        if (LOWORD(wp) != WA_INACTIVE && giline_editing && hwnd_giline)
            pl_send_message(hwnd_giline, WM_GIENTER, 0, (LPARAM)hwnd);
        return 0;
    case WM_PAINT: paint_window(hwnd, paint_planwindow); return 0;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id >= 100 && id <= 103)
            dock_worldmap(hwnd, id - 100);
        else if (id == 104)
            hide();
        return 0;
    }
    // Default handling would destroy the window; closing only hides it.
    case WM_CLOSE: hide(); return 0;
    case WM_RBUTTONDOWN:
        if (proj_open && corner_menu) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            // The message carries client coordinates, while the menu is placed in screen
            // coordinates.
            pl_client_to_screen(hwnd, &p);
            pl_track_popup_menu(corner_menu, TPM_LEFTBUTTON, p.x, p.y, hwnd);
        }
        activate_main();
        return 0;
    case WM_LBUTTONDOWN: activate_main(); return 0;
    case WM_DESTROY: on_destroy(hwnd); return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
