// Closing an area item: the closing choice, the last segments, the store
// with its undo step, and the next item or the end.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "edit/addroof.h"
#include "edit/itemundo.h"
#include "model/pointcheck.h"
#include "edit/polyarea.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/redraw.h"
#include "view/screen.h"

namespace {

enum { CLOSE_OPEN = 5 };

// The closing choice: preset (taken when it is offered) or asked on the
// prompt line; -1 after Cancel. *corner gets the right-angle corner.
int closing_choice(HWND hwnd, POLYAREAREC *st, pnt *corner)
{
    const char *caps[4];
    int kinds[4], nc = 0;
    int preset = st->preset;
    st->preset = CLOSE_ASK;
    if (st->def.geom == ITEMGEOM_POLYLINE) {
        if (preset != CLOSE_ASK) return CLOSE_OPEN;
        caps[nc] = "&Open";
        kinds[nc++] = CLOSE_OPEN;
    } else {
        caps[nc] = "&Sloped";
        kinds[nc++] = CLOSE_SLOPED;
        if (st->count > 2) {
            caps[nc] = "&Horizontal";
            kinds[nc++] = CLOSE_HORIZONTAL;
            caps[nc] = "&Vertical";
            kinds[nc++] = CLOSE_VERTICAL;
            if (calc_rightcorner(st->pts, st->count, corner, 1)) {
                caps[nc] = "&Right Angle";
                kinds[nc++] = CLOSE_RIGHTANGLE;
            }
        }
    }
    for (int i = 0; i < nc; i++)
        if (kinds[i] == preset) return preset;
    int i = cmdline_choice(hwnd, "CLOSE:", caps, nc);
    if (i < 0 || i >= nc) return -1;
    // A polyline item takes any answer but Cancel as Open.
    return st->def.geom == ITEMGEOM_POLYLINE ? CLOSE_OPEN : kinds[i];
}

// Applies the choice to the points and draws the closing segments; 0 when
// a moved first point would be negative (nothing changed then).
int apply_choice(HWND hwnd, POLYAREAREC *st, int choice, pnt corner)
{
    pnt *t = st->pts;
    pnt last = t[st->count - 1];
    switch (choice) {
    case CLOSE_SLOPED: polyarea_segment(hwnd, st, last, t[0]); break;
    case CLOSE_HORIZONTAL:
    case CLOSE_VERTICAL: {
        pnt np;
        wa_projectpnt(t[0], last, choice == CLOSE_HORIZONTAL ? 90.0 : 0.0, &np);
        if (!store_pointsok(&np, 1)) return 0;
        begin_drawing(hwnd);
        draw_refpnt();
        set_drawclass(DRAW_BACKGROUND, 1);
        scr_wline(t[0].x, t[0].y, t[1].x, t[1].y);
        draw_refpnt();
        end_drawing(hwnd);
        t[0] = np;
        polyarea_segment(hwnd, st, np, t[1]);
        polyarea_segment(hwnd, st, last, np);
        break;
    }
    case CLOSE_RIGHTANGLE:
        t[st->count++] = corner;
        polyarea_segment(hwnd, st, last, corner);
        polyarea_segment(hwnd, st, corner, t[0]);
        break;
    }
    return 1;
}

// The object into list 2 with its separator, and its undo step.
void store(POLYAREAREC *st, const pnt *pts, int n, int code)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    // Refused whole (said so): nothing is changed.
    if (undo_enabled && !recording) {
        pl_set_cursor(old);
        return;
    }
    shp_clearlist(SHP_HIGHAREAS);
    cur_area = -1;
    EDGEPROPS edge;
    edgeprops_default(&edge);
    for (int i = 0; i < n; i++) addto_shplist_full(SHP_AREAS, pts[i].x, pts[i].y, 0, edge, shp_lastrec(SHP_AREAS), -1);
    addto_shplist_full(SHP_AREAS, -2.0, -2.0, st->type, edge, shp_lastrec(SHP_AREAS), -1);
    giline_fillitems();
    pl_set_cursor(old);
    set_fullredraw(1);
    mark_sect_changed(1);
    calc_helplinepnts(0);
    u->type = st->type;
    u->object = 1;
    u->state = code;
    u->n = n < UNDO_OBJPNTS ? n : UNDO_OBJPNTS;
    memcpy(u->pts, pts, sizeof(pnt) * u->n);
    record_additem(u.get(), recording);
    request_redraw(0, 0);
}

}  // namespace

void polyarea_close(HWND hwnd, POLYAREAREC *st)
{
    pnt obj[POLYAREA_MAXPOINTS + 1];
    int n = 0, code = -2;
    if (st->shown) polyarea_band(hwnd, st);
    if (st->step == PA_RECT) {
        polyarea_corners(st, st->pts[st->count], obj);
        n = 4;
        if (!store_pointsok(obj, n)) {
            if (mode_alive(st)) mode_end();
            return;
        }
        draw_band(hwnd, [st] { polyarea_drawrect(st, 0); });
    } else {
        set_drawcursor(1);
        prompt_set("");
        pnt corner{0.0, 0.0};
        int choice = closing_choice(hwnd, st, &corner);
        if (!mode_alive(st)) return;
        if (choice == -1) {
            polyarea_erase(hwnd, st);
            mode_end();
            return;
        }
        if (choice == CLOSE_OPEN) {
            code = -3;
        } else if (!apply_choice(hwnd, st, choice, corner)) {
            if (!mode_alive(st)) return;
            // Back to entering points with the polygon as it was.
            set_drawcursor(4);
            polyarea_band(hwnd, st);
            prompt_set("SELECT NEXT POINT     U D R L H V S A B M or Q (Quit)");
            return;
        }
        n = st->count;
        memcpy(obj, st->pts, sizeof(pnt) * n);
    }
    int16_t type = st->type;
    store(st, obj, n, code);
    if (!mode_alive(st)) return;
    if (is_repeatcmd(MODE_ADDDRAIN, -1) != 1) {
        mode_end();
        return;
    }
    // Afresh for the next item: the limit and the dialog once more.
    mode_free(st);
    polyarea_state = nullptr;
    mode_start(MODE_POLYAREA, type);
}
