// Dimensions, notes and arrows of "DIMEN.D80" on a plot.
#include <cstdio>
#include <cstring>

#include "model/geometry.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfwrite.h"
#include "output/plotdriver.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "output/pvlist.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/annot.h"
#include "view/symbols.h"

namespace {

// P + r·A.
pnt polar(const pnt &p, double r, double a)
{
    pnt out;
    // The angle is reduced by ma_mod360 first, so callers can pass sums such as a + 270 without
    // wrapping them.
    ma_polarpnt(&out, &p, r, ma_mod360(a));
    return out;
}

void line(const pnt &a, const pnt &b) { out_line(&a, &b); }

}  // namespace

// Turns a text size into the output's own height, truncated to an integer. The callers ask for it
// once per run, before their loop, since the size is the same for each record.
int plot_textheight(double t)
{
    if (output_device == OUT_DXF) {
        INFREC inf;
        double s = i_get_rec(0, &inf) == INFREC_SIZE ? inf.scale : 0;
        // On paper plot_mult already holds the project scale, so dividing by it here cancels it:
        // 2.2 * t * (10 * s * plot_scale) * 8 / s is 176 * t * plot_scale. A scale of 0 skips the
        // division.
        double f = s != 0 ? 8 / s : 1.0;
        return (int)(2.2 * t * plot_mult * f);
    }
    // Here the height is t times dpsqr in world units, stretched by the ratio of device extent to
    // window width. An empty window gives height 0 instead of a division by zero.
    double span = plot_window[0] - plot_window[2];
    if (span == 0) return 0;
    return (int)(dpsqr / span * (plot_extents[2] - plot_extents[0]) * t);
}

namespace {

// The closed arrowhead with its tip at p, its base u further along a.
void arrowhead(const pnt &p, double a, double u)
{
    // The base corners lie half of u to either side, so the head is as wide as it is long.
    pnt t = polar(p, u, a), b1 = polar(t, 0.5 * u, a + 90), b2 = polar(t, 0.5 * u, a + 270);
    line(p, b1);
    line(b1, b2);
    line(b2, p);
}

// A 2u stroke through p across direction a.
void endmark(const pnt &p, double a, double u) { line(polar(p, u, a), polar(p, u, a + 180)); }

// The text at B reading along angle a; (dx, dy) the same direction as a
// world vector for the DXF writer.
void annot_text(const char *text, const pnt &b, double a, double dx, double dy, int height, int is_note)
{
    if (output_device == OUT_DXF) {
        double X, Y;
        convert_toplot(b.x, b.y, &X, &Y);
        dmpldxf_moveto(X, Y);
        dmpldxf_str(height, dx, dy, text);
    } else {
        printplot_str(height, a, text, b.x, b.y, 0, is_note ? note_font : dimen_font);
    }
    echo_notedimen_str(text, a, b.x, b.y, is_note);
}

void plot_dimension(const DIMREC &rec, int height)
{
    char text[DIM_TEXTLEN + 2];
    // The leading space counts in strlen below, so it widens the room reserved for the text.
    snprintf(text, sizeof text, " %s", rec.text);
    set_drawclass(DRAW_DIMENSION, 0);
    pnt p1 = {rec.x1, rec.y1}, p2 = {rec.x2, rec.y2};
    // F is the end with the larger x, or the larger y when x is equal. A dimension stored from
    // (3,0) to (8,0) or the other way round gets F = (8,0), so its text reads the same way.
    bool first = p1.x > p2.x || (p1.x == p2.x && p1.y > p2.y);
    pnt F = first ? p1 : p2, G = first ? p2 : p1;
    double D = ma_angle(&F, &G), len = ma_dist(&F, &G), u = dpsqr;
    double t = strlen(text) * dimen_textsize * u, gap = (len - t) / 2;
    bool arrows = dimen_arrowtype == 0;
    pnt M = {(F.x + G.x) / 2, (F.y + G.y) / 2}, S, dir;
    // The text goes between the ends if more than 2u is left on each side. With length 100, u 2
    // and text width 40 the gap is 30 and it fits; with width 94 the gap is 3 and it goes outside,
    // beyond G.
    if (gap > 2 * u) {
        if (arrows) {
            // The line starts u away from the end because the arrowhead fills that first stretch.
            line(polar(F, u, D), polar(F, gap, D));
            line(polar(G, u, D + 180), polar(G, gap, D + 180));
            arrowhead(F, D, u);
            arrowhead(G, D + 180, u);
        } else {
            line(F, polar(F, gap, D));
            line(G, polar(G, gap, D + 180));
        }
        S = polar(M, t / 2, D + 180);
        dir = {M.x - S.x, M.y - S.y};
    } else {
        if (arrows) {
            line(polar(F, u, D + 180), polar(F, 2 * u, D + 180));
            line(polar(G, u, D), polar(G, 2 * u, D));
            arrowhead(F, D + 180, u);
            arrowhead(G, D, u);
        } else {
            line(F, polar(F, 2 * u, D + 180));
            line(G, polar(G, 2 * u, D));
        }
        S = polar(G, 2 * u, D);
        dir = {S.x - G.x, S.y - G.y};
    }
    // Half a text height sideways, so that the text straddles the dimension line instead of
    // standing on it.
    pnt B = polar(S, dimen_textsize * u / 2, D + 270);
    set_drawclass(DRAW_DIMENSIONTEXT, 0);
    annot_text(text, B, D, dir.x, dir.y, height, 0);
    set_drawclass(DRAW_DIMENSION, 0);
    // End marks stand square to the line with arrowheads, and slant at 45 degrees as ticks without
    // them.
    double A = D + (arrows ? 90 : 45);
    endmark(F, A, u);
    endmark(G, A, u);
}

}  // namespace

void pl_dimensions()
{
    plotpreview_setelement(PVE_SHAPE);
    d_open();
    int height = plot_textheight(dimen_textsize);
    DIMREC rec;
    for (int r = d_first_rec(&rec, ANNOT_DIMENSION); r == 0; r = d_next_rec(&rec, ANNOT_DIMENSION))
        plot_dimension(rec, height);
    d_cls();
}

void pl_notes()
{
    plotpreview_setelement(PVE_SHAPE);
    d_open();
    int height = plot_textheight(note_textsize);
    set_drawclass(DRAW_NOTETEXT, 0);
    DIMREC rec;
    for (int r = d_first_rec(&rec, ANNOT_NOTE); r == 0; r = d_next_rec(&rec, ANNOT_NOTE)) {
        pnt p1 = {rec.x1, rec.y1}, p2 = {rec.x2, rec.y2};
        // The second point gives only the reading direction; the text itself starts at the first.
        double a = ma_angle(&p1, &p2);
        if (output_device == OUT_DXF) {
            pnt q1, q2;
            convert_toplot(p1.x, p1.y, &q1.x, &q1.y);
            convert_toplot(p2.x, p2.y, &q2.x, &q2.y);
            dmpldxf_moveto(q1.x, q1.y);
            dmpldxf_str(height, q2.x - q1.x, q2.y - q1.y, rec.text);
        } else {
            printplot_str(height, a, rec.text, p1.x, p1.y, 0, note_font);
        }
        echo_notedimen_str(rec.text, a, p1.x, p1.y, 1);
    }
    d_cls();
}

void pl_arrows()
{
    plotpreview_setelement(PVE_SHAPE);
    set_drawclass(DRAW_PLOTARROW, 0);
    d_open();
    double u = dpsqr;
    DIMREC rec;
    for (int r = d_first_rec(&rec, ANNOT_ARROW); r == 0; r = d_next_rec(&rec, ANNOT_ARROW)) {
        pnt tip = {rec.x1, rec.y1}, tail = {rec.x2, rec.y2};
        double a = ma_angle(&tail, &tip);
        // The barbs run back from the tip, 30 degrees to either side of the shaft, each u long.
        pnt h1 = polar(tip, u, a + 150), h2 = polar(tip, u, a + 210);
        if (output_device == OUT_DXF) {
            dxf_arrow(&tip, &tail, &h1, &h2);
        } else {
            line(h1, tip);
            line(h2, tip);
            line(tip, tail);
        }
    }
    d_cls();
}
