// Explode Cricket (mode 16). Every cut point of the cricket is computed
// before anything is written, so a missing one leaves the section as it
// was and records nothing.
#include "crickets/explode.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "crickets/crikgeom.h"
#include "crickets/crikkind.h"
#include "crickets/crikstore.h"
#include "edit/erase.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "edit/undodraw.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

// Replaces a cricket by the smaller three- and four-sided crickets found by cutting it along its
// bisectors. explode reads the points and asks, plan_explode picks the cut by point count and code
// and fills a Plan through Builder, and the calc_bisect functions supply the cut points. Only when
// the plan is complete and its points are accepted are the pieces written, the lines drawn and the
// old cricket deleted. The two undo snapshots enclose those writes, and mp_explodecrik drives it
// all from the mode messages.
const char *const NOPOINTS = "ERROR(explode): Couldn't calculate cricket pnts.";

int explode_running;

double angle_of(pnt a, pnt b) { return ma_angle(&a, &b); }

// Bisector direction between two directions, over the angle of at most 180.
double bisect_dirs(double p, double q)
{
    // t is the turn from p to q; beyond 180 the other way round is taken from q. For 350 and 10 it
    // is 20, for 10 and 350 it is 340 and then 20 from 350; both give direction 0.
    double t = std::fmod(q - p + 360.0, 360.0), start = p;
    if (t > 180.0) {
        t = std::fmod(p - q + 360.0, 360.0);
        start = q;
    }
    return std::fmod(start + t / 2.0, 360.0);
}

// A far point along direction a from p. Not the drawing limits' ray end,
// which turns a direction within a degree of level or plumb onto the axis.
pnt far_along(pnt p, double a)
{
    pnt far;
    // The end lies at a finite distance because the crossing tests work on segments; it must
    // exceed the size of any cricket.
    ma_polarpnt(&far, &p, 100000.0, a);
    return far;
}

// The far end of the bisector at K between the legs K-P and K-Q.
pnt bisector_end(pnt K, pnt P, pnt Q) { return far_along(K, bisect_dirs(angle_of(K, P), angle_of(K, Q))); }

// The crossing of two segments with their slopes as they are: snapped near
// level or plumb they would move the cut points.
int seg_cross(pnt *out, pnt a1, pnt a2, pnt b1, pnt b2)
{
    // exact_slope is a shared setting, so its value is saved and put back before returning,
    // whatever the crossing gave.
    int kept = exact_slope;
    exact_slope = 1;
    int r = ma_dcross(out, &a1, &a2, &b1, &b2);
    exact_slope = kept;
    return r;
}

double line_dist(pnt p, pnt a, pnt b)
{
    double len = ma_dist(&a, &b);
    // Points a and b that coincide define no line, so the distance to the point itself is returned
    // and the division avoided.
    if (len == 0.0) return ma_dist(&p, &a);
    return std::fabs((b.x - a.x) * (a.y - p.y) - (a.x - p.x) * (b.y - a.y)) / len;
}

// Kind Q uses the first three points and leaves the fourth at zero; kind 4 uses all four.
struct Piece {
    char kind;
    pnt p[4];
    int tandem;
};

struct Plan {
    std::vector<Piece> pieces;
    // -1 means that no undo set was chosen. The set number tells which cut was made, and p1 and p2
    // hold its points.
    int set1 = -1, set2 = -1;
    pnt p1[6] = {}, p2[6] = {};
    std::vector<pnt> lines;  // pairs
};

struct Builder {
    Plan *plan;
    int keep;
    // k tells whether the piece inherits the Tandem flag of the cricket; with k 0 it is stored as
    // a normal one.
    void Q(pnt a, pnt b, pnt c, int k) { plan->pieces.push_back({'Q', {a, b, c, {}}, k ? keep : 0}); }
    void F4(pnt a, pnt b, pnt c, pnt d, int k) { plan->pieces.push_back({'4', {a, b, c, d}, k ? keep : 0}); }
    void line(pnt a, pnt b)
    {
        plan->lines.push_back(a);
        plan->lines.push_back(b);
    }
    void set(int first, int n, std::initializer_list<pnt> pts)
    {
        (first ? plan->set1 : plan->set2) = n;
        pnt *dst = first ? plan->p1 : plan->p2;
        int i = 0;
        for (pnt q : pts) dst[i++] = q;
        // Unused places are filled with -1, -1. The copy above has no bound of its own, so callers
        // must pass six points at most.
        for (; i < 6; i++) dst[i] = {-1.0, -1.0};
    }
};

// Long Snub Nosed: one half on the side of the corner C beside tip P1,
// its far base end E. Returns the cut line.
void long_snub_half(Builder &b, pnt C, pnt P1, pnt X, pnt E, pnt *la, pnt *lb)
{
    pnt Y;
    // The bisector at C may end on X-E (1), on P1-X (2) or at X itself or nowhere (0); in the last
    // case the half is cut straight from C to X.
    int r = calc_bisectside(C, P1, X, E, &Y);
    if (r == 0) {
        b.Q(E, X, C, 1);
        b.Q(C, X, P1, 1);
        *la = C, *lb = X;
    } else if (r == 1) {
        b.Q(E, Y, C, 0);
        b.F4(X, Y, P1, C, 1);
        *la = C, *lb = Y;
    } else {
        b.F4(X, Y, E, C, 0);
        b.Q(C, Y, P1, 0);
        *la = C, *lb = Y;
    }
}

// One half of a Full Snub Nosed cricket: quadrilateral a-b-c-d cut from
// a-d towards b-c; false when a cut point is missing.
bool full_snub_half(Builder &b, int first, pnt a, pnt bb, pnt c, pnt d)
{
    pnt X, Y;
    int r = calc_bisectpair(a, bb, c, d, &X, &Y);
    if (r == -1) return false;
    if (r == 0) {
        b.Q(a, X, bb, 0);
        b.Q(d, X, a, 0);
        b.Q(c, X, d, 0);
        b.line(bb, X), b.line(X, a), b.line(c, X), b.line(X, d);
        // The undo sets are numbered apart for the two halves: 7, 8, 9 for the first and 1, 2, 3
        // for the second, in the order of the cuts below.
        b.set(first, first ? 7 : 1, {bb, X, a, c, d});
    } else if (r == 1) {
        // The bisectors meet inside, so a ridge X-Y runs on to b-c and leaves two four-sided
        // pieces beside one triangle.
        b.F4(Y, X, bb, a, 1);
        b.Q(d, X, a, 0);
        b.F4(Y, X, c, d, 1);
        b.line(bb, Y), b.line(Y, X), b.line(X, a), b.line(c, Y), b.line(Y, X), b.line(X, d);
        b.set(first, first ? 8 : 2, {bb, Y, X, a, c, d});
    } else {
        // Here the bisectors reach b-c apart, at X and Y, and a four-sided piece remains between
        // them.
        b.Q(a, X, bb, 0);
        b.F4(Y, X, d, a, 0);
        b.Q(c, Y, d, 0);
        b.line(bb, X), b.line(X, a), b.line(c, Y), b.line(Y, d), b.line(X, Y);
        b.set(first, first ? 9 : 3, {bb, X, a, c, Y, d});
    }
    return true;
}

// The pieces, cut lines and undo sets of the cricket; the message shown
// and false when it is refused.
bool plan_explode(const pnt *P, int count, int code, Plan *plan)
{
    Builder b{plan, is_tandemcode(code)};
    // Tandem codes lie 50 above the normal ones, so 56 and 6 take the same branch.
    int base = code % 50;
    auto limit = [](char letter) { return crik_maxreached(letter, 1) == 0; };
    auto fail = [] {
        error_box(NOPOINTS);
        return false;
    };
    auto further = [] {
        error_box("Cricket cannot be exploded any further!");
        return false;
    };
    pnt X, Y;
    if (count == 3) {
        // Of the three-sided crickets just these two codes can be cut, from the corner P[1] to the
        // crossing X; others are refused.
        if (base != 4 && base != 5) return further();
        if (!limit('L')) return false;
        if (!calc_bisectcross(P[0], P[1], P[2], &X)) return fail();
        b.Q(P[0], X, P[1], 1);
        b.Q(P[2], X, P[1], 1);
        b.line(X, P[1]);
        b.set(1, 0, {X, P[1]});
        return true;
    }
    if (count == 4 && base == 6) {
        if (!limit('F')) return false;
        int r = calc_bisectpnts(P[0], P[1], P[2], P[3], &X, &Y);
        if (r == -1) return fail();
        // With 0 a single point X serves, and four triangles meet there. Otherwise X and Y are the
        // ends of a ridge, and the two branches differ in which pair of corners joins at each end.
        if (r == 0) {
            b.Q(P[0], X, P[1], 1), b.Q(P[3], X, P[0], 1), b.Q(P[2], X, P[3], 1), b.Q(P[1], X, P[2], 1);
            b.line(P[0], X), b.line(X, P[1]), b.line(P[3], X), b.line(X, P[2]);
            b.set(1, 1, {P[0], X, P[1], P[3], P[2]});
        } else if (r == 1) {
            b.F4(Y, X, P[1], P[0], 0), b.Q(P[2], Y, P[1], 0), b.F4(X, Y, P[3], P[2], 0), b.Q(P[3], X, P[0], 0);
            b.line(P[0], X), b.line(X, Y), b.line(Y, P[1]), b.line(Y, P[2]), b.line(X, P[3]);
            b.set(1, 2, {P[0], X, Y, P[1], P[2], P[3]});
        } else {
            b.Q(P[1], X, P[0], 0), b.F4(Y, X, P[2], P[1], 0), b.Q(P[3], Y, P[2], 0), b.F4(X, Y, P[0], P[3], 0);
            b.line(P[0], X), b.line(X, Y), b.line(Y, P[3]), b.line(X, P[1]), b.line(Y, P[2]);
            b.set(1, 2, {P[0], X, Y, P[3], P[2], P[1]});
        }
        return true;
    }
    if (count == 4 && base == 11) {
        if (!limit('Y')) return false;
        // The cuts start at P[0] and P[3] and run towards the side P[1]-P[2]; the result tells
        // whether they meet on it, before it or not until beyond it.
        int r = calc_bisectpair(P[0], P[1], P[2], P[3], &X, &Y);
        if (r == -1) return fail();
        if (r == 0) {
            b.Q(P[0], X, P[1], 0), b.Q(P[3], X, P[0], 0), b.Q(P[2], X, P[3], 0);
            b.line(P[0], X), b.line(X, P[3]);
            b.set(1, 3, {P[0], X, P[3]});
        } else if (r == 1) {
            b.F4(Y, X, P[1], P[0], 1), b.Q(P[3], X, P[0], 0), b.F4(Y, X, P[2], P[3], 1);
            b.line(P[0], X), b.line(X, P[3]), b.line(X, Y);
            b.set(1, 4, {P[0], X, P[3], Y});
        } else {
            b.Q(P[0], X, P[1], 0), b.F4(Y, X, P[3], P[0], 0), b.Q(P[2], Y, P[3], 0);
            b.line(P[0], X), b.line(X, Y), b.line(Y, P[3]);
            b.set(1, 5, {P[0], X, Y, P[3]});
        }
        return true;
    }
    if (count == 4 && base == 12) {
        if (!limit('Z')) return false;
        int r = calc_bisectside(P[0], P[1], P[2], P[3], &X);
        if (r == 0) {
            // No usable crossing was found on the far sides, so the cut is the diagonal P[0]-P[2]
            // and needs no new point.
            b.Q(P[3], P[2], P[0], 0), b.Q(P[0], P[2], P[1], 0);
            b.line(P[0], P[2]);
            b.set(1, 0, {P[0], P[2]});
        } else if (r == 1) {
            b.Q(P[3], X, P[0], 0), b.F4(P[2], X, P[1], P[0], 1);
            b.line(P[0], X);
            b.set(1, 0, {P[0], X});
        } else {
            b.F4(P[2], X, P[3], P[0], 0), b.Q(P[0], X, P[1], 0);
            b.line(P[0], X);
            b.set(1, 0, {P[0], X});
        }
        return true;
    }
    if (count == 5) {
        if (!limit('X')) return false;
        // X is where the bisector at the tip P[1] meets the edge P[4]-P[3]. It divides the cricket
        // into the two halves handled below, so without it the command is refused.
        if (calc_bisectedge(P[0], P[1], P[2], P[3], P[4], &X) != 0) return fail();
        b.line(P[1], X);
        pnt a, c;
        long_snub_half(b, P[0], P[1], X, P[4], &a, &c);
        b.line(a, c);
        b.set(1, 6, {P[1], X, a, c});
        // The second half mirrors the first, with P[2] and P[3] in place of P[0] and P[4]. Its cut
        // goes to the second undo set.
        long_snub_half(b, P[2], P[1], X, P[3], &a, &c);
        b.line(a, c);
        b.set(0, 0, {a, c});
        return true;
    }
    if (count == 6) {
        if (!limit('S')) return false;
        // Both halves first: a failed second half must not leave the first
        // half written beside the uncut cricket.
        if (!full_snub_half(b, 1, P[0], P[1], P[4], P[5]) || !full_snub_half(b, 0, P[3], P[4], P[1], P[2]))
            return fail();
        return true;
    }
    return further();
}

void draw_lines(HWND hwnd, const std::vector<pnt> &lines)
{
    begin_drawing(hwnd);
    draw_refpnt();
    undo_pen(DRAW_CRICKET, 1);
    // Points are taken two at a time as separate lines, so lines must be filled in pairs.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) undo_figure(&lines[i], "01");
    draw_refpnt();
    end_drawing(hwnd);
}

void explode_and_end(HWND hwnd)
{
    // The result is not looked at: a cancelled or refused explosion ends the mode just like a
    // finished one.
    explode(hwnd);
    giline_fillcrickets();
    giline_selcricket();
    // The question may have ended the mode already.
    if (explode_running) mode_end();
}

}  // namespace

int calc_bisectedge(pnt A, pnt B, pnt C, pnt D, pnt E, pnt *X)
{
    pnt far = bisector_end(B, A, C), x;
    // The crossing goes to a local first, so the caller's X is untouched when -1 is returned.
    if (seg_cross(&x, B, far, E, D) != 1) return -1;
    *X = x;
    return 0;
}

int calc_bisectside(pnt A, pnt B, pnt C, pnt D, pnt *X)
{
    pnt far = bisector_end(A, B, D), x;
    int r = 0;
    // The side D-C is tried before B-C, so a bisector that meets both counts as 1.
    if (seg_cross(&x, A, far, D, C) == 1) r = 1;
    else if (seg_cross(&x, A, far, B, C) == 1) r = 2;
    // A crossing within pick_tol of the corner C counts as the corner itself; this avoids sliver
    // pieces. X is then not set, and callers use C instead.
    if (r == 0 || ma_dist(&x, &C) <= pick_tol) return 0;
    *X = x;
    return r;
}

int calc_bisectpair(pnt A, pnt B, pnt C, pnt D, pnt *X, pnt *Y)
{
    pnt fa = bisector_end(A, B, D), fd = bisector_end(D, A, C), x, y;
    if (seg_cross(&x, A, fa, D, fd) != 1) return -1;
    // Take A 0,0 and D 4,0 with square sides, so the bisectors meet at 2,2. If B-C lies at height
    // 2 the point is on it and 0 is returned, with X alone set.
    if (line_dist(x, B, C) <= 1e-6) {
        *X = x;
        return 0;
    }
    if (ma_sideofline(&x, &B, &C) == ma_sideofline(&A, &B, &C)) {
        // With B-C at height 10 the meeting point lies before it. The ridge goes on midway between
        // the directions A-B and D-C, straight up here, and gives Y 2,10.
        pnt far = far_along(x, bisect_dirs(angle_of(A, B), angle_of(D, C)));
        if (seg_cross(&y, x, far, B, C) != 1) return -1;
        *X = x;
        *Y = y;
        return 1;
    }
    // With B-C at height 1 the bisectors cross it before they meet, so each is cut off there: X is
    // 1,1 and Y is 3,1.
    if (seg_cross(&x, A, fa, B, C) != 1 || seg_cross(&y, D, fd, B, C) != 1) return -1;
    *X = x;
    *Y = y;
    return 2;
}

int explode(HWND hwnd)
{
    int n = cur_cricket;
    pnt P[CRIK_MAXPOINTS + 1];
    int count = shp_getpoly(SHP_CRICKETS, P, n);
    SHPREC sep;
    if (count <= 0 || find_objsep(SHP_CRICKETS, n, &sep) == -1) return 0;
    int code = (int)std::lround(-sep.y);
    char text[80];
    snprintf(text, sizeof text, "About to Explode Cricket: %d", n);
    int answer = pl_message_box(nullptr, text, "Explode Cricket", MB_OKCANCEL | MB_TASKMODAL);
    pl_update_window(hwnd);
    if (answer != IDOK) return 0;
    prompt_set("Exploding Cricket...");
    Plan plan;
    if (!plan_explode(P, count, code, &plan)) return 0;
    // All pieces are tested before the first is written, so one refused point leaves the section
    // unchanged.
    for (const Piece &pc : plan.pieces)
        if (!store_pointsok(pc.p, pc.kind == 'Q' ? 3 : 4)) return 0;
    std::unique_ptr<UNDO_EXPLODE> u(new UNDO_EXPLODE());
    // This snapshot must be taken before crik_write changes the shape file.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    u->set1 = plan.set1;
    u->set2 = plan.set2;
    for (int i = 0; i < 6; i++) u->p1[i] = plan.p1[i], u->p2[i] = plan.p2[i];
    // The pieces are appended, so n still names the old cricket when it is deleted afterwards. The
    // last argument 0 leaves out the inside check.
    for (const Piece &pc : plan.pieces)
        crik_write(pc.kind, pc.p[0], pc.p[1], pc.p[2], pc.p[3], pnt{}, pnt{}, pc.tandem, 0);
    draw_lines(hwnd, plan.lines);
    del_object(SHP_CRICKETS, n);
    // The number n no longer stands for this cricket, so the selection and the cached crickets are
    // dropped.
    cur_cricket = -1;
    crik_cache_valid = 0;
    mark_sect_changed(1);
    if (recording) {
        snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
        unsigned char bytes[UNDO_EXPLODE_SIZE];
        int after = snap_shpfile(u->shp.after);
        // The record is encoded even when the second snapshot failed, because delete_undofiles
        // needs the same bytes to find what to drop.
        undo_explode_encode(u.get(), bytes);
        if (after) addto_undo(17, bytes, UNDO_EXPLODE_SIZE);
        else delete_undofiles(17, bytes, UNDO_EXPLODE_SIZE);
    }
    request_redraw(0, 0);
    return 1;
}

int mp_explodecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_STARTMODE:
        if (crik_start_oncurrent(hwnd, "mp_explodecrik", 3, &explode_running)) explode_and_end(hwnd);
        return 1;
    case WM_SELECTCURDONE:
        // Any other value means that no cricket was chosen, and the mode ends without change.
        if (wp == 1) {
            set_drawcursor(1);
            explode_and_end(hwnd);
        } else {
            mode_end();
        }
        return 1;
    case WM_MOUSEMOVE: track_planwindow_mouse(lp); return 1;
    case WM_ENDMODE:
        // Guards against a second end message, so mode_finish is not run twice for one start.
        if (!explode_running) return 1;
        explode_running = 0;
        mode_finish(0, 3);
        return 1;
    default: return 1;
    }
}
