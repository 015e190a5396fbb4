/*
 * Tests points against the current section's outline, its sub-sections and its closed areas. Shape
 * points are copied into a temporary buffer, and c_in_outline decides on that copy. The
 * sub-section test makes each candidate child current in turn, so that the same outline routine
 * serves it, and leaves again before returning.
 */
#include "model/insection.h"

#include <cstdlib>

#include "model/inside.h"
#include "model/outline.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/msgbox.h"

int ma_ptexact(const pnt *a, const pnt *b) { return a->x == b->x && a->y == b->y ? 1 : 0; }

int c_in_section(const pnt *p, int inclusive)
{
    pnt *buf = (pnt *)malloc(sizeof(pnt) * SH_MAXPOINTS);
    if (!buf) {
        error_box("ERROR(c_in_section): Could not allocate memory!");
        return 0;
    }
    int n = 0;
    SHPREC r;
    int head = f_ret_head(SHP_OUTLINE);
    if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
        do {
            buf[n].x = r.x;
            buf[n].y = r.y;
            n++;
        } while (n < SH_MAXPOINTS && f_next_rec(SHP_OUTLINE, &r) != -1);
    }
    int in = n > 0 && c_in_outline(p, buf, n, inclusive == 1 ? 1 : 0) == 1 ? 1 : 0;
    free(buf);
    return in;
}

int c_in_section_nochild(const pnt *p, int inclusive)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return 0;
    // This box test is inclusive, so a point exactly on the box still reaches the outline test.
    if (p->x < rec.xmin || p->x > rec.xmax || p->y < rec.ymin || p->y > rec.ymax) return 0;
    if (!c_in_section(p, inclusive)) return 0;
    SECREC child = rec;
    if (s_first_child(&child) != SECREC_SIZE) return 1;
    int entered = 0, result = 1;
    for (int steps = 0; steps < sec_count(); steps++) {
        // Strict comparisons, and inclusive 0 below, keep a child's border outside that child:
        // with xmax 10, a point at x = 10 skips it.
        if (p->x > child.xmin && p->x < child.xmax && p->y > child.ymin && p->y < child.ymax) {
            // The first child is entered with a push, the others replace it.
            if (enter_sect(entered, child.file)) {
                entered = 1;
                if (c_in_section(p, 0)) {
                    result = 0;
                    break;
                }
            }
        }
        if (s_next_sibling(&child) != SECREC_SIZE) break;
    }
    // One leave matches the single push, after a break as well.
    if (entered) leave_sect(0);
    return result;
}

int find_areaatpnt(const pnt *p)
{
    int n = shp_polycount(SHP_AREAS);
    if (n <= 0) return -1;
    pnt *buf = (pnt *)malloc(sizeof(pnt) * SHP_MAXOBJPOINTS);
    if (!buf) return -1;
    int found = -1;
    for (int i = 0; i < n && found < 0; i++) {
        // Open polylines hold no points; where areas overlap, the lowest index wins.
        if (shp_isnotpolyline(SHP_AREAS, i) != 1) continue;
        int count = shp_getpoly(SHP_AREAS, buf, i);
        if (count > 0 && c_in_outline(p, buf, count, 1) == 1) found = i;
    }
    free(buf);
    return found;
}
