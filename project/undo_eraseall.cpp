// Undo and redo of Erase All: the section's drains, items and crickets, the
// project's annotations and its help lines come back together, whichever
// parts the command erased.
#include <strings.h>

#include "model/hlplist.h"
#include "model/section.h"
#include "model/undo.h"
#include "project/undo_many.h"
#include "project/undo_shapestep.h"
#include "services/drawing.h"
#include "view/redraw.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/annot.h"
#include "view/annotundo.h"
#include "view/helplines.h"

namespace {

// The erased parts as the files stand: drawn (draw 1) or erased. The
// section is made current for it when it is not.
void draw_erased(const UNDO_ERASEALL &r, int draw)
{
    const int32_t *e = r.erased;
    int parts = (e[ERASED_DRAINS] == 1 ? PART_DRAINS : 0) | (e[ERASED_ITEMS] == 1 ? PART_ITEMS : 0) |
                (e[ERASED_CRICKETS] == 1 ? PART_CRICKETS : 0);
    if (parts) {
        int entered = strcasecmp(r.file, cur_section) != 0;
        if (!entered || enter_sect(0, r.file)) {
            begin_drawing(hwnd_main);
            draw_refpnt();
            undo_draw_contents(parts, draw);
            draw_refpnt();
            end_drawing(hwnd_main);
            if (entered) leave_sect(0);
        }
    }
    int mode = draw ? DRAWMODE_DRAW : DRAWMODE_ERASE;
    if (e[ERASED_DIMS] == 1) {
        draw_allannots(ANNOT_DIMENSION, mode);
        set_showannot(-1, 1, -1);
    }
    if (e[ERASED_NOTES] == 1) {
        draw_allannots(ANNOT_NOTE, mode);
        set_showannot(1, -1, -1);
    }
    if (e[ERASED_ARROWS] == 1) {
        draw_allannots(ANNOT_ARROW, mode);
        set_showannot(-1, -1, 1);
    }
    if (e[ERASED_HELPLINES] == 1) {
        begin_drawing(hwnd_main);
        draw_refpnt();
        draw_helplines(draw);
        draw_refpnt();
        end_drawing(hwnd_main);
        if (helpline_list) show_helplines = 1;
    }
}

}  // namespace

void undoredo_eraseall(const unsigned char *rec, int len, int undo)
{
    auto r = undo_decoded(rec, len, UNDO_ERASEALL_SIZE, undo_eraseall_decode);
    if (!r) return;
    if (undo != 1) draw_erased(*r, 0);
    // Without the shape file nothing else moves.
    if (!undoredo_shpfile(r->file, r->shp_before, r->shp_after, undo)) return;
    undoredo_dimenfile(r->dim_before, r->dim_after, undo);
    undoredo_helplinesfile(r->hlp_before, r->hlp_after, undo);
    mark_named_sect_changed(r->file);
    if (strcasecmp(r->file, cur_section) == 0) {
        cur_area = -1;
        giline_fillitems();
        cur_cricket = -1;
        giline_fillcrickets();
    }
    if (undo == 1) draw_erased(*r, 1);
    if (r->erased[ERASED_ITEMS] == 1 || r->erased[ERASED_HELPLINES] == 1) calc_helplinepnts(0);
}
