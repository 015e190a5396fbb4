/*
 * Draws the DXF underlay by walking dxf_list once, leaving its nodes unchanged and adding the
 * caller's offset to every position. Pen and raster mode are chosen before the walk, then each
 * node is put on the scroll list in world units and drawn on the screen. Points, arc middles and
 * texts go through the helpers, so a marked spot and its scroll entry come from the same
 * coordinates.
 */
#include <cstring>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/transform.h"

static void point_and_cross(double x, double y)
{
    // The scroll list gets the world point, while the cross is drawn around its pixel and so keeps
    // its size at any zoom.
    pnt p = {x, y};
    add_scroll_point(&p);
    int px, py;
    worldtoscreen(x, y, &px, &py);
    draw_pointcross(px, py);
}

void dxf_arcmiddle(const DXFENT *e, double dx, double dy, pnt *out)
{
    pnt c = {e->x1 + dx, e->y1 + dy};
    // The sweep is brought into one turn before it is halved, so an arc across 0 works: from 350
    // to 10 the sweep is 20, half is 10, and 350 + 10 = 360 is the direction of 0. Halving the
    // plain difference would land on the far side.
    double m = ma_mod360(ma_mod360(e->angle2 - e->angle1 + 360) / 2 + e->angle1);
    ma_polarpnt(out, &c, e->x2, m);
}

static void draw_text(const DXFENT *e, double dx, double dy, int mode)
{
    LOGFONT lf;
    init_logfont(&lf, 1);
    lf.lfWeight = 100;
    double h = e->x2;
    lf.lfWidth = prop_pixels(view_xmax - view_xmin, h, draw_right - draw_left);
    lf.lfHeight = prop_pixels(view_ymax - view_ymin, h, draw_bottom - draw_top);
    // For a text, x2 is the height in world units and y2 the rotation in degrees. A LOGFONT wants
    // tenths of a degree, so 30 becomes 300.
    lf.lfEscapement = lf.lfOrientation = (int)(e->y2 * 10);
    HFONT font = pl_create_font_indirect(&lf);
    if (!font) return;
    COLORREF colour = ret_colorref(mode == -1 ? screen : importdxf);
    COLORREF oldcolour = scr_settextcolor(colour);
    if (back_hdc) pl_set_text_color(back_hdc, colour);
    int bk = scr_setbkmode(TRANSPARENT);
    UINT align = scr_settextalign(TA_LEFT | TA_BOTTOM);
    HGDIOBJ oldw = draw_hdc ? pl_select_object(draw_hdc, font) : nullptr;
    HGDIOBJ oldb = back_hdc ? pl_select_object(back_hdc, font) : nullptr;
    pnt at = {e->x1 + dx, e->y1 + dy};
    add_scroll_str_proportional(&at, e->text, h, (int)(e->y2 * 10), 0, -1);
    int px, py;
    worldtoscreen(at.x, at.y, &px, &py);
    scr_textout(px, py, e->text, (int)strlen(e->text));
    // The old fonts go back before the delete, since a font must not be deleted while a device
    // context still has it selected.
    if (draw_hdc) pl_select_object(draw_hdc, oldw);
    if (back_hdc) pl_select_object(back_hdc, oldb);
    scr_settextalign(align);
    scr_setbkmode(bk);
    scr_settextcolor(oldcolour);
    if (back_hdc) pl_set_text_color(back_hdc, oldcolour);
    pl_delete_object(font);
}

void draw_dxfimage(double dx, double dy, int mode, int wide)
{
    int xorwas = 0;
    if (mode == 1) {
        set_drawclass(DRAW_CONTRAST, wide);
        xorwas = scr_xormode(1);
    } else {
        set_drawclass(mode == -1 ? DRAW_BACKGROUND : DRAW_IMPORTDXF, wide);
    }
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        double x = e->x1 + dx, y = e->y1 + dy;
        switch (e->type) {
        case DXF_LINE: {
            pnt a = {x, y}, b = {e->x2 + dx, e->y2 + dy};
            add_scroll_line(&a, &b);
            scr_wline(a.x, a.y, b.x, b.y);
            break;
        }
        case DXF_POINT: point_and_cross(x, y); break;
        case DXF_CIRCLE: {
            double r = e->x2;
            pnt c = {x, y};
            add_scroll_circle(&c, r, 0, 0);
            int x0, y0, x1, y1;
            worldtoscreen(x + r, y - r, &x0, &y0);
            worldtoscreen(x - r, y + r, &x1, &y1);
            int w = x1 > x0 ? x1 - x0 : x0 - x1, h = y1 > y0 ? y1 - y0 : y0 - y1;
            // Width and height are in pixels. A circle under 5 either way is drawn as a small
            // square, but keeps its true radius on the scroll list.
            if (w < 5 || h < 5) {
                scr_wsquare(x, y, 1);
            } else {
                scr_wmoveto(x, y);
                scr_circleatpos(r);
            }
            point_and_cross(x, y);
            // The four quadrant points are added only when the diameter exceeds dpsqr: with dpsqr
            // 10, radius 5 gives 1 and the centre alone, radius 6 gives 1.2 and all five. The
            // first test also keeps the division from a zero dpsqr.
            if (dpsqr > 0 && 2 * r / dpsqr > 1) {
                point_and_cross(x + r, y);
                point_and_cross(x, y - r);
                point_and_cross(x - r, y);
                point_and_cross(x, y + r);
            }
            break;
        }
        case DXF_ARC: {
            pnt c = {x, y}, s, t, m;
            ma_polarpnt(&s, &c, e->x2, e->angle1);
            ma_polarpnt(&t, &c, e->x2, e->angle2);
            add_scroll_arc(&s, &t, &c, 2);
            scr_warc(x, y, e->x2, e->angle1, e->angle2);
            point_and_cross(x, y);
            dxf_arcmiddle(e, dx, dy, &m);
            point_and_cross(m.x, m.y);
            break;
        }
        case DXF_TEXT:
            if (mode != 1 && e->text) draw_text(e, dx, dy, mode);
            break;
        }
    }
    // The mode found on entry is put back, so later drawing does not go on in XOR.
    if (mode == 1) scr_xormode(xorwas);
}
