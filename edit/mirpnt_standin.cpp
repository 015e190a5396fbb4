/*
 * Reflects a point by finding the foot of its perpendicular on the axis and going the same
 * distance beyond it; for a vertical axis at 10, x of 4 becomes 16.
 */
#include "edit/mirpnt_standin.h"

#include "shell/msgbox.h"

int mir_pnt(pnt *p, double m, double c, double a)
{
    if (p->x < 0.0) {
        error_box("ERROR(mir_pnt): pnt is negative.");
        return 0;
    }
    if (a == 0.0 || a == 180.0) {
        p->x = 2.0 * c - p->x;
        return 1;
    }
    double pm = ma_angleslope(a), pc = ma_intercept(p, pm);
    pnt f = *p;
    if (ma_dpoint(&f, m, c, pm, pc) != 0) {
        error_box("ERROR(mir_pnt): ma_dpoint failed.");
        return 0;
    }
    double d = ma_dist(p, &f), dir = ma_angle(p, &f);
    pnt out;
    ma_polarpnt(&out, &f, d, dir);
    *p = out;
    return 1;
}
