// The snub-nosed cricket commands: orientation and offset, two drains
// (Full, Long) or one drain and the extent (Wide) or the corner (Quarter),
// the boundaries across the (first) drain, then the tip. Wide and Quarter
// keep their own state record; while they handle a message it is worked on
// in the two-drain shape, its one drain as the first.
#include "crickets/snubcmd.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "crickets/crikhelp.h"
#include "crickets/crikkind.h"
#include "crickets/crikstore.h"
#include "crickets/snubdlg.h"
#include "crickets/snubgeom.h"
#include "crickets/snubstate.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/insection.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "output/device.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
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
#include "view/markpnt.h"
#include "view/pick.h"
#include "view/redraw.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

const char *const FIRST = "SELECT FIRST DRAIN (F2 to walk thru list)";
const char *const SECOND = "SELECT SECOND DRAIN (F2 to walk thru list)";
const char *const TIP = "CRICKET TIP     V (Value)     A (Adjust)     R (Reference)     G (Tandem)";
const char *const TOP = "ENTER TOP BOUNDARY     A (Adjust)";
const char *const LINE2 = "ENTER SECOND POINT OF ANGLE LINE     A (Angle)";

const char *const DRAIN = "SELECT DRAIN (F2 to walk thru list)";
const char *const EXTENT = "ENTER EXTENT     A (Adjust)";
const char *const CORNER = "SELECT CORNER POINT (F2 to walk thru list)";
const char *const BOTTOM_S = "ENTER BOTTOM BOUNDARY     A (Adjust)";
const char *const BOTTOM_X = "ENTER BOTTOM BOUNDARY     (A) Adjust";

// The one-drain record in the two-drain shape and back.
SNUB2REC two_of(const SNUB1REC &o)
{
    // Zeroed first: drain2 has no counterpart in a one-drain record and stays zero.
    SNUB2REC t = {};
    t.step = o.step, t.angle = o.angle, t.offset = o.offset, t.drain1 = o.drain;
    t.p1 = o.p1, t.p2 = o.p2, t.p3 = o.p3, t.p4 = o.p4, t.p5 = o.p5, t.p6 = o.p6;
    t.linepnt[0] = o.linepnt[0], t.linepnt[1] = o.linepnt[1];
    return t;
}
// listkind is not copied, so what corner_walk writes into the running record outlives the copy
// back at the end of the message.
void one_of(const SNUB2REC &t, SNUB1REC *o)
{
    o->step = t.step, o->angle = t.angle, o->offset = t.offset, o->drain = t.drain1;
    o->p1 = t.p1, o->p2 = t.p2, o->p3 = t.p3, o->p4 = t.p4, o->p5 = t.p5, o->p6 = t.p6;
    o->linepnt[0] = t.linepnt[0], o->linepnt[1] = t.linepnt[1];
}

int wide_start(HWND hwnd, SNUB2REC *st)
{
    SNUB1REC o = {};
    one_of(*st, &o);
    int r = acwidesnub_start(hwnd, &o);
    *st = two_of(o);
    return r;
}
int qtr_start(HWND hwnd, SNUB2REC *st)
{
    SNUB1REC o = {};
    one_of(*st, &o);
    int r = acqtrsnub_start(hwnd, &o);
    *st = two_of(o);
    return r;
}
int wide_calc(SNUB2REC *st)
{
    SNUB1REC o = {};
    one_of(*st, &o);
    acwidesnub_calcpnts(&o);
    *st = two_of(o);
    // A single drain cannot stand too close to another, so this calc has no failure to report.
    return 1;
}
int qtr_calc(SNUB2REC *st)
{
    SNUB1REC o = {};
    one_of(*st, &o);
    acqtrsnub_calcpnts(&o);
    *st = two_of(o);
    return 1;
}

// What differs between the commands.
struct SNUBKIND {
    char letter;
    // code goes negated into the separator that store writes: 10 gives -10.0.
    int mode, button, code;
    const char *proc;
    // Must name the type that work() casts state to: SNUB1REC for the letters Y and Z, SNUB2REC
    // otherwise.
    size_t size;  // its state record
    int (*start)(HWND, SNUB2REC *);
    int (*calc)(SNUB2REC *);
    const char *first;   // step 0's prompt
    const char *bottom;  // the bottom boundary's prompt
};
// The entry points at the end pick their row by index, so the order is fixed.
const SNUBKIND kinds[] = {
    {'S', MODE_ACFULLSNUB, 8, 10, "mp_acfullsnub", sizeof(SNUB2REC), acfullsnub_start, acfullsnub_calcpnts, FIRST,
     BOTTOM_S},
    {'X', MODE_ACLONGSNUB, 9, 13, "mp_aclongsnub", sizeof(SNUB2REC), aclongsnub_start, aclongsnub_calcpnts, FIRST,
     BOTTOM_X},
    {'Y', MODE_ACWIDESNUB, 10, 11, "mp_acwidesnub", sizeof(SNUB1REC), wide_start, wide_calc, DRAIN, BOTTOM_S},
    {'Z', MODE_ACQTRSNUB, 11, 12, "mp_acqtrsnub", sizeof(SNUB1REC), qtr_start, qtr_calc, DRAIN, BOTTOM_X},
};

void *state;          // the running command's own record, what mode_alive is asked about
SNUB2REC shadow;      // Wide and Quarter while a message is handled
// Set by WM_STARTMODE and by the entry points at the end; the helpers below read the running
// command's kind from here and not from a parameter.
const SNUBKIND *kind = &kinds[0];
int band_on;  // the step's rubber band is drawn

bool one_drain() { return kind->letter == 'Y' || kind->letter == 'Z'; }

// The helpers index this array directly: p[0] and p[1] are the top and bottom boundaries, p[2] is
// the tip, p[3] Quarter's corner and p[4] Wide's extent.
void get(const SNUB2REC *st, pnt p[6])
{
    p[0] = st->p1, p[1] = st->p2, p[2] = st->p3, p[3] = st->p4, p[4] = st->p5, p[5] = st->p6;
}
void put(SNUB2REC *st, const pnt p[6])
{
    st->p1 = p[0], st->p2 = p[1], st->p3 = p[2], st->p4 = p[3], st->p5 = p[4], st->p6 = p[5];
}

// Has to follow a move of p3 by mouse, click or typed values, before the outline is drawn or
// stored, since other points depend on the tip.
void follow(SNUB2REC *st)
{
    pnt p[6];
    get(st, p);
    snub_followtip(kind->letter, p);
    put(st, p);
}

// The step's rubber band: the outline (tip), the line from the drain to
// the boundary, or the angle line; drawn again it is gone.
void band(HWND hwnd, SNUB2REC *st)
{
    // Removal works by drawing the same line again, so a change of the band's points goes between
    // hide and show. With a point changed while band_on is set, the old line would stay on the
    // screen and a second one appear.
    draw_band(hwnd, [&] {
        if (st->step == 2) {
            pnt p[6];
            get(st, p);
            snub_drawshape(kind->letter, p);
        } else if (st->step == 1 && kind->letter == 'Y') {
            xor_line(st->drain1.x, st->drain1.y, st->p5.x, st->p5.y, 0);
        } else if (st->step == 3 || st->step == 4) {
            const pnt &b = st->step == 3 ? st->p1 : st->p2;
            xor_line(st->drain1.x, st->drain1.y, b.x, b.y, 0);
        } else if (st->step == 6) {
            xor_line(st->linepnt[0].x, st->linepnt[0].y, st->linepnt[1].x, st->linepnt[1].y, 0);
        }
    });
    band_on ^= 1;
}
void hide(HWND hwnd, SNUB2REC *st)
{
    if (band_on) band(hwnd, st);
}
void show(HWND hwnd, SNUB2REC *st)
{
    // Must list the same cases as band(). band() flips band_on even for a step it draws nothing
    // for, which would leave the flag set with no line on the screen.
    bool has = st->step == 2 || st->step == 3 || st->step == 4 || st->step == 6 || (st->step == 1 && kind->letter == 'Y');
    if (!band_on && has) band(hwnd, st);
}

void set_step(SNUB2REC *st, int step, int cursor, const char *prompt)
{
    st->step = step;
    crikhelp_setstep(step);
    if (cursor) set_drawcursor(cursor);
    prompt_set(prompt);
}

void first_step(SNUB2REC *st) { set_step(st, 0, 3, kind->first); }

// A boundary step (3 top, 4 bottom): the rubber line starts on the drain.
void boundary_step(HWND hwnd, SNUB2REC *st, int step)
{
    band_on = 0;
    // show picks the line by step, so the step is set first. The boundary begins on the drain,
    // giving a line of zero length that grows with the mouse.
    set_step(st, step, 2, step == 3 ? TOP : kind->bottom);
    (step == 3 ? st->p1 : st->p2) = st->drain1;
    show(hwnd, st);
    set_lowcoord(1, 0.0, 0.0);
    place_cursor(hwnd, st->drain1.x, st->drain1.y);
}

void placetip(HWND hwnd, SNUB2REC *st)
{
    // Quarter places its tip about the corner.
    const pnt &ref = kind->letter == 'Z' ? st->p4 : st->p1;
    begin_drawing(hwnd);
    // The tip's ortho, snapping and typed distances are measured from this point, so it is set
    // before the tip is placed.
    set_refpnt(ref.x, ref.y);
    end_drawing(hwnd);
    pnt p[6], m1, m2;
    double w;
    get(st, p);
    snub_defaulttip(kind->letter, p, &m1, &m2, &w);
    snub_followtip(kind->letter, p);
    int px, py;
    worldtoscreen(p[2].x, p[2].y, &px, &py);
    // A default tip outside the drawing area is brought to its edge. With draw_right 800, px 950
    // becomes 800; the tip then gets the world position of that pixel and the dependent points are
    // worked out again.
    int cx = px < draw_left ? draw_left : px > draw_right ? draw_right : px;
    int cy = py < draw_top ? draw_top : py > draw_bottom ? draw_bottom : py;
    if (cx != px || cy != py) {
        screentoworld(cx, cy, &p[2].x, &p[2].y);
        snub_followtip(kind->letter, p);
    }
    put(st, p);
    band_on = 0;
    show(hwnd, st);
    // The mouse is put on the tip, because the next mouse move sets the tip from the cursor and
    // the outline would jump. Without a window the cursor is left alone.
    POINT s{cx, cy};
    if (hwnd && pl_client_to_screen(hwnd, &s)) pl_set_cursor_pos(s.x, s.y);
}

// After the boundaries: the points from the drains, then the tip step;
// drains too close for the offset go back to the first drain.
void to_tip(HWND hwnd, SNUB2REC *st)
{
    if (!kind->calc(st)) {
        error_box("Sorry, the drains are too close together for this offset.");
        if (mode_alive(state)) first_step(st);
        return;
    }
    // Set before placetip, whose show draws the outline for step 2 only.
    st->step = 2;
    crikhelp_setstep(2);
    set_drawcursor(4);
    placetip(hwnd, st);
    prompt_set(TIP);
}

// Quarter's corner step.
void corner_step(SNUB2REC *st) { set_step(st, 1, 3, CORNER); }

// Once the drains (Wide: and the extent) are known: the boundaries from the
// area around the drain, else asked for.
void after_drains(HWND hwnd, SNUB2REC *st)
{
    // -1 means no area lies around the drain, so the user enters the top and then the bottom
    // boundary; otherwise both come from the area at once.
    int area = find_areaatpnt(&st->drain1);
    if (area == -1) {
        boundary_step(hwnd, st, 3);
        return;
    }
    find_snubboundaries(st->drain1, st->angle, area, &st->p1, &st->p2);
    if (kind->letter == 'Z') corner_step(st);
    else to_tip(hwnd, st);
}

// The bottom boundary known: the corner for Quarter, else the tip.
void after_boundaries(HWND hwnd, SNUB2REC *st)
{
    snub_orderboundaries(&st->p1, &st->p2, st->drain1, st->angle);
    if (kind->letter == 'Z') corner_step(st);
    else to_tip(hwnd, st);
}

// Full and Long need two calls, one for each drain. Wide goes on to the extent, and Quarter
// straight to the boundaries, asking for its corner afterwards.
void take_drain(HWND hwnd, SNUB2REC *st, pnt d)
{
    if (st->step == 0 && kind->letter == 'Y') {
        st->drain1 = d;
        st->p5 = d;
        band_on = 0;
        set_step(st, 1, 4, EXTENT);
        show(hwnd, st);
        set_lowcoord(1, 0.0, 0.0);
        place_cursor(hwnd, d.x, d.y);
    } else if (st->step == 0 && kind->letter == 'Z') {
        st->drain1 = d;
        after_drains(hwnd, st);
    } else if (st->step == 0) {
        st->drain1 = d;
        set_step(st, 1, 0, SECOND);
    } else {
        st->drain2 = d;
        after_drains(hwnd, st);
    }
}

// Wide's extent taken: the boundaries next.
void take_extent(HWND hwnd, SNUB2REC *st, pnt e)
{
    // The band ends on p5, so it is removed while p5 still has the drawn value.
    hide(hwnd, st);
    st->p5 = e;
    after_drains(hwnd, st);
}

// Quarter's corner taken: the points and the tip.
void take_corner(HWND hwnd, SNUB2REC *st, pnt c)
{
    st->p4 = c;
    to_tip(hwnd, st);
}

void corner_walk(HWND hwnd, SNUB2REC *st)
{
    static const int LISTS[] = {0, 1, 2, 4, 6};
    // Written to the command's own record, since st is the shadow copy without a listkind and
    // WM_SELECTCURDONE needs it in a later message.
    SNUB1REC *o = (SNUB1REC *)state;
    int lk = 0;
    int chosen = select_listtype(hwnd, LISTS, 5, &lk);
    if (!mode_alive(state)) return;
    if (!chosen) {
        mode_end();
        return;
    }
    if (lk == 2) lk = ret_itemlist();
    o->listkind = lk;
    // A walk through an area or cricket needs a current one. Without it one is chosen first, and
    // WM_SELECTCURDONE starts the walk with the kind kept in listkind.
    if (((lk == 2 || lk == 3) && cur_area == -1) || (lk == 4 && cur_cricket == -1))
        selectcur_start(lk, 1);
    else
        selectmode_start(lk, 0, 0);
    (void)st;
}

// The orientation from an angle relative to the working angle: (90, 270]
// turns round.
void take_angle(SNUB2REC *st, double a)
{
    ma_normangle(&a);
    // 200 becomes 20 and 270 becomes 90, while 90 and 300 stay. The range is relative to the
    // working angle, so this comes before wa_toworldangle.
    if (a > 90.0 && a <= 270.0) a = ma_oppangle(a);
    wa_toworldangle(&a);
    st->angle = a;
    first_step(st);
}

// After a store: SnubDlg again while the command repeats, else the end.
void repeat(HWND hwnd, SNUB2REC *st)
{
    // The store's or the limit's message may have ended the mode.
    if (!mode_alive(state)) return;
    int again = is_repeatcmd(kind->mode, -1) == 1 && !crik_maxreached(kind->letter, 0);
    if (!mode_alive(state)) return;
    if (again) {
        band_on = 0;
        // start asks for the settings anew and gives nonzero to go on; 0 falls through to the end
        // of the mode.
        if (kind->start(hwnd, st)) return;
    }
    mode_end();
}

// Draws (or, again, removes) the outline with the tip and the marks.
void marked_outline(HWND hwnd, SNUB2REC *st, const pnt &m1, const pnt &m2, bool second)
{
    draw_band(hwnd, [&] {
        pnt p[6];
        get(st, p);
        snub_drawshape(kind->letter, p);
        mark_pnt(m1.x, m1.y);
        if (second) mark_pnt(m2.x, m2.y);
    });
}

// The side question of Long: -1 cancelled, 0 this side, 1 the other.
int ask_side(HWND hwnd, SNUB2REC *st)
{
    static const char *const captions[] = {"&Yes", "&No"};
    // The same call before and after the question draws and removes the outline, so st must stay
    // unchanged in between.
    marked_outline(hwnd, st, st->p3, st->p3, false);
    prompt_set("");
    int r = cmdline_choice(hwnd, "IS THIS THE CORRECT SIDE?", captions, 2);
    marked_outline(hwnd, st, st->p3, st->p3, false);
    return r;
}

int store(HWND hwnd, SNUB2REC *st, int tandem)
{
    set_drawcursor(1);
    pnt p[6], pts[6];
    get(st, p);
    // Works on the local copy, which reaches st only after store_pointsok has accepted the points;
    // a refusal there leaves the record ready for another try.
    snub_endexchange(kind->letter, p);
    int n = snub_storedpoints(kind->letter, p, pts);
    if (!store_pointsok(pts, n)) return 0;
    put(st, p);
    std::unique_ptr<UNDO_ADDCRIK> u(new UNDO_ADDCRIK());
    // Must come before the first addto_shplist, so that undo gets the list without the new
    // cricket.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) return 0;
    cur_cricket = -1;
    // Appended behind the last record each time, so the points keep their order; the separator
    // written after them closes the cricket and names its kind.
    for (int i = 0; i < n; i++) addto_shplist(SHP_CRICKETS, pts[i].x, pts[i].y, shp_lastrec(SHP_CRICKETS), -1);
    // A plain Full cricket gets -10.0; a tandem one has CRIK_TANDEM_OFFSET added to the code
    // before the sign is turned.
    const double sep = -(double)(kind->code + (tandem ? CRIK_TANDEM_OFFSET : 0));
    addto_shplist(SHP_CRICKETS, -2.0, sep, shp_lastrec(SHP_CRICKETS), -1);
    // The list changed under the outline cache.
    crik_cache_valid = 0;
    crik_checkinside(n, pts[0], pts[1], pts[2], pts[3], pts[4], pts[5]);
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(DRAW_CRICKET, 1);
    for (int i = 0; i < n; i++) out_line(&pts[i], &pts[(i + 1) % n]);
    draw_refpnt();
    end_drawing(hwnd);
    giline_fillcrickets();
    mark_sect_changed(1);
    u->type = kind->letter;
    for (int i = 0; i < 6; i++) u->p[i] = p[i];
    record_shapestep(3, u.get(), UNDO_ADDCRIK_SIZE, recording, undo_addcrik_encode);
    request_redraw(0, 0);
    return 1;
}

// A store of the tip step, then the repeat rule; a refused store stays.
void store_tip(HWND hwnd, SNUB2REC *st, int tandem)
{
    int stored = store(hwnd, st, tandem);
    if (!mode_alive(state)) return;
    if (stored) {
        repeat(hwnd, st);
    } else {
        // After a refused store the outline comes back and the user can place the tip again.
        set_drawcursor(4);
        show(hwnd, st);
        prompt_set(TIP);
    }
}

// Key V; 2 stays at the tip step after a refusal.
int width(HWND hwnd, SNUB2REC *st)
{
    // Answers 0 when the number was cancelled, which ends the mode; 1 after a store or a cancelled
    // side question, which goes to repeat; 2 to stay at the tip or when the mode is already gone.
    hide(hwnd, st);
    pnt p[6], m1, m2;
    double w;
    get(st, p);
    snub_defaulttip(kind->letter, p, &m1, &m2, &w);
    snub_followtip(kind->letter, p);
    put(st, p);
    set_drawcursor(1);
    marked_outline(hwnd, st, m1, m2, true);
    // Feet for the user, drawing units inside: with dpsqr 4, a w of 48 is offered as 12 ft, and a
    // typed 10 becomes 40.
    double feet = w / dpsqr;
    int ok = cmdline_getnum(hwnd, "WIDTH:", &feet, "ft");
    if (!mode_alive(state)) return 2;
    // Removed before the answer is looked at, so a cancel leaves no outline or marks behind.
    marked_outline(hwnd, st, m1, m2, true);
    if (ok != 1) return 0;
    const double wd = feet * dpsqr;
    // p is a copy, so a refused width leaves st with the default tip, which show then draws.
    if (!snub_widthtip(kind->letter, p, wd, 0)) {
        // The tip would fall inside the cricket or the cricket be flat.
        error_box("Sorry, width is too small!");
        if (!mode_alive(state)) return 2;
        set_drawcursor(4);
        show(hwnd, st);
        prompt_set(TIP);
        return 2;
    }
    put(st, p);
    // Long's tip can lie on either of two sides. The first is shown for a yes or no, and a no
    // works the tip out again with the last argument 1.
    if (kind->letter == 'X') {
        int side = ask_side(hwnd, st);
        if (!mode_alive(state)) return 2;
        if (side < 0) return 1;
        if (side == 1) {
            snub_widthtip(kind->letter, p, wd, 1);
            put(st, p);
        }
    }
    if (store(hwnd, st, 0)) return 1;
    if (!mode_alive(state)) return 2;
    set_drawcursor(4);
    show(hwnd, st);
    prompt_set(TIP);
    return 2;
}

void tandem(HWND hwnd, SNUB2REC *st)
{
    set_drawcursor(1);
    hide(hwnd, st);
    pnt p[6];
    get(st, p);
    snub_tandem(kind->letter, p, 0);
    put(st, p);
    if (kind->letter == 'X') {
        int side = ask_side(hwnd, st);
        if (!mode_alive(state)) return;
        if (side < 0) {
            mode_end();
            return;
        }
        if (side == 1) {
            snub_tandem(kind->letter, p, 1);
            put(st, p);
        }
    }
    store_tip(hwnd, st, 1);
}

void typed_tip(HWND hwnd, SNUB2REC *st)
{
    set_drawcursor(1);
    double h, v;
    wa_components(st->p3.x, st->p3.y, refpnt.x, refpnt.y, &h, &v);
    // The signs are dropped, so the user sees two positive distances from the reference point,
    // along the working axes.
    h = std::fabs(h) / dpsqr;
    v = std::fabs(v) / dpsqr;
    int ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft");
    if (!mode_alive(state)) return;
    hide(hwnd, st);
    if (ok != 1) {
        mode_end();
        return;
    }
    wa_offsetpnt(st->p3.x, st->p3.y, refpnt.x, refpnt.y, h, v, &st->p3.x, &st->p3.y);
    follow(st);
    store_tip(hwnd, st, 0);
}

void typed_boundary(HWND hwnd, SNUB2REC *st)
{
    set_drawcursor(1);
    pnt &b = st->step == 3 ? st->p1 : st->p2;
    double d = ma_dist(&st->drain1, &b) / dpsqr;
    int ok = cmdline_getnum(hwnd, st->step == 3 ? "TOP FROM DRAIN:" : "BOTTOM FROM DRAIN:", &d, "ft");
    if (!mode_alive(state)) return;
    hide(hwnd, st);
    if (ok != 1) {
        mode_end();
        return;
    }
    snub_typedboundary(&b, st->drain1, d * dpsqr, st->angle);
    if (st->step == 3) boundary_step(hwnd, st, 4);
    else after_boundaries(hwnd, st);
}

void typed_extent(HWND hwnd, SNUB2REC *st)
{
    set_drawcursor(1);
    double d = ma_dist(&st->drain1, &st->p5) / dpsqr;
    int ok = cmdline_getnum(hwnd, "EXTENT FROM DRAIN:", &d, "ft");
    if (!mode_alive(state)) return;
    hide(hwnd, st);
    if (ok != 1) {
        mode_end();
        return;
    }
    pnt e = st->p5;
    // Turning the direction by 90 degrees lets the boundary helper serve the extent, which runs
    // square to the boundaries. ma_mod360 keeps the sum in range: 300 + 90 becomes 30.
    snub_typedboundary(&e, st->drain1, d * dpsqr, ma_mod360(st->angle + 90.0));
    take_extent(hwnd, st, e);
}

void typed_angle(HWND hwnd, SNUB2REC *st)
{
    double a = 0.0;
    // Step 6 offers the angle of the drawn line, relative to the working angle; step 5 has no line
    // yet and offers 0.
    if (st->step == 6) {
        hide(hwnd, st);
        a = ma_angle(&st->linepnt[0], &st->linepnt[1]);
        wa_fromworldangle(&a);
        round_double(&a);
        // Comes after the rounding, which may have lifted a value just below 360 to 360 itself.
        a = ma_mod360(a);
    }
    set_drawcursor(1);
    int answer = cmdline_getnum(hwnd, "ANGLE:", &a, "degrees");
    if (!mode_alive(state)) return;
    if (answer != 1) {
        mode_end();
        return;
    }
    take_angle(st, a);
}

// The point under the pixel of a pick over every list (tip, angle line);
// 0 when nothing is there.
int pick_any(POINT p, pnt *out)
{
    static const int ALL[] = {0, 1, 2, 3, 4};
    SHPREC r1, r2;
    int index;
    if (!find_pickobject(p.x, p.y, ALL, 5, &r1, &r2, 0, &index, 1, 1, 1, 0, nullptr, nullptr)) return 0;
    *out = {r1.x, r1.y};
    return 1;
}

pnt crik_polar_pnt(const pnt &from, double dist, double angle)
{
    pnt out;
    ma_polarpnt(&out, &from, dist, ma_mod360(angle));
    return out;
}

pnt mouse_world(POINT p)
{
    pnt w;
    screentoworld(p.x, p.y, &w.x, &w.y);
    return w;
}

void leftbutton(HWND hwnd, SNUB2REC *st, LPARAM lp)
{
    POINT p = split_lparam(lp);
    if (st->step == 1 && kind->letter == 'Y') {
        pnt e = st->p5;
        if (pointsnap_on) {
            pnt q;
            if (!pick_any(p, &q)) return;
            // The picked point is projected onto the line through the drain at st->angle, and fabs
            // loses on which side it lay. With the drain at (0, 0), angle 0 and q at (-30, 12),
            // len is 30 and e starts at (30, 0).
            double len = std::fabs(ma_projlen(&st->drain1, &q, st->angle));
            e = crik_polar_pnt(st->drain1, len, st->angle);
            // A second point for the line across the drain; its distance of 50 only has to differ
            // from zero. If e and q lie on different sides of that line, e goes the opposite way,
            // here to (-30, 0).
            pnt across = crik_polar_pnt(st->drain1, 50.0, st->angle + 90.0);
            if (ma_sideofline(&e, &st->drain1, &across) != ma_sideofline(&q, &st->drain1, &across))
                e = crik_polar_pnt(st->drain1, len, ma_oppangle(st->angle));
        } else {
            snub_boundarypnt(p.x, p.y, st->drain1, &e, ma_mod360(st->angle + 90.0));
        }
        take_extent(hwnd, st, e);
        return;
    }
    if (st->step == 1 && kind->letter == 'Z') {
        pnt c;
        if (pick_any(p, &c)) take_corner(hwnd, st, c);
        return;
    }
    switch (st->step) {
    case 0:
    case 1: {
        static const int DRAINS[] = {1};
        SHPREC r1, r2;
        int index;
        if (find_pickobject(p.x, p.y, DRAINS, 1, &r1, &r2, 0, &index, 0, 1, 0, 0, nullptr, nullptr))
            take_drain(hwnd, st, {r1.x, r1.y});
        break;
    }
    case 2: {
        pnt t;
        if (pointsnap_on) {
            if (!pick_any(p, &t)) return;
        } else {
            t = mouse_world(p);
            // The same ortho and snapping as in mousemove, so the tip lands where the outline was
            // shown.
            wa_ortho(&t.x, &t.y, refpnt.x, refpnt.y);
            wa_snappnt(&t.x, &t.y, refpnt.x, refpnt.y);
        }
        hide(hwnd, st);
        st->p3 = t;
        follow(st);
        store_tip(hwnd, st, 0);
        break;
    }
    case 3:
    case 4:
        hide(hwnd, st);
        snub_boundarypnt(p.x, p.y, st->drain1, st->step == 3 ? &st->p1 : &st->p2, st->angle);
        if (st->step == 3) boundary_step(hwnd, st, 4);
        else after_boundaries(hwnd, st);
        break;
    case 5: {
        pnt a;
        if (pointsnap_on) {
            if (!pick_any(p, &a)) return;
        } else {
            a = mouse_world(p);
            wa_snappnt(&a.x, &a.y, refpnt.x, refpnt.y);
        }
        st->linepnt[0] = st->linepnt[1] = a;
        band_on = 0;
        // Needed before show, which draws the angle line for step 6; set_step below adds the
        // prompt and the cursor.
        st->step = 6;
        show(hwnd, st);
        place_cursor(hwnd, a.x, a.y);
        show_wacomponents(st->linepnt[1], st->linepnt[0], 0);
        set_lowcoord(2, 0.0, 0.0);
        set_step(st, 6, 4, LINE2);
        break;
    }
    case 6: {
        pnt q;
        if (pointsnap_on) {
            if (!pick_any(p, &q)) return;
        } else {
            q = mouse_world(p);
            wa_snappolar(&q.x, &q.y, st->linepnt[0].x, st->linepnt[0].y);
        }
        // Measured to q, not to linepnt[1], which must keep its drawn value until hide has removed
        // the line.
        double a = ma_angle(&st->linepnt[0], &q);
        hide(hwnd, st);
        wa_fromworldangle(&a);
        take_angle(st, a);
        break;
    }
    default: break;
    }
}

void mousemove(HWND hwnd, SNUB2REC *st, LPARAM lp)
{
    POINT p = split_lparam(lp);
    pnt w = mouse_world(p);
    if (st->step == 1 && kind->letter == 'Y') {
        snub_trackboundary(hwnd, p.x, p.y, st->drain1, &st->p5, ma_mod360(st->angle + 90.0));
        return;
    }
    switch (st->step) {
    case 2:
        hide(hwnd, st);
        wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
        wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
        st->p3 = w;
        follow(st);
        show(hwnd, st);
        track_planwindow(w.x, w.y);
        show_wacomponents(w, refpnt, 0);
        show_wacomponents(w, refpnt, 1);
        break;
    case 3:
    case 4: snub_trackboundary(hwnd, p.x, p.y, st->drain1, st->step == 3 ? &st->p1 : &st->p2, st->angle); break;
    case 5:
        wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
        st->linepnt[0] = w;
        track_planwindow(w.x, w.y);
        show_wacomponents(w, refpnt, 0);
        show_wacomponents(w, refpnt, 1);
        break;
    case 6:
        hide(hwnd, st);
        wa_snappolar(&w.x, &w.y, st->linepnt[0].x, st->linepnt[0].y);
        st->linepnt[1] = w;
        show(hwnd, st);
        track_planwindow(w.x, w.y);
        show_wacomponents(w, st->linepnt[0], 0);
        show_waangle(w, st->linepnt[0], 1);
        break;
    default: track_planwindow(w.x, w.y); break;
    }
}

// Keys without a meaning here go to do_cmdkey with a base point that depends on the step: the
// reference point, the drain, the angle line's first point, or 0, 0 while an object is being
// selected.
void keydown(HWND hwnd, SNUB2REC *st, int key)
{
    if (st->step == 1 && kind->letter == 'Y') {
        if (key == 'A') typed_extent(hwnd, st);
        else do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    }
    if (st->step == 1 && kind->letter == 'Z') {
        if (key == VK_F2) corner_walk(hwnd, st);
        else do_cmdkey(hwnd, key, 0.0, 0.0);
        return;
    }
    switch (st->step) {
    case 0:
    case 1:
        if (key == VK_F2) selectmode_start(WALK_DRAINS, 0, 0);
        else do_cmdkey(hwnd, key, 0.0, 0.0);
        return;
    case 2:
        if (key == 'A') typed_tip(hwnd, st);
        else if (key == 'V') {
            int r = width(hwnd, st);
            // A result of 2 needs nothing here: width() has set the tip step up again or the mode
            // is gone.
            if (r == 0) mode_end();
            else if (r == 1) repeat(hwnd, st);
        } else if (key == 'G') tandem(hwnd, st);
        else if (key == 'R') refpnt_key();
        else do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    case 3:
    case 4:
        if (key == 'A') typed_boundary(hwnd, st);
        else do_cmdkey(hwnd, key, st->drain1.x, st->drain1.y);
        return;
    case 5:
    case 6:
        if (key == 'A') typed_angle(hwnd, st);
        else if (st->step == 5) do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        else do_cmdkey(hwnd, key, st->linepnt[0].x, st->linepnt[0].y);
        return;
    default: return;
    }
}

void init_state(void *p)
{
    state = p;
    band_on = 0;
}

// The record in the two-drain shape for the message, and back after it.
SNUB2REC *work()
{
    if (!one_drain()) return (SNUB2REC *)state;
    // Filled anew for each message, so the shadow holds nothing from one message to the next;
    // done() carries changes back.
    shadow = two_of(*(SNUB1REC *)state);
    return &shadow;
}
void done(SNUB2REC *st)
{
    // state is null if the mode ended while the message was handled; the copy back would then
    // write to a freed record.
    if (state && one_drain() && st == &shadow) one_of(shadow, (SNUB1REC *)state);
}

int start_checks(HWND, void *)
{
    // The current cricket is dropped even when the checks below refuse the start.
    cur_cricket = -1;
    giline_selcricket();
    if (!need_current_section() || crik_maxreached(kind->letter, 0)) {
        mode_end();
        return 0;
    }
    return 1;
}

void handle(const SNUBKIND *k, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, SNUB2REC *st);

int snub_proc(const SNUBKIND *k, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        // start_checks and the helpers read kind, so it is set before mode_prologue.
        kind = k;
        MODESTART ms = {k->proc, k->size, 0, k->button, init_state, start_checks, 0, nullptr};
        int r = mode_prologue(hwnd, &ms, nullptr);
        if (r != MODE_RUNNING) return r == MODE_NOSTATE ? 0 : 1;
        SNUB2REC *st = work();
        int ok = k->start(hwnd, st);
        done(st);
        if (!ok && mode_alive(state)) mode_end();
        return 1;
    }
    if (!state) return 1;
    // Handled before work(), since the record is freed here. state is cleared right after, so that
    // done() and the mode_alive tests of a caller still running see that it is gone.
    if (msg == WM_ENDMODE) {
        show_crikhelp_window(0);
        mode_free(state);
        state = nullptr;
        mode_finish(0, k->button);
        return 1;
    }
    SNUB2REC *st = work();
    handle(k, hwnd, msg, wp, lp, st);
    done(st);
    return 1;
}

void handle(const SNUBKIND *k, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, SNUB2REC *st)
{
    (void)k;
    switch (msg) {
    case WM_LBUTTONDOWN: leftbutton(hwnd, st, lp); break;
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTDONE:
        // Tested before the general case below, which would store Quarter's corner as a second
        // drain.
        if (LOWORD(wp) == 1 && st->step == 1 && kind->letter == 'Z') {
            take_corner(hwnd, st, selectmode_firstpoint());
        } else if (LOWORD(wp) == 1 && st->step <= 1) {
            take_drain(hwnd, st, selectmode_firstpoint());
        } else if (LOWORD(wp) != 1) {
            mode_end();
        }
        break;
    case WM_SELECTCURDONE:
        // corner_walk is what starts this choice, so the list kind it kept is used now.
        if (LOWORD(wp) == 1 && one_drain()) selectmode_start(((SNUB1REC *)state)->listkind, 0, 0);
        else mode_end();
        break;
    case WM_RESUMEMODE:
        if (st->step == 2 || st->step == 5 || st->step == 6 || (st->step == 1 && kind->letter == 'Y'))
            set_drawcursor(4);
        break;
    case WM_REDRAWMODE:
        // The repaint has wiped the band, so the flag is cleared without drawing; calling hide
        // here would draw the line instead of removing it.
        band_on = 0;
        show(hwnd, st);
        break;
    case WM_RBUTTONDOWN:
        hide(hwnd, st);
        mode_end();
        break;
    default: break;
    }
}

}  // namespace

int mp_acfullsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return snub_proc(&kinds[0], hwnd, msg, wp, lp); }
int mp_aclongsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return snub_proc(&kinds[1], hwnd, msg, wp, lp); }
int mp_acwidesnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return snub_proc(&kinds[2], hwnd, msg, wp, lp); }
int mp_acqtrsnub(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return snub_proc(&kinds[3], hwnd, msg, wp, lp); }

void acfullsnub_placetip(HWND hwnd, SNUB2REC *st)
{
    // kind may still be another command's, so these entry points set it before they call the
    // shared helpers.
    kind = &kinds[0];
    placetip(hwnd, st);
}
void aclongsnub_placetip(HWND hwnd, SNUB2REC *st)
{
    kind = &kinds[1];
    placetip(hwnd, st);
}
int acfullsnub_width(HWND hwnd, SNUB2REC *st)
{
    kind = &kinds[0];
    // Folds 2, staying at the tip, into 1; 0 is left for a cancelled number.
    return width(hwnd, st) ? 1 : 0;
}
int aclongsnub_width(HWND hwnd, SNUB2REC *st)
{
    kind = &kinds[1];
    return width(hwnd, st) ? 1 : 0;
}
int acfullsnub_store(HWND hwnd, SNUB2REC *st, int tandem)
{
    kind = &kinds[0];
    return store(hwnd, st, tandem);
}
int aclongsnub_store(HWND hwnd, SNUB2REC *st, int tandem)
{
    kind = &kinds[1];
    return store(hwnd, st, tandem);
}
