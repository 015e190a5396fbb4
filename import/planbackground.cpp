// The world map repaints on every scroll and zoom of the view; drawing the
// plan's tiles each time would be slow, so its background is kept.
#include "import/plandraw.h"
#include "services/gdiobjs.h"
#include "services/settings.h"
#include "view/clearview.h"
#include "view/transform.h"

int plan_bgrebuilds = 0;

namespace {

// Exact comparison works because the cache holds copies of an earlier window: an unchanged view
// matches to the last bit, and the smallest scroll does not.
int same_window(const PLANBGCACHE &c, const VIEWWIN &w)
{
    return c.xmax == w.xmax && c.ymax == w.ymax && c.xmin == w.xmin && c.ymin == w.ymin;
}

void rebuild(HDC hdc, int colour)
{
    HDC mem = pl_create_compatible_dc(hdc);
    if (!mem) return;
    HGDIOBJ oldbmp = pl_select_object(mem, plan_bgcache.bitmap);
    HGDIOBJ oldbrush = pl_select_object(mem, palette_brush[colour]);
    HGDIOBJ oldpen = pl_select_object(mem, palette_pen[0][colour]);
    pl_rectangle(mem, draw_left, draw_top, draw_right + 1, draw_bottom + 1);
    pl_select_object(mem, oldbrush);
    pl_select_object(mem, oldpen);
    // Painted from back to front: the image goes over the shading, and the limit lines over both.
    shade_drawinglimits(mem);
    draw_planimage(mem);
    draw_drawinglimits(mem);
    // A bitmap can be selected into only one context at a time, so it is released here before
    // draw_viewbackground selects it for the copy.
    pl_select_object(mem, oldbmp);
    pl_delete_dc(mem);
    plan_bgrebuilds++;
}

}  // namespace

void draw_viewbackground(HDC hdc)
{
    PLANBGCACHE &c = plan_bgcache;
    int colour = screen >= 0 && screen < PALETTE_COLORS ? screen : 0;
    VIEWWIN w;
    get_worldwindow(&w);
    // Both edges belong to the rectangle: 0 to 799 is 800 pixels wide.
    int width = draw_right - draw_left + 1, height = draw_bottom - draw_top + 1;
    if (width <= 0 || height <= 0) return;
    int resized = !c.bitmap || c.left != draw_left || c.top != draw_top || c.right != draw_right ||
                  c.bottom != draw_bottom;
    if (resized) {
        // The new bitmap is made before the old one is deleted, so a failure leaves the cache as
        // it was.
        HBITMAP fresh = pl_create_compatible_bitmap(hdc, width, height);
        if (!fresh) return;
        if (c.bitmap) pl_delete_object(c.bitmap);
        c.bitmap = fresh;
    }
    // A fresh bitmap holds no picture yet, so a resize forces drawing whatever the other tests
    // say.
    if (resized || c.dirty || c.colour != colour || !same_window(c, w)) rebuild(hdc, colour);
    HDC mem = pl_create_compatible_dc(hdc);
    if (!mem) return;
    HGDIOBJ oldbmp = pl_select_object(mem, c.bitmap);
    pl_bit_blt(hdc, draw_left, draw_top, width, height, mem, 0, 0, SRCCOPY);
    pl_select_object(mem, oldbmp);
    pl_delete_dc(mem);
    c.colour = colour;
    c.left = draw_left, c.top = draw_top, c.right = draw_right, c.bottom = draw_bottom;
    c.xmax = w.xmax, c.ymax = w.ymax, c.xmin = w.xmin, c.ymin = w.ymin;
    c.dirty = 0;
}
