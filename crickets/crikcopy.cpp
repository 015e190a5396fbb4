/*
 * Draws a cricket's closed outline at an offset, and appends a finished cricket to the shape list
 * together with an undo record.
 */
#include "crickets/crikcopy.h"

#include <cstdio>
#include <memory>

#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "output/device.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/drawclass.h"
#include "view/screen.h"

void crik_drawpoints(HWND hwnd, const pnt *pts, int n, double dx, double dy, int band, int erase)
{
    if (n <= 0) return;
    draw_band(hwnd, [=] {
        if (band) {
            set_drawclass(DRAW_CONTRAST, 1);
            scr_xormode(1);
        } else {
            draw_refpnt();
            set_drawclass(erase ? DRAW_BACKGROUND : DRAW_CRICKET, 1);
        }
        for (int i = 0; i < n; i++) {
            // The remainder closes the outline: with n = 4 the last side runs from point 3 to
            // point 0.
            const pnt &a = pts[i], &b = pts[(i + 1) % n];
            scr_wline(a.x + dx, a.y + dy, b.x + dx, b.y + dy);
        }
        if (!band) draw_refpnt();
    });
}

void crik_appendcopy(const pnt *pts, int n, double code, int undokind)
{
    std::unique_ptr<UNDO_COPYCRIK> u(new UNDO_COPYCRIK());
    cur_cricket = -1;
    // Must come before the first addto_shplist, or the "before" snapshot would already hold the
    // new cricket.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    for (int i = 0; i < n; i++) addto_shplist(SHP_CRICKETS, pts[i].x, pts[i].y, shp_lastrec(SHP_CRICKETS), -1);
    addto_shplist(SHP_CRICKETS, -2.0, code, shp_lastrec(SHP_CRICKETS), -1);
    crik_cache_valid = 0;
    int list[SHP_MAXOBJECTS];
    int k = shp_polylist(SHP_CRICKETS, list);
    // The points were appended at the end, so the last polygon listed becomes the current cricket.
    if (k > 0) cur_cricket = list[k - 1];
    giline_fillcrickets();
    giline_selcricket();
    mark_sect_changed(1);
    crik_cache_valid = 0;
    if (!recording) return;
    // -1 marks a failed second snapshot: the record is still encoded, but only so that
    // delete_undofiles can remove its files.
    recording = snap_shpfile(u->shp.after) ? 1 : -1;
    snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
    u->n = n < UNDO_CRIKPNTS ? n : UNDO_CRIKPNTS;
    for (int i = 0; i < u->n; i++) u->pts[i] = pts[i];
    unsigned char bytes[UNDO_COPYCRIK_SIZE];
    undo_copycrik_encode(u.get(), bytes);
    if (recording == 1) addto_undo(undokind, bytes, UNDO_COPYCRIK_SIZE);
    else delete_undofiles(undokind, bytes, UNDO_COPYCRIK_SIZE);
}
