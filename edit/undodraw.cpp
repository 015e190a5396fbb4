/*
 * Draws or erases an edit's figures, so an edit and its undo and redo share the same strokes. The
 * segment, chain, figure and arc helpers set no pen class themselves, so undo_pen comes before
 * them; undo_item and undo_drain choose their own. undo_draw_contents reads the shape lists afresh
 * and hands drains and items to these helpers, the outline and crickets to the view's own drawing.
 */
#include "edit/undodraw.h"

#include <vector>

#include "edit/sectmove.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/sectdraw.h"
#include "view/symbols.h"

void undo_pen(int cls, int draw) { set_drawclass(draw ? cls : DRAW_BACKGROUND, 1); }

void undo_seg(const pnt &a, const pnt &b) { scr_wline(a.x, a.y, b.x, b.y); }

void undo_chain(const pnt *p, int n, int closed)
{
    if (n == 1) scr_wdot(p[0].x, p[0].y);
    for (int i = 0; i + 1 < n; i++) undo_seg(p[i], p[i + 1]);
    if (closed && n >= 3) undo_seg(p[n - 1], p[0]);
}

void undo_figure(const pnt *p, const char *pairs)
{
    // Digits give 0 to 9 and 'a' gives 10, so "9a" joins p[9] to p[10]; p must hold each point
    // named.
    auto index = [](char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; };
    for (const char *c = pairs; c[0] && c[1]; c += 2) undo_seg(p[index(c[0])], p[index(c[1])]);
}

void undo_item(const pnt *p, int n, int16_t type, int state, int draw)
{
    undo_pen(DRAW_LOWAREA, draw);
    if (n <= 0) return;
    if (type == 0 || type == 1) undo_chain(p, n, state != -3);
    else draw_itemsymbol(p, n, type, draw ? PENMODE_ITEMCOLOR : PENMODE_ERASE, nullptr, nullptr);
}

void undo_drain(const pnt &p, int16_t type, int draw)
{
    undo_pen(DRAW_DRAIN, draw);
    draw_itemsymbol(&p, 1, type, draw ? PENMODE_ITEMCOLOR : PENMODE_ERASE, nullptr, nullptr);
}

void undo_arc(const pnt &marker, const pnt &from, const pnt &centre, const pnt &to)
{
    draw_arc3pnt(&marker, &from, &centre, &to);
}

void undo_outline(const pnt *p, int n)
{
    for (int i = 1; i < n; i++) {
        // The marker at i takes p[i - 1] as the arc's start. With n 5 and a marker at 3, the
        // centre is p[4] and the end wraps to p[0]. Skipping two more entries makes the next
        // segment start at the arc's end.
        if ((p[i].x == ARC_MARKER || p[i].x == ARC_MARKER_ALL) && i + 1 < n) {
            const pnt &end = i + 2 < n ? p[i + 2] : p[0];
            undo_arc(p[i], p[i - 1], p[i + 1], end);
            i += 2;
            continue;
        }
        undo_seg(p[i - 1], p[i]);
    }
}

void undo_draw_contents(int parts, int draw)
{
    SHPREC r;
    if (parts & PART_OUTLINE) {
        std::vector<pnt> pts;
        int head = f_ret_head(SHP_OUTLINE);
        if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
            pts.push_back({r.x, r.y});
            while (pts.size() < 200 && f_next_rec(SHP_OUTLINE, &r) != -1) pts.push_back({r.x, r.y});
        }
        // shp_drawoffset gets no count, so this entry ends the list, even an empty one.
        pts.push_back({-1.0, -1.0});
        shp_drawoffset(pts.data(), 0, 0, draw ? 0 : -1);
    }
    if (parts & PART_DRAINS) {
        // The guard ends the walk after 32767 records, should the links run in a circle.
        int head = f_ret_head(SHP_DRAINS), guard = 0;
        if (head != -1 && f_get_rec(SHP_DRAINS, head, &r) != -1) {
            do {
                if (r.x != SEP_X) undo_drain({r.x, r.y}, r.attr, draw);
            } while (++guard < 32767 && f_next_rec(SHP_DRAINS, &r) != -1);
        }
    }
    int objs[SHP_MAXOBJECTS];
    static pnt pts[SHP_MAXOBJPOINTS];
    // The items stand in list 2 or in list 3, never in both.
    for (int list : {SHP_AREAS, SHP_HIGHAREAS}) {
        if (!(parts & PART_ITEMS)) break;
        int n = shp_polylist(list, objs);
        for (int k = 0; k < n; k++) {
            int count = shp_getpoly(list, pts, objs[k]);
            // Type 0 makes undo_item draw a list 3 object as a plain chain.
            int16_t type = list == SHP_AREAS ? shp_polyitemtype(objs[k]) : 0;
            undo_item(pts, count, type, shp_isnotpolyline(list, objs[k]) ? -2 : -3, draw);
        }
    }
    if (parts & PART_CRICKETS) {
        int n = shp_polylist(SHP_CRICKETS, objs);
        for (int k = 0; k < n; k++) draw_objectpolyline(SHP_CRICKETS, objs[k], draw ? '1' : '0');
    }
}
