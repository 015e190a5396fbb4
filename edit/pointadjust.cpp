/*
 * Runs a pick-and-drag mode in two phases over one ADJSTATE. object_ready opens the picking phase;
 * a hit there leads to adjust_start, which classifies the point, blanks its stored edges and puts
 * up a rubber band. Moves, clicks and typed numbers then change st->cur, and finish passes it to
 * adjust_store, which checks it and writes the records and the undo step. The case found by
 * adjust_classify steers drawing, constraints and storing alike, so it must be set before them.
 * The band is XOR, so it has to be hidden before st->cur changes.
 */
#include "edit/pointadjust.h"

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
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "output/device.h"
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

const char PICK_PROMPT[] = "SELECT POINT (F2 to walk thru list)";
const char ADJUST_PROMPT[] = "ADJUST POINT     A (Adjust)     R (Reference)";

ADJSTATE *adj;
// Carries the sub-kind from start to init_state, which is handed nothing but the state's memory.
int starting_sub;

const int LIST_OF_SUB[4] = {SHP_OUTLINE, SHP_DRAINS, SHP_AREAS, SHP_CRICKETS};

// Used both when the mode starts and when it is released, so that the two name the same page and
// button.
void button_of(int sub, int *page, int *button)
{
    *page = sub == 1 ? -2 : 0;
    *button = sub == 1 ? 667 : 0;
}

int own_class(int list)
{
    switch (list) {
    case SHP_OUTLINE: return DRAW_SHAPE;
    case SHP_DRAINS: return DRAW_DRAIN;
    case SHP_CRICKETS: return DRAW_CRICKET;
    default: return DRAW_LOWAREA;
    }
}

pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

// mode -1 blanks the edges at st->cur, 0 draws them in the object's class,
// 1 is the XOR rubber band.
void adjust_draw(ADJSTATE *st, int mode)
{
    set_drawclass(mode == -1 ? DRAW_BACKGROUND : mode == 0 ? own_class(st->list) : DRAW_CONTRAST, 1);
    int was = scr_xormode(mode == 1);
    const pnt &p = st->cur;
    pnt c = p;
    if (st->list == SHP_DRAINS) {
        draw_pointmark(&p);
    } else {
        // Cases 3, 4 and 6 work out the arc centre afresh from the kept height at each drawing, so
        // the arc follows the dragged point. In case 5 the dragged point is itself the centre and
        // both arc ends stay put.
        switch (st->pcase) {
        case 0: scr_wdot(p.x, p.y); break;
        case 1: scr_wline(p.x, p.y, st->a.x, st->a.y); break;
        case 2:
            scr_wline(st->a.x, st->a.y, p.x, p.y);
            scr_wline(p.x, p.y, st->b.x, st->b.y);
            break;
        case 3:
            scr_wline(st->a.x, st->a.y, p.x, p.y);
            arc_keptcentre(p, st->b, st->h_start, marker_dir3(st->m_start.y), &c);
            draw_arc3pnt(&st->m_start, &p, &c, &st->b);
            break;
        case 4:
            arc_keptcentre(st->a, p, st->h_end, marker_dir3(st->m_end.y), &c);
            draw_arc3pnt(&st->m_end, &st->a, &c, &p);
            scr_wline(p.x, p.y, st->b.x, st->b.y);
            break;
        case 5: draw_arc3pnt(&st->m5, &st->a, &p, &st->b); break;
        case 6: {
            arc_keptcentre(st->a, p, st->h_end, marker_dir3(st->m_end.y), &c);
            draw_arc3pnt(&st->m_end, &st->a, &c, &p);
            pnt c2 = p;
            arc_keptcentre(p, st->b, st->h_start, marker_dir3(st->m_start.y), &c2);
            draw_arc3pnt(&st->m_start, &p, &c2, &st->b);
            break;
        }
        }
    }
    scr_xormode(was);
}

void band(HWND hwnd, ADJSTATE *st)
{
    band_toggle(hwnd, &st->shown, [st] { adjust_draw(st, 1); });
}
void hide(HWND hwnd, ADJSTATE *st)
{
    if (st->shown) band(hwnd, st);
}
void show(HWND hwnd, ADJSTATE *st)
{
    if (!st->shown) band(hwnd, st);
}

// The stored edges at the old point again, in their own class.
void restore_edges(HWND hwnd, ADJSTATE *st)
{
    st->cur = st->old;
    refframe_draw(hwnd, [st] { adjust_draw(st, 0); });
}

// The arc's height the centre at st->cur gives, snapped when asked; M is
// placed at it.
double centre_height(const ADJSTATE *st, int snap, pnt *m)
{
    int dir3 = marker_dir3(st->m5.y);
    double r = ma_dist(&st->cur, &st->a);
    pnt raw;
    ma_polarpnt(&raw, &st->cur, r, st->chord_angle + (dir3 ? 90.0 : 270.0));
    pnt mid{(st->a.x + st->b.x) / 2.0, (st->a.y + st->b.y) / 2.0};
    double h = ma_dist(&raw, &mid);
    if (snap) h = snapto(h);
    *m = arc_heightpnt(st->a, st->b, h, dir3);
    return h;
}

// Case 5: the centre moved onto the chord's bisector, its height snapped
// when asked, the centre worked out again from the arc's middle.
void fit_centre(ADJSTATE *st, int snap)
{
    st->cur = bisector_foot(st->a, st->b, st->cur);
    if (!snap) return;
    pnt m, c;
    centre_height(st, 1, &m);
    // If no centre can be found through the three points, the unsnapped foot on the bisector is
    // kept.
    if (arc_centre3p(&c, &st->a, &m, &st->b)) st->cur = c;
}

void place(ADJSTATE *st, pnt w)
{
    st->cur = w;
    // A centre can move only along the chord's bisector, so the ortho and working-angle snaps
    // toward refpnt are left out for it.
    if (st->pcase == 5) {
        fit_centre(st, 1);
    } else {
        wa_ortho(&st->cur.x, &st->cur.y, refpnt.x, refpnt.y);
        wa_snappnt(&st->cur.x, &st->cur.y, refpnt.x, refpnt.y);
    }
}

void panes(ADJSTATE *st)
{
    show_wacomponents(st->cur, refpnt, 0);
    if (st->pcase == 5) {
        pnt m;
        // For a centre the arc's height is shown in feet, which tells more than its move from the
        // old point; dividing by dpsqr turns drawing units into feet.
        set_lowcoord(1, centre_height(st, 0, &m) / dpsqr, 0);
    } else {
        show_wacomponents(st->cur, st->old, 1);
    }
}

void enter_picking(ADJSTATE *st)
{
    st->phase = 0;
    st->shown = 0;
    set_drawcursor(3);
    ret_endpnts(st->list, &st->first, &st->last);
    prompt_set(PICK_PROMPT);
}

// After a store or a refusal: pick again or end.
void repeat_or_end(ADJSTATE *st)
{
    // Storing or a message may have ended the mode, so this is tested before st is read.
    if (!mode_alive(st)) return;
    if (is_repeatcmd(MODE_ADJUST, st->list)) enter_picking(st);
    else mode_end();
}

void adjust_start(HWND hwnd, ADJSTATE *st, const SHPREC &rec)
{
    // The record is read again by index, so the copy that is later written back carries current
    // links. If that fails, the mode stays in picking.
    if (f_get_rec(st->list, rec.index, &st->picked) == -1) return;
    st->cur = st->old = xy(st->picked);
    adjust_classify(st);
    // Blanks the stored edges while st->cur is still the old point; after place they would be
    // blanked in the wrong position.
    refframe_draw(hwnd, [st] { adjust_draw(st, -1); });
    // If the cursor cannot be put on the point, the drag starts from where the cursor is, so the
    // band does not jump at the first move.
    if (!place_cursor(hwnd, st->cur.x, st->cur.y)) {
        POINT pt;
        if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &st->cur.x, &st->cur.y);
    }
    place(st, st->cur);
    show(hwnd, st);
    panes(st);
    st->phase = 1;
    set_drawcursor(4);
    prompt_set(ADJUST_PROMPT);
}

// The new point stored (or refused), then the repeat rule.
void finish(HWND hwnd, ADJSTATE *st, pnt p)
{
    // The order matters: the band is erased with the st->cur it was drawn with, and only then is
    // the new point set.
    hide(hwnd, st);
    st->cur = p;
    int stored = adjust_store(st);
    if (!mode_alive(st)) return;
    if (!stored) restore_edges(hwnd, st);
    repeat_or_end(st);
}

void leftbutton(HWND hwnd, ADJSTATE *st, WPARAM, LPARAM lp)
{
    if (st->phase == 0) {
        SHPREC r;
        if (pointstep_hit(lp, st->list, 1, &st->first, &st->last, &r)) adjust_start(hwnd, st, r);
        return;
    }
    pnt q;
    if (!pointstep_click(lp, &q)) return;
    // An existing point that was picked is used exactly. A centre skips these snaps as well, and
    // fit_centre below still puts it on the bisector, with its height snapped only when point snap
    // is off.
    if (!pointsnap_on && st->pcase != 5) {
        wa_ortho(&q.x, &q.y, refpnt.x, refpnt.y);
        wa_snappnt(&q.x, &q.y, refpnt.x, refpnt.y);
    }
    hide(hwnd, st);
    st->cur = q;
    if (st->pcase == 5) fit_centre(st, !pointsnap_on);
    finish(hwnd, st, st->cur);
}

void typed(HWND hwnd, ADJSTATE *st)
{
    set_drawcursor(1);
    pnt p;
    int ok;
    if (st->pcase == 5) {
        pnt m, mid{(st->a.x + st->b.x) / 2.0, (st->a.y + st->b.y) / 2.0};
        double h = centre_height(st, 1, &m) / dpsqr;
        // Marks the arc's middle and the chord's midpoint, the two ends of the distance asked for.
        // The same drawing after the prompt takes them away again, so m and mid must not change in
        // between.
        draw_band(hwnd, [&] {
            mark_pnt(m.x, m.y);
            mark_pnt(mid.x, mid.y);
        });
        ok = cmdline_getnum(hwnd, "DISTANCE:", &h, "ft") == 1;
        if (!mode_alive(st)) return;
        draw_band(hwnd, [&] {
            mark_pnt(m.x, m.y);
            mark_pnt(mid.x, mid.y);
        });
        hide(hwnd, st);
        if (ok) {
            // The typed height fixes the arc's middle, and the centre follows from the two ends
            // and that middle. If no centre results, the present one is kept.
            pnt m2 = arc_heightpnt(st->a, st->b, unscl_num(h), marker_dir3(st->m5.y));
            p = st->cur;
            if (!arc_centre3p(&p, &st->a, &m2, &st->b)) p = st->cur;
        }
    } else {
        double along, across;
        wa_components(st->cur.x, st->cur.y, refpnt.x, refpnt.y, &along, &across);
        // The prompts show sizes without signs, so st->cur and refpnt are passed on to
        // wa_offsetpnt along with the typed numbers.
        double h = fabs(along) / dpsqr, v = fabs(across) / dpsqr;
        ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") == 1;
        if (!mode_alive(st)) return;
        hide(hwnd, st);
        if (ok) wa_offsetpnt(st->cur.x, st->cur.y, refpnt.x, refpnt.y, h, v, &p.x, &p.y);
    }
    // p has a value only when ok is set, so this return must come before finish. Cancelling ends
    // the mode without asking the repeat rule.
    if (!ok) {
        restore_edges(hwnd, st);
        mode_end();
        return;
    }
    finish(hwnd, st, p);
}

void keydown(HWND hwnd, ADJSTATE *st, WPARAM wp, LPARAM)
{
    if (st->phase == 0) pointstep_pickkey(hwnd, st->list, 0, (int)wp);
    else if (pointstep_placekey(hwnd, (int)wp)) typed(hwnd, st);
}

void init_state(void *p)
{
    ADJSTATE *st = (ADJSTATE *)p;
    st->sub = starting_sub;
    // The list is set here because start_checks reads it from the state.
    st->list = LIST_OF_SUB[starting_sub];
    adj = st;
}

int start_checks(HWND, void *p)
{
    ADJSTATE *st = (ADJSTATE *)p;
    if (!start_needsection(1)) return 0;
    // An empty list has no point to pick, so the mode ends at once.
    if (f_ret_head(st->list) != -1) return 1;
    mode_end();
    return 0;
}

// The object's own checks, then picking; at the start and after the
// select-current sub-mode chose one.
void object_ready(ADJSTATE *st)
{
    if (st->list == SHP_AREAS && refuse_pointitem("Point Adjust")) {
        if (mode_alive(st)) mode_end();
        return;
    }
    if (st->list == SHP_CRICKETS && is_tandemcrik(cur_cricket)) {
        error_box("Can't Point Adjust a Tandem Pre-Cut Cricket.");
        if (mode_alive(st)) mode_end();
        return;
    }
    enter_picking(st);
}

int start(HWND hwnd, WPARAM wp)
{
    int sub = HIWORD(wp);
    // A sub-kind outside 0 to 3 falls back to 0, the outline, which keeps the index into
    // LIST_OF_SUB within its four entries.
    starting_sub = sub >= 0 && sub <= 3 ? sub : 0;
    MODESTART ms = {"mp_adjust", sizeof(ADJSTATE), 0, 0, init_state, start_checks, 0, nullptr};
    button_of(starting_sub, &ms.page, &ms.button);
    return pointstep_start(hwnd, &ms, LIST_OF_SUB[starting_sub], [] { object_ready(adj); });
}

void ended(HWND hwnd, ADJSTATE *st, WPARAM, LPARAM)
{
    int page, button;
    button_of(st->sub, &page, &button);
    // The band is erased before the release, while the state it is drawn from is still in use.
    hide(hwnd, st);
    mode_release(adj, page, button);
}

void curchosen(HWND, ADJSTATE *st, WPARAM wp, LPARAM)
{
    if (pointstep_curchosen(wp)) object_ready(st);
}

void chosen(HWND hwnd, ADJSTATE *st, WPARAM wp, LPARAM)
{
    SHPREC r;
    if (pointstep_chosen(wp, &r)) adjust_start(hwnd, st, r);
}

void moved(HWND hwnd, ADJSTATE *st, WPARAM, LPARAM lp)
{
    pnt w = mouse_world(lp);
    if (st->phase == 1) {
        hide(hwnd, st);
        place(st, w);
        show(hwnd, st);
        panes(st);
        // The plan window follows the constrained point, not the raw mouse position.
        w = st->cur;
    }
    track_planwindow(w.x, w.y);
}

void rightbutton(HWND hwnd, ADJSTATE *st, WPARAM, LPARAM)
{
    // Only the adjusting phase has blanked any edges, so only then are they drawn back.
    if (st->phase == 1) {
        hide(hwnd, st);
        restore_edges(hwnd, st);
    }
    mode_end();
}

void redrawn(HWND hwnd, ADJSTATE *st, WPARAM, LPARAM)
{
    if (st->phase != 1) return;
    pnt keep = st->cur;
    // A repaint shows the stored edges again, so they are blanked once more at the old point
    // before the band returns at the dragged one. shown is cleared because the repaint took the
    // band away; otherwise show would do nothing.
    st->cur = st->old;
    refframe_draw(hwnd, [st] { adjust_draw(st, -1); });
    st->cur = keep;
    st->shown = 0;
    show(hwnd, st);
}

void resumed(HWND, ADJSTATE *st, WPARAM, LPARAM)
{
    if (st->phase == 1) set_drawcursor(4);
}

const MODEMSG<ADJSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},         {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, chosen},
    {WM_MOUSEMOVE, moved},       {WM_LBUTTONDOWN, leftbutton},  {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},       {WM_REDRAWMODE, redrawn},      {WM_RESUMEMODE, resumed},
};

}  // namespace

// An outline arc is stored as start, marker, centre, end, and the marker's y gives the direction.
// Picking the start finds the marker next (case 3), picking the centre finds it just before (case
// 5), and picking the end finds it two records back (case 4). a and b become the far ends of the
// edges or arcs at the point, never a marker or centre.
void adjust_classify(ADJSTATE *st)
{
    const int list = st->list;
    st->pcase = 0;
    st->c_end = st->c_start = -1;
    if (list == SHP_DRAINS) return;
    SHPREC p = st->picked, n = st->picked;
    shp_prevpnt(list, &p);
    shp_nextpnt(list, &n);
    // The end points of an open area have one edge each, so they are settled here, before the
    // general code would take a neighbour on both sides.
    if (list == SHP_AREAS && shp_isnotpolyline(list, cur_area) == 0) {
        SHPREC first, last;
        if (ret_endpnts(list, &first, &last) == 0) {
            int isfirst = st->picked.index == first.index, islast = st->picked.index == last.index;
            if (isfirst && islast) return;
            if (isfirst || islast) {
                st->pcase = 1;
                st->a = xy(isfirst ? n : p);
                return;
            }
        }
    }
    // A neighbour that is the point itself means the object has no other point, so the case stays
    // 0.
    if (p.index == st->picked.index) return;
    st->a = xy(p);
    st->b = xy(n);
    const int outline = list == SHP_OUTLINE;
    if (outline && is_arcmarker(p.x)) {
        st->pcase = 5;
        st->m5 = xy(p);
        SHPREC s = p;
        shp_prevpnt(list, &s);
        st->a = xy(s);
        // Coinciding ends give no direction, so the chord angle is set to 0 instead of being
        // measured.
        st->chord_angle = ma_ptequal(&st->a, &st->b) ? 0.0 : ma_angle(&st->a, &st->b);
        return;
    }
    const pnt here = xy(st->picked);
    if (outline && is_arcmarker(n.x)) {
        st->pcase = 3;
        st->m_start = xy(n);
        SHPREC c = n;
        shp_nextpnt(list, &c);
        SHPREC e = c;
        shp_nextpnt(list, &e);
        st->c_start = c.index;
        st->b = xy(e);
        st->h_start = arc_height(here, xy(c), st->b, marker_dir3(st->m_start.y));
    }
    SHPREC before = p;
    shp_prevpnt(list, &before);
    if (outline && before.index != p.index && is_arcmarker(before.x)) {
        // Case 3 may already be set by the arc that starts here; an arc ending at the same point
        // makes it a joint, with a and b the far ends of the two arcs.
        st->pcase = st->pcase == 3 ? 6 : 4;
        st->m_end = xy(before);
        SHPREC s = before;
        shp_prevpnt(list, &s);
        st->c_end = p.index;
        st->a = xy(s);
        st->h_end = arc_height(st->a, xy(p), here, marker_dir3(st->m_end.y));
    }
    // In a two-point object both neighbours are the same record, so its one edge is treated as
    // case 1 and not drawn twice; in XOR the second drawing would erase the first.
    if (st->pcase == 0) st->pcase = p.index == n.index ? 1 : 2;
}

int adjust_store(ADJSTATE *st)
{
    const pnt np = st->cur;
    UNDO_ADJPNT u{};
    // The undo record numbers the kinds differently: outline 0 becomes 1, drains 1 becomes 0, and
    // 2 and 3 stay.
    u.what = st->sub == 1 ? 0 : st->sub == 0 ? 1 : st->sub;
    u.pcase = st->pcase;
    u.old_pt = st->old;
    u.new_pt = np;
    u.a = st->a;
    u.b = st->b;
    switch (st->pcase) {
    case 3:
        u.marker1 = st->m_start;
        arc_keptcentre(st->old, st->b, st->h_start, marker_dir3(st->m_start.y), &u.old_c1);
        arc_keptcentre(np, st->b, st->h_start, marker_dir3(st->m_start.y), &u.new_c1);
        break;
    case 4:
    case 6:
        // In cases 4 and 6 the first marker and centre pair belongs to the arc ending at the
        // point, while in case 3 it belongs to the one starting there. The writes below depend on
        // this pairing.
        u.marker1 = st->m_end;
        arc_keptcentre(st->a, st->old, st->h_end, marker_dir3(st->m_end.y), &u.old_c1);
        arc_keptcentre(st->a, np, st->h_end, marker_dir3(st->m_end.y), &u.new_c1);
        if (st->pcase == 6) {
            u.marker2 = st->m_start;
            arc_keptcentre(st->old, st->b, st->h_start, marker_dir3(st->m_start.y), &u.old_c2);
            arc_keptcentre(np, st->b, st->h_start, marker_dir3(st->m_start.y), &u.new_c2);
        }
        break;
    case 5: u.marker1 = st->m5; break;
    }
    // Every point this writes is checked, centres included.
    pnt check[3] = {np, u.new_c1, u.new_c2};
    // Only the leading entries that the case has filled are checked: the point alone, with one
    // centre for cases 3 and 4, or with two for case 6.
    int ncheck = st->pcase == 6 ? 3 : st->pcase == 3 || st->pcase == 4 ? 2 : 1;
    if (!store_pointsok(check, ncheck)) return 0;

    POINTUNDO pu;
    // Comes after the checks and before the first write, so a refusal at either step leaves the
    // records as they were.
    if (!pointundo_begin(&pu)) return 0;
    st->picked.x = np.x;
    st->picked.y = np.y;
    f_put_rec(st->list, st->picked.index, &st->picked);
    auto put_centre = [st](int index, pnt c) {
        SHPREC r;
        if (index < 0 || f_get_rec(st->list, index, &r) == -1) return;
        r.x = c.x;
        r.y = c.y;
        f_put_rec(st->list, index, &r);
    };
    if (st->pcase == 4 || st->pcase == 6) put_centre(st->c_end, u.new_c1);
    if (st->pcase == 3) put_centre(st->c_start, u.new_c1);
    if (st->pcase == 6) put_centre(st->c_start, u.new_c2);

    if (st->list == SHP_OUTLINE) update_sect_extents();
    // The stored place becomes the old point, so a later redraw of the edges starts from what the
    // records now hold.
    st->old = np;
    pointstep_end(&pu, st->list, 26, UNDO_ADJPNT_SIZE, &u, undo_adjpnt_encode);
    return 1;
}

int mp_adjust(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(adj, start, HANDLERS, hwnd, msg, wp, lp);
}
