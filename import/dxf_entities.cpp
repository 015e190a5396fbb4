// The entity list and the candidate outlines: raw DXF values to world nodes.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/scale.h"

DXFLIST dxf_list = {nullptr, nullptr};
DXFOUTLINES dxf_sections = {nullptr, nullptr};

// The view draws, snaps to and bounds the drawing through these; they are set
// beside the list they read, so whatever fills the list links them too.
const bool dxf_underlay_hooked = (draw_dxfimage_hook = draw_dxfimage, find_dxfsnappoint_hook = find_dxfsnappoint,
                                  calc_dxfextents_hook = calc_dxfextents, true);

namespace {

// A DXF drawing is in inches at import_scale inches per foot; the world turns
// it by 180 degrees, so DXF angles stay as they are.
struct WORLD {
    double k;
};

WORLD world_factor() { return WORLD{dpsqr / import_scale}; }

// Hostile numbers may overflow the conversion; they count as 0 like any
// other value that is not a number.
inline double finite_or0(double v) { return std::isfinite(v) ? v : 0.0; }
inline double to_len(const WORLD &w, double v) { return finite_or0(v * w.k); }
inline pnt to_world(const WORLD &w, double x, double y) { return pnt{finite_or0(-x * w.k), finite_or0(-y * w.k)}; }

inline int finite_pnt(const pnt &p) { return std::isfinite(p.x) && std::isfinite(p.y); }

inline int pnt_fits(const pnt &p) { return std::fabs(p.x) <= DXF_WORLDLIMIT && std::fabs(p.y) <= DXF_WORLDLIMIT; }

enum { ARC_OK = 1, ARC_DIVZERO = 0, ARC_HUGE = -1 };

// Centre of the arc of bulge b (not 0) from p1 to p2. ARC_DIVZERO leaves the
// chord's midpoint; ARC_HUGE when the centre cannot be represented.
int bulge_centre(const pnt &p1, const pnt &p2, double b, pnt *centre)
{
    pnt m{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    *centre = m;
    double ab = std::fabs(b);
    if (ab == 1.0) return ARC_OK;
    double h = 2.0 * std::atan(ab);
    double d = ma_dist(&p1, &m);
    double th = std::tan(h);
    if (th == 0.0) return ARC_DIVZERO;
    double s = std::fabs(d / th);
    double theta = h * 2.0 * 57.29577952383886;
    double side = ((theta > 180.0 && b < 0.0) || (theta < 180.0 && b > 0.0)) ? 270.0 : 90.0;
    pnt c;
    ma_polarpnt(&c, &m, s, ma_mod360(ma_angle(&m, &p1) + side));
    if (!finite_pnt(c)) return ARC_HUGE;
    *centre = c;
    return ARC_OK;
}

DXFENT *new_node(int type)
{
    DXFENT *e = static_cast<DXFENT *>(malloc(sizeof(DXFENT)));
    if (!e) {
        error_box("ERROR(addto_dxflist): Couldn't allocate memory!");
        return nullptr;
    }
    e->type = type;
    e->text = nullptr;
    e->x1 = e->y1 = e->x2 = e->y2 = e->angle1 = e->angle2 = 0.0;
    e->next = nullptr;
    return e;
}

void link_node(DXFENT *e)
{
    if (dxf_list.tail) dxf_list.tail->next = e;
    else dxf_list.head = e;
    dxf_list.tail = e;
}

int add_line(const pnt &p1, const pnt &p2)
{
    DXFENT *e = new_node(DXF_LINE);
    if (!e) return 0;
    e->x1 = p1.x;
    e->y1 = p1.y;
    e->x2 = p2.x;
    e->y2 = p2.y;
    link_node(e);
    return 1;
}

int add_segment(pnt p1, pnt p2, double b)
{
    if (b == 0.0) return add_line(p1, p2);
    pnt c;
    switch (bulge_centre(p1, p2, b, &c)) {
    case ARC_DIVZERO: error_box("ERROR(addto_dxflist): Divide By Zero."); return 0;
    case ARC_HUGE: return add_line(p1, p2);  // too flat to tell from its chord
    }
    if (b < 0.0) swap_pnt(&p1, &p2);
    double r = ma_dist(&c, &p1);
    if (!std::isfinite(r)) return add_line(p1, p2);
    DXFENT *e = new_node(DXF_ARC);
    if (!e) return 0;
    e->x1 = c.x;
    e->y1 = c.y;
    e->x2 = r;
    e->angle1 = ma_angle(&c, &p1);
    e->angle2 = ma_angle(&c, &p2);
    link_node(e);
    return 1;
}

int only_blanks(const char *s)
{
    for (; *s; s++)
        if (*s != ' ' && *s != '\t') return 0;
    return 1;
}

int add_text(const WORLD &w, const double *xs, const double *ys, const char *text)
{
    if (!text || only_blanks(text)) return 1;
    DXFENT *e = new_node(DXF_TEXT);
    if (!e) return 0;
    size_t n = strlen(text) + 1;
    e->text = static_cast<char *>(malloc(n));
    if (!e->text) {
        free(e);
        error_box("ERROR(addto_dxflist): Couldn't allocate memory!");
        return 0;
    }
    memcpy(e->text, text, n);
    pnt p = to_world(w, xs[0], ys[0]);
    e->x1 = p.x;
    e->y1 = p.y;
    e->x2 = to_len(w, xs[1]);
    e->y2 = finite_or0(ys[1]);
    link_node(e);
    return 1;
}

}  // namespace

int addto_dxflist(int type, const double *xs, const double *ys, int n, const double *bulges, const char *text)
{
    WORLD w = world_factor();
    switch (type) {
    case DXF_LINE:
        for (int i = 0; i + 1 < n; i++) {
            double b = bulges ? finite_or0(bulges[i]) : 0.0;
            if (!add_segment(to_world(w, xs[i], ys[i]), to_world(w, xs[i + 1], ys[i + 1]), b)) return 0;
        }
        return 1;
    case DXF_POINT:
    case DXF_CIRCLE:
    case DXF_ARC: {
        DXFENT *e = new_node(type);
        if (!e) return 0;
        pnt p = to_world(w, xs[0], ys[0]);
        e->x1 = p.x;
        e->y1 = p.y;
        if (type != DXF_POINT) e->x2 = to_len(w, xs[1]);
        if (type == DXF_ARC) {
            e->angle1 = finite_or0(xs[2]);
            e->angle2 = finite_or0(ys[2]);
        }
        link_node(e);
        return 1;
    }
    case DXF_TEXT: return add_text(w, xs, ys, text);
    }
    return 1;
}

int dxf_fits(double raw)
{
    double v = raw * world_factor().k;
    return std::isfinite(v) && std::fabs(v) <= DXF_WORLDLIMIT;
}

int addto_dxf_sections(const double *xs, const double *ys, int n, const double *bulges)
{
    if (n < 2) return 1;
    int count = n - 1;
    for (int i = 0; i < n - 1; i++)
        if (finite_or0(bulges[i]) != 0.0) count += 2;
    DXFOUTLINE *o = static_cast<DXFOUTLINE *>(malloc(sizeof(DXFOUTLINE)));
    pnt *pts = static_cast<pnt *>(malloc(sizeof(pnt) * static_cast<size_t>(count)));
    if (!o || !pts) {
        free(o);
        free(pts);
        error_box("ERROR(addto_dxf_sections): Couldn't allocate memory!");
        return 0;
    }
    WORLD w = world_factor();
    int k = 0;
    for (int i = 0; i < n - 1; i++) {
        pnt p1 = to_world(w, xs[i], ys[i]);
        pts[k++] = p1;
        double b = finite_or0(bulges[i]);
        if (b == 0.0) continue;
        pnt c;
        int got = bulge_centre(p1, to_world(w, xs[i + 1], ys[i + 1]), b, &c);
        if (got == ARC_HUGE || !pnt_fits(c)) {
            free(o);
            free(pts);
            return -1;
        }
        if (got == ARC_DIVZERO) error_box("ERROR(addto_dxf_sections): Divide By Zero.");
        pts[k++] = pnt{-2.0, b > 0.0 ? 2.0 : 3.0};
        pts[k++] = c;
    }
    o->count = count;
    o->points = pts;
    o->next = nullptr;
    if (dxf_sections.tail) dxf_sections.tail->next = o;
    else dxf_sections.head = o;
    dxf_sections.tail = o;
    return 1;
}

namespace {

// Frees a chain and the block each link owns (its member owned), and
// empties the list.
template <class LIST, class NODE, class T> void free_chain(LIST &list, T *NODE::*owned)
{
    for (NODE *n = list.head; n;) {
        NODE *next = n->next;
        free(n->*owned);
        free(n);
        n = next;
    }
    list.head = list.tail = nullptr;
}

}  // namespace

void free_dxflist() { free_chain(dxf_list, &DXFENT::text); }

void free_dxfsections() { free_chain(dxf_sections, &DXFOUTLINE::points); }
