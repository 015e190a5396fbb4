/*
 * Lets the user pick a point of the current section and deletes it, together with the records of
 * arcs that depend on it. Picks by mouse and picks by message both end in removed, which calls
 * erasepnt_doit and then either asks for another point or ends the mode. erasepnt_doit works out
 * the neighbours first, then repaints, and deletes records last, between pointundo_begin and
 * pointstep_end. The handlers share one DELPSTATE, which is also reachable through delp.
 */
#include "edit/removepoint.h"

#include <cstdlib>

#include "edit/pointedit.h"
#include "edit/pointsteps.h"
#include "edit/sectguards.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/hit.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

const char PICK_PROMPT[] = "SELECT POINT (F2 to walk thru list)";

// first and last are the end records of the object being edited; erasepnt_doit compares their
// indexes with the picked one to recognise a lone point or an end point.
struct DELPSTATE {
    int list;
    SHPREC first, last;
};

DELPSTATE *delp;
// Carries the list from start into init_state, which receives nothing but the raw state block; it
// must be set before pointstep_start runs.
int starting_list;

pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

void enter_picking(DELPSTATE *st)
{
    set_drawcursor(3);
    ret_endpnts(st->list, &st->first, &st->last);
    prompt_set(PICK_PROMPT);
}

void removed(HWND hwnd, DELPSTATE *st, const SHPREC &picked)
{
    int list = st->list;
    int done = erasepnt_doit(hwnd, list, picked, st->first, st->last);
    // The mode may have ended during the deletion, so st is not read again until this test passes;
    // list was copied beforehand for the same reason.
    if (!mode_alive(st)) return;
    // A refused deletion ends the mode even when the command is set to repeat.
    if (done && is_repeatcmd(MODE_ERASEPNT, list))
        enter_picking(st);
    else
        mode_end();
}

void init_state(void *p)
{
    DELPSTATE *st = (DELPSTATE *)p;
    st->list = starting_list;
    delp = st;
}

int start_checks(HWND, void *p)
{
    DELPSTATE *st = (DELPSTATE *)p;
    if (!need_current_section() || f_ret_head(st->list) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

void object_ready(DELPSTATE *st)
{
    if (st->list == SHP_AREAS && refuse_pointitem("Remove Point")) {
        // The refusal may already have ended the mode, so it is ended here only if it still runs.
        if (mode_alive(st)) mode_end();
    } else {
        enter_picking(st);
    }
}

int start(HWND hwnd, WPARAM wp)
{
    starting_list = pointstep_list(wp);
    MODESTART ms = {"mp_erasepnt", sizeof(DELPSTATE), 0, 2, init_state, start_checks, 0, nullptr};
    // The callback takes no arguments and therefore finds the state through delp.
    return pointstep_start(hwnd, &ms, starting_list, [] { object_ready(delp); });
}

void ended(HWND, DELPSTATE *, WPARAM, LPARAM) { mode_release(delp, 0, 2); }

void curchosen(HWND, DELPSTATE *st, WPARAM wp, LPARAM)
{
    if (pointstep_curchosen(wp)) object_ready(st);
}

void chosen(HWND hwnd, DELPSTATE *st, WPARAM wp, LPARAM)
{
    SHPREC r;
    if (pointstep_chosen(wp, &r)) removed(hwnd, st, r);
}

void moved(HWND, DELPSTATE *, WPARAM, LPARAM lp) { track_planmouse(lp); }

void leftbutton(HWND hwnd, DELPSTATE *st, WPARAM, LPARAM lp)
{
    SHPREC r;
    if (pointstep_hit(lp, st->list, 1, &st->first, &st->last, &r)) removed(hwnd, st, r);
}

void rightbutton(HWND, DELPSTATE *, WPARAM, LPARAM) { mode_end(); }

void keydown(HWND hwnd, DELPSTATE *st, WPARAM wp, LPARAM) { pointstep_pickkey(hwnd, st->list, 0, (int)wp); }

const MODEMSG<DELPSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},   {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, chosen},       {WM_MOUSEMOVE, moved},
    {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton}, {WM_KEYDOWN, keydown},
};

}  // namespace

int erasepnt_doit(HWND hwnd, int list, SHPREC picked, SHPREC first, SHPREC last)
{
    if (first.index == last.index) {
        error_box("WARNING: Can't remove last point.");
        return 0;
    }
    UNDO_DELPNT u{};
    u.what = list == SHP_OUTLINE ? 0 : 1;
    // p and n start on the picked record and step outward; below they are moved past arc markers
    // and centres until they rest on the points that will become neighbours.
    SHPREC p = picked, n = picked;
    shp_prevpnt(list, &p);
    shp_nextpnt(list, &n);
    int marker0 = -1, marker1 = -1, centre1 = -1, marker2 = -1, centre2 = -1;
    if (list == SHP_OUTLINE) {
        // A marker just before the picked record makes that record an arc centre. With A, marker,
        // C, B and C picked, p moves on to A and n is B, so the arc becomes the line A-B.
        if (is_arcmarker(p.x)) {
            u.centre_gone = 1;
            u.centre1 = xy(picked);
            u.marker1 = xy(p);
            marker0 = p.index;  // the marker goes with the centre
            shp_prevpnt(list, &p);
        } else {
            SHPREC before = p;
            shp_prevpnt(list, &before);
            // Two records back lies a marker when the picked point ends an arc: in A, marker, C, X
            // both marker and C go and p becomes A. The index test rules out a step back that did
            // not move.
            if (before.index != p.index && is_arcmarker(before.x)) {
                u.endarc_gone = 1;
                u.centre1 = xy(p);
                u.marker1 = xy(before);
                centre1 = p.index;
                marker1 = before.index;
                p = before;
                shp_prevpnt(list, &p);
            }
            // The mirror case, X, marker, C, B: marker and C go and n becomes B. Both cases can
            // hold at once, and then five records are deleted.
            if (is_arcmarker(n.x)) {
                u.startarc_gone = 1;
                u.marker2 = xy(n);
                marker2 = n.index;
                SHPREC c = n;
                shp_nextpnt(list, &c);
                u.centre2 = xy(c);
                centre2 = c.index;
                n = c;
                shp_nextpnt(list, &n);
            }
        }
    }
    int polyline = list != SHP_OUTLINE && shp_isnotpolyline(list, cur_area) == 0;
    int isfirst = polyline && picked.index == first.index, islast = polyline && picked.index == last.index;
    // An end point has one real neighbour, so prev and next are both set to it. Removing 1 from 1,
    // 2, 3 gives 2 twice, and the drawing below skips the missing side.
    if (isfirst) p = n;
    if (islast) n = p;
    u.prev = xy(p);
    u.removed = xy(picked);
    u.next = xy(n);

    // The old segments are painted over in the background class before the new line is drawn, so
    // that the line is not damaged where they overlap.
    refframe_draw(hwnd, [&] {
        set_drawclass(DRAW_BACKGROUND, 1);
        const pnt P = u.prev, X = u.removed, N = u.next;
        if (list == SHP_OUTLINE) {
            if (u.centre_gone) {
                draw_arc3pnt(&u.marker1, &P, &X, &N);
            } else {
                if (u.endarc_gone) draw_arc3pnt(&u.marker1, &P, &u.centre1, &X);
                else scr_wline(P.x, P.y, X.x, X.y);
                if (u.startarc_gone) draw_arc3pnt(&u.marker2, &X, &u.centre2, &N);
                else scr_wline(X.x, X.y, N.x, N.y);
            }
            set_drawclass(DRAW_SHAPE, 1);
            scr_wline(P.x, P.y, N.x, N.y);
            return;
        }
        if (!isfirst) scr_wline(P.x, P.y, X.x, X.y);
        if (!islast) scr_wline(X.x, X.y, N.x, N.y);
        if (!isfirst && !islast) {
            set_drawclass(DRAW_LOWAREA, 1);
            scr_wline(P.x, P.y, N.x, N.y);
        }
    });

    POINTUNDO pu;
    if (!pointundo_begin(&pu)) return 0;
    shp_delete(list, picked.index);
    // Indexes still at -1 belong to arcs that were not found. The loop relies on the other records
    // keeping their index after a delete.
    for (int index : {marker0, marker1, centre1, marker2, centre2})
        if (index >= 0) shp_delete(list, index);
    if (polyline) {
        pnt pts[SHP_MAXOBJPOINTS + 1];
        int count = shp_getpoly(list, pts, cur_area);
        // Fewer than three points cannot enclose an area, so the object's closed state is changed;
        // a negative count is left alone.
        if (count >= 0 && count < 3) shp_toggleclosed(list, cur_area, -2);
    }
    pointstep_end(&pu, list, 25, UNDO_DELPNT_SIZE, &u, undo_delpnt_encode);
    return 1;
}

int mp_erasepnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(delp, start, HANDLERS, hwnd, msg, wp, lp);
}
