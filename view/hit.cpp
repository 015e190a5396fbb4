/*
 * Finds the end records of the current object in a record list and tests the pick box against its
 * points or edges. The first and last records that ret_endpnts yields are what hit_objectoutline
 * needs to start its walk and to know where to stop. The walk follows the list record by record
 * and returns at the first hit.
 */
#include "view/hit.h"

#include "estimate/setuptables.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "services/runstate.h"
#include "view/pick.h"

int ret_endpnts(int list, SHPREC *first, SHPREC *last)
{
    if (list < 0 || list >= SHP_NLISTS) return -1;
    int cur = list == SHP_CRICKETS ? cur_cricket : cur_area;
    int firstindex;
    if (list == SHP_OUTLINE || list == SHP_DRAINS) {
        firstindex = f_ret_head(list);
    } else {
        if (cur < 0) return -1;
        firstindex = shp_polystart(list, cur);
    }
    int lastindex = shp_lastrec(list);
    if (firstindex < 0 || lastindex < 0) return -1;
    if (f_get_rec(list, firstindex, first) == -1 || f_get_rec(list, lastindex, last) == -1) return -1;
    return 0;
}

namespace {
bool is_marker(int list, const SHPREC *r) { return list == SHP_OUTLINE && (r->x == -2.0 || r->x == -3.0); }
}  // namespace

int hit_objectoutline(int px, int py, int list, SHPREC *r1, SHPREC *r2, int pointsonly, const SHPREC *first,
                      const SHPREC *last)
{
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    int closed = 1;
    if (list == SHP_AREAS || list == SHP_HIGHAREAS) {
        SHPREC sep;
        if (f_get_rec(list, last->index, &sep) != -1 && f_next_rec(list, &sep) != -1 && sep.x == SEP_X &&
            find_itemgeom(sep.attr) == 1)
            closed = 0;
    }
    SHPREC a, b;
    if (pointsonly || closed) {
        a = *first;
        b = *last;
    } else {
        // An open shape has no edge from last back to first, so the walk starts on the edge from
        // first to its successor. With points P0, P1, P2 it tries P0-P1 and P1-P2, where a closed
        // shape tries P2-P0 before them.
        b = *first;
        a = *first;
        if (first->index != last->index && f_get_rec(list, first->index, &a) != -1) {
            SHPREC nx;
            if (f_next_rec(list, &nx) != -1 && nx.x != SEP_X) a = nx;
        }
    }
    // The count bounds the walk, so a chain of records that never reaches last still ends.
    for (int guard = 0; guard <= shp_count; guard++) {
        pnt pa = {a.x, a.y}, pb = {b.x, b.y};
        int hit = pointsonly ? pnt_inbox(pa.x, pa.y, min.x, min.y, max.x, max.y)
                             : seg_inbox(&pa, &pb, &min, &max, 1);
        if (hit) {
            *r1 = a;
            *r2 = b;
            return 1;
        }
        if (a.index == last->index) return 0;
        SHPREC nx;
        if (f_get_rec(list, a.index, &nx) == -1 || f_next_rec(list, &nx) == -1) return 0;
        // An arc is tried as the two chords through its centre.
        if (is_marker(list, &nx) && f_next_rec(list, &nx) == -1) return 0;
        if (list != SHP_OUTLINE && nx.x == SEP_X) return 0;
        b = a;
        a = nx;
    }
    return 0;
}
