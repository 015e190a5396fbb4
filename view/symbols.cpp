/*
 * Turns an item's type and points into strokes, circles, triangles and rectangles. An item passes
 * from its definition to a pen choice, then to a figure picked by type or geometry, and last to
 * the label corners. The small shape helpers look at output_device on each call, so the figures
 * need not know whether they go to the screen or the plotter. Circles, triangles, rectangles and
 * arcs bound for the screen are also entered in the scroll list.
 */
#include "view/symbols.h"

#include <algorithm>
#include <cmath>

#include "estimate/setuptables.h"
#include "model/arcs.h"
#include "model/polygon.h"
#include "model/records.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/drawclass.h"
#include "view/plotdev.h"
#include "view/screen.h"
#include "view/scrolllist.h"

namespace {

// Colours for filled shapes only: fill for the body, hole for the inner disc that types 7 and 10
// paint over it. The line pen is set separately, inside set_pens.
struct PENS {
    int fill, hole;
};

void stroke(double x1, double y1, double x2, double y2)
{
    pnt a = {x1, y1}, b = {x2, y2};
    out_line(&a, &b);
}

// fillmode, island and ir reach only the plotter; the screen makes do with filled and colour.
void circle(double x, double y, double r, int filled, int colour, int fillmode, int island = 0,
            double ir = 0)
{
    pnt c = {x, y};
    if (output_device == OUT_SCREEN) {
        // Recorded before the visibility test, so that a circle outside the window still enters
        // the scroll list.
        add_scroll_circle(&c, r, filled, colour);
        // The magnitude keeps the box ordered from low to high even for a negative radius.
        double reach = std::fabs(r);
        if (scr_wbox_unseen(x - reach, y - reach, x + reach, y + reach)) return;
        scr_wmoveto(x, y);
        if (filled) scr_selectbrush(colour);
        scr_circleatpos(r);
        if (filled) scr_nullbrush();
    } else {
        plot_dev.circle(&c, r, filled, colour, fillmode, island, &c, ir);
    }
}

// With triangle 0 the screen draws the rectangle from p0 and p1 as opposite corners; p2 then
// matters only to the scroll list and the plotter.
void triquad(pnt p0, pnt p1, pnt p2, int triangle, int filled, int colour, int fillmode, int island = 0,
             pnt ic = {0, 0}, double ir = 0)
{
    if (output_device == OUT_SCREEN) {
        add_scroll_triquad(&p0, &p1, &p2, triangle, filled, colour);
        if (filled) scr_selectbrush(colour);
        if (triangle) scr_wtriangle(p0, p1, p2);
        else scr_wrectangle(p0.x, p0.y, p1.x, p1.y, 1);
        if (filled) scr_nullbrush();
    } else {
        plot_dev.triquad(&p0, &p1, &p2, triangle, filled, colour, fillmode, island, &ic, ir);
    }
}

// Sets the line pen as a side effect and returns the matching fill colours, so it must run before
// the first stroke. An unknown penmode leaves the current pen alone.
PENS set_pens(int penmode, int itemcolour)
{
    switch (penmode) {
    case PENMODE_ITEMCOLOR: set_colorpen(itemcolour, 1); return {itemcolour, screen};
    case PENMODE_ERASE: set_drawclass(DRAW_BACKGROUND, 1); return {screen, screen};
    case PENMODE_CONTRAST: {
        // Colour 0, or 1 when the screen colour is itself 0. Fill and hole are equal here, as in
        // erasing, so a ring comes out as a solid disc.
        int c = screen == 0 ? 1 : 0;
        set_drawclass(DRAW_CONTRAST, 1);
        return {c, c};
    }
    case PENMODE_OUTLINES: set_drawclass(DRAW_OUTLINES, 1); return {outlines, screen};
    default: return {itemcolour, screen};
    }
}

// Lengths are all multiples of r. The arms reach a, so with r 2 they end 3 from the centre, 1
// beyond the circle.
void point_figure(int type, double x, double y, double r, PENS pens)
{
    double a = 1.5 * r;
    switch (type) {
    case 2:
    case 3:
        if (type == 2) circle(x, y, r, 0, 1, 0);
        else circle(x, y, r, 1, pens.fill, 1);
        stroke(x, y, x + a, y);
        stroke(x, y, x - a, y);
        stroke(x, y, x, y + a);
        stroke(x, y, x, y - a);
        break;
    case 4: {
        // A cross of doubled lines, each pair r / 2 to either side of the axis: r 2 puts them 2
        // apart.
        double t = r / 2;
        stroke(x, y - t, x + a, y - t);
        stroke(x, y - t, x - a, y - t);
        stroke(x, y + t, x + a, y + t);
        stroke(x, y + t, x - a, y + t);
        stroke(x + t, y, x + t, y - a);
        stroke(x + t, y, x + t, y + a);
        stroke(x - t, y, x - t, y - a);
        stroke(x - t, y, x - t, y + a);
        break;
    }
    case 5: circle(x, y, r, 1, pens.fill, 1); break;
    case 6:
        circle(x, y, r, 0, 1, 0);
        circle(x, y, 0.75 * r, 0, 1, 0);
        break;
    case 7:
        // The plotter is told of the inner radius, and the hole is then painted over the disc; in
        // the other order the disc would cover it.
        circle(x, y, r, 1, pens.fill, 1, 1, 0.75 * r);
        circle(x, y, 0.75 * r, 1, pens.hole, 2);
        break;
    case 8: circle(x, y, r, 0, 1, 0); break;
    case 9:
    case 10:
        // A square of side 2r about the point. Two opposite corners define it, so the third
        // argument just repeats the second.
        triquad({x + r, y - r}, {x - r, y + r}, {x - r, y + r}, 0, 1, pens.fill, 1, type == 10 ? 1 : 0, {x, y},
                type == 10 ? 0.75 * r : 0);
        if (type == 10) circle(x, y, 0.75 * r, 1, pens.hole, 2);
        break;
    case 11: {
        stroke(x, y, x, y - a);
        stroke(x, y, x, y + a);
        // Each pair is the offset towards smaller y and the half width, as fractions of a. With a
        // 3 the bars lie 0, 1.2 and 2.4 from the point, with half widths 2.4, 1.8 and 1.2.
        const double bars[3][2] = {{0, 0.8}, {0.4, 0.6}, {0.8, 0.4}};
        for (const auto &b : bars) {
            double yy = y - b[0] * a, w = b[1] * a;
            stroke(x, yy, x + w, yy);
            stroke(x, yy, x - w, yy);
        }
        break;
    }
    case 12:
        // The centre lies one radius from the point, so the disc just touches the triangle's tip
        // at (x, y).
        circle(x, y - 0.75 * r, 0.75 * r, 1, pens.fill, 1);
        triquad({x + a, y + a}, {x, y}, {x - a, y + a}, 1, 1, pens.fill, 1);
        break;
    case 13:
        stroke(x, y + a / 2, x + a, y + a / 2);
        stroke(x, y + a / 2, x - a, y + a / 2);
        stroke(x, y + a / 2, x, y - a / 2);
        break;
    case 14:
        circle(x, y - 0.75 * r, 0.75 * r, 0, 1, 0);
        stroke(x, y, x, y + a);
        stroke(x, y + a, x + a, y + a);
        stroke(x, y + a, x - a, y + a);
        break;
    case 15: {
        // The legs spread from d / 3 at y - a to d at y + a. Each rung is a height in a and a half
        // width in eighths of d, chosen wider than the legs there: with d 3 the last rung reaches
        // 3.75 while the leg stands at 2.75.
        double d = a / 3;
        for (int s = -1; s <= 1; s += 2) {
            stroke(x + s * 2 * d / 3, y, x + s * d / 3, y - a);
            stroke(x + s * 2 * d / 3, y, x + s * d, y + a);
        }
        const double rungs[4][2] = {{-0.75, 5.5}, {-0.25, 7}, {0.25, 8.5}, {0.75, 10}};
        for (const auto &k : rungs) {
            double yk = y + k[0] * a, wk = k[1] * d / 8;
            stroke(x, yk, x + wk, yk);
            stroke(x, yk, x - wk, yk);
        }
        break;
    }
    default: break;
    }
}

// Adds the inner marking of an area item. A polygon that is not a rectangle keeps just its
// outline.
void marking(int type, const pnt *pts, int count)
{
    pnt a, b, c, d;
    if (!is_rectangle(pts, count, &a, &b, &c, &d)) return;
    // Relies on the corner order of is_rectangle: a supplies the largest x and smallest y, b the
    // smallest x, d the largest y.
    double xmax = a.x, xmin = b.x, ymin = a.y, ymax = d.y;
    double w = xmax - xmin, h = ymax - ymin, cx = (xmax + xmin) / 2, cy = (ymax + ymin) / 2;
    switch (type) {
    case 16: stroke(b.x, b.y, d.x, d.y); break;
    case 18:
        stroke(cx, ymin, c.x, c.y);
        stroke(cx, ymin, d.x, d.y);
        break;
    case 19:
        stroke(xmax, cy - h / 20, xmin, cy - h / 20);
        stroke(xmax, cy + h / 20, xmin, cy + h / 20);
        break;
    case 20:
        stroke(a.x, a.y, c.x, c.y);
        stroke(b.x, b.y, d.x, d.y);
        break;
    case 21: {
        double u = std::min(std::fabs(w), std::fabs(h)) / 3, g = u / 2, q = u / 4;
        for (int s = -1; s <= 1; s += 2) {
            stroke(cx + g, cy, cx + g, cy + s * q);
            stroke(cx + g, cy + s * q, cx + q, cy + s * g);
            stroke(cx + q, cy + s * g, cx - q, cy + s * g);
            stroke(cx - q, cy + s * g, cx - g, cy + s * q);
        }
        break;
    }
    case 22: {
        // Offset as a fraction of the height, half width as a fraction of the width: at w 100 the
        // middle bar is 64 long and the outer two 28.
        const double bars[3][2] = {{0, 0.32}, {-0.25, 0.14}, {0.25, 0.14}};
        for (const auto &k : bars) {
            double yy = cy + k[0] * h, hw = k[1] * w;
            stroke(cx, yy, cx + hw, yy);
            stroke(cx, yy, cx - hw, yy);
        }
        break;
    }
    case 23:
        // Three parallel slanted lines, each moving 0.2 w across the height: with w 10 and xmin 0
        // they run from 8 to 10, 4 to 6 and 0 to 2.
        stroke(xmin + 0.8 * w, ymin, xmax, ymax);
        stroke(xmin + 0.4 * w, ymin, xmax - 0.4 * w, ymax);
        stroke(xmin, ymin, xmax - 0.8 * w, ymax);
        break;
    case 26: {
        stroke(b.x, b.y, d.x, d.y);
        // Two tabs stick out from each side, a fifth of the width deep and a fifth of the height
        // tall. With h 10 they span -3 to -1 and 1 to 3 about cy. Three strokes are enough, since
        // the outline closes the fourth edge.
        double fx = std::fabs(w) / 5, fy = std::fabs(h) / 5;
        for (int side = 0; side < 2; side++) {
            double x0 = side ? xmin : xmax, x1 = side ? xmin - fx : xmax + fx;
            for (int s = 0; s < 2; s++) {
                double y0 = s ? cy + 0.5 * fy : cy - 1.5 * fy, y1 = s ? cy + 1.5 * fy : cy - 0.5 * fy;
                stroke(x0, y0, x1, y0);
                stroke(x1, y0, x1, y1);
                stroke(x1, y1, x0, y1);
            }
        }
        break;
    }
    default: break;
    }
}

}  // namespace

int draw_itemsymbol(const pnt *pts, int count, int16_t type, int penmode, pnt *first, pnt *second)
{
    ITEMDEF def;
    find_itemdef(type, &def);
    return draw_itemsymbol_as(def, pts, count, type, penmode, first, second);
}

int draw_itemsymbol_as(const ITEMDEF &def, const pnt *pts, int count, int16_t type, int penmode, pnt *first,
                       pnt *second)
{
    // Cleared first, so that the early return for an empty item still leaves defined corners.
    if (first) *first = {0, 0};
    if (second) *second = {0, 0};
    if (count <= 0) return 0;
    PENS pens = set_pens(penmode, def.color);
    // Screen and plot have separate symbol sizes. Size 2 with dpsqr 10 gives r 10 and arms of 15.
    double size = output_device == OUT_SCREEN ? draw_pointobjectsize : plot_pointobjectsize;
    double r = 0.5 * size * dpsqr, a = 1.5 * r;
    double x = pts[0].x, y = pts[0].y;

    // The type is tested before the geometry, so types 2 to 15, 24 and 25 get their own figure
    // whatever geometry the definition names.
    if (type >= 2 && type <= 15) {
        point_figure(type, x, y, r, pens);
    } else if (type == 24 || type == 25) {
        for (int i = 0; i + 1 < count; i++) {
            draw_dashline(&pts[i], &pts[i + 1], 1.0, 1.0);
            if (type != 24) continue;
            // Type 24 adds a solid line half a foot to each side of the dashed one. fmod brings
            // the turned angle back below 360: 300 + 90 becomes 30.
            double th = ma_angle(&pts[i], &pts[i + 1]), o = 0.5 * dpsqr;
            for (double turn : {90.0, 270.0}) {
                pnt s, e;
                ma_polarpnt(&s, &pts[i], o, std::fmod(th + turn, 360.0));
                ma_polarpnt(&e, &pts[i + 1], o, std::fmod(th + turn, 360.0));
                out_line(&s, &e);
            }
        }
    } else if (def.geom == ITEMGEOM_POINT) {
        stroke(x, y, x + a, y);
        stroke(x, y, x - a, y);
        stroke(x, y, x, y + a);
        stroke(x, y, x, y - a);
    } else if (def.geom == ITEMGEOM_POLYLINE) {
        for (int i = 0; i + 1 < count; i++) out_line(&pts[i], &pts[i + 1]);
    } else if (def.geom == ITEMGEOM_POLYGON_SUBTRACT || def.geom == ITEMGEOM_POLYGON_KEEP) {
        // The remainder joins the last point to the first; the polyline above stays open.
        for (int i = 0; i < count; i++) out_line(&pts[i], &pts[(i + 1) % count]);
        marking(type, pts, count);
    }

    // The corners follow the definition's geometry, not the branch that drew the figure. A
    // geometry outside the tested ones keeps the first point for both.
    pnt f = pts[0], s = pts[0];
    if (def.geom == ITEMGEOM_POINT) {
        f = {x + a, y + a};
        s = {x + a, y - a};
    } else if (def.geom >= ITEMGEOM_POLYLINE && def.geom <= ITEMGEOM_POLYGON_KEEP) {
        for (int i = 1; i < count; i++) {
            f.x = std::max(f.x, pts[i].x);
            f.y = std::max(f.y, pts[i].y);
            s.x = std::min(s.x, pts[i].x);
            s.y = std::min(s.y, pts[i].y);
        }
        // Makes room for the half-foot side lines, in y only.
        if (type == 24) {
            f.y += 0.5 * dpsqr;
            s.y -= 0.5 * dpsqr;
        }
    }
    if (first) *first = f;
    if (second) *second = s;
    return 1;
}

// Dashes start at p1 and the last is cut off at p2. In world units, length 7 with dash 3 and gap 2
// gives 0 to 3 and 5 to 7. Coinciding points with a positive dash and gap draw nothing, yet return
// 1.
int draw_dashline(const pnt *p1, const pnt *p2, double dash, double gap)
{
    dash *= dpsqr;
    gap *= dpsqr;
    if (dash == 0 || gap == 0) {
        out_line(p1, p2);
        return 1;
    }
    double th = ma_angle(p1, p2), len = ma_dist(p1, p2), t = 0;
    // A damaged length or a dash too small to move on would never end.
    if (!std::isfinite(len) || dash < 0 || gap < 0 || len / (dash + gap) > 1e6) {
        out_line(p1, p2);
        return 1;
    }
    pnt start = *p1;
    while (t < len) {
        pnt end;
        ma_polarpnt(&end, &start, dash, th);
        t += dash;
        if (t > len) end = *p2;
        out_line(&start, &end);
        ma_polarpnt(&start, &end, gap, th);
        t += gap;
    }
    return 1;
}

int draw_arc3pnt(const pnt *marker, const pnt *p, const pnt *k, const pnt *q)
{
    double r1, r2;
    // Serves only as the test for usable points; the radii it yields are not used below.
    if (!arc_radius(p, k, q, &r1, &r2)) return 0;
    const pnt *start = p, *end = q;
    if (marker->y == 3.0) {
        start = q;
        end = p;
    }
    // Measured to the chosen start, so the arc passes through that point; the end contributes only
    // its direction.
    double radius = ma_dist(k, start);
    if (output_device == OUT_SCREEN) {
        // The scroll list takes the points unswapped, with the direction passed separately.
        add_scroll_arc(p, q, k, marker_dir(marker->y));
        // The screen's angles are the program's (0 right, 90 up on the
        // screen): the directions from the centre to the ends.
        scr_warc(k->x, k->y, radius, ma_angle(k, start), ma_angle(k, end));
    } else {
        plot_dev.arc(k, radius, start, ma_vecangle(k, start), ma_vecangle(k, end));
    }
    return 1;
}

// Scales first, so plot_origin is in plot units: x 100 with plot_mult 2 and origin 50 gives 250.
void convert_toplot(double x, double y, double *px, double *py)
{
    *px = x * plot_mult + plot_origin.x;
    *py = y * plot_mult + plot_origin.y;
}
