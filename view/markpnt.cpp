/*
 * Draws point markers by inverting pixels, so a second identical call removes the first.
 */
#include "view/markpnt.h"

#include "view/drawclass.h"
#include "view/screen.h"
#include "view/transform.h"

void mark_pnt(double x, double y) { mark_pntshape(x, y, MARK_CIRCLE); }

void mark_pntshape(double x, double y, int shape)
{
    set_drawclass(DRAW_CONTRAST, 1);
    // Inverting fills would invert the inside as well.
    scr_nullbrush();
    // The earlier drawing mode is put back at the end, so later drawing does not invert by
    // accident.
    int prev = scr_xormode(1);
    int px = 0, py = 0;
    worldtoscreen(x, y, &px, &py);
    // The size is in pixels and does not change with zoom: a point at pixel (100, 50) gets a
    // circle box from (90, 40) to (110, 60).
    const int r = MARK_RADIUS;
    switch (shape) {
    case MARK_CIRCLE:
        scr_ellipse(px - r, py - r, px + r, py + r);
        break;
    case MARK_PLUS:
        scr_moveto(px - r, py);
        scr_lineto(px + r, py);
        scr_moveto(px, py - r);
        scr_lineto(px, py + r);
        break;
    case MARK_SQUARE:
        scr_rectangle(px - r, py - r, px + r, py + r);
        break;
    case MARK_TRIANGLE:
        scr_moveto(px - r, py + r);
        scr_lineto(px, py - r);
        scr_lineto(px + r, py + r);
        scr_lineto(px - r, py + r);
        break;
    }
    scr_xormode(prev);
}
