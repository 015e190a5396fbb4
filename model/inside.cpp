#include "model/inside.h"

#include <algorithm>
#include <cmath>

#include "model/arcs.h"
#include "services/scale.h"

int is_arcmarker(double x) { return x == -2.0 || x == -3.0; }

void outline_getarc(int next, const pnt *outline, int n, int i, int *isarc, pnt *otherend, pnt *marker,
                    pnt *centre)
{
    *isarc = 0;
    if (n <= 0) return;
    if (next == 1) {
        if (i < n - 2 && i >= 0 && is_arcmarker(outline[i + 1].x)) {
            *isarc = 1;
            *marker = outline[i + 1];
            *centre = outline[i + 2];
            *otherend = outline[(i + 3) % n];
        } else {
            *otherend = outline[(i + 1) % n];
        }
        return;
    }
    int m = -1;
    if (i > 2 && i < n) m = i - 2;
    else if (i == 0 && n > 3) m = n - 2;
    if (m >= 1 && is_arcmarker(outline[m].x)) {
        *isarc = 1;
        *marker = outline[m];
        *centre = outline[m + 1];
        *otherend = outline[m - 1];
    } else {
        *otherend = outline[i == 0 ? n - 1 : i - 1];
    }
}

namespace {

// On a straight edge within the pick tolerance: at a vertex, across the
// ray's line from the edge, or, for an edge level within the tolerance,
// above or below it; the band is never wider than the tolerance.
bool on_segment(const pnt *p, const pnt *a, const pnt *b)
{
    if (ma_ptequal(p, a) || ma_ptequal(p, b)) return true;
    double ylo = std::min(a->y, b->y), yhi = std::max(a->y, b->y);
    if (a->y != b->y && p->y >= ylo && p->y <= yhi) {
        double x = a->x + (p->y - a->y) * (b->x - a->x) / (b->y - a->y);
        if (std::fabs(x - p->x) <= pick_tol) return true;
    }
    double xlo = std::min(a->x, b->x), xhi = std::max(a->x, b->x);
    if (yhi - ylo <= pick_tol && a->x != b->x && p->x >= xlo && p->x <= xhi) {
        double y = a->y + (p->x - a->x) * (b->y - a->y) / (b->x - a->x);
        if (std::fabs(y - p->y) <= pick_tol) return true;
    }
    return false;
}

// The arc from start to end as the counter-clockwise sweep (program
// angles) from *from of *sweep degrees.
void arc_sweep(const pnt *start, const pnt *centre, const pnt *end, const pnt *marker, double *from,
               double *sweep)
{
    double a0 = ma_angle(centre, start), a1 = ma_angle(centre, end);
    bool dir3 = marker->y == 3.0;
    *from = dir3 ? a1 : a0;
    *sweep = ma_mod360((dir3 ? a0 - a1 : a1 - a0) + 360.0);
}

bool on_arc(const pnt *p, const pnt *start, const pnt *centre, const pnt *end, const pnt *marker)
{
    if (ma_ptequal(p, start) || ma_ptequal(p, end)) return true;
    double r = ma_dist(centre, start);
    if (std::fabs(ma_dist(centre, p) - r) > pick_tol || ma_ptequal(p, centre)) return false;
    double from, sweep;
    arc_sweep(start, centre, end, marker, &from, &sweep);
    return ma_mod360(ma_angle(centre, p) - from + 360.0) <= sweep;
}

// The half-open rule: an edge crosses the ray when exactly one of its ends
// lies above the ray's own y, at an x short of p.
int segment_crosses(const pnt *p, const pnt *a, const pnt *b)
{
    if ((a->y > p->y) == (b->y > p->y)) return 0;
    double x = a->x + (p->y - a->y) * (b->x - a->x) / (b->y - a->y);
    return x < p->x ? 1 : 0;
}

// The arc is cut where it passes the circle's top and bottom, so that
// each piece runs one way in y and takes the half-open rule like an edge;
// its ends are the stored vertices, which the neighbouring edges share.
int arc_crossings(const pnt *p, const pnt *start, const pnt *centre, const pnt *end, const pnt *marker)
{
    double r = ma_dist(centre, start);
    double from, sweep;
    arc_sweep(start, centre, end, marker, &from, &sweep);
    if (r == 0.0 || sweep == 0.0) return 0;
    const pnt *first = marker->y == 3.0 ? end : start, *last = marker->y == 3.0 ? start : end;
    double t[4] = {from}, y[4] = {first->y};
    int k = 1;
    double c1 = ma_mod360(90.0 - from + 360.0), c2 = ma_mod360(270.0 - from + 360.0);
    if (c2 < c1) std::swap(c1, c2);
    for (double c : {c1, c2}) {
        if (c <= 0.0 || c >= sweep) continue;
        t[k] = from + c;
        // Program angle 90 is the circle's smallest y, 270 its largest.
        y[k] = std::fabs(ma_mod360(t[k]) - 90.0) < 1.0 ? centre->y - r : centre->y + r;
        k++;
    }
    t[k] = from + sweep;
    y[k] = last->y;
    int count = 0;
    for (int i = 0; i < k; i++) {
        if ((y[i] > p->y) == (y[i + 1] > p->y)) continue;
        double mid = (t[i] + t[i + 1]) / 2.0 * M_PI / 180.0;
        double dy = p->y - centre->y, h = r * r - dy * dy;
        double dx = h > 0.0 ? std::sqrt(h) : 0.0;
        // The piece lies on the side of the centre its middle lies on.
        double x = std::cos(mid) < 0.0 ? centre->x + dx : centre->x - dx;
        if (x < p->x) count++;
    }
    return count;
}

}  // namespace

int c_in_outline(const pnt *p, const pnt *outline, int n, int onvalue)
{
    if (n <= 0) return 0;
    if (n == 1) return ma_ptequal(p, &outline[0]) ? onvalue : 0;
    if (n == 2) return ma_ptonseg(&outline[0], p, &outline[1]) ? onvalue : 0;

    // The tolerance answers only whether p lies on the outline; inside or
    // outside is counted exactly, so that a nearly level edge or a vertex
    // near the ray cannot turn the answer for a point well away from them.
    int count = 0;
    for (int r = 0; r < n;) {
        int isarc;
        pnt w, marker, centre;
        outline_getarc(1, outline, n, r, &isarc, &w, &marker, &centre);
        const pnt *v = &outline[r];
        if (!isarc) {
            if (on_segment(p, v, &w)) return onvalue;
            count += segment_crosses(p, v, &w);
            r += 1;
        } else {
            if (on_arc(p, v, &centre, &w, &marker)) return onvalue;
            count += arc_crossings(p, v, &centre, &w, &marker);
            r += 3;
        }
    }
    return (count & 1) ? 1 : 0;
}
