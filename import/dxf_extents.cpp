// Bounding box of the entity list.
#include <cmath>
#include <cstring>

#include "import/dxf.h"

namespace {

// The bounds mean nothing until set is 1, which widen does at the first finite point.
struct BOX {
    int set;
    double xmin, ymin, xmax, ymax;
};

// Points beyond the range of a double (a huge text or radius) are left out
// rather than poisoning the box.
void widen(BOX *b, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!b->set) {
        b->xmin = b->xmax = x;
        b->ymin = b->ymax = y;
        b->set = 1;
        return;
    }
    if (x < b->xmin) b->xmin = x;
    if (x > b->xmax) b->xmax = x;
    if (y < b->ymin) b->ymin = y;
    if (y > b->ymax) b->ymax = y;
}

void widen_arc(BOX *b, const DXFENT *e)
{
    pnt c{e->x1, e->y1}, start, end;
    ma_polarpnt(&start, &c, e->x2, e->angle1);
    ma_polarpnt(&end, &c, e->x2, e->angle2);
    widen(b, start.x, start.y);
    widen(b, end.x, end.y);
    double xmin, ymin, xmax, ymax;
    // End points alone are not enough: an arc from 45 to 135 degrees reaches its highest point at
    // 90, between them.
    ma_arcextent(start, c, end, 2, &xmin, &ymin, &xmax, &ymax, 1);
    widen(b, xmin, ymin);
    widen(b, xmax, ymax);
}

void widen_text(BOX *b, const DXFENT *e)
{
    double h = e->x2, rot = e->y2;
    // No font is measured: each byte counts as wide as the text is high, so four characters at
    // height 5 run 20 units; a null text has length 0.
    double len = static_cast<double>(strlen(e->text ? e->text : "")) * h;
    double up = ma_mod360(rot + 90.0);
    pnt p0{e->x1, e->y1}, p1, p2, p3;
    ma_polarpnt(&p1, &p0, len, rot);
    ma_polarpnt(&p2, &p0, h, up);
    ma_polarpnt(&p3, &p1, h, up);
    widen(b, p0.x, p0.y);
    widen(b, p1.x, p1.y);
    widen(b, p2.x, p2.y);
    widen(b, p3.x, p3.y);
}

}  // namespace

// Returns 0 and leaves the four outputs untouched when the list is empty, otherwise 1, even if no
// point was usable.
int calc_dxfextents(double *xmin, double *ymin, double *xmax, double *ymax)
{
    if (!dxf_list.head) return 0;
    BOX b{0, 0.0, 0.0, 0.0, 0.0};
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        switch (e->type) {
        case DXF_LINE:
            widen(&b, e->x1, e->y1);
            widen(&b, e->x2, e->y2);
            break;
        case DXF_POINT: widen(&b, e->x1, e->y1); break;
        // x2 is the radius, so the four axis points span the circle: centre (10, 5) and radius 2
        // give x 8 to 12, y 3 to 7.
        case DXF_CIRCLE:
            widen(&b, e->x1, e->y1 - e->x2);
            widen(&b, e->x1 - e->x2, e->y1);
            widen(&b, e->x1, e->y1 + e->x2);
            widen(&b, e->x1 + e->x2, e->y1);
            break;
        case DXF_ARC: widen_arc(&b, e); break;
        case DXF_TEXT: widen_text(&b, e); break;
        }
    }
    // Every point out of range: the box of nothing is the origin.
    *xmin = b.xmin;
    *ymin = b.ymin;
    *xmax = b.xmax;
    *ymax = b.ymax;
    return 1;
}
