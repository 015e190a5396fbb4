// Undo and redo of drains, items and low and high areas inside one section.
#include "model/undo.h"
#include "model/undo_shape.h"
#include "project/undo_shapestep.h"
#include "view/drawclass.h"

namespace {

// Kinds 1 and 9: the object erased or added, drawn when shown is 1.
void draw_object(const UNDO_OBJ &r, int shown)
{
    // The count comes from the record, so it is held to the length of pts before a point is read.
    // With a count of 0 the shape file is still restored and just the drawing is left out.
    int n = undo_clamp(r.n, UNDO_OBJPNTS);
    if (n == 0) return;
    switch (r.object) {
    case 0: undo_drain(r.pts[0], r.type, shown); break;
    case 1: undo_item(r.pts, n, r.type, r.state, shown); break;
    case 2:
        undo_pen(DRAW_CRICKET, shown);
        undo_chain(r.pts, undo_clamp(r.n, UNDO_CRIKPNTS), 1);
        break;
    default: break;
    }
}

// Chooses what shape_step refreshes besides the file: an item resets the item list, a cricket the
// cricket list, a drain neither. Erase passes snap_items_only 1 and rebuilds the snap points for
// items alone; add passes 0 and rebuilds them for whatever object was added.
SHAPESTEP object_step(const UNDO_OBJ &r, int snap_items_only)
{
    SHAPESTEP how = {RESET_NONE, 0, 0, nullptr};
    if (r.object == 1) how.reset = RESET_ITEMS;
    if (r.object == 2) how.reset = RESET_CRICKETS;
    how.snap = snap_items_only ? r.object == 1 : 1;
    return how;
}

}  // namespace

// Undoing an erase brings the object back, so it is shown when undo is 1; undoredo_additem decodes
// the same record layout with the sense reversed.
void undoredo_eraseobj(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_OBJ_SIZE, undo_obj_decode);
    if (!r) return;
    shape_step(r->shp, undo, object_step(*r, 1), [&] { draw_object(*r, undo == 1); });
}

void undoredo_additem(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_OBJ_SIZE, undo_obj_decode);
    if (!r) return;
    SHAPESTEP how = object_step(*r, 0);
    // object_step gives a drain no reset, so an added drain gets the item reset here and cur_area
    // is cleared when its section is current.
    if (how.reset == RESET_NONE) how.reset = RESET_ITEMS;
    shape_step(r->shp, undo, how, [&] { draw_object(*r, undo != 1); });
}

void undoredo_addarea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_ADDAREA_SIZE, undo_addarea_decode);
    if (!r) return;
    int w = r->what;
    // These sub-kinds are drawn as one segment from p[0] to p[1]. A high area is the low one plus
    // 10: 3 is a low area on an edge, 13 a high area on an edge, as the labels in kind_label show.
    // Of the others, 20 alone draws a figure.
    int segment = w == 1 || w == 3 || w == 4 || w == 11 || w == 13 || w == 14;
    SHAPESTEP how = {RESET_ITEMS, 0, segment || w == 20, nullptr};
    shape_step(r->shp, undo, how, [&] {
        undo_pen(DRAW_LOWAREA, undo != 1);
        if (segment) undo_seg(r->p[0], r->p[1]);
        if (w != 20) return;
        if (r->shape == 1) undo_chain(r->p, 1, 0);
        else if (r->shape == 2) undo_seg(r->p[0], r->p[1]);
        else undo_chain(r->p, 4, 1);
    });
}

void undoredo_manualarea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_MANUALAREA_SIZE, undo_manualarea_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_LOWAREA, draw);
            undo_chain(before ? r->before : r->after, 4, 1);
        });
    });
}

void undoredo_openclosearea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_OPENCLOSE_SIZE, undo_openclose_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        // For any other state the file still comes back, but no segment is touched. With -2, redo
        // gives closed 1 and draws the segment from last to first, while undo gives 0 and blanks
        // it; -3 works the other way round.
        if (r->state != -2 && r->state != -3) return;
        // Undo restores the other state than the one the command set.
        int closed = (r->state == -2) == (undo != 1);
        undo_pen(DRAW_LOWAREA, closed);
        undo_seg(r->last, r->first);
    });
}

void undoredo_orientarea(const unsigned char *rec, int len, int undo)
{
    // The record is read as a bare shape prefix, so it is decoded directly, with the same null and
    // length test that undo_decoded makes.
    if (!rec || len < UNDOSHP_SIZE) return;
    UNDOSHP s;
    undoshp_decode(rec, &s);
    shape_step(s, undo, {RESET_NONE, 0, 0, nullptr}, [] {});
}

void undoredo_edgeprops(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_EDGEPROPS_SIZE, undo_edgeprops_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 0, nullptr}, [] {});
}

void undoredo_lowall(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_LOWALL_SIZE, undo_lowall_decode);
    if (!r) return;
    // With what 0, the step on drains, there are no segments to draw and the snap points are left
    // as they are.
    int edges = r->what == 1 || r->what == 2;
    shape_step(r->shp, undo, {RESET_ITEMS, 0, edges, nullptr}, [&] {
        if (!edges) return;
        undo_pen(DRAW_LOWAREA, undo != 1);
        for (int i = 0; i < undo_clamp(r->n, UNDO_MAXOBJS); i++) undo_seg(r->start[i], r->end[i]);
    });
}

void undoredo_moveitem(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_MOVEITEM_SIZE, undo_moveitem_decode);
    if (!r) return;
    int n = undo_clamp(r->n, UNDO_OBJPNTS);
    pnt moved[UNDO_OBJPNTS];
    // The record keeps the old points and one offset, so the new place is worked out here: a point
    // at (10, 5) with dx 3 and dy -2 was moved to (13, 3).
    for (int i = 0; i < n; i++) moved[i] = {r->pts[i].x + r->dx, r->pts[i].y + r->dy};
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_item(before ? r->pts : moved, n, r->type, r->code, draw);
        });
    });
}

void undoredo_autoarea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_AUTOAREA_SIZE, undo_autoarea_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_LOWAREA, draw);
            if (before) undo_chain(r->before, undo_clamp(r->n_before, 4), 1);
            else undo_chain(r->after, undo_clamp(r->n_after, 4), 1);
        });
    });
}

void undoredo_eaarea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_EDGEADJ_SIZE, undo_edgeadj_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_LOWAREA, draw);
            // Each side has its own count and state, as the command may change both. State -3
            // passes 0 as the last argument; it is also the state for which a redo in
            // undoredo_openclosearea blanks the segment from last to first.
            if (before) undo_chain(r->before, undo_clamp(r->n_before, UNDO_OBJPNTS), r->state_before != -3);
            else undo_chain(r->after, undo_clamp(r->n_after, UNDO_OBJPNTS), r->state_after != -3);
        });
    });
}

void undoredo_copyitem(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_COPYITEM_SIZE, undo_copyitem_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_ITEMS, 0, 1, nullptr},
               [&] { undo_item(r->pts, undo_clamp(r->n, UNDO_OBJPNTS), r->type, r->code, undo != 1); });
}

void undoredo_dualarea(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_DUALADJ_SIZE, undo_dualadj_decode);
    if (!r) return;
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_LOWAREA, draw);
            // Entries 0 and 1 hold the state before the command and 2 and 3 the state after it, so
            // before 1 walks k = 0, 1 and before 0 walks k = 2, 3.
            for (int k = before ? 0 : 2, end = k + 2; k < end; k++)
                undo_chain(r->pts[k], undo_clamp(r->n[k], UNDO_OBJPNTS), r->state[k] != -3);
        });
    });
}

void undoredo_expandareas(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_EXPAREAS_SIZE, undo_expareas_decode);
    if (!r) return;
    int n = undo_clamp(r->n, UNDO_MAXOBJS);
    shape_step(r->shp, undo, {RESET_NONE, 0, 1, nullptr}, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(DRAW_LOWAREA, draw);
            for (int i = 0; i < n; i++) {
                // Before the command each entry is a single point; after it the entry has up to 4
                // points and its own count.
                if (before) undo_chain(&r->before[i], 1, 0);
                else undo_chain(r->after[i], undo_clamp(r->counts[i], 4), 1);
            }
        });
    });
}
