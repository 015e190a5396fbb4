/*
 * Makes a mirrored copy of the current cricket and hands over to Move to place it. The axis comes
 * from a clicked cricket edge, an edge found by walking the list, an arrow key or a typed angle,
 * and all of them end in mirror. That calls mirrorcrik_doit, which reflects and checks the points
 * before anything is appended. The mode's record mir lives from the start message to WM_ENDMODE,
 * so st has to be tested with mode_alive after a call that may have ended the mode.
 */
#include <cstdlib>

#include "crickets/crikcopy.h"
#include "crickets/crikkind.h"
#include "crickets/movecrik.h"
#include "edit/copyroof.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "view/hit.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/redraw.h"

namespace {

const char *const AXIS = "SELECT CRICKET EDGE FOR MIRROR AXIS (F2 to walk thru list) or Arrow Keys or A (Angle)";

// End records of the cricket being mirrored; the record after last is looked at for the cricket's
// kind.
struct MIRRORREC {
    SHPREC first, last;
};
MIRRORREC *mir;

int start_checks(HWND, void *)
{
    if (!need_current_section() || crik_maxreached('F', 0) || shp_listempty(SHP_CRICKETS)) {
        mode_end();
        return 0;
    }
    return 1;
}

void begin(MIRRORREC *st)
{
    if (ret_endpnts(SHP_CRICKETS, &st->first, &st->last) != 0) {
        mode_end();
        return;
    }
    set_drawcursor(3);
    prompt_set(AXIS);
}

// Mirrors across a1-a2; on success Move takes over to place the new cricket.
void mirror(HWND hwnd, MIRRORREC *st, pnt a1, pnt a2)
{
    int done = mirrorcrik_doit(hwnd, a1, a2, &st->last);
    // Ended under one of the mirror's messages: no move follows.
    if (!mode_alive(st)) return;
    // Mirror ends whether or not a copy was stored, and st must not be used from here on. Only a
    // stored copy goes on to Move.
    mode_end();
    if (!done) return;
    help_context = 264;
    toolbar_press(1, 4);
    mode_start(MODE_MOVECRIK, 2);
}

// The axis through the cricket's point farthest in direction a (degrees,
// drawing frame), running at a + 90.
void side_axis(HWND hwnd, MIRRORREC *st, double a)
{
    pnt pts[7];
    int n = shp_getpoly(SHP_CRICKETS, pts, cur_cricket);
    if (n <= 0) {
        mode_end();
        return;
    }
    // Distances are measured from the first point, which stands with 0 unless another lies
    // farther. For corners (0,0), (10,0), (10,5), (0,5) and direction 0 they are 0, 10, 10 and 0;
    // the first 10 wins, so the axis is the upright line x = 10 and the image lies from 10 to 20.
    pnt far = pts[0];
    double best = 0.0;
    for (int i = 1; i < n; i++) {
        double d = ma_projlen(&pts[0], &pts[i], a);
        if (d > best) best = d, far = pts[i];
    }
    double along = ma_mod360(a + 90.0);
    pnt a1, a2;
    // One ray each way from the point gives two well separated ends, and the pair fixes the axis.
    ma_rayend(&far, along, &a1);
    ma_rayend(&far, ma_oppangle(along), &a2);
    mirror(hwnd, st, a1, a2);
}

// An arrow key: the side in the working frame, turned into the drawing.
void arrow(HWND hwnd, MIRRORREC *st, int key)
{
    double a = key == VK_RIGHT ? 0.0 : key == VK_UP ? 90.0 : key == VK_LEFT ? 180.0 : 270.0;
    wa_toworldangle(&a);
    side_axis(hwnd, st, a);
}

void typed_angle(HWND hwnd, MIRRORREC *st)
{
    double a = 0.0;
    int answer = cmdline_getnum(hwnd, "MIRROR ANGLE:", &a, "degrees");
    // The mode may have ended while the question was open, so this test comes before st or the
    // prompt is touched.
    if (!mode_alive(st)) return;
    // Giving up the question does not give up the command; the axis can still be chosen another
    // way.
    if (answer != 1) {
        prompt_set(AXIS);
        return;
    }
    ma_normangle(&a);
    wa_toworldangle(&a);
    side_axis(hwnd, st, a);
}

void click(HWND hwnd, MIRRORREC *st, LPARAM lp)
{
    static const int CRICKETS[] = {SHP_CRICKETS};
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    // A click that hits no cricket edge is ignored and the mode goes on waiting.
    if (!find_pickobject(p.x, p.y, CRICKETS, 1, &r1, &r2, 1, &index, 0, 0, 0, 0, nullptr, nullptr)) return;
    mirror(hwnd, st, pnt{r1.x, r1.y}, pnt{r2.x, r2.y});
}

void keydown(HWND hwnd, MIRRORREC *st, int key)
{
    switch (key) {
    // The chosen edge comes back later as WM_SELECTDONE.
    case VK_F2: selectmode_start(SHP_CRICKETS, 1, 0); return;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: arrow(hwnd, st, key); return;
    case 'A': typed_angle(hwnd, st); return;
    default: do_cmdkey(hwnd, key, refpnt.x, refpnt.y); return;
    }
}

}  // namespace

int mirrorcrik_doit(HWND hwnd, pnt a1, pnt a2, const SHPREC *last)
{
    HCURSOR was = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    pnt pts[7];
    int n = shp_getpoly(SHP_CRICKETS, pts, cur_cricket);
    SHPREC sep;
    double code = -2.0;
    // The copy takes over the kind code from the separator behind the source's last point; without
    // a separator the default above stands.
    if (f_get_rec(SHP_CRICKETS, last->next, &sep) >= 0 && sep.x == SEP_X) code = sep.y;
    MIRAXIS ax;
    mirror_axis(&a1, &a2, &ax);
    int ok = n > 0;
    // Stops at the first point that cannot be mirrored, and ok then keeps the whole copy from
    // being written.
    for (int i = 0; ok && i < n; i++) ok = mir_pnt(&pts[i], ax.m, ax.c, ax.a);
    // Nothing is written for an image that would reach below 0.
    if (!ok || !store_pointsok(pts, n)) {
        pl_set_cursor(was);
        return 0;
    }
    crik_drawpoints(hwnd, pts, n, 0.0, 0.0, 0);
    crik_appendcopy(pts, n, code, 20);
    pl_set_cursor(was);
    request_redraw(0, 0);
    return 1;
}

int mp_mirrorcrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_mirrorcrik", sizeof(MIRRORREC), 0, 6, nullptr, start_checks, 0, nullptr};
        if (mode_prologue(hwnd, &ms, (void **)&mir) != MODE_RUNNING) return 1;
        // With no current cricket one is asked for first, and begin runs when WM_SELECTCURDONE
        // reports success.
        if (cur_cricket == -1)
            selectcur_start(SHP_CRICKETS, 1);
        else
            begin(mir);
        return 1;
    }
    MIRRORREC *st = mir;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE:
        mode_free(st);
        // Cleared after the record is freed, so that late messages return at the null test above.
        mir = nullptr;
        mode_finish(0, 6);
        break;
    case WM_MOUSEMOVE: track_planmouse(lp); break;
    case WM_LBUTTONDOWN: click(hwnd, st, lp); break;
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTCURDONE:
        if (wp == 1)
            begin(st);
        else
            mode_end();
        break;
    case WM_SELECTDONE:
        if (wp == 1) {
            SHPREC r1, r2;
            selectmode_getfirst(&r1);
            selectmode_getsecond(&r2);
            mirror(hwnd, st, pnt{r1.x, r1.y}, pnt{r2.x, r2.y});
        } else {
            // Leaving the walk through the edges without a choice ends Mirror as a whole.
            mode_end();
        }
        break;
    }
    return 1;
}
