/*
 * Drives two interactive modes that pick up the current item of the area list and put it down at
 * an offset, moving it or adding a copy. Both mouse procedures enter run with a copy flag and
 * share one state record, which init_state publishes and WM_ENDMODE clears. Positions become dx,
 * dy through set_offset, and a ghost drawn from them has to be hidden before they change. drop
 * passes the state to the storing function, then ends the mode, returns to positioning or begins
 * the next copy.
 */
#include "edit/movearea.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "edit/areamodes.h"
#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/shapefile.h"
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
#include "view/pickmodes.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"

namespace {

const char POSITION_PROMPT[] = "POSITION ITEM    A (Adjust)    R (Reference)    L (Locator Point)";

// Null before the first start and after WM_ENDMODE; run then answers 1 to everything but
// WM_STARTMODE without acting.
MOVEAREAREC *movearea_state;
int starting_copy;  // the kind of the mode being started

const char *proc_of(const MOVEAREAREC *st) { return st->copy ? "mp_copyarea" : "mp_movearea"; }

// The item is drawn in XOR mode, so a second call with the same dx, dy takes it off the screen;
// shown flips with each call to keep track. Changing dx or dy while shown is 1 would leave the old
// ghost behind.
void ghost(HWND hwnd, MOVEAREAREC *st)
{
    draw_band(hwnd, [st] { draw_movingitem(st->pts, st->count, st->dx, st->dy, st->itemtype); });
    st->shown ^= 1;
}

void hide(HWND hwnd, MOVEAREAREC *st)
{
    if (st->shown) ghost(hwnd, st);
}

void show(HWND hwnd, MOVEAREAREC *st)
{
    if (!st->shown) ghost(hwnd, st);
}

void limit_message()
{
    char text[64];
    snprintf(text, sizeof text, "Only %d items allowed.", SHP_MAXOBJECTS);
    error_box(text);
}

pnt snapped(pnt p)
{
    wa_ortho(&p.x, &p.y, refpnt.x, refpnt.y);
    wa_snappnt(&p.x, &p.y, refpnt.x, refpnt.y);
    return p;
}

void panes(const MOVEAREAREC *st, pnt p)
{
    show_wacomponents(p, refpnt, 0);
    show_wacomponents(p, st->locator, 1);
}

// With the locator at (10, 20) and p at (13, 18), dx becomes 3 and dy -2. Callers hide a visible
// ghost first.
void set_offset(MOVEAREAREC *st, pnt p)
{
    st->dx = p.x - st->locator.x;
    st->dy = p.y - st->locator.y;
}

// Reads the current object and begins positioning it; 0 after the
// message when it cannot be read (the command then ends).
int begin(HWND hwnd, MOVEAREAREC *st, int fromselect)
{
    int n = shp_getpoly(st->list, st->pts, cur_area);
    if (n == -1) {
        char text[80];
        snprintf(text, sizeof text, "ERROR(%s): Item not found%s", proc_of(st), fromselect ? "" : ".");
        error_box(text);
        if (mode_alive(st)) mode_end();
        return 0;
    }
    st->count = n;
    st->itemtype = shp_polyitemtype(cur_area);
    st->closed = shp_isnotpolyline(st->list, cur_area);
    ret_endpnts(st->list, &st->first, &st->last);
    st->locator = st->pts[0];
    // A move blanks the item at its place, leaving just the ghost; a copy leaves the source
    // visible.
    if (!st->copy) draw_itemorig(hwnd, st, 1);
    pnt loc = st->locator;
    draw_band(hwnd, [loc] { set_refpnt(loc.x, loc.y); });
    pnt c = refpnt;
    // If the cursor can be placed, c stays at the reference point just set to the locator and the
    // ghost starts without an offset. Otherwise the real mouse position is converted and snapped.
    if (!place_cursor(hwnd, refpnt.x, refpnt.y)) {
        POINT pt;
        if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &c.x, &c.y);
        c = snapped(c);
    }
    panes(st, c);
    set_offset(st, c);
    st->shown = 0;
    show(hwnd, st);
    st->locmode = 0;
    set_drawcursor(4);
    prompt_set(POSITION_PROMPT);
    return 1;
}

void init_state(void *p)
{
    MOVEAREAREC *st = (MOVEAREAREC *)p;
    st->copy = starting_copy;
    st->list = SHP_AREAS;
    movearea_state = st;
}

int start_checks(HWND, void *p)
{
    MOVEAREAREC *st = (MOVEAREAREC *)p;
    if (!start_needsection(0)) return 0;
    // A copy adds an item, so a full list is refused before positioning starts; a move leaves the
    // count alone.
    if (st->copy && shp_polycount(st->list) >= SHP_MAXOBJECTS) {
        limit_message();
        mode_end();
        return 0;
    }
    if (f_ret_head(st->list) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

int start(HWND hwnd, int copy)
{
    starting_copy = copy;
    MODESTART ms = {copy ? "mp_copyarea" : "mp_movearea", sizeof(MOVEAREAREC), 0, copy ? 4 : 3, init_state,
                    start_checks, 0, nullptr};
    // When no item is current yet, begin does not run here but later, from WM_SELECTCURDONE.
    return areacmd_start(hwnd, &ms, [](HWND h) { begin(h, movearea_state, 0); });
}

// After a stored copy: the next one from it, the limit, or the end.
void copy_next(HWND hwnd, MOVEAREAREC *st)
{
    if (is_repeatcmd(MODE_COPYAREA, -1) != 1) {
        mode_end();
        return;
    }
    if (shp_polycount(st->list) >= SHP_MAXOBJECTS) {
        limit_message();
        mode_end();
        return;
    }
    // copyarea_end made the copy current, so the next round picks up that copy and not the source.
    begin(hwnd, st, 0);
}

// The object put down at the state's offset; a refused drop goes on
// positioning.
void drop(HWND hwnd, MOVEAREAREC *st)
{
    set_drawcursor(1);
    if (!st->copy) prompt_set("");
    int done = st->copy ? copyarea_end(hwnd, st) : movearea_end(hwnd, st);
    // st must not be read once the mode has ended during the store.
    if (!mode_alive(st)) return;
    // 0 means a point would have become negative and nothing was written; the ghost returns at the
    // same offset.
    if (!done) {
        set_drawcursor(4);
        prompt_set(POSITION_PROMPT);
        show(hwnd, st);
        return;
    }
    if (st->copy)
        copy_next(hwnd, st);
    else
        mode_end();
}

void click(HWND hwnd, MOVEAREAREC *st, LPARAM lp)
{
    pnt p = snapped(mouse_world(lp));
    hide(hwnd, st);
    if (pointsnap_on) {
        pnt q;
        // With point snap on, a drop needs an existing point. Without one the ghost just moves to
        // the click and positioning goes on.
        if (!pick_existingpoint(lp, &q)) {
            set_offset(st, p);
            show(hwnd, st);
            panes(st, p);
            return;
        }
        // The found point replaces the snapped position unaltered, so the locator lands exactly on
        // it.
        p = q;
    }
    set_offset(st, p);
    drop(hwnd, st);
}

void adjust(HWND hwnd, MOVEAREAREC *st)
{
    set_drawcursor(1);
    pnt m{st->locator.x + st->dx, st->locator.y + st->dy};
    hide(hwnd, st);
    cmdline_nonzero(STRIP_ANYVALUE);
    pnt p;
    int answer = typed_offset(hwnd, st, m, &p);
    if (answer < 0) return;
    if (answer == 0) {
        // begin blanked the item for a move, so leaving without a drop has to draw it again.
        if (!st->copy) draw_itemorig(hwnd, st, 0);
        mode_end();
        return;
    }
    set_offset(st, p);
    drop(hwnd, st);
}

// Back to positioning after choosing the locator; place puts the mouse
// cursor onto the locator.
void resume(HWND hwnd, MOVEAREAREC *st, int place)
{
    if (!st->copy) draw_itemorig(hwnd, st, 1);
    st->locmode = 0;
    set_drawcursor(4);
    prompt_set(POSITION_PROMPT);
    // After a new locator dx, dy still hold the offset measured from the old one; the next mouse
    // move recomputes them.
    show(hwnd, st);
    POINT pt;
    if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
    if (place) place_cursor(hwnd, st->locator.x, st->locator.y);
}

void positioning_key(HWND hwnd, MOVEAREAREC *st, int key)
{
    switch (key) {
    case 'A': adjust(hwnd, st); return;
    case 'L':
        hide(hwnd, st);
        // Locator points are picked on the item at its own place, so a blanked source is shown
        // again while choosing.
        if (!st->copy) draw_itemorig(hwnd, st, 0);
        st->locmode = 1;
        set_drawcursor(3);
        prompt_set("SELECT LOCATOR POINT (F2 to walk thru list)");
        return;
    case 'R': refpnt_key(); return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

void locator_click(HWND hwnd, MOVEAREAREC *st, LPARAM lp)
{
    POINT m = split_lparam(lp);
    SHPREC r1, r2;
    if (!hit_objectoutline(m.x, m.y, st->list, &r1, &r2, 1, &st->first, &st->last)) return;
    st->locator = pnt{r1.x, r1.y};
    resume(hwnd, st, 1);
}

int run(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int copy)
{
    if (msg == WM_STARTMODE) return start(hwnd, copy);
    MOVEAREAREC *st = movearea_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        movearea_state = nullptr;
        mode_finish(0, copy ? 4 : 3);
        break;
    case WM_SELECTCURDONE:
        if (wp == 1)
            begin(hwnd, st, 1);
        else
            mode_end();
        break;
    case WM_SELECTDONE:
        if (wp == 1) {
            SHPREC rec;
            selectmode_getfirst(&rec);
            st->locator = pnt{rec.x, rec.y};
        }
        resume(hwnd, st, wp == 1);
        break;
    case WM_MOUSEMOVE: {
        pnt p = mouse_world(lp);
        if (st->locmode == 1) {
            track_planwindow(p.x, p.y);
            break;
        }
        p = snapped(p);
        hide(hwnd, st);
        set_offset(st, p);
        show(hwnd, st);
        track_planwindow(p.x, p.y);
        panes(st, p);
        break;
    }
    case WM_LBUTTONDOWN:
        if (st->locmode == 1)
            locator_click(hwnd, st, lp);
        else
            click(hwnd, st, lp);
        break;
    case WM_RBUTTONDOWN:
        if (st->locmode == 1) {
            resume(hwnd, st, 1);
            break;
        }
        hide(hwnd, st);
        if (!st->copy) {
            set_drawcursor(1);
            draw_itemorig(hwnd, st, 0);
        }
        mode_end();
        break;
    case WM_KEYDOWN:
        if (st->locmode == 0)
            positioning_key(hwnd, st, (int)wp);
        else if ((int)wp == VK_F2)
            selectmode_start(WALK_AREA, 0, 0);
        else
            do_cmdkey(hwnd, (int)wp, refpnt.x, refpnt.y);
        break;
    case WM_RESUMEMODE:
        if (st->locmode == 0) set_drawcursor(4);
        break;
    case WM_REDRAWMODE:
        // count is above 0 once begin has read an item. The repaint removed the ghost and brought
        // the source back, so the source is blanked again and shown is reset before show, which
        // would otherwise do nothing.
        if (st->locmode == 0 && st->count > 0) {
            if (!st->copy) draw_itemorig(hwnd, st, 1);
            st->shown = 0;
            show(hwnd, st);
        }
        break;
    }
    return 1;
}

}  // namespace

void draw_movingitem(const pnt *points, int count, double dx, double dy, int16_t itemtype)
{
    pnt moved[MOVEAREA_MAXPOINTS];
    // Points beyond MOVEAREA_MAXPOINTS are left out, which keeps moved within its bounds.
    int n = count < MOVEAREA_MAXPOINTS ? count : MOVEAREA_MAXPOINTS;
    for (int i = 0; i < n; i++) moved[i] = pnt{points[i].x + dx, points[i].y + dy};
    set_drawclass(DRAW_CONTRAST, 1);
    int was = scr_xormode(1);
    draw_itemsymbol(moved, n, itemtype, PENMODE_CONTRAST, nullptr, nullptr);
    scr_xormode(was);
}

// Erasing draws the same points in the background class with the erase pen; st->pts is not
// changed, so a later call with 0 can restore the item.
void draw_itemorig(HWND hwnd, MOVEAREAREC *st, int erase)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(erase ? DRAW_BACKGROUND : DRAW_LOWAREA, 1);
    draw_itemsymbol(st->pts, st->count, st->itemtype, erase ? PENMODE_ERASE : PENMODE_ITEMCOLOR, nullptr, nullptr);
    draw_refpnt();
    end_drawing(hwnd);
}

int mp_movearea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return run(hwnd, msg, wp, lp, 0); }

int mp_copyarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return run(hwnd, msg, wp, lp, 1); }
