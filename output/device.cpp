/*
 * Holds the state of a plot run and passes each drawing call to the writer of the current output
 * device: the DXF writers, or the printplot writers that printer and raster share. Any other
 * device falls through without output. Header items arrive in sheet units; they are converted to
 * world points for printplot, while DXF takes them unchanged. draw_pointmark is the opposite case
 * and works only on the screen.
 */
#include "output/device.h"

#include <cmath>

#include "output/dxfwrite.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "services/scale.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/transform.h"

int plot_size = 0;
double plot_scale = 0.0;
int preview_only = 0;
HDC out_hdc = nullptr;
pnt dxf_penpos = {0.0, 0.0};

namespace {

bool printer_or_raster() { return output_device == OUT_PRINTER || output_device == OUT_RASTER; }

}  // namespace

// The screen ignores every dispatcher: screen drawing uses the screen
// primitives directly.
void plot_moveto(const pnt *p)
{
    if (output_device == OUT_DXF) dxf_moveto(p);
    else if (printer_or_raster()) printplot_moveto(p);
}

void plot_lineto(const pnt *p)
{
    if (output_device == OUT_DXF) dxf_lineto(p);
    else if (printer_or_raster()) printplot_lineto(p);
}

// The island hole reaches only the DXF writer; printplot_circle is not given it.
void plot_circle(const pnt *centre, double radius, int filled, int colour, int fillmode, int island,
                 const pnt *ic, double ir)
{
    if (output_device == OUT_DXF) dxf_circle(centre, radius, filled, colour, fillmode, island, ic, ir);
    else if (printer_or_raster()) printplot_circle(centre, radius, filled, colour, fillmode);
}

void plot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                  int fillmode, int island, const pnt *ic, double ir)
{
    if (output_device == OUT_DXF) dxf_triquad(p0, p1, p2, triangle, filled, colour, fillmode, island, ic, ir);
    else if (printer_or_raster()) printplot_triquad(p0, p1, p2, triangle, filled, colour, fillmode);
}

// Only DXF uses start, to which it moves its pen before writing the arc.
void plot_arc(const pnt *centre, double radius, const pnt *start, double a1, double a2)
{
    if (output_device == OUT_DXF) dxf_arc(centre, radius, start, a1, a2);
    else if (printer_or_raster()) printplot_arc(centre, radius, a1, a2);
}

void plot_bitmap(const char *name, int x, int y, int xpercent, int ypercent)
{
    if (!printer_or_raster()) return;
    double wx, wy;
    hdr_toworld(x, y, &wx, &wy);
    printplot_bitmap(name, wx, wy, xpercent, ypercent);
}

void plot_hdrstr(const char *text, int x, int y, int size, int angle, const char *font)
{
    // The font name is not passed on to DXF.
    if (output_device == OUT_DXF) {
        dxf_hdrstr(text, x, y, size, angle);
    } else if (printer_or_raster()) {
        double wx, wy;
        hdr_toworld(x, y, &wx, &wy);
        printplot_hdrstr(text, wx, wy, size, angle, font);
    }
}

void draw_pointmark(const pnt *p)
{
    if (output_device != OUT_SCREEN) return;
    double r = dpsqr / 4;
    // The circle is recorded before the size test, so it is listed even when a small square is
    // drawn instead.
    add_scroll_circle(p, r, 0, 1);
    int x1, y1, x2, y2;
    // Opposite corners of the circle's bounding box give its size in pixels. A box of 10 by 10
    // draws the circle; one of 4 by 4 gets the square marker.
    worldtoscreen(p->x + r, p->y - r, &x1, &y1);
    worldtoscreen(p->x - r, p->y + r, &x2, &y2);
    if (std::abs(x2 - x1) > 4 && std::abs(y2 - y1) > 4) {
        scr_wmoveto(p->x, p->y);
        scr_circleatpos(r);
        return;
    }
    scr_wsquare(p->x, p->y, 1);
}

