// Which points a stretch box catches, with what each needs to draw and to
// re-centre its edges.
#include <cstdio>
#include <cstring>

#include "edit/pointedit.h"
#include "edit/sectmove.h"
#include "edit/stretch.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/runstate.h"
#include "view/pick.h"

namespace {

pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

bool inside(const STRETCHBOX &b, pnt p) { return pnt_inbox(p.x, p.y, b.xmin, b.ymin, b.xmax, b.ymax) != 0; }

// Must run while the record's section is current, since its name is stored for stretch_apply. Both
// ends default to the point itself and the draw flags to 0, which is all a drain needs; an outline
// or object fills in its edges afterwards.
STRETCHPNT caught(const SHPREC &r, int list, int16_t type)
{
    STRETCHPNT s{};
    s.type = type;
    s.index = r.index;
    s.list = list;
    snprintf(s.section, sizeof s.section, "%s", cur_section);
    s.point = s.prev.end = s.next.end = xy(r);
    s.prev.centre_index = s.next.centre_index = -1;
    return s;
}

// The edge of an outline point one way: forwards the records run point,
// marker, centre, point; backwards the centre comes first.
void outline_edge(const SHPREC &me, int forward, STRETCHEDGE *e)
{
    // For records P0, marker, centre, P1, going forward from P0 gives a = marker and b = centre,
    // and a third step reaches P1. Going backward from P1 gives a = centre and b = marker, and the
    // third step reaches P0.
    auto step = [forward](SHPREC *r) { forward ? shp_nextpnt(0, r) : shp_prevpnt(0, r); };
    SHPREC a = me;
    step(&a);
    SHPREC b = a;
    step(&b);
    const SHPREC &marker = forward ? a : b, &centre = forward ? b : a;
    // If the second step stays on the same record there is no room for a marker and centre, so the
    // edge is straight and a is the neighbour.
    if (b.index == a.index || !is_arcmarker(marker.x)) {
        e->end = xy(a);
        return;
    }
    e->arc = 1;
    e->marker = xy(marker);
    e->centre = xy(centre);
    e->centre_index = centre.index;
    step(&b);
    e->end = xy(b);
}

// Whether each neighbour is caught too; an arc with one end caught keeps
// its bulge, measured from its start to its end.
void edge_ends(STRETCHPNT &s, const STRETCHBOX &box)
{
    // The inside flags come first because the bulge is measured just for arcs with one moving end.
    // The same box test picks the points, so a neighbour marked inside gets its own table entry.
    s.prev.inside = inside(box, s.prev.end);
    s.next.inside = inside(box, s.next.end);
    auto bulge = [](STRETCHEDGE &e, pnt from, pnt to) {
        if (e.arc && !e.inside) e.bulge = arc_height(from, e.centre, to, marker_dir3(e.marker.y));
    };
    bulge(s.prev, s.prev.end, s.point);
    bulge(s.next, s.point, s.next.end);
}

// Picks the points in a first pass and builds their edges in a second, since the two-point case
// below needs the count of the whole outline.
void collect_outline(std::vector<STRETCHPNT> &t, const STRETCHBOX &box)
{
    SHPREC r;
    int after_marker = 0, points = 0;
    std::vector<int> picks;
    for (int k = f_get_rec(0, f_ret_head(0), &r); k != -1; k = f_next_rec(0, &r)) {
        if (is_arcmarker(r.x)) {
            after_marker = 1;
            continue;
        }
        // A centre holds ordinary coordinates and could lie in the box, so it is recognised by
        // following a marker and is not counted as a point.
        if (after_marker) {  // a centre record
            after_marker = 0;
            continue;
        }
        points++;
        if (inside(box, xy(r))) picks.push_back(r.index);
    }
    for (int index : picks) {
        SHPREC me;
        if (f_get_rec(0, index, &me) == -1) continue;
        STRETCHPNT s = caught(me, 0, me.attr);
        outline_edge(me, 0, &s.prev);
        outline_edge(me, 1, &s.next);
        edge_ends(s, box);
        s.draw_prev = !s.prev.inside;
        // With one of two points caught, its previous and next edges run to the same neighbour, so
        // a straight next edge would repeat the line draw_prev already gives.
        s.draw_next = points == 2 && !s.next.arc ? 0 : 1;
        t.push_back(s);
    }
}

void collect_drains(std::vector<STRETCHPNT> &t, const STRETCHBOX &box)
{
    SHPREC r;
    for (int k = f_get_rec(1, f_ret_head(1), &r); k != -1; k = f_next_rec(1, &r))
        if (r.x != SEP_X && inside(box, xy(r))) t.push_back(caught(r, 1, r.attr));
}

// The objects of an area or cricket list: each object's records between
// separators, the separator last.
template <class V> void each_object(int list, V visit)
{
    SHPREC r;
    std::vector<SHPREC> obj;
    for (int k = f_get_rec(list, f_ret_head(list), &r); k != -1; k = f_next_rec(list, &r)) {
        // The separator closes an object, so records after the last separator are not visited. Two
        // separators in a row give an empty object, for which the visitors' point loops do
        // nothing.
        if (r.x == SEP_X) {
            visit(obj, r);
            obj.clear();
        } else {
            obj.push_back(r);
        }
    }
}

void collect_areas(std::vector<STRETCHPNT> &t, const STRETCHBOX &box)
{
    int list = f_ret_head(SHP_AREAS) != -1 ? SHP_AREAS : SHP_HIGHAREAS;
    int obj_no = 0;
    each_object(list, [&](const std::vector<SHPREC> &obj, const SHPREC &sep) {
        int n = (int)obj.size();
        int polyline = list == SHP_AREAS && shp_isnotpolyline(list, obj_no) == 0;
        // Counts uncaught objects too, because shp_isnotpolyline takes the object's position in
        // the list.
        obj_no++;
        for (int i = 0; i < n; i++) {
            if (!inside(box, xy(obj[(size_t)i]))) continue;
            STRETCHPNT s = caught(obj[(size_t)i], list, sep.attr);
            // Neighbours wrap round: with n = 4, point 0 has point 3 before it and point 3 has
            // point 0 after it.
            s.prev.end = xy(obj[(size_t)((i + n - 1) % n)]);
            s.next.end = xy(obj[(size_t)((i + 1) % n)]);
            edge_ends(s, box);
            // A polyline is open, so it has no edge before its first point or after its last. With
            // n = 2 the tests leave one line: both caught, point 0 draws it as its next edge; one
            // caught in a closed object, that point draws it as its previous edge.
            s.draw_prev = !s.prev.inside && !(polyline && i == 0) && n > 1;
            s.draw_next = !(polyline && i == n - 1) && n > 1 && !(n == 2 && s.draw_prev) && !(n == 2 && i == 1);
            t.push_back(s);
        }
    });
}

void collect_crickets(std::vector<STRETCHPNT> &t, const STRETCHBOX &box)
{
    each_object(SHP_CRICKETS, [&](const std::vector<SHPREC> &obj, const SHPREC &sep) {
        int n = (int)obj.size();
        static const double tandem[] = {-52, -54, -55, -56, -57, -60, -61, -62, -63};
        bool is_tandem = false;
        for (double c : tandem) is_tandem = is_tandem || sep.y == c;
        // The return leaves the visitor for this object alone; the following crickets are still
        // examined.
        if (is_tandem)
            for (const SHPREC &r : obj)
                if (!inside(box, xy(r))) return;  // a Tandem pre-cut cricket moves whole or not at all
        for (int i = 0; i < n; i++) {
            if (!inside(box, xy(obj[(size_t)i]))) continue;
            STRETCHPNT s = caught(obj[(size_t)i], SHP_CRICKETS, 0);
            s.prev.end = xy(obj[(size_t)((i + n - 1) % n)]);
            s.next.end = xy(obj[(size_t)((i + 1) % n)]);
            edge_ends(s, box);
            s.draw_prev = !s.prev.inside;
            s.draw_next = 1;
            t.push_back(s);
        }
    });
}

}  // namespace

// The outline goes first, and box_closed takes the first table entry as the initial locator, so a
// caught outline point of the current section is preferred.
void stretch_collect(std::vector<STRETCHPNT> &table, const STRETCHBOX &box)
{
    collect_outline(table, box);
    collect_drains(table, box);
    collect_areas(table, box);
    collect_crickets(table, box);
}

void stretch_collect_tree(std::vector<STRETCHPNT> &table, const STRETCHBOX &box)
{
    stretch_collect(table, box);
    sect_eachchild([&] {
        stretch_collect(table, box);
        return 1;
    });
}
