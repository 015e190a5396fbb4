// Storing a moved item or its copy, each one undo step.
#include <cstring>
#include <memory>

#include "edit/itemundo.h"
#include "edit/movearea.h"
#include "model/pointcheck.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "modes/giline.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "view/redraw.h"

namespace {

// The object's points at the state's offset; 0 when one would be negative.
int moved_points(const MOVEAREAREC *st, pnt *out)
{
    for (int i = 0; i < st->count; i++) out[i] = pnt{st->pts[i].x + st->dx, st->pts[i].y + st->dy};
    return store_pointsok(out, st->count);
}

// The value of the separator that ends the object (a one-point area's
// orientation, an area's open or closed state), -2.0 when unreadable.
double object_sep(const MOVEAREAREC *st)
{
    SHPREC next;
    if (f_get_rec(st->list, st->last.index, &next) != -1 && f_next_rec(st->list, &next) != -1 && next.x == SEP_X)
        return next.y;
    return -2.0;
}

}  // namespace

int movearea_end(HWND, MOVEAREAREC *st)
{
    pnt moved[MOVEAREA_MAXPOINTS];
    if (!moved_points(st, moved)) return 0;
    std::unique_ptr<UNDO_MOVEITEM> u(new UNDO_MOVEITEM());
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    SHPREC rec;
    if (f_get_rec(st->list, st->first.index, &rec) != -1) {
        for (int i = 0; i < st->count; i++) {
            rec.x = moved[i].x;
            rec.y = moved[i].y;
            f_put_rec(st->list, rec.index, &rec);
            if (f_next_rec(st->list, &rec) == -1 || rec.x == -2.0) break;
        }
    }
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->type = st->itemtype;
    u->code = !st->closed || object_sep(st) == SEP_OPEN ? -3 : -2;
    u->n = st->count;
    u->dx = st->dx;
    u->dy = st->dy;
    memcpy(u->pts, st->pts, sizeof(pnt) * (size_t)st->count);
    record_shapestep(11, u.get(), UNDO_MOVEITEM_SIZE, recording, undo_moveitem_encode);
    request_redraw(0, 0);
    return 1;
}

int copyarea_end(HWND, MOVEAREAREC *st)
{
    pnt moved[MOVEAREA_MAXPOINTS];
    if (!moved_points(st, moved)) return 0;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // A polyline item is stored open; any other object keeps the source's
    // value: an orientation, or an area left open stays open.
    double sep = st->count > 1 && !st->closed ? SEP_OPEN : object_sep(st);
    cur_area = -1;
    std::unique_ptr<UNDO_COPYITEM> u(new UNDO_COPYITEM());
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    for (int i = 0; i < st->count; i++) addto_shplist(st->list, moved[i].x, moved[i].y, shp_lastrec(st->list), -1);
    EDGEPROPS edge;
    edgeprops_default(&edge);
    addto_shplist_full(st->list, -2.0, sep, st->itemtype, edge, shp_lastrec(st->list), -1);
    int numbers[SHP_MAXOBJECTS + 1];
    int n = shp_polylist(st->list, numbers);
    cur_area = n > 0 ? numbers[n - 1] : -1;
    giline_fillitems();
    giline_selitem();
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->type = st->itemtype;
    u->code = st->count > 1 && sep == SEP_OPEN ? -3 : -2;
    u->n = st->count;
    memcpy(u->pts, moved, sizeof(pnt) * (size_t)st->count);
    record_shapestep(22, u.get(), UNDO_COPYITEM_SIZE, recording, undo_copyitem_encode);
    pl_set_cursor(old);
    if (st->dx == 0.0 && st->dy == 0.0) error_box("WARNING: Copy of item now exists in same place as original.");
    request_redraw(0, 0);
    return 1;
}
