#include "output/echo.h"

#include "output/pvlist.h"
#include "view/screen.h"

namespace {

// The brush of a fill mode, or none.
bool select_fill(int fillmode)
{
    if (fillmode != 1 && fillmode != 2) return false;
    scr_selectbrush(fillmode == 1 ? 0 : 1);
    return true;
}

}  // namespace

void echo_moveto(double x, double y)
{
    scr_wmoveto(x, y);
    plotpreview_moveto(x, y);
}

void echo_lineto(double x, double y)
{
    scr_wlineto(x, y);
    plotpreview_lineto(x, y);
}

void echo_circle(double cx, double cy, double r, int fillmode)
{
    scr_wmoveto(cx, cy);
    bool brush = select_fill(fillmode);
    scr_circleatpos(r);
    if (brush) scr_nullbrush();
    plotpreview_circle(cx, cy, r, fillmode);
}

void echo_arc(double cx, double cy, double r, double a1, double a2)
{
    scr_wmoveto(cx, cy);
    scr_warc(cx, cy, r, a1, a2);
    plotpreview_arc(cx, cy, r, a1, a2);
}

void echo_polygon(const double x[3], const double y[3], int triangle, int fillmode)
{
    bool brush = select_fill(fillmode);
    if (triangle == 1) scr_wtriangle({x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]});
    else scr_wrectangle(x[0], y[0], x[1], y[1], 1);
    if (brush) scr_nullbrush();
    plotpreview_polygon(x[0], y[0], x[1], y[1], x[2], y[2], triangle == 1 ? 1 : 0, fillmode);
}
