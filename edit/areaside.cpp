/*
 * Measures, moves and stores one side of an area. The side comes in as two list records, becomes
 * plain points, is measured against a reference side, and the distance is then asked for while
 * both sides are marked. The move writes straight into the records of the list, so it has to run
 * as the change handed to areaedit_store, between the two snapshots that undo needs. Marks are
 * removed by repeating the call that drew them, so those calls must stay paired on every path.
 */
#include "edit/areaside.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/hlplist.h"
#include "model/polygon.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/section.h"
#include "model/workangle.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "view/markpnt.h"
#include "view/redraw.h"
#include "view/sectdraw.h"
#include "view/transform.h"

// Acts only on direct neighbours, when a2 links straight to a1. Both records are read into locals
// first, so a failed read leaves the caller's pair as it was.
void side_inorder(int list, SHPREC *a1, SHPREC *a2)
{
    if (side_ispoint(*a1, *a2) || a2->next != a1->index) return;
    SHPREC first, second;
    if (f_get_rec(list, a2->index, &first) == -1 || f_get_rec(list, a1->index, &second) == -1) return;
    *a1 = first;
    *a2 = second;
}

int dirs_parallel(double a, double b) { return ma_angleeq(a, b) || ma_angleeq(a, ma_oppangle(b)); }

pnt perp_foot(pnt p, pnt l, double g)
{
    // Adding 360 lifts a slightly negative direction into range before the axis tests.
    g = ma_mod360(g + 360.0);
    // Along the axes the foot comes straight from the coordinates, without the rounding of a
    // computed crossing: p (3, 7) and l (1, 2) with g 0 give (3, 2).
    if (ma_angleeq(g, 0.0) || ma_angleeq(g, 180.0) || ma_angleeq(g, 360.0)) return pnt{p.x, l.y};
    if (ma_angleeq(g, 90.0) || ma_angleeq(g, 270.0)) return pnt{l.x, p.y};
    // A sloped line is stretched both ways from l, and its perpendicular both ways from p, so that
    // the two cross whichever side p lies on.
    pnt l1, l2, p1, p2, out = p;
    ma_rayend(&l, g, &l1);
    ma_rayend(&l, ma_oppangle(g), &l2);
    double across = ma_mod360(g + 90.0);
    ma_rayend(&p, across, &p1);
    ma_rayend(&p, ma_oppangle(across), &p2);
    ma_dcross(&out, &l1, &l2, &p1, &p2);
    return out;
}

void mark_points(HWND hwnd, const pnt *a, const pnt *b, const pnt *c, const pnt *d)
{
    draw_band(hwnd, [&] {
        for (const pnt *p : {a, b, c, d})
            if (p) mark_pnt(p->x, p->y);
    });
}

void refuse_notparallel(HWND hwnd, const char *text, const pnt &a1, const pnt &a2, const pnt &b1, const pnt &b2)
{
    mark_points(hwnd, &a1, &a2, &b1, &b2);
    error_box(text);
    mark_points(hwnd, &a1, &a2, &b1, &b2);
}

void mark_sides(HWND hwnd, const SIDE &a, const SIDE &r)
{
    mark_points(hwnd, &a.p1, a.point ? nullptr : &a.p2, &r.p1, r.point ? nullptr : &r.p2);
}

int side_measure(HWND hwnd, const SIDE &a, const SIDE &r, int toworld, pnt *f, double *v, double *u)
{
    // With r at (0, 0) and a at (3, 4), Sloped measures 5 from r itself, Horizontal puts f at (0,
    // 4) and measures 3, and Vertical puts f at (3, 0) and measures 4.
    if (a.point && r.point) {
        static const char *const CHOICES[3] = {"&Sloped", "&Horizontal", "&Vertical"};
        mark_points(hwnd, &a.p1, &r.p1, nullptr, nullptr);
        int dir = cmdline_choice(hwnd, "ADJUST DIRECTION:", CHOICES, 3);
        mark_points(hwnd, &a.p1, &r.p1, nullptr, nullptr);
        // The marks are already gone here, and f, v and u have not been written.
        if (dir < 0) return 0;
        *f = dir == 0 ? r.p1 : dir == 1 ? pnt{r.p1.x, a.p1.y} : pnt{a.p1.x, r.p1.y};
        *v = ma_angle(f, &a.p1);
        *u = ma_dist(f, &a.p1);
        // Coinciding points define no angle, so the choice supplies one. Only this case looks at
        // toworld.
        if (ma_near(*u, 0.0, pick_tol)) {
            *v = dir == 2 ? 90.0 : 0.0;
            if (toworld) wa_toworldangle(v);
        }
        return 1;
    }
    if (a.point) {
        double g = ma_angle(&r.p1, &r.p2);
        *f = perp_foot(a.p1, r.p1, g);
        *v = ma_angle(f, &a.p1);
        *u = ma_dist(f, &a.p1);
        if (ma_near(*u, 0.0, pick_tol)) *v = ma_mod360(g + 90.0);
        return 1;
    }
    // Here f lies on the line of a, not of r, because the foot is dropped from r.p1. An edge a
    // from (0, 4) to (10, 4) and r.p1 at (2, 1) give f (2, 4) and u 3.
    double g = ma_angle(&a.p1, &a.p2);
    *f = perp_foot(r.p1, a.p1, g);
    *v = ma_angle(&r.p1, f);
    *u = ma_dist(&r.p1, f);
    if (ma_near(*u, 0.0, pick_tol)) *v = ma_mod360(g + 90.0);
    return 1;
}

SIDE side_of(const SHPREC &a1, const SHPREC &a2) { return SIDE{{a1.x, a1.y}, {a2.x, a2.y}, side_ispoint(a1, a2)}; }

int side_askdistance(HWND hwnd, const void *state, const SIDE &a, const SIDE &r, int toworld, const char *refusal,
                     const char *question, pnt *f, double *v, double *u, double *feet)
{
    // A point has no direction of its own, so the test applies only between two edges.
    if (!a.point && !r.point && !dirs_parallel(ma_angle(&a.p1, &a.p2), ma_angle(&r.p1, &r.p2))) {
        refuse_notparallel(hwnd, refusal, a.p1, a.p2, r.p1, r.p2);
        return 0;
    }
    if (!side_measure(hwnd, a, r, toworld, f, v, u)) return 0;
    *feet = scl_num(*u);
    // The measured distance, already in feet, is offered as the default. The second mark_sides
    // comes before the answer is looked at, so Esc leaves no marks behind.
    mark_sides(hwnd, a, r);
    int ok = cmdline_getnum(hwnd, question, feet, "ft");
    mark_sides(hwnd, a, r);
    // The mode can end while the prompt waits, so a typed number counts only if state still
    // belongs to a running mode.
    return ok == 1 && mode_alive(state);
}

void obj_state(int list, int obj, OBJSTATE *out)
{
    // Clearing first leaves unused point slots at zero. An object that cannot be read is kept with
    // n 0.
    memset(out, 0, sizeof *out);
    pnt pts[SHP_MAXOBJPOINTS];
    int n = shp_getpoly(list, pts, obj);
    if (n < 0) n = 0;
    out->n = n;
    for (int i = 0; i < n && i < UNDO_OBJPNTS; i++) out->pts[i] = pts[i];
    out->code = shp_isnotpolyline(list, obj) ? -2 : -3;
}

int side_newpoints(const SHPREC &a1, const SHPREC &a2, double dx, double dy, pnt *out)
{
    out[0] = pnt{a1.x + dx, a1.y + dy};
    if (side_ispoint(a1, a2)) return 1;
    out[1] = pnt{a2.x + dx, a2.y + dy};
    return 2;
}

namespace {

// Sign of the turning of the object's points: orient_2dpoly's reversal of
// a copy asked to turn counter-clockwise.
int reversed_of(pnt *pts, int n, int clockwise)
{
    // The points are passed by pointer, so a reversal reorders the caller's array. side_move
    // relies on this when it writes them back.
    POLY2D poly{n, pts, nullptr};
    int reversed = 0;
    orient_2dpoly(&poly, clockwise, &reversed);
    return reversed;
}

// The points written over the object's records from its first on,
// coordinates only.
void write_points(int list, int obj, const pnt *pts, int n)
{
    SHPREC r;
    int i = 0;
    for (int h = f_get_rec(list, shp_polystart(list, obj), &r); h != -1 && i < n && r.x != SEP_X;
         h = f_next_rec(list, &r), i++) {
        // The change is made in a copy with its links intact, and r stays as read so that
        // f_next_rec can go on from it.
        SHPREC w = r;
        w.x = pts[i].x;
        w.y = pts[i].y;
        f_put_rec(list, w.index, &w);
    }
}

}  // namespace

// Takes a1 and a2 in list order, as side_inorder leaves them; the insertions depend on their
// links.
void side_move(int list, int obj, const SHPREC &a1, const SHPREC &a2, double dx, double dy)
{
    pnt moved[2];
    side_newpoints(a1, a2, dx, dy, moved);
    if (side_ispoint(a1, a2)) {
        addto_shplist(list, moved[0].x, moved[0].y, a1.prev, a1.index);
        shp_toggleclosed(list, obj, -2);
        return;
    }
    pnt pts[SHP_MAXOBJPOINTS];
    int n = shp_getpoly(list, pts, obj);
    if (n == 2) {
        SHPREC after;
        if (f_get_rec(list, a2.index, &after) == -1) return;
        addto_shplist(list, moved[0].x, moved[0].y, after.index, after.next);
        // The first insertion changed the link after a2, so a2 is read again and the second point
        // goes in between. An edge (0, 0)-(10, 0) moved by (0, 5) thus becomes (0, 0), (10, 0),
        // (10, 5), (0, 5), going round without crossing.
        if (f_get_rec(list, a2.index, &after) == -1) return;
        addto_shplist(list, moved[1].x, moved[1].y, after.index, after.next);
        return;
    }
    int closed = n >= 3 && shp_isnotpolyline(list, obj);
    // This must be taken before the records change. An area that had to be reversed for 0 gives 1,
    // and that value is the turning asked for after the move.
    int reversed = closed ? reversed_of(pts, n, 0) : 0;
    const SHPREC *ends[2] = {&a1, &a2};
    for (int k = 0; k < 2; k++) {
        SHPREC w;
        // Read again so that the current links are written back with the new coordinates.
        if (f_get_rec(list, ends[k]->index, &w) == -1) return;
        w.x = moved[k].x, w.y = moved[k].y;
        f_put_rec(list, w.index, &w);
    }
    if (!closed) return;
    n = shp_getpoly(list, pts, obj);
    // The copy comes back reversed when the move turned the area over.
    if (n >= 3 && reversed_of(pts, n, reversed)) write_points(list, obj, pts, n);
}

void side_drawobj(HWND hwnd, int list, int obj, int draw)
{
    draw_band(hwnd, [&] {
        draw_refpnt();
        draw_objectpolyline(list, obj, draw ? '1' : '0');
        draw_refpnt();
    });
}

int adjust_startchecks(HWND, void *)
{
    if (!need_zeroworkingangle() || !need_current_section()) {
        mode_end();
        return 0;
    }
    return 1;
}

int adjust_commonmsg(UINT msg, LPARAM lp)
{
    if (msg == WM_MOUSEMOVE) {
        pnt w = mouse_world(lp);
        track_planwindow(w.x, w.y);
        return 1;
    }
    // After mode_end the caller must not go on using its state; the 1 tells it to stop there.
    if (msg == WM_RBUTTONDOWN) {
        mode_end();
        return 1;
    }
    return 0;
}

// The change is made even when undo is off or the first snapshot fails; only the record is left
// out.
void areaedit_store(UNDOSHP *shp, const std::function<void()> &change, int kind, int size,
                  const std::function<void(unsigned char *)> &encode)
{
    int recording = undo_enabled && snap_shpfile(shp->before);
    change();
    mark_sect_changed(1);
    calc_helplinepnts(0);
    if (recording) {
        snprintf(shp->file, sizeof shp->file, "%s", cur_section);
        int after = snap_shpfile(shp->after);
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
        // Encoding waits until after change and both snapshots, since the record holds their
        // results. The buffer starts unset, so encode has to fill all size bytes.
        encode(bytes.get());
        if (after) addto_undo(kind, bytes.get(), size);
        else delete_undofiles(kind, bytes.get(), size);
    }
    request_redraw(0, 0);
}
