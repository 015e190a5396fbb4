/*
 * Fits circles to points and finds where a line segment meets an outline arc, working only on the
 * points passed in and keeping no state between calls. The bulge side is taken as a direction
 * square to the chord, and the midpoint, side test and tangent search share that one rule.
 * ma_arccross is the fuller crossing test: it calls e_inter for proper intersections, then weighs
 * the arc's own ends against that result, and last tries a tangent touch.
 */
#include "model/arcs.h"

#include <cmath>

#include "services/scale.h"

namespace {

// Chord slopes with stand-ins for vertical and horizontal chords, so that
// the bisector formula needs no special case.
double chord_slope(const pnt *a, const pnt *b)
{
    if (b->x == a->x) return 999999.9;
    if (b->y == a->y) return 0.000001;
    return (b->y - a->y) / (b->x - a->x);
}

double bulge_angle(const pnt *start, const pnt *end, bool dir3)
{
    return ma_mod360(ma_angle(start, end) + (dir3 ? 90.0 : 270.0));
}

// half-open range from a (excluded) to b (included)
bool in_halfopen(double v, double a, double b)
{
    if (a < b) return v > a && v <= b;
    if (a > b) return v >= b && v < a;
    return false;
}

}  // namespace

int arc_centre3p(pnt *out, const pnt *p1, const pnt *p2, const pnt *p3)
{
    double s = chord_slope(p1, p3);
    double t = chord_slope(p1, p2);
    double b1 = (p1->x + p3->x) / 2.0 / s + (p1->y + p3->y) / 2.0;
    double b2 = (p1->x + p2->x) / 2.0 / t + (p1->y + p2->y) / 2.0;
    if (s - t == 0.0) return 0;
    out->x = t * s * (b2 - b1) / (s - t);
    out->y = (s * b1 - t * b2) / (s - t);
    return 1;
}

int arc_radius(const pnt *start, const pnt *centre, const pnt *end, double *r1, double *r2)
{
    if (ma_ptequal(start, centre) || ma_ptequal(start, end) || ma_ptequal(centre, end)) return 0;
    *r1 = *r2 = ma_dist(start, centre);
    return 1;
}

// The radius to an arc's middle is square to its chord, so the end angles need no averaging. dir3
// is a flag: a marker value of 2 passed here would count as true.
void arc_midpnt(pnt *out, pnt start, pnt centre, pnt end, int dir3)
{
    ma_polarpnt(out, &centre, ma_dist(&start, &centre), bulge_angle(&start, &end, dir3 != 0));
}

// Compares sides of the chord only, not distance to the arc; a point on the chord's line counts as
// the same side.
int arc_sameside(pnt start, pnt end, int dir, pnt p)
{
    pnt ref;
    ma_rayend(&start, bulge_angle(&start, &end, dir == 3), &ref);
    int refside = ma_sideofline(&ref, &start, &end);
    int side = ma_sideofline(&p, &start, &end);
    return side == 0 || side == refside ? 1 : 0;
}

int e_inter(pnt *out, const pnt *l1, const pnt *l2, const pnt *start, const pnt *centre,
            const pnt *end, const pnt *marker)
{
    if (ma_ptequal(start, centre) || ma_ptequal(start, end) || ma_ptequal(centre, end)) return 0;
    double r = ma_dist(centre, start);
    double X1 = l1->x - centre->x, Y1 = l1->y - centre->y;
    double X2 = l2->x - centre->x, Y2 = l2->y - centre->y;
    enum { VERTICAL, HORIZONTAL, GENERAL } kind;
    pnt cand[2];
    if (ma_near(l1->x, l2->x, pick_tol)) {
        kind = VERTICAL;
        if (std::fabs(X1) > r) return 0;
        double h = std::sqrt(r * r - X1 * X1);
        cand[0] = {X1, h};
        cand[1] = {X1, -h};
    } else if (ma_near(l1->y, l2->y, pick_tol)) {
        kind = HORIZONTAL;
        if (std::fabs(Y1) > r) return 0;
        double h = std::sqrt(r * r - Y1 * Y1);
        cand[0] = {h, Y1};
        cand[1] = {-h, Y1};
    } else {
        kind = GENERAL;
        double m = (Y2 - Y1) / (X2 - X1);
        double k = Y1 - m * X1;
        double a = m * m + 1.0;
        // From x² + (mx + k)² = r² with the centre as origin. With r = 5, m = 1, k = 1: a = 2,
        // disc = 49, x = -4 or 3.
        double disc = a * r * r - k * k;
        if (disc < 0.0) return 0;
        double q = std::sqrt(disc);
        double x0 = (-m * k - q) / a, x1 = (-m * k + q) / a;
        cand[0] = {x0, m * x0 + k};
        cand[1] = {x1, m * x1 + k};
    }
    for (pnt &c : cand) {
        c.x += centre->x;
        c.y += centre->y;
    }
    double d0, d1;
    if (kind == VERTICAL) {
        d0 = std::fabs(l1->y - cand[0].y);
        d1 = std::fabs(l1->y - cand[1].y);
    } else if (kind == HORIZONTAL) {
        d0 = std::fabs(l1->x - cand[0].x);
        d1 = std::fabs(l1->x - cand[1].x);
    } else {
        d0 = (l1->x - cand[0].x) * (l1->x - cand[0].x) + (l1->y - cand[0].y) * (l1->y - cand[0].y);
        d1 = (l1->x - cand[1].x) * (l1->x - cand[1].x) + (l1->y - cand[1].y) * (l1->y - cand[1].y);
    }
    // Nearest to l1 first, since the loop below returns the first candidate that passes.
    if (d1 < d0) swap_pnt(&cand[0], &cand[1]);

    double alpha = ma_angle(centre, start);
    // Angles are counted from the start vertex, so an arc across 0 degrees needs no special case.
    // With e = 90, a candidate at h = 200 lies on a type 3 arc and off the other.
    double e = ma_mod360(ma_angle(centre, end) + 360.0 - alpha);
    for (const pnt &c : cand) {
        double h = ma_mod360(ma_angle(centre, &c) + 360.0 - alpha);
        bool on_arc = marker->y == 3.0 ? e <= h : h <= e;
        bool on_seg;
        if (kind == VERTICAL)
            on_seg = in_halfopen(c.y, l1->y, l2->y);
        else if (kind == HORIZONTAL)
            on_seg = in_halfopen(c.x, l1->x, l2->x);
        else
            on_seg = in_halfopen(c.x, l1->x, l2->x) && in_halfopen(c.y, l1->y, l2->y);
        *out = c;
        // out is already overwritten here, so after a 0 it may hold a rejected candidate; use it
        // only on 1.
        if (on_arc && on_seg) return 1;
    }
    return 0;
}

int ma_arccross(pnt *out, const pnt *l1, const pnt *l2, const pnt *start, const pnt *centre,
                const pnt *end, const pnt *marker)
{
    int hit = e_inter(out, l1, l2, start, centre, end, marker);
    int s = ma_ptonseg(l1, start, l2);
    int e = ma_ptonseg(l1, end, l2);
    if (s && e) {
        *out = ma_dist(l1, end) < ma_dist(l1, start) ? *end : *start;
        return 1;
    }
    if (s || e) {
        const pnt *tip = s ? start : end;
        // A proper crossing wins only if it is no farther from l1 than the arc's end.
        if (!(hit == 1 && ma_dist(l1, out) <= ma_dist(l1, tip))) *out = *tip;
        return 1;
    }
    if (hit == 1) return 1;

    // A line that only touches the circle: try the two circle points where
    // the radius is perpendicular to the line.
    pnt probe;
    // Only the probe's side of the chord is used, so its distance of 100 has no other effect.
    ma_polarpnt(&probe, start, 100.0, bulge_angle(start, end, marker->y == 3.0));
    int refside = ma_sideofline(&probe, start, end);
    double r = ma_dist(centre, start);
    double a = ma_mod360(ma_angle(l1, l2) + 90.0);
    pnt t;
    ma_polarpnt(&t, centre, r, a);
    if (ma_sideofline(&t, start, end) != refside || !ma_ptonseg(l1, &t, l2)) {
        ma_polarpnt(&t, centre, r, ma_oppangle(a));
        if (ma_sideofline(&t, start, end) != refside || !ma_ptonseg(l1, &t, l2)) return 0;
    }
    *out = t;
    return 1;
}
