/*
 * Drags or turns the current roof section with the mouse, in two modes that share one state
 * record. start fills the record from the section outline, and mode_msgtable then sends the
 * messages to the functions in HANDLERS. follow turns a cursor position into an offset from the
 * locator or an angle about the reference point, and the ghost drawn from these must be hidden
 * before they change. A click or a typed value goes to sectmove_apply, after which the mode ends.
 */
#include "edit/moveroof.h"

#include <cmath>
#include <cstdlib>

#include "edit/sectguards.h"
#include "edit/sectmove.h"
#include "edit/typedstep.h"
#include "import/planwindow.h"
#include "model/records.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/message.h"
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
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/transform.h"

namespace {

const char COPY_WARNING[] = "WARNING: Copy of roof section now exists in same place as original.";
const char MOVE_PROMPT[] = "POSITION ROOF SECTION    A (Adjust)    R (Reference)    L (Locator Point)";
const char ROTATE_PROMPT[] = "ROTATE ROOF SECTION    A (Angle)    R (Reference)    L (Locator Point)";
const char LOCATOR_PROMPT[] = "SELECT LOCATOR POINT (F2 to walk thru list)";

// One record serves both modes: rotate leaves dx, dy alone, move the angle
// and centre.
struct SECTMOVESTATE {
    int rotate;   // 0 move, 1 rotate
    int state;    // 0 positioning, 1 choosing a locator point
    int count;    // outline entries
    int frommenu; // 0 while placing a fresh copy
    int shown;    // the ghost is on the screen
    double dx, dy;
    double angle;
    pnt centre;
    pnt locator;
    pnt table[SECTMOVE_MAXPNTS + 1];
};

SECTMOVESTATE *cur_state;
// Set by start before mode_prologue, since init_state receives nothing but the state block.
int starting_rotate, starting_copy;

// A second call with unchanged values takes the ghost off the screen, so shown flips each time;
// hide and show test it first.
void ghost(HWND hwnd, SECTMOVESTATE *st)
{
    draw_band(hwnd, [st] {
        if (st->rotate)
            shp_drawrotated(st->table, st->centre, st->angle, 1);
        else
            shp_drawoffset(st->table, st->dx, st->dy, 1);
    });
    st->shown ^= 1;
}

void hide(HWND hwnd, SECTMOVESTATE *st)
{
    if (st->shown) ghost(hwnd, st);
}

void show(HWND hwnd, SECTMOVESTATE *st)
{
    if (!st->shown) ghost(hwnd, st);
}

void init_state(void *p)
{
    SECTMOVESTATE *st = (SECTMOVESTATE *)p;
    st->rotate = starting_rotate;
    st->frommenu = !starting_copy;
    cur_state = st;
}

int start_checks(HWND, void *p)
{
    SECTMOVESTATE *st = (SECTMOVESTATE *)p;
    if (!start_needsection(0)) return 0;
    st->count = sectmove_outline(st->table);
    // start uses table[0] as the first locator, so an empty outline ends the mode here.
    if (st->count == 0) {
        mode_end();
        return 0;
    }
    return 1;
}

// The turn the mouse shows: from the locator's direction to the cursor's,
// or the cursor's own direction in the working frame when the locator is
// the pivot; whole degrees unless exact.
double mouse_angle(const SECTMOVESTATE *st, pnt p, int exact)
{
    double a;
    // Adding 360 before subtracting keeps the value from going negative: a cursor at 30 degrees
    // and a locator at 90 give 30 + 360 - 90 = 300.
    if (!ma_ptequal(&st->centre, &st->locator)) {
        a = ma_angle(&st->centre, &p) + 360.0 - ma_angle(&st->centre, &st->locator);
    } else {
        a = ma_angle(&st->centre, &p);
        wa_fromworldangle(&a);
    }
    // Rounding comes before ma_mod360 because 359.7 rounds to 360 and must still be brought back
    // into one turn.
    if (!exact) round_double(&a);
    return ma_mod360(a);
}

pnt cursor_world(HWND hwnd)
{
    POINT pt;
    pnt w = refpnt;
    if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &w.x, &w.y);
    return w;
}

void panes(SECTMOVESTATE *st, pnt p)
{
    show_wacomponents(p, refpnt, 0);
    if (st->rotate)
        set_lowcoord(2, st->angle, 0);
    else
        show_wacomponents(p, st->locator, 1);
}

// Where the ghost goes for a cursor at w.
void follow(SECTMOVESTATE *st, pnt w)
{
    if (st->rotate) {
        // centre is set first because mouse_angle reads it; a reference point moved during the
        // mode becomes the new pivot.
        st->centre = refpnt;
        st->angle = mouse_angle(st, w, 0);
    } else {
        // With the locator at (10, 5) and w at (12, 9) the offset is (2, 4).
        st->dx = w.x - st->locator.x;
        st->dy = w.y - st->locator.y;
    }
    panes(st, w);
}

pnt positioned(const SECTMOVESTATE *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    return st->rotate ? w : wa_placepnt(w, refpnt, 0);
}

int start(HWND hwnd, WPARAM wp, int rotate)
{
    starting_rotate = rotate;
    // A 1 in the high word marks a fresh copy being placed, which just the move mode handles.
    starting_copy = !rotate && HIWORD(wp) == 1;
    MODESTART ms = {rotate ? "mp_rotateroof" : "mp_moveroof", sizeof(SECTMOVESTATE), 0, rotate ? 5 : 4,
                    init_state, start_checks, 4, rotate ? ROTATE_PROMPT : MOVE_PROMPT};
    int r = mode_prologue(hwnd, &ms, nullptr);
    if (r == MODE_NOSTATE) {
        // The copy already exists and lies on its original, so the user is told even though
        // positioning never began.
        if (starting_copy) error_box(COPY_WARNING);
        return 0;
    }
    if (r != MODE_RUNNING) return 1;
    SECTMOVESTATE *st = cur_state;
    st->locator = st->table[0];
    if (rotate) {
        st->centre = refpnt;
        pnt p;
        // With the cursor on the pivot there is no cursor direction to measure, so its direction
        // counts as 0: a locator at 90 degrees starts at 360 - 90 = 270.
        if (place_cursor(hwnd, st->centre.x, st->centre.y)) {
            p = st->centre;
            if (!ma_ptequal(&st->centre, &st->locator)) {
                st->angle = 360.0 - ma_angle(&st->centre, &st->locator);
            } else {
                st->angle = 0.0;
                wa_toworldangle(&st->angle);
            }
        } else {
            p = cursor_world(hwnd);
            st->angle = mouse_angle(st, p, 0);
        }
        panes(st, p);
    } else {
        // The reference point moves to the locator first because wa_placepnt below is given it.
        set_refpnt(st->locator.x, st->locator.y);
        pnt p = st->locator;
        if (!place_cursor(hwnd, p.x, p.y)) p = wa_placepnt(cursor_world(hwnd), refpnt, 0);
        follow(st, p);
    }
    show(hwnd, st);
    return 1;
}

void commit(SECTMOVESTATE *st)
{
    sectmove_apply(st->table, st->count, st->rotate, st->dx, st->dy, st->centre, st->angle, !st->frommenu);
    if (mode_alive(st)) mode_end();
}

void back_to_positioning(HWND hwnd, SECTMOVESTATE *st)
{
    st->state = 0;
    set_drawcursor(4);
    prompt_set(st->rotate ? ROTATE_PROMPT : MOVE_PROMPT);
    show(hwnd, st);
    // The cursor is put back in place so that a mouse move follows.
    POINT pt;
    if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
}

void new_locator(HWND hwnd, SECTMOVESTATE *st, pnt p)
{
    hide(hwnd, st);
    st->locator = p;
    back_to_positioning(hwnd, st);
    // Comes last, since back_to_positioning sets the cursor to where it already was; this way it
    // ends on the locator.
    place_cursor(hwnd, p.x, p.y);
}

void leftbutton(HWND hwnd, SECTMOVESTATE *st, WPARAM, LPARAM lp)
{
    if (st->state == 1) {
        static const int OUTLINE[1] = {SHP_OUTLINE};
        POINT p = split_lparam(lp);
        SHPREC r1{}, r2{};
        int index = -1;
        if (find_pickobject(p.x, p.y, OUTLINE, 1, &r1, &r2, 0, &index, 0, 0, 0, 0, nullptr, nullptr))
            new_locator(hwnd, st, pnt{r1.x, r1.y});
        return;
    }
    pnt w = positioned(st, lp);
    hide(hwnd, st);
    if (pointsnap_on) {
        pnt q;
        // With point snap on, no existing point means no drop: the ghost follows the click and
        // positioning continues.
        if (!pick_existingpoint(lp, &q)) {
            follow(st, w);
            show(hwnd, st);
            return;
        }
        if (st->rotate) {
            st->centre = refpnt;
            // Exact, so that the turn lines up with the found point: 30.4 degrees stays 30.4 where
            // a free click gives 30.
            st->angle = mouse_angle(st, q, 1);
        } else {
            st->dx = q.x - st->locator.x;
            st->dy = q.y - st->locator.y;
        }
    } else {
        follow(st, w);
    }
    commit(st);
}

void adjust(HWND hwnd, SECTMOVESTATE *st)
{
    set_drawcursor(0);
    hide(hwnd, st);
    if (st->rotate) {
        // A copy is edited, so st->angle changes only after answer 1.
        double a = st->angle;
        int answer = cmdline_getnum(hwnd, "ROTATION ANGLE:", &a, "degrees");
        // The mode can end while the command line waits, and st may then no longer be read.
        if (!mode_alive(st)) return;
        if (answer == 1) {
            ma_normangle(&a);
            st->angle = a;
            st->centre = refpnt;
            sectmove_apply(st->table, st->count, 1, 0, 0, st->centre, st->angle, 0);
        }
        if (mode_alive(st)) mode_end();
        return;
    }
    pnt at{st->locator.x + st->dx, st->locator.y + st->dy};
    pnt p;
    int answer = typed_offset(hwnd, st, at, &p);
    if (answer < 0) return;
    if (answer == 1) {
        st->dx = p.x - st->locator.x;
        st->dy = p.y - st->locator.y;
        sectmove_apply(st->table, st->count, 0, st->dx, st->dy, st->centre, 0, !st->frommenu);
    } else if (!st->frommenu) {
        error_box(COPY_WARNING);
    }
    if (mode_alive(st)) mode_end();
}

void keydown(HWND hwnd, SECTMOVESTATE *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    if (st->state == 1) {
        // The walk reports back through WM_SELECTDONE, handled by chosen.
        if (key == VK_F2) selectmode_start(WALK_OUTLINE, 0, 0);
        else do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    }
    switch (key) {
    case 'A': adjust(hwnd, st); return;
    case 'R': refpnt_key(); return;
    case 'L':
        hide(hwnd, st);
        st->state = 1;
        set_drawcursor(3);
        prompt_set(LOCATOR_PROMPT);
        return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

void ended(HWND hwnd, SECTMOVESTATE *st, WPARAM, LPARAM)
{
    // Read before mode_release, which gives up the state st points to.
    int button = st->rotate ? 5 : 4;
    hide(hwnd, st);
    mode_release(cur_state, 0, button);
}

void moved(HWND hwnd, SECTMOVESTATE *st, WPARAM, LPARAM lp)
{
    pnt w = positioned(st, lp);
    track_planwindow(w.x, w.y);
    // The plan window is tracked in both states, but the ghost follows only while positioning.
    if (st->state != 0) return;
    hide(hwnd, st);
    follow(st, w);
    show(hwnd, st);
}

void rightbutton(HWND hwnd, SECTMOVESTATE *st, WPARAM, LPARAM)
{
    // A press while choosing a locator just leaves the choice and keeps the old one; while
    // positioning it ends the mode with nothing applied.
    if (st->state == 1) {
        back_to_positioning(hwnd, st);
        return;
    }
    hide(hwnd, st);
    if (!st->frommenu) error_box(COPY_WARNING);
    if (mode_alive(st)) mode_end();
}

void chosen(HWND hwnd, SECTMOVESTATE *st, WPARAM wp, LPARAM)
{
    if (LOWORD(wp) != 1) {
        back_to_positioning(hwnd, st);
        return;
    }
    SHPREC r;
    selectmode_getfirst(&r);
    new_locator(hwnd, st, pnt{r.x, r.y});
}

void resumed(HWND, SECTMOVESTATE *st, WPARAM, LPARAM)
{
    if (st->state == 0) set_drawcursor(4);
}

void redrawn(HWND hwnd, SECTMOVESTATE *st, WPARAM, LPARAM)
{
    // The repaint took the ghost away.
    st->shown = 0;
    // While a locator is chosen the ghost stays off until back_to_positioning.
    if (st->state == 0) show(hwnd, st);
}

// Serves both modes; the handlers tell them apart by st->rotate. Starting is passed to
// mode_msgtable separately.
const MODEMSG<SECTMOVESTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},     {WM_MOUSEMOVE, moved},   {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown},   {WM_SELECTDONE, chosen}, {WM_RESUMEMODE, resumed},     {WM_REDRAWMODE, redrawn},
};

int start_move(HWND hwnd, WPARAM wp) { return start(hwnd, wp, 0); }
int start_rotate(HWND hwnd, WPARAM wp) { return start(hwnd, wp, 1); }

}  // namespace

int mp_moveroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(cur_state, start_move, HANDLERS, hwnd, msg, wp, lp);
}

int mp_rotateroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(cur_state, start_rotate, HANDLERS, hwnd, msg, wp, lp);
}
