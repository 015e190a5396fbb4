/*
 * Fills one area list from the section's drains or from the straight edges of its outline. The
 * command wrapper opens the drawing bracket and calls one of the two adding functions, which check
 * the guards, take the before-snapshot, append and draw the areas, and record a single undo step.
 * Low and high areas exclude each other, so a run is refused while the opposite list has entries.
 * A refusal or a reached limit is left in the shared pending text, which the wrapper shows only
 * after the bracket is closed.
 */
#include "edit/lowall.h"

#include <memory>
#include <string>

#include "edit/addarea.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "model/hlplist.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/screen.h"

namespace {

// A refusal or the limit, said once the drawing bracket is closed.
std::string pending;

// The guards both runs share; the object count of the list in *count.
// 1 to go on.
int guards(int list, int empty, int *count)
{
    if (list == SHP_HIGHAREAS && !shp_listempty(SHP_AREAS)) {
        pending = "WARNING: Only low areas may be defined for this section.";
        return 0;
    }
    if (list == SHP_AREAS && !shp_listempty(SHP_HIGHAREAS)) {
        pending = "WARNING: Only high areas may be defined for this section.";
        return 0;
    }
    // No drains or no outline stops the run without a message, since pending stays empty.
    if (empty) return 0;
    int n = shp_polycount(list);
    *count = n < 0 ? 0 : n;
    if (*count >= ADDAREA_MAXAREAS) {
        pending = areas_limittext();
        return 0;
    }
    return 1;
}

// Snapshot and the emptied other list: the start of a run that stores.
int begin_store(UNDO_LOWALL *u, int list)
{
    mark_sect_changed(1);
    // The snapshot precedes the clearing below and the appending that follows, so it holds both
    // lists as they were.
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    shp_clearlist(list == SHP_AREAS ? SHP_HIGHAREAS : SHP_AREAS);
    return recording;
}

void append_area(int list, const pnt *pts, int n)
{
    EDGEPROPS edge;
    edgeprops_default(&edge);
    // shp_lastrec is asked again for each record, so every point lands after the one before it and
    // the separator comes last.
    for (int i = 0; i < n; i++) addto_shplist_full(list, pts[i].x, pts[i].y, 0, edge, shp_lastrec(list), -1);
    addto_shplist_full(list, SEP_X, SEP_CLOSED, 0, edge, shp_lastrec(list), -1);
}

// One edge area from a to b: drawn, stored, recorded and numbered.
void edge_area(UNDO_LOWALL *u, int list, pnt a, pnt b)
{
    scr_wline(a.x, a.y, b.x, b.y);
    pnt pts[2] = {a, b};
    append_area(list, pts, 2);
    // The record's arrays hold UNDO_MAXOBJS edges; the ends of further edges are stored in the
    // list but not here.
    if (u->n < UNDO_MAXOBJS) {
        u->start[u->n] = a;
        u->end[u->n] = b;
    }
    u->n++;
    draw_areanumber(a, b, list);
}

// Returns 1 only when there is no project or no current section. A refusal inside the adding
// functions still gives 0; it shows up as the pending message and as the missing redraw request.
int run(HWND hwnd, int list, int drains)
{
    if (!need_project()) return 1;
    if (!need_current_section()) return 1;
    HCURSOR old = drains ? nullptr : pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    prompt_set(drains ? "Lowing All Drains..." : list == SHP_AREAS ? "Lowing All Edges..." : "Highing All Edges...");
    cur_area = -1;
    giline_selitem();
    // Text left from an earlier run would otherwise be shown again at the end of this one.
    pending.clear();
    begin_drawing(hwnd);
    draw_refpnt();
    int r = drains ? addarea_alldrains(SHP_AREAS) : addarea_alledges(list);
    draw_refpnt();
    end_drawing(hwnd);
    reopen_cursect(0);
    giline_fillitems();
    prompt_set("");
    if (old) pl_set_cursor(old);
    if (!pending.empty()) error_box(pending.c_str());
    if (r == 1) request_redraw(0, 0);
    return 0;
}

}  // namespace

int addarea_alldrains(int list)
{
    int count = 0;
    SHPREC d;
    int empty = f_get_rec(SHP_DRAINS, f_ret_head(SHP_DRAINS), &d) == -1;
    if (!guards(list, empty, &count)) return 0;
    std::unique_ptr<UNDO_LOWALL> u(new UNDO_LOWALL());
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int recording = begin_store(u.get(), list);
    u->what = 0;
    for (;;) {
        pnt p{d.x, d.y};
        append_area(list, &p, 1);
        draw_areanumber(p, pnt{-1.0, -1.0}, list);
        count++;
        u->n++;
        // The next drain is fetched before the limit is tested, so the message appears only when a
        // drain is left over. Room for the first area is assured by the guards.
        if (f_next_rec(SHP_DRAINS, &d) == -1) break;
        if (count >= ADDAREA_MAXAREAS) {
            pending = areas_limittext();
            break;
        }
    }
    record_shapestep(8, u.get(), UNDO_LOWALL_SIZE, recording, undo_lowall_encode);
    pl_set_cursor(old);
    return 1;
}

// Walks the outline and makes one area per straight edge, skipping arcs. An outline of four
// corners without arcs gives three edges in the loop and the fourth, back to the first point,
// after it.
int addarea_alledges(int list)
{
    int count = 0;
    SHPREC r;
    int empty = f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &r) == -1;
    if (!guards(list, empty, &count)) return 0;
    std::unique_ptr<UNDO_LOWALL> u(new UNDO_LOWALL());
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int recording = begin_store(u.get(), list);
    u->what = list == SHP_AREAS ? 1 : 2;
    set_drawclass(DRAW_LOWAREA, 1);
    pnt first{r.x, r.y}, prev = first;
    int arc = 0, closing = 1, full = 0;
    while (f_next_rec(SHP_OUTLINE, &r) != -1) {
        if (r.x == ARC_MARKER || r.x == ARC_MARKER_ALL) {
            arc = 1;
            // A closing arc ends the outline with its centre.
            if (f_next_rec(SHP_OUTLINE, &r) == -1) {
                closing = 0;
                break;
            }
            continue;
        }
        pnt p{r.x, r.y};
        // This point is the end of an arc: no area is made, and the next straight edge starts from
        // here.
        if (arc) {
            prev = p;
            arc = 0;
            continue;
        }
        if (count >= ADDAREA_MAXAREAS) {
            full = 1;
            break;
        }
        edge_area(u.get(), list, prev, p);
        count++;
        prev = p;
    }
    // The closing edge is straight only if the walk did not end in an arc. When the arc's centre
    // is the last record, arc is still 1 here and no area is added.
    if (!full && closing && !arc) {
        if (count < ADDAREA_MAXAREAS)
            edge_area(u.get(), list, prev, first);
        else
            full = 1;
    }
    calc_helplinepnts(0);
    // The step is recorded even when the limit cut the run short, so the areas already added can
    // be undone.
    record_shapestep(8, u.get(), UNDO_LOWALL_SIZE, recording, undo_lowall_encode);
    pl_set_cursor(old);
    if (full) pending = areas_limittext();
    return 1;
}

int low_alldrains(HWND hwnd) { return run(hwnd, SHP_AREAS, 1); }

int lowhigh_alledges(HWND hwnd, int list) { return run(hwnd, list, 0); }
