// The DXF writers that take world points (and the header text): each
// adds the element offset, converts, writes unless only the preview is
// drawn, and echoes and records in plot units.
#include <cmath>
#include <cstdlib>

#include "output/device.h"
#include "output/dxfcoords.h"
#include "output/dxfwrite.h"
#include "output/echo.h"
#include "output/pvlist.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

// World point to plot units with the element offset.
pnt plot_point(const pnt *p)
{
    // The offset is in plot units, so it is added after the conversion.
    pnt q;
    convert_toplot(p->x, p->y, &q.x, &q.y);
    plotpreview_addoffset(&q.x, &q.y);
    return q;
}

pnt sheet_of(const pnt &plot)
{
    pnt s;
    dxf_sheetpoint(plot.x, plot.y, &s);
    return s;
}

// Takes sheet inches; the model factor f is applied only here, as the numbers are formatted.
void vertex(const pnt &s, double f)
{
    char x[64], y[64];
    dxf_num(s.x * f, x);
    dxf_num(s.y * f, y);
    dxf_vertexent(x, y);
}

}  // namespace

// Writes nothing to the file: it only moves the pen, kept in sheet inches without the model
// factor, and the echo.
void dxf_moveto(const pnt *p)
{
    pnt q = plot_point(p);
    dxf_penpos = sheet_of(q);
    echo_moveto(q.x, q.y);
}

void dxf_lineto(const pnt *p)
{
    pnt q = plot_point(p);
    pnt to = sheet_of(q);
    // The line starts at dxf_penpos, so the pen may move to the new point only after this call. It
    // moves in a preview too, which keeps later strokes connected.
    if (!preview_only) dxf_linefrompen(&to);
    dxf_penpos = to;
    echo_lineto(q.x, q.y);
}

void dxf_circle(const pnt *centre, double r, int, int, int fillmode, int island, const pnt *ic, double ir)
{
    pnt q = plot_point(centre);
    pnt c = sheet_of(q);
    // World length times plot_mult is plot units, and a thousandth of that is inches: r 10 with
    // plot_mult 50 gives 0.5.
    double radius = r * plot_mult / 1000.0;
    if (!preview_only) {
        double f = dxf_modelfactor();
        char x[64], y[64], rs[64];
        dxf_num(c.x * f, x);
        dxf_num(c.y * f, y);
        dxf_num(radius * f, rs);
        dxf_circleent(x, y, rs);
        // Only fillmode 1 adds a hatch; the other modes write just the circle. The hatch is passed
        // sheet inches, without f.
        if (fillmode == 1) {
            pnt i = {0, 0};
            if (island == 1 && ic) i = sheet_of(plot_point(ic));
            dxf_hatch(2, c.x, c.y, radius, 0, 0, 0, island, i.x, i.y, ir * plot_mult / 1000.0);
        }
    }
    echo_circle(q.x, q.y, r * plot_mult, fillmode);
}

void dxf_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int, int, int fillmode, int island,
                 const pnt *ic, double ir)
{
    // p2 is read only for a triangle; a rectangle carries zeros in the third place, which the
    // vertices and hatch below do not use.
    pnt q[3] = {plot_point(p0), plot_point(p1), triangle == 1 ? plot_point(p2) : pnt{0, 0}};
    pnt s[3] = {sheet_of(q[0]), sheet_of(q[1]), sheet_of(q[2])};
    if (!preview_only) {
        double f = dxf_modelfactor();
        dxf_polylineent(1);
        if (triangle == 1) {
            for (const pnt &v : s) vertex(v, f);
        } else {
            // The two missing corners combine the coordinates of p0 and p1 in drawing order: (1,1)
            // and (4,3) give (1,1), (4,1), (4,3), (1,3).
            vertex(s[0], f);
            vertex({s[1].x, s[0].y}, f);
            vertex(s[1], f);
            vertex({s[0].x, s[1].y}, f);
        }
        dxf_seqend();
        if (fillmode == 1) {
            pnt i = {0, 0};
            if (island == 1 && ic) i = sheet_of(plot_point(ic));
            double irs = ir * plot_mult / 1000.0;
            if (triangle == 1) dxf_hatch(1, s[0].x, s[0].y, s[1].x, s[1].y, s[2].x, s[2].y, island, i.x, i.y, irs);
            else dxf_hatch(0, s[0].x, s[0].y, s[1].x, s[1].y, 0, 0, island, i.x, i.y, irs);
        }
    }
    // The echo takes plot units, not the sheet inches written to the file.
    double x[3] = {q[0].x, q[1].x, q[2].x}, y[3] = {q[0].y, q[1].y, q[2].y};
    echo_polygon(x, y, triangle, fillmode);
}

void dxf_arc(const pnt *centre, double r, const pnt *start, double a1, double a2)
{
    // Puts the pen and the echo at the arc's start; the entity itself is described by centre,
    // radius and angles.
    dxf_moveto(start);
    pnt q = plot_point(centre);
    pnt c = sheet_of(q);
    if (!preview_only) {
        double f = dxf_modelfactor();
        char x[64], y[64], rs[64], s1[64], s2[64];
        dxf_num(c.x * f, x);
        dxf_num(c.y * f, y);
        dxf_num(r * plot_mult / 1000.0 * f, rs);
        // Angles are in degrees and, unlike lengths, are not multiplied by f.
        dxf_num(a1, s1);
        dxf_num(a2, s2);
        dxf_arcent(x, y, rs, s1, s2);
    }
    echo_arc(q.x, q.y, r * plot_mult, a1, a2);
}

// The echo draws three separate strokes, the shaft and two barbs. The file gets one polyline
// instead, which has to pass through the tip again between the barbs because it cannot lift the
// pen.
void dxf_arrow(const pnt *tip, const pnt *tail, const pnt *barb1, const pnt *barb2)
{
    pnt qt = plot_point(tip), ql = plot_point(tail), q1 = plot_point(barb1), q2 = plot_point(barb2);
    echo_moveto(qt.x, qt.y);
    echo_lineto(ql.x, ql.y);
    echo_moveto(q1.x, q1.y);
    echo_lineto(qt.x, qt.y);
    echo_moveto(q2.x, q2.y);
    echo_lineto(qt.x, qt.y);
    if (!preview_only) {
        double f = dxf_modelfactor();
        dxf_polylineent(0);
        vertex(sheet_of(ql), f);
        vertex(sheet_of(qt), f);
        vertex(sheet_of(q1), f);
        vertex(sheet_of(qt), f);
        vertex(sheet_of(q2), f);
        dxf_seqend();
    }
    // The pen ends at the polyline's last vertex, in a preview as well.
    dxf_penpos = sheet_of(q2);
}

void dxf_hdrstr(const char *text, double x, double y, int size, int angle)
{
    // x and y are already plot units. This call adds the element offset and sets the pen, from
    // which the text position is read below.
    dmpldxf_moveto(x, y);
    if (!preview_only) {
        double f = dxf_modelfactor();
        char h[64], rot[64], px[64], py[64];
        // The size in points becomes inches at 72.27 to the inch, with 0.65 of it used as text
        // height: size 10 gives about 0.09 inch.
        dxf_num(size * 0.65 / 72.27 * f, h);
        dxf_num(angle, rot);
        dxf_num(dxf_penpos.x * f, px);
        dxf_num(dxf_penpos.y * f, py);
        dxf_textent(h, rot, text, px, py);
    }
    // The echo starts again from the raw x and y, so the offset is added once for it as well.
    double ex = x, ey = y;
    plotpreview_addoffset(&ex, &ey);
    echo_hdrtext(text, ex, ey, size, angle, "", "dxf_hdrstr");
}
