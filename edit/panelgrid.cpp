/*
 * Fits coordinates to panel widths and rewrites the stored points of areas. A width in feet from
 * the letter scheme is turned into drawing units by snap_panelgrid, which moves one coordinate at
 * a time to a panel line. The functions that store points work on a linked record list in which a
 * separator closes each object, so they read links again after every insertion or deletion.
 */
#include "edit/panelgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/outline.h"
#include "model/reclist.h"
#include "model/ltrfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/scale.h"

// The scheme is opened only if both the section and its info record were read, and closed only if
// it was opened. *w stays untouched on failure.
int section_panelwidth(const char *proc, double *w)
{
    SECREC sec{};
    INFREC inf{};
    int found = find_sect(cur_section, &sec, 0) && i_get_rec(sec.infindex, &inf) == INFREC_SIZE;
    char scheme[sizeof inf.tap_ltr + 1];
    snprintf(scheme, sizeof scheme, "%s", found ? inf.tap_ltr : "");
    float width = 0.0f, length = 0.0f;
    int ok = found && open_storefile(scheme, 5, 0) >= 0;
    if (ok) {
        // A width of 0 or less would give a grid that never ends.
        ok = l_panelsize(&width, &length) && width > 0.0f && std::isfinite(width);
        close_storefile(5);
    }
    if (!ok) {
        char text[400];
        snprintf(text, sizeof text, "ERROR(%s): Can't open section %s letter scheme %.256s.", proc, sec.name, scheme);
        error_box(text);
        return 0;
    }
    *w = width;
    return 1;
}

// Low sides move down to a panel line, high sides up. With panels of 40 units and *v at 95, a low
// grid from 0 gives k = 2 and 80; a high grid from 200 gives k = 2 and 120. A value beyond the
// start line gets k = 0 and lands on that line.
int snap_panelgrid(double *v, int side, double w)
{
    double s = w * dpsqr;
    if (!(s > 0.0)) return 0;
    bool low = side == GRID_LOWX || side == GRID_LOWY;
    double from = outline_extent(side, 0);
    // By division, then stepped as the counting loop would decide at its
    // last step, so rounding cannot leave it one panel off.
    double k = std::max(0.0, std::floor((low ? *v - from : from - *v) / s));
    if (low) {
        while (from + (k + 1) * s <= *v) k++;
        while (k > 0 && from + k * s > *v) k--;
    } else {
        while (from - (k + 1) * s >= *v) k++;
        while (k > 0 && from - k * s < *v) k--;
    }
    double a = low ? from + k * s : from - k * s;
    if (a == *v) return 0;
    *v = a;
    return 1;
}

void sort_rectcorners(pnt *p0, pnt *p1, pnt *p2, pnt *p3)
{
    double minx = std::min({p0->x, p1->x, p2->x, p3->x}), maxx = std::max({p0->x, p1->x, p2->x, p3->x});
    double miny = std::min({p0->y, p1->y, p2->y, p3->y}), maxy = std::max({p0->y, p1->y, p2->y, p3->y});
    *p0 = {maxx, miny};
    *p1 = {minx, miny};
    *p2 = {minx, maxy};
    *p3 = {maxx, maxy};
}

void replace_polypnts_unique(int list, const pnt *corners, int n)
{
    SHPREC sep, r;
    // The start is looked up again after each deletion, since the record deleted was the start.
    // The separator stays as the anchor for the new points.
    for (int h = shp_polystart(list, n); h != -1 && f_get_rec(list, h, &r) != -1 && r.x != SEP_X;
         h = shp_polystart(list, n))
        shp_delete(list, h);
    int kept = 0;
    for (int i = 0; i < 4; i++) {
        bool seen = false;
        for (int j = 0; j < i && !seen; j++) seen = ma_ptequal(&corners[i], &corners[j]);
        // The separator is read anew for each corner because its prev changes with every
        // insertion; this keeps the corners in order.
        if (seen || find_objsep(list, n, &sep) == -1) continue;
        addto_shplist(list, corners[i].x, corners[i].y, sep.prev, sep.index);
        kept++;
    }
    if (kept > 1) shp_toggleclosed(list, n, -2);
}

// With origin 0 and x2 = 80, the point (100, 50) has remainders 20 and 50 and becomes the square
// from 80 to 160 in x and 0 to 80 in y. (80, 50) lies on a grid line in x and becomes the line
// (80, 0) to (80, 80). out needs room for four points.
int explow_point(int list, pnt origin, const SHPREC &rec, double x2, pnt *out)
{
    double x = rec.x, y = rec.y;
    double m = dmod(x - origin.x, x2), t = dmod(y - origin.y, x2);
    bool xon = ma_near01(m, 0.0), yon = ma_near01(t, 0.0);
    double xs = m > 0.0 ? x - m : x - (x2 + m);
    double ys = t > 0.0 ? y - t : y - (x2 + t);
    int n = 1;
    out[0] = {x, y};
    if (xon && !yon) {
        out[0] = {x, ys};
        out[1] = {x, ys + x2};
        n = 2;
    } else if (!xon && yon) {
        out[0] = {xs, y};
        out[1] = {xs + x2, y};
        n = 2;
    } else if (!xon && !yon) {
        // The square spans x' - X to x', so that it holds the point.
        double xr = m > 0.0 ? x + (x2 - m) : x - m;
        out[0] = {xr, ys};
        out[1] = {xr - x2, ys};
        out[2] = {xr - x2, ys + x2};
        out[3] = {xr, ys + x2};
        n = 4;
    }
    if (n == 1) return 1;
    SHPREC w;
    if (f_get_rec(list, rec.index, &w) == -1) return 1;
    // The original record is reused for the first point; the others are chained after it.
    w.x = out[0].x, w.y = out[0].y;
    f_put_rec(list, w.index, &w);
    int prev = w.index;
    for (int i = 1; i < n; i++) {
        if (f_get_rec(list, prev, &w) == -1) break;
        addto_shplist(list, out[i].x, out[i].y, w.index, w.next);
        if (f_get_rec(list, prev, &w) == -1) break;
        prev = w.next;
    }
    return n;
}
