// Drawing the map and turning map pixels into views.
#include <algorithm>

#include "model/project.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/settings.h"
#include "view/clearview.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/scroll.h"
#include "view/scrolllist.h"
#include "view/underlay.h"
#include "view/viewtarget.h"
#include "view/worldmap.h"
#include "view/worldmap_state.h"

// Paints the map and turns map pixels into view windows. The pixel area and the scroll size give
// the world window the map shows, and painting, panning and zooming all go through that scale.
// Painting borrows the global drawing target and view, draws into worldmap_bitmap, gives them back
// and then has the window copy the bitmap. Panning and box zooming work out a window, move it
// inside the map's world and pass it to set_view, which redraws the main view.
int worldmap_area(HWND map, int *w, int *h)
{
    RECT c{};
    if (map) pl_get_client_rect(map, &c);
    *w = c.right - c.left;
    *h = c.bottom - c.top - WORLDMAP_STRIPTOP;
    // Both sizes are set even when the result is 0: a null map gives 0 and -24.
    return *w > 0 && *h > 0 ? 1 : 0;
}

int worldmap_scale(int w, int h, double sx, double sy, VIEWWIN *out)
{
    // Written as !(sx > 0.0) so that a NaN is refused too.
    if (w <= 0 || h <= 0 || !(sx > 0.0) || !(sy > 0.0)) return 0;
    // The larger scale wins, so the whole drawing fits: 1000 x 800 on 200 x 100 pixels gives 5 and
    // 8, and the window becomes 1600 x 800.
    double fx = sx / w, fy = sy / h;
    if (fx >= fy) *out = VIEWWIN{sx, h * fx, 0.0, 0.0};
    else *out = VIEWWIN{w * fy, sy, 0.0, 0.0};
    return 1;
}

namespace {

int map_scale(HWND map, int *w, int *h, VIEWWIN *m)
{
    return worldmap_area(map, w, h) && worldmap_scale(*w, *h, scroll_state.sizex, scroll_state.sizey, m);
}

// Keeps [lo, hi] inside [0, limit] by moving it, span kept.
void clamp_span(double *hi, double *lo, double limit)
{
    // With limit 100, 90 to 120 becomes 70 to 100. A span wider than the limit ends up starting at
    // 0 and passes the limit: -20 to 130 becomes 0 to 150.
    if (*hi > limit) {
        *lo -= *hi - limit;
        *hi = limit;
    }
    if (*lo < 0.0) {
        *hi -= *lo;
        *lo = 0.0;
    }
}

void set_view(double xmax, double ymax, double xmin, double ymin)
{
    view_xmax = xmax;
    view_ymax = ymax;
    view_xmin = xmin;
    view_ymin = ymin;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    // The drawing is unchanged: the bars follow without reading the project.
    place_scrollthumbs();
    redraw_view(1);
}

void prepare(HDC dc)
{
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    pl_set_bk_mode(dc, TRANSPARENT);
}

// The kept view as a rectangle on the map: inverted, so that it shows
// black on a white background and white on a black one.
void draw_viewrect(HDC dc, const VIEWWIN &v)
{
    int l, t, r, b;
    // World x runs from right to left on the map and y downwards, so xmax goes with the left edge
    // and ymin with the top.
    worldtoscreen(v.xmax, v.ymin, &l, &t);
    worldtoscreen(v.xmin, v.ymax, &r, &b);
    int oldrop;
    if (plan_shown) {
        // over a plan image a filled mix keeps the image visible
        HGDIOBJ oldpen = pl_select_object(dc, pl_get_stock_object(NULL_PEN));
        HGDIOBJ oldbrush = pl_select_object(dc, palette_brush[2]);
        oldrop = pl_set_rop2(dc, R2_NOTXORPEN);
        pl_rectangle(dc, l, t, r + 1, b + 1);
        pl_select_object(dc, oldpen);
        pl_select_object(dc, oldbrush);
    } else {
        bool black = screen == 0;
        HPEN pen = pl_create_pen(PS_DOT, 1, black ? RGB(255, 255, 255) : RGB(0, 0, 0));
        HGDIOBJ oldpen = pl_select_object(dc, pen);
        HGDIOBJ oldbrush = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
        // XOR with white turns black pixels white; NOTXOR with black turns white pixels black.
        oldrop = pl_set_rop2(dc, black ? R2_XORPEN : R2_NOTXORPEN);
        pl_rectangle(dc, l, t, r + 1, b + 1);
        pl_select_object(dc, oldpen);
        pl_select_object(dc, oldbrush);
        // Deleted only after the old pen is back, as GDI does not delete a selected pen.
        pl_delete_object(pen);
    }
    pl_set_rop2(dc, oldrop ? oldrop : R2_COPYPEN);
}

}  // namespace

long worldmap_pictures = 0;

namespace {

// The map's picture below the view's rectangle, and what it shows: while
// these stay, a key that moves the view only moves the rectangle over it.
// A plan image's background is not kept (it is the underlay's own cached
// picture, which changes without the list).
struct PICTUREKEY {
    int w, h, screen, border;
    VIEWWIN m;
    unsigned long list;
};
HBITMAP picture = nullptr;
// Has a meaning only while picture is not null.
PICTUREKEY picture_key;

bool same_key(const PICTUREKEY &a, const PICTUREKEY &b)
{
    return a.w == b.w && a.h == b.h && a.screen == b.screen && a.border == b.border && a.m.xmax == b.m.xmax &&
           a.m.ymax == b.m.ymax && a.m.xmin == b.m.xmin && a.m.ymin == b.m.ymin && a.list == b.list;
}

// Copies w x h between the map's bitmap (in dc) and the kept picture.
void copy_picture(HDC dc, int w, int h, bool keep)
{
    HDC mem = pl_create_compatible_dc(dc);
    HGDIOBJ old = pl_select_object(mem, picture);
    if (keep) pl_bit_blt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    else pl_bit_blt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    pl_select_object(mem, old);
    pl_delete_dc(mem);
}

}  // namespace

void forget_worldmap_picture()
{
    if (picture) pl_delete_object(picture);
    picture = nullptr;
}

void paint_worldmap(HWND map)
{
    if (!map || !worldmap_bitmap) return;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    VIEWTARGET kept;
    borrow_viewtarget(&kept);
    // Kept apart from the borrowed target and put back by hand at the end.
    int device = output_device, bbonly = backbuffer_only(0, 0);

    draw_hdc = pl_get_dc(map);
    if (draw_hdc) prepare(draw_hdc);
    back_hdc = pl_create_compatible_dc(draw_hdc);
    HGDIOBJ oldbitmap = pl_select_object(back_hdc, worldmap_bitmap);
    prepare(back_hdc);
    // Drawing goes to the bitmap alone, so the window never shows a half-drawn map.
    backbuffer_only(1, 1);

    int w, h;
    VIEWWIN m;
    if (worldmap_area(map, &w, &h)) {
        RECT area{0, 0, w, h};
        int c = screen >= 0 && screen < PALETTE_COLORS ? screen : 0;
        bool mapped = proj_open && map_scale(map, &w, &h, &m);
        PICTUREKEY key{w, h, screen, border_mode, mapped ? m : VIEWWIN{}, scrolllist_changes};
        // All three must hold besides the key: a scale exists, no plan image is shown and a
        // picture was kept.
        bool reuse = mapped && !plan_shown && picture && same_key(key, picture_key);
        if (!reuse) pl_fill_rect(back_hdc, &area, palette_brush[c]);
        if (mapped) {
            draw_left = 0;
            draw_top = 0;
            draw_right = w;
            draw_bottom = h;
            // The drawing calls below use the global view, so it becomes the map's window until
            // return_viewtarget.
            view_xmax = m.xmax;
            view_ymax = m.ymax;
            view_xmin = m.xmin;
            view_ymin = m.ymin;
            set_worldwindow(&m.xmax, &m.ymax, &m.xmin, &m.ymin);
            output_device = OUT_SCREEN;
            if (reuse) {
                copy_picture(back_hdc, w, h, false);
            } else {
                if (plan_shown) {
                    if (draw_viewbackground_hook) draw_viewbackground_hook(back_hdc);
                } else {
                    shade_drawinglimits(back_hdc);
                    draw_drawinglimits(back_hdc);
                }
                replay_scrollshapes();
                worldmap_pictures++;
                forget_worldmap_picture();
                if (!plan_shown && (picture = pl_create_compatible_bitmap(back_hdc, w, h))) {
                    // Copied before the view's rectangle is drawn, so the kept picture stays free
                    // of it. If the bitmap could not be made, picture is null and the next paint
                    // draws everything.
                    copy_picture(back_hdc, w, h, true);
                    picture_key = key;
                }
            }
            draw_viewrect(back_hdc, kept.view);
        }
    }

    pl_select_object(back_hdc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(back_hdc, pl_get_stock_object(NULL_BRUSH));
    // A bitmap can be in only one DC at a time, and invert_box selects this one too.
    pl_select_object(back_hdc, oldbitmap);
    pl_delete_dc(back_hdc);
    if (draw_hdc) pl_release_dc(map, draw_hdc);
    return_viewtarget(&kept);
    output_device = device;
    backbuffer_only(1, bbonly);
    pl_invalidate_rect(map, nullptr, 0);
    pl_update_window(map);
    pl_set_cursor(cursor);
}

int pan_worldmap(HWND map, int px, int py)
{
    int w, h;
    VIEWWIN m;
    if (!map_scale(map, &w, &h, &m)) return 0;
    // On a map 200 pixels wide showing 1000 units, pixel 50 is x 750, because x counts from the
    // right.
    double cx = (1.0 - (double)px / w) * m.xmax, cy = (double)py / h * m.ymax;
    double hw = (view_xmax - view_xmin) / 2.0, hh = (view_ymax - view_ymin) / 2.0;
    double xmax = cx + hw, xmin = cx - hw, ymax = cy + hh, ymin = cy - hh;
    clamp_span(&xmax, &xmin, m.xmax);
    clamp_span(&ymax, &ymin, m.ymax);
    // Dragging on against an edge gives the same window again and costs no redraw.
    if (xmax == view_xmax && xmin == view_xmin && ymax == view_ymax && ymin == view_ymin) return 0;
    set_view(xmax, ymax, xmin, ymin);
    return 1;
}

void zoom_worldmapbox(HWND map, int x1, int y1, int x2, int y2)
{
    int w, h;
    VIEWWIN m;
    if (!map_scale(map, &w, &h, &m)) return;
    int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    // The right pixel gives the smaller x: pixels 50 to 100 of 200 over 1000 units give 500 to
    // 750.
    double xmin = (1.0 - (double)right / w) * m.xmax, xmax = (1.0 - (double)left / w) * m.xmax;
    double ymin = (double)top / h * m.ymax, ymax = (double)bottom / h * m.ymax;
    // Works on local values, so a refusal leaves the view as it was.
    if (!fixaspect(&xmax, &ymax, &xmin, &ymin)) return;
    clamp_span(&xmax, &xmin, m.xmax);
    clamp_span(&ymax, &ymin, m.ymax);
    set_view(xmax, ymax, xmin, ymin);
}
