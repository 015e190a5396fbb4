/*
 * Puts a new point into an edge, or bends a straight outline edge into an arc. Picking an edge by
 * click or from the list calls addpnt_start, which moves phase 0 to 1; the C key moves an outline
 * edge on to phase 2. Mouse moves reshape a rubber band from the state, and a click or typed
 * values end in place_done, which stores through addpnt_store and then picks again or ends the
 * mode. The picked edge may be blanked meanwhile, so a placement that is given up must draw it
 * back.
 */
#include "edit/addpoint.h"

#include <cmath>
#include <cstdlib>

#include "model/pointcheck.h"
#include "edit/pointedit.h"
#include "edit/pointsteps.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/arcs.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/hit.h"
#include "view/markpnt.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

const char PICK_PROMPT[] = "SELECT EDGE (F2 to walk thru list)";
const char OUTLINE_PROMPT[] = "ADD POINT     A (Adjust)     R (Reference)     C (Arc)";
const char ITEM_PROMPT[] = "ADD POINT     A (Adjust)     R (Reference)";
const char ARC_PROMPT[] = "ENTER MID-POINT OF ARC    A (Adjust)     R (Reference)";
enum { OUTLINE_MAXRECS = 198, ITEM_MAXPOINTS = 100 };

ADDPSTATE *addp;
int starting_list;

pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

// Works in XOR, so the same call erases the figure as long as phase, np and the arc fields have
// not changed. Callers therefore hide the band before they alter them.
void draw_figure(ADDPSTATE *st)
{
    set_drawclass(DRAW_CONTRAST, 1);
    int was = scr_xormode(1);
    if (st->phase == 2) {
        if (st->isarc) draw_arc3pnt(&st->marker, &st->p1, &st->centre, &st->p2);
        else scr_wline(st->p1.x, st->p1.y, st->p2.x, st->p2.y);
    } else {
        scr_wline(st->p1.x, st->p1.y, st->np.x, st->np.y);
        if (st->several) scr_wline(st->np.x, st->np.y, st->p2.x, st->p2.y);
    }
    scr_xormode(was);
}

void hide(HWND hwnd, ADDPSTATE *st)
{
    if (st->shown) band_toggle(hwnd, &st->shown, [st] { draw_figure(st); });
}
void show(HWND hwnd, ADDPSTATE *st)
{
    if (!st->shown) band_toggle(hwnd, &st->shown, [st] { draw_figure(st); });
}

// The picked edge blanked (draw 0) or drawn again in its own class.
void edge(HWND hwnd, ADDPSTATE *st, int draw)
{
    // Objects of one or two points have no edge blanked, so there is none to restore.
    if (!st->blanked) return;
    refframe_draw(hwnd, [st, draw] {
        set_drawclass(draw ? (st->list == SHP_OUTLINE ? DRAW_SHAPE : DRAW_LOWAREA) : DRAW_BACKGROUND, 1);
        scr_wline(st->p1.x, st->p1.y, st->p2.x, st->p2.y);
    });
}

void panes(ADDPSTATE *st)
{
    show_wacomponents(st->np, refpnt, 0);
    if (st->phase == 2) set_lowcoord(1, st->h / dpsqr, 0);
    else show_wacomponents(st->np, st->p1, 1);
}

void snapped(pnt *p)
{
    wa_ortho(&p->x, &p->y, refpnt.x, refpnt.y);
    wa_snappnt(&p->x, &p->y, refpnt.x, refpnt.y);
}

// The arc's middle point for q: on the chord's bisector, its height snapped
// when asked; the marker's side and the centre follow.
void fit_arc(ADDPSTATE *st, pnt q, int snap)
{
    // The mouse sets only the height. A chord from (0,0) to (10,0) and q (7,4) give the foot (5,4)
    // and h 4; if snapping leaves 4 alone, np is (5,4) and the centre (5,-1.125).
    pnt foot = bisector_foot(st->p1, st->p2, q);
    double h = ma_dist(&foot, &st->mid);
    if (snap) h = snapto(h);
    st->h = h;
    // Without height there is no direction and no circle. isarc 0 makes draw_figure show the plain
    // chord and place_done store nothing.
    if (h == 0.0 || ma_ptequal(&foot, &st->mid)) {
        st->np = st->mid;
        st->h = 0.0;
        st->isarc = 0;
    } else {
        ma_polarpnt(&st->np, &st->mid, h, ma_angle(&st->mid, &foot));
        st->marker = pnt{-2.0, arc_sameside(st->p1, st->p2, 3, st->np) ? 3.0 : 2.0};
        st->isarc = arc_centre3p(&st->centre, &st->p1, &st->np, &st->p2);
    }
    panes(st);
}

void enter_picking(ADDPSTATE *st)
{
    st->phase = 0;
    st->shown = st->blanked = 0;
    set_drawcursor(3);
    // Read afresh for each pick, since a point stored before may have become the first or last
    // record.
    ret_endpnts(st->list, &st->first, &st->last);
    st->several = st->first.index != st->last.index;
    st->two = st->several && st->first.next == st->last.index;
    prompt_set(PICK_PROMPT);
}

void repeat_or_end(ADDPSTATE *st)
{
    // The store's messages may have ended the mode.
    if (!mode_alive(st)) return;
    // The limit check can show a message box, hence the second mode_alive test.
    int again = is_repeatcmd(MODE_ADDPNT, st->list) && !addpnt_maxreached(st->list);
    if (!mode_alive(st)) return;
    if (again) enter_picking(st);
    else mode_end();
}

// 0 when the edge can take no point (the command then ends).
int addpnt_start(HWND hwnd, ADDPSTATE *st, const SHPREC &end)
{
    if (f_get_rec(st->list, end.index, &st->picked) == -1) return 0;
    if (st->list == SHP_OUTLINE) {
        // The end of an arc's chord, walked round the outline's closing edge.
        SHPREC b1 = st->picked, b2;
        shp_prevpnt(SHP_OUTLINE, &b1);
        b2 = b1;
        shp_prevpnt(SHP_OUTLINE, &b2);
        // addpnt_store writes an arc as marker, then centre, just before its end point, so a
        // marker one or two records back means the picked edge belongs to an arc. The index test
        // is for an outline of two records, where two steps back land on the picked record itself.
        if (is_arcmarker(b1.x) || (b2.index != st->picked.index && is_arcmarker(b2.x))) {
            error_box("WARNING: Can't add point to an arc.");
            return 0;
        }
    }
    st->ins_pos = 1;
    // The walk above moved the list's cursor: from the picked record again.
    SHPREC before;
    int has_before = f_get_rec(st->list, st->picked.index, &before) != -1 && f_prev_rec(st->list, &before) != -1;
    if (!has_before) st->ins_pos = 0;
    // Nothing or a separator before the picked record makes it the first point of its object: the
    // edge is the closing one and starts at the list's last record. After a separator ins_pos
    // stays 1, so the new point goes in behind it.
    if (!has_before || before.x == SEP_X) {
        SHPREC last;
        int li = shp_lastrec(st->list);
        if (li == -1 || f_get_rec(st->list, li, &last) == -1) return 0;
        st->p1 = xy(last);
    } else {
        st->p1 = xy(before);
    }
    st->p2 = xy(st->picked);
    st->np = st->p2;
    st->mid = pnt{(st->p1.x + st->p2.x) / 2.0, (st->p1.y + st->p2.y) / 2.0};
    // Coincident ends have no direction. typed adds 90 or 270 to this angle to find an arc's
    // middle.
    st->chord_angle = ma_ptequal(&st->p1, &st->p2) ? 0.0 : ma_angle(&st->p1, &st->p2);
    st->marker = pnt{-2.0, 3.0};
    st->isarc = 0;
    st->blanked = 1;
    // A lone point has no edge to blank. Between two points the line there and the line back are
    // the same, so blanking one would also take the other away.
    if (!st->several || st->two) st->blanked = 0;
    refframe_draw(hwnd, [st] {
        if (st->blanked) {
            set_drawclass(DRAW_BACKGROUND, 1);
            scr_wline(st->p1.x, st->p1.y, st->p2.x, st->p2.y);
        }
    });
    // Set before the cursor is placed, as snapped and panes measure from refpnt.
    draw_band(hwnd, [st] { set_refpnt(st->p1.x, st->p1.y); });
    if (place_cursor(hwnd, st->p1.x, st->p1.y)) {
        st->np = st->p1;
    } else {
        POINT pt;
        if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &st->np.x, &st->np.y);
        snapped(&st->np);
    }
    st->phase = 1;
    show(hwnd, st);
    panes(st);
    set_drawcursor(4);
    prompt_set(st->list == SHP_OUTLINE ? OUTLINE_PROMPT : ITEM_PROMPT);
    return 1;
}

// The placed point or arc stored, or the refusal: the edge back, then the
// repeat rule (phase 1) or the end (a refused arc).
void place_done(HWND hwnd, ADDPSTATE *st)
{
    hide(hwnd, st);
    // A flat arc is not treated as an error: the edge comes back unchanged and the repeat rule
    // applies.
    if (st->phase == 2 && !st->isarc) {
        edge(hwnd, st, 1);
        repeat_or_end(st);
        return;
    }
    if (addpnt_store(st)) {
        repeat_or_end(st);
        return;
    }
    if (!mode_alive(st)) return;
    edge(hwnd, st, 1);
    if (st->phase == 2) mode_end();
    else repeat_or_end(st);
}

void leftbutton(HWND hwnd, ADDPSTATE *st, WPARAM, LPARAM lp)
{
    if (st->phase == 0) {
        SHPREC r;
        if (pointstep_hit(lp, st->list, 0, &st->first, &st->last, &r) && !addpnt_start(hwnd, st, r) && mode_alive(st))
            mode_end();
        return;
    }
    pnt q;
    if (!pointstep_click(lp, &q)) return;
    // A point picked with point snap is kept exactly; snapping it again could pull it off the
    // existing one.
    if (!pointsnap_on && st->phase == 1) snapped(&q);
    hide(hwnd, st);
    if (st->phase == 2) fit_arc(st, q, !pointsnap_on);
    else st->np = q;
    place_done(hwnd, st);
}

void typed(HWND hwnd, ADDPSTATE *st)
{
    set_drawcursor(1);
    if (st->phase == 1) {
        double along, across;
        wa_components(st->np.x, st->np.y, refpnt.x, refpnt.y, &along, &across);
        double h = fabs(along) / dpsqr, v = fabs(across) / dpsqr;
        int ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") == 1;
        if (!mode_alive(st)) return;
        hide(hwnd, st);
        if (!ok) {
            edge(hwnd, st, 1);
            mode_end();
            return;
        }
        wa_offsetpnt(st->np.x, st->np.y, refpnt.x, refpnt.y, h, v, &st->np.x, &st->np.y);
        place_done(hwnd, st);
        return;
    }
    double h = ma_dist(&st->np, &st->mid) / dpsqr;
    // Copies, so that the second pass of marks hits the same spots as the first even if the state
    // changes while the prompt is open.
    pnt m = st->np, mid = st->mid;
    auto marks = [&] {
        mark_pnt(m.x, m.y);
        mark_pnt(mid.x, mid.y);
    };
    draw_band(hwnd, marks);
    int ok = cmdline_getnum(hwnd, "DISTANCE:", &h, "ft") == 1;
    if (!mode_alive(st)) return;
    draw_band(hwnd, marks);
    hide(hwnd, st);
    if (!ok) {
        edge(hwnd, st, 1);
        mode_end();
        return;
    }
    // The side shown last stays.
    int dir3 = marker_dir3(st->marker.y);
    // Marker 3 lies at the chord's angle plus 90, the other side at plus 270: a chord at 0 degrees
    // with marker 3 puts the middle at 90. Unlike a height set by mouse move, the typed one is not
    // snapped.
    ma_polarpnt(&st->np, &st->mid, unscl_num(h), st->chord_angle + (dir3 ? 90.0 : 270.0));
    st->h = unscl_num(h);
    if (st->h == 0.0 || ma_ptequal(&st->np, &st->mid)) {
        st->isarc = 0;
    } else {
        st->marker = pnt{-2.0, arc_sameside(st->p1, st->p2, 3, st->np) ? 3.0 : 2.0};
        st->isarc = arc_centre3p(&st->centre, &st->p1, &st->np, &st->p2);
    }
    place_done(hwnd, st);
}

void keydown(HWND hwnd, ADDPSTATE *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    if (st->phase == 0) {
        pointstep_pickkey(hwnd, st->list, 1, key);
    } else if (key == 'C' && st->list == SHP_OUTLINE && st->phase == 1) {
        hide(hwnd, st);
        st->phase = 2;
        fit_arc(st, st->np, 1);
        show(hwnd, st);
        prompt_set(ARC_PROMPT);
    } else if (pointstep_placekey(hwnd, key)) {
        typed(hwnd, st);
    }
}

void init_state(void *p)
{
    ADDPSTATE *st = (ADDPSTATE *)p;
    st->list = starting_list;
    addp = st;
}

void object_ready(ADDPSTATE *st)
{
    if ((st->list == SHP_AREAS && refuse_pointitem("Add Point")) || addpnt_maxreached(st->list)) {
        if (mode_alive(st)) mode_end();
        return;
    }
    enter_picking(st);
}

int start(HWND hwnd, WPARAM wp)
{
    // Set before pointstep_start, because init_state copies it into the new state.
    starting_list = pointstep_list(wp);
    MODESTART ms = {"mp_addpnt", sizeof(ADDPSTATE), 0, 1, init_state, start_needoutline, 0, nullptr};
    return pointstep_start(hwnd, &ms, starting_list, [] { object_ready(addp); });
}

// Removes the band only. The paths that give up a placement draw the blanked edge back themselves
// before mode_end.
void ended(HWND hwnd, ADDPSTATE *st, WPARAM, LPARAM)
{
    hide(hwnd, st);
    mode_release(addp, 0, 1);
}

void curchosen(HWND, ADDPSTATE *st, WPARAM wp, LPARAM)
{
    if (pointstep_curchosen(wp)) object_ready(st);
}

void chosen(HWND hwnd, ADDPSTATE *st, WPARAM wp, LPARAM)
{
    SHPREC r;
    if (pointstep_chosen(wp, &r) && !addpnt_start(hwnd, st, r) && mode_alive(st)) mode_end();
}

void moved(HWND hwnd, ADDPSTATE *st, WPARAM, LPARAM lp)
{
    pnt w = mouse_world(lp);
    if (st->phase != 0) {
        hide(hwnd, st);
        if (st->phase == 2) {
            fit_arc(st, w, 1);
        } else {
            snapped(&w);
            st->np = w;
            panes(st);
        }
        show(hwnd, st);
    }
    track_planwindow(w.x, w.y);
}

void rightbutton(HWND hwnd, ADDPSTATE *st, WPARAM, LPARAM)
{
    if (st->phase != 0) {
        hide(hwnd, st);
        edge(hwnd, st, 1);
    }
    mode_end();
}

void redrawn(HWND hwnd, ADDPSTATE *st, WPARAM, LPARAM)
{
    if (st->phase == 0) return;
    // The repaint has brought the picked edge back, so it is blanked once more before the band
    // goes on top.
    if (st->blanked) edge(hwnd, st, 0);
    st->shown = 0;
    show(hwnd, st);
}

void resumed(HWND, ADDPSTATE *st, WPARAM, LPARAM)
{
    if (st->phase != 0) set_drawcursor(4);
}

const MODEMSG<ADDPSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},         {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, chosen},
    {WM_MOUSEMOVE, moved},       {WM_LBUTTONDOWN, leftbutton},  {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},       {WM_REDRAWMODE, redrawn},      {WM_RESUMEMODE, resumed},
};

}  // namespace

int addpnt_maxreached(int list)
{
    int full;
    if (list == SHP_OUTLINE) {
        int n = 0;
        SHPREC r;
        for (int k = f_get_rec(list, f_ret_head(list), &r); k != -1; k = f_next_rec(list, &r)) n++;
        // Counts records, so an arc's marker and centre count too. 198 still passes, and an arc
        // added then makes 200, which the next check refuses.
        full = n > OUTLINE_MAXRECS;
    } else {
        pnt pts[SHP_MAXOBJPOINTS + 1];
        full = shp_getpoly(list, pts, cur_area) >= ITEM_MAXPOINTS;
    }
    if (full) error_box("Maximum number of points has been reached.");
    return full;
}

int addpnt_store(ADDPSTATE *st)
{
    UNDO_ADDPNT u{};
    u.what = st->list == SHP_OUTLINE ? 0 : 1;
    u.ins = st->phase == 2 ? 2 : st->several ? 1 : 0;
    u.added = st->phase == 2 ? st->centre : st->np;
    u.prev = st->p1;
    u.next = st->p2;
    u.marker = st->phase == 2 ? st->marker : pnt{0, 0};
    // The arc's middle and centre are checked as well as a straight point.
    pnt check[2] = {st->np, st->centre};
    // Tested before undo or the list is touched, so a refusal leaves nothing to take back. The
    // centre takes part only in phase 2.
    if (!store_pointsok(check, st->phase == 2 ? 2 : 1)) return 0;

    EDGEPROPS props;
    edgeprops_default(&props);
    SECREC sec;
    INFREC inf;
    if (find_sect(cur_section, &sec, 1) && i_get_rec(sec.infindex, &inf) != -1) props = inf.defedge;
    POINTUNDO pu;
    if (!pointundo_begin(&pu)) return 0;
    const int list = st->list;
    if (list == SHP_AREAS && !st->several) shp_toggleclosed(list, cur_area, -2);
    SHPREC at;
    // picked is a copy from the time of the pick, so its links are read again, after the toggle
    // above.
    f_get_rec(list, st->picked.index, &at);
    if (st->phase != 2) {
        // With ins_pos 0 the point becomes the new head: on an outline A B C, the edge from C to A
        // gives X A B C. An arc on that edge goes to the tail instead, as A B C marker centre, so
        // A stays first. Either way the new records lie between C and A.
        if (st->ins_pos) addto_shplist_full(list, st->np.x, st->np.y, 0, props, at.prev, at.index);
        else addto_shplist_full(list, st->np.x, st->np.y, 0, props, -1, f_ret_head(list));
    } else if (st->ins_pos) {
        addto_shplist_full(list, st->marker.x, st->marker.y, 0, props, at.prev, at.index);
        // The marker now stands before the picked record, so the links must be read again for the
        // centre to land between the two.
        f_get_rec(list, st->picked.index, &at);
        addto_shplist_full(list, st->centre.x, st->centre.y, 0, props, at.prev, at.index);
    } else {
        SHPREC first, last;
        ret_endpnts(list, &first, &last);
        addto_shplist_full(list, st->marker.x, st->marker.y, 0, props, last.index, -1);
        ret_endpnts(list, &first, &last);
        addto_shplist_full(list, st->centre.x, st->centre.y, 0, props, last.index, -1);
    }
    // Done after the writes, since the new point or arc can reach beyond the old extents.
    if (list == SHP_OUTLINE) update_sect_extents();
    pointstep_end(&pu, list, 27, UNDO_ADDPNT_SIZE, &u, undo_addpnt_encode);
    return 1;
}

int mp_addpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(addp, start, HANDLERS, hwnd, msg, wp, lp);
}
