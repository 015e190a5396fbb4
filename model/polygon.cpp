/*
 * Builds chained polygon records and gives them a wanted turning direction, next to small vector
 * helpers and a rectangle test. init_2dpoly allocates a record, update_2dpoly fills its vertices
 * one at a time, orient_2dpoly then reverses them if need be, and free_2dpoly releases the whole
 * chain. The orientation rests on the vector helpers, which supply the angle and side of each
 * turn.
 */
#include "model/polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/msgbox.h"

POLY2D *init_2dpoly(int count)
{
    if (count <= 2) return nullptr;
    if (count > POLY2D_MAXPOINTS) {
        error_box("ERROR(init_2dpoly) - Too many points");
        return nullptr;
    }
    POLY2D *poly = (POLY2D *)std::malloc(sizeof(POLY2D));
    if (!poly) {
        error_box("ERROR(init_2dpoly) - Out of Memory 2");
        return nullptr;
    }
    // Zeroed memory, so a vertex that update_2dpoly has not set yet reads as (0, 0).
    poly->points = (pnt *)std::calloc((size_t)count, sizeof(pnt));
    if (!poly->points) {
        std::free(poly);
        error_box("ERROR(init_2dpoly) - Out of Memory 1");
        return nullptr;
    }
    poly->count = count;
    poly->next = nullptr;
    return poly;
}

int update_2dpoly(POLY2D *poly, int i, double x, double y)
{
    if (!poly) {
        error_box("ERROR(update_2dpoly) - Null Pointer");
        return 0;
    }
    if (i >= POLY2D_MAXPOINTS + 1) {
        error_box("ERROR(update_2dpoly) - Point too large");
        return 0;
    }
    if (i < 0 || i >= poly->count) {
        error_box("ERROR(update_2dpoly) - Index Out of Bounds");
        return 0;
    }
    poly->points[i].x = x;
    poly->points[i].y = y;
    return 1;
}

int free_2dpoly(POLY2D **poly)
{
    if (!poly) return 1;
    POLY2D *p = *poly;
    while (p) {
        // Read before the record that holds it is freed.
        POLY2D *next = p->next;
        std::free(p->points);
        std::free(p);
        p = next;
    }
    *poly = nullptr;
    return 1;
}

// Adds the angle of each left turn and subtracts that of each right turn. The square (0,0), (1,0),
// (1,1), (0,1) turns left four times by pi/2, a sum of 2 pi, so clockwise == 1 reverses it and 0
// leaves it. A sum of exactly 0 changes nothing.
int orient_2dpoly(POLY2D *poly, int clockwise, int *reversed)
{
    int dummy;
    if (!reversed) reversed = &dummy;
    *reversed = 0;
    if (!poly) {
        error_box("ERROR(orient_2dpoly) - Null Pointer");
        return 0;
    }
    int n = poly->count;
    const pnt *p = poly->points;
    double sum = 0.0;
    for (int i = 0; i < n; i++) {
        const pnt &prev = p[i == 0 ? n - 1 : i - 1];
        const pnt &next = p[(i + 1) % n];
        pnt u{p[i].x - prev.x, p[i].y - prev.y};
        pnt v{next.x - p[i].x, next.y - p[i].y};
        // Unit lengths make the dot product the cosine of the turn, as acos needs.
        vec_normalize(&u);
        vec_normalize(&v);
        double d = vec_dot(&u, &v);
        // straight on or doubling back turns nothing
        if (d > -0.9999 && d < 0.9999) {
            if (vec_crosspos(&u, &v))
                sum += std::acos(d);
            else
                sum -= std::acos(d);
        }
    }
    if ((sum > 0.0 && clockwise == 1) || (sum < 0.0 && clockwise == 0)) {
        // The vertices swap in place, so the former last one becomes the start.
        for (int i = 0, j = n - 1; i < j; i++, j--) swap_pnt(&poly->points[i], &poly->points[j]);
        *reversed = 1;
    }
    return 1;
}

double vec_dot(const pnt *a, const pnt *b) { return a->x * b->x + a->y * b->y; }

int vec_crosspos(const pnt *a, const pnt *b) { return a->x * b->y - a->y * b->x > 0.0 ? 1 : 0; }

double vec_len(const pnt *a) { return std::sqrt(a->x * a->x + a->y * a->y); }

void vec_normalize(pnt *a)
{
    double len = vec_len(a);
    // A zero vector stays as it is, which avoids a division by zero.
    if (len == 0.0) return;
    double k = 1.0 / len;
    a->x *= k;
    a->y *= k;
}

int is_rectangle(const pnt *pts, int count, pnt *a, pnt *b, pnt *c, pnt *d)
{
    if (count != 4) return 0;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            if (ma_ptequal(&pts[i], &pts[j])) return 0;
    double xmin = pts[0].x, xmax = pts[0].x, ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < 4; i++) {
        xmin = std::min(xmin, pts[i].x);
        xmax = std::max(xmax, pts[i].x);
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    pnt corner[4] = {{xmax, ymin}, {xmin, ymin}, {xmin, ymax}, {xmax, ymax}};
    // Each corner taken by exactly one point.
    for (const pnt &k : corner) {
        // A square standing on its tip, (1,0), (2,1), (1,2), (0,1), fails here: its bounding
        // corner (2,0) gets no hit.
        int hits = 0;
        for (int i = 0; i < 4; i++) hits += ma_ptequal(&pts[i], &k);
        if (hits != 1) return 0;
    }
    *a = corner[0];
    *b = corner[1];
    *c = corner[2];
    *d = corner[3];
    return 1;
}
