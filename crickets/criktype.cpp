// Change Cricket Type (mode 63): the current cricket between its normal
// and its Tandem pre-cut variant. To Tandem its derived points are rebuilt
// with the pre-cut geometry; back to normal only the code changes.
#include "crickets/criktype.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "crickets/crikgeom.h"
#include "crickets/crikkind.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "edit/undodraw.h"
#include "import/planwindow.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

// Rewrites the current cricket's records in place, so the cricket keeps its number and its point
// count. mp_chngcriktype takes the mode messages and runs chngcriktype_doit, which reads the
// points, asks, builds the new points in a copy and has them checked before it writes. The undo
// snapshot must come before the first record is put, and finish_step closes the step after the
// last. The flag below is set while the mode runs and tells whether it still has to be ended.
int criktype_running;

pnt mid(pnt a, pnt b) { return pnt{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// 1 when the turn from first->second to first->third exceeds 180 degrees.
int side_flag(pnt first, pnt second, pnt third)
{
    // Adding 360 before fmod keeps the difference from going negative. Directions 350 to second
    // and 10 to third give 20 and flag 0; 10 and 350 give 340 and flag 1.
    double d = std::fmod(ma_angle(&first, &third) - ma_angle(&first, &second) + 360.0, 360.0);
    return d > 180.0 ? 1 : 0;
}

// The Tandem geometry of a normal cricket of the code over its points p
// (in stored order); the new point count, 0 for a code without one.
int tandem_points(int code, pnt *p)
{
    // The cases map the stored point order to the argument order of calc_crikpnts. Points passed
    // as &p[i] can be changed in place; those passed through a local change only if copied back
    // below the call.
    pnt o3, o4, o5, m;
    switch (code) {
    case 2: calc_crikpnts('Q', &p[2], &p[0], &p[1], nullptr, nullptr, nullptr, side_flag(p[2], p[0], p[1])); return 3;
    case 4: calc_crikpnts('L', &p[0], &p[2], &p[1], nullptr, nullptr, nullptr, side_flag(p[0], p[2], p[1])); return 3;
    case 5:
        m = mid(p[0], p[2]);
        o3 = p[0];
        o4 = p[2];
        calc_crikpnts('W', &p[1], &m, &o3, &o4, nullptr, nullptr, 0);
        p[0] = o3;
        p[2] = o4;
        return 3;
    case 6:
        // o3 and o4 both start from p[1], but only o3 and o5 go back, so o4 is a working value.
        o3 = p[1];
        o4 = p[1];
        o5 = p[3];
        calc_crikpnts('F', &p[0], &p[2], &o3, &o4, &o5, nullptr, 0);
        p[1] = o3;
        p[3] = o5;
        return 4;
    case 7:
        o3 = p[3];
        calc_crikpnts('4', &p[0], &p[1], &o3, &p[2], nullptr, nullptr, 0);
        p[3] = o3;
        return 4;
    case 10: {
        // Copies shield the four corners: whatever the call does to them is dropped, and only p[1]
        // and p[4] can move.
        pnt a = p[0], b = p[5], c = p[3], d = p[2];
        calc_crikpnts('S', &a, &b, &p[1], &c, &d, &p[4], 0);
        return 6;
    }
    case 11:
        m = mid(p[1], p[2]);
        o3 = p[1];
        o4 = p[2];
        calc_crikpnts('Y', &p[0], &p[3], &o3, &o4, &m, nullptr, 0);
        p[1] = o3;
        p[2] = o4;
        return 4;
    case 12: calc_crikpnts('4', &p[2], &p[3], &p[1], &p[0], nullptr, nullptr, 0); return 4;
    case 13: {
        pnt a = p[0], b = p[4], c = p[2], d = p[3];
        calc_crikpnts('X', &a, &b, &p[1], &c, &d, nullptr, 0);
        return 5;
    }
    default: return 0;
    }
}

void draw_crik(HWND hwnd, const pnt *p, int n, int draw)
{
    begin_drawing(hwnd);
    draw_refpnt();
    undo_pen(DRAW_CRICKET, draw);
    undo_chain(p, n, 1);
    draw_refpnt();
    end_drawing(hwnd);
}

void finish_step(UNDO_CRIKTYPE *u, int recording)
{
    crik_cache_valid = 0;
    mark_sect_changed(1);
    record_shapestep(15, u, UNDO_CRIKTYPE_SIZE, recording, undo_criktype_encode);
    request_redraw(0, 0);
}

}  // namespace

void chngcriktype_doit(HWND hwnd)
{
    int n = cur_cricket;
    pnt p[CRIK_MAXPOINTS + 1];
    int count = shp_getpoly(SHP_CRICKETS, p, n);
    int first = shp_polystart(SHP_CRICKETS, n);
    if (count <= 0 || first == -1) return;
    // The records of the cricket and its separator, in order.
    int index[CRIK_MAXPOINTS + 1];
    SHPREC sep;
    int k = 0;
    if (f_get_rec(SHP_CRICKETS, first, &sep) == -1) return;
    // On leaving the loop sep holds the separator itself, which is later rewritten with the new
    // code. The bound on k keeps index within its array.
    while (sep.x != SEP_X && k < CRIK_MAXPOINTS) {
        index[k++] = sep.index;
        if (f_next_rec(SHP_CRICKETS, &sep) == -1) return;
    }
    // index[i] and p[i] must describe the same point, so a missing separator or a differing count
    // ends the command before the question.
    if (sep.x != SEP_X || k != count) return;
    // The separator's y is the negated code: -56 reads as 56, the Tandem form of 6.
    int code = (int)std::lround(-sep.y);
    bool tandem = is_tandemcode(code);
    char text[120];
    snprintf(text, sizeof text,
             tandem ? "About to change Tandem Pre-Cut cricket %d to a normal cricket."
                    : "About to change normal cricket %d to a Tandem Pre-Cut cricket.",
             n);
    int answer = pl_message_box(nullptr, text, "Change Cricket Type", MB_OKCANCEL | MB_TASKMODAL);
    pl_update_window(hwnd);
    if (answer != IDOK) return;
    pnt q[CRIK_MAXPOINTS + 1];
    for (int i = 0; i < count; i++) q[i] = p[i];
    int newcount = count;
    if (!tandem) {
        newcount = tandem_points(code, q);
        // A code outside the table has no pre-cut variant to build.
        if (newcount == 0 || newcount > count || !store_pointsok(q, count)) return;
    }
    std::unique_ptr<UNDO_CRIKTYPE> u(new UNDO_CRIKTYPE());
    // The snapshot has to hold the section as it was, so it is taken before any f_put_rec.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) return;
    u->n_before = count;
    u->n_after = newcount;
    for (int i = 0; i < count && i < UNDO_CRIKPNTS; i++) u->before[i] = p[i];
    for (int i = 0; i < count && i < UNDO_CRIKPNTS; i++) u->after[i] = q[i];
    if (tandem) {
        // Adding 50 to the negated code lowers the code by 50: -56 becomes -6. The points stay as
        // they are.
        sep.y += 50.0;
        f_put_rec(SHP_CRICKETS, sep.index, &sep);
    } else {
        draw_crik(hwnd, p, count, 0);
        for (int i = 0; i < count; i++) {
            // q began as a copy of p, so exact comparison finds just the points the geometry
            // moved.
            if (q[i].x == p[i].x && q[i].y == p[i].y) continue;
            SHPREC r;
            // Reading the record again keeps its other fields when x and y are replaced.
            if (f_get_rec(SHP_CRICKETS, index[i], &r) == -1) continue;
            r.x = q[i].x;
            r.y = q[i].y;
            f_put_rec(SHP_CRICKETS, r.index, &r);
        }
        sep.y -= 50.0;
        f_put_rec(SHP_CRICKETS, sep.index, &sep);
        draw_crik(hwnd, q, count, 1);
    }
    finish_step(u.get(), recording);
}

int mp_chngcriktype(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_STARTMODE:
        if (!crik_start_oncurrent(hwnd, "mp_chngcriktype", 7, &criktype_running)) return 1;
        chngcriktype_doit(hwnd);
        // The flag is tested again because the mode may have ended while the question was open.
        if (criktype_running) mode_end();
        return 1;
    case WM_SELECTCURDONE:
        if (wp == 1) chngcriktype_doit(hwnd);
        if (criktype_running) mode_end();
        return 1;
    case WM_MOUSEMOVE: track_planwindow_mouse(lp); return 1;
    case WM_ENDMODE:
        // A repeated end message stops here, so mode_finish runs once for each start.
        if (!criktype_running) return 1;
        criktype_running = 0;
        mode_finish(0, 7);
        return 1;
    default: return 1;
    }
}
