// Extend Low/High Area (mode 28): a dot, a horizontal or vertical line or
// a rectangle stretched along one direction to the section outline.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "edit/areamodes.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "import/planwindow.h"
#include "model/arcs.h"
#include "model/geometry.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// The running mode's record; the callbacks that get no typed pointer reach it through this
// variable.
EXTENDAREAREC *extend_state;

void init_state(void *p)
{
    extend_state = (EXTENDAREAREC *)p;
    extend_state->list = SHP_AREAS;
}

void ended(HWND, EXTENDAREAREC *, WPARAM, LPARAM) { mode_release(extend_state, 0, 12); }

int checks(HWND hwnd, void *p)
{
    if (!need_zeroworkingangle()) {
        mode_end();
        return 0;
    }
    return areacmd_checks(hwnd, p);
}

const MODESTART START = {"mp_extendarea", sizeof(EXTENDAREAREC), 0, 12, init_state, checks, 0, nullptr};

// These two let the same code serve both directions: along is the coordinate that extending
// changes, across the one that stays fixed. For a horizontal extension they are x and y, for a
// vertical one y and x.
double along(pnt p, int horizontal) { return horizontal ? p.x : p.y; }
double across(pnt p, int horizontal) { return horizontal ? p.y : p.x; }

bool is_marker(const pnt &p) { return p.x == ARC_MARKER || p.x == ARC_MARKER_ALL; }

// Drops a crossing that coincides with the start point c is measured from, so a point lying on the
// outline does not count as its own limit. Other crossings go on to extendarea_nearest.
void offer(pnt c, pnt p, int horizontal, double *high, double *low, int *fh, int *fl)
{
    if (ma_ptequal(&c, &p)) return;
    extendarea_nearest(horizontal, c.x, c.y, p, high, low, fh, fl);
}

// The new points of the area, by its shape; 0 with the message when the
// outline gives no extend points.
int new_points(EXTENDAREAREC *st, pnt *out, int *count)
{
    const pnt *p = st->pts;
    int h = st->horizontal;
    pnt a1, a2;
    // a1 is the low end and a2 the high end of the chord through the first point; a dot and a line
    // need no other chord.
    if (!extendarea_pnts(p[0], h, &a1, &a2)) return 0;
    if (st->n == 1) {
        out[0] = a1;
        out[1] = a2;
        *count = 2;
        return 1;
    }
    if (st->n == 2) {
        // The line keeps its sense.
        bool reversed = along(p[0], h) >= along(p[1], h);
        out[0] = reversed ? a2 : a1;
        out[1] = reversed ? a1 : a2;
        *count = 2;
        return 1;
    }
    // The chord of the opposite side: at p1 when side p0-p1 crosses the
    // direction, else at p2.
    pnt other = fabs(across(p[0], h) - across(p[1], h)) > pick_tol ? p[1] : p[2];
    pnt b1, b2;
    if (!extendarea_pnts(other, h, &b1, &b2)) return 0;
    // Each corner goes to the low or high end of the chord on its own side, so the corner order is
    // kept. Extending (0,0), (10,0), (10,5), (0,5) horizontally, corners 0 and 1 lie on side a: 0
    // is below its neighbour and takes a1, 1 is above and takes a2. Corners 2 and 3 lie on the
    // other side and take b2 and b1.
    for (int i = 0; i < 4; i++) {
        bool side_a = fabs(across(p[i], h) - across(p[0], h)) <= pick_tol;
        // The corner's neighbour on its own side.
        int j = -1;
        for (int k = 0; k < 4; k++)
            if (k != i && (fabs(across(p[k], h) - across(p[i], h)) <= pick_tol)) j = k;
        bool high = j >= 0 && along(p[i], h) > along(p[j], h);
        out[i] = side_a ? (high ? a2 : a1) : (high ? b2 : b1);
    }
    *count = 4;
    return 1;
}

void draw_chain(HWND hwnd, const pnt *pts, int n, int drawclass)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(drawclass, 1);
    for (int i = 1; i < n; i++) scr_wline(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    // Only a rectangle is closed back to its first point; a line of two points is already
    // complete.
    if (n == 4) scr_wline(pts[3].x, pts[3].y, pts[0].x, pts[0].y);
    draw_refpnt();
    end_drawing(hwnd);
}

// The mode can end while extendarea_start waits for the direction, so st is tested with mode_alive
// before each further use. A refusal in either step also ends the mode here.
void run(HWND hwnd, EXTENDAREAREC *st)
{
    int chosen = extendarea_start(hwnd, st);
    if (!mode_alive(st)) return;
    if (chosen) extendarea_end(hwnd, st);
    if (mode_alive(st)) mode_end();
}

}  // namespace

// Keeps the closest crossing on each side of p. With p at 5 and crossings at 12, 2, 9 and 3, high
// goes from 12 to 9 and low from 2 to 3. The found flags mark whether a best value is set yet, so
// the callers' starting values do not matter; a crossing level with p counts as low.
void extendarea_nearest(int horizontal, double x, double y, pnt p, double *best_high, double *best_low,
                        int *found_high, int *found_low)
{
    double c = horizontal ? x : y, pc = along(p, horizontal);
    if (c > pc) {
        if (!*found_high || c < *best_high) *best_high = c;
        *found_high = 1;
    } else {
        if (!*found_low || c > *best_low) *best_low = c;
        *found_low = 1;
    }
}

// Finds the two ends of the chord through p, the low one in out1 and the high one in out2. A ray
// is run from p each way, every outline edge and arc is crossed with it, and the nearest crossing
// on each side is kept. Outlines of one or two points are handled apart and must contain p.
// Returns 0 for an empty outline or when p is off such a short one.
int extendarea_pnts(pnt p, int horizontal, pnt *out1, pnt *out2)
{
    pnt t[EXTEND_MAXRECS];
    int m = 0;
    SHPREC r;
    for (int ok = f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &r); ok != -1 && m < EXTEND_MAXRECS;
         ok = f_next_rec(SHP_OUTLINE, &r))
        t[m++] = pnt{r.x, r.y};
    if (m == 0) return 0;
    if (m == 1) {
        if (!ma_ptequal(&t[0], &p)) return 0;
        *out1 = *out2 = p;
        return 1;
    }
    if (m == 2) {
        if (!ma_ptonseg(&t[0], &p, &t[1])) return 0;
        // An outline line that runs across the direction has no length along it, so both ends are
        // p itself.
        if (fabs(across(t[0], horizontal) - across(t[1], horizontal)) > pick_tol) {
            *out1 = *out2 = p;
        } else {
            bool first_low = along(t[0], horizontal) <= along(t[1], horizontal);
            *out1 = first_low ? t[0] : t[1];
            *out2 = first_low ? t[1] : t[0];
        }
        return 1;
    }
    pnt l1, l2;
    ma_rayend(&p, horizontal ? 0.0 : 90.0, &l1);
    ma_rayend(&p, horizontal ? 180.0 : 270.0, &l2);
    double high = 0.0, low = 0.0;
    int fh = 0, fl = 0;
    for (int i = 0; i < m;) {
        int next = (i + 1) % m;
        // An arc is stored as start point, marker, centre and end point. The end index wraps
        // round, so an arc that closes the outline ends at the first point; for example, with m of
        // 6 and i of 3 the end is t[0].
        if (is_marker(t[next]) && i + 2 < m) {
            const pnt &end = t[(i + 3) % m];
            pnt c;
            if (ma_arccross(&c, &l1, &l2, &t[i], &t[i + 2], &end, &t[next])) offer(c, p, horizontal, &high, &low, &fh, &fl);
            // One call gives back one crossing, so the ray's ends are swapped for a second call to
            // pick up another place where the chord meets the arc.
            if (ma_arccross(&c, &l2, &l1, &t[i], &t[i + 2], &end, &t[next])) offer(c, p, horizontal, &high, &low, &fh, &fl);
            // Moves on to the arc's end point, which is the start of the next edge.
            i += 3;
            continue;
        }
        if (is_marker(t[i])) {
            i++;
            continue;
        }
        const pnt &a = t[i], &b = t[next];
        // An edge lying exactly on the chord has no single crossing with it, so its two end points
        // are offered instead.
        bool on_line = horizontal ? (a.y == p.y && b.y == p.y) : (a.x == p.x && b.x == p.x);
        if (on_line) {
            if (along(a, horizontal) != along(p, horizontal)) offer(a, p, horizontal, &high, &low, &fh, &fl);
            if (along(b, horizontal) != along(p, horizontal)) offer(b, p, horizontal, &high, &low, &fh, &fl);
        } else {
            pnt c;
            if (ma_dcross(&c, &l1, &l2, &a, &b)) offer(c, p, horizontal, &high, &low, &fh, &fl);
        }
        i++;
    }
    // A side without a crossing falls back to p's own coordinate, so that end of the chord is p.
    double lo = fl ? low : along(p, horizontal), hi = fh ? high : along(p, horizontal);
    *out1 = horizontal ? pnt{lo, p.y} : pnt{p.x, lo};
    *out2 = horizontal ? pnt{hi, p.y} : pnt{p.x, hi};
    return 1;
}

// Swaps the points of object n for the given ones and keeps its separator record. The old indexes
// are collected before anything is deleted, because the walk depends on the links between those
// records. Returns 0 when the object or its separator cannot be read.
int replace_polypnts(int list, const pnt *points, int n, int count)
{
    int start = shp_polystart(list, n);
    SHPREC r;
    if (start == -1 || f_get_rec(list, start, &r) == -1) return 0;
    int old[100], k = 0;
    while (r.x != SEP_X) {
        if (k < 100) old[k++] = r.index;
        if (f_next_rec(list, &r) == -1) return 0;
    }
    int sep = r.index;
    for (int i = 0; i < k; i++) shp_delete(list, old[i]);
    for (int i = 0; i < count; i++) {
        SHPREC s;
        // The separator is reread for each point, since its prev then names the point just added;
        // inserting between the two keeps the points in the order given.
        if (f_get_rec(list, sep, &s) == -1) return 0;
        addto_shplist(list, points[i].x, points[i].y, s.prev, sep);
    }
    return 1;
}

// Loads the current area and settles the direction. A line gives its own direction, so the user is
// asked only for a dot or a rectangle.
int extendarea_start(HWND hwnd, EXTENDAREAREC *st)
{
    st->n = shp_getpoly(st->list, st->pts, cur_area);
    const pnt *p = st->pts;
    if ((st->n != 1 && st->n != 2 && st->n != 4) || shp_isnotpolyline(st->list, cur_area) == 0) {
        error_box("ERROR(extendarea_start): Area is not a point, line or rectangle.");
        return 0;
    }
    if (st->n == 2) {
        double dx = fabs(p[0].x - p[1].x), dy = fabs(p[0].y - p[1].y);
        if (dx > pick_tol && dy > pick_tol) {
            error_box("ERROR(extendarea_start): Area is not Horizontal or Vertical.");
            return 0;
        }
        // A line from (10,5) to (40,5) has a dx of 30 and becomes horizontal when that exceeds
        // pick_tol; otherwise the line counts as vertical.
        st->horizontal = dx > pick_tol ? 1 : 0;
        return 1;
    }
    if (st->n == 4) {
        // Every side, the closing one included, must be level or upright within pick_tol.
        for (int i = 0; i < 4; i++) {
            const pnt &a = p[i], &b = p[(i + 1) % 4];
            if (fabs(a.x - b.x) > pick_tol && fabs(a.y - b.y) > pick_tol) {
                error_box("ERROR(extendarea_start): Area must be a rectangle.");
                return 0;
            }
        }
    }
    prompt_set("");
    static const char *const caps[2] = {"&Horizontal", "&Vertical"};
    int choice = cmdline_choice(hwnd, "EXTEND DIRECTION:", caps, 2);
    // The mode may have ended while the choice was open, so st must not be written before this
    // test.
    if (!mode_alive(st) || (choice != 0 && choice != 1)) return 0;
    st->horizontal = choice == 0 ? 1 : 0;
    return 1;
}

int extendarea_end(HWND hwnd, EXTENDAREAREC *st)
{
    prompt_set("Extending Low/High Area...");
    pnt out[4];
    int count = 0;
    if (!new_points(st, out, &count)) {
        error_box("ERROR(extendarea_end): Could not find extend points.");
        return 0;
    }
    // The check comes before the snapshot and the list change, so refused points leave the section
    // as it was.
    if (!store_pointsok(out, count)) return 0;
    std::unique_ptr<UNDO_AUTOAREA> u(new UNDO_AUTOAREA());
    // The before-snapshot has to be taken ahead of replace_polypnts, or undo would return to the
    // changed list. With undo off no snapshot is taken and record_shapestep does nothing.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    replace_polypnts(st->list, out, cur_area, count);
    if (st->n == 1) shp_toggleclosed(st->list, cur_area, -2);
    // The old cross sides of a rectangle would otherwise stay visible inside the extended one.
    if (st->n == 4) draw_chain(hwnd, st->pts, 4, DRAW_BACKGROUND);
    draw_chain(hwnd, out, count, DRAW_LOWAREA);
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->n_before = st->n;
    u->n_after = count;
    for (int i = 0; i < st->n && i < 4; i++) u->before[i] = st->pts[i];
    for (int i = 0; i < count; i++) u->after[i] = out[i];
    record_shapestep(14, u.get(), UNDO_AUTOAREA_SIZE, recording, undo_autoarea_encode);
    request_redraw(0, 0);
    return 1;
}

namespace {

int start(HWND hwnd, WPARAM)
{
    return areacmd_start(hwnd, &START, [](HWND h) { run(h, extend_state); });
}

}  // namespace

int mp_extendarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return areacmd_proc<EXTENDAREAREC, run>(extend_state, start, ended, hwnd, msg, wp, lp);
}
