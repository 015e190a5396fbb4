#include "services/scale.h"

#include <cmath>

#include "services/msgbox.h"
#include "services/settings.h"

double dpsqr = 0.0;
double pick_tol = 1.0;
pnt refpnt = {-1.0, -1.0};

double unscl_num(double feet)
{
    return feet * dpsqr;
}

double scl_num(double units)
{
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
    double step = snapval * dpsqr / 12.0;
    if (step == 0.0) {
        error_box("ERROR(snapto): Divide By Zero.");
        return value;
    }
    double h = value >= 0 ? 0.5 : -0.5;
    // whole steps counted in double precision: no overflow on far points
    return std::trunc((value + h * step) / step) * step;
}

void snapto_rel(double *x, double *y, pnt origin)
{
    *x = snapto(*x - origin.x) + origin.x;
    *y = snapto(*y - origin.y) + origin.y;
}
