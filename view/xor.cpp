/*
 * Draws rubber-band lines and outlines by setting the contrast class, switching XOR on and putting
 * the previous mode back afterwards. The box and the quad share one outline routine, with weights
 * 1 and 0.
 */
#include "view/xor.h"

#include "view/clip.h"
#include "view/drawclass.h"
#include "view/screen.h"

void xor_line(double x1, double y1, double x2, double y2, int wide)
{
    set_drawclass(DRAW_CONTRAST, wide);
    int prev = scr_xormode(1);
    scr_wline(x1, y1, x2, y2);
    scr_xormode(prev);
}

void xor_clippedline(double x1, double y1, double x2, double y2)
{
    pnt a, b;
    if (!clip_toview(x1, y1, x2, y2, &a, &b)) return;
    set_drawclass(DRAW_CONTRAST, 0);
    int prev = scr_xormode(1);
    scr_wline(a.x, a.y, b.x, b.y);
    scr_xormode(prev);
}

namespace {

// The closed outline p1-p2-p3-p4 in the contrast class, lines of weight.
void xor_outline(pnt p1, pnt p2, pnt p3, pnt p4, int weight)
{
    set_drawclass(DRAW_CONTRAST, weight);
    int prev = scr_xormode(1);
    scr_wline(p1.x, p1.y, p2.x, p2.y);
    scr_wline(p2.x, p2.y, p3.x, p3.y);
    scr_wline(p3.x, p3.y, p4.x, p4.y);
    scr_wline(p4.x, p4.y, p1.x, p1.y);
    scr_xormode(prev);
}

}  // namespace

// Corners (0, 0) and (4, 3) go round as (0, 0), (4, 0), (4, 3), (0, 3).
void xor_box(pnt c1, pnt c2) { xor_outline(c1, pnt{c2.x, c1.y}, c2, pnt{c1.x, c2.y}, 1); }

void xor_quad(pnt p1, pnt p2, pnt p3, pnt p4) { xor_outline(p1, p2, p3, p4, 0); }
