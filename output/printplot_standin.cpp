/*
 * Feeds the preview alone: a shape gets the current element's offset and is echoed in world units,
 * with no device pixels involved. The functions carry the same names as those in printplot.cpp, so
 * a program can link only one of the two.
 */
#include "output/printplot_standin.h"

#include "output/echo.h"
#include "output/pvlist.h"

namespace {

pnt offset_point(const pnt *p)
{
    pnt q = *p;
    plotpreview_addoffset(&q.x, &q.y);
    return q;
}

}  // namespace

void printplot_moveto(const pnt *p)
{
    pnt q = offset_point(p);
    echo_moveto(q.x, q.y);
}

void printplot_lineto(const pnt *p)
{
    pnt q = offset_point(p);
    echo_lineto(q.x, q.y);
}

void printplot_circle(const pnt *centre, double radius, int, int, int fillmode)
{
    pnt q = offset_point(centre);
    echo_circle(q.x, q.y, radius, fillmode);
}

void printplot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int, int, int fillmode)
{
    // The third point counts only for a triangle; for a rectangle it is replaced by zeros and gets
    // no offset.
    pnt q[3] = {offset_point(p0), offset_point(p1), triangle == 1 ? offset_point(p2) : pnt{0, 0}};
    double x[3] = {q[0].x, q[1].x, q[2].x}, y[3] = {q[0].y, q[1].y, q[2].y};
    echo_polygon(x, y, triangle, fillmode);
}

void printplot_arc(const pnt *centre, double radius, double a1, double a2)
{
    pnt q = offset_point(centre);
    echo_arc(q.x, q.y, radius, a1, a2);
}
