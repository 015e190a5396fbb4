// Snapping in a turned frame: the shell's snap step applied along and
// across a direction.
#include <cmath>

#include "model/geometry.h"
#include "services/scale.h"

// Splits the offset from origin into a part along angle and a part across it, snaps each length on
// its own and rebuilds the point from them. Both lengths come back without sign.
void snapto_angle(double *x, double *y, pnt origin, double angle, double *along, double *across)
{
    if (angle == 0.0 || angle == 90.0 || angle == 180.0 || angle == 270.0) {
        snapto_rel(x, y, origin);
        double dx = std::fabs(*x - origin.x), dy = std::fabs(*y - origin.y);
        if (angle == 0.0 || angle == 180.0) {
            *along = dx;
            *across = dy;
        } else {
            *along = dy;
            *across = dx;
        }
        return;
    }
    pnt p{*x, *y}, foot;
    double m1 = ma_angleslope(angle);
    double m2 = ma_angleslope(std::fmod(angle + 90.0, 360.0));
    ma_dpoint(&foot, m1, ma_intercept(&origin, m1), m2, ma_intercept(&p, m2));
    // Directions are taken before snapping, so a point behind origin keeps its side although the
    // distances carry no sign.
    double d1 = ma_angle(&origin, &foot), d2 = ma_angle(&foot, &p);
    double a = snapto(ma_dist(&origin, &foot)), c = snapto(ma_dist(&foot, &p));
    pnt q, r;
    ma_polarpnt(&q, &origin, a, d1);
    ma_polarpnt(&r, &q, c, d2);
    *x = r.x;
    *y = r.y;
    *along = a;
    *across = c;
}
