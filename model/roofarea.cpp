#include "model/roofarea.h"

#include <cmath>
#include <cstdlib>

#include "model/itemdefs.h"
#include "model/polygon.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/split.h"
#include "services/msgbox.h"
#include "services/scale.h"

int roofarea_allocs_left = -1;

namespace {

// Far below any drawn length, far above the rounding of world coordinates.
const double ROOF_EXACT_TOL = 1e-6;

void *alloc(size_t n)
{
    if (roofarea_allocs_left == 0) return nullptr;
    if (roofarea_allocs_left > 0) roofarea_allocs_left--;
    return malloc(n);
}

// A node with room for max points, linked after *tail; null after the
// message when memory runs out.
ROOFPOLY *add_node(ROOFPOLY **tail, int max)
{
    ROOFPOLY *node = (ROOFPOLY *)alloc(sizeof(ROOFPOLY));
    pnt *points = node ? (pnt *)alloc(sizeof(pnt) * (size_t)max) : nullptr;
    if (!points) {
        free(node);
        error_box("ERROR(area_getroofpnts): Could not allocate memory!");
        return nullptr;
    }
    node->count = 0;
    node->points = points;
    node->next = nullptr;
    if (*tail) (*tail)->next = node;
    *tail = node;
    return node;
}

// The current section's outline records; a longer outline is cut.
int read_outline(pnt *out, int max)
{
    int head = f_ret_head(SHP_OUTLINE);
    SHPREC r;
    if (head == -1 || f_get_rec(SHP_OUTLINE, head, &r) == -1) return 0;
    int n = 0;
    do out[n++] = {r.x, r.y};
    while (n < max && f_next_rec(SHP_OUTLINE, &r) != -1);
    return n;
}

// Adds a rectangle's area to *sqft or the opening to the list; 0 when
// memory ran out.
int add_opening(const pnt *obj, int n, int16_t type, ROOFPOLY **tail, double *rect_sqft)
{
    ITEMDEF def;
    if (n <= 0 || !find_itemdef(type, &def) || def.geom != ITEMGEOM_POLYGON_SUBTRACT) return 1;
    pnt a, b, c, d;
    if (is_rectangle(obj, n, &a, &b, &c, &d)) {
        if (dpsqr != 0.0) *rect_sqft += (a.x - b.x) / dpsqr * ((c.y - b.y) / dpsqr);
        return 1;
    }
    ROOFPOLY *node = add_node(tail, ROOF_OPENINGPOINTS);
    if (!node) return 0;
    for (int i = 0; i < n; i++) node->points[i] = obj[i];
    node->count = n;
    return 1;
}

// The spans of the list outside one hole, each span clipped in its place.
void cut_hole(const ROOFPOLY *hole, DL2ENTRY *spans, int *n, DL2ENTRY *parts)
{
    for (int i = 0; i + 1 < *n;) {
        pnt s = spans[i].p, e = spans[i + 1].p;
        int m = 0;
        find_linepieces(hole->points, hole->count, parts, &m, &s, &e, 0, 0);
        // A list that would overflow keeps the span whole.
        if (*n + m - 2 >= DL2_MAX || !dl2_replacepoints(spans, n, parts, &m, i)) {
            i += 2;
            continue;
        }
        i += m;
    }
}

}  // namespace

ROOFPOLY *area_getroofpnts(int *ok, double *rect_sqft)
{
    *rect_sqft = 0.0;
    *ok = 0;
    SECREC sec;
    if (!find_sect(cur_section, &sec, 1)) return nullptr;
    ROOFPOLY *list = nullptr, *tail = nullptr;
    if (!(list = add_node(&tail, ROOF_OUTLINEPOINTS))) return nullptr;
    list->count = read_outline(list->points, ROOF_OUTLINEPOINTS);

    // Direct children only: a grandchild lies inside a child already cut.
    SECREC child = sec;
    if (s_first_child(&child) != -1) {
        int steps = 0;
        do {
            ROOFPOLY *node = add_node(&tail, ROOF_OUTLINEPOINTS);
            if (!node) return list;
            if (enter_sect(0, child.file)) {
                node->count = read_outline(node->points, ROOF_OUTLINEPOINTS);
                leave_sect(0);
            }
        } while (++steps < sec_count() && s_next_sibling(&child) != -1);
    }

    pnt obj[ROOF_OPENINGPOINTS];
    int n = 0;
    int head = f_ret_head(SHP_AREAS);
    SHPREC r;
    if (head != -1 && f_get_rec(SHP_AREAS, head, &r) != -1) {
        do {
            if (r.x == SEP_X) {
                if (!add_opening(obj, n, r.attr, &tail, rect_sqft)) return list;
                n = 0;
            } else if (n < ROOF_OPENINGPOINTS) {
                obj[n++] = {r.x, r.y};
            }
        } while (f_next_rec(SHP_AREAS, &r) != -1);
    }
    *ok = 1;
    return list;
}

int area_roof(const ROOFPOLY *list, double *sqft)
{
    *sqft = 0.0;
    if (!list) return 1;
    if (dpsqr == 0.0) {
        error_box("ERROR(area_roof): Divide By Zero.");
        return 0;
    }
    SECREC sec;
    if (!find_sect(cur_section, &sec, 1)) return 0;
    const double h = dpsqr / 4.0;
    double strips = std::ceil((sec.ymax - sec.ymin) / h);
    if (!std::isfinite(sec.xmin) || !std::isfinite(sec.xmax) || !std::isfinite(strips) || strips > ROOF_MAXSTRIPS) {
        error_box("ERROR(area_roof): Bad section extents.");
        return 0;
    }
    DL2ENTRY *spans = (DL2ENTRY *)alloc(sizeof(DL2ENTRY) * DL2_MAX);
    DL2ENTRY *parts = spans ? (DL2ENTRY *)alloc(sizeof(DL2ENTRY) * DL2_MAX) : nullptr;
    if (!parts) {
        free(spans);
        error_box("ERROR(area_roof): Could not allocate memory!");
        return 0;
    }
    // Clear of the outline on both sides; held at 0 only where the
    // outline itself lies right of 0.
    double x0 = sec.xmin - 20.0;
    if (x0 < 0.0 && sec.xmin >= 0.0) x0 = 0.0;
    const double x1 = sec.xmax + 20.0;
    const double feet2 = dpsqr * dpsqr;
    // The strips are measured between exact crossings: with the pick
    // tolerance a span beside a nearly level edge, or a corner near a
    // centre line, would count as lying on the outline whole.
    const double kept_tol = pick_tol;
    pick_tol = ROOF_EXACT_TOL;
    // Strips counted, not stepped, so a large y cannot stall the walk.
    for (long k = 0; k < (long)strips; k++) {
        double y = sec.ymin + (double)k * h;
        double thick = h;
        if (y + h > sec.ymax) thick = sec.ymax - y; // the last, thinner strip
        pnt a = {x0, y + thick / 2.0}, b = {x1, y + thick / 2.0};
        int n = 0;
        find_linepieces(list->points, list->count, spans, &n, &a, &b, 1, 1);
        for (const ROOFPOLY *hole = list->next; hole && n > 0; hole = hole->next) cut_hole(hole, spans, &n, parts);
        double w = 0.0;
        for (int i = 0; i + 1 < n; i += 2) w += std::fabs(spans[i + 1].p.x - spans[i].p.x);
        *sqft += w * thick / feet2;
    }
    pick_tol = kept_tol;
    free(spans);
    free(parts);
    return 1;
}

void free_roofpnts(ROOFPOLY *list)
{
    while (list) {
        ROOFPOLY *next = list->next;
        free(list->points);
        free(list);
        list = next;
    }
}
