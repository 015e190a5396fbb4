/*
 * Turns world points and angles into the working frame and back. wa_components measures a point
 * against a reference along and across the frame; snapping, ortho and offsets change those two
 * lengths and rebuild the point with ma_polarpnt. The frame is the shared working_angle, read
 * afresh at each call. The last functions tidy numbers for display.
 */
#include "model/workangle.h"

#include <cmath>

#include "model/project.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/scale.h"

double working_angle = 0.0;

static const double PI = 3.141592653;

double ret_workingangle() { return proj_open ? working_angle : 0.0; }

void set_workingangle(double angle) { working_angle = angle; }

// The difference is point 2 minus point 1: at angle 0, a moving point (2, 3) and a reference (5,
// 3) give along 3, across 0.
void wa_components(double x1, double y1, double x2, double y2, double *along, double *across)
{
    double dx = x2 - x1, dy = y2 - y1;
    // The right angles are exact so that axis-parallel work shows clean
    // zeros.
    if (working_angle == 0.0) {
        *along = dx;
        *across = dy;
        return;
    }
    if (working_angle == 90.0) {
        *along = dy;
        *across = -dx;
        return;
    }
    if (working_angle == 180.0) {
        *along = -dx;
        *across = -dy;
        return;
    }
    if (working_angle == 270.0) {
        *along = -dy;
        *across = dx;
        return;
    }
    pnt p1{x1, y1}, p2{x2, y2};
    // Adding 360 keeps the difference from going negative before the reduction: 10 - 350 + 360 =
    // 20.
    double a = ma_mod360(ma_angle(&p2, &p1) - working_angle + 360.0);
    double d = ma_dist(&p2, &p1);
    // Negating a zero length would give -0.0, which prints with a minus sign.
    double neg = d == 0.0 ? 0.0 : -d;
    if (a == 0.0) {
        *along = d;
        *across = 0.0;
    } else if (a == 90.0) {
        *along = 0.0;
        *across = d;
    } else if (a == 180.0) {
        *along = neg;
        *across = 0.0;
    } else if (a == 270.0) {
        *along = 0.0;
        *across = neg;
    } else {
        *along = d * std::cos(a * PI / 180.0);
        *across = d * std::sin(a * PI / 180.0);
    }
}

void wa_lenangle(pnt a, pnt b, double *len, double *angle)
{
    *len = ma_dist(&b, &a);
    *angle = *len == 0.0 ? 0.0 : ma_mod360(ma_angle(&b, &a) - working_angle + 360.0);
}

// Snaps the two components separately, then walks from the reference along and across by the
// snapped lengths. A snapval of 0 leaves the point alone.
void wa_snappnt(double *x, double *y, double refx, double refy)
{
    if (snapval == 0) return;
    double along, across;
    wa_components(*x, *y, refx, refy, &along, &across);
    pnt ref{refx, refy}, p;
    ma_polarpnt(&p, &ref, snapto(along), working_angle);
    ma_polarpnt(&p, &p, snapto(across), working_angle + 90.0);
    *x = p.x;
    *y = p.y;
}

// The angle goes to a whole degree of the working frame and the distance through snapto.
void wa_snappolar(double *x, double *y, double refx, double refy)
{
    pnt ref{refx, refy}, p{*x, *y};
    double a = std::round(ma_mod360(ma_angle(&ref, &p) - working_angle + 360.0));
    // Rounding can reach 360 again, as 359.7 does, so it is reduced once more.
    a = ma_mod360(a);
    double d = snapto(ma_dist(&ref, &p));
    ma_polarpnt(&p, &ref, d, ma_mod360(working_angle + a));
    *x = p.x;
    *y = p.y;
}

pnt wa_placepnt(pnt w, pnt ref, int polar)
{
    // Ortho comes first so that snapping works on the locked point.
    wa_ortho(&w.x, &w.y, ref.x, ref.y);
    if (polar)
        wa_snappolar(&w.x, &w.y, ref.x, ref.y);
    else
        wa_snappnt(&w.x, &w.y, ref.x, ref.y);
    return w;
}

void wa_ortho(double *x, double *y, double refx, double refy)
{
    if (!ortho_on) return;
    double along, across;
    wa_components(*x, *y, refx, refy, &along, &across);
    pnt ref{refx, refy}, p;
    // The larger component wins and a tie goes to along: with along 3 and across -5 the point
    // lands at -5 on the across axis.
    if (std::fabs(across) > std::fabs(along))
        ma_polarpnt(&p, &ref, across, working_angle + 90.0);
    else
        ma_polarpnt(&p, &ref, along, working_angle);
    *x = p.x;
    *y = p.y;
}

void wa_offsetpnt(double x1, double y1, double x2, double y2, double w, double h, double *outx,
                  double *outy)
{
    double along, across;
    wa_components(x1, y1, x2, y2, &along, &across);
    double dw = w * dpsqr, dh = h * dpsqr;
    // The offsets take the components' signs; a component of exactly 0 leaves its offset as given.
    if (along < 0.0) dw = -dw;
    if (across < 0.0) dh = -dh;
    pnt p{x2, y2};
    ma_polarpnt(&p, &p, dw, working_angle);
    ma_polarpnt(&p, &p, dh, working_angle + 90.0);
    *outx = p.x;
    *outy = p.y;
}

void wa_polarpnt(pnt *out, const pnt *from, double dist, double angle)
{
    ma_polarpnt(out, from, dist, ma_mod360(working_angle + angle));
}

void wa_toworldangle(double *angle) { *angle = ma_mod360(working_angle + *angle); }

void wa_fromworldangle(double *angle) { *angle = ma_mod360(*angle - working_angle + 360.0); }

void wa_projectpnt(pnt a, pnt b, double angle, pnt *out)
{
    double t = ma_mod360(working_angle + angle);
    ma_polarpnt(out, &a, ma_projlen(&a, &b, t), t);
}

// Steps half of w back and half of h up from the centre to c1, then walks round the sides, so
// successive corners are neighbours.
void wa_rectcorners(pnt centre, double w, double h, pnt *c1, pnt *c2, pnt *c3, pnt *c4)
{
    pnt m;
    wa_polarpnt(&m, &centre, w / 2.0, 180.0);
    wa_polarpnt(c1, &m, h / 2.0, 90.0);
    wa_polarpnt(c2, c1, w, 0.0);
    wa_polarpnt(c3, c2, h, 270.0);
    wa_polarpnt(c4, c3, w, 180.0);
}

// An angle that would print as 360 becomes 0: with 2 decimals that is 359.995 to 360.
void round_angle360(double *angle, int decimals)
{
    double half = 0.5 * std::pow(10.0, -decimals);
    if (*angle <= 360.0 && *angle >= 360.0 - half) *angle = 0.0;
}

// A length that rounds to 0 has no direction to show.
void zero_angleifnolen(double len, double *angle, int decimals)
{
    double half = 0.5 * std::pow(10.0, -decimals);
    if (len > -half && len < half) *angle = 0.0;
}

// Small negatives and -0.0 become 0: with 1 decimal -0.04 does, while -0.06 stays.
void clear_negzero(double *a, double *b, int decimals)
{
    double half = 0.5 * std::pow(10.0, -decimals);
    if (*a > -half && *a <= 0.0) *a = 0.0;
    if (*b > -half && *b <= 0.0) *b = 0.0;
}

int need_zeroworkingangle()
{
    if (working_angle == 0.0) return 1;
    error_box("Sorry, this option is not available when working angle is non-zero.");
    return 0;
}
