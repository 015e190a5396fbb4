#include "crickets/crikstore.h"

#include <cstdio>
#include <memory>

#include "crickets/crikgeom.h"
#include "crickets/crikkind.h"
#include "crickets/crikstate.h"
#include "model/pointcheck.h"
#include "model/insection.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "output/device.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/drawclass.h"
#include "view/redraw.h"

namespace {

// The stored objects of a kind: point indexes 1-6 of each object, in the
// order written, and the code of its separator.
struct CRIKOBJS {
    int n;            // objects, 0 for an unknown letter
    int code;         // plain code; the Tandem one is 50 more
    const char *pts[2];
};

CRIKOBJS objects_of(char kind, const pnt p[6])
{
    switch (kind) {
    case 'F': return {1, 6, {"1325", nullptr}};
    case 'L': return {1, 4, {"132", nullptr}};
    case 'W': return {1, 5, {"314", nullptr}};
    case 'Q': return {1, 2, {"231", nullptr}};
    case '4': return {1, 7, {"1243", nullptr}};
    case 'T': return {2, 7, {"6513", "6423"}};
    case 'V':
        // A flat V (its third point on the base) is two Quarters.
        if (ma_ptonseg(&p[0], &p[3], &p[1])) return {2, 2, {"254", "134"}};
        return {2, 7, {"2645", "1643"}};
    default: return {0, 0, {nullptr, nullptr}};
    }
}

// The points of one object, in stored order.
int object_points(const char *idx, const pnt p[6], pnt *out)
{
    int n = 0;
    for (const char *c = idx; *c; c++) out[n++] = p[*c - '1'];
    return n;
}

// The outline drawn after a store, as pairs of point numbers.
const char *outline_of(char kind, const pnt p[6])
{
    switch (kind) {
    case 'F': return "13322551";
    case 'L': case 'Q': return "133221";
    case 'W': return "133441";
    case '4': return "12244331";
    case 'T': return "133224455136";
    case 'V': return ma_ptonseg(&p[0], &p[3], &p[1]) ? "1225544331" : "122554433146";
    default: return "";
    }
}

}  // namespace

int crik_checkinside(int n, pnt p1, pnt p2, pnt p3, pnt p4, pnt p5, pnt p6)
{
    const pnt p[6] = {p1, p2, p3, p4, p5, p6};
    pnt c{0.0, 0.0};
    if (n == 1) {
        c = p1;
    } else if (n >= 2 && n <= 6) {
        for (int i = 0; i < n; i++) c.x += p[i].x, c.y += p[i].y;
        c.x /= n, c.y /= n;
    }
    if (c_in_section_nochild(&c, 1)) return 1;
    return error_box("WARNING: Cricket may have been entered outside of roof section.");
}

int crik_write(char kind, pnt p1, pnt p2, pnt p3, pnt p4, pnt p5, pnt p6, int tandem, int check)
{
    const pnt p[6] = {p1, p2, p3, p4, p5, p6};
    // The last record of list 4 must be the end of the list, not of a
    // current cricket.
    cur_cricket = -1;
    CRIKOBJS objs = objects_of(kind, p);
    const double sep = -(double)(objs.code + (tandem ? CRIK_TANDEM_OFFSET : 0));
    int result = 0;
    for (int o = 0; o < objs.n; o++) {
        pnt pts[6] = {};
        int n = object_points(objs.pts[o], p, pts);
        for (int i = 0; i < n; i++) addto_shplist(SHP_CRICKETS, pts[i].x, pts[i].y, shp_lastrec(SHP_CRICKETS), -1);
        addto_shplist(SHP_CRICKETS, -2.0, sep, shp_lastrec(SHP_CRICKETS), -1);
        if (check) result = crik_checkinside(n, pts[0], pts[1], pts[2], pts[3], pts[4], pts[5]);
    }
    crik_cache_valid = 0;
    return result;
}

int addcrik_commit(HWND hwnd, ADDCRIKREC *st, int tandem)
{
    set_drawcursor(1);
    // A Corner is stored as the Quarter it became.
    const char kind = st->kind == 'C' ? 'Q' : st->kind;
    if (!tandem) calc_crikfromtip(kind, &st->p1, &st->p2, &st->p3, &st->p4, &st->p5, &st->p6);
    const pnt p[6] = {st->p1, st->p2, st->p3, st->p4, st->p5, st->p6};
    CRIKOBJS objs = objects_of(kind, p);
    for (int o = 0; o < objs.n; o++) {
        pnt pts[6];
        if (!store_pointsok(pts, object_points(objs.pts[o], p, pts))) return 0;
    }
    std::unique_ptr<UNDO_ADDCRIK> u(new UNDO_ADDCRIK());
    int recording = undo_enabled && snap_shpfile(u->shp.before);
    crik_write(kind, st->p1, st->p2, st->p3, st->p4, st->p5, st->p6, tandem, 1);
    if (recording) recording = snap_shpfile(u->shp.after) ? 1 : -1;

    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(DRAW_CRICKET, 1);
    for (const char *s = outline_of(kind, p); s[0] && s[1]; s += 2) out_line(&p[s[0] - '1'], &p[s[1] - '1']);
    draw_refpnt();
    end_drawing(hwnd);

    giline_fillcrickets();
    mark_sect_changed(1);
    if (recording) {
        snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
        u->type = st->corner || st->kind == 'C' ? 'C' : kind;
        for (int i = 0; i < 6; i++) u->p[i] = p[i];
        unsigned char bytes[UNDO_ADDCRIK_SIZE];
        undo_addcrik_encode(u.get(), bytes);
        if (recording == 1) addto_undo(3, bytes, UNDO_ADDCRIK_SIZE);
        else delete_undofiles(3, bytes, UNDO_ADDCRIK_SIZE);
    }
    request_redraw(0, 0);
    return 1;
}
