/*
 * Finds the point, edge, item or section under a pixel. The pixel is widened to a small box in
 * world units, and points, segments, arcs and filled outlines are tested against that box.
 * find_pickobject tries the current section's lists first, then other sections, the drawing's snap
 * points and the help geometry, and stops at the first hit. Other sections are read by entering
 * them, which changes the current section, so each successful enter_sect is paired with a
 * leave_sect before the result is returned.
 */
#include "view/pick.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "estimate/setuptables.h"
#include "model/arcs.h"
#include "model/inside.h"
#include "model/outline.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/helplines.h"
#include "view/helpgrid.h"
#include "view/transform.h"
#include "view/underlay.h"

void calc_pickbox(int px, int py, pnt *min, pnt *max)
{
    // Half the box in pixels: a selectboxsize of 3 gives (12 + 8) / 2 = 10, a box 20 pixels
    // across.
    int h = (selectboxsize * 4 + 8) / 2;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    screentoworld(px - h, py - h, &x1, &y1);
    screentoworld(px + h, py + h, &x2, &y2);
    // The upper left pixel need not have the smaller world coordinates, as screen y grows
    // downwards. The tests below rely on min <= max.
    if (x1 > x2) {
        double t = x1;
        x1 = x2;
        x2 = t;
    }
    if (y1 > y2) {
        double t = y1;
        y1 = y2;
        y2 = t;
    }
    *min = {x1, y1};
    *max = {x2, y2};
}

int pnt_inbox(double x, double y, double xmin, double ymin, double xmax, double ymax)
{
    // The borders count as inside.
    return xmin <= x && x <= xmax && ymin <= y && y <= ymax ? 1 : 0;
}

namespace {

bool inbox(const pnt *p, const pnt *min, const pnt *max) { return pnt_inbox(p->x, p->y, min->x, min->y, max->x, max->y); }

// The four sides in the order they are tried.
void box_sides(const pnt *min, const pnt *max, pnt side[4][2])
{
    side[0][0] = {min->x, min->y}, side[0][1] = {min->x, max->y};
    side[1][0] = {min->x, min->y}, side[1][1] = {max->x, min->y};
    side[2][0] = {max->x, min->y}, side[2][1] = {max->x, max->y};
    side[3][0] = {min->x, max->y}, side[3][1] = {max->x, max->y};
}

}  // namespace

int seg_inbox(const pnt *p1, const pnt *p2, const pnt *min, const pnt *max, int ends)
{
    double t = pick_tol;
    // Quick rejection: both ends beyond the same side, by more than the tolerance, can't meet the
    // box. Ends beyond different sides may still cross it and go on to the side tests.
    if (p1->x < min->x - t && p2->x < min->x - t) return 0;
    if (p1->x > max->x + t && p2->x > max->x + t) return 0;
    if (p1->y < min->y - t && p2->y < min->y - t) return 0;
    if (p1->y > max->y + t && p2->y > max->y + t) return 0;
    // A segment wholly inside the box crosses no side, so its ends must be tested as well.
    // hit_points passes 0 because it has tested the points itself.
    if (ends == 1 && (inbox(p1, min, max) || inbox(p2, min, max))) return 1;
    pnt side[4][2], hit;
    box_sides(min, max, side);
    for (auto &s : side)
        if (ma_dcross(&hit, p1, p2, &s[0], &s[1]) == 1) return 1;
    return 0;
}

int arc_inbox(const pnt *start, const pnt *end, const pnt *marker, const pnt *centre, const pnt *min,
              const pnt *max, int ends)
{
    // No quick rejection as in seg_inbox: an arc can bulge into the box although both its ends lie
    // beyond one side.
    if (ends == 1 && (inbox(start, min, max) || inbox(end, min, max))) return 1;
    pnt side[4][2], hit;
    box_sides(min, max, side);
    for (auto &s : side)
        if (ma_arccross(&hit, &s[0], &s[1], start, centre, end, marker) == 1) return 1;
    return 0;
}

namespace {

int hit_points(const pnt *min, const pnt *max, const pnt *points, int n, int closed)
{
    if (n <= 0) return 0;
    if (n == 1) return inbox(&points[0], min, max);
    // The step depends on the edge. An arc takes its start, marker and centre, so i moves on by 3
    // to the arc's end; marker and centre are never tested as corners.
    for (int i = 0; i < n;) {
        if (inbox(&points[i], min, max)) return 1;
        int isarc;
        pnt other, marker, centre;
        outline_getarc(1, points, n, i, &isarc, &other, &marker, &centre);
        if (isarc) {
            // The last edge runs back to the first point and counts only when closed. With 4
            // points forming one arc, i + 3 = 3 is still inside the list, so that arc is tested
            // even when open.
            if ((closed || i + 3 < n) && arc_inbox(&points[i], &other, &marker, &centre, min, max, 0)) return 1;
            i += 3;
        } else {
            if ((closed || i + 1 < n) && seg_inbox(&points[i], &other, min, max, 0)) return 1;
            i += 1;
        }
    }
    // No edge touches the box, so it lies wholly inside or wholly outside the outline, and testing
    // one corner settles which.
    if (n > 2 && closed && c_in_outline(max, points, n, 1) == 1) return 1;
    return 0;
}

pnt at(const SHPREC *r) { return {r->x, r->y}; }

// Edge search of the outline list.
int pick_outline_edges(const pnt *min, const pnt *max, SHPREC *r1, SHPREC *r2, int arcs, SHPREC *marker,
                       SHPREC *centre)
{
    SHPREC head, cur, nx;
    int h = f_ret_head(SHP_OUTLINE);
    if (h == -1 || f_get_rec(SHP_OUTLINE, h, &head) == -1) return 0;
    cur = head;
    // The count bounds the walk, so a list linked in a loop can't hang it.
    for (int guard = 0; guard <= shp_count; guard++) {
        // Reading cur again puts the list's position back on it, so that f_next_rec gives the
        // record after it.
        if (f_get_rec(SHP_OUTLINE, cur.index, &cur) == -1) return 0;
        bool last = f_next_rec(SHP_OUTLINE, &nx) == -1;
        // The last point is joined to the head, which closes the outline.
        if (last) nx = head;
        if (!last && is_arcmarker(nx.x)) {
            SHPREC mk = nx, cen, end;
            if (f_next_rec(SHP_OUTLINE, &cen) == -1) return 0;
            // An arc is stored as start, marker, centre, end. When no end record follows, the arc
            // closes the outline and ends at the head.
            bool closes = f_next_rec(SHP_OUTLINE, &end) == -1;
            if (closes) end = head;
            pnt s = at(&cur), e = at(&end), m = at(&mk), c = at(&cen);
            // With arcs off, the arc is stepped over without a test and the walk goes on from its
            // end.
            if (arcs == 1 && arc_inbox(&s, &e, &m, &c, min, max, 1)) {
                *r1 = cur;
                *r2 = end;
                if (marker) *marker = mk;
                if (centre) *centre = cen;
                return 1;
            }
            if (closes) return 0;
            cur = end;
            continue;
        }
        pnt a = at(&cur), b = at(&nx);
        if (seg_inbox(&a, &b, min, max, 1)) {
            *r1 = cur;
            *r2 = nx;
            return 1;
        }
        if (last) return 0;
        cur = nx;
    }
    return 0;
}

// Edge search of the objects of lists 2-4.
int pick_object_edges(int list, const pnt *min, const pnt *max, SHPREC *r1, SHPREC *r2, int *index)
{
    SHPREC r, first, prev;
    int h = f_ret_head(list);
    if (h == -1 || f_get_rec(list, h, &r) == -1) return 0;
    bool have_first = false;
    int obj = 0;
    do {
        if (r.x == SEP_X) {
            // In the two area lists the y of a separator can mark the object as open, which means
            // it has no edge from its last point back to its first.
            bool open = (list == SHP_AREAS || list == SHP_HIGHAREAS) && r.y == SEP_OPEN;
            if (have_first && !open) {
                // For an object of one point prev equals first, and the end test in seg_inbox
                // still finds it.
                pnt a = at(&prev), b = at(&first);
                if (seg_inbox(&a, &b, min, max, 1)) {
                    *r1 = prev;
                    *r2 = first;
                    *index = obj;
                    return 1;
                }
            }
            // Objects are numbered from 0 by the separators passed.
            obj++;
            have_first = false;
            // continue goes to the loop's condition, so the next record is still read.
            continue;
        }
        if (have_first) {
            pnt a = at(&prev), b = at(&r);
            if (seg_inbox(&a, &b, min, max, 1)) {
                *r1 = prev;
                *r2 = r;
                *index = obj;
                return 1;
            }
        } else {
            first = r;
            have_first = true;
        }
        prev = r;
    } while (f_next_rec(list, &r) != -1);
    return 0;
}

bool box_near(const SECREC *s, const pnt *min, const pnt *max)
{
    // The section's box is widened by the tolerance on all sides, then tested for overlap.
    double t = pick_tol;
    return s->xmin - t <= max->x && s->xmax + t >= min->x && s->ymin - t <= max->y && s->ymax + t >= min->y;
}

}  // namespace

int hit_pointlist(int px, int py, const pnt *points, int n, int closed)
{
    if (n <= 0) return 0;
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    return hit_points(&min, &max, points, n, closed);
}

int find_pickinlists(const pnt *min, const pnt *max, const int *kinds, int nk, SHPREC *r1, SHPREC *r2, int mode,
                     int *index, int arcs, SHPREC *marker, SHPREC *centre)
{
    for (int k = 0; k < nk; k++) {
        int list = kinds[k];
        if (list < 0 || list >= SHP_NLISTS) continue;
        if (mode == 0) {
            SHPREC r;
            int h = f_ret_head(list);
            // An empty list is passed over and the next kind is tried.
            if (h == -1 || f_get_rec(list, h, &r) == -1) continue;
            int obj = 0;
            do {
                // Mode 0 looks for points. A record with negative x is not one; it moves the
                // object index on instead.
                if (r.x >= 0.0) {
                    pnt p = at(&r);
                    if (inbox(&p, min, max)) {
                        *r1 = r;
                        *index = obj;
                        return 1;
                    }
                } else {
                    obj++;
                }
            } while (f_next_rec(list, &r) != -1);
            continue;
        }
        if (list == SHP_DRAINS) continue;
        if (list == SHP_OUTLINE) {
            if (pick_outline_edges(min, max, r1, r2, arcs, marker, centre)) {
                *index = 0;
                return 1;
            }
            continue;
        }
        if (pick_object_edges(list, min, max, r1, r2, index)) return 1;
    }
    return 0;
}

int find_pickinsections(int depth, const char *skip, const pnt *min, const pnt *max, const int *kinds, SHPREC *r1,
                        SHPREC *r2, int mode, int *index, int arcs, SHPREC *marker, SHPREC *centre)
{
    SECREC cur;
    // The section is taken from cur_section, which enter_sect has changed before the recursive
    // call below.
    if (!find_sect(cur_section, &cur, 0)) return 0;
    // The section the search starts from is not searched itself, only those below it.
    if (depth > 0 && find_pickinlists(min, max, kinds, SHP_NLISTS, r1, r2, mode, index, arcs, marker, centre))
        return 1;
    // A tree deeper than its record count has a loop.
    if (depth >= sec_count()) return 0;
    SECREC child = cur;
    if (s_first_child(&child) != SECREC_SIZE) return 0;
    // The step limit ends a sibling chain that runs in a loop.
    for (int steps = 0; steps < sec_count(); steps++) {
        // Sections far from the box are never read, nor their subtrees.
        bool skipped = skip && strcasecmp(child.file, skip) == 0;
        // enter_sect stands last, so a section is entered only when it passes the other tests, and
        // a failed entry leaves nothing to undo.
        if (!skipped && box_near(&child, min, max) && enter_sect(0, child.file)) {
            int hit = find_pickinsections(depth + 1, skip, min, max, kinds, r1, r2, mode, index, arcs, marker, centre);
            // Left before the hit is returned, so the caller's section is current again either
            // way.
            leave_sect(0);
            if (hit) return 1;
        }
        if (s_next_sibling(&child) != SECREC_SIZE) break;
    }
    return 0;
}

int find_pickobject(int px, int py, const int *kinds, int nk, SHPREC *r1, SHPREC *r2, int mode, int *index,
                    int others, int dxf, int help, int arcs, SHPREC *marker, SHPREC *centre)
{
    static const int ALLKINDS[SHP_NLISTS] = {0, 1, 2, 3, 4};
    // The old cursor is restored at the single exit below; an early return would leave the wait
    // cursor showing.
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    pnt min, max, p1, p2;
    calc_pickbox(px, py, &min, &max);
    SECREC cur;
    int16_t curindex = find_sect(cur_section, &cur, 0) ? cur.index : (int16_t)-1;
    int hit = find_pickinlists(&min, &max, kinds, nk, r1, r2, mode, index, arcs, marker, centre);
    if (!hit && help && mode == 0 && find_helplinepnt(&min, &max, &p1, 1, curindex)) {
        // A hit outside the shape lists fills in x and y only. The other fields and index stay as
        // they were.
        r1->x = p1.x, r1->y = p1.y;
        hit = 1;
    }
    if (!hit && others) {
        hit = find_pickinsections(0, nullptr, &min, &max, ALLKINDS, r1, r2, mode, index, arcs, marker, centre);
        // The sections below the current one have been searched by now. The second search starts
        // from FILE00 and skips the current section with its subtree.
        if (!hit && strcasecmp(cur_section, "FILE00") != 0) {
            char start[SEC_NAMELEN + 1];
            // Copied because entering FILE00 changes cur_section.
            snprintf(start, sizeof start, "%s", cur_section);
            if (enter_sect(0, "FILE00")) {
                hit = find_pickinsections(0, start, &min, &max, ALLKINDS, r1, r2, mode, index, arcs, marker, centre);
                leave_sect(0);
            }
        }
    }
    // The hook may be unset, in which case the drawing is not searched.
    if (!hit && dxf && find_dxfsnappoint_hook && find_dxfsnappoint_hook(&min, &max, &p1, &p2, mode)) {
        r1->x = p1.x, r1->y = p1.y;
        r2->x = p2.x, r2->y = p2.y;
        hit = 1;
    }
    if (!hit && help) {
        int id;
        // Mode 1 looks for a help line and returns both its ends; otherwise a single point is
        // sought and r2 is left alone.
        if (mode == 1 ? pick_helpline(&min, &max, &id, &p1, &p2) : find_helplinepnt(&min, &max, &p1, 0, curindex)) {
            r1->x = p1.x, r1->y = p1.y;
            if (mode == 1) r2->x = p2.x, r2->y = p2.y;
            hit = 1;
        } else if (pick_helpgrid(&min, &max, &p1, &p2, mode)) {
            r1->x = p1.x, r1->y = p1.y;
            r2->x = p2.x, r2->y = p2.y;
            hit = 1;
        }
    }
    pl_set_cursor(cursor);
    return hit;
}

namespace {

// Children first, then the section itself; the outline is read only when
// its box is near the pick box.
int pick_section_under(int depth, const SECREC *sec, const pnt *min, const pnt *max, pnt *buf, char *name)
{
    if (depth < sec_count()) {
        SECREC child = *sec;
        if (s_first_child(&child) == SECREC_SIZE) {
            for (int steps = 0; steps < sec_count(); steps++) {
                // Children are tried before their parent, so the innermost section under the pixel
                // wins.
                if (pick_section_under(depth + 1, &child, min, max, buf, name)) return 1;
                if (s_next_sibling(&child) != SECREC_SIZE) break;
            }
        }
    }
    // The root only leads to its children and is never the result.
    if (depth == 0 || !box_near(sec, min, max) || !enter_sect(0, sec->file)) return 0;
    int n = 0;
    SHPREC r;
    int h = f_ret_head(SHP_OUTLINE);
    if (h != -1 && f_get_rec(SHP_OUTLINE, h, &r) != -1) {
        do {
            // All levels share buf. That works because it is filled only after the children have
            // returned, and is tested before this level returns.
            buf[n++] = at(&r);
        } while (n < SH_MAXPOINTS && f_next_rec(SHP_OUTLINE, &r) != -1);
    }
    leave_sect(0);
    if (!hit_points(min, max, buf, n, 1)) return 0;
    snprintf(name, SEC_NAMELEN + 1, "%s", sec->name);
    return 1;
}

}  // namespace

int find_picksection(int px, int py, int depth, char *name)
{
    (void)depth;
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    snprintf(name, SEC_NAMELEN + 1, "PROJECT");
    SECREC root;
    if (s_get_rec(0, &root) != SECREC_SIZE) return 0;
    // Static to keep a large array off the stack; the recursion shares it, so calls must not
    // overlap.
    static pnt buf[SH_MAXPOINTS];
    if (!enter_sect(0, "FILE00")) return 0;
    int hit = pick_section_under(0, &root, &min, &max, buf, name);
    leave_sect(0);
    if (!hit) snprintf(name, SEC_NAMELEN + 1, "PROJECT");
    return hit;
}

int find_pickitem(int px, int py, int list, int *index)
{
    if (list < 0 || list >= SHP_NLISTS) return 0;
    pnt min, max;
    calc_pickbox(px, py, &min, &max);
    static pnt pts[SHP_MAXOBJPOINTS];
    SHPREC r;
    int h = f_ret_head(list);
    if (h == -1 || f_get_rec(list, h, &r) == -1) return 0;
    // One walk: each object's points up to its separator, then the test.
    int obj = 0, n = 0;
    for (;;) {
        // The outline has no separators and is treated as one object.
        bool sep = list != SHP_OUTLINE && r.x == SEP_X;
        // Taken now, because f_next_rec overwrites r before the type is needed.
        int16_t type = r.attr;
        // Points beyond the array's size are dropped, and the object is tested with those that
        // fit.
        if (!sep && n < SHP_MAXOBJPOINTS) pts[n++] = at(&r);
        bool end = f_next_rec(list, &r) == -1;
        if (!sep && !end) continue;
        int closed = 1;
        pnt square[4];
        const pnt *test = pts;
        int count = n;
        if (list == SHP_AREAS || list == SHP_HIGHAREAS) {
            // An object without its end carries no item type.
            int geom = sep ? find_itemgeom(type) : -1;
            // An open item is hit on its edges and points, not inside.
            if (geom == 1) closed = 0;
            // A point item is hit anywhere on its symbol's square. Low areas
            // carry type 0 too; one of several points keeps its outline.
            if (geom == 0 && n == 1) {
                // With dpsqr 0.5 and a size of 4, half is 1 and the square is 2 units wide around
                // the point.
                double half = dpsqr * draw_pointobjectsize / 2.0;
                square[0] = {pts[0].x - half, pts[0].y - half};
                square[1] = {pts[0].x + half, pts[0].y - half};
                square[2] = {pts[0].x + half, pts[0].y + half};
                square[3] = {pts[0].x - half, pts[0].y + half};
                test = square;
                count = 4;
            }
        }
        if (hit_points(&min, &max, test, count, closed)) {
            *index = obj;
            return 1;
        }
        // Objects without points count too, so the index stays in step with the separators.
        obj++;
        n = 0;
        if (end) break;
    }
    return 0;
}
