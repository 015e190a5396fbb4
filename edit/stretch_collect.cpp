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
#include "shell/runstate.h"
#include "view/pick.h"

namespace {

pnt xy(const SHPREC &r) { return pnt{r.x, r.y}; }

bool inside(const STRETCHBOX &b, pnt p) { return pnt_inbox(p.x, p.y, b.xmin, b.ymin, b.xmax, b.ymax) != 0; }

STRETCHPNT caught(const SHPREC &r, int list, int16_t type)
{
    STRETCHPNT s{};
    s.type = type;
    s.index = r.index;
    s.list = list;
    snprintf(s.section, sizeof s.section, "%s", cur_section);
    s.point = s.prev = s.next = xy(r);
    s.prev_centre_index = s.next_centre_index = -1;
    return s;
}

void collect_outline(std::vector<STRETCHPNT> &t, const STRETCHBOX &box)
{
    SHPREC r;
    int after_marker = 0, points = 0;
    for (int k = f_get_rec(0, f_ret_head(0), &r); k != -1; k = f_next_rec(0, &r)) {
        if (is_arcmarker(r.x)) {
            after_marker = 1;
            continue;
        }
        if (after_marker) {  // a centre record
            after_marker = 0;
            continue;
        }
        points++;
    }
    std::vector<int> picks;
    after_marker = 0;
    for (int k = f_get_rec(0, f_ret_head(0), &r); k != -1; k = f_next_rec(0, &r)) {
        if (is_arcmarker(r.x)) {
            after_marker = 1;
            continue;
        }
        if (after_marker) {
            after_marker = 0;
            continue;
        }
        if (inside(box, xy(r))) picks.push_back(r.index);
    }
    for (int index : picks) {
        SHPREC me;
        if (f_get_rec(0, index, &me) == -1) continue;
        STRETCHPNT s = caught(me, 0, me.attr);
        SHPREC p = me, before;
        shp_prevpnt(0, &p);
        before = p;
        shp_prevpnt(0, &before);
        if (before.index != p.index && is_arcmarker(before.x)) {
            s.prev_arc = 1;
            s.prev_marker = xy(before);
            s.prev_centre = xy(p);
            s.prev_centre_index = p.index;
            SHPREC start = before;
            shp_prevpnt(0, &start);
            s.prev = xy(start);
        } else {
            s.prev = xy(p);
        }
        SHPREC n = me;
        shp_nextpnt(0, &n);
        if (is_arcmarker(n.x)) {
            s.next_arc = 1;
            s.next_marker = xy(n);
            SHPREC c = n;
            shp_nextpnt(0, &c);
            s.next_centre = xy(c);
            s.next_centre_index = c.index;
            SHPREC e = c;
            shp_nextpnt(0, &e);
            s.next = xy(e);
        } else {
            s.next = xy(n);
        }
        s.prev_inside = inside(box, s.prev);
        s.next_inside = inside(box, s.next);
        if (s.prev_arc && !s.prev_inside)
            s.prev_bulge = arc_height(s.prev, s.prev_centre, s.point, marker_dir3(s.prev_marker.y));
        if (s.next_arc && !s.next_inside)
            s.next_bulge = arc_height(s.point, s.next_centre, s.next, marker_dir3(s.next_marker.y));
        s.draw_prev = !s.prev_inside;
        s.draw_next = points == 2 && !s.next_arc ? 0 : 1;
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
        obj_no++;
        for (int i = 0; i < n; i++) {
            if (!inside(box, xy(obj[(size_t)i]))) continue;
            STRETCHPNT s = caught(obj[(size_t)i], list, sep.attr);
            s.prev = xy(obj[(size_t)((i + n - 1) % n)]);
            s.next = xy(obj[(size_t)((i + 1) % n)]);
            s.prev_inside = inside(box, s.prev);
            s.next_inside = inside(box, s.next);
            s.draw_prev = !s.prev_inside && !(polyline && i == 0) && n > 1;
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
        if (is_tandem)
            for (const SHPREC &r : obj)
                if (!inside(box, xy(r))) return;  // a Tandem pre-cut cricket moves whole or not at all
        for (int i = 0; i < n; i++) {
            if (!inside(box, xy(obj[(size_t)i]))) continue;
            STRETCHPNT s = caught(obj[(size_t)i], SHP_CRICKETS, 0);
            s.prev = xy(obj[(size_t)((i + n - 1) % n)]);
            s.next = xy(obj[(size_t)((i + 1) % n)]);
            s.prev_inside = inside(box, s.prev);
            s.next_inside = inside(box, s.next);
            s.draw_prev = !s.prev_inside;
            s.draw_next = 1;
            t.push_back(s);
        }
    });
}

}  // namespace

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
