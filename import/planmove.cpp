// Move Plan Image (mode 66): a locator point picked on the image, then
// dragged with a rubber line to where it belongs, or placed by typed
// distances from the reference point.
#include <cstdlib>

#include "import/planimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "import/planprops.h"
#include "import/planwindow.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

// While step is 1 the rubber line is on the screen from anchor to anchor + (dx, dy). Whoever
// changes these fields must draw the line once before, to erase it, and once after.
struct MOVEPLANSTATE {
    int step;  // 0 choosing the locator point, 1 positioning
    double dx, dy;
    pnt anchor;
};
MOVEPLANSTATE *mvp_state;

void band(HWND hwnd, MOVEPLANSTATE *st)
{
    pnt a = st->anchor, b = {st->anchor.x + st->dx, st->anchor.y + st->dy};
    draw_band(hwnd, [a, b] { xor_line(a.x, a.y, b.x, b.y, 1); });
}

// Both adjustments work from refpnt, not from the anchor, and the second takes the result of the
// first.
pnt target_point(LPARAM lp)
{
    pnt w = mouse_world(lp);
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

void follow(HWND hwnd, MOVEPLANSTATE *st, LPARAM lp)
{
    pnt p = target_point(lp);
    track_planwindow(p.x, p.y);
    show_wacomponents(p, refpnt, 0);
    show_wacomponents(p, st->anchor, 1);
    // Erases with the old dx, dy; changing them first would leave the old line behind.
    band(hwnd, st);
    st->dx = p.x - st->anchor.x;
    st->dy = p.y - st->anchor.y;
    band(hwnd, st);
}

void take_locator(HWND hwnd, MOVEPLANSTATE *st, LPARAM lp)
{
    pnt p = mouse_world(lp);
    // With point snap on, a click that finds no existing point is ignored and step stays 0.
    if (pointsnap_on && !pick_existingpoint(lp, &p)) return;
    st->anchor = p;
    st->dx = st->dy = 0.0;
    st->step = 1;
    set_drawcursor(4);
    prompt_set("POSITION PLAN IMAGE    A (Adjust)    R (Reference)");
    band(hwnd, st);
    place_cursor(hwnd, p.x, p.y);
}

void drop(HWND hwnd, MOVEPLANSTATE *st, LPARAM lp)
{
    pnt p = target_point(lp);
    // The line is taken off before the pick. A pick that fails puts it back and the drag goes on.
    band(hwnd, st);
    if (pointsnap_on && !pick_existingpoint(lp, &p)) {
        band(hwnd, st);
        show_wacomponents(p, refpnt, 0);
        show_wacomponents(p, st->anchor, 1);
        return;
    }
    // The redraw that follows the move must not bring the line back.
    st->step = 0;
    // The image moves by the locator's own travel: an anchor at (200, 150) dropped at (260, 130)
    // gives (60, -20).
    move_planimage(hwnd, p.x - st->anchor.x, p.y - st->anchor.y);
    mode_end();
}

// Typed distances from the reference point along and across the working
// angle.
void adjust(HWND hwnd, MOVEPLANSTATE *st)
{
    set_drawcursor(1);
    pnt at = {st->anchor.x + st->dx, st->anchor.y + st->dy};
    band(hwnd, st);
    st->step = 0;
    // Copied because the mode may end while the distances are being asked for, and st must not be
    // read after that.
    pnt anchor = st->anchor;
    int ok = ask_refoffset(hwnd, &at);
    // If the mode has ended meanwhile, the typed distances are dropped and the image stays put.
    if (!mode_alive(st)) return;
    if (ok) move_planimage(hwnd, at.x - anchor.x, at.y - anchor.y);
    if (mode_alive(st)) mode_end();
}

void keydown(HWND hwnd, MOVEPLANSTATE *st, int key)
{
    if (st->step == 1 && key == 'A') {
        adjust(hwnd, st);
    } else if (st->step == 1 && key == 'R') {
        toolbar_press(0, 5);
        mode_start(MODE_REFPNT, 0);
    } else {
        do_cmdkey(hwnd, key, st->step == 0 ? 0.0 : refpnt.x, st->step == 0 ? 0.0 : refpnt.y);
    }
}

}  // namespace

// Shifts extents and offsets alike, so the size is kept and a later place_planimage lands on the
// same spot: a dx of 60 on a fresh placement takes xmin from 100 to 160, and 100 + offx is 160
// too.
void move_planimage(HWND hwnd, double dx, double dy)
{
    plan_place.offx += dx;
    plan_place.offy += dy;
    plan_place.xmax += dx;
    plan_place.xmin += dx;
    plan_place.ymax += dy;
    plan_place.ymin += dy;
    plan_shown = 1;
    plan_bgcache.dirty = 1;
    plan_changed = 1;
    prepare_planredraw(1);
    full_redraw(hwnd);
    update_scrollbars(1, 1);
}

int mp_moveplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the test of mvp_state, since the state is created here.
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_moveplan", sizeof(MOVEPLANSTATE), -1, -1, nullptr, planimage_startcheck, 4,
                                     "SELECT LOCATOR POINT"};
        mode_prologue(hwnd, &ms, (void **)&mvp_state);
        return 1;
    }
    MOVEPLANSTATE *st = mvp_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        // Cleared along with the free, so that messages arriving later stop at the null test
        // above.
        mvp_state = nullptr;
        mode_finish(-1, -1);
        break;
    case WM_MOUSEMOVE:
        if (st->step == 0) {
            pnt p = mouse_world(lp);
            track_planwindow(p.x, p.y);
        } else {
            follow(hwnd, st, lp);
        }
        break;
    case WM_LBUTTONDOWN:
        if (st->step == 0)
            take_locator(hwnd, st, lp);
        else
            drop(hwnd, st, lp);
        break;
    case WM_RBUTTONDOWN:
        // Only step 1 has a line to erase; drawing at step 0 would leave a stray one.
        if (st->step == 1) band(hwnd, st);
        mode_end();
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_RESUMEMODE: set_drawcursor(4); break;
    case WM_REDRAWMODE:
        // The repaint has wiped the line, so a single drawing brings it back.
        if (st->step == 1) band(hwnd, st);
        break;
    }
    return 1;
}
