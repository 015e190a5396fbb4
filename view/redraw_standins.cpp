/*
 * The underlay draws nothing; the cross uses the pen already selected.
 */
#include "view/redraw_standins.h"

#include "view/screen.h"

int dxf_shown = 0;

void draw_dxfimage(double, double, int, int) {}

void draw_pointcross(int px, int py)
{
    // A line omits its end pixel, so px + 4 paints up to px + 3.
    scr_moveto(px - 3, py);
    scr_lineto(px + 4, py);
    scr_moveto(px, py - 3);
    scr_lineto(px, py + 4);
}
