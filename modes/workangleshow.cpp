/*
 * Draws two crossing axes through refpnt, turned by working_angle, with arrowheads and small X and
 * Y letters near their ends. Lengths are given in pixels and px_from turns them into world points,
 * which stroke and spokes then join.
 */
#include "modes/workangleshow.h"

#include <cmath>

#include "model/workangle.h"
#include "services/scale.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// The point n pixels from q in direction theta.
pnt px_from(pnt q, int n, double theta)
{
    double d;
    convert_toworld(n, &d);
    pnt out;
    ma_polarpnt(&out, &q, d, ma_mod360(theta));
    return out;
}

void stroke(pnt a, pnt b) { scr_wline(a.x, a.y, b.x, b.y); }

// Lines of 7 pixels from c in each direction, and a dot at c.
void spokes(pnt c, const double *dirs, int n)
{
    for (int i = 0; i < n; i++) stroke(c, px_from(c, 7, dirs[i]));
    scr_wdot(c.x, c.y);
}

}  // namespace

void draw_waindicator()
{
    if (refpnt.x == -1.0) return;
    const pnt r = refpnt;
    const double a = working_angle;
    set_drawclass(DRAW_CONTRAST, 1);
    int was = scr_xormode(1);
    pnt e1 = px_from(r, 50, a), e2 = px_from(r, 50, a + 90);
    stroke(px_from(r, 50, a + 180), e1);
    stroke(px_from(r, 50, a + 270), e2);
    scr_wdot(r.x, r.y);
    const double head1[] = {a + 135, a + 225}, head2[] = {a + 225, a + 315};
    spokes(e1, head1, 2);
    spokes(e2, head2, 2);
    // With a = 0 and 90 as up, the X is centred 47 along and 15 below r, and the Y 47 up and 15 to
    // the left.
    const double x_dirs[] = {a + 45, a + 135, a + 225, a + 315};
    spokes(px_from(px_from(e1, 15, a + 270), 3, a + 180), x_dirs, 4);
    const double y_dirs[] = {a + 270, a + 135, a + 45};
    spokes(px_from(px_from(e2, 15, a + 180), 3, a + 270), y_dirs, 3);
    scr_xormode(was);
}
