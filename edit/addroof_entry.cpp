/*
 * Handles the entry of points and arcs after the start point. Entries 0 to count - 1 of pts are
 * fixed and pts[count] is the rubber point, which the band joins to the last entry. An arc is
 * prepared by addroof_startarc, shown by addroof_arcmode, reshaped by middle_from and fixed by
 * store_arc, which goes back to point entry or commits when the arc closes the outline. Band and
 * rubber arc are XOR drawn: they must be drawn again with their old values before count, the
 * rubber point or the arc fields change.
 */
#include <cmath>

#include "edit/addroof.h"
#include "model/pointcheck.h"
#include "edit/typedstep.h"
#include "import/planwindow.h"
#include "model/arcs.h"
#include "model/inside.h"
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
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/markpnt.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

const char ARC_PROMPT[] = "ENTER MID-POINT OF ARC    I (Invert)    A (Adjust)";
// The circle is offered with one entry in the outline, the same condition under which
// addroof_state3key accepts C.
const char CIRCLE_PROMPT[] = "ENTER MID-POINT OF ARC    I (Invert)    A (Adjust)    C (Circle)";

bool is_marker(const pnt &p) { return is_arcmarker(p.x); }

// Needs at least one entry.
pnt &last_of(ADDROOFSTATE *st) { return st->pts[st->count - 1]; }
// Valid up to count = ADDROOF_MAXPOINTS, thanks to the table's extra entry.
pnt &rubber_of(ADDROOFSTATE *st) { return st->pts[st->count]; }

// Edges and arcs of entries 0 .. count-1 with the pen already selected.
void walk_outline(ADDROOFSTATE *st)
{
    const pnt *t = st->pts;
    for (int i = 1; i < st->count;) {
        // An arc is complete when marker, centre and end are all fixed. With entries P0, marker,
        // centre, P3, P4 the walk draws the arc at i = 1 and the line from P3 to P4 at i = 4.
        if (is_marker(t[i]) && i + 2 < st->count) {
            draw_arc3pnt(&t[i], &t[i - 1], &t[i + 1], &t[i + 2]);
            i += 3;
        } else if (is_marker(t[i])) {
            break;  // a closing arc has no end of its own yet
        } else {
            scr_wline(t[i - 1].x, t[i - 1].y, t[i].x, t[i].y);
            i++;
        }
    }
}

// Abandons the outline after a cancelled strip.
void abandon(HWND hwnd, ADDROOFSTATE *st)
{
    // What is on the screen besides the outline depends on the step, so the matching rubber shape
    // is erased first. st must not be used after this function.
    begin_drawing(hwnd);
    if (st->state == AR_ARCMID)
        addroof_drawarc(st, 1);
    else
        addroof_band(st);
    end_drawing(hwnd);
    addroof_eraseoutline(hwnd, st);
    mode_end();
}

// The cursor's point after the outline changed under it: the new last
// entry when the cursor could be put there, else where the cursor is.
pnt cursor_point(HWND hwnd, ADDROOFSTATE *st)
{
    pnt p = last_of(st);
    if (place_cursor(hwnd, p.x, p.y)) return p;
    POINT c;
    // If the cursor's position cannot be read either, the last entry is returned.
    if (pl_get_cursor_pos(&c)) {
        pl_screen_to_client(hwnd, &c);
        screentoworld(c.x, c.y, &p.x, &p.y);
    }
    return p;
}

void snap_rel_last(ADDROOFSTATE *st, pnt *q)
{
    const pnt &last = last_of(st);
    // The orthogonal rule comes first; the snap then works on its result.
    wa_ortho(&q->x, &q->y, last.x, last.y);
    if (st->polar)
        wa_snappolar(&q->x, &q->y, last.x, last.y);
    else
        wa_snappnt(&q->x, &q->y, last.x, last.y);
}

// The middle point from a cursor point: its foot on the chord's bisector,
// the distance snapped when asked; sets centre, marker and height.
pnt middle_from(ADDROOFSTATE *st, pnt q, int snap, int click)
{
    // Starts as the chord's middle, so it has a value even if no crossing is found.
    pnt r1, r2, f = st->chordmid;
    // Two rays through the cursor point, parallel to the chord, are cut with the bisector. For a
    // chord from (0,0) to (10,0) and the cursor at (7,3) the foot is (5,3) and the height 3.
    ma_rayend(&q, st->chordangle, &r1);
    ma_rayend(&q, ma_mod360(st->chordangle + 180.0), &r2);
    ma_dcross(&f, &r1, &r2, &st->bisect1, &st->bisect2);
    double dir = ma_angle(&st->chordmid, &f);
    double dist = ma_dist(&st->chordmid, &f);
    // The snap rounds the height and not the point, so the middle stays on the bisector.
    if (snap) dist = snapto(dist);
    pnt m;
    ma_polarpnt(&m, &st->chordmid, dist, dir);
    pnt c;
    int centre = arc_centre3p(&c, &st->arcstart, &m, &st->arcend);
    // A click on the chord itself asks for a straight edge, whatever centre was worked out.
    if (click && ma_ptequal(&m, &st->chordmid)) centre = 0;
    st->marker.x = ARC_MARKER;
    if (centre) {
        st->arccentre = c;
        st->marker.y = arc_sameside(st->arcstart, st->arcend, 3, m) ? ARC_LEFT : ARC_RIGHT;
        st->archeight = dist;
    } else {
        // Height 0 is the sign for a straight edge, which drawing and storing both go by;
        // arccentre is then out of date and must not be used.
        st->marker.y = ARC_LEFT;
        st->archeight = 0.0;
    }
    return m;
}

// Stores the arc fixed in the state (after a click or a typed height).
void store_arc(HWND hwnd, ADDROOFSTATE *st, pnt mid)
{
    // Neither the middle nor the centre may lie below zero.
    if (!addroof_pointok(mid) || (st->archeight != 0.0 && !addroof_pointok(st->arccentre))) {
        // The callers have already erased the rubber arc. Drawing it once puts it back, so the
        // step goes on and the next mouse move can erase it.
        draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
        return;
    }
    begin_drawing(hwnd);
    draw_refpnt();
    addroof_drawarc(st, 0);
    draw_refpnt();
    end_drawing(hwnd);
    // A straight edge stores just its end point, without marker and centre.
    if (st->archeight != 0.0) {
        st->pts[st->count++] = st->marker;
        st->pts[st->count++] = st->arccentre;
    }
    // A closing arc ends at pts[0], so its end is not stored again.
    if (st->closing) {
        set_drawcursor(1);
        addroof_commit(hwnd, st);
        if (mode_alive(st)) mode_end();
        return;
    }
    pnt e = st->arcend;
    place_cursor(hwnd, e.x, e.y);
    // With the end an arc has added three entries; a start at 197 reaches the limit of 200 tested
    // below.
    st->pts[st->count++] = e;
    st->pts[st->count] = e;
    draw_band(hwnd, [st] { addroof_band(st); });
    addroof_panes(st);
    set_drawcursor(4);
    st->state = AR_NEXT;
    addroof_nextprompt();
    if (st->count >= ADDROOF_MAXPOINTS) {
        error_box("Maximum number of points has been reached.");
        if (mode_alive(st)) addroof_close(hwnd, st);
    }
}

void full_circle(HWND hwnd, ADDROOFSTATE *st)
{
    set_drawcursor(1);
    pnt s = st->arcstart, e = st->arcend;
    // The chord is taken as the diameter, so the centre is its middle and the height set so far
    // plays no part.
    pnt c{(s.x + e.x) / 2.0, (s.y + e.y) / 2.0};
    pnt mk{ARC_MARKER, ARC_LEFT};
    begin_drawing(hwnd);
    addroof_drawarc(st, 1);
    draw_refpnt();
    set_colorpen(st->edgecolor, 1);
    draw_arc3pnt(&mk, &s, &c, &e);
    // The second half runs from e back to s with the same marker, so the two halves together make
    // the full circle.
    draw_arc3pnt(&mk, &e, &c, &s);
    draw_refpnt();
    end_drawing(hwnd);
    pnt *t = st->pts;
    t[0] = s;
    t[1] = mk;
    t[2] = c;
    t[3] = e;
    t[4] = mk;
    t[5] = c;
    // Start, marker, centre, end, marker, centre: the second arc closes the outline and ends at
    // entry 0.
    st->count = 6;
    addroof_commit(hwnd, st);
    if (mode_alive(st)) mode_end();
}

// The arc base of state 2; 1 after OK. A base of length 0 would make an
// edge of length 0: the strip refuses it.
int ask_base(HWND hwnd, double *v, double *w)
{
    cmdline_nonzero(STRIP_NONZERO_PAIR);
    return cmdline_get2nums(hwnd, "LENGTH OF BASE    H:", "V:", v, w, "ft", "ft") == 1;
}

}  // namespace

void addroof_drawedge(const pnt *t, int a)
{
    // For an arc the entries up to a + 3 must exist.
    if (is_marker(t[a + 1]))
        draw_arc3pnt(&t[a + 1], &t[a], &t[a + 2], &t[a + 3]);
    else
        scr_wline(t[a].x, t[a].y, t[a + 1].x, t[a + 1].y);
}

void addroof_arcmode(HWND hwnd, ADDROOFSTATE *st)
{
    // The first drawing of the rubber arc; addroof_startarc must have set the arc's fields, and
    // the band must be off the screen.
    draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
    st->state = AR_ARCMID;
    set_drawcursor(4);
    prompt_set(st->count == 1 ? CIRCLE_PROMPT : ARC_PROMPT);
}

// Uses the same test that addroof_commit applies to the whole outline, so a bad point is refused
// while it is entered.
int addroof_pointok(pnt p) { return store_pointsok(&p, 1); }

void addroof_band(ADDROOFSTATE *st)
{
    const pnt &a = last_of(st), &b = rubber_of(st);
    xor_line(a.x, a.y, b.x, b.y, 1);
}

void addroof_nextprompt() { prompt_set("ENTER NEXT POINT     U D R L H V S C A B M or Q (Quit)"); }

void addroof_panes(ADDROOFSTATE *st)
{
    const pnt &r = rubber_of(st);
    show_wacomponents(r, refpnt, 0);
    // The second pane shows length and angle with polar snapping on, else the two components from
    // the last entry.
    if (st->polar)
        show_walenangle(r, last_of(st), 1);
    else
        show_wacomponents(r, last_of(st), 1);
}

void addroof_drawarc(ADDROOFSTATE *st, int mode)
{
    int xor_was = 0;
    if (mode == 0) {
        set_colorpen(st->edgecolor, 1);
    } else if (mode == 1) {
        set_drawclass(DRAW_CONTRAST, 1);
        // The former XOR mode is kept and restored at the end, so that drawing after this call is
        // not affected.
        xor_was = scr_xormode(1);
    } else {
        set_drawclass(DRAW_BACKGROUND, 1);
    }
    if (st->archeight != 0.0)
        draw_arc3pnt(&st->marker, &st->arcstart, &st->arccentre, &st->arcend);
    else
        scr_wline(st->arcstart.x, st->arcstart.y, st->arcend.x, st->arcend.y);
    if (mode == 1) scr_xormode(xor_was);
}

void addroof_eraseoutline(HWND hwnd, ADDROOFSTATE *st)
{
    begin_drawing(hwnd);
    draw_refpnt();
    // Goes over the same edges as addroof_drawoutline, but in the background; the entries
    // themselves stay.
    set_drawclass(DRAW_BACKGROUND, 1);
    walk_outline(st);
    draw_refpnt();
    end_drawing(hwnd);
}

void addroof_drawoutline(HWND hwnd, ADDROOFSTATE *st)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_colorpen(st->edgecolor, 1);
    walk_outline(st);
    draw_refpnt();
    end_drawing(hwnd);
}

void addroof_startarc(HWND hwnd, ADDROOFSTATE *st)
{
    pnt s = last_of(st);
    // The end comes from the first point or from the rubber point, so callers set closing or the
    // rubber point before the call.
    pnt e = st->closing ? st->pts[0] : rubber_of(st);
    st->arcstart = s;
    st->arcend = e;
    st->chordmid = pnt{(s.x + e.x) / 2.0, (s.y + e.y) / 2.0};
    st->chordangle = ma_angle(&s, &e);
    ma_rayend(&st->chordmid, ma_mod360(st->chordangle + 90.0), &st->bisect1);
    ma_rayend(&st->chordmid, ma_mod360(st->chordangle + 270.0), &st->bisect2);
    // A half circle to start with.
    double h = snapto(ma_dist(&s, &st->chordmid));
    // The height was set to half the chord, so a chord of 10 gives 5 before snapping. If the snap
    // rounds it to 0, the three points lie in line and the straight case below applies.
    pnt m;
    ma_polarpnt(&m, &st->chordmid, h, ma_mod360(st->chordangle + 90.0));
    pnt c;
    st->marker.x = ARC_MARKER;
    if (arc_centre3p(&c, &s, &m, &e)) {
        st->arccentre = c;
        st->marker.y = arc_sameside(s, e, 3, m) ? ARC_LEFT : ARC_RIGHT;
        st->archeight = h;
    } else {
        st->marker.y = ARC_LEFT;
        st->archeight = 0.0;
    }
    // The cursor is put on the middle of the arc shown, so the next mouse move starts from this
    // shape.
    pnt mid = st->chordmid;
    if (st->archeight != 0.0)
        ma_polarpnt(&mid, &st->chordmid, st->archeight,
                    ma_mod360(st->chordangle + (st->marker.y == ARC_LEFT ? 90.0 : 270.0)));
    place_cursor(hwnd, mid.x, mid.y);
}

void addroof_shiftclick(HWND hwnd, ADDROOFSTATE *st, pnt end)
{
    if (!addroof_pointok(end)) return;
    // The band still runs to the old rubber point, so it is erased before that becomes the arc's
    // end.
    draw_band(hwnd, [st] { addroof_band(st); });
    rubber_of(st) = end;
    addroof_startarc(hwnd, st);
    addroof_arcmode(hwnd, st);
}

// Adds the point of a typed step. A refused point adds nothing, and entry goes on from the same
// last entry.
void addroof_keyedpoint(HWND hwnd, int key, ADDROOFSTATE *st, double v, double w)
{
    pnt last = last_of(st);
    pnt np = typedstep_point(key, last, rubber_of(st), v, w);
    // Erased before count changes, because the band's two ends are found through count.
    draw_band(hwnd, [st] { addroof_band(st); });
    if (addroof_pointok(np)) {
        st->pts[st->count++] = np;
        st->pts[st->count] = np;
        begin_drawing(hwnd);
        draw_refpnt();
        set_colorpen(st->edgecolor, 1);
        scr_wline(last.x, last.y, np.x, np.y);
        draw_refpnt();
        end_drawing(hwnd);
    }
    pnt l = last_of(st);
    // If the cursor cannot be put on the last entry, the rubber point keeps its present value.
    if (place_cursor(hwnd, l.x, l.y)) rubber_of(st) = l;
    draw_band(hwnd, [st] { addroof_band(st); });
    addroof_nextprompt();
    if (st->count >= ADDROOF_MAXPOINTS) {
        error_box("Maximum number of points has been reached.");
        if (mode_alive(st)) addroof_close(hwnd, st);
    }
}

void addroof_state2key(HWND hwnd, ADDROOFSTATE *st, int key)
{
    pnt last = last_of(st), cur = rubber_of(st);
    double v = 0.0, w = 0.0;
    // A step of length 0 would make an edge of length 0: the strips refuse it.
    int ok = typedstep_ask(hwnd, &key, last, cur, 1, &v, &w);
    if (!mode_alive(st)) return;
    // -1 means that the key is no typed step and is handled here; 0 is a cancelled strip, which
    // abandons the outline.
    if (ok == -1) switch (key) {
    case 'C': {
        if (st->count > ADDROOF_ARCLIMIT) {
            error_box("Adding an arc would exceed the maximum number of points.");
            return;
        }
        double along, across;
        wa_components(cur.x, cur.y, last.x, last.y, &along, &across);
        // The strip opens with the present offset from the last entry, without sign and converted
        // by dpsqr to the unit it shows.
        v = fabs(along) / dpsqr;
        w = fabs(across) / dpsqr;
        int based = ask_base(hwnd, &v, &w);
        if (!mode_alive(st)) return;
        if (!based) {
            abandon(hwnd, st);
            return;
        }
        // The band stayed on the screen while the strip was open, so it is erased now, before the
        // rubber point moves.
        draw_band(hwnd, [st] { addroof_band(st); });
        pnt e;
        wa_offsetpnt(cur.x, cur.y, last.x, last.y, v, w, &e.x, &e.y);
        if (addroof_pointok(e)) {
            rubber_of(st) = e;
            addroof_startarc(hwnd, st);
            addroof_arcmode(hwnd, st);
            return;
        }
        // The base was refused: the rubber point goes back to the last entry and point entry
        // continues.
        if (place_cursor(hwnd, last.x, last.y)) rubber_of(st) = last;
        draw_band(hwnd, [st] { addroof_band(st); });
        return;
    }
    case 'B': {
        // The first point cannot be taken back, since the band needs one fixed entry to start
        // from.
        if (st->count < 2) return;
        begin_drawing(hwnd);
        addroof_band(st);
        draw_refpnt();
        set_drawclass(DRAW_BACKGROUND, 1);
        // The last edge is an arc if its marker lies three entries before the end. With count 4
        // the marker is entry 1, the arc starts at entry 0, and count drops to 1.
        if (st->count >= 4 && st->pts[st->count - 3].x == ARC_MARKER) {
            addroof_drawedge(st->pts, st->count - 4);
            st->count -= 3;
        } else {
            addroof_drawedge(st->pts, st->count - 2);
            st->count -= 1;
        }
        draw_refpnt();
        end_drawing(hwnd);
        pnt q = cursor_point(hwnd, st);
        // Snapped against the new last entry, so count has to be reduced before this.
        snap_rel_last(st, &q);
        rubber_of(st) = q;
        addroof_panes(st);
        draw_band(hwnd, [st] { addroof_band(st); });
        return;
    }
    case 'M': {
        // Erased first, because the new snapping rule can move the rubber point.
        draw_band(hwnd, [st] { addroof_band(st); });
        st->polar = !st->polar;
        pnt q = cur;
        snap_rel_last(st, &q);
        rubber_of(st) = q;
        addroof_panes(st);
        draw_band(hwnd, [st] { addroof_band(st); });
        place_cursor(hwnd, q.x, q.y);
        return;
    }
    case 'Q':
        addroof_close(hwnd, st);
        return;
    default:
        do_cmdkey(hwnd, key, last.x, last.y);
        return;
    }
    if (!ok) {
        abandon(hwnd, st);
        return;
    }
    addroof_keyedpoint(hwnd, key, st, v, w);
}

void addroof_state3move(HWND hwnd, ADDROOFSTATE *st, pnt q)
{
    // Erases the arc with the old fields before middle_from overwrites them; the same call after
    // it draws the new arc.
    draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
    pnt m = middle_from(st, q, 1, 0);
    draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
    track_planwindow(m.x, m.y);
    show_wacomponents(m, refpnt, 0);
    set_lowcoord(1, st->archeight / dpsqr, 0.0);
}

void addroof_state3click(HWND hwnd, ADDROOFSTATE *st, pnt q)
{
    draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
    // The height is snapped unless point snap is on; then the middle follows the picked point
    // exactly as far as the bisector allows.
    pnt m = middle_from(st, q, !pointsnap_on, 1);
    store_arc(hwnd, st, m);
}

void addroof_state3key(HWND hwnd, ADDROOFSTATE *st, int key)
{
    switch (key) {
    case 'I': {
        pnt m;
        // Picks the side opposite to the present one. The arc's fields are not changed here; the
        // cursor just moves across the chord at the same height.
        double dir = st->marker.y != ARC_LEFT ? 90.0 : 270.0;
        ma_polarpnt(&m, &st->chordmid, st->archeight, ma_mod360(st->chordangle + dir));
        place_cursor(hwnd, m.x, m.y);
        return;
    }
    case 'A': {
        // The typed distance counts towards the side on which the arc lies; a straight edge counts
        // as left.
        double dir = (st->archeight == 0.0 || st->marker.y == ARC_LEFT) ? 90.0 : 270.0;
        double angle = ma_mod360(st->chordangle + dir);
        pnt cur = st->chordmid;
        if (st->archeight != 0.0) ma_polarpnt(&cur, &st->chordmid, st->archeight, angle);
        begin_drawing(hwnd);
        mark_pnt(st->chordmid.x, st->chordmid.y);
        mark_pnt(cur.x, cur.y);
        end_drawing(hwnd);
        double v = st->archeight / dpsqr;
        int ok = cmdline_getnum(hwnd, "DISTANCE:", &v, "ft") == 1;
        if (!mode_alive(st)) return;
        begin_drawing(hwnd);
        mark_pnt(st->chordmid.x, st->chordmid.y);
        mark_pnt(cur.x, cur.y);
        end_drawing(hwnd);
        if (!ok) {
            abandon(hwnd, st);
            return;
        }
        // The strip is closed and the fields still describe the arc on the screen, so this is the
        // moment to erase it.
        draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
        pnt m;
        ma_polarpnt(&m, &st->chordmid, v * dpsqr, angle);
        pnt c;
        // As for a click, a middle on the chord gives a straight edge.
        int centre = arc_centre3p(&c, &st->arcstart, &m, &st->arcend) && !ma_ptequal(&m, &st->chordmid);
        st->marker.x = ARC_MARKER;
        if (centre) {
            st->arccentre = c;
            st->marker.y = arc_sameside(st->arcstart, st->arcend, 3, m) ? ARC_LEFT : ARC_RIGHT;
            st->archeight = v * dpsqr;
        } else {
            st->marker.y = ARC_LEFT;
            st->archeight = 0.0;
        }
        store_arc(hwnd, st, m);
        return;
    }
    case 'C':
        // With more entries C is no circle key and goes on to do_cmdkey below, like other unknown
        // keys.
        if (st->count == 1) {
            full_circle(hwnd, st);
            return;
        }
        break;
    }
    do_cmdkey(hwnd, key, st->arcstart.x, st->arcstart.y);
}
