#include "shell/scale.h"

#include <strings.h>

#include <cmath>

#include "model/project.h"
#include "model/shapefile.h"
#include "model/records_standins.h"
#include "model/secinfo.h"
#include "model/workangle.h"
#include "model/workanglecmd_standin.h"
#include "output/device.h"
#include "output/drawclass.h"
#include "shell/giline.h"
#include "view/redraw.h"
#include "shell/msgbox.h"
#include "view/screen.h"
#include "view/transform.h"

double dpsqr = 0.0;
double pick_tol = 1.0;
pnt refpnt = {-1.0, -1.0};

void set_dpsqr()
{
    INFREC rec;
    if (i_get_rec(0, &rec) < 0) return;
    if (rec.scale == 0.0f) {
        error_box("ERROR(set_dpsqr): Divide By Zero.");
        return;
    }
    dpsqr = 100.0 / rec.scale;
    pick_tol = 8.0 / rec.scale;
}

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

void draw_refpnt()
{
    if (refpnt.x == -1.0 || show_refpnt == 0) return;
    if (refpnt.x > view_xmax || refpnt.x < view_xmin || refpnt.y > view_ymax || refpnt.y < view_ymin)
        return;
    set_drawclass(DRAW_CONTRAST, 0);
    int was = scr_xormode(1);
    int px, py;
    worldtoscreen(refpnt.x, refpnt.y, &px, &py);
    scr_nullbrush();
    scr_ellipse(px - 4, py - 4, px + 5, py + 5);
    scr_ellipse(px - 6, py - 6, px + 7, py + 7);
    scr_xormode(was);
    if (show_refpnt == 2 || (show_refpnt == 1 && ret_workingangle() != 0.0)) draw_waindicator();
}

int reset_refpnt()
{
    refpnt = {-1.0, -1.0};
    if (!proj_open) return 0;
    if (strcasecmp(cur_sectname, "PROJECT") == 0) {
        double x = view_xmin + 0.95 * (view_xmax - view_xmin);
        double y = view_ymin + 0.95 * (view_ymax - view_ymin);
        round_double(&x);
        round_double(&y);
        refpnt = {x, y};
    } else {
        SHPREC rec;
        int head = shp_fd >= 0 ? f_ret_head(0) : -1;
        if (head >= 0 && f_get_rec(0, head, &rec) >= 0) refpnt = {rec.x, rec.y};
    }
    return 1;
}

void set_refpnt(double x, double y)
{
    draw_refpnt();
    refpnt = {x, y};
    draw_refpnt();
}
