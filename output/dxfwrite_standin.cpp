/*
 * Carries DXF strokes to the preview without writing a file. Each world point goes through
 * plot_point to plot units and on to the echo functions, which draw and record it. Moves and lines
 * also keep dxf_penpos, the pen in sheet coordinates, up to date. The line and text entity writers
 * only log that they were called.
 */
#include "output/dxfwrite_standin.h"

#include <cstdio>

#include "output/device.h"
#include "output/dxfcoords.h"
#include "output/echo.h"
#include "output/pvlist.h"
#include "shell/settings.h"
#include "shell/standin_log.h"
#include "view/symbols.h"

namespace {

// World point to plot units with the element offset.
pnt plot_point(const pnt *p)
{
    pnt q;
    convert_toplot(p->x, p->y, &q.x, &q.y);
    // Added after the conversion, since the offset applies to plot units.
    plotpreview_addoffset(&q.x, &q.y);
    return q;
}

}  // namespace

void dxf_moveto(const pnt *p)
{
    pnt q = plot_point(p);
    dxf_sheetpoint(q.x, q.y, &dxf_penpos);
    echo_moveto(q.x, q.y);
}

// The pen follows the line's end, so the next stroke starts there.
void dxf_lineto(const pnt *p)
{
    pnt q = plot_point(p);
    dxf_sheetpoint(q.x, q.y, &dxf_penpos);
    echo_lineto(q.x, q.y);
}

void dxf_circle(const pnt *centre, double r, int, int, int fillmode, int, const pnt *, double)
{
    pnt q = plot_point(centre);
    echo_circle(q.x, q.y, r * plot_mult, fillmode);
}

void dxf_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int, int, int fillmode, int,
                 const pnt *, double)
{
    // p2 is read only for a triangle; a rectangle passes (0, 0) in its place.
    pnt q[3] = {plot_point(p0), plot_point(p1), triangle == 1 ? plot_point(p2) : pnt{0, 0}};
    double x[3] = {q[0].x, q[1].x, q[2].x}, y[3] = {q[0].y, q[1].y, q[2].y};
    echo_polygon(x, y, triangle, fillmode);
}

void dxf_arc(const pnt *centre, double r, const pnt *start, double a1, double a2)
{
    // Leaves the pen and the echo position at the arc's start, not at its centre or end.
    dxf_moveto(start);
    pnt q = plot_point(centre);
    echo_arc(q.x, q.y, r * plot_mult, a1, a2);
}

void dxf_lineent(const char *, const char *, const char *, const char *) { standin_called("dxf_lineent"); }

void dxf_textent(const char *, const char *, const char *, const char *, const char *)
{
    standin_called("dxf_textent");
}

void dxf_num(double v, char *out) { snprintf(out, 32, "%.*f", export_precision, v); }
