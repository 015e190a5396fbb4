/*
 * Paints the bare view, running one sequence on the window's context and on the back buffer, from
 * the background up to the limit lines, so that later steps lie over earlier ones. The limits are
 * world coordinates turned into pixels first; world x grows to the left on the screen and world y
 * downwards, so the largest x gives the left edge. Each step puts back the pens, brushes, fonts
 * and text settings it found in the context.
 */
#include "view/clearview.h"

#include <algorithm>
#include <cstring>

#include "model/project.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"
#include "view/underlay.h"

namespace {

enum { LIGHT_GRAY = 2, RED = 4, YELLOW = 14 };

const char limit_label[] = "DRAWING LIMIT: DO NOT ENCROACH!";
const int label_margin = 10;

POINT pixel(double x, double y)
{
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    return POINT{px, py};
}

void fill_background(HDC dc)
{
    // The index is checked before it reaches the palette arrays; a value outside 0 to
    // PALETTE_COLORS - 1 falls back to entry 0.
    int c = (screen >= 0 && screen < PALETTE_COLORS) ? screen : 0;
    HGDIOBJ oldbrush = pl_select_object(dc, palette_brush[c]);
    HGDIOBJ oldpen = pl_select_object(dc, palette_pen[0][c]);
    // GDI leaves out the right and bottom edges of a rectangle, so the + 1 is what covers
    // draw_right and draw_bottom themselves.
    pl_rectangle(dc, draw_left, draw_top, draw_right + 1, draw_bottom + 1);
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    pl_move_to(dc, x1, y1, nullptr);
    pl_line_to(dc, x2, y2);
}

// A limit segment as a double line one pixel either side of it.
void vsegment(HDC dc, int px, int from, int to)
{
    line(dc, px - 1, from, px - 1, to);
    line(dc, px + 1, from, px + 1, to);
}

void hsegment(HDC dc, int py, int from, int to)
{
    line(dc, from, py - 1, to, py - 1);
    line(dc, from, py + 1, to, py + 1);
}

HFONT label_font(int escapement)
{
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = 14;
    lf.lfWidth = 7;
    // Both angles are in tenths of a degree, so 900 makes text that reads upwards. They are kept
    // equal because GDI's default graphics mode expects that.
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfWeight = 100;
    std::strcpy(lf.lfFaceName, "Courier New");
    return pl_create_font_indirect(&lf);
}

void label(HDC dc, int escapement, int x, int y)
{
    HFONT font = label_font(escapement);
    HGDIOBJ oldfont = pl_select_object(dc, font);
    UINT oldalign = pl_set_text_align(dc, TA_LEFT | TA_TOP);
    int oldmode = pl_set_bk_mode(dc, TRANSPARENT);
    pl_text_out(dc, x, y, limit_label, (int)std::strlen(limit_label));
    pl_set_bk_mode(dc, oldmode);
    pl_set_text_align(dc, oldalign);
    pl_select_object(dc, oldfont);
    pl_delete_object(font);
}

SIZE label_extent(HDC dc, int escapement)
{
    // The extent is measured along the text whatever the escapement, so cx is the length of the
    // label and cy its height for the upright label too.
    HFONT font = label_font(escapement);
    HGDIOBJ oldfont = pl_select_object(dc, font);
    SIZE sz = {0, 0};
    pl_get_text_extent(dc, limit_label, (int)std::strlen(limit_label), &sz);
    pl_select_object(dc, oldfont);
    pl_delete_object(font);
    return sz;
}

}  // namespace

void shade_drawinglimits(HDC dc)
{
    if (!proj_open || border_mode) return;
    COLORREF shade = screen == LIGHT_GRAY ? RGB(120, 120, 120) : RGB(168, 168, 168);
    // Pen and brush share one colour, so the rectangles get no visible outline.
    HPEN pen = pl_create_pen(PS_SOLID, 1, shade);
    HBRUSH brush = pl_create_solid_brush(shade);
    HGDIOBJ oldpen = pl_select_object(dc, pen);
    HGDIOBJ oldbrush = pl_select_object(dc, brush);

    // The strip beyond the x limit takes the full height of the view. With x from 14000 to 16000
    // and y from 9000 to 11000 it covers x 15000 to 16000.
    if (view_xmax >= DRAWLIMIT_X) {
        POINT a = pixel(view_xmax, view_ymin);
        POINT b = pixel(std::max(view_xmin, DRAWLIMIT_X), view_ymax);
        pl_rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
    }
    // The strip beyond the y limit stops at the x limit, because the first strip has the corner
    // already. In the same view it covers x 14000 to 15000 and y 10000 to 11000.
    if (view_ymax >= DRAWLIMIT_Y && view_xmin <= DRAWLIMIT_X) {
        POINT a = pixel(std::min(view_xmax, DRAWLIMIT_X), std::max(view_ymin, DRAWLIMIT_Y));
        POINT b = pixel(view_xmin, view_ymax);
        pl_rectangle(dc, a.x, a.y, b.x + 1, b.y + 1);
    }

    // The old objects go back first, since GDI objects must not be deleted while a context still
    // has them selected.
    pl_select_object(dc, oldbrush);
    pl_select_object(dc, oldpen);
    pl_delete_object(brush);
    pl_delete_object(pen);
}

void draw_drawinglimits(HDC dc)
{
    if (!proj_open || border_mode) return;
    int colour = screen == RED ? YELLOW : RED;
    HGDIOBJ oldpen = pl_select_object(dc, palette_pen[0][colour]);
    COLORREF oldtext = pl_set_text_color(dc, palette_rgb[colour]);
    const int m = label_margin;

    if (view_xmax >= DRAWLIMIT_X && view_xmin <= DRAWLIMIT_X) {
        POINT top = pixel(DRAWLIMIT_X, view_ymin);
        POINT bottom = pixel(DRAWLIMIT_X, std::min(view_ymax, DRAWLIMIT_Y));
        int px = top.x, py1 = top.y, py2 = bottom.y;
        SIZE sz = label_extent(dc, 900);
        // The line is broken for the label only if text and margins fit. With cx 217 and the line
        // from 0 to 400, mid is 200, the parts run 0 to 82 and 318 to 400, and the text starts at
        // 308 and climbs to about 91.
        if (sz.cx + 2 * m < py2 - py1) {
            int mid = (py1 + py2) / 2;
            vsegment(dc, px, py1, mid - sz.cx / 2 - m);
            vsegment(dc, px, mid + sz.cx / 2 + m, py2);
            label(dc, 900, px - sz.cy / 2, mid + sz.cx / 2);
        } else {
            vsegment(dc, px, py1, py2);
        }
    }
    if (view_ymax >= DRAWLIMIT_Y && view_ymin <= DRAWLIMIT_Y) {
        POINT right = pixel(view_xmin, DRAWLIMIT_Y);
        POINT left = pixel(std::min(view_xmax, DRAWLIMIT_X), DRAWLIMIT_Y);
        int px1 = right.x, px2 = left.x, py = right.y;
        SIZE sz = label_extent(dc, 0);
        if (sz.cx + 2 * m < px1 - px2) {
            int mid = (px1 + px2) / 2;
            hsegment(dc, py, px1, mid + sz.cx / 2 + m);
            hsegment(dc, py, mid - sz.cx / 2 - m, px2);
            label(dc, 0, mid - sz.cx / 2, py - sz.cy / 2);
        } else {
            hsegment(dc, py, px1, px2);
        }
    }

    pl_set_text_color(dc, oldtext);
    pl_select_object(dc, oldpen);
}

void clear_view()
{
    HDC dcs[2] = {backbuffer_only(0, 0) ? nullptr : draw_hdc, back_hdc};
    for (HDC dc : dcs) {
        if (!dc) continue;
        fill_background(dc);
        shade_drawinglimits(dc);
        // The plan image goes over the shading but under the limit lines, which would otherwise be
        // hidden by it.
        if (!border_mode && plan_shown == 1 && draw_planimage_hook) draw_planimage_hook(dc);
        draw_drawinglimits(dc);
    }
}
