/*
 * Moves the DXF image interactively: an XOR copy of it follows the cursor, held at an anchor
 * point, until a click or typed distances fix its new place. mp_movedxf receives the mode's
 * messages and passes cursor points to follow, which turns them into an offset. The nodes stay
 * where they are until drop or adjust calls move_dxfimage, so leaving the mode any other way
 * changes nothing. The handlers share movedxf_state, which is null outside the mode, and
 * band_shown, which must match what is on the screen.
 */
#include <cmath>
#include <cstdlib>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/pick.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

struct MOVEDXFSTATE {
    int step;  // 0 positioning, 1 choosing the locator point
    // The band's offset from the nodes' stored positions, which do not change while the band
    // moves.
    double dx, dy;
    pnt anchor;  // the image point that follows the cursor
};

MOVEDXFSTATE *movedxf_state;
int band_shown;  // the XOR image is on the screen

const char MAIN_PROMPT[] = "POSITION DXF IMAGE    A (Adjust)    R (Reference)    L (Locator Point)";

void draw_rubber(HWND hwnd, MOVEDXFSTATE *st, int show)
{
    // In XOR the same call both draws and removes the image, so a second draw while it is shown
    // would wipe it. Removal works only with the dx and dy it was drawn with: hide the band,
    // change the offset, then show it again.
    if (band_shown == show) return;
    draw_band(hwnd, [st] { draw_dxfimage(st->dx, st->dy, 1, 0); });
    band_shown = show;
}

// The image point that follows the cursor: the first point of the first
// node that is not a text, else the first node's.
pnt first_anchor()
{
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        if (e->type == DXF_TEXT) continue;
        pnt p = {e->x1, e->y1};
        // An arc node stores its centre, which is not on the curve, so the arc's start point is
        // taken instead.
        if (e->type == DXF_ARC) {
            pnt c = p;
            ma_polarpnt(&p, &c, e->x2, e->angle1);
        }
        return p;
    }
    // Needs a list that is not empty; start_checks has ended the mode before this when it is.
    return pnt{dxf_list.head->x1, dxf_list.head->y1};
}

pnt mouse_point(LPARAM lp)
{
    pnt w = mouse_world(lp);
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

void follow(MOVEDXFSTATE *st, pnt p)
{
    // With the anchor at (100, 50) and the cursor at (130, 40) the offset is (30, -10). It is
    // worked out afresh from the anchor each time, so no error adds up over many mouse moves.
    st->dx = p.x - st->anchor.x;
    st->dy = p.y - st->anchor.y;
    show_wacomponents(p, refpnt, 0);
    show_wacomponents(p, st->anchor, 1);
}

// A point of the pick under the cursor: project points for a drop, DXF
// points for a locator.
int pick_point(LPARAM lp, int dxfonly, pnt *out)
{
    static const int ALL[SHP_NLISTS] = {0, 1, 2, 3, 4};
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    int hit = dxfonly ? find_pickobject(p.x, p.y, ALL, 0, &r1, &r2, 0, &index, 0, 1, 0, 0, nullptr, nullptr)
                      : find_pickobject(p.x, p.y, ALL, SHP_NLISTS, &r1, &r2, 0, &index, 1, 0, 1, 0, nullptr, nullptr);
    if (hit) *out = pnt{r1.x, r1.y};
    return hit;
}

void back_to_positioning(HWND hwnd, MOVEDXFSTATE *st)
{
    st->step = 0;
    set_drawcursor(4);
    prompt_set(MAIN_PROMPT);
    // The band returns with the offset it had, even when the anchor is new; the next mouse move
    // works out the offset for that anchor.
    draw_rubber(hwnd, st, 1);
    POINT c;
    if (pl_get_cursor_pos(&c)) pl_set_cursor_pos(c.x, c.y);
    place_cursor(hwnd, st->anchor.x, st->anchor.y);
}

void init_state(void *p)
{
    movedxf_state = (MOVEDXFSTATE *)p;
    band_shown = 0;
}

int start_checks(HWND, void *)
{
    if (!dxf_list.head) {
        mode_end();
        return 0;
    }
    return 1;
}

int start(HWND hwnd)
{
    static const MODESTART ms = {"mp_movedxf", sizeof(MOVEDXFSTATE), -1, -1, init_state, start_checks, 4,
                                 MAIN_PROMPT};
    int r = mode_prologue(hwnd, &ms, nullptr);
    // A mode that has already ended returns 1 and any other failure to run returns 0; in neither
    // case is the state below used.
    if (r != MODE_RUNNING) return r == MODE_ENDED;
    MOVEDXFSTATE *st = movedxf_state;
    dxf_shown = 1;
    set_fullredraw(1);
    st->step = 0;
    draw_band(hwnd, [] { draw_dxfimage(0, 0, 0, 1); });
    st->anchor = first_anchor();
    set_refpnt(st->anchor.x, st->anchor.y);
    pnt at = st->anchor;
    // When the cursor cannot be put on the anchor, the band starts from where the cursor is. If
    // that cannot be read either, at stays the anchor and the offset is zero.
    if (!place_cursor(hwnd, at.x, at.y)) {
        POINT c;
        if (pl_get_cursor_pos(&c) && pl_screen_to_client(hwnd, &c)) at = mouse_point(MAKELPARAM(c.x, c.y));
    }
    follow(st, at);
    draw_rubber(hwnd, st, 1);
    return 1;
}

void drop(HWND hwnd, MOVEDXFSTATE *st, LPARAM lp)
{
    pnt p = mouse_point(lp);
    draw_rubber(hwnd, st, 0);
    // With point snap on, a click must hit a point, whose exact position then replaces the mouse
    // point. A miss puts the band back at its old offset and positioning goes on.
    if (pointsnap_on && !pick_point(lp, 0, &p)) {
        draw_rubber(hwnd, st, 1);
        return;
    }
    follow(st, p);
    move_dxfimage(hwnd, st->dx, st->dy);
    mode_end();
}

void adjust(HWND hwnd, MOVEDXFSTATE *st)
{
    set_drawcursor(1);
    pnt at = {st->anchor.x + st->dx, st->anchor.y + st->dy};
    double along, across;
    wa_components(at.x, at.y, refpnt.x, refpnt.y, &along, &across);
    // The user sees distances from the reference point without sign, in units of dpsqr: with dpsqr
    // 12, an along of -36 is offered as 3.
    double h = std::fabs(along) / dpsqr, v = std::fabs(across) / dpsqr;
    draw_rubber(hwnd, st, 0);
    int answer = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft");
    // The mode can end while the command line waits for the numbers, and st must not be touched
    // after that.
    if (!mode_alive(st)) return;
    if (answer == 1) {
        pnt t;
        wa_offsetpnt(at.x, at.y, refpnt.x, refpnt.y, h, v, &t.x, &t.y);
        // The offset runs from the anchor's stored place, not from the band, so it replaces dx and
        // dy and does not add to them.
        move_dxfimage(hwnd, t.x - st->anchor.x, t.y - st->anchor.y);
    }
    if (mode_alive(st)) mode_end();
}

void keydown(HWND hwnd, MOVEDXFSTATE *st, int key)
{
    if (st->step == 0 && key == 'A') {
        adjust(hwnd, st);
    } else if (st->step == 0 && key == 'R') {
        toolbar_press(0, 5);
        mode_start(MODE_REFPNT, 0);
    } else if (st->step == 0 && key == 'L') {
        // The band goes away so that the locator is picked on the image at its stored place; the
        // new anchor is then in the same coordinates as the nodes.
        draw_rubber(hwnd, st, 0);
        st->step = 1;
        set_drawcursor(3);
        prompt_set("SELECT LOCATOR POINT");
    } else {
        // While a locator is being chosen, A, R and L also end up here as ordinary command keys.
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
    }
}

}  // namespace

void shift_dxfnodes(double dx, double dy)
{
    for (DXFENT *e = dxf_list.head; e; e = e->next) {
        e->x1 += dx, e->y1 += dy;
        // Only a line has a second place in x2 and y2. Elsewhere they hold sizes or angles, which
        // a shift must leave alone.
        if (e->type == DXF_LINE) e->x2 += dx, e->y2 += dy;
    }
}

void move_dxfimage(HWND, double dx, double dy)
{
    shift_dxfnodes(dx, dy);
    request_redraw(0, 0);
}

int mp_movedxf(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the null test, because the state does not exist until start has run.
    if (msg == WM_STARTMODE) return start(hwnd);
    MOVEDXFSTATE *st = movedxf_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        movedxf_state = nullptr;
        band_shown = 0;
        mode_finish(-1, -1);
        break;
    case WM_MOUSEMOVE:
        if (st->step == 0) {
            pnt p = mouse_point(lp);
            track_planwindow(p.x, p.y);
            draw_rubber(hwnd, st, 0);
            follow(st, p);
            draw_rubber(hwnd, st, 1);
        } else {
            pnt p = mouse_world(lp);
            track_planwindow(p.x, p.y);
        }
        break;
    case WM_LBUTTONDOWN:
        if (st->step == 0) {
            drop(hwnd, st, lp);
        } else {
            pnt p;
            if (pick_point(lp, 1, &p)) {
                st->anchor = p;
                back_to_positioning(hwnd, st);
            }
        }
        break;
    case WM_RBUTTONDOWN:
        if (st->step == 0) {
            // A right click while positioning gives up the move with the nodes unchanged. While
            // choosing a locator it only goes back, keeping the old anchor.
            draw_rubber(hwnd, st, 0);
            mode_end();
        } else {
            back_to_positioning(hwnd, st);
        }
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_RESUMEMODE:
        if (st->step == 0) set_drawcursor(4);
        break;
    case WM_REDRAWMODE:
        // The redraw has already wiped the band. Without clearing the flag first, draw_rubber
        // would take it as still shown and draw nothing.
        band_shown = 0;
        if (st->step == 0) draw_rubber(hwnd, st, 1);
        break;
    }
    return 1;
}
