/*
 * Changes the width of one stored cricket by moving a few of its points and rewriting their
 * records. width_adjust_start loads the outline into a WACRIKREC, chooses a construction from the
 * point count, the code and crik_widthtype, and leaves the width points, and for some kinds a
 * centre and an angle, in that state. width_adjust_apply builds on them, so it must follow a
 * successful start with crik_widthtype unchanged in between. It works out the new points in a
 * copy, then stores and redraws them and fills the undo step. wacricket_doit puts a typed width
 * between the two, and mp_wacricket runs that as a mode.
 */
#include "crickets/wacricket.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "crickets/crikgeom.h"
#include "crickets/crikkind.h"
#include "crickets/crikmath.h"
#include "edit/areamodes.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/messagebox.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/markpnt.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

double dir(const pnt &a, const pnt &b) { return ma_angle(&a, &b); }

// Foot of the perpendicular from p on the line a-b; 0 after the message
// when there is none.
int foot(const pnt &p, const pnt &a, const pnt &b, pnt *out)
{
    // Both lines are given as a point and a direction, so nothing here confines the foot to the
    // stretch between a and b.
    double d = dir(a, b);
    if (crik_cross(out, a, d, p, crik_turn(d, 90.0))) return 1;
    error_box("ERROR(width_adjust_start): ma_dcross failed.");
    return 0;
}

bool near01(double a, double b) { return std::fabs(a - b) <= 0.1; }

// The symmetry question; noask counts as Yes.
int make_symmetric(int noask)
{
    if (noask) return 1;
    return pl_message_box(nullptr, "This non-symmetrical cricket will be made symmetrical.  OK?", "Width Adjust",
                          MB_YESNO | MB_TASKMODAL) == IDYES;
}

// Centre on the segment a-b where the line through the middle of the end
// e1-e2 at right angles to it crosses.
int snub_centre(const pnt &e1, const pnt &e2, const pnt &a, const pnt &b, pnt *out)
{
    // The line starts at the midpoint of the end and runs square to it, so the centre is equally
    // far from e1 and e2 even when a-b is skewed.
    pnt c0 = crik_mid(e1, e2), far;
    double across = crik_turn(dir(e1, e2), 90.0);
    ma_rayend(&c0, across, &far);
    pnt c = c0;
    if (crik_cross(&c, a, dir(a, b), c0, across)) {
        *out = c;
        return 1;
    }
    error_box("ERROR(width_adjust_start): ma_dcross failed.");
    return 0;
}

// The snub kinds whose width runs across their middle line.
int snub_middle(WACRIKREC *st, int e1, int e2, int t1, int t2)
{
    pnt *P = st->pts;
    if (!snub_centre(P[e1], P[e2], P[t1], P[t2], &st->centre)) return 0;
    // The angle runs from e2 to e1, which puts wpnt1 on the e1 side. width_adjust_apply relies on
    // that when it lays point 1 along the angle and its partner opposite; reversed, the two sides
    // would change places.
    st->angle = dir(P[e2], P[e1]);
    double half = ma_dist(&P[t1], &P[t2]) / 2.0;
    st->wpnt1 = crik_polar(st->centre, half, st->angle);
    st->wpnt2 = crik_polar(st->centre, half, ma_oppangle(st->angle));
    return 1;
}

// Offset of the tip for a width across the valley against reference
// length m; 0 after the message when it is too large.
int perp_offset(double w, double m, double *d)
{
    // The negated less-than refuses a NaN as well. At w equal to m the side would stand square to
    // the base and the tangent would be useless. With m 5 and w 3 the sine is 0.6, the tangent
    // 0.75 and the offset 3.75: legs of 5 and 3.75 give a side of 6.25, and B lies 5 * 3.75 / 6.25
    // = 3 from it.
    if (!(w < m)) {
        error_box("Sorry, width is too large!");
        return 0;
    }
    *d = m * std::tan(std::asin(w / m));
    return std::isfinite(*d) ? 1 : 0;
}

// Long and Full across the valley: the tip d from B square to the base,
// on its side (and the Full's other tip on the other side).
int valley_tip(const pnt *P, const pnt &B, double w, pnt *tip, pnt *other)
{
    pnt F;
    double d;
    // F supplies just the direction from the base to the present tip; the new tip is laid off from
    // B. With B in the middle of the base, this is what makes a lopsided cricket symmetrical.
    if (!crik_cross(&F, P[0], dir(P[0], P[2]), P[1], crik_turn(dir(P[0], P[2]), 90.0))) return 0;
    if (!perp_offset(w, ma_dist(&P[0], &B), &d)) return 0;
    *tip = crik_polar(B, d, dir(F, P[1]));
    if (other) *other = crik_polar(B, d, ma_oppangle(dir(F, P[1])));
    return 1;
}

// Point slots of each chain variant: which of the cricket's points the
// undo record and the redraw hold, in chain order.
const char *chain_of(int variant, const WACRIKREC *st)
{
    switch (variant) {
    case 0: return "012";
    case 1:
    case 2: return "0123";
    // Variant 3 is one moved point with its two neighbours: point 3 for the plain four-sided
    // kinds, point 1 for the others.
    case 3: return st->npts == 4 && st->code != 12 && st->code != 6 && st->code != 11 ? "032" : "012";
    default: return "012345";
    }
}

void draw_chain(const pnt *P, const char *chain, int variant, int cls)
{
    set_drawclass(cls, 1);
    int n = (int)std::strlen(chain);
    for (int i = 0; i + 1 < n; i++) {
        // Points 1 and 4 are the ones that move, so the edge from 2 to 3 stays as it is and is
        // left out.
        if (variant == 4 && i == 2) continue;  // two chains of three
        const pnt &a = P[chain[i] - '0'], &b = P[chain[i + 1] - '0'];
        scr_wline(a.x, a.y, b.x, b.y);
    }
    // In variants 0 and 1 the closing edge ends at a moved point, so it has to be redrawn too.
    if (variant <= 1) {
        const pnt &a = P[chain[n - 1] - '0'], &b = P[chain[0] - '0'];
        scr_wline(a.x, a.y, b.x, b.y);
    }
}

WACRIKREC *wa_state;

void init_state(void *p) { wa_state = (WACRIKREC *)p; }

void ended(HWND, WACRIKREC *, WPARAM, LPARAM) { mode_release(wa_state, 0, 2); }

void adjust_current(HWND hwnd, WACRIKREC *st)
{
    if (is_tandemcrik(cur_cricket) == 1)
        error_box("Can't Width Adjust a Tandem Pre-Cut Cricket.");
    else
        wacricket_doit(hwnd, st);
    // The prompt or a message may already have ended the mode, so it is ended here only while st
    // is still live.
    if (mode_alive(st)) mode_end();
}

}  // namespace

int width_adjust_start(WACRIKREC *st, int noask)
{
    std::memset(st->pts, 0, sizeof st->pts);
    int n = shp_getpoly(SHP_CRICKETS, st->pts, cur_cricket);
    st->npts = n;
    // Keeps pts[n], the separator read next, within the seven entries. Other counts are refused
    // without a message.
    if (n < 3 || n > 6) return 0;
    // The separator's y holds the code with its sign reversed, so -5.0 gives 5.
    st->code = (int)std::lround(-st->pts[n].y);
    const int c = st->code;
    const bool perp = crik_widthtype == 1;
    pnt *P = st->pts;
    pnt &A = st->wpnt1, &B = st->wpnt2;
    switch (n) {
    case 3:
        if (!perp) {
            // Code 5 takes the whole base P0-P2 as its width; the others measure from the tip P1
            // square to the base.
            if (c == 5) {
                A = P[0], B = P[2];
                return 1;
            }
            A = P[1];
            st->angle = crik_turn(dir(P[0], P[2]), 90.0);
            return foot(P[1], P[0], P[2], &B);
        }
        if (c == 4 || c == 5) {
            if (!foot(P[1], P[0], P[2], &B)) return 0;
            // On a lopsided cricket the foot of the tip divides the base unequally. Code 4 then
            // measures from the middle of the base, because its tip will move; code 5 keeps the
            // foot, because its tip stays and the base ends are placed equally far from that foot.
            if (!near01(ma_dist(&B, &P[0]), ma_dist(&B, &P[2]))) {
                if (!make_symmetric(noask)) return 0;
                if (c == 4) B = crik_mid(P[0], P[2]);
            }
            return foot(B, P[0], P[1], &A);
        } else {
            double a = std::fabs(dir(P[0], P[1]) - dir(P[0], P[2]));
            // The plain difference of two directions can come out as either value for a right
            // angle: 350 and 80 differ by 270.
            if (!near01(a, 90.0) && !near01(a, 270.0)) {
                error_box("Sorry, cricket must be right angle if using perpendicular width.");
                return 0;
            }
            A = P[0];
            return foot(P[0], P[1], P[2], &B);
        }
    case 4:
        if (c == 6) {
            if (!perp) {
                pnt C = P[0];
                if (!crik_cross(&C, P[0], dir(P[0], P[2]), P[1], dir(P[1], P[3]))) {
                    error_box("ERROR(width_adjust_start): ma_dcross failed.");
                    return 0;
                }
                st->centre = C;
                st->angle = crik_turn(dir(P[0], P[2]), 90.0);
                double half = ma_dist(&P[1], &P[3]) / 2.0;
                A = crik_polar(C, half, st->angle);
                B = crik_polar(C, half, ma_oppangle(st->angle));
                return 1;
            }
            pnt F1, F3;
            if (!foot(P[1], P[0], P[2], &F1) || !foot(P[3], P[0], P[2], &F3)) return 0;
            // P1 and P3 must both stand over the middle of P0-P2 and equally far from it; failing
            // one of these leads to the question.
            bool sym = near01(ma_dist(&F1, &P[0]), ma_dist(&F1, &P[2])) &&
                       near01(ma_dist(&F3, &P[0]), ma_dist(&F3, &P[2])) &&
                       near01(ma_dist(&P[1], &F1), ma_dist(&P[3], &F3));
            if (sym) {
                B = F3;
            } else {
                if (!make_symmetric(noask)) return 0;
                B = crik_mid(P[0], P[2]);
            }
            return foot(B, P[0], P[1], &A);
        }
        if (c == 11) return snub_middle(st, 0, 3, 1, 2);
        if (c == 12) {
            A = P[1];
            return foot(P[1], P[2], P[3], &B);
        }
        if (!perp) {
            A = P[3];
            return foot(P[3], P[0], P[1], &B);
        }
        // The width runs from the corner P0, which stays, to its foot on the opposite edge P2-P3.
        B = P[0];
        return foot(P[0], P[2], P[3], &A);
    case 5:
        A = P[1];
        return foot(P[1], P[4], P[3], &B);
    case 6: return snub_middle(st, 0, 5, 1, 4);
    default: return 0;
    }
}

int width_adjust_apply(WACRIKREC *st, double w, int batch)
{
    // A width of nothing or less would turn the cricket inside out.
    if (!(w > 0.0)) {
        error_box("Sorry, width is too small!");
        return 0;
    }
    const int n = st->npts, c = st->code;
    const bool perp = crik_widthtype == 1;
    pnt *P = st->pts, Q[7];
    // Results go into Q, so a refusal leaves the outline, the records and the screen as they were,
    // and P still holds the old points for erasing and undo.
    std::memcpy(Q, P, sizeof Q);
    const pnt &A = st->wpnt1, &B = st->wpnt2;
    double d = 0.0;
    int variant = 3;
    auto along = [&](const pnt &from, double len, double a) { return crik_polar(from, len, a); };
    if (n == 3 && !perp && c == 5) {
        double L = ma_dist(&P[0], &P[2]), a = dir(P[0], P[2]);
        // With a base of 10 and a width of 14 the direction is reversed and each end moves 2
        // outwards; with a width of 6 each moves 2 inwards.
        if (L < w) a = ma_oppangle(a);
        d = std::fabs(L - w) / 2.0;
        Q[0] = along(P[0], d, a);
        Q[2] = along(P[2], d, ma_oppangle(a));
        variant = 0;
    } else if (n == 3 && !perp) {
        Q[1] = along(B, w, dir(B, A));
    } else if (n == 3 && c == 5) {
        // The tip stays put here, so its height above B is the reference length and d becomes half
        // the new base.
        if (!perp_offset(w, ma_dist(&P[1], &B), &d)) return 0;
        Q[0] = along(B, d, dir(B, P[0]));
        Q[2] = along(B, d, ma_oppangle(dir(B, P[0])));
        variant = 0;
    } else if (n == 3 && c == 4) {
        if (!valley_tip(P, B, w, &Q[1], nullptr)) return 0;
    } else if (n == 3) {
        // The leg P0-P2 is kept and the other leg is solved so that the corner P0 ends up w away
        // from the line P1-P2.
        if (!perp_offset(w, ma_dist(&P[0], &P[2]), &d)) return 0;
        Q[1] = along(P[0], d, dir(P[0], P[1]));
    } else if (n == 4 && c == 6 && !perp) {
        Q[1] = along(st->centre, w / 2.0, st->angle);
        Q[3] = along(st->centre, w / 2.0, ma_oppangle(st->angle));
        variant = 1;
    } else if (n == 4 && c == 6) {
        if (!valley_tip(P, B, w, &Q[1], &Q[3])) return 0;
        variant = 1;
    } else if (n == 4 && c == 11) {
        Q[1] = along(st->centre, w / 2.0, st->angle);
        Q[2] = along(st->centre, w / 2.0, ma_oppangle(st->angle));
        variant = 2;
    } else if ((n == 4 && c == 12) || n == 5) {
        Q[1] = along(B, w, dir(B, A));
    } else if (n == 4 && !perp) {
        Q[3] = along(B, w, dir(B, A));
    } else if (n == 4) {
        // The solver takes pointers, so it gets copies and P stays the old outline. The new P3 is
        // where the line from P2 through X meets the old line P0-P3, which keeps that edge on its
        // direction.
        pnt p0 = P[0], p1 = P[1], p2 = P[2], X = P[3];
        if (!calc_4sided_crikwidth(w, &p0, &p1, &X, &p2)) return 0;
        if (!crik_cross(&Q[3], P[2], dir(P[2], X), P[0], dir(P[0], P[3]))) return 0;
    } else if (n == 6) {
        Q[1] = along(st->centre, w / 2.0, st->angle);
        Q[4] = along(st->centre, w / 2.0, ma_oppangle(st->angle));
        variant = 4;
    } else {
        return 0;
    }
    if (!store_pointsok(Q, n)) return 0;

    std::unique_ptr<UNDO_WACRIK> u(new UNDO_WACRIK());
    // The snapshot has to come before the loop rewrites records. If it fails, the adjust still
    // goes ahead with recording 0.
    int recording = !batch && undo_enabled && snap_shpfile(u->shp.before);
    // Only x and y of the moved points change; edge properties and links stay.
    SHPREC r;
    int idx = shp_polystart(SHP_CRICKETS, cur_cricket);
    for (int k = 0; k < n && idx != -1 && f_get_rec(SHP_CRICKETS, idx, &r) != -1; k++) {
        // Exact comparison works because unmoved entries are plain copies of P. The walk ends
        // after n records, before the separator.
        if (Q[k].x != P[k].x || Q[k].y != P[k].y) {
            r.x = Q[k].x;
            r.y = Q[k].y;
            f_put_rec(SHP_CRICKETS, idx, &r);
        }
        idx = f_next_rec(SHP_CRICKETS, &r) == -1 ? -1 : r.index;
    }
    crik_cache_valid = 0;

    const char *chain = chain_of(variant, st);
    draw_refpnt();
    // The old lines go first; erasing them last would wipe out new lines where the two overlap.
    draw_chain(P, chain, variant, DRAW_BACKGROUND);
    draw_chain(Q, chain, variant, DRAW_CRICKET);
    draw_refpnt();

    u->variant = variant;
    for (int i = 0; chain[i]; i++) {
        u->before[i] = P[chain[i] - '0'];
        u->after[i] = Q[chain[i] - '0'];
    }
    // Done after the undo step has copied the old points. The width points and centre still belong
    // to the old width, so another change needs width_adjust_start again.
    std::memcpy(P, Q, sizeof Q);
    if (batch) return 1;
    mark_sect_changed(1);
    record_shapestep(18, u.get(), UNDO_WACRIK_SIZE, recording, undo_wacrik_encode);
    return 1;
}

void wacricket_doit(HWND hwnd, WACRIKREC *st)
{
    if (!width_adjust_start(st, 0) || !mode_alive(st)) return;
    double width = scl_num(ma_dist(&st->wpnt1, &st->wpnt2));
    auto marks = [&] {
        draw_band(hwnd, [&] {
            mark_pnt(st->wpnt1.x, st->wpnt1.y);
            mark_pnt(st->wpnt2.x, st->wpnt2.y);
        });
    };
    marks();
    int ok = cmdline_getnum(hwnd, "ENTER WIDTH OF CRICKET:", &width, "ft");
    // Tested before the marks are repeated, because they read the width points from st.
    if (!mode_alive(st)) return;
    marks();
    if (ok != 1) return;
    begin_drawing(hwnd);
    // The prompt works in feet and the outline in drawing units, so the typed value is converted
    // back here.
    width_adjust_apply(st, unscl_num(width), 0);
    end_drawing(hwnd);
    request_redraw(0, 0);
}

namespace {

int start(HWND hwnd, WPARAM)
{
    static const MODESTART ms = {"mp_wacricket", sizeof(WACRIKREC), 0, 2, init_state, crik_start_needcrickets, 0, nullptr};
    void *state = nullptr;
    int r = mode_prologue(hwnd, &ms, &state);
    if (r != MODE_RUNNING) return r == MODE_ENDED ? 1 : 0;
    // With a cricket already current the adjust runs at once, and the mode has ended by the time
    // this returns.
    if (cur_cricket == -1) selectcur_start(WALK_CRICKET, 1);
    else adjust_current(hwnd, wa_state);
    return 1;
}

}  // namespace

int mp_wacricket(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return areacmd_proc<WACRIKREC, adjust_current>(wa_state, start, ended, hwnd, msg, wp, lp);
}
