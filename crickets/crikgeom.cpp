// The Tandem pre-cut shapes and the points that follow a moved tip.
#include "crickets/crikgeom.h"

#include <cmath>

#include "crickets/crikmath.h"

namespace {

const double RAD_TO_DEG = 57.29577952383886;

double dir(const pnt &a, const pnt &b) { return ma_angle(&a, &b); }
double opp(double a) { return ma_oppangle(a); }
int side(const pnt &p, const pnt &a, const pnt &b) { return ma_sideofline(&p, &a, &b); }

// The line from base end e (its base running to o) perpendicular to the
// base towards the side of target, tilted by the Tandem angle away from o.
double sideline(const pnt &e, const pnt &o, const pnt &target)
{
    double th = crik_tandemangle();
    double b = dir(e, o);
    double perp = crik_turn(b, 270.0);
    // A probe 50 units out shows whether perp points to the target's side. If not, the opposite
    // direction is taken and the tilt changes sign, so that it still leans away from o. With a
    // base direction of 0, the result is about 251.6 or 108.4 degrees.
    if (side(crik_polar(e, 50.0, perp), e, o) == side(target, e, o)) return crik_turn(perp, -th);
    return crik_turn(opp(perp), th);
}

// The candidate c stands when it lies on ref's side of the line a-b and on
// the other side than a of the line through ref in direction along.
bool stands(const pnt &c, const pnt &ref, const pnt &a, const pnt &b, double along)
{
    // The 50 units only give a second point to fix the line; the length does not affect the test.
    pnt r = crik_polar(ref, 50.0, along);
    return side(c, a, b) == side(ref, a, b) && side(c, ref, r) != side(a, ref, r);
}

// The bisector of the angle a-b-c as a direction from b, exact: the sum of
// the unit vectors along the two legs (for a straight angle, square to
// them). Slopes snapped near level or plumb would move its crossings.
pnt bisector_dir(pnt a, pnt b, pnt c)
{
    double la = ma_dist(&a, &b), lc = ma_dist(&c, &b);
    // A leg without length has no direction. The zero vector returned makes line_cross report no
    // crossing.
    if (la == 0.0 || lc == 0.0) return {0.0, 0.0};
    double ux = (a.x - b.x) / la, uy = (a.y - b.y) / la, vx = (c.x - b.x) / lc, vy = (c.y - b.y) / lc;
    if (std::hypot(ux + vx, uy + vy) < 1e-12) return {-uy, ux};
    // Unit vectors keep the leg lengths out of it: legs from (0, 0) to (3, 0) and to (0, 5) give
    // (1, 1).
    return {ux + vx, uy + vy};
}

// The crossing of the line through p along d with the line through q
// along e; 0 for parallel lines or none.
int line_cross(pnt p, pnt d, pnt q, pnt e, pnt *out)
{
    double den = d.x * e.y - d.y * e.x;
    // The limit grows with the lengths of d and e, so the test depends on the angle and not on
    // scale; the <= also catches a zero vector. On failure out is left alone.
    if (std::fabs(den) <= 1e-12 * std::hypot(d.x, d.y) * std::hypot(e.x, e.y)) return 0;
    // With p (0, 0), d (10, 0), q (4, 5) and e (0, -1), den is -10 and t is 0.4, which gives (4,
    // 0).
    double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / den;
    pnt f = {p.x + t * d.x, p.y + t * d.y};
    if (!std::isfinite(f.x) || !std::isfinite(f.y)) return 0;
    *out = f;
    return 1;
}

}  // namespace

// About 18.43 degrees.
double crik_tandemangle() { return std::atan2(1.0, 3.0) * RAD_TO_DEG; }

// Finds each point as the crossing of two lines through entered points, at the Tandem angle,
// square to the base or parallel to it.
void calc_crikpnts(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6, int sd)
{
    const double th = crik_tandemangle();
    switch (kind) {
    // Both sides rise 1 in 3 from the ends, so a base of 12 puts p3 and p5 2 units either side of
    // its middle.
    case 'F': {
        double a = dir(*p1, *p2);
        crik_cross(p3, *p1, crik_turn(a, th), *p2, crik_turn(opp(a), -th));
        crik_cross(p5, *p1, crik_turn(a, -th), *p2, crik_turn(opp(a), th));
        break;
    }
    case 'L': {
        double a = dir(*p1, *p2), t = sd ? -th : th;
        crik_cross(p3, *p1, crik_turn(a, t), *p2, crik_turn(opp(a), -t));
        break;
    }
    // The tip stands square to the base at p2, a third of the base length away: 4 units for a base
    // of 12.
    case 'Q': {
        double a = dir(*p1, *p2);
        if (sd)
            crik_cross(p3, *p1, crik_turn(a, -th), *p2, crik_turn(a, 270.0));
        else
            crik_cross(p3, *p1, crik_turn(a, th), *p2, crik_turn(a, 90.0));
        break;
    }
    case 'W': {
        double a = dir(*p1, *p2);
        crik_cross(p3, *p1, crik_turn(a, th), *p2, crik_turn(a, 90.0));
        crik_cross(p4, *p1, crik_turn(a, -th), *p2, crik_turn(a, 90.0));
        break;
    }
    case '4': {
        double a = dir(*p2, *p1);
        // Starting from the old tip keeps p3 as it was if neither crossing exists. The first tilt
        // is used only if its crossing passes stands; otherwise the opposite tilt is tried.
        pnt c = *p3;
        if (!crik_cross(&c, *p1, crik_turn(a, 90.0), *p4, crik_turn(a, -th)) || !stands(c, *p4, *p1, *p2, a))
            crik_cross(&c, *p1, crik_turn(a, 90.0), *p4, crik_turn(a, th));
        *p3 = c;
        break;
    }
    case 'T': {
        double w = dir(*p5, *p4);
        pnt c = *p3;
        // against the wall p5-p4 and the line through p1 along it
        if (!crik_cross(&c, *p1, crik_turn(w, th), *p2, crik_turn(opp(w), -th)) ||
            !stands(c, *p1, *p5, *p4, opp(w)))
            crik_cross(&c, *p1, crik_turn(w, -th), *p2, crik_turn(opp(w), th));
        *p3 = c;
        // p6 is the foot of the perpendicular from the new tip to the wall, so p3 must be set
        // first.
        crik_cross(p6, *p4, opp(w), *p3, crik_turn(opp(w), 90.0));
        break;
    }
    case 'V': {
        double a = dir(*p1, *p2), b = dir(*p2, *p1);
        // With p4 on the base, both peaks stand on the same side, over p1 and p2. For p1 (0, 0),
        // p4 (6, 0) and p2 (15, 0) they are 2 and 3 units high.
        if (ma_ptonseg(p1, p4, p2)) {
            if (sd) {
                crik_cross(p5, *p4, crik_turn(a, -th), *p2, crik_turn(a, 270.0));
                crik_cross(p3, *p4, crik_turn(b, th), *p1, crik_turn(b, 90.0));
            } else {
                crik_cross(p5, *p4, crik_turn(a, th), *p2, crik_turn(a, 90.0));
                crik_cross(p3, *p4, crik_turn(b, -th), *p1, crik_turn(b, 270.0));
            }
            break;
        }
        crik_cross(p6, *p1, a, *p4, crik_turn(a, 90.0));
        pnt c = *p5;
        if (!crik_cross(&c, *p2, crik_turn(a, 90.0), *p4, crik_turn(a, th)) || !stands(c, *p4, *p1, *p2, a))
            crik_cross(&c, *p2, crik_turn(a, 90.0), *p4, crik_turn(a, -th));
        *p5 = c;
        c = *p3;
        if (!crik_cross(&c, *p1, crik_turn(b, 90.0), *p4, crik_turn(b, -th)) || !stands(c, *p4, *p1, *p2, b))
            crik_cross(&c, *p1, crik_turn(b, 90.0), *p4, crik_turn(b, th));
        *p3 = c;
        break;
    }
    case 'S':
        crik_cross(p3, *p1, sideline(*p1, *p2, *p5), *p5, sideline(*p5, *p4, *p1));
        crik_cross(p6, *p2, sideline(*p2, *p1, *p4), *p4, sideline(*p4, *p5, *p2));
        break;
    case 'X':
        if (sd)
            crik_cross(p3, *p2, sideline(*p2, *p1, *p5), *p5, sideline(*p5, *p4, *p2));
        else
            crik_cross(p3, *p1, sideline(*p1, *p2, *p4), *p4, sideline(*p4, *p5, *p1));
        break;
    case 'Y': {
        double a = dir(*p1, *p2);
        crik_cross(p3, *p5, a, *p1, sideline(*p1, *p2, *p5));
        crik_cross(p4, *p5, a, *p2, sideline(*p2, *p1, *p5));
        break;
    }
    default: break;
    }
}

int calc_crikfromtip(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6)
{
    switch (kind) {
    case 'F': {
        // A tip on the base has no height to mirror; p4 stays as it was and 0 is returned.
        if (ma_collinear(p3, p1, p2)) {
            *p5 = *p3;
            return 0;
        }
        int r = line_cross(*p1, pnt{p2->x - p1->x, p2->y - p1->y}, *p3, bisector_dir(*p1, *p3, *p2), p4);
        // h is the angle from the base to the side p1-p3. Turning by -h mirrors the tip: with p1
        // (0, 0), p2 (10, 0) and p3 (4, 3), p5 is (4, -3).
        double a = dir(*p1, *p2), h = crik_turn(dir(*p1, *p3), -a);
        *p5 = crik_polar(*p1, ma_dist(p1, p3), crik_turn(a, -h));
        return r;
    }
    case 'S': {
        // p6 repeats the length of p1-p3 from p2, with the angle g turned the other way. The swap
        // then keeps p3 as the one nearer p1.
        double g = crik_turn(dir(*p1, *p3), -dir(*p1, *p5));
        *p6 = crik_polar(*p2, ma_dist(p1, p3), crik_turn(dir(*p2, *p4), -g));
        if (ma_dist(p1, p6) < ma_dist(p1, p3)) swap_pnt(p3, p6);
        return 1;
    }
    case 'T': return line_cross(*p4, pnt{p5->x - p4->x, p5->y - p4->y}, *p3, bisector_dir(*p1, *p3, *p2), p6);
    case 'V': {
        *p5 = crik_polar(*p2, ma_dist(p1, p3), dir(*p1, *p3));
        *p6 = crik_mid(*p1, *p2);
        // A flat 'V' keeps the middle of the base as p6; otherwise the bisector at p4 decides
        // where it lies on the base.
        if (ma_ptonseg(p1, p4, p2)) return 1;
        return crik_cross(p6, *p1, dir(*p1, *p2), *p4, ma_midangle(dir(*p4, *p3), dir(*p4, *p5)));
    }
    case 'W': *p4 = crik_polar(*p2, ma_dist(p2, p3), dir(*p3, *p2)); return 1;
    case 'Y':
        *p4 = crik_polar(*p5, ma_dist(p3, p5), dir(*p3, *p5));
        // Keeps p3 to p4 running the same way as p1 to p2, even when the tip is dragged past p5.
        if (!ma_samedir(dir(*p3, *p4), dir(*p1, *p2))) swap_pnt(p3, p4);
        return 1;
    default: return 1;
    }
}

int calc_bisectcross(pnt a, pnt b, pnt c, pnt *out)
{
    return line_cross(a, pnt{c.x - a.x, c.y - a.y}, b, bisector_dir(a, b, c), out);
}

int calc_bisectpnts(pnt A, pnt B, pnt C, pnt D, pnt *out1, pnt *out2)
{
    pnt ba = bisector_dir(D, A, B), bb = bisector_dir(A, B, C), bc = bisector_dir(B, C, D), bd = bisector_dir(C, D, A);
    pnt P, Q;
    // P is where the bisectors at A and D meet, Q where those at A and B meet; if they coincide,
    // one inner point is enough.
    if (!line_cross(A, ba, D, bd, &P) || !line_cross(A, ba, B, bb, &Q)) return -1;
    if (ma_ptequal(&P, &Q)) {
        *out1 = P;
        return 0;
    }
    pnt far, hit;
    ma_rayend(&B, ma_midangle(dir(B, A), dir(B, C)), &far);
    pnt o2;
    // If the bisector from B reaches A-P first, the inner points belong to sides A-B and C-D,
    // otherwise to D-A and B-C. A (0, 0), B (10, 0), C (10, 4), D (0, 4) returns 1 with (2, 2) and
    // (8, 2); 4 wide and 10 high returns 2 with (2, 2) and (2, 8).
    if (ma_dcross(&hit, &B, &far, &A, &P) == 1) {
        if (!line_cross(D, bd, C, bc, &o2)) return -1;
        *out1 = Q;
        *out2 = o2;
        return 2;
    }
    if (!line_cross(B, bb, C, bc, &o2)) return -1;
    *out1 = P;
    *out2 = o2;
    return 1;
}
