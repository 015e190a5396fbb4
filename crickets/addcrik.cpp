/*
 * Runs the interactive mode that builds one cricket from points taken in an order set by its kind.
 * mp_addcrik hands messages through the HANDLERS table to functions that share one ADDCRIKREC.
 * Clicks, typed offsets and list selections end in take_point or take_edge, which move the step
 * forward until addcrik_commit is asked to store the cricket. The rubber band is drawn by
 * inversion, so a band point is changed between hide and show. Calls that ask the user something
 * may end the mode, so mode_alive is tested before the record is used again.
 */
#include "crickets/addcrik.h"

#include <cstdlib>

#include "crickets/crikgeom.h"
#include "crickets/crikhelp.h"
#include "crickets/crikkind.h"
#include "crickets/crikpanel.h"
#include "crickets/crikshape.h"
#include "crickets/crikstate.h"
#include "crickets/crikstore.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/drawclass.h"
#include "view/markpnt.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// The values index PROMPTS and are passed to the diagram as they are, so the order here and in
// PROMPTS must stay the same.
enum { STEP_FIRST = 0, STEP_SECOND = 1, STEP_THIRD = 2, STEP_FOURTH = 3, STEP_WALL = 4, STEP_TIP = 5 };

const char *const PROMPTS[] = {
    "ENTER FIRST CRICKET POINT     A (Adjust)     F2 (walk thru list)",
    "ENTER SECOND CRICKET POINT     A (Adjust)     F2 (walk thru list)",
    "ENTER THIRD CRICKET POINT     A (Adjust)     F2 (walk thru list)",
    "ENTER FOURTH CRICKET POINT     A (Adjust)     F2 (walk thru list)",
    "SELECT EDGE     E (Enter Points Individually)     F2 (walk thru list)",
    "CRICKET TIP     V (Value)     A (Adjust)     R (Reference)     G (Tandem)",
};

// The running mode's record, set in init_state and handed to mode_release in endmode.
ADDCRIKREC *ac;
// Kept outside the record because init_state is given only the new record and reads the kind from
// here.
int starting_sub;
int band_shown;  // the step's band is on the screen

// Must agree with the cases in addcrik_rubberband: a step that counts as having a band but draws
// nothing would leave band_shown wrong.
bool has_band(const ADDCRIKREC *st)
{
    return (st->step == STEP_SECOND && st->kind != 'T') || st->step == STEP_THIRD || st->step == STEP_FOURTH ||
           st->step == STEP_TIP;
}

// Draws the same band again to invert it away, so it must run while the step and points are still
// those the band was drawn with.
void hide(HWND hwnd, const ADDCRIKREC *st)
{
    if (!band_shown || !has_band(st)) return;
    addcrik_rubberband(hwnd, st);
    band_shown = 0;
}

// The band_shown test keeps a second call from inverting a visible band off the screen.
void show(HWND hwnd, const ADDCRIKREC *st)
{
    if (band_shown || !has_band(st)) return;
    addcrik_rubberband(hwnd, st);
    band_shown = 1;
}

void set_step(ADDCRIKREC *st, int step)
{
    st->step = step;
    crikhelp_setstep(step);
    prompt_set(PROMPTS[step]);
}

// The point the step moves with the mouse; null while a wall edge is picked.
pnt *moving(ADDCRIKREC *st)
{
    // The entry order differs from the point numbers: the third point goes to p4, the fourth to p5
    // and the tip to p3.
    switch (st->step) {
    case STEP_FIRST: return &st->p1;
    case STEP_SECOND: return &st->p2;
    case STEP_THIRD: return &st->p4;
    case STEP_FOURTH: return &st->p5;
    case STEP_TIP: return &st->p3;
    default: return nullptr;
    }
}

void derive(ADDCRIKREC *st) { calc_crikfromtip(st->kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6); }

void panes(pnt p)
{
    show_wacomponents(p, refpnt, 0);
    show_wacomponents(p, refpnt, 1);
}

// Saves the point snap setting before the steps switch it, so that endmode can put it back.
void init_state(void *p)
{
    ADDCRIKREC *st = (ADDCRIKREC *)p;
    st->savedsnap = pointsnap_on;
    st->kind = crik_subkind(starting_sub);
    ac = st;
}

// Returning 0 after mode_end tells the prologue that the mode did not start, for want of a section
// or because the limit of crickets is reached.
int start_checks(HWND, void *p)
{
    ADDCRIKREC *st = (ADDCRIKREC *)p;
    cur_cricket = -1;
    giline_selcricket();
    if (!need_current_section() || crik_maxreached(st->kind, 0)) {
        mode_end();
        return 0;
    }
    return 1;
}

// The diagram and point snap at the first point of a cricket.
void first_point(ADDCRIKREC *st)
{
    // The kind is set and the window shown before the step is passed on, because crikhelp_setstep
    // repaints only a diagram that is already shown.
    st->step = STEP_FIRST;
    crikhelp_setkind(st->kind, 0.0);
    show_crikhelp_window(crikhelpwindow_show);
    crikhelp_setstep(STEP_FIRST);
    crik_setattach(1);
    set_drawcursor(4);
    prompt_set(PROMPTS[STEP_FIRST]);
}

int start(HWND hwnd, WPARAM wp)
{
    // Must be set before mode_prologue, which is given init_state as a callback that reads it.
    starting_sub = (int)HIWORD(wp);
    MODESTART ms = {"mp_addcrik", sizeof(ADDCRIKREC), 0, starting_sub, init_state, start_checks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    ADDCRIKREC *st = ac;
    CRIKSCHEME names;
    // Without a panel size the default is 2 feet, the unit calc_defwidth expects.
    if (!crik_panelsize(&st->panelsize, &names)) st->panelsize = 2.0;
    first_point(st);
    POINT pt;
    // If the cursor position cannot be had, the first point starts from the reference point.
    pnt w = refpnt;
    if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &w.x, &w.y);
    st->p1 = wa_placepnt(w, refpnt, 0);
    panes(st->p1);
    return 1;
}

// After a stored cricket: the next of the same kind, or the end.
void repeat(ADDCRIKREC *st)
{
    // The question may end the mode, and then st must not be touched; an answer other than 1 ends
    // it here.
    int again = addcrik_repeat(st);
    if (!mode_alive(st)) return;
    if (again != 1) {
        mode_end();
        return;
    }
    cur_cricket = -1;
    giline_selcricket();
    // take_point turned the corner cricket into a 'Q', so the kind goes back to 'C' before the
    // next one starts.
    if (st->corner) st->kind = 'C';
    st->corner = 0;
    first_point(st);
}

// Callers have already hidden the band, so a refusal shows it again; success leads to the question
// whether to repeat.
void store(HWND hwnd, ADDCRIKREC *st, int tandem)
{
    int stored = addcrik_commit(hwnd, st, tandem);
    if (!mode_alive(st)) return;
    if (!stored) {
        // a refused point keeps the tip step going
        set_drawcursor(4);
        prompt_set(PROMPTS[STEP_TIP]);
        show(hwnd, st);
        return;
    }
    repeat(st);
}

// With fromp1 the reference point returns to p1; otherwise it is left as it is. addcrik_tipstart
// works out the first tip and shows the outline, so the step must be set before it is called.
void to_tip(HWND hwnd, ADDCRIKREC *st, bool fromp1)
{
    st->step = STEP_TIP;
    crikhelp_setstep(STEP_TIP);
    crik_setattach(0);
    set_drawcursor(4);
    if (fromp1) set_refpnt(st->p1.x, st->p1.y);
    addcrik_tipstart(hwnd, st);
    prompt_set(PROMPTS[STEP_TIP]);
}

// The step's point is placed from the point from, where it starts and
// which is the reference point.
void place_from(HWND hwnd, ADDCRIKREC *st, int step, pnt *point, pnt from, int attach)
{
    // Step and point are set before show, which draws the band they describe. Since the point
    // starts at from, a line band begins with zero length.
    set_step(st, step);
    *point = from;
    set_refpnt(from.x, from.y);
    show(hwnd, st);
    crik_setattach(attach);
    set_drawcursor(4);
    place_cursor(hwnd, from.x, from.y);
}

// The To Wall cricket's wall points are asked for one by one, from p2.
void wall_bypoints(HWND hwnd, ADDCRIKREC *st) { place_from(hwnd, st, STEP_THIRD, &st->p4, st->p2, 0); }

// Stores p for the current step and picks the next step by kind. After the second point, 'F', 'L',
// 'W', 'Q' and 'C' go straight to the tip, '4' and 'V' ask for a third point, and 'T' asks for a
// wall edge, or for a third and fourth point if the edge is refused or 'E' is pressed.
void take_point(HWND hwnd, ADDCRIKREC *st, pnt p)
{
    hide(hwnd, st);
    switch (st->step) {
    case STEP_FIRST:
        st->p1 = st->p2 = p;
        place_from(hwnd, st, STEP_SECOND, &st->p2, p, st->kind == 'L' || st->kind == 'T' || st->kind == 'V');
        return;
    case STEP_SECOND:
        st->p2 = p;
        // From here on a corner cricket is handled as a 'Q' with its base reversed; corner records
        // this for repeat and endmode.
        if (st->kind == 'C') {
            swap_pnt(&st->p1, &st->p2);
            st->kind = 'Q';
            st->corner = 1;
        }
        if (st->kind == '4' || st->kind == 'V') {
            // place_from is not used here because it would move the reference point to p2.
            set_step(st, STEP_THIRD);
            st->p4 = st->p2;
            show(hwnd, st);
            crik_setattach(1);
            place_cursor(hwnd, st->p4.x, st->p4.y);
        } else if (st->kind == 'T') {
            set_step(st, STEP_WALL);
            set_drawcursor(3);
        } else {
            to_tip(hwnd, st, false);
        }
        return;
    case STEP_THIRD:
        st->p4 = p;
        if (st->kind != 'T') {
            to_tip(hwnd, st, true);
            return;
        }
        // The first wall point belongs to p2 and the second to p1, so p5 starts from p1.
        place_from(hwnd, st, STEP_FOURTH, &st->p5, st->p1, 0);
        return;
    case STEP_FOURTH:
        st->p5 = p;
        to_tip(hwnd, st, true);
        return;
    case STEP_TIP:
        st->p3 = p;
        store(hwnd, st, 0);
        return;
    default: return;
    }
}

// The wall's feet of the perpendiculars through p2 (p4) and p1 (p5); both
// must lie on the edge picked.
void take_edge(HWND hwnd, ADDCRIKREC *st, pnt e1, pnt e2)
{
    // The perpendicular is followed both ways because the wall may lie on either side of the base.
    // With p1 (0, 0), p2 (10, 0) and a wall from (-5, 20) to (15, 20), p4 becomes (10, 20) and p5
    // (0, 20).
    double a = ma_mod360(ma_angle(&st->p1, &st->p2) + 90.0);
    pnt f1, f2, g1, g2;
    ma_rayend(&st->p2, a, &f1);
    ma_rayend(&st->p2, ma_oppangle(a), &f2);
    ma_rayend(&st->p1, a, &g1);
    ma_rayend(&st->p1, ma_oppangle(a), &g2);
    int on4 = ma_dcross(&st->p4, &e1, &e2, &f1, &f2);
    int on5 = ma_dcross(&st->p5, &e1, &e2, &g1, &g2);
    // One foot alone is not enough. The steps by points start p4 at p2 and p5 at p1 again, so
    // nothing from the failed edge is kept.
    if (!on4 || !on5) {
        error_box("WARNING: Invalid edge.  Enter points individually.");
        wall_bypoints(hwnd, st);
        return;
    }
    to_tip(hwnd, st, true);
}

void leftbutton(HWND hwnd, ADDCRIKREC *st, WPARAM, LPARAM lp)
{
    if (st->step == STEP_WALL) {
        static const int EDGES[] = {0, 2, 3, 4};
        POINT p = split_lparam(lp);
        SHPREC r1{}, r2{};
        int index = -1;
        // A click that finds no edge leaves the wall step waiting.
        if (!find_pickobject(p.x, p.y, EDGES, 4, &r1, &r2, 1, &index, 1, 1, 1, 0, nullptr, nullptr)) return;
        take_edge(hwnd, st, pnt{r1.x, r1.y}, pnt{r2.x, r2.y});
        return;
    }
    pnt q;
    // With point snap on only an existing point counts, and a click that finds none is ignored;
    // with it off the mouse position is placed relative to the reference point.
    if (pointsnap_on) {
        if (!pick_existingpoint(lp, &q)) return;
    } else {
        q = wa_placepnt(mouse_world(lp), refpnt, 0);
    }
    take_point(hwnd, st, q);
}

void mousemove(HWND hwnd, ADDCRIKREC *st, WPARAM, LPARAM lp)
{
    pnt w = wa_placepnt(mouse_world(lp), refpnt, 0);
    track_planwindow(w.x, w.y);
    // Null in the wall step, where the plan window still follows the mouse but no point moves.
    pnt *m = moving(st);
    if (!m) return;
    panes(w);
    hide(hwnd, st);
    *m = w;
    // The other points depend on the tip, so they are worked out again before the outline is
    // drawn.
    if (st->step == STEP_TIP) derive(st);
    show(hwnd, st);
}

// Must not be called in the wall step, where moving returns null. The offset is asked for on a
// copy, so the record changes only in take_point, after mode_alive has been tested.
void adjust(HWND hwnd, ADDCRIKREC *st)
{
    pnt *m = moving(st);
    set_drawcursor(1);
    hide(hwnd, st);
    pnt p = *m;
    int offset_ok = ask_refoffset(hwnd, &p);
    if (!mode_alive(st)) return;
    if (!offset_ok) {
        mode_end();
        return;
    }
    take_point(hwnd, st, p);
}

void width_marks(HWND hwnd, const ADDCRIKREC *st)
{
    draw_band(hwnd, [st] {
        CRIKSHAPE shape = {st->kind, st->p1, st->p2, st->p3, st->p4, st->p5, st->p6};
        draw_crikshape(shape);
        mark_pnt(st->p7.x, st->p7.y);
        mark_pnt(st->p8.x, st->p8.y);
    });
}

void typed_width(HWND hwnd, ADDCRIKREC *st)
{
    set_drawcursor(1);
    hide(hwnd, st);
    double w = 0.0;
    // Gives the default width, its tip and the marks p7 and p8, which are shown while the user
    // types.
    calc_defwidth(st->kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6, &st->p7, &st->p8, &w,
                  st->panelsize);
    derive(st);
    width_marks(hwnd, st);
    double feet = scl_num(w);
    int ok = cmdline_getnum(hwnd, "CRICKET WIDTH:", &feet, "ft");
    if (!mode_alive(st)) return;
    // Runs with the same points as the first call, so it must come before calc_crikwidth works out
    // a new tip.
    width_marks(hwnd, st);
    if (!ok) {
        mode_end();
        return;
    }
    st->width = unscl_num(feet);
    // The side question inside may already have ended the mode, so mode_end is called only while
    // it is alive.
    if (!calc_crikwidth(hwnd, st)) {
        if (mode_alive(st)) mode_end();
        return;
    }
    store(hwnd, st, 0);
}

void tandem(HWND hwnd, ADDCRIKREC *st)
{
    set_drawcursor(1);
    hide(hwnd, st);
    calc_crikpnts(st->kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6, 0);
    // A 'V' has a choice of side only when p4 lies on its base p1-p2; otherwise p4 itself fixes
    // the side.
    bool twosides = st->kind == 'L' || st->kind == 'Q' || (st->kind == 'V' && ma_ptonseg(&st->p1, &st->p4, &st->p2));
    if (twosides) {
        int r = crik_sidequestion(hwnd, st);
        if (!mode_alive(st)) return;
        if (r < 0) {
            mode_end();
            return;
        }
        // "No" builds the shape again on the other side; a negative answer is a cancel and ends
        // the mode.
        if (r == 0) calc_crikpnts(st->kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6, 1);
    }
    store(hwnd, st, 1);
}

// A list selection takes three steps: the list is opened here, curchosen starts the selection with
// listkind, and selectdone passes the result on. In the wall step a pair of points is wanted
// instead of one.
void walk(HWND hwnd, ADDCRIKREC *st)
{
    if (!walk_chosenlist(hwnd, st, &st->listkind, st->step == STEP_WALL)) {
        hide(hwnd, st);
        mode_end();
    }
}

void keydown(HWND hwnd, ADDCRIKREC *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    // The tip step has its own keys, so F2 does not open the list here but goes to do_cmdkey.
    if (st->step == STEP_TIP) {
        switch (key) {
        case 'V': typed_width(hwnd, st); return;
        case 'G': tandem(hwnd, st); return;
        case 'R': refpnt_key(); return;
        case 'A': adjust(hwnd, st); return;
        default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
        }
    }
    if (key == VK_F2) {
        walk(hwnd, st);
    } else if (key == 'A' && st->step != STEP_WALL) {
        adjust(hwnd, st);
    } else if (key == 'E' && st->step == STEP_WALL) {
        wall_bypoints(hwnd, st);
    } else {
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
    }
}

void selectdone(HWND hwnd, ADDCRIKREC *st, WPARAM wp, LPARAM)
{
    hide(hwnd, st);
    if (wp != 1) {
        mode_end();
        return;
    }
    SHPREC r1, r2;
    selectmode_getfirst(&r1);
    if (st->step == STEP_WALL) {
        selectmode_getsecond(&r2);
        take_edge(hwnd, st, pnt{r1.x, r1.y}, pnt{r2.x, r2.y});
    } else {
        take_point(hwnd, st, pnt{r1.x, r1.y});
    }
}

// The band goes first, while the record still holds its points. The sub-kind is read before
// mode_release, and a corner cricket reports 'C' although its kind is now 'Q'.
void endmode(HWND hwnd, ADDCRIKREC *st, WPARAM, LPARAM)
{
    hide(hwnd, st);
    show_crikhelp_window(0);
    crik_setattach(st->savedsnap);
    int sub = st->corner ? crik_kindsub('C') : crik_kindsub(st->kind);
    band_shown = 0;
    mode_release(ac, 0, sub);
}

void rightbutton(HWND hwnd, ADDCRIKREC *st, WPARAM, LPARAM)
{
    hide(hwnd, st);
    mode_end();
}

void curchosen(HWND hwnd, ADDCRIKREC *st, WPARAM wp, LPARAM)
{
    if (wp == 1) {
        selectmode_start(st->listkind, st->step == STEP_WALL, 0);
        return;
    }
    hide(hwnd, st);
    mode_end();
}

void resumed(HWND, ADDCRIKREC *st, WPARAM, LPARAM)
{
    // The wall step works with cursor 3, set in take_point, so it is left out.
    if (st->step != STEP_WALL) set_drawcursor(4);
}

void redrawn(HWND hwnd, ADDCRIKREC *st, WPARAM, LPARAM)
{
    // the repaint took the band away
    band_shown = 0;
    show(hwnd, st);
}

const MODEMSG<ADDCRIKREC> HANDLERS[] = {
    {WM_ENDMODE, endmode},         {WM_MOUSEMOVE, mousemove},  {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},         {WM_SELECTCURDONE, curchosen}, {WM_SELECTDONE, selectdone}, {WM_RESUMEMODE, resumed},
    {WM_REDRAWMODE, redrawn},
};

}  // namespace

void crik_setattach(int on)
{
    if (!crik_resetattach) return;
    // Acts only on a change, so the toolbar button stays in step with pointsnap_on.
    if (on && !pointsnap_on) {
        pointsnap_on = 1;
        toolbar_press(0, 3);
    } else if (!on && pointsnap_on) {
        pointsnap_on = 0;
        toolbar_release(0, 3);
    }
}

void addcrik_rubberband(HWND hwnd, const ADDCRIKREC *st)
{
    draw_band(hwnd, [st] {
        set_drawclass(DRAW_CONTRAST, 1);
        scr_xormode(1);
        switch (st->step) {
        case STEP_SECOND:
            if (st->kind != 'T') scr_wline(st->p1.x, st->p1.y, st->p2.x, st->p2.y);
            break;
        case STEP_THIRD:
            if (st->kind == 'V') {
                // the perpendicular from p4 onto the base line
                double a = ma_mod360(ma_angle(&st->p1, &st->p2) + 90.0);
                // The base line is followed both ways from p1, so the foot may lie beyond its
                // ends: with p1 (0, 0), p2 (10, 0) and p4 (14, 6) it is (14, 0).
                pnt f1, f2, b1, b2, foot = st->p4;
                ma_rayend(&st->p4, a, &f1);
                ma_rayend(&st->p4, ma_oppangle(a), &f2);
                ma_rayend(&st->p1, ma_angle(&st->p1, &st->p2), &b1);
                ma_rayend(&st->p1, ma_oppangle(ma_angle(&st->p1, &st->p2)), &b2);
                ma_dcross(&foot, &b1, &b2, &f1, &f2);
                scr_wline(foot.x, foot.y, st->p4.x, st->p4.y);
            } else {
                scr_wline(st->p2.x, st->p2.y, st->p4.x, st->p4.y);
            }
            break;
        case STEP_FOURTH: scr_wline(st->p1.x, st->p1.y, st->p5.x, st->p5.y); break;
        case STEP_TIP: draw_crikshape(CRIKSHAPE{st->kind, st->p1, st->p2, st->p3, st->p4, st->p5, st->p6}); break;
        default: break;
        }
    });
}

void addcrik_tipstart(HWND hwnd, ADDCRIKREC *st)
{
    pnt m1, m2;
    double w = 0.0;
    // Only the tip is wanted here; the marks and the width are dropped.
    calc_defwidth(st->kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6, &m1, &m2, &w, st->panelsize);
    derive(st);
    int px = PIXEL_LIMIT, py = PIXEL_LIMIT;
    worldtoscreen(st->p3.x, st->p3.y, &px, &py);
    // A tip off the drawing is moved to the nearest edge: with draw_right 800, a px of 950 becomes
    // 800. The points that follow the tip are then derived again. A tip already inside keeps its
    // exact position, as it is not sent back through whole pixels.
    if (px < draw_left || px > draw_right || py < draw_top || py > draw_bottom) {
        px = px < draw_left ? draw_left : (px > draw_right ? draw_right : px);
        py = py < draw_top ? draw_top : (py > draw_bottom ? draw_bottom : py);
        screentoworld(px, py, &st->p3.x, &st->p3.y);
        derive(st);
    }
    show(hwnd, st);
    place_cursor(hwnd, st->p3.x, st->p3.y);
}

int mp_addcrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(ac, start, HANDLERS, hwnd, msg, wp, lp);
}
