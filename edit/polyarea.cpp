/*
 * Runs the command that enters an area item, either as a sized rectangle or as a chain of points.
 * mp_polyarea hands mouse and key messages to handlers chosen by step: PA_START takes the first
 * point, PA_NEXT extends the chain, PA_RECT places the rectangle. They share one POLYAREAREC,
 * whose pts[count] is the moving end and whose shown flag tells if the XOR band is on the screen;
 * the band has to come off before its points change. polyarea_close then asks how to close and
 * stores the object. Tablet buttons join in through a hook that posts ordinary key and mouse
 * messages.
 */
#include "edit/polyarea.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "edit/addroof.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "estimate/dlgnum.h"
#include "import/digitizer.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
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
#include "view/pickmodes.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"
#include "view/xor.h"

POLYAREAREC *polyarea_state;

namespace {

const char START_PROMPT[] = "SELECT START POINT     A (Adjust)     R (Reference)";
const char NEXT_PROMPT[] = "SELECT NEXT POINT     U D R L H V S A B M or Q (Quit)";
const char RECT_PROMPT[] = "POSITION ITEM     A (Adjust)     R (Reference)     L (Locator)";

// Hands the type from start to init_state, which is given only the new state. It has to be set
// before mode_prologue runs.
int16_t starting_type;  // the sub-kind of the mode being started

// Needs at least one fixed point; with count 0 the index would be -1.
pnt &last_of(POLYAREAREC *st) { return st->pts[st->count - 1]; }
// pts has one element more than POLYAREA_MAXPOINTS, so this slot exists even with 100 fixed
// points.
pnt &rubber_of(POLYAREAREC *st) { return st->pts[st->count]; }

// The command whose status text titles the high-area question.
int command_of(int16_t type)
{
    if (type == 0) return 2104;
    if (type == 1) return 2204;
    // Type 20, for example, gives 2814 + 20 - 16 = 2818.
    if (type >= 16 && type <= 26) return 2814 + type - 16;
    return 2900;
}

void hide(HWND hwnd, POLYAREAREC *st)
{
    if (st->shown) polyarea_band(hwnd, st);
}

void show(HWND hwnd, POLYAREAREC *st)
{
    if (!st->shown) polyarea_band(hwnd, st);
}

// The cursor's world point, or p when the cursor is elsewhere.
pnt cursor_world(HWND hwnd, pnt p)
{
    POINT c;
    if (pl_get_cursor_pos(&c) && pl_screen_to_client(hwnd, &c)) screentoworld(c.x, c.y, &p.x, &p.y);
    return p;
}

// A point about the last fixed point: ortho lock, then polar or grid snap.
pnt snap_rel_last(POLYAREAREC *st, pnt q)
{
    const pnt &last = last_of(st);
    // The ortho lock comes first, so that the snap works on the point already brought onto the
    // locked direction.
    wa_ortho(&q.x, &q.y, last.x, last.y);
    if (st->polar)
        wa_snappolar(&q.x, &q.y, last.x, last.y);
    else
        wa_snappnt(&q.x, &q.y, last.x, last.y);
    return q;
}

pnt snap_rel_ref(pnt q, int ortho)
{
    if (ortho) wa_ortho(&q.x, &q.y, refpnt.x, refpnt.y);
    wa_snappnt(&q.x, &q.y, refpnt.x, refpnt.y);
    return q;
}

void panes(POLYAREAREC *st)
{
    const pnt &r = rubber_of(st);
    show_wacomponents(r, refpnt, 0);
    // Only while the chain grows is there a last point to measure from; in the other steps both
    // calls measure from the reference point.
    if (st->step != PA_NEXT)
        show_wacomponents(r, refpnt, 1);
    else if (st->polar)
        show_walenangle(r, last_of(st), 1);
    else
        show_wacomponents(r, last_of(st), 1);
}

void init_state(void *p)
{
    POLYAREAREC *st = (POLYAREAREC *)p;
    st->type = starting_type;
    st->list = 2;
    st->preset = CLOSE_ASK;
    find_itemdef(st->type, &st->def);
    polyarea_state = st;
}

int start_checks(HWND, void *p)
{
    POLYAREAREC *st = (POLYAREAREC *)p;
    if (!start_needsection(0)) return 0;
    if (!items_startok(command_of(st->type))) {
        mode_end();
        return 0;
    }
    return 1;
}

void begin_points(HWND hwnd, POLYAREAREC *st)
{
    set_drawcursor(4);
    st->step = PA_START;
    st->count = 0;
    // count has to be 0 by now, since rubber_of picks its slot by it: the band's end starts in
    // pts[0].
    rubber_of(st) = snap_rel_ref(cursor_world(hwnd, refpnt), 0);
    panes(st);
    prompt_set(START_PROMPT);
}

int start(HWND hwnd, WPARAM wp)
{
    starting_type = (int16_t)HIWORD(wp);
    MODESTART ms = {"mp_polyarea", sizeof(POLYAREAREC), 0, polyarea_button(starting_type), init_state,
                    start_checks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    POLYAREAREC *st = polyarea_state;
    // A polyline has no rectangle form, so the size dialog is passed over.
    if (st->def.geom == ITEMGEOM_POLYLINE) {
        begin_points(hwnd, st);
        return 1;
    }
    intptr_t r = modal_dialog("AddObjectDlg", hwnd, AddObjectDlgProc, (LPARAM)st);
    pl_update_window(hwnd);
    // Ended while the dialog was open: nothing more to set up.
    if (!mode_alive(st)) return 1;
    // The dialog's answers are 1 for entering points, 0 for a rectangle whose size is already in
    // st, and -1 for Cancel.
    if (r == 1) {
        begin_points(hwnd, st);
        return 1;
    }
    if (r != 0) {
        mode_end();
        return 1;
    }
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!(st->width > 0.0)) {
        error_box("ERROR: Invalid width.");
        mode_end();
        return 1;
    }
    if (!(st->height > 0.0)) {
        error_box("ERROR: Invalid height.");
        mode_end();
        return 1;
    }
    set_drawcursor(4);
    st->step = PA_RECT;
    st->locator = 0;
    rubber_of(st) = snap_rel_ref(cursor_world(hwnd, refpnt), 1);
    panes(st);
    show(hwnd, st);
    prompt_set(RECT_PROMPT);
    return 1;
}

// Appends p as the next fixed point: the segment from the last one drawn,
// the rubber band restarted at rubber. 0 when the point was refused.
int add_point(HWND hwnd, POLYAREAREC *st, pnt p)
{
    if (st->count >= POLYAREA_MAXPOINTS) return 0;
    // Checked before anything is drawn or stored, so a refused point leaves the chain as it was.
    if (!store_pointsok(&p, 1)) return 0;
    // The band runs from pts[count - 1] to pts[count]. Raising count first would make the XOR
    // erase a different line and leave the old one on the screen.
    hide(hwnd, st);
    if (st->count > 0) polyarea_segment(hwnd, st, last_of(st), p);
    st->pts[st->count++] = p;
    rubber_of(st) = p;
    return 1;
}

// After a new fixed point: the 100th closes at once, else the next one.
void after_point(HWND hwnd, POLYAREAREC *st)
{
    if (st->count >= POLYAREA_MAXPOINTS) {
        // Closing may end the mode or free the state for a fresh start, so st must not be used
        // after this call.
        polyarea_close(hwnd, st);
        return;
    }
    st->step = PA_NEXT;
    set_drawcursor(4);
    show(hwnd, st);
    panes(st);
    prompt_set(NEXT_PROMPT);
}

// The clicked point: the existing point under the mouse with point snap
// on (0 when there is none), else the snapped mouse point.
int clicked_point(POLYAREAREC *st, LPARAM lp, pnt *out)
{
    if (pointsnap_on) return pick_existingpoint(lp, out);
    pnt w = mouse_world(lp);
    *out = st->step == PA_NEXT ? snap_rel_last(st, w) : snap_rel_ref(w, st->step == PA_RECT);
    return 1;
}

void click_start(HWND hwnd, POLYAREAREC *st, LPARAM lp)
{
    pnt p;
    if (!clicked_point(st, lp, &p)) return;
    if (!add_point(hwnd, st, p)) return;
    // The start point also becomes the new reference point.
    draw_band(hwnd, [p] { set_refpnt(p.x, p.y); });
    after_point(hwnd, st);
}

void click_next(HWND hwnd, POLYAREAREC *st, LPARAM lp)
{
    // A polygon kept open at the limit by a refused closing can only close.
    if (st->count >= POLYAREA_MAXPOINTS) {
        polyarea_close(hwnd, st);
        return;
    }
    pnt p;
    if (!clicked_point(st, lp, &p)) return;
    if (!add_point(hwnd, st, p)) {
        if (mode_alive(st)) show(hwnd, st);
        return;
    }
    // The band goes on from where the mouse is unless the cursor sits on
    // the point taken.
    if (!pointsnap_on) rubber_of(st) = snap_rel_last(st, mouse_world(lp));
    after_point(hwnd, st);
}

void click_rect(HWND hwnd, POLYAREAREC *st, LPARAM lp)
{
    hide(hwnd, st);
    pnt p;
    // With point snap on and no point under the mouse nothing is placed: the rectangle and the
    // cursor go to the snapped mouse position and the step goes on.
    if (!clicked_point(st, lp, &p)) {
        rubber_of(st) = snap_rel_ref(mouse_world(lp), 1);
        place_cursor(hwnd, rubber_of(st).x, rubber_of(st).y);
        panes(st);
        show(hwnd, st);
        return;
    }
    rubber_of(st) = p;
    polyarea_close(hwnd, st);
}

// A: the start point or the rectangle's place typed from the reference point.
void adjust_fromref(HWND hwnd, POLYAREAREC *st)
{
    pnt cur = rubber_of(st);
    double along, across;
    wa_components(cur.x, cur.y, refpnt.x, refpnt.y, &along, &across);
    // The prompt offers unsigned feet. With dpsqr 10, a component of -45 drawing units shows as
    // 4.5. The sign is lost here, which is why cur is passed to wa_offsetpnt with the typed
    // numbers.
    double h = fabs(along) / dpsqr, v = fabs(across) / dpsqr;
    set_drawcursor(1);
    hide(hwnd, st);
    cmdline_nonzero(STRIP_ANYVALUE);
    int ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") == 1;
    // The mode can end while the prompt waits for input, so st is tested before it is read again.
    if (!mode_alive(st)) return;
    if (st->step == PA_RECT) prompt_set(RECT_PROMPT);
    if (!ok) {
        mode_end();
        return;
    }
    pnt p;
    wa_offsetpnt(cur.x, cur.y, refpnt.x, refpnt.y, h, v, &p.x, &p.y);
    if (st->step == PA_RECT) {
        rubber_of(st) = p;
        polyarea_close(hwnd, st);
        return;
    }
    set_drawcursor(4);
    if (!add_point(hwnd, st, p) || !mode_alive(st)) return;
    draw_band(hwnd, [p] { set_refpnt(p.x, p.y); });
    place_cursor(hwnd, p.x, p.y);
    after_point(hwnd, st);
}

void typed_step(HWND hwnd, POLYAREAREC *st, int key)
{
    if (st->count >= POLYAREA_MAXPOINTS) {
        polyarea_close(hwnd, st);
        return;
    }
    pnt last = last_of(st), cur = rubber_of(st);
    double v, w;
    // key goes in by address, so typedstep_point below has to use it as it stands after the
    // question.
    int ok = typedstep_ask(hwnd, &key, last, cur, 0, &v, &w);
    if (!mode_alive(st)) return;
    if (!ok) {
        // Cancelling a typed step gives up the whole item: the fixed segments are erased and the
        // mode ends, with nothing stored.
        hide(hwnd, st);
        polyarea_erase(hwnd, st);
        mode_end();
        return;
    }
    pnt np = typedstep_point(key, last, cur, v, w);
    if (!add_point(hwnd, st, np)) return;
    if (place_cursor(hwnd, np.x, np.y)) rubber_of(st) = np;
    after_point(hwnd, st);
}

void back(HWND hwnd, POLYAREAREC *st)
{
    // The start point can't be taken back; at least two points are needed to have a segment to
    // remove.
    if (st->count < 2) return;
    hide(hwnd, st);
    pnt a = st->pts[st->count - 2], b = last_of(st);
    begin_drawing(hwnd);
    draw_refpnt();
    // The segment is erased by drawing over it in the background class, with the reference marker
    // taken off before and put back after.
    set_drawclass(DRAW_BACKGROUND, 1);
    scr_wline(a.x, a.y, b.x, b.y);
    draw_refpnt();
    end_drawing(hwnd);
    st->count--;
    pnt l = last_of(st);
    // If the cursor can't be moved to the new last point, the band goes to where the cursor really
    // is.
    pnt q = place_cursor(hwnd, l.x, l.y) ? l : cursor_world(hwnd, l);
    rubber_of(st) = snap_rel_last(st, q);
    panes(st);
    show(hwnd, st);
}

void toggle_mode(HWND hwnd, POLYAREAREC *st)
{
    hide(hwnd, st);
    st->polar = !st->polar;
    // The two input modes snap differently, so the band's end is snapped afresh before it is
    // shown.
    rubber_of(st) = snap_rel_last(st, rubber_of(st));
    panes(st);
    show(hwnd, st);
    place_cursor(hwnd, rubber_of(st).x, rubber_of(st).y);
}

void keydown(HWND hwnd, POLYAREAREC *st, int key)
{
    // While the chain grows, R is one of the typed step keys instead.
    if (key == 'R' && st->step != PA_NEXT) {
        refpnt_key();
        return;
    }
    switch (st->step) {
    case PA_START:
        if (key == 'A') adjust_fromref(hwnd, st);
        else do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    case PA_RECT:
        if (key == 'A') {
            adjust_fromref(hwnd, st);
        } else if (key == 'L') {
            hide(hwnd, st);
            // Steps through 0 to 4 and wraps: after 4 comes 5 % 5 = 0.
            st->locator = (st->locator + 1) % 5;
            show(hwnd, st);
        } else {
            do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        }
        return;
    }
    // Only PA_NEXT gets this far, as the other steps returned above, so there is a last point for
    // the keys below.
    switch (key) {
    case 'B': back(hwnd, st); return;
    case 'M': toggle_mode(hwnd, st); return;
    case 'Q': polyarea_close(hwnd, st); return;
    }
    int k = key;
    if (k == 'U' || k == 'D' || k == 'L' || k == 'R' || k == 'H' || k == 'V' || k == 'S' || k == 'A' ||
        k == VK_NUMPAD0 + 8 || k == VK_NUMPAD0 + 2 || k == VK_NUMPAD0 + 4 || k == VK_NUMPAD0 + 6) {
        typed_step(hwnd, st, key);
        return;
    }
    pnt last = last_of(st);
    do_cmdkey(hwnd, key, last.x, last.y);
}

void mousemove(HWND hwnd, POLYAREAREC *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    hide(hwnd, st);
    rubber_of(st) = st->step == PA_NEXT ? snap_rel_last(st, w) : snap_rel_ref(w, st->step == PA_RECT);
    panes(st);
    track_planwindow(rubber_of(st).x, rubber_of(st).y);
    if (st->step != PA_START) show(hwnd, st);
}

}  // namespace

int polyarea_button(int16_t type)
{
    // Types 0 and 1 share button 5 with type 21 (21 - 16). The same mapping serves at start and
    // end, so the button pressed is the one released.
    if (type == 0 || type == 1) return 5;
    if (type >= 16 && type <= 26) return type - 16;
    return 11;
}

void polyarea_corners(const POLYAREAREC *st, pnt c, pnt out[4])
{
    static const double along[5] = {0.0, 180.0, 180.0, 0.0, -1.0};
    static const double across[5] = {270.0, 270.0, 90.0, 90.0, -1.0};
    pnt centre = c;
    // The centre is found from c by half the width, then half the height. Locator 0 with width 4,
    // height 2 and work angle 0 takes c (0,0) to (2,0) and then (2,-1), so c is the upper left
    // corner. Locator 4 means c is the centre itself, and its -1 entries go unread.
    if (st->locator < 4) {
        pnt m;
        wa_polarpnt(&m, &c, st->width / 2.0, along[st->locator]);
        wa_polarpnt(&centre, &m, st->height / 2.0, across[st->locator]);
    }
    wa_rectcorners(centre, st->width, st->height, &out[0], &out[1], &out[2], &out[3]);
}

void polyarea_drawrect(POLYAREAREC *st, int xor_)
{
    pnt c[4];
    polyarea_corners(st, rubber_of(st), c);
    if (xor_) {
        set_drawclass(DRAW_CONTRAST, 1);
        // The earlier XOR setting is kept and put back, so that later drawing isn't affected.
        int was = scr_xormode(1);
        draw_itemsymbol(c, 4, st->type, PENMODE_CONTRAST, nullptr, nullptr);
        scr_xormode(was);
    } else {
        draw_refpnt();
        draw_itemsymbol(c, 4, st->type, PENMODE_ITEMCOLOR, nullptr, nullptr);
        draw_refpnt();
    }
}

void polyarea_band(HWND hwnd, POLYAREAREC *st)
{
    if (st->step == PA_RECT) {
        draw_band(hwnd, [st] { polyarea_drawrect(st, 1); });
    } else if (st->count > 0) {
        draw_band(hwnd, [st] {
            const pnt &a = last_of(st), &b = rubber_of(st);
            xor_line(a.x, a.y, b.x, b.y, 1);
        });
    } else {
        // Before the first point there is no line to draw. Leaving here skips the flip below, so
        // shown stays 0.
        return;
    }
    st->shown ^= 1;
}

void polyarea_segment(HWND hwnd, POLYAREAREC *st, pnt a, pnt b)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_colorpen(st->def.color, 1);
    scr_wline(a.x, a.y, b.x, b.y);
    draw_refpnt();
    end_drawing(hwnd);
}

void polyarea_erase(HWND hwnd, POLYAREAREC *st)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(DRAW_BACKGROUND, 1);
    // Starting at 1 gives one line fewer than there are points: three for four points, none for a
    // single one.
    for (int i = 1; i < st->count; i++) scr_wline(st->pts[i - 1].x, st->pts[i - 1].y, st->pts[i].x, st->pts[i].y);
    draw_refpnt();
    end_drawing(hwnd);
}

intptr_t AddObjectDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    // Only WM_INITDIALOG brings the state in lp, so it is kept here for the button messages that
    // follow.
    static POLYAREAREC *st;
    switch (msg) {
    case WM_INITDIALOG: {
        st = (POLYAREAREC *)lp;
        center_dialog(dlg);
        char caption[96];
        snprintf(caption, sizeof caption, "Add %s", st->def.name);
        pl_set_window_text(dlg, caption);
        set_dlgnum(dlg, 100, sumpwidth, 6, 4, 1);
        set_dlgnum(dlg, 101, sumpheight, 6, 4, 0);
        pl_set_focus(pl_get_dlg_item(dlg, 100));
        // FALSE tells the dialog manager to leave the focus on the width field set above.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 102: pl_end_dialog(dlg, 1); return TRUE;
        case 103:
            sumpwidth = get_dlgnum(dlg, 100, 6);
            sumpheight = get_dlgnum(dlg, 101, 6);
            // The typed sizes are kept for the next dialog in any case, but reach the state, in
            // drawing units, only if the mode still runs. With dpsqr 10, a width of 2.5 becomes
            // 25.
            if (mode_alive(st)) {
                st->width = sumpwidth * dpsqr;
                st->height = sumpheight * dpsqr;
            }
            pl_end_dialog(dlg, 0);
            return TRUE;
        case 104:
        case IDCANCEL: pl_end_dialog(dlg, -1); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int mp_polyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    POLYAREAREC *st = polyarea_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE: {
        // Read before mode_free, since the type goes with the state.
        int button = polyarea_button(st->type);
        hide(hwnd, st);
        mode_free(st);
        polyarea_state = nullptr;
        mode_finish(0, button);
        break;
    }
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN:
        if (st->step == PA_START) click_start(hwnd, st, lp);
        else if (st->step == PA_NEXT) click_next(hwnd, st, lp);
        else click_rect(hwnd, st, lp);
        break;
    case WM_RBUTTONDOWN:
        // A right click closes a chain in progress; in the other steps it ends the command with
        // nothing stored.
        if (st->step == PA_NEXT) {
            polyarea_close(hwnd, st);
        } else {
            hide(hwnd, st);
            mode_end();
        }
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_REDRAWMODE:
        // The repaint took the band and the fixed segments away.
        st->shown = 0;
        if (st->step == PA_NEXT)
            for (int i = 1; i < st->count; i++) polyarea_segment(hwnd, st, st->pts[i - 1], st->pts[i]);
        show(hwnd, st);
        break;
    case WM_RESUMEMODE: set_drawcursor(4); break;
    }
    return 1;
}

namespace {

// The outline of Add Roof Section, or the points of a polygon or polyline
// item, being entered.
bool dig_enteringoutline() { return cur_mode == MODE_ADDROOF && addroof_state && addroof_state->state == AR_NEXT; }
bool dig_enteringpolyarea() { return cur_mode == MODE_POLYAREA && polyarea_state && polyarea_state->step == PA_NEXT; }

// Where a closing choice preset by a button goes; null when it does not
// act now. An arc closes a section outline or a polyline item, the others
// a section outline or a polygon item.
int *dig_presetfor(int choice)
{
    if (dig_enteringoutline()) return &addroof_state->preset;
    if (!dig_enteringpolyarea()) return nullptr;
    bool polyline = polyarea_state->def.geom == ITEMGEOM_POLYLINE;
    bool polygon = polyarea_state->def.geom != ITEMGEOM_POINT && !polyline;
    // An arc preset for a polygon item gives null, as does a horizontal one for a polyline. On a
    // polyline the arc preset makes closing_choice take Open without asking.
    return (choice == CLOSE_ARC ? polyline : polygon) ? &polyarea_state->preset : nullptr;
}

// A tablet button while an outline is entered: close it a chosen way, back
// up a point, or finish.
void dig_outlinebutton(HWND hwnd, int button, LPARAM at)
{
    int choice = -1;
    switch (button) {
    case 4:
        // Posted, not called, so the key passes through the mode's own key handling in message
        // order.
        if (dig_enteringoutline()) pl_post_message(hwnd, WM_KEYDOWN, 'C', 0);
        return;
    case 8:
        if (dig_enteringoutline() || dig_enteringpolyarea()) pl_post_message(hwnd, WM_KEYDOWN, 'B', 0);
        return;
    case 5: choice = CLOSE_HORIZONTAL; break;
    case 6: choice = CLOSE_SLOPED; break;
    case 7: choice = CLOSE_VERTICAL; break;
    case 10: choice = CLOSE_ARC; break;
    case 11: choice = CLOSE_RIGHTANGLE; break;
    default: return;
    }
    int *preset = dig_presetfor(choice);
    // Nothing is posted without a target, because a right click would end or disturb whatever mode
    // is running.
    if (!preset) return;
    *preset = choice;
    // The preset has to be in place before this click is handled, since the click starts the
    // closing that reads it and resets it to CLOSE_ASK.
    pl_post_message(hwnd, WM_RBUTTONDOWN, 0, at);
}

}  // namespace

// The constant exists for its initializer, which installs the hook during static initialization;
// the comma expression then yields true.
const bool dig_outline_hooked = (dig_outlinebutton_hook = dig_outlinebutton, true);
