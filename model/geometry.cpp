/*
 * Plane geometry on points, lines, angles and arcs. Angles are in degrees, and ma_angle(a, b) is
 * the direction from b to a. ma_polarpnt steps against its angle, so ma_angle(from, out) gives
 * that angle back; rot_pnt and ma_arcextent rely on this pairing. Lines are mostly handled as
 * slope and intercept, with VERTICAL_SLOPE for vertical ones. Many tests allow a tolerance, either
 * pick_tol or a fixed one, whereas ma_sideofline compares exactly. The global exact_slope changes
 * what ma_slope returns, and through it some results of ma_dcross.
 */
#include "model/geometry.h"

#include <cmath>

#include "services/msgbox.h"
#include "services/scale.h"

// While this is 0, ma_slope snaps nearly axis-parallel lines. Another value turns that off, though
// a true vertical still gives VERTICAL_SLOPE.
int exact_slope = 0;

// These constants are part of the results commands compare against; they
// are kept exactly as the program has always used them.
static const double PI = 3.141592653;
static const double TWO_PI = 6.283185306;
static const double RAD_TO_DEG = 57.29577952383886;
// ma_slope and ma_angleslope both return this one value, so two vertical lines have equal slopes
// and count as parallel.
static const double VERTICAL_SLOPE = 100000.9;

double ma_angle(const pnt *a, const pnt *b)
{
    // The axis cases are answered without rounding. Coinciding points give 270.
    if (a->x == b->x) return a->y > b->y ? 90.0 : 270.0;
    if (a->y == b->y) return a->x > b->x ? 0.0 : 180.0;
    return std::fmod(std::atan2(a->y - b->y, a->x - b->x) * RAD_TO_DEG + 360.0, 360.0);
}

void ma_polarpnt(pnt *out, const pnt *from, double dist, double angle)
{
    double r = angle * 2.0 * PI / 360.0;
    double x = from->x - std::cos(r) * dist;
    double y = from->y - dist * std::sin(r);
    out->x = x;
    out->y = y;
}

double ma_dist(const pnt *a, const pnt *b)
{
    double dx = a->x - b->x, dy = a->y - b->y;
    return std::sqrt(dx * dx + dy * dy);
}

double ma_projlen(const pnt *a, const pnt *b, double angle)
{
    // Signed length of the way from b to a, measured along angle. From (0,0) to (3,4) at angle 0
    // it is cos(53.13) * 5 = 3; it is negative when the way runs against angle.
    return std::cos(std::fmod(ma_angle(a, b) - angle + 360.0, 360.0) * PI / 180.0) * ma_dist(a, b);
}

double ma_slope(const pnt *a, const pnt *b)
{
    if (a->x == b->x) return VERTICAL_SLOPE;
    double m = (a->y - b->y) / (a->x - b->x);
    if (exact_slope == 0) {
        if (m > 100.0 || m < -100.0) return VERTICAL_SLOPE;
        if (m > -0.01 && m < 0.01) return 0.0;
    }
    return m;
}

double ma_angleslope(double angle)
{
    if ((angle > 89.0 && angle < 91.0) || (angle > 269.0 && angle < 271.0)) return VERTICAL_SLOPE;
    if (angle < 1.0 || angle > 359.0 || (angle > 179.0 && angle < 181.0)) return 0.0;
    return std::tan(angle * 2.0 * PI / 360.0);
}

double ma_atandeg(double m) { return std::atan(m) * 360.0 / TWO_PI; }

double ma_intercept(const pnt *p, double m) { return p->y - m * p->x; }

int ma_dpoint(pnt *out, double m1, double c1, double m2, double c2)
{
    double d = m1 - m2;
    if (d == 0.0) {
        error_box("ERROR(ma_dpoint): Divide By Zero.");
        return 33;
    }
    out->x = (c2 - c1) / d;
    out->y = (m1 * c2 - m2 * c1) / d;
    return 0;
}

int ma_dcross(pnt *out, const pnt *a1, const pnt *a2, const pnt *b1, const pnt *b2)
{
    // Horizontal and vertical are exact here: a tolerance would move the
    // crossing of nearly axis-parallel lines.
    bool a_hor = a1->y == a2->y, a_ver = a1->x == a2->x;
    bool b_hor = b1->y == b2->y, b_ver = b1->x == b2->x;
    pnt c = *out;
    if (a_hor && b_ver) {
        c.x = b1->x;
        c.y = a1->y;
    } else if (a_ver && b_hor) {
        c.x = a1->x;
        c.y = b1->y;
    } else if (a_hor && !b_hor) {
        // A vertical b was taken by the first case, so b is sloped here and neither its run nor mb
        // is zero.
        double mb = (b1->y - b2->y) / (b1->x - b2->x);
        c.x = (a1->y - (b1->y - mb * b1->x)) / mb;
        c.y = a1->y;
    } else if (a_ver && !b_ver) {
        double mb = (b1->y - b2->y) / (b1->x - b2->x);
        c.x = a1->x;
        c.y = mb * a1->x + (b1->y - mb * b1->x);
    } else if (b_hor && !a_hor && !a_ver) {
        double ma = (a1->y - a2->y) / (a1->x - a2->x);
        c.x = (b1->y - (a1->y - ma * a1->x)) / ma;
        c.y = b1->y;
    } else if (b_ver && !a_ver) {
        double ma = (a1->y - a2->y) / (a1->x - a2->x);
        c.x = b1->x;
        c.y = ma * b1->x + (a1->y - ma * a1->x);
    } else {
        double m1 = ma_slope(a1, a2), c1 = ma_intercept(a1, m1);
        double m2 = ma_slope(b1, b2), c2 = ma_intercept(b1, m2);
        // Tested ahead of ma_dpoint, which would show an error box. For parallel lines out keeps
        // its old value.
        if (m1 - m2 == 0.0) return 0;
        ma_dpoint(&c, m1, c1, m2, c2);
    }
    // tested before writing, so out may be one of the end points
    int in = ma_ptinsegbox(a1, &c, a2) == 1 && ma_ptinsegbox(b1, &c, b2) == 1 ? 1 : 0;
    *out = c;
    // After a 0 from here, out still holds the point where the extended lines meet.
    return in;
}

int ma_ptinsegbox(const pnt *a, const pnt *p, const pnt *b)
{
    double t = pick_tol;
    double minx = a->x < b->x ? a->x : b->x, maxx = a->x < b->x ? b->x : a->x;
    double miny = a->y < b->y ? a->y : b->y, maxy = a->y < b->y ? b->y : a->y;
    return p->x >= minx - t && p->x <= maxx + t && p->y >= miny - t && p->y <= maxy + t ? 1 : 0;
}

int ma_ptonseg(const pnt *a, const pnt *p, const pnt *b)
{
    // On a sloped segment the raw cross product is compared, not the
    // distance: callers test points computed on the segment.
    double t = pick_tol;
    bool on;
    if (std::fabs(a->y - b->y) <= t)
        on = std::fabs(p->y - b->y) <= t;
    else if (std::fabs(a->x - b->x) <= t)
        on = std::fabs(p->x - b->x) <= t;
    else
        on = std::fabs((p->x - a->x) * (b->y - a->y) - (b->x - a->x) * (p->y - a->y)) <= t;
    return on && ma_ptinsegbox(a, p, b) == 1 ? 1 : 0;
}

int ma_ptequal(const pnt *a, const pnt *b)
{
    return std::fabs(a->x - b->x) <= pick_tol && std::fabs(a->y - b->y) <= pick_tol ? 1 : 0;
}

int ma_sideofline(const pnt *p, const pnt *a, const pnt *b)
{
    // With a = (0,0) and b = (10,0), the point (5,-5) compares 0 with -50 and gives 1, while (5,5)
    // gives 2.
    double s = (p->x - a->x) * (b->y - a->y);
    double t = (b->x - a->x) * (p->y - a->y);
    if (s > t) return 1;
    if (s == t) return 0;
    return 2;
}

int ma_collinear(const pnt *p, const pnt *a, const pnt *b)
{
    if (ma_near01(a->y, b->y)) return ma_near01(p->y, b->y);
    if (ma_near01(a->x, b->x)) return ma_near01(p->x, b->x);
    return ma_near01((p->x - a->x) * (b->y - a->y), (b->x - a->x) * (p->y - a->y));
}

int ma_near(double a, double b, double eps) { return std::fabs(a - b) <= eps ? 1 : 0; }

int ma_near01(double a, double b) { return std::fabs(a - b) <= 0.1 ? 1 : 0; }

int ma_angleeq(double a, double b)
{
    // 360 and 0 are the same direction: 359.95 becomes -0.05 and so equals 0.3.
    if (ma_near01(a, 360.0)) a -= 360.0;
    if (ma_near01(b, 360.0)) b -= 360.0;
    return std::fabs(a - b) <= 1.0 ? 1 : 0;
}

// fmod keeps the sign, so -30 stays -30; ma_normangle is the one that makes it 330.
double ma_mod360(double angle) { return std::fmod(angle, 360.0); }

double ma_oppangle(double angle) { return ma_mod360(angle + 180.0); }

double ma_midangle(double a, double b)
{
    double m = (a + b) / 2.0;
    // The plain mean of 350 and 20 is 185, which points away from both. As they are more than 180
    // apart, the opposite angle, 5, is returned.
    return std::fabs(a - b) > 180.0 ? ma_oppangle(m) : m;
}

int ma_samedir(double a, double b)
{
    // For 350 and 20 this gives 30, so the directions agree; exactly 90 apart does not count.
    double d = ma_mod360(b + 360.0 - ma_mod360(a));
    return d < 90.0 || d > 270.0 ? 1 : 0;
}

void ma_rayend(const pnt *from, double angle, pnt *out)
{
    // The ray runs against angle, as in ma_polarpnt, so 0 leads to xmin and 90 to ymin.
    const double xmin = 0.0, xmax = 15000.0, ymin = 0.0, ymax = 10000.0;
    double fx = from->x, fy = from->y;
    bool near0 = ma_near(angle, 0.0, 1.0) || ma_near(angle, 360.0, 1.0);
    if (near0) {
        out->x = xmin;
        out->y = fy;
        return;
    }
    if (ma_near(angle, 180.0, 1.0)) {
        out->x = xmax;
        out->y = fy;
        return;
    }
    if (ma_near(angle, 90.0, 1.0)) {
        out->x = fx;
        out->y = ymin;
        return;
    }
    if (ma_near(angle, 270.0, 1.0)) {
        out->x = fx;
        out->y = ymax;
        return;
    }
    double oy = angle > 0.0 && angle < 180.0 ? ymin : ymax;
    double m = ma_angleslope(angle);
    if (m == 0.0) {
        out->x = near0 ? xmin : xmax;
        out->y = fy;
        return;
    }
    double c = fy - m * fx;
    double x = (oy - c) / m;
    // From (5000,2000) at 45 degrees the line meets y = 0 at about x = 3000, which is taken. From
    // (5000,5000) at 2 degrees x would be about -138000, so the side border is used instead, at a
    // y of about 4825. Within these limits x may lie outside xmin..xmax.
    if (x >= -32768.0 && x <= 32767.0) {
        out->x = x;
        out->y = oy;
        return;
    }
    out->x = angle < 90.0 || angle > 270.0 ? xmin : xmax;
    out->y = m * out->x + c;
}

void ma_arcextent(pnt start, pnt centre, pnt end, int dir, double *minx, double *miny,
                  double *maxx, double *maxy, int all)
{
    *minx = start.x < end.x ? start.x : end.x;
    *miny = start.y < end.y ? start.y : end.y;
    *maxx = start.x < end.x ? end.x : start.x;
    *maxy = start.y < end.y ? end.y : start.y;
    double r = ma_dist(&centre, &start);
    pnt probe;
    // The probe lies 100 off the chord on the side dir selects, and an extreme point counts only
    // on that side. With centre (200,200), start (300,200), end (100,200) and dir 3 the probe is
    // (300,100), so (200,100) lowers miny to 100 and (200,300) is left out.
    ma_polarpnt(&probe, &start, 100.0, ma_mod360(ma_angle(&start, &end) + (dir == 3 ? 90.0 : 270.0)));
    int side = ma_sideofline(&probe, &start, &end);
    const pnt extremes[4] = {{centre.x, centre.y - r},
                             {centre.x, centre.y + r},
                             {centre.x - r, centre.y},
                             {centre.x + r, centre.y}};
    for (const pnt &e : extremes) {
        // Unless all is 1, extreme points with a zero or negative coordinate are skipped.
        if (!(all == 1 || (e.x > 0.0 && e.y > 0.0))) continue;
        if (ma_sideofline(&e, &start, &end) != side) continue;
        if (e.x < *minx) *minx = e.x;
        if (e.y < *miny) *miny = e.y;
        if (e.x > *maxx) *maxx = e.x;
        if (e.y > *maxy) *maxy = e.y;
    }
}

pnt *copy_pnt(pnt *dst, const pnt *src)
{
    dst->x = src->x;
    dst->y = src->y;
    return dst;
}

void swap_pnt(pnt *a, pnt *b)
{
    pnt t = *a;
    *a = *b;
    *b = t;
}

void ma_normangle(double *angle)
{
    double a = ma_mod360(*angle);
    if (a < 0.0) a += 360.0;
    // a tiny negative angle rounds up to 360 itself, and -360 leaves -0
    if (a >= 360.0 || a == 0.0) a = 0.0;
    *angle = a;
}

void rot_pnt(pnt *p, const pnt *centre, double angle)
{
    if (ma_ptequal(p, centre)) return;
    pnt out;
    // Turning (10,0) about (0,0) by 90: ma_angle gives 180, the sum is 270, and stepping against
    // it lands on (0,10).
    ma_polarpnt(&out, centre, ma_dist(p, centre), ma_mod360(ma_angle(centre, p) + angle));
    *p = out;
}
