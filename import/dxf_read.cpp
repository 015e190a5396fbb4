// The ENTITIES section of a DXF file turned into entity nodes and outlines.
#include <cmath>
#include <cstring>

#include "import/dxf.h"
#include "shell/msgbox.h"
#include "shell/runstate.h"
#include "shell/settings.h"

namespace {

enum { P_NONE, P_LINE, P_POINT, P_CIRCLE, P_ARC, P_TEXT, P_LWPOLY, P_POLY };

struct READSTATE {
    int preview;
    int truncated;
    int stop;            // a node could not be stored: reading ends
    int pending;         // entity being collected
    int closed;          // polyline flag 70 bit 1
    int vertexflag;      // a VERTEX of the pending POLYLINE has begun
    int nx, ny;          // polyline x and y values kept
    int lastx_kept;      // the latest vertex x was kept (its bulge may follow)
    int bad;             // a value of the pending entity is not a finite number
    int skipped;         // entities and outlines left out
    double xs[DXF_MAXVERTS + 1], ys[DXF_MAXVERTS + 1], bulges[DXF_MAXVERTS + 1];
    char text[DXF_LINEMAX + 1];
    char layer[DXF_LINEMAX + 1];
};

int on_shapelayer(const READSTATE *s)
{
    if (s->preview || !import_autoshape) return 0;
    if (import_ignoreshape) return 1;
    return dxf_sameword(s->layer, static_cast<int>(strlen(s->layer)), import_shapelayer);
}

// Signed area of a closed vertex list with its bulged segments, in drawing
// units; a positive bulge turns counter-clockwise, adding to a
// counter-clockwise outline.
double outline_area(const double *xs, const double *ys, const double *bulges, int n)
{
    double a = 0.0;
    for (int i = 0; i + 1 < n; i++) {
        a += (xs[i] * ys[i + 1] - xs[i + 1] * ys[i]) / 2.0;
        double b = bulges[i];
        if (b == 0.0) continue;
        double chord = std::hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]);
        double theta = 4.0 * std::atan(std::fabs(b));  // the arc's included angle
        double r = chord / (2.0 * std::sin(theta / 2.0));
        double seg = r * r * (theta - std::sin(theta)) / 2.0;
        a += b > 0.0 ? seg : -seg;
    }
    return a;
}

// An outline is a section only when it encloses an area: not a point, not
// a line walked there and back (within rounding of its size).
int outline_hasarea(const double *xs, const double *ys, const double *bulges, int n)
{
    if (n < 3) return 0;
    double x0 = xs[0], x1 = xs[0], y0 = ys[0], y1 = ys[0];
    for (int i = 1; i < n; i++) {
        x0 = std::fmin(x0, xs[i]), x1 = std::fmax(x1, xs[i]);
        y0 = std::fmin(y0, ys[i]), y1 = std::fmax(y1, ys[i]);
    }
    double span = std::fmax(x1 - x0, y1 - y0);
    double a = outline_area(xs, ys, bulges, n);
    return span > 0.0 && std::isfinite(a) && std::fabs(a) > 1e-9 * span * span;
}

// Every value the entity places, scaled, lies in the world the store holds.
int values_fit(const double *v, int n)
{
    for (int i = 0; i < n; i++)
        if (!dxf_fits(v[i])) return 0;
    return 1;
}

// A circle, arc or text with its reach around its first point.
int reach_fits(const READSTATE *s, double reach)
{
    double r = std::fabs(reach);
    return dxf_fits(s->xs[0]) && dxf_fits(s->ys[0]) && dxf_fits(std::fabs(s->xs[0]) + r) &&
           dxf_fits(std::fabs(s->ys[0]) + r);
}

int entity_fits(const READSTATE *s)
{
    switch (s->pending) {
    case P_LINE: return values_fit(s->xs, 2) && values_fit(s->ys, 2);
    case P_POINT: return dxf_fits(s->xs[0]) && dxf_fits(s->ys[0]);
    case P_CIRCLE:
    case P_ARC: return reach_fits(s, s->xs[1]);
    case P_TEXT: {
        if (!s->text[strspn(s->text, " \t")]) return 1;  // makes no node anyway
        // each character a square of the text's height
        double n = (double)strlen(s->text);
        return reach_fits(s, s->xs[1] * (n > 1.0 ? n : 1.0));
    }
    case P_LWPOLY:
    case P_POLY: {
        int n = s->nx < s->ny ? s->nx : s->ny;
        return values_fit(s->xs, n) && values_fit(s->ys, n);
    }
    }
    return 1;
}

void complete_polyline(READSTATE *s)
{
    int n = s->nx < s->ny ? s->nx : s->ny;
    int closed = 0;
    if (s->closed && n >= 1) {
        s->xs[n] = s->xs[0];
        s->ys[n] = s->ys[0];
        s->bulges[n] = 0.0;
        n++;
        closed = 1;
    } else if (n >= 2 && s->xs[n - 1] == s->xs[0] && s->ys[n - 1] == s->ys[0]) {
        closed = 1;
    }
    if (!addto_dxflist(DXF_LINE, s->xs, s->ys, n, s->bulges, nullptr)) {
        s->stop = 1;
        return;
    }
    if (!closed || !on_shapelayer(s)) return;
    if (!outline_hasarea(s->xs, s->ys, s->bulges, n) || addto_dxf_sections(s->xs, s->ys, n, s->bulges) == -1)
        s->skipped++;
}

void complete_circle(READSTATE *s)
{
    if (!addto_dxflist(DXF_CIRCLE, s->xs, s->ys, 1, nullptr, nullptr)) {
        s->stop = 1;
        return;
    }
    double cx = s->xs[0], cy = s->ys[0], r = s->xs[1];
    if (!on_shapelayer(s) || !(2.0 * r / import_scale > 1.0)) return;
    // Two half circles, in raw drawing units like every other outline.
    const double xs[3] = {cx - r, cx + r, cx - r};
    const double ys[3] = {cy, cy, cy};
    const double bulges[3] = {-1.0, -1.0, 0.0};
    if (addto_dxf_sections(xs, ys, 3, bulges) == -1) s->skipped++;
}

void complete_pending(READSTATE *s)
{
    if (s->pending != P_NONE && (s->bad || !entity_fits(s))) {
        s->skipped++;
        s->pending = P_NONE;
        return;
    }
    int ok = 1;
    switch (s->pending) {
    case P_LINE: ok = addto_dxflist(DXF_LINE, s->xs, s->ys, 2, s->bulges, nullptr); break;
    case P_POINT: ok = addto_dxflist(DXF_POINT, s->xs, s->ys, 1, nullptr, nullptr); break;
    case P_CIRCLE: complete_circle(s); break;
    case P_ARC: ok = addto_dxflist(DXF_ARC, s->xs, s->ys, 1, nullptr, nullptr); break;
    case P_TEXT: ok = addto_dxflist(DXF_TEXT, s->xs, s->ys, 1, nullptr, s->text); break;
    case P_LWPOLY:
    case P_POLY: complete_polyline(s); break;
    default: break;
    }
    if (!ok) s->stop = 1;
    s->pending = P_NONE;
}

void start_entity(READSTATE *s, int type)
{
    s->pending = type;
    // Codes a file leaves out take the DXF default of 0, never a value of the
    // entity before.
    for (int i = 0; i < 3; i++) s->xs[i] = s->ys[i] = s->bulges[i] = 0.0;
    s->text[0] = '\0';
    s->nx = s->ny = 0;
    s->closed = 0;
    s->vertexflag = 0;
    s->lastx_kept = 0;
    s->bad = 0;
}

// A value of the pending entity; one that is not a finite number spoils it.
double number(READSTATE *s, const char *v)
{
    double d;
    if (!dxf_readreal(v, &d)) s->bad = 1;
    return d;
}

int entity_type(const READSTATE *s, const char *v, int len)
{
    switch (len) {
    case 3:
        if (dxf_sameword(v, len, "ARC")) return P_ARC;
        break;
    case 4:
        if (dxf_sameword(v, len, "LINE")) return P_LINE;
        if (dxf_sameword(v, len, "TEXT")) return (s->preview || import_ignoretext) ? P_NONE : P_TEXT;
        break;
    case 5:
        if (dxf_sameword(v, len, "POINT")) return P_POINT;
        break;
    case 6:
        if (dxf_sameword(v, len, "CIRCLE")) return P_CIRCLE;
        break;
    case 8:
        if (dxf_sameword(v, len, "POLYLINE")) return P_POLY;
        break;
    case 10:
        if (dxf_sameword(v, len, "LWPOLYLINE")) return P_LWPOLY;
        break;
    }
    return P_NONE;
}

// A code 0 pair inside the ENTITIES section.
void entity_start(READSTATE *s, const char *v, int len)
{
    if (s->pending != P_POLY) complete_pending(s);
    if (s->stop) return;
    if (len == 6 && dxf_sameword(v, len, "VERTEX")) {
        if (s->pending == P_POLY) s->vertexflag = 1;
        return;
    }
    if (len == 6 && dxf_sameword(v, len, "SEQEND")) {
        if (s->pending == P_POLY) complete_pending(s);
        return;
    }
    int type = entity_type(s, v, len);
    if (type == P_NONE) return;  // unsupported: its values go nowhere
    // A POLYLINE that lost its SEQEND still ends where the next entity begins.
    if (s->pending == P_POLY) complete_pending(s);
    if (s->stop) return;
    start_entity(s, type);
}

void add_vertex_x(READSTATE *s, double v)
{
    if (s->nx >= DXF_MAXVERTS) {
        s->truncated = 1;
        s->lastx_kept = 0;
        return;
    }
    s->xs[s->nx] = v;
    s->bulges[s->nx] = 0.0;
    s->nx++;
    s->lastx_kept = 1;
}

void add_vertex_y(READSTATE *s, double v)
{
    if (s->ny >= DXF_MAXVERTS) {
        s->truncated = 1;
        return;
    }
    s->ys[s->ny++] = v;
}

// A bulge belongs to the vertex whose x came last; none before the first, and
// none for a vertex that was dropped.
void set_bulge(READSTATE *s, double v)
{
    if (s->lastx_kept) s->bulges[s->nx - 1] = v;
}

void polyline_value(READSTATE *s, int code, const char *v)
{
    switch (code) {
    case 10: add_vertex_x(s, number(s, v)); break;
    case 20: add_vertex_y(s, number(s, v)); break;
    case 42: set_bulge(s, number(s, v)); break;
    }
}

void entity_value(READSTATE *s, int code, const char *v, int len)
{
    switch (s->pending) {
    case P_LINE:
        switch (code) {
        case 10: s->xs[0] = number(s, v); s->bulges[0] = 0.0; break;
        case 20: s->ys[0] = number(s, v); break;
        case 11: s->xs[1] = number(s, v); break;
        case 21: s->ys[1] = number(s, v); break;
        }
        break;
    case P_POINT:
    case P_CIRCLE:
    case P_ARC:
    case P_TEXT:
        switch (code) {
        case 10: s->xs[0] = number(s, v); break;
        case 20: s->ys[0] = number(s, v); break;
        case 40:
            if (s->pending != P_POINT) s->xs[1] = number(s, v);
            break;
        case 50:
            if (s->pending == P_ARC) s->xs[2] = number(s, v);
            else if (s->pending == P_TEXT) s->ys[1] = number(s, v);
            break;
        case 51:
            if (s->pending == P_ARC) s->ys[2] = number(s, v);
            break;
        case 1:
            if (s->pending == P_TEXT) memcpy(s->text, v, static_cast<size_t>(len) + 1);
            break;
        }
        break;
    case P_LWPOLY:
        if (code == 70) s->closed = dxf_toint(v) & 1;
        else polyline_value(s, code, v);
        break;
    case P_POLY:
        if (s->vertexflag) polyline_value(s, code, v);
        else if (code == 70) s->closed = dxf_toint(v) & 1;
        break;
    }
}

}  // namespace

int readin_dxffile(const char *path, int preview, int *truncated, int *skipped)
{
    if (truncated) *truncated = 0;
    if (skipped) *skipped = 0;
    DXFTAGS tags;
    READSTATE st;
    DXFTAGS *t = &tags;
    if (!dxf_opentags(t, path)) {
        error_box("ERROR(readin_dxffile): Couldn't open DXF file.");
        return 0;
    }
    READSTATE *s = &st;
    memset(s, 0, sizeof *s);
    s->preview = preview;
    int armed = 0, inside = 0;
    while (!s->stop && dxf_nexttag(t)) {
        int code = t->code;
        const char *v = t->value;
        int len = t->vlen;
        if (code == DXF_NOCODE) continue;  // not recognised: skipped
        if (code == 0 && len == 7 && dxf_sameword(v, len, "SECTION")) {
            // A section that begins closes one left open.
            if (inside) complete_pending(s);
            inside = 0;
            armed = 1;
            continue;
        }
        if (armed) {
            armed = 0;
            if (code == 2 && len == 8 && dxf_sameword(v, len, "ENTITIES")) {
                inside = 1;
                s->pending = P_NONE;
                continue;
            }
        }
        if (!inside) continue;
        if (code == 0) {
            if (len == 6 && dxf_sameword(v, len, "ENDSEC")) {
                complete_pending(s);
                inside = 0;
            } else {
                entity_start(s, v, len);
            }
        } else if (code == 8) {
            memcpy(s->layer, v, static_cast<size_t>(len) + 1);
        } else {
            entity_value(s, code, v, len);
        }
    }
    dxf_closetags(t);
    if (truncated) *truncated = s->truncated;
    if (skipped) *skipped = s->skipped;
    return 1;
}
