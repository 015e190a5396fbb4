/*
 * Spreads the one-point objects of the item list into several points, measured from the first
 * object, which must itself be a single point. After the guards it walks the list inside the
 * callback given to areaedit_store, hands later one-point objects to explow_point, and gathers the
 * old and new points in one undo record. The list's objects are then redrawn under a wait cursor.
 */
#include <memory>

#include "edit/areaside.h"
#include "edit/panelgrid.h"
#include "edit/sectguards.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "view/sectdraw.h"

int explow(HWND hwnd)
{
    if (!need_project()) return 0;
    if (!need_zeroworkingangle()) {
        mode_end();
        return 0;
    }
    if (!need_current_section()) return 0;
    double w;
    if (!section_panelwidth("explow", &w)) return 0;
    double x2 = 2.0 * w * dpsqr;
    int list = ret_itemlist();
    SHPREC first, sep;
    if (f_get_rec(list, f_ret_head(list), &first) == -1 || first.x == SEP_X) return 0;
    sep = first;
    // The record after the first point must be a separator, so a first object of two or more
    // points ends the command before anything is stored.
    if (f_next_rec(list, &sep) == -1 || sep.x != SEP_X) return 0;
    pnt origin{first.x, first.y};

    std::unique_ptr<UNDO_EXPAREAS> rec(new UNDO_EXPAREAS());
    int ended = 0;
    areaedit_store(
        &rec->shp,
        [&] {
            sep.y = SEP_CLOSED;
            f_put_rec(list, sep.index, &sep);
            // Each later object of one point: its separator closed, the
            // point expanded; what it inserts lies before the separator
            // the walk goes on from.
            SHPREC r = sep;
            while (f_next_rec(list, &r) != -1) {
                if (r.x == SEP_X) continue;
                SHPREC p = r, s = r;
                if (f_next_rec(list, &s) == -1) {
                    ended = 1;
                    break;
                }
                r = s;
                // An object of two or more points stays as it is; the walk runs on to its
                // separator.
                if (s.x != SEP_X) {
                    while (r.x != SEP_X && f_next_rec(list, &r) != -1) {
                    }
                    continue;
                }
                s.y = SEP_CLOSED;
                f_put_rec(list, s.index, &s);
                pnt out[4];
                int n = explow_point(list, origin, p, x2, out);
                // A point past UNDO_MAXOBJS is still expanded in the list, but gets no entry in
                // the record.
                if (n > 1 && rec->n < UNDO_MAXOBJS) {
                    rec->counts[rec->n] = n;
                    rec->before[rec->n] = pnt{p.x, p.y};
                    for (int i = 0; i < n; i++) rec->after[rec->n][i] = out[i];
                    rec->n++;
                }
                // The separator is read afresh by its index, because insertions before it may have
                // changed its links since s was copied.
                if (f_get_rec(list, s.index, &r) == -1) break;
            }
            HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
            int objects[SHP_MAXOBJECTS];
            int count = shp_polylist(list, objects);
            draw_band(hwnd, [&] {
                for (int i = 0; i < count; i++) draw_objectpolyline(list, objects[i], '1');
            });
            pl_set_cursor(cursor);
        },
        28, UNDO_EXPAREAS_SIZE, [&](unsigned char *bytes) { undo_expareas_encode(rec.get(), bytes); });
    return ended ? 0 : 1;
}
