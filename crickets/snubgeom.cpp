// Snub-nosed cricket constructions.
#include "crickets/snubgeom.h"

#include <cmath>
#include <vector>

#include "crickets/crikgeom.h"
#include "crickets/crikmath.h"
#include "crickets/crikshape.h"
#include "crickets/snubstate.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "services/drawing.h"
#include "modes/panes.h"
#include "services/scale.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

double dir(const pnt &a, const pnt &b) { return ma_angle(&a, &b); }

// Side of p against the line through the drain along angle: 0 on it. The
// line is the drain and a point along it, so the drain itself is exactly 0.
int side(const pnt &p, const pnt &drain, double angle)
{
    // Only the direction counts here; the 50 just keeps the second point apart from the drain.
    pnt along = crik_polar(drain, 50.0, angle);
    return ma_sideofline(&p, &drain, &along);
}

// The point at distance d across angle from the drain, on the side of ref
// (same 1) or on the other side (same 0).
pnt across(const pnt &drain, double d, double angle, const pnt &ref, bool same)
{
    pnt q = crik_polar(drain, d, crik_turn(angle, 90.0));
    bool equal = side(q, drain, angle) == side(ref, drain, angle);
    // With ref exactly on the line and d not 0, neither side equals it: same 1 then ends at angle
    // + 270 and same 0 at angle + 90.
    if (equal != same) q = crik_polar(drain, d, crik_turn(angle, 270.0));
    return q;
}

// Boundary for a pixel; *a receives the distance across.
pnt boundary_at(int px, int py, const pnt &drain, double angle, double *a)
{
    pnt P;
    screentoworld(px, py, &P.x, &P.y);
    double along = 0.0;
    *a = 0.0;
    // Only the distance across is used. Dropping the part along angle keeps the boundary point on
    // the line through the drain.
    snapto_angle(&P.x, &P.y, drain, angle, &along, a);
    return across(drain, *a, angle, P, true);
}

void take_nearer(pnt *slot, bool *found, const pnt &X, const pnt &drain)
{
    if (!*found || ma_dist(&drain, &X) < ma_dist(&drain, slot)) *slot = X;
    *found = true;
}

// Moves both boundary points by the offset along d.
void offset_ends(pnt *p1, pnt *p2, double off, double d)
{
    *p1 = crik_polar(*p1, off, d);
    *p2 = crik_polar(*p2, off, d);
}

// The two drains' end lines: p5 and p4 (Full) or p4 and p5 (Long) at the
// far end. 0 when no length is left between the offsets.
int two_drain_pnts(SNUB2REC *st, pnt *farp1, pnt *farp2)
{
    // Both ends give up the offset: drains 100 apart along angle with offset 10 leave 80, running
    // from 10 to 90. The test comes before any point is written, so a refusal leaves the state
    // intact.
    double len = std::fabs(ma_projlen(&st->drain1, &st->drain2, st->angle)) - 2.0 * st->offset;
    // The end lines would cross and the outline overlap itself.
    if (!(len > 0.0)) return 0;
    double d = snub_dir(st->drain1, st->drain2, st->angle);
    // p1 and p2 move in place, so a second call needs fresh boundary points or the offset is added
    // twice.
    offset_ends(&st->p1, &st->p2, st->offset, d);
    *farp1 = crik_polar(st->p1, len, d);
    *farp2 = crik_polar(st->p2, len, d);
    return 1;
}

// Quarter's points in the Four Sided order: corner, p2, tip, p1.
void as_foursided(pnt p[6], pnt **q)
{
    // q holds pointers into p, so what the Four Sided routines write lands directly in Quarter's
    // own points.
    q[0] = &p[3], q[1] = &p[1], q[2] = &p[2], q[3] = &p[0], q[4] = &p[4], q[5] = &p[5];
}

}  // namespace

void snub_boundarypnt(int px, int py, pnt drain, pnt *out, double angle)
{
    double a;
    *out = boundary_at(px, py, drain, angle, &a);
}

void snub_trackboundary(HWND hwnd, int px, int py, pnt drain, pnt *out, double angle)
{
    double a;
    begin_drawing(hwnd);
    // Inverting the old line again erases it, so *out must still be the end last drawn; it may
    // change only after this call.
    xor_line(drain.x, drain.y, out->x, out->y, 0);
    *out = boundary_at(px, py, drain, angle, &a);
    xor_line(drain.x, drain.y, out->x, out->y, 0);
    end_drawing(hwnd);
    track_planwindow(out->x, out->y);
    set_lowcoord(1, scl_num(a), 0.0);
}

void snub_typedboundary(pnt *out, pnt drain, double dist, double angle)
{
    *out = across(drain, std::fabs(dist), angle, *out, dist >= 0.0);
}

void snub_orderboundaries(pnt *top, pnt *bottom, pnt drain, double angle)
{
    // R marks which sign side() gives for the angle + 90 side, the one top belongs on.
    pnt R = crik_polar(drain, 50.0, crik_turn(angle, 90.0));
    int sR = side(R, drain, angle), sT = side(*top, drain, angle), sB = side(*bottom, drain, angle);
    bool swap;
    if (sT == sB) {
        double dT = ma_dist(&drain, top), dB = ma_dist(&drain, bottom);
        // Both on one side: on R's side the farther point is top, on the other side the nearer
        // one. With top at 5 and bottom at 8 on R's side they swap; on the far side they stay.
        swap = sR == sT ? dB > dT : dB < dT;
    } else {
        // On different sides bottom must not be on R's side. If bottom is on the line, it still
        // ranks above a top on the far side.
        swap = sB == sR || (sB == 0 && sT != sR);
    }
    if (swap) swap_pnt(top, bottom);
}

void find_snubboundaries(pnt drain, double angle, int area, pnt *top, pnt *bottom)
{
    std::vector<pnt> pts(SHP_MAXOBJPOINTS);
    int n = shp_getpoly(SHP_AREAS, pts.data(), area);
    *top = *bottom = drain;
    // Without an edge to cross, both points stay on the drain.
    if (n < 2) return;
    double perp = crik_turn(angle, 90.0), back = ma_oppangle(perp);
    pnt e1, e2;
    ma_rayend(&drain, perp, &e1);
    ma_rayend(&drain, back, &e2);
    bool haveT = false, haveB = false;
    for (int i = 0; i < n; i++) {
        const pnt &a = pts[i], &b = pts[(i + 1) % n];
        // The drain lies on this edge. If the edge runs across angle, its two ends are the
        // boundaries; otherwise its only crossing is the drain itself, and it is skipped.
        if (ma_ptonseg(&a, &drain, &b)) {
            double ab = dir(a, b);
            if (ma_angleeq(ab, perp)) {
                *top = b, *bottom = a;
                haveT = haveB = true;
            } else if (ma_angleeq(ab, back)) {
                *top = a, *bottom = b;
                haveT = haveB = true;
            }
            continue;
        }
        pnt X = drain;
        if (ma_dcross(&X, &e1, &e2, &a, &b) != 1 || ma_ptequal(&X, &drain)) continue;
        if (ma_samedir(dir(drain, X), perp))
            take_nearer(top, &haveT, X, drain);
        else
            take_nearer(bottom, &haveB, X, drain);
    }
}

double snub_dir(pnt from, pnt to, double angle)
{
    return ma_samedir(dir(from, to), angle) ? angle : ma_oppangle(angle);
}

int acfullsnub_calcpnts(SNUB2REC *st) { return two_drain_pnts(st, &st->p5, &st->p4); }

int aclongsnub_calcpnts(SNUB2REC *st) { return two_drain_pnts(st, &st->p4, &st->p5); }

void acwidesnub_calcpnts(SNUB1REC *st)
{
    double len = std::fabs(ma_projlen(&st->drain, &st->p5, st->angle));
    double d = snub_dir(st->drain, st->p5, st->angle);
    // Length and direction are taken first because p5 is overwritten here, and p5 is set before p1
    // and p2 move. With extent 100 and offset 10 the snub end lies at 10 and p5 at 100; offsetting
    // first would push p5 to 110.
    st->p5 = crik_polar(crik_mid(st->p1, st->p2), len, d);
    offset_ends(&st->p1, &st->p2, st->offset, d);
}

void acqtrsnub_calcpnts(SNUB1REC *st)
{
    offset_ends(&st->p1, &st->p2, st->offset, snub_dir(st->drain, st->p4, st->angle));
    // p2 is the boundary point nearer the corner
    if (ma_dist(&st->p1, &st->p4) < ma_dist(&st->p2, &st->p4)) swap_pnt(&st->p1, &st->p2);
}

void snub_defaulttip(char kind, pnt p[6], pnt *m1, pnt *m2, double *width)
{
    // Pointers let the Quarter case reorder the arguments while the results still go into p.
    pnt *q[6] = {&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]};
    if (kind == 'Z') as_foursided(p, q);
    calc_defwidth(kind, q[0], q[1], q[2], q[3], q[4], q[5], m1, m2, width, 0.0);
}

void snub_followtip(char kind, pnt p[6])
{
    if (kind == 'S' || kind == 'Y') calc_crikfromtip(kind, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
}

int snub_widthtip(char kind, pnt p[6], double wd, int sd)
{
    if (!(wd > 0.0)) return 0;
    pnt m1, m2;
    double w;
    const double base = ma_dist(&p[0], &p[1]), up = dir(p[1], p[0]);
    if ((kind == 'S' || kind == 'X') && wd < base) return 0;
    // Starting from the default tip makes the result independent of where the tip was dragged;
    // Quarter also takes its direction from it. The refusals above come first, so they change
    // nothing.
    snub_defaulttip(kind, p, &m1, &m2, &w);
    switch (kind) {
    // Full splits the excess over both sides, Long puts it all on one: for width 10 and |p1 p2| 4
    // the tip stands 3 out for Full and 6 for Long.
    case 'S': p[2] = crik_polar(crik_mid(p[0], p[4]), (wd - base) / 2.0, up); break;
    case 'X':
        if (sd)
            p[2] = crik_polar(crik_mid(p[1], p[4]), wd - base, ma_oppangle(up));
        else
            p[2] = crik_polar(crik_mid(p[0], p[3]), wd - base, up);
        break;
    case 'Y': p[2] = crik_polar(p[4], wd / 2.0, up); break;
    case 'Z': p[2] = crik_polar(p[3], wd, dir(p[3], p[2])); break;
    default: return 0;
    }
    snub_followtip(kind, p);
    return 1;
}

void snub_tandem(char kind, pnt p[6], int sd)
{
    pnt *q[6] = {&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]};
    if (kind == 'Z') as_foursided(p, q);
    // Quarter is built here as kind '4' with its points reordered, though snub_defaulttip passes
    // 'Z'. The side counts for Long alone.
    calc_crikpnts(kind == 'Z' ? '4' : kind, q[0], q[1], q[2], q[3], q[4], q[5], kind == 'X' ? sd : 0);
}

void snub_endexchange(char kind, pnt p[6])
{
    // A tip nearer p2 lies between p5 and p2. Swapping p1 with p5 and p2 with p4 turns the
    // numbering half round without moving a corner, so the stored order 1-3-4-5-2 still follows
    // the outline.
    if (kind != 'X' || !(ma_dist(&p[1], &p[2]) < ma_dist(&p[0], &p[2]))) return;
    swap_pnt(&p[0], &p[4]);
    swap_pnt(&p[1], &p[3]);
}

int snub_storedpoints(char kind, const pnt p[6], pnt out[6])
{
    // Each digit is a point number, walked round the outline: Long's "13452" gives p1, tip, p4,
    // p5, p2 and returns 5. An unknown kind returns 0 and leaves out unwritten.
    const char *order = kind == 'S' ? "135462" : kind == 'X' ? "13452" : kind == 'Y' || kind == 'Z' ? "1342" : "";
    int n = 0;
    for (const char *c = order; *c; c++) out[n++] = p[*c - '1'];
    return n;
}

void snub_drawshape(char kind, const pnt p[6])
{
    CRIKSHAPE s = {kind, p[0], p[1], p[2], p[3], p[4], p[5]};
    // The same order as as_foursided, copied by value because p is const; the two must be changed
    // together.
    if (kind == 'Z') s = {'4', p[3], p[1], p[2], p[0], p[4], p[5]};
    draw_crikshape(s);
}
