/*
 * Drags the current cricket by a locator point and then either rewrites its points (Move) or
 * appends a copy (Copy). Both modes share one record, pos, and one message handler; pos_mode tells
 * them apart. A band outline follows the mouse at offset dx, dy until a click or the Adjust
 * question passes that offset to drop, which checks the new points and calls movecrik_doit or
 * copycrik_doit. In step 0 the cricket is being positioned, in step 1 another locator is being
 * chosen and the band is hidden.
 */
#include "crickets/movecrik.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "crickets/crikcopy.h"
#include "crickets/crikkind.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/hit.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

const char *const POSITION = "POSITION CRICKET    A (Adjust)    R (Reference)    L (Locator Point)";
const char *const LOCATOR = "SELECT LOCATOR POINT (F2 to walk thru list)";

CRIKPOSREC *pos;
int pos_mode;    // MODE_MOVECRIK or MODE_COPYCRIK while one runs
// Whether the inverted outline is on the screen now; hide and show rely on it to draw only when
// the state has to change.
int band_shown;
int starting_mode;

bool moving() { return pos_mode == MODE_MOVECRIK; }

void band(HWND hwnd, const CRIKPOSREC *st)
{
    // Drawing a second time at the same dx, dy removes the outline, so the offset may change only
    // while the band is hidden.
    crik_drawpoints(hwnd, st->pts, st->npts, st->dx, st->dy, 1);
    band_shown ^= 1;
}

void hide(HWND hwnd, const CRIKPOSREC *st)
{
    if (band_shown) band(hwnd, st);
}

void show(HWND hwnd, const CRIKPOSREC *st)
{
    if (!band_shown) band(hwnd, st);
}

// Move takes the cricket off its place while it is dragged (erase 1) and
// puts it back when the move is given up (erase 0).
void at_place(HWND hwnd, const CRIKPOSREC *st, int erase)
{
    if (moving()) crik_drawpoints(hwnd, st->pts, st->npts, 0.0, 0.0, 0, erase);
}

void panes(const CRIKPOSREC *st, pnt w)
{
    show_wacomponents(w, refpnt, 0);
    show_wacomponents(w, st->locator, 1);
}

void init_state(void *p)
{
    pos = (CRIKPOSREC *)p;
    // The mode is handed over in starting_mode because this callback receives only the record.
    // start_checks reads it through moving(), so it has to be set before the checks run.
    pos_mode = starting_mode;
}

int start_checks(HWND, void *)
{
    // The limit on crickets matters to Copy alone, as Move adds none.
    if (!need_current_section() || (!moving() && crik_maxreached('F', 0)) || shp_listempty(SHP_CRICKETS)) {
        mode_end();
        return 0;
    }
    return 1;
}

// Positioning of the current cricket begins, its first point the locator.
void begin(HWND hwnd, CRIKPOSREC *st)
{
    st->npts = shp_getpoly(SHP_CRICKETS, st->pts, cur_cricket);
    if (st->npts <= 0 || ret_endpnts(SHP_CRICKETS, &st->first, &st->last) != 0) {
        mode_end();
        return;
    }
    st->locator = st->pts[0];
    // Before the band is shown, so that Move has only the dragged outline on the screen.
    at_place(hwnd, st, 1);
    set_refpnt(st->locator.x, st->locator.y);
    pnt w = st->locator;
    // If the cursor cannot be put on the locator, the band starts from where the mouse is instead.
    // Otherwise w is the locator and the offset begins at 0, 0.
    if (!place_cursor(hwnd, w.x, w.y)) {
        POINT pt;
        if (pl_get_cursor_pos(&pt) && pl_screen_to_client(hwnd, &pt)) screentoworld(pt.x, pt.y, &w.x, &w.y);
        w = wa_placepnt(w, refpnt, 0);
    }
    panes(st, w);
    st->dx = w.x - st->locator.x;
    st->dy = w.y - st->locator.y;
    show(hwnd, st);
    st->step = 0;
    set_drawcursor(4);
    prompt_set(POSITION);
}

int start(HWND hwnd, WPARAM wp, int mode)
{
    (void)wp;
    // Must be set before mode_prologue, which is given init_state and start_checks.
    starting_mode = mode;
    bool move = mode == MODE_MOVECRIK;
    MODESTART ms = {move ? "mp_movecrik" : "mp_copycrik", sizeof(CRIKPOSREC), 0, move ? 4 : 5, init_state,
                    start_checks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    if (cur_cricket == -1)
        selectcur_start(SHP_CRICKETS, 1);
    else
        begin(hwnd, pos);
    return 1;
}

}  // namespace

void movecrik_doit(HWND hwnd, CRIKPOSREC *st)
{
    pnt moved[7];
    for (int i = 0; i < st->npts; i++) moved[i] = pnt{st->pts[i].x + st->dx, st->pts[i].y + st->dy};
    crik_drawpoints(hwnd, st->pts, st->npts, st->dx, st->dy, 0);
    std::unique_ptr<UNDO_MOVECRIK> u(new UNDO_MOVECRIK());
    // The old state has to be saved before the first record is rewritten below.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) return;
    SHPREC r;
    int at = st->first.index;
    // The points are rewritten in place along the next links, so record numbers and list order
    // stay the same. The test for the separator keeps the walk from running into the following
    // cricket.
    for (int i = 0; i < st->npts && f_get_rec(SHP_CRICKETS, at, &r) >= 0 && r.x != SEP_X; i++) {
        r.x = moved[i].x;
        r.y = moved[i].y;
        f_put_rec(SHP_CRICKETS, r.index, &r);
        at = r.next;
    }
    mark_sect_changed(1);
    // The corners have changed, so anything cached about the crickets no longer holds.
    crik_cache_valid = 0;
    if (recording) {
        // Becomes -1 when the second snapshot fails; the encoded record then serves to delete the
        // undo files instead of being added.
        recording = snap_shpfile(u->shp.after) ? 1 : -1;
        snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
        u->n = st->npts;
        u->dx = st->dx;
        u->dy = st->dy;
        // The points before the move go in together with dx and dy, so the record describes both
        // positions.
        for (int i = 0; i < st->npts && i < UNDO_CRIKPNTS; i++) u->pts[i] = st->pts[i];
        unsigned char bytes[UNDO_MOVECRIK_SIZE];
        undo_movecrik_encode(u.get(), bytes);
        if (recording == 1) addto_undo(12, bytes, UNDO_MOVECRIK_SIZE);
        else delete_undofiles(12, bytes, UNDO_MOVECRIK_SIZE);
    }
    request_redraw(0, 0);
    // Comes last because WM_ENDMODE frees st.
    mode_end();
}

namespace {

void copycrik_doit(HWND hwnd, CRIKPOSREC *st)
{
    pnt moved[7];
    for (int i = 0; i < st->npts; i++) moved[i] = pnt{st->pts[i].x + st->dx, st->pts[i].y + st->dy};
    crik_drawpoints(hwnd, moved, st->npts, 0.0, 0.0, 0);
    HCURSOR was = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    SHPREC sep;
    double code = -2.0;
    // The record behind the last point tells the cricket's kind, which the copy keeps.
    if (f_get_rec(SHP_CRICKETS, st->last.next, &sep) >= 0 && sep.x == SEP_X) code = sep.y;
    crik_appendcopy(moved, st->npts, code, 19);
    pl_set_cursor(was);
    if (st->dx == 0.0 && st->dy == 0.0) error_box("WARNING: Copy of cricket now exists in same place as original.");
    request_redraw(0, 0);
    // Asked before st is used again, since the mode may have ended under the message or the
    // redraw.
    if (!mode_alive(st)) return;
    // The limit is tested again because a cricket has just been added. A repeat goes back through
    // begin, which reads the points of the current cricket afresh.
    int again = is_repeatcmd(MODE_COPYCRIK, -1) == 1 && !crik_maxreached('F', 0);
    if (!mode_alive(st)) return;
    if (again)
        begin(hwnd, st);
    else
        mode_end();
}

// The band dropped at dx, dy: every point must stay at 0 or more, or the
// positioning goes on.
void drop(HWND hwnd, CRIKPOSREC *st)
{
    pnt moved[7];
    for (int i = 0; i < st->npts; i++) moved[i] = pnt{st->pts[i].x + st->dx, st->pts[i].y + st->dy};
    // On refusal step is still 0 and the offset is kept, so the band comes back where it was
    // dropped.
    if (!store_pointsok(moved, st->npts)) {
        set_drawcursor(4);
        show(hwnd, st);
        return;
    }
    set_drawcursor(1);
    if (moving())
        movecrik_doit(hwnd, st);
    else
        copycrik_doit(hwnd, st);
}

void mousemove(HWND hwnd, CRIKPOSREC *st, LPARAM lp)
{
    pnt w = wa_placepnt(mouse_world(lp), refpnt, 0);
    track_planwindow(w.x, w.y);
    // While a locator is being chosen only the coordinates follow the mouse.
    if (st->step != 0) return;
    // Has to run with the old offset, or the outline would be inverted in the wrong place and
    // leave a trace. With the locator at (10,5) and the mouse at (14,8) the new offset is 4, 3,
    // and a corner at (20,5) is drawn at (24,8).
    hide(hwnd, st);
    st->dx = w.x - st->locator.x;
    st->dy = w.y - st->locator.y;
    show(hwnd, st);
    panes(st, w);
}

void click(HWND hwnd, CRIKPOSREC *st, LPARAM lp)
{
    pnt w = wa_placepnt(mouse_world(lp), refpnt, 0);
    hide(hwnd, st);
    // With point snap on, a click that finds no existing point is not a drop; the band returns and
    // positioning goes on.
    if (pointsnap_on && !pick_existingpoint(lp, &w)) {
        show(hwnd, st);
        return;
    }
    st->dx = w.x - st->locator.x;
    st->dy = w.y - st->locator.y;
    drop(hwnd, st);
}

void adjust(HWND hwnd, CRIKPOSREC *st)
{
    set_drawcursor(1);
    // Worked out from the current offset before the question opens, so the user adjusts the
    // position shown at that moment.
    pnt target{st->locator.x + st->dx, st->locator.y + st->dy};
    hide(hwnd, st);
    int offset_ok = ask_refoffset(hwnd, &target);
    if (!mode_alive(st)) return;
    if (!offset_ok) {
        // Giving up the question gives up the whole command, so a cricket being moved is drawn at
        // its place again first.
        at_place(hwnd, st, 0);
        mode_end();
        return;
    }
    st->dx = target.x - st->locator.x;
    st->dy = target.y - st->locator.y;
    drop(hwnd, st);
}

void give_up(HWND hwnd, CRIKPOSREC *st)
{
    hide(hwnd, st);
    at_place(hwnd, st, 0);
}

// Back to positioning from the locator's choice, with the locator given.
void positioning(HWND hwnd, CRIKPOSREC *st, pnt locator)
{
    st->locator = locator;
    // give_up drew the cricket back when the locator choice began, so Move has to take it off
    // again.
    at_place(hwnd, st, 1);
    st->step = 0;
    set_drawcursor(4);
    prompt_set(POSITION);
    // With the offset at 0 the band starts exactly on the cricket, whichever point is now the
    // locator.
    st->dx = st->dy = 0.0;
    show(hwnd, st);
    place_cursor(hwnd, locator.x, locator.y);
}

void keydown(HWND hwnd, CRIKPOSREC *st, int key)
{
    if (st->step == 1) {
        if (key == VK_F2)
            selectmode_start(SHP_CRICKETS, 0, 0);
        else
            do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        return;
    }
    switch (key) {
    case 'A': adjust(hwnd, st); return;
    case 'L':
        // Puts the cricket back on the screen, so that its points can be seen and clicked.
        give_up(hwnd, st);
        st->step = 1;
        set_drawcursor(3);
        prompt_set(LOCATOR);
        return;
    case 'R': refpnt_key(); return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

void locator_click(HWND hwnd, CRIKPOSREC *st, LPARAM lp)
{
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    // The search is given the end records of this cricket; a click that misses leaves the choice
    // open.
    if (hit_objectoutline(p.x, p.y, SHP_CRICKETS, &r1, &r2, 1, &st->first, &st->last) != 1) return;
    positioning(hwnd, st, pnt{r1.x, r1.y});
}

int posproc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    CRIKPOSREC *st = pos;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE: {
        // Needs the points in st, so it comes before the record is freed.
        hide(hwnd, st);
        // Read before pos_mode is cleared, as moving() would be false for Move after that.
        int button = moving() ? 4 : 5;
        mode_free(st);
        pos = nullptr;
        pos_mode = 0;
        band_shown = 0;
        mode_finish(0, button);
        break;
    }
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN:
        if (st->step == 0)
            click(hwnd, st, lp);
        else
            locator_click(hwnd, st, lp);
        break;
    case WM_RBUTTONDOWN:
        if (st->step == 0) {
            give_up(hwnd, st);
            mode_end();
        } else {
            // In the locator choice the right button only goes back to positioning with the old
            // locator; a second one gives up the command.
            positioning(hwnd, st, st->locator);
        }
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTCURDONE:
        if (wp == 1)
            begin(hwnd, st);
        else
            mode_end();
        break;
    // A walk through the list that ends without a choice keeps the old locator.
    case WM_SELECTDONE: positioning(hwnd, st, wp == 1 ? selectmode_firstpoint() : st->locator); break;
    case WM_RESUMEMODE:
        if (st->step == 0) set_drawcursor(4);
        break;
    case WM_REDRAWMODE:
        // the repaint drew the cricket at its place and took the band away
        if (st->step == 0) {
            at_place(hwnd, st, 1);
            // Without this reset show would take the band for drawn and leave it off the screen.
            band_shown = 0;
            show(hwnd, st);
        }
        break;
    }
    return 1;
}

}  // namespace

int mp_movecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp, MODE_MOVECRIK);
    return posproc(hwnd, msg, wp, lp);
}

int mp_copycrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return start(hwnd, wp, MODE_COPYCRIK);
    return posproc(hwnd, msg, wp, lp);
}
