/*
 * Geometry and undo helpers for commands that change one stored point. The arc functions reduce an
 * arc to its height and side and rebuild a centre from them, so the bulge can outlive a moved end.
 * The undo pair brackets one shape-file edit: pointundo_begin must come before the change,
 * pointundo_end after it, with the same POINTUNDO.
 */
#include "edit/pointedit.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "estimate/setuptables.h"
#include "model/arcs.h"
#include "model/reclist.h"
#include "model/section.h"
#include "services/drawing.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"

int refuse_pointitem(const char *label)
{
    if (cur_area == -1) return 0;
    int16_t type = shp_polyitemtype(cur_area);
    ITEMDEF def;
    // Low and high areas (types 0 and 1) have no item definition.
    if (type == 0 || type == 1 || !find_itemdef(type, &def) || def.geom != ITEMGEOM_POINT) return 0;
    char text[200];
    snprintf(text, sizeof text, "Sorry, %s can't be used on %s.", label, def.name);
    error_box(text);
    return 1;
}

pnt arc_heightpnt(pnt start, pnt end, double h, int dir3)
{
    double d = ma_ptequal(&start, &end) ? 0.0 : ma_angle(&start, &end);
    pnt mid{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0}, m;
    // For a chord from (0,0) to (10,0) with h 2 and dir3 1, the middle (5,0) moves at 0 + 90
    // degrees to (5,2).
    ma_polarpnt(&m, &mid, h, d + (dir3 ? 90.0 : 270.0));
    return m;
}

double arc_height(pnt start, pnt centre, pnt end, int dir3)
{
    pnt m, mid{(start.x + end.x) / 2.0, (start.y + end.y) / 2.0};
    arc_midpnt(&m, start, centre, end, dir3);
    return ma_dist(&m, &mid);
}

void arc_keptcentre(pnt start, pnt end, double h, int dir3, pnt *out)
{
    pnt m = arc_heightpnt(start, end, h, dir3), c;
    if (arc_centre3p(&c, &start, &m, &end)) *out = c;
}

pnt bisector_foot(pnt a, pnt b, pnt p)
{
    pnt mid{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    double ux = -(b.y - a.y), uy = b.x - a.x, len = std::hypot(ux, uy);
    if (len == 0.0) return mid;
    ux /= len;
    uy /= len;
    // t is the signed distance along the unit normal. With a (0,0), b (4,0) and p (3,5), mid is
    // (2,0), t is 5 and the foot is (2,5).
    double t = (p.x - mid.x) * ux + (p.y - mid.y) * uy;
    return pnt{mid.x + t * ux, mid.y + t * uy};
}

void band_toggle(HWND hwnd, int *shown, const std::function<void()> &figure)
{
    draw_band(hwnd, figure);
    *shown ^= 1;
}

void refframe_draw(HWND hwnd, const std::function<void()> &figure)
{
    begin_drawing(hwnd);
    draw_refpnt();
    figure();
    draw_refpnt();
    end_drawing(hwnd);
}

int pointundo_begin(POINTUNDO *u)
{
    *u = POINTUNDO{};
    u->recording = undo_enabled && snap_shpfile(u->shp.before);
    if (u->recording) undo_getextents(&u->before.xmin, &u->before.ymin, &u->before.xmax, &u->before.ymax);
    // With undo off this is still 1: the edit goes ahead unrecorded, and pointundo_end then
    // returns at once.
    return u->recording || !undo_enabled;
}

void pointundo_end(POINTUNDO *u, int kind, int size, const std::function<void(unsigned char *)> &encode)
{
    if (!u->recording) return;
    snprintf(u->shp.file, sizeof u->shp.file, "%s", cur_section);
    undo_getextents(&u->after.xmin, &u->after.ymin, &u->after.xmax, &u->after.ymax);
    int ok = snap_shpfile(u->shp.after);
    std::vector<unsigned char> bytes((size_t)size);
    // Encoded even after a failed snapshot, because delete_undofiles takes the same record bytes.
    encode(bytes.data());
    if (ok) addto_undo(kind, bytes.data(), size);
    else delete_undofiles(kind, bytes.data(), size);
}
