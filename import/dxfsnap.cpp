#include <cmath>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "services/scale.h"
#include "view/pick.h"

static int inbox(double x, double y, const pnt *min, const pnt *max, pnt *out)
{
    if (!pnt_inbox(x, y, min->x, min->y, max->x, max->y)) return 0;
    out->x = x, out->y = y;
    return 1;
}

// Whether the box around a circle or arc node meets the pick box: none of
// its points lies outside that box, so the sines need not be taken.
static bool circle_near(const DXFENT *e, const pnt *min, const pnt *max)
{
    double r = std::fabs(e->x2);
    return e->x1 - r <= max->x && e->x1 + r >= min->x && e->y1 - r <= max->y && e->y1 + r >= min->y;
}

static int node_point(const DXFENT *e, const pnt *min, const pnt *max, pnt *out)
{
    switch (e->type) {
    case DXF_LINE: return inbox(e->x1, e->y1, min, max, out) || inbox(e->x2, e->y2, min, max, out);
    case DXF_POINT: return inbox(e->x1, e->y1, min, max, out);
    case DXF_CIRCLE: {
        double x = e->x1, y = e->y1, r = e->x2;
        if (inbox(x, y, min, max, out)) return 1;
        if (!(dpsqr > 0 && 2 * r / dpsqr > 1) || !circle_near(e, min, max)) return 0;
        return inbox(x + r, y, min, max, out) || inbox(x, y - r, min, max, out) || inbox(x - r, y, min, max, out) ||
               inbox(x, y + r, min, max, out);
    }
    case DXF_ARC: {
        if (!circle_near(e, min, max)) return inbox(e->x1, e->y1, min, max, out);
        pnt c = {e->x1, e->y1}, s, t, m;
        ma_polarpnt(&s, &c, e->x2, e->angle1);
        ma_polarpnt(&t, &c, e->x2, e->angle2);
        dxf_arcmiddle(e, 0, 0, &m);
        return inbox(s.x, s.y, min, max, out) || inbox(t.x, t.y, min, max, out) || inbox(c.x, c.y, min, max, out) ||
               inbox(m.x, m.y, min, max, out);
    }
    default: return 0;
    }
}

enum { MAXLINES = 25 };

// Gathers a line node that crosses the box, while there is room.
static void gather(const DXFENT *e, const pnt *min, const pnt *max, const DXFENT **lines, int *n)
{
    if (e->type != DXF_LINE || *n >= MAXLINES) return;
    pnt a = {e->x1, e->y1}, b = {e->x2, e->y2};
    if (seg_inbox(&a, &b, min, max, 0)) lines[(*n)++] = e;
}

// Where two of the gathered lines meet inside the box.
static int crossing_of(const DXFENT *const *lines, int n, const pnt *min, const pnt *max, pnt *out)
{
    // Pairs in the order the gathering stacked them: latest line first.
    for (int i = n - 1; i > 0; i--)
        for (int j = i - 1; j >= 0; j--) {
            pnt a1 = {lines[i]->x1, lines[i]->y1}, a2 = {lines[i]->x2, lines[i]->y2};
            pnt b1 = {lines[j]->x1, lines[j]->y1}, b2 = {lines[j]->x2, lines[j]->y2};
            pnt x;
            if (ma_dcross(&x, &a1, &a2, &b1, &b2) && pnt_inbox(x.x, x.y, min->x, min->y, max->x, max->y)) {
                *out = x;
                return 1;
            }
        }
    return 0;
}

int find_dxfcrossing(const pnt *min, const pnt *max, pnt *out)
{
    const DXFENT *lines[MAXLINES];
    int n = 0;
    for (const DXFENT *e = dxf_list.head; e && n < MAXLINES; e = e->next) gather(e, min, max, lines, &n);
    return crossing_of(lines, n, min, max, out);
}

int find_dxfsnappoint(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode)
{
    if (!dxf_list.head || !dxf_shown) return 0;
    if (mode == 1) {
        for (const DXFENT *e = dxf_list.head; e; e = e->next) {
            if (e->type != DXF_LINE) continue;
            pnt a = {e->x1, e->y1}, b = {e->x2, e->y2};
            if (seg_inbox(&a, &b, min, max, 1)) {
                *out = a, *out2 = b;
                return 1;
            }
        }
        return 0;
    }
    // The lines for the crossing are gathered on the same walk: a search
    // that finds no point has passed every node once.
    const DXFENT *lines[MAXLINES];
    int n = 0;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        if (node_point(e, min, max, out)) return 1;
        gather(e, min, max, lines, &n);
    }
    return crossing_of(lines, n, min, max, out);
}
