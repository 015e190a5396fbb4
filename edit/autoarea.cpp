/*
 * Fits the current dot, line or rectangle to the panel grid of the section and stores the result
 * as one undo step. The mode acts at once on a current area, otherwise it first asks for one and
 * goes on when the select-current answer arrives. When the command repeats, each fit clears the
 * current area and starts the selection again, until a refusal or a cancelled choice ends the
 * mode. The state pointer also shows whether the mode is running.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "edit/areaside.h"
#include "edit/autoarea.h"
#include "edit/panelgrid.h"
#include "model/outline.h"
#include "model/reclist.h"
#include "model/undo.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "view/drawclass.h"
#include "view/screen.h"

namespace {

int *auto_state;  // the item list

void init_state(void *p) { auto_state = (int *)p; }

int start_checks(HWND hwnd, void *p)
{
    // The shared checks come first, and they have already ended the mode when they fail, so this
    // only passes the 0 on.
    if (!adjust_startchecks(hwnd, p)) return 0;
    *(int *)p = ret_itemlist();
    if (shp_listempty(*(int *)p)) {
        mode_end();
        return 0;
    }
    return 1;
}

void fit(HWND hwnd)
{
    // Any refusal ends the command, even a repeating one.
    if (adjauto(hwnd, *auto_state) != 0) {
        mode_end();
        return;
    }
    if (is_repeatcmd(MODE_AUTOAREA, -1) != 1) {
        mode_end();
        return;
    }
    // Without this the next round would still have the area just fitted as its current one.
    cur_area = -1;
    giline_selitem();
    selectcur_start(*auto_state, 0);
}

int start(HWND hwnd)
{
    MODESTART ms = {"mp_autoarea", sizeof(int), 0, 9, init_state, start_checks, 0, nullptr};
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    if (cur_area == -1) selectcur_start(*auto_state, 1);
    else fit(hwnd);
    return 1;
}

// Closed loop of the points in the pen of that class.
void loop(const pnt *p, int n, int cls)
{
    set_drawclass(cls, 1);
    // The modulo joins the last point to the first. A dot gives one line from the point to itself,
    // and n 0 draws nothing.
    for (int i = 0; i < n; i++) scr_wline(p[i].x, p[i].y, p[(i + 1) % n].x, p[(i + 1) % n].y);
}

}  // namespace

int mp_autoarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the null test, because the state does not exist until the start has run.
    if (msg == WM_STARTMODE) return start(hwnd);
    if (!auto_state) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: adjust_commonmsg(msg, lp); break;
    case WM_ENDMODE:
        mode_free(auto_state);
        // Cleared after freeing so that later messages stop at the null test.
        auto_state = nullptr;
        mode_finish(0, 9);
        break;
    case WM_SELECTCURDONE:
        if (wp == 1) fit(hwnd);
        else mode_end();
        break;
    }
    return 1;
}

// Returns 0 when fitted or when there is no current area, 33 when refused; nothing is written
// before all the checks have passed.
int adjauto(HWND hwnd, int list)
{
    if (cur_area == -1) return 0;
    double w;
    if (!section_panelwidth("adjauto", &w)) return 33;
    pnt p[SHP_MAXOBJPOINTS];
    int n = shp_getpoly(list, p, cur_area);
    const char *refusal = nullptr;
    if (n == -1) refusal = list == SHP_AREAS ? "ERROR(adjauto): Low area not found." : "ERROR(adjauto): High area not found.";
    else if ((n != 1 && n != 2 && n != 4) || !shp_isnotpolyline(list, cur_area))
        refusal = "ERROR(adjauto): Area is not a dot, line or rectangle.";
    else if (n == 2 && p[0].x != p[1].x && p[0].y != p[1].y)
        refusal = "ERROR(adjauto): Line is not horizontal or vertical.";
    else if (n == 4) {
        // The sides are compared exactly: each must share an x or a y between its ends. The last
        // pair is the closing side.
        static const int SIDES[4][2] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
        for (auto &s : SIDES)
            if (p[s[0]].x != p[s[1]].x && p[s[0]].y != p[s[1]].y)
                refusal = "ERROR(adjauto): Rectangle is not vertical & horizontal.";
    }
    if (refusal) {
        error_box(refusal);
        return 33;
    }
    // Sorts p itself, so the undo record and the erasing below use the sorted order too.
    if (n == 4) sort_rectcorners(&p[0], &p[1], &p[2], &p[3]);
    pnt lo, hi;  // where the low and the high grid values come from
    if (n == 1) {
        lo = hi = p[0];
    } else if (n == 2) {
        // The first end counts as the larger when equal.
        int ylow = p[1].y <= p[0].y, xlow = p[1].x <= p[0].x;
        // For (2, 5) and (2, 1) both indexes are 1, giving lo (2, 1) and hi (2, 5).
        lo = {p[xlow].x, p[ylow].y};
        hi = {p[1 - xlow].x, p[1 - ylow].y};
    } else {
        lo = {p[1].x, p[0].y};
        hi = {p[3].x, p[2].y};
    }
    cache_section(0);
    // Each call adjusts its coordinate in place. A dot starts with lo and hi equal, but they are
    // snapped separately and so can part into a rectangle.
    int changed = snap_panelgrid(&lo.y, GRID_LOWY, w) + snap_panelgrid(&hi.y, GRID_HIGHY, w) +
                  snap_panelgrid(&lo.x, GRID_LOWX, w) + snap_panelgrid(&hi.x, GRID_HIGHX, w);
    pnt c[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};

    std::unique_ptr<UNDO_AUTOAREA> rec(new UNDO_AUTOAREA());
    rec->n_before = n;
    for (int i = 0; i < n && i < 4; i++) rec->before[i] = p[i];
    areaedit_store(
        &rec->shp,
        [&] {
            if (changed > 0) replace_polypnts_unique(list, c, cur_area);
            pnt now[SHP_MAXOBJPOINTS];
            // The count is read back instead of taken as four, since the stored area may have kept
            // its old points.
            int k = shp_getpoly(list, now, cur_area);
            draw_band(hwnd, [&] {
                draw_refpnt();
                // The old outline is painted over before the new one is drawn, so lines they share
                // stay visible.
                loop(p, n, DRAW_BACKGROUND);
                loop(now, k, DRAW_LOWAREA);
                draw_refpnt();
            });
            // Filled in during the change, in time for the encoding that areaedit_store does
            // afterwards.
            rec->n_after = k;
            for (int i = 0; i < k && i < 4; i++) rec->after[i] = now[i];
        },
        13, UNDO_AUTOAREA_SIZE, [&](unsigned char *bytes) { undo_autoarea_encode(rec.get(), bytes); });
    return 0;
}
