// Undo and redo of single points of the section outline, an item or a
// cricket: removed, moved and added. The section box comes back with them.
#include "model/undo.h"
#include "model/undo_shape.h"
#include "project/undo_shapestep.h"
#include "output/device.h"
#include "view/drawclass.h"

namespace {

// Drawing class of the object a point belongs to; -1 for none.
int point_class(int32_t what, int outline_code, int item_code, int cricket_code)
{
    // The codes are parameters because the records number their objects differently: 0 is the
    // outline when a point is erased or added, but 1 when one is adjusted, where 0 is a drain.
    if (what == outline_code) return DRAW_SHAPE;
    if (what == item_code) return DRAW_LOWAREA;
    if (what == cricket_code) return DRAW_CRICKET;
    return -1;
}

}  // namespace

void undoredo_erasepnt(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_DELPNT_SIZE, undo_delpnt_decode);
    if (!r) return;
    const UNDO_BOX *box = undo == 1 ? &r->box_before : &r->box_after;
    // A change of the outline also marks the parent section; a point removed from an item does
    // not.
    int outline = r->what == 0;
    shape_step(r->shp, undo, {RESET_NONE, outline, 1, box}, [&] {
        int cls = point_class(r->what, 0, 1, -1);
        if (cls < 0) return;
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(cls, draw);
            if (!before) {
                // With the point gone its two neighbours are joined by one straight segment,
                // whatever figure stood there before.
                undo_seg(r->prev, r->next);
            } else if (outline && r->centre_gone) {
                // The removed point was itself the centre of an arc, so the old figure is one arc
                // from prev to next and not two sides meeting at the point.
                undo_arc(r->marker1, r->prev, r->centre1, r->next);
            } else {
                // The two sides are chosen separately: an arc that ended at the point uses marker1
                // and centre1, one that started there marker2 and centre2. An item has straight
                // sides here whatever the flags hold.
                if (outline && r->endarc_gone) undo_arc(r->marker1, r->prev, r->centre1, r->removed);
                else undo_seg(r->prev, r->removed);
                if (outline && r->startarc_gone) undo_arc(r->marker2, r->removed, r->centre2, r->next);
                else undo_seg(r->removed, r->next);
            }
        });
    });
}

void undoredo_adjust(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_ADJPNT_SIZE, undo_adjpnt_decode);
    if (!r) return;
    const UNDO_BOX *box = undo == 1 ? &r->box_before : &r->box_after;
    // A moved drain (0) or cricket (3) leaves the snap points alone; the outline (1) and an item
    // (2) rebuild them.
    SHAPESTEP how = {RESET_NONE, r->what == 1, r->what == 1 || r->what == 2, box};
    shape_step(r->shp, undo, how, [&] {
        undo_swapstates(undo, [&](int before, int draw) {
            const pnt &p = before ? r->old_pt : r->new_pt;
            const pnt &c1 = before ? r->old_c1 : r->new_c1;
            const pnt &c2 = before ? r->old_c2 : r->new_c2;
            // A drain is handled before point_class, which knows just 1 to 3 here and would return
            // -1 for it, so that nothing would be drawn.
            if (r->what == 0) {
                undo_pen(DRAW_DRAIN, draw);
                draw_pointmark(&p);
                return;
            }
            int cls = point_class(r->what, 1, 2, 3);
            if (cls < 0) return;
            undo_pen(cls, draw);
            // pcase tells which neighbours a and b exist and whether each side is straight or an
            // arc, so that just the figures touching the moved point are redrawn.
            switch (r->pcase) {
            case 0: undo_chain(&p, 1, 0); break;
            case 1: undo_seg(r->a, p); break;
            case 2:
                undo_seg(r->a, p);
                undo_seg(p, r->b);
                break;
            case 3:
                undo_seg(r->a, p);
                undo_arc(r->marker1, p, c1, r->b);
                break;
            case 4:
                undo_arc(r->marker1, r->a, c1, p);
                undo_seg(p, r->b);
                break;
            // The moved point is the centre here: both ends stay, and p takes the place that c1
            // has in the other arc cases.
            case 5: undo_arc(r->marker1, r->a, p, r->b); break;
            case 6:
                undo_arc(r->marker1, r->a, c1, p);
                undo_arc(r->marker2, p, c2, r->b);
                break;
            default: break;
            }
        });
    });
}

void undoredo_addpnt(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_ADDPNT_SIZE, undo_addpnt_decode);
    if (!r) return;
    const UNDO_BOX *box = undo == 1 ? &r->box_before : &r->box_after;
    shape_step(r->shp, undo, {RESET_NONE, r->what == 0, 1, box}, [&] {
        int cls = point_class(r->what, 0, 1, -1);
        // This test stands inside the callback, so a record with an unknown object or ins still
        // gets its file, box and marks back.
        if (cls < 0 || r->ins < 0 || r->ins > 2) return;
        undo_swapstates(undo, [&](int before, int draw) {
            undo_pen(cls, draw);
            if (before) {
                undo_seg(r->prev, r->next);
            } else if (r->ins == 2) {
                // With ins 2 the added point is the centre of an arc from prev to next; with 0 or
                // 1 it is a corner between two straight segments.
                undo_arc(r->marker, r->prev, r->added, r->next);
            } else {
                undo_seg(r->prev, r->added);
                undo_seg(r->added, r->next);
            }
        });
    });
}
