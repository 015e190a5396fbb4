/*
 * Restores one section's shape file and then brings the rest into line with it: box, change marks,
 * lists, immediate drawing and finally snap points. A failed restore ends the sequence before any
 * of that. Callers pick the optional parts in a SHAPESTEP and pass the drawing as a callback.
 */
#include "project/undo_shapestep.h"

#include <strings.h>
#include <vector>

#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "edit/sectmove.h"
#include "model/section.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/sectdraw.h"
#include "view/symbols.h"

int shape_step(const UNDOSHP &shp, int undo, const SHAPESTEP &how, const std::function<void()> &draw)
{
    if (!undoredo_shpfile(shp.file, shp.before, shp.after, undo)) return 0;
    if (how.box) undo_setextents(shp.file, how.box->xmin, how.box->ymin, how.box->xmax, how.box->ymax);
    mark_named_sect_changed(shp.file);
    if (how.parent) mark_named_parent_changed(shp.file);
    // The lists and selection belong to the current section, so a step in another section leaves
    // them alone.
    if (how.reset != RESET_NONE && strcasecmp(shp.file, cur_section) == 0) {
        if (how.reset == RESET_ITEMS) {
            cur_area = -1;
            giline_fillitems();
        } else {
            cur_cricket = -1;
            giline_fillcrickets();
        }
    }
    begin_drawing(hwnd_main);
    draw_refpnt();
    draw();
    draw_refpnt();
    end_drawing(hwnd_main);
    if (how.snap) calc_helplinepnts(0);
    return 1;
}

int undo_clamp(int32_t n, int max) { return n < 0 ? 0 : (n > max ? max : n); }
