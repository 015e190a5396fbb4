/*
 * Converts between feet and drawing units and rounds points to the snap grid. set_dpsqr takes the
 * scale from record 0 and has to succeed first, because dpsqr starts at 0 and the other
 * conversions depend on it. snapto rounds one number; snapto_rel applies it to offsets from an
 * origin, and snapto_angle does the same along a turned axis.
 */
#include "shell/scale.h"

#include <cmath>

#include "model/geometry.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "shell/msgbox.h"
#include "shell/settings.h"

double dpsqr = 0.0;
double pick_tol = 1.0;
pnt refpnt = {-1.0, -1.0};

void set_dpsqr()
{
    INFREC rec;
    // When the record cannot be read, or its scale is 0, both old values stay in force.
    if (i_get_rec(0, &rec) < 0) return;
    if (rec.scale == 0.0f) {
        error_box("ERROR(set_dpsqr): Divide By Zero.");
        return;
    }
    // A scale of 0.125 gives 800 units per foot and a pick tolerance of 64 units.
    dpsqr = 100.0 / rec.scale;
    pick_tol = 8.0 / rec.scale;
}

double unscl_num(double feet)
{
    return feet * dpsqr;
}

double scl_num(double units)
{
    // Returns the number unchanged after the message, so the caller gets units back instead of
    // feet.
    if (dpsqr == 0.0) {
        error_box("ERROR(scl_num): Divide By Zero.");
        return units;
    }
    return units / dpsqr;
}

double snapto(double value)
{
    // a negative step would snap away from the grid the user sees
    if (snapval <= 0) return value;
    // snapval is in inches: 12 at 800 units per foot makes a step of 800 units. As snapval is
    // above 0 here, a step of 0 points to a dpsqr that was not set.
    double step = snapval * dpsqr / 12.0;
    if (step == 0.0) {
        error_box("ERROR(snapto): Divide By Zero.");
        return value;
    }
    // Half a step is added away from zero and trunc drops the fraction. With a step of 800, 1200
    // becomes 1600, -1200 becomes -1600 and 1100 becomes 800.
    double h = value >= 0 ? 0.5 : -0.5;
    // whole steps counted in double precision: no overflow on far points
    return std::trunc((value + h * step) / step) * step;
}

// Rounds the distance from origin, so the grid runs through origin. With origin.x 100 and a step
// of 800, an x of 1000 is 900 away, which rounds to 800 and gives 900.
void snapto_rel(double *x, double *y, pnt origin)
{
    *x = snapto(*x - origin.x) + origin.x;
    *y = snapto(*y - origin.y) + origin.y;
}

void snapto_angle(double *x, double *y, pnt origin, double angle, double *along, double *across)
{
    // Along the axes one of the two lines is vertical and has no finite slope, so these angles are
    // handled without slopes. The comparison is exact; 89.99 takes the general way.
    if (angle == 0.0 || angle == 90.0 || angle == 180.0 || angle == 270.0) {
        snapto_rel(x, y, origin);
        double dx = std::fabs(*x - origin.x), dy = std::fabs(*y - origin.y);
        // At 90 and 270 the direction runs vertically, so the y distance is the one along it.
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
    // fmod brings the perpendicular back below 360: 300 + 90 becomes 30.
    double m2 = ma_angleslope(std::fmod(angle + 90.0, 360.0));
    ma_dpoint(&foot, m1, ma_intercept(&origin, m1), m2, ma_intercept(&p, m2));
    // The directions are taken before rounding, because the distances have no sign; they keep the
    // result on the side of the origin and of the line where the point was.
    double d1 = ma_angle(&origin, &foot), d2 = ma_angle(&foot, &p);
    double a = snapto(ma_dist(&origin, &foot)), c = snapto(ma_dist(&foot, &p));
    pnt q, r;
    // Walks the rounded lengths: from origin to q along the axis, then from q to r across it.
    ma_polarpnt(&q, &origin, a, d1);
    ma_polarpnt(&r, &q, c, d2);
    *x = r.x;
    *y = r.y;
    *along = a;
    *across = c;
}
