// Mirror Section (mode 34): the axis is an outline edge, or the line
// through the outline's extreme point across an arrow key's or a typed
// direction; the reflected copy is then placed with Move.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "edit/copyroof.h"
#include "edit/sectguards.h"
#include "edit/undodraw.h"
#include "model/arcs.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/transform.h"

namespace {

// Carries no data; the mode needs the record so that mode_alive can be asked whether this run
// still lasts.
struct MIRRORREC {
    int unused;
};

MIRRORREC *mirror_state;

void init_state(void *p) { mirror_state = (MIRRORREC *)p; }

int start_checks(HWND, void *)
{
    if (!need_current_section() || sect_maxreached()) {
        mode_end();
        return 0;
    }
    return 1;
}

void do_mirror(HWND hwnd, pnt p1, pnt p2)
{
    // A local copy is kept because WM_ENDMODE sets mirror_state to null, and the mode may end
    // inside copy_roof.
    MIRRORREC *st = mirror_state;
    int r = copy_roof(hwnd, 1, &p1, &p2);
    // Ended under one of the copy's messages: no move follows.
    if (!mode_alive(st)) return;
    if (r == 1) {
        begin_drawing(hwnd);
        draw_refpnt();
        undo_draw_contents(PART_OUTLINE, 1);
        draw_refpnt();
        end_drawing(hwnd);
    }
    // This mode is closed before the move mode starts. If the copy did not succeed, it just ends
    // and no move follows.
    mode_end();
    if (r != 1) return;
    mark_sect_changed(1);
    help_context = 223;
    toolbar_press(1, 4);
    mode_start(MODE_MOVEROOF, 0);
}

// The axis across the drawing direction d (working frame) through the
// outline's extreme point that way.
void mirror_across(HWND hwnd, double d)
{
    // The axis stands at right angles to the direction: the left key gives 180, so the axis runs
    // at 270. Both angles are then turned from the working frame to the world frame, in which the
    // outline is searched and the rays are drawn.
    double along = d, axis = ma_mod360(d + 90.0);
    wa_toworldangle(&along);
    wa_toworldangle(&axis);
    pnt e, p1, p2;
    if (!find_extremepnt(&e, along)) {
        mode_end();
        return;
    }
    // Two rays in opposite directions from the extreme point give the two ends of an axis through
    // it.
    ma_rayend(&e, axis, &p1);
    ma_rayend(&e, ma_oppangle(axis), &p2);
    do_mirror(hwnd, p1, p2);
}

void keydown(HWND hwnd, int key)
{
    switch (key) {
    case VK_LEFT: mirror_across(hwnd, 180.0); return;
    case VK_RIGHT: mirror_across(hwnd, 0.0); return;
    case VK_UP: mirror_across(hwnd, 90.0); return;
    case VK_DOWN: mirror_across(hwnd, 270.0); return;
    // The walk through the edges reports its result later, as WM_SELECTDONE.
    case VK_F2: selectmode_start(WALK_OUTLINE, 1, 0); return;
    case 'A': {
        double angle = 0.0;
        int answer = cmdline_getnum(hwnd, "MIRROR ANGLE:", &angle, "degrees");
        // The mode can end while the prompt is open; in that case there is nothing left to close.
        if (!mode_alive(mirror_state)) return;
        if (answer != 1) {
            mode_end();
            return;
        }
        mirror_across(hwnd, ma_mod360(angle));
        return;
    }
    default: do_cmdkey(hwnd, key, 0.0, 0.0); return;
    }
}

void leftbutton(HWND hwnd, LPARAM lp)
{
    POINT p = split_lparam(lp);
    static const int KINDS[] = {SHP_OUTLINE};
    SHPREC r1{}, r2{};
    int index = -1;
    // A click that hits no outline edge is ignored and the mode waits for another.
    if (!find_pickobject(p.x, p.y, KINDS, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
    do_mirror(hwnd, pnt{r1.x, r1.y}, pnt{r2.x, r2.y});
}

}  // namespace

// Finds the outline point lying farthest in the given direction, by projecting each candidate's
// offset from the first point. At angle 0, points with x of 10, 40 and 25 project to 0, 30 and 15,
// so the second wins. The first point stands unless another projects beyond it, and a tie keeps
// the earlier one. Returns 0 for an empty outline.
int find_extremepnt(pnt *out, double angle)
{
    std::vector<pnt> e;
    int head = f_ret_head(SHP_OUTLINE);
    SHPREC r;
    if (head == -1 || f_get_rec(SHP_OUTLINE, head, &r) == -1) return 0;
    do e.push_back({r.x, r.y});
    while (e.size() < 200 && f_next_rec(SHP_OUTLINE, &r) != -1);
    *out = e[0];
    double best = 0.0;
    for (size_t i = 1; i < e.size(); i++) {
        pnt cand = e[i];
        // For an arc the middle of the curve is the candidate, as it can reach farther than the
        // end points. The marker is followed by the centre and the end point; an arc closing the
        // outline ends at the first point.
        if (e[i].x == ARC_MARKER || e[i].x == ARC_MARKER_ALL) {
            if (i + 1 >= e.size()) break;
            pnt end = i + 2 < e.size() ? e[i + 2] : e[0];
            arc_midpnt(&cand, e[i - 1], e[i + 1], end, e[i].y == ARC_LEFT);
            // With the loop's own step this passes over the centre, which is not on the outline: a
            // marker at 3 is followed by index 5.
            i += 1;  // on at the arc's end point
        }
        double d = ma_projlen(&e[0], &cand, angle);
        if (d > best) {
            *out = cand;
            best = d;
        }
    }
    return 1;
}

int mp_mirrorroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        MODESTART ms = {"mp_mirrorroof", sizeof(MIRRORREC), 0, 8, init_state, start_checks, 3,
                        "SELECT SHAPE EDGE FOR MIRROR AXIS (F2 to walk thru list) or Arrow Keys or A (Angle)"};
        mode_prologue(hwnd, &ms, nullptr);
        return 1;
    }
    if (!mirror_state) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(mirror_state);
        mirror_state = nullptr;
        mode_finish(0, 8);
        break;
    case WM_MOUSEMOVE:
        track_planmouse(lp);
        break;
    case WM_LBUTTONDOWN: leftbutton(hwnd, lp); break;
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_KEYDOWN: keydown(hwnd, (int)wp); break;
    case WM_SELECTDONE:
        // The two records picked are the ends of the chosen edge and become the axis; any other
        // result ends the mode.
        if (wp == 1) {
            SHPREC a, b;
            selectmode_getfirst(&a);
            selectmode_getsecond(&b);
            do_mirror(hwnd, pnt{a.x, a.y}, pnt{b.x, b.y});
        } else {
            mode_end();
        }
        break;
    }
    return 1;
}
