#include "model/inside.h"

#include "model/arcs.h"
#include "shell/scale.h"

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

const double TANGENT_UP = 90.0, TANGENT_DOWN = 270.0;

bool near_vertical(const pnt *centre, const pnt *q)
{
    double a = ma_angle(centre, q);
    return ma_angleeq(a, TANGENT_UP) || ma_angleeq(a, TANGENT_DOWN);
}

// The point that shows the direction in which an edge leaves vertex s:
// its other vertex, or for an arc a far point along its tangent at s.
pnt leave_dir(const pnt *s, int isarc, const pnt *other, const pnt *marker, const pnt *centre, int incoming)
{
    if (!isarc) return *other;
    if (near_vertical(centre, s)) return *centre; // the tangent would be horizontal
    bool dir3 = marker->y == 3.0;
    double add = (incoming ? dir3 : !dir3) ? 90.0 : 270.0;
    pnt far;
    ma_rayend(s, ma_mod360(ma_angle(centre, s) + add), &far);
    return far;
}

// Crossings contributed by the outline passing through vertex i on the ray.
int vertex_crossing(const pnt *outline, int n, int i)
{
    const pnt *s = &outline[i];
    int ina, outa;
    pnt inother, inmark, incen, outother, outmark, outcen;
    outline_getarc(0, outline, n, i, &ina, &inother, &inmark, &incen);
    outline_getarc(1, outline, n, i, &outa, &outother, &outmark, &outcen);
    pnt d1 = leave_dir(s, ina, &inother, &inmark, &incen, 1);
    pnt d2 = leave_dir(s, outa, &outother, &outmark, &outcen, 0);
    double y1 = d1.y, y2 = d2.y, ys = s->y;
    bool flat1 = ma_near(y1, ys, pick_tol), flat2 = ma_near(y2, ys, pick_tol);
    if (!flat1 && !flat2) return (y1 > ys) != (y2 > ys) ? 1 : 0;
    // An edge along the ray counts by where the outline goes on.
    if (flat2 && !flat1) return y1 > ys ? 1 : 0;
    return y2 > ys ? 1 : 0;
}

struct WALK {
    const pnt *outline;
    int n;
    int count;
    int v0_examined;
    int last_examined;   // vertex examined as the previous edge's end, -1 none
    int prev_endvertex;  // the previous edge met the ray at its end vertex
    int prev_interior;   // the previous edge crossed the ray in its interior
};

void examine(WALK *w, int v)
{
    w->count += vertex_crossing(w->outline, w->n, v);
    if (v == 0) w->v0_examined = 1;
}

}  // namespace

int c_in_outline(const pnt *p, const pnt *outline, int n, int onvalue)
{
    if (n <= 0) return 0;
    if (n == 1) return ma_ptequal(p, &outline[0]) ? onvalue : 0;
    if (n == 2) return ma_ptonseg(&outline[0], p, &outline[1]) ? onvalue : 0;

    pnt rayend = {0.0, p->y};
    WALK w = {outline, n, 0, 0, -1, 0, 0};

    // The closing edge stands in for the first edge's previous one.
    {
        int isarc;
        pnt other, marker, centre, hit;
        outline_getarc(0, outline, n, 0, &isarc, &other, &marker, &centre);
        if (!isarc && ma_dcross(&hit, p, &rayend, &other, &outline[0]) == 1) {
            hit.y = p->y;
            if (ma_ptequal(&hit, &outline[0])) w.prev_endvertex = 1;
            else if (!ma_ptequal(&hit, &other)) w.prev_interior = 1;
        }
    }

    int r = 0;
    for (int guard = 0; r < n && guard < n; guard++) {
        int isarc;
        pnt wpt, marker, centre;
        outline_getarc(1, outline, n, r, &isarc, &wpt, &marker, &centre);
        const pnt *vr = &outline[r];
        int wi = isarc ? (r + 3) % n : (r + 1) % n;
        int mark_r = 0, mark_w = 0;
        int endvertex = 0, interior = 0;
        if (!isarc) {
            if (ma_ptonseg(vr, p, &wpt)) return onvalue;
            pnt hit;
            if (ma_dcross(&hit, p, &rayend, vr, &wpt) == 1) {
                hit.y = p->y;
                if (ma_ptequal(&hit, p)) return onvalue;
                if (ma_ptequal(&hit, &wpt)) {
                    if (!(wi == 0 && w.v0_examined)) mark_w = 1;
                    endvertex = 1;
                } else if (ma_ptequal(&hit, vr)) {
                    if (w.last_examined != r) mark_r = 1;
                    if (w.prev_interior) w.count--;
                } else {
                    if (!w.prev_endvertex) w.count++;
                    interior = 1;
                }
            }
            r += 1;
        } else {
            pnt hits[2];
            int nh = 0;
            pnt h1, h2;
            if (ma_arccross(&h1, p, &rayend, vr, &centre, &wpt, &marker) == 1) {
                h1.y = p->y;
                hits[nh++] = h1;
            }
            if (ma_arccross(&h2, &rayend, p, vr, &centre, &wpt, &marker) == 1) {
                h2.y = p->y;
                if (nh == 0 || !ma_ptequal(&hits[0], &h2)) hits[nh++] = h2;
            }
            int tangent = 0;
            if (nh == 2) {
                // A ray grazing the top or bottom of the circle touches it once.
                if (near_vertical(&centre, &hits[0])) nh = 1, tangent = 1;
                else if (near_vertical(&centre, &hits[1])) hits[0] = hits[1], nh = 1, tangent = 1;
            } else if (nh == 1 && near_vertical(&centre, &hits[0])) {
                tangent = 1;
            }
            for (int k = 0; k < nh; k++) {
                if (ma_ptequal(&hits[k], p)) return onvalue;
                if (ma_ptequal(&hits[k], vr)) {
                    if (w.last_examined != r) mark_r = 1;
                } else if (ma_ptequal(&hits[k], &wpt)) {
                    if (!(wi == 0 && w.v0_examined)) mark_w = 1;
                    endvertex = 1;
                } else if (!(nh == 1 && tangent)) {
                    w.count++;
                    interior = 1;
                }
            }
            r += 3;
        }
        w.last_examined = -1;
        if (mark_r) examine(&w, (int)(vr - outline));
        if (mark_w) {
            examine(&w, wi);
            w.last_examined = wi;
        }
        w.prev_endvertex = endvertex;
        w.prev_interior = interior;
    }
    return (w.count & 1) ? 1 : 0;
}
