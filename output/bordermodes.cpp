/*
 * Runs the mouse modes that add, delete, point-adjust and move border lines and move header
 * elements. A mode gets WM_STARTMODE, where border_start swaps the map views for the border view,
 * then mouse, key and redraw messages, and at last WM_ENDMODE, where border_end swaps them back.
 * Line edits change border_list in memory; saving is left to end_borderview. Rubber bands are
 * inverted onto the screen, so the old band must be drawn again before its coordinates change. The
 * drag modes share drag_mode, steered by a DRAGMODE table for each; adding and deleting have
 * handlers of their own.
 */
#include "output/bordermodes.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "import/planwindow.h"
#include "model/section.h"
#include "modes/bordersnap.h"
#include "output/borderlist.h"
#include "output/borderview.h"
#include "output/plotclass.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/pick.h"
#include "view/screen.h"
#include "view/scroll.h"
#include "view/transform.h"
#include "view/worldmap.h"

namespace {

// mode_finish's page of the toolbar group, whose buttons 1 to 5 are modes
// 55 to 59.
enum { BORDER_PAGE = 0 };

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. Casting a double outside the range is
// undefined in C++, so NaN and the infinities give 0 and other values stop at the int32_t limits.
int32_t trunc32(double v)
{
    if (!std::isfinite(v)) return 0;
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

// The mouse point in sheet units, locked (ortho 1) and snapped from (x0, y0).
void free_point(LPARAM lp, int32_t x0, int32_t y0, int ortho, int32_t *x, int32_t *y)
{
    POINT p = split_lparam(lp);
    double wx = 0, wy = 0;
    screentoworld(p.x, p.y, &wx, &wy);
    *x = trunc32(wx);
    *y = trunc32(wy);
    // The lock comes first, so that the snap starts from the locked point; the other way round the
    // lock could pull a snapped point off again.
    if (ortho) border_ortho(x, y, x0, y0);
    border_snappnt(x, y, x0, y0);
}

// The upper pane gets the point itself, the lower one its distance from (x0, y0): 3000 against
// 1000 shows 2000. Converting x to double before subtracting keeps far apart points from
// overflowing.
void panes(int32_t x, int32_t y, int32_t x0, int32_t y0)
{
    set_upcoord(0, x, y);
    set_lowcoord(0, (double)x - x0, (double)y - y0);
}

// Style -1 wipes the line, 0 draws it for good, and 1 inverts it, so that a second call with the
// same ends takes it off.
void line(HWND hwnd, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int style)
{
    draw_band(hwnd, [=] { draw_borderline(x1, y1, x2, y2, 0, style); });
}

// The rubber line from (x0, y0) to (*ex, *ey) off, its end moved to (x, y)
// and the line drawn again in style (1 the band, 0 for good).
void move_end(HWND hwnd, int32_t x0, int32_t y0, int32_t *ex, int32_t *ey, int32_t x, int32_t y, int style)
{
    // *ex, *ey must still hold the old end here, since only the same line drawn twice disappears.
    line(hwnd, x0, y0, *ex, *ey, 1);
    *ex = x, *ey = y;
    line(hwnd, x0, y0, *ex, *ey, style);
}

// The modes keep a line's id between messages and look the node up again when they need it. On
// null they leave the list as it is.
BORDERLINE *find_line(int id)
{
    for (BORDERLINE *n = border_list; n; n = n->next)
        if (n->id == id) return n;
    return nullptr;
}

// The common start: state, the views swapped for the border view. 0 refuses
// the start (no state could be had).
int border_start(HWND hwnd, const MODESTART *ms, void **state, int keep)
{
    int r = mode_prologue(hwnd, ms, state);
    // Any result but MODE_RUNNING leaves the views alone. Only MODE_NOSTATE turns into 0, the
    // refusal; the others count as handled.
    if (r != MODE_RUNNING) return r != MODE_NOSTATE;
    enable_planbutton(0);
    show_planwindow(0);
    show_worldmap(0);
    update_scrollbars(0, 0);
    // The last argument asks for a load, and loading sets border_incomplete, so the test below has
    // to come after this call.
    draw_borderview(hwnd, keep, 1);
    // A list that stopped loading part-way (reported by the load) must
    // never be written back: the mode does not go on.
    if (border_incomplete) mode_end();
    return 1;
}

void border_end(void **state, int save, int button)
{
    // The record goes before the views are swapped back. With its pointer null, the handlers
    // ignore mouse, key and redraw messages that still arrive.
    mode_free(*state);
    *state = nullptr;
    // A list that stopped loading part-way is never written (end_borderview).
    end_borderview(save);
    if (!save) free_borderlist();
    enable_planbutton(1);
    show_planwindow(1);
    update_scrollbars(1, 1);
    show_worldmap(1);
    // Last: the border group's button comes up when the mode is over.
    mode_finish(BORDER_PAGE, button);
}

// After a stored edit: again, or the end.
bool again(int mode)
{
    // When this returns false, mode_end has been called and the state record may be gone, so a
    // caller must not use it afterwards.
    if (is_repeatcmd(mode, 0) == 1) return true;
    mode_end();
    return false;
}

// Key A: the typed point, initial (x, y). 1 after OK, 0 after Cancel, -1
// when the mode (its state record state) ended under the strip.
int typed_point(HWND hwnd, const void *state, int32_t *x, int32_t *y)
{
    double h = *x, v = *y;
    set_drawcursor(1);
    int ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "in/1000", "in/1000") == 1;
    // Tested before the results are written: with the strip up the mode may have ended and its
    // record been freed. After -1 the callers must neither store nor restore.
    if (!mode_alive(state)) return -1;
    if (ok) {
        *x = trunc32(h);
        *y = trunc32(v);
    }
    return ok;
}

// Draws the view and then the band over it into the back buffer, and shows both in one paint. In
// the other order the view would cover the band.
void redraw(HWND hwnd, int keep, int load, void (*band)(HWND))
{
    int was = backbuffer_only(1, 1);
    draw_borderview(hwnd, keep, load);
    if (band) band(hwnd);
    pl_invalidate_rect(hwnd, nullptr, FALSE);
    pl_update_window(hwnd);
    backbuffer_only(1, was);
}

// --- mode 55: add a line ---

struct ADDSTATE {
    // 0 waits for the first point; 1 has a band on the screen from x1, y1 to x2, y2.
    int step;
    // In step 0 x1, y1 follow the mouse, so that key A can offer the mouse's place as the first
    // values.
    int32_t x1, y1, x2, y2;
};
ADDSTATE *add_st;
const char ADD_FIRST[] = "ENTER FIRST POINT OF BORDER LINE     A (Adjust)";
const char ADD_SECOND[] = "ENTER SECOND POINT OF BORDER LINE     A (Adjust)";

void add_to_first()
{
    add_st->step = 0;
    set_drawcursor(4);
    prompt_set(ADD_FIRST);
}

void add_first(HWND hwnd, int32_t x, int32_t y)
{
    ADDSTATE *st = add_st;
    // Both ends start at the same point, so the first move_end finds exactly the band that was
    // drawn here and can take it off.
    st->x1 = st->x2 = x;
    st->y1 = st->y2 = y;
    line(hwnd, st->x1, st->y1, st->x2, st->y2, 1);
    st->step = 1;
    set_drawcursor(4);
    prompt_set(ADD_SECOND);
}

void add_store(HWND hwnd, int32_t x, int32_t y)
{
    ADDSTATE *st = add_st;
    // This also writes the final point into x2, y2, from which the list entry is made.
    move_end(hwnd, st->x1, st->y1, &st->x2, &st->y2, x, y, 0);
    addto_borderlist(next_borderid(), st->x1, st->y1, st->x2, st->y2);
    if (again(MODE_ADDBORDER)) add_to_first();
}

// A click's point: the line end under it with point snap (0 when none),
// else the free point.
int click_point(LPARAM lp, int32_t x0, int32_t y0, int ortho, int32_t *x, int32_t *y)
{
    // With point snap on, the line end is taken as stored, without lock or snap, and a miss does
    // not fall back to the free point.
    if (pointsnap_on) {
        POINT p = split_lparam(lp);
        int id;
        return pick_borderpnt(p.x, p.y, x, y, &id);
    }
    free_point(lp, x0, y0, ortho, x, y);
    return 1;
}

void add_band(HWND hwnd)
{
    if (add_st && add_st->step == 1) line(hwnd, add_st->x1, add_st->y1, add_st->x2, add_st->y2, 1);
}

// --- mode 57: point-adjust a line ---

struct PASTATE {
    int step;
    int id;
    int first;  // 1: the moving end is the line's first end
    // fx, fy is the end that stays, mx, my the moving end as the band shows it now.
    int32_t fx, fy, mx, my;
    int32_t ox, oy, px, py;  // the other end and the moving end as picked
};
PASTATE *pa_st;
const char PA_SELECT[] = "SELECT BORDER LINE POINT";
const char PA_ADJUST[] = "ADJUST POINT OF BORDER LINE     A (Adjust)";

// The picked line as it was: the rubber band off, the line back.
void pa_restore(HWND hwnd)
{
    PASTATE *st = pa_st;
    // Two separate places: the lock and snap in pa_pick can set mx, my apart from the picked px,
    // py even before the mouse moves.
    line(hwnd, st->fx, st->fy, st->mx, st->my, 1);
    line(hwnd, st->ox, st->oy, st->px, st->py, 0);
}

void pa_store(HWND hwnd, int32_t x, int32_t y)
{
    PASTATE *st = pa_st;
    move_end(hwnd, st->fx, st->fy, &st->mx, &st->my, x, y, 0);
    if (BORDERLINE *n = find_line(st->id)) {
        // The moved end returns to the side it came from, so the line keeps its direction: 0,0 to
        // 100,0 picked at 100,0 and dropped at 200,0 is stored as 0,0 to 200,0.
        if (st->first) {
            n->x1 = st->mx, n->y1 = st->my, n->x2 = st->fx, n->y2 = st->fy;
        } else {
            n->x1 = st->fx, n->y1 = st->fy, n->x2 = st->mx, n->y2 = st->my;
        }
    }
}

int pa_pick(HWND hwnd, LPARAM lp)
{
    PASTATE *st = pa_st;
    POINT p = split_lparam(lp);
    int32_t x, y;
    int id;
    if (!pick_borderpnt(p.x, p.y, &x, &y, &id)) return 0;
    BORDERLINE *n = find_line(id);
    if (!n) return 0;
    st->id = id;
    // pick_borderpnt hands back stored coordinates, so an exact match tells which end was hit. If
    // both ends are the same point, the first one counts.
    st->first = x == n->x1 && y == n->y1;
    if (st->first) {
        st->fx = n->x2, st->fy = n->y2, st->px = n->x1, st->py = n->y1;
    } else {
        st->fx = n->x1, st->fy = n->y1, st->px = n->x2, st->py = n->y2;
    }
    st->ox = st->fx, st->oy = st->fy;
    line(hwnd, n->x1, n->y1, n->x2, n->y2, -1);
    // The band starts where a mouse move to the picked point would put it, locked and snapped
    // against the fixed end.
    st->mx = x, st->my = y;
    border_ortho(&st->mx, &st->my, st->fx, st->fy);
    border_snappnt(&st->mx, &st->my, st->fx, st->fy);
    line(hwnd, st->fx, st->fy, st->mx, st->my, 1);
    panes(st->mx, st->my, st->px, st->py);
    return 1;
}

void pa_band(HWND hwnd)
{
    PASTATE *st = pa_st;
    // The list still holds the picked line at its old place until the store, so a redraw of the
    // view shows it again and it has to be wiped before the band goes on.
    line(hwnd, st->ox, st->oy, st->px, st->py, -1);
    line(hwnd, st->fx, st->fy, st->mx, st->my, 1);
}

// --- mode 58: move a line ---

struct MOVESTATE {
    int step;
    int id;
    // The shift of the band; x1 to y2 stay as picked until mv_store.
    int32_t dx, dy;
    int32_t x1, y1, x2, y2;
};
MOVESTATE *mv_st;
const char MOVE_SELECT[] = "SELECT BORDER LINE";
const char MOVE_ADJUST[] = "ADJUST BORDER LINE     A (Adjust)";

// Shows the band or takes it off, whichever is due. Call it before dx or dy change, while it still
// covers the old place, and once more after.
void mv_bandline(HWND hwnd)
{
    MOVESTATE *st = mv_st;
    line(hwnd, st->x1 + st->dx, st->y1 + st->dy, st->x2 + st->dx, st->y2 + st->dy, 1);
}

void mv_restore(HWND hwnd)
{
    mv_bandline(hwnd);
    line(hwnd, mv_st->x1, mv_st->y1, mv_st->x2, mv_st->y2, 0);
}

void mv_store(HWND hwnd, int32_t x, int32_t y)
{
    MOVESTATE *st = mv_st;
    mv_bandline(hwnd);
    // The first end lands on x, y and the second takes the same shift: 100,100 to 400,100 dropped
    // at 150,120 has dx 50 and dy 20, and its second end goes to 450,120.
    st->dx = x - st->x1;
    st->dy = y - st->y1;
    st->x1 = x, st->y1 = y, st->x2 += st->dx, st->y2 += st->dy;
    // x1 to y2 now include the shift, so mv_bandline, which would add it a second time, can't be
    // used here.
    line(hwnd, st->x1, st->y1, st->x2, st->y2, 0);
    if (BORDERLINE *n = find_line(st->id)) n->x1 = st->x1, n->y1 = st->y1, n->x2 = st->x2, n->y2 = st->y2;
}

int mv_pick(HWND hwnd, LPARAM lp)
{
    MOVESTATE *st = mv_st;
    POINT p = split_lparam(lp);
    int id;
    if (!pick_borderline(p.x, p.y, &id)) return 0;
    BORDERLINE *n = find_line(id);
    if (!n) return 0;
    st->id = id;
    st->x1 = n->x1, st->y1 = n->y1, st->x2 = n->x2, st->y2 = n->y2;
    // With no shift yet, the first band lies exactly where the line is wiped below.
    st->dx = st->dy = 0;
    line(hwnd, st->x1, st->y1, st->x2, st->y2, -1);
    mv_bandline(hwnd);
    panes(st->x1, st->y1, st->x1, st->y1);
    return 1;
}

void mv_band(HWND hwnd)
{
    MOVESTATE *st = mv_st;
    line(hwnd, st->x1, st->y1, st->x2, st->y2, -1);
    mv_bandline(hwnd);
}

// --- mode 59: move a header element ---

struct HDRSTATE {
    int step;
    HDRITEM item;
    // The shift of the marker from the item's own x, y, which stay as picked while dragging.
    int32_t dx, dy;
};
HDRSTATE *hd_st;
const char HDR_SELECT[] = "SELECT HEADER";

void hd_marker(HWND hwnd)
{
    HDRSTATE *st = hd_st;
    draw_band(hwnd, [st] { draw_hdritem(&st->item, st->dx, st->dy, 1); });
}

void hd_restore(HWND hwnd)
{
    hd_marker(hwnd);
    draw_band(hwnd, [] { draw_hdritem(&hd_st->item, 0, 0, 0); });
}

void hd_store(HWND hwnd, int32_t x, int32_t y)
{
    HDRSTATE *st = hd_st;
    int32_t dx = x - st->item.x, dy = y - st->item.y;
    // The marker has to go off while st still holds the old shift, which is why the new one waits
    // in dx and dy.
    hd_marker(hwnd);
    st->dx = dx;
    st->dy = dy;
    draw_band(hwnd, [st] { draw_hdritem(&st->item, st->dx, st->dy, 0); });
    // This comes after the drawing, which adds the shift to the item's old place.
    move_hdritem(&st->item, dx, dy);
}

int hd_pick(HWND hwnd, LPARAM lp)
{
    HDRSTATE *st = hd_st;
    POINT p = split_lparam(lp);
    if (!pick_hdritem(p.x, p.y, &st->item)) return 0;
    st->dx = st->dy = 0;
    draw_band(hwnd, [st] { draw_hdritem(&st->item, 0, 0, -1); });
    hd_marker(hwnd);
    panes(st->item.x, st->item.y, st->item.x, st->item.y);
    // The prompt names what was picked, which is why HDR_MODE has no adjust text of its own. A
    // value called X gives "ADJUST HEADER [VALUE: X]" and the key hint; snprintf cuts a name that
    // is too long.
    char text[96];
    if (st->item.kind == HDRITEM_DRAWAREA)
        snprintf(text, sizeof text, "ADJUST HEADER [DRAWING AREA]     A (Adjust)");
    else if (st->item.kind == HDRITEM_NAME)
        snprintf(text, sizeof text, "ADJUST HEADER [%s]     A (Adjust)", st->item.name);
    else
        snprintf(text, sizeof text, "ADJUST HEADER [VALUE: %s]     A (Adjust)", st->item.name);
    prompt_set(text);
    return 1;
}

void hd_band(HWND hwnd)
{
    HDRSTATE *st = hd_st;
    draw_band(hwnd, [st] { draw_hdritem(&st->item, 0, 0, -1); });
    hd_marker(hwnd);
}

// --- the drag modes: point-adjust, move a line, move a header element ---

// What sets the three apart. Each state record starts with its step: 0
// picking, 1 dragging from the anchor.
struct DRAGMODE {
    MODESTART ms;  // its prompt is the one of picking
    int mode;      // the mode, as is_repeatcmd knows it
    // The address of the mode's global pointer, so that drag_mode can see when border_end has set
    // it to null.
    void **state;
    int save;    // 1: the border list, kept and written at the end; 0: the header
    int cursor;  // the drawing cursor while dragging
    int resume;  // 1: a resumed drag shows that cursor again
    int snap;    // 1: a click takes the line end under it (point snap)
    // The point from which the lock, the snap and the lower pane's distances are measured.
    void (*anchor)(int32_t *x, int32_t *y);
    void (*at)(int32_t *x, int32_t *y);          // the dragged point now
    void (*follow)(HWND, int32_t x, int32_t y);  // the band moved to (x, y)
    int (*pick)(HWND, LPARAM);  // 1 when something was picked
    const char *adjust;         // the prompt of dragging; null: pick set it
    // Takes the band off, draws the result for good and passes it to the list or the header.
    // restore only puts the old picture back.
    void (*store)(HWND, int32_t x, int32_t y);
    void (*restore)(HWND);
    // Called after a redraw of the view during a drag: wipes the item at its old place and puts
    // the band back.
    void (*band)(HWND);
};
// drag_mode and to_select reach the step through an int pointer to the start of the record; with
// another field first they would overwrite that one.
static_assert(offsetof(PASTATE, step) == 0 && offsetof(MOVESTATE, step) == 0 && offsetof(HDRSTATE, step) == 0,
              "a drag mode's state starts with its step");

void to_select(const DRAGMODE &m)
{
    *(int *)*m.state = 0;
    set_drawcursor(3);
    prompt_set(m.ms.prompt);
}

// After a stored drag: the next pick, or the end.
void stored(const DRAGMODE &m)
{
    if (again(m.mode)) to_select(m);
}

// In step 0 a click picks something; in step 1 the mouse drags it until a click or a typed point
// stores it, or the right button puts it back. Start and end are handled before the test for a
// record, as there is none yet at the start.
int drag_mode(const DRAGMODE &m, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return border_start(hwnd, &m.ms, m.state, m.save);
    if (msg == WM_ENDMODE) {
        border_end(m.state, m.save, m.ms.button);
        return 1;
    }
    void *st = *m.state;
    if (!st) return 1;
    int step = *(const int *)st;
    int32_t ax = 0, ay = 0, x, y;
    // Before a pick the record holds no valid coordinates, so the anchor stays at 0, 0, which is
    // also what do_cmdkey then gets.
    if (step == 1) m.anchor(&ax, &ay);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (step != 1) break;
        free_point(lp, ax, ay, 1, &x, &y);
        m.follow(hwnd, x, y);
        panes(x, y, ax, ay);
        break;
    case WM_LBUTTONDOWN:
        if (step == 0) {
            if (!m.pick(hwnd, lp)) break;
            *(int *)st = 1;
            set_drawcursor(m.cursor);
            if (m.adjust) prompt_set(m.adjust);
            m.at(&x, &y);
            // The cursor jumps to the dragged point. A line can be picked anywhere along its
            // length, but moving it sets its first end to the mouse, so without this the band
            // would leap at the first move.
            place_cursor(hwnd, x, y);
            break;
        }
        if (!m.snap) free_point(lp, ax, ay, 1, &x, &y);
        else if (!click_point(lp, ax, ay, 1, &x, &y)) break;
        m.store(hwnd, x, y);
        stored(m);
        break;
    case WM_RBUTTONDOWN:
        // With nothing picked the right button ends the mode; during a drag it only gives up the
        // drag and goes back to picking.
        if (step != 1) {
            mode_end();
            break;
        }
        m.restore(hwnd);
        to_select(m);
        break;
    case WM_KEYDOWN: {
        if (wp != 'A' || step != 1) {
            do_cmdkey(hwnd, (int)wp, ax, ay);
            break;
        }
        m.at(&x, &y);
        int typed = typed_point(hwnd, st, &x, &y);
        if (typed < 0) break;
        if (typed) {
            m.store(hwnd, x, y);
            stored(m);
        } else {
            // Cancel ends the mode after putting the item back, unlike the right button, which
            // waits for the next pick.
            m.restore(hwnd);
            mode_end();
        }
        // Read through m.state again, not st: the calls above may have ended the mode, and
        // border_end frees the record and nulls the pointer.
        if (*m.state && *(const int *)*m.state == 1) set_drawcursor(m.cursor);
        break;
    }
    case WM_RESUMEMODE:
        if (m.resume && step == 1) set_drawcursor(m.cursor);
        break;
    // The border modes hold unsaved edits in memory, so their redraw must not load the file over
    // them. The header mode leaves the list unedited and loads it again.
    case WM_REDRAWMODE: redraw(hwnd, m.save, !m.save, step == 1 ? m.band : nullptr); break;
    }
    return 1;
}

// The anchor is the fixed end, so the lock and the snap work from the end that stays.
const DRAGMODE PA_MODE = {
    {"mp_paborder", sizeof(PASTATE), BORDER_PAGE, 3, nullptr, nullptr, 3, PA_SELECT},
    MODE_PABORDER, (void **)&pa_st, 1, 4, 1, 1,
    [](int32_t *x, int32_t *y) { *x = pa_st->fx, *y = pa_st->fy; },
    [](int32_t *x, int32_t *y) { *x = pa_st->mx, *y = pa_st->my; },
    [](HWND hwnd, int32_t x, int32_t y) {
        move_end(hwnd, pa_st->fx, pa_st->fy, &pa_st->mx, &pa_st->my, x, y, 1);
    },
    pa_pick, PA_ADJUST, pa_store, pa_restore, pa_band};

// The anchor is the first end as picked, not as shifted, so the lower pane shows the whole shift:
// from 100,100 to 150,120 it gets 50 and 20.
const DRAGMODE MOVE_MODE = {
    {"mp_moveborder", sizeof(MOVESTATE), BORDER_PAGE, 4, nullptr, nullptr, 3, MOVE_SELECT},
    MODE_MOVEBORDER, (void **)&mv_st, 1, 4, 1, 1,
    [](int32_t *x, int32_t *y) { *x = mv_st->x1, *y = mv_st->y1; },
    [](int32_t *x, int32_t *y) { *x = mv_st->x1 + mv_st->dx, *y = mv_st->y1 + mv_st->dy; },
    [](HWND hwnd, int32_t x, int32_t y) {
        mv_bandline(hwnd);
        mv_st->dx = x - mv_st->x1, mv_st->dy = y - mv_st->y1;
        mv_bandline(hwnd);
    },
    mv_pick, MOVE_ADJUST, mv_store, mv_restore, mv_band};

// A header element goes where the mouse is, not to a line end; a resumed
// drag leaves the cursor as it is.
const DRAGMODE HDR_MODE = {
    {"mp_moveheader", sizeof(HDRSTATE), BORDER_PAGE, 5, nullptr, nullptr, 3, HDR_SELECT},
    MODE_MOVEHEADER, (void **)&hd_st, 0, 2, 0, 0,
    [](int32_t *x, int32_t *y) { *x = hd_st->item.x, *y = hd_st->item.y; },
    [](int32_t *x, int32_t *y) { *x = hd_st->item.x + hd_st->dx, *y = hd_st->item.y + hd_st->dy; },
    [](HWND hwnd, int32_t x, int32_t y) {
        hd_marker(hwnd);
        hd_st->dx = x - hd_st->item.x, hd_st->dy = y - hd_st->item.y;
        hd_marker(hwnd);
    },
    hd_pick, nullptr, hd_store, hd_restore, hd_band};

}  // namespace

// Only style 1 switches inverting on, and it puts the former mode back, so that later drawing
// isn't inverted too. reversed just swaps the order of the ends.
void draw_borderline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int reversed, int style)
{
    set_drawclass(style == -1 ? DRAW_BACKGROUND : DRAW_CONTRAST, 0);
    int was = style == 1 ? scr_xormode(1) : 0;
    if (reversed) scr_wline(x2, y2, x1, y1);
    else scr_wline(x1, y1, x2, y2);
    if (style == 1) scr_xormode(was);
}

// Searches from the head and stops at the first hit, so where lines meet the newest wins, and
// within a line its first end. On 0 the outputs are left unset.
int pick_borderpnt(int px, int py, int32_t *x, int32_t *y, int *id)
{
    pnt lo, hi;
    calc_pickbox(px, py, &lo, &hi);
    for (const BORDERLINE *n = border_list; n; n = n->next) {
        if (pnt_inbox(n->x1, n->y1, lo.x, lo.y, hi.x, hi.y)) {
            *x = n->x1, *y = n->y1, *id = n->id;
            return 1;
        }
        if (pnt_inbox(n->x2, n->y2, lo.x, lo.y, hi.x, hi.y)) {
            *x = n->x2, *y = n->y2, *id = n->id;
            return 1;
        }
    }
    return 0;
}

// Tests the whole line against the pick box, not just its ends, so a click anywhere along it
// counts. The newest hit wins, and on 0 the id is left unset.
int pick_borderline(int px, int py, int *id)
{
    pnt lo, hi;
    calc_pickbox(px, py, &lo, &hi);
    for (const BORDERLINE *n = border_list; n; n = n->next) {
        pnt a{(double)n->x1, (double)n->y1}, b{(double)n->x2, (double)n->y2};
        if (seg_inbox(&a, &b, &lo, &hi, 1)) {
            *id = n->id;
            return 1;
        }
    }
    return 0;
}

int mp_addborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_addborder", sizeof(ADDSTATE), BORDER_PAGE, 1, nullptr, nullptr, 4,
                                     ADD_FIRST};
        return border_start(hwnd, &ms, (void **)&add_st, 1);
    }
    ADDSTATE *st = add_st;
    if (msg == WM_ENDMODE) {
        border_end((void **)&add_st, 1, 1);
        return 1;
    }
    if (!st) return 1;
    int32_t x, y;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (st->step == 0) {
            free_point(lp, 0, 0, 0, &x, &y);
            st->x1 = x, st->y1 = y;
            panes(x, y, x, y);
        } else {
            free_point(lp, st->x1, st->y1, 1, &x, &y);
            move_end(hwnd, st->x1, st->y1, &st->x2, &st->y2, x, y, 1);
            panes(x, y, st->x1, st->y1);
        }
        break;
    case WM_LBUTTONDOWN:
        if (st->step == 0) {
            // The first point has nothing to be in line with, so the lock is off.
            if (click_point(lp, 0, 0, 0, &x, &y)) add_first(hwnd, x, y);
        } else if (click_point(lp, st->x1, st->y1, 1, &x, &y)) {
            add_store(hwnd, x, y);
        }
        break;
    case WM_RBUTTONDOWN:
        if (st->step == 1) {
            line(hwnd, st->x1, st->y1, st->x2, st->y2, 1);
            add_to_first();
        } else {
            mode_end();
        }
        break;
    case WM_KEYDOWN:
        if (wp != 'A') {
            do_cmdkey(hwnd, (int)wp, st->step ? st->x1 : 0, st->step ? st->y1 : 0);
        } else if (st->step == 0) {
            x = st->x1, y = st->y1;
            int typed = typed_point(hwnd, st, &x, &y);
            // -1 matches neither branch: the mode has ended and nothing may be touched.
            if (typed > 0) add_first(hwnd, x, y);
            else if (typed == 0) mode_end();
        } else {
            x = st->x2, y = st->y2;
            int typed = typed_point(hwnd, st, &x, &y);
            if (typed < 0) break;
            if (typed) {
                add_store(hwnd, x, y);
            } else {
                // Drawing the band once more takes it off; Cancel here gives up only the second
                // point and asks for a first one again.
                line(hwnd, st->x1, st->y1, st->x2, st->y2, 1);
                add_to_first();
            }
            // add_store may have ended the mode, so the global pointer is tested, not st.
            if (add_st) set_drawcursor(4);
        }
        break;
    case WM_RESUMEMODE: set_drawcursor(4); break;
    case WM_REDRAWMODE: redraw(hwnd, 1, 0, add_band); break;
    }
    return 1;
}

int mp_delborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // No state record: the mode runs between its start and its end.
    static bool running = false;
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_delborder", 0, BORDER_PAGE, 2, nullptr, nullptr, 3, "SELECT BORDER LINE"};
        running = true;
        return border_start(hwnd, &ms, nullptr, 1);
    }
    if (msg == WM_ENDMODE) {
        running = false;
        // border_end frees and nulls a record pointer; this mode has no record and lends it an
        // empty one.
        void *none = nullptr;
        border_end(&none, 1, 2);
        return 1;
    }
    if (!running) return 1;
    switch (msg) {
    case WM_LBUTTONDOWN: {
        POINT p = split_lparam(lp);
        int id;
        if (!pick_borderline(p.x, p.y, &id)) break;
        // at points to the link that leads to the line, either border_list or the next field of
        // the node before, so removing the head needs no case of its own.
        BORDERLINE **at = &border_list;
        while (*at && (*at)->id != id) at = &(*at)->next;
        if (!*at) break;
        BORDERLINE *gone = *at;
        // Wiped before the delete, since the coordinates come from the node.
        line(hwnd, gone->x1, gone->y1, gone->x2, gone->y2, -1);
        *at = gone->next;
        delete gone;
        if (again(MODE_DELBORDER)) set_drawcursor(3);
        break;
    }
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, 0, 0); break;
    // Load 0 draws from the list in memory; loading the file here would bring back lines deleted
    // but not yet saved.
    case WM_REDRAWMODE: redraw(hwnd, 1, 0, nullptr); break;
    }
    return 1;
}

int mp_paborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return drag_mode(PA_MODE, hwnd, msg, wp, lp); }

int mp_moveborder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return drag_mode(MOVE_MODE, hwnd, msg, wp, lp); }

int mp_moveheader(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return drag_mode(HDR_MODE, hwnd, msg, wp, lp); }
