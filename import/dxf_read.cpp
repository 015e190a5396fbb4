// The ENTITIES section of a DXF file turned into entity nodes and outlines.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "import/dxf.h"
#include "platform/codepage.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/settings.h"

namespace {

// P_OTHER: an entity of a kind not imported, counted by its name.
enum { P_NONE, P_LINE, P_POINT, P_CIRCLE, P_ARC, P_TEXT, P_LWPOLY, P_POLY, P_OTHER };

// Header variables the texts' encoding depends on.
enum { H_NONE, H_ACADVER, H_CODEPAGE };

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
    int paper;           // group 67 = 1: the pending entity lies in paper space
    int mesh;            // the pending POLYLINE is a polyface or polygon mesh
    int poly3d;          // the pending POLYLINE is a 3D one, in world coordinates
    int cut;             // the pending polyline lost vertices
    int dropnx, dropny;  // how many x and y values it lost
    double dropx, dropy; // the last vertex values it lost
    double ext[3];       // extrusion direction of the pending entity
    char kind[DXF_KINDNAME + 1];
    DXFREPORT rep;
    int hvar;            // the header variable whose value comes next
    char acadver[DXF_LINEMAX + 1], codepage[DXF_LINEMAX + 1];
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
    // A last vertex that repeats the first is the first one again: kept, it
    // would be an edge of no length; the one vertex beyond the limit, its
    // loss loses nothing.
    int repeats = 0;
    if (s->cut && s->dropnx == 1 && s->dropny == 1 && n >= 1 && s->dropx == s->xs[0] && s->dropy == s->ys[0]) {
        s->cut = 0;
        repeats = 1;
    } else if (!s->cut && n >= 2 && s->xs[n - 1] == s->xs[0] && s->ys[n - 1] == s->ys[0]) {
        n--;
        repeats = 1;
    }
    int closed = 0;
    if (s->cut) {
        // Drawn as far as it was read: a closing segment from the last kept
        // vertex would be a line the drawing does not have.
        closed = s->closed || (n >= 1 && s->dropx == s->xs[0] && s->dropy == s->ys[0]);
    } else if ((s->closed || repeats) && n >= 1) {
        s->xs[n] = s->xs[0];
        s->ys[n] = s->ys[0];
        s->bulges[n] = 0.0;
        n++;
        closed = 1;
    }
    // Said only of what is drawn: not of a mesh, nor of paper space.
    if (s->cut) s->truncated = 1;
    if (!addto_dxflist(DXF_LINE, s->xs, s->ys, n, s->bulges, nullptr)) {
        s->stop = 1;
        return;
    }
    if (!closed || !on_shapelayer(s)) return;
    // A section of part of the outline would be wrong data.
    if (s->cut) s->rep.cut++;
    else if (!outline_hasarea(s->xs, s->ys, s->bulges, n) || addto_dxf_sections(s->xs, s->ys, n, s->bulges) == -1)
        s->rep.noarea++;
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
    if (addto_dxf_sections(xs, ys, 3, bulges) == -1) s->rep.noarea++;
}

// Texts in UTF-8: files from AC1021 on.
int unicode_file(const READSTATE *s)
{
    const char *v = s->acadver;
    return (v[0] == 'A' || v[0] == 'a') && (v[1] == 'C' || v[1] == 'c') && dxf_toint(v + 2) >= 1021;
}

// The encoding of the file's texts: UTF-8 from AC1021 on, before that the
// code page the header names (Windows-1252, "", when it names none or one
// not known).
const char *text_charset(const READSTATE *s)
{
    if (unicode_file(s)) return "UTF-8";
    static const struct {
        int page;
        const char *charset;
    } pages[] = {{874, "windows-874"},   {932, "Shift_JIS"},     {936, "GBK"},           {949, "windows-949"},
                 {950, "Big5"},          {1250, "windows-1250"}, {1251, "windows-1251"}, {1253, "windows-1253"},
                 {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
                 {1258, "windows-1258"}};
    // The number the name ends with ("ANSI_1251").
    size_t len = strlen(s->codepage), i = len;
    while (i > 0 && s->codepage[i - 1] >= '0' && s->codepage[i - 1] <= '9') i--;
    int page = i < len && len - i <= 5 ? dxf_toint(s->codepage + i) : 0;
    for (const auto &p : pages)
        if (p.page == page) return p.charset;
    return "";
}

int hex_digits(const char *p, int n, unsigned *v)
{
    *v = 0;
    for (int i = 0; i < n; i++) {
        char c = p[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return 0;
        *v = *v * 16 + static_cast<unsigned>(d);
    }
    return 1;
}

// One character as Windows-1252, '?' where it has no place there (nor the
// string end, nor half a character beyond 16 bits).
char cp1252_char(unsigned u)
{
    if (u >= 1 && u < 0x80) return static_cast<char>(u);
    if (u == 0 || (u >= 0xD800 && u < 0xE000)) return '?';
    char utf8[3];
    size_t n = u < 0x800 ? 2 : 3;
    if (n == 2) {
        utf8[0] = static_cast<char>(0xC0 | (u >> 6));
        utf8[1] = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        utf8[0] = static_cast<char>(0xE0 | (u >> 12));
        utf8[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (u & 0x3F));
    }
    std::string out;
    return pl_to_cp1252(utf8, n, "UTF-8", &out) && out.size() == 1 ? out[0] : '?';
}

// A file before AC1021 writes a character its code page lacks as \U+XXXX
// (four hex digits); in place, each becomes that character.
void decode_escapes(char *text)
{
    char *out = text;
    unsigned u;
    for (const char *p = text; *p;) {
        if (p[0] == '\\' && p[1] == 'U' && p[2] == '+' && hex_digits(p + 3, 4, &u)) {
            *out++ = cp1252_char(u);
            p += 7;
        } else {
            *out++ = *p++;
        }
    }
    *out = '\0';
}

// A text of the file, in place, as the program's Windows-1252.
void decode_text(const READSTATE *s, char *text)
{
    size_t len = strlen(text);
    size_t i = 0;
    while (i < len && static_cast<unsigned char>(text[i]) < 0x80) i++;
    // Plain ASCII reads the same in all of them.
    const char *charset = i < len ? text_charset(s) : "";
    std::string out;
    if (charset[0] && pl_to_cp1252(text, len, charset, &out)) {
        // Never longer: every character came from at least one byte.
        size_t n = out.size() < len ? out.size() : len;
        memcpy(text, out.data(), n);
        text[n] = '\0';
    }
    if (!unicode_file(s)) decode_escapes(text);
}

// Which way the pending entity's plane faces: 1 up (the drawing's own),
// -1 down (seen from above it is mirrored about the y axis), 0 tilted.
// Lines, points and 3D polylines are in world coordinates: always 1.
int facing(const READSTATE *s)
{
    if (s->pending == P_LINE || s->pending == P_POINT || (s->pending == P_POLY && s->poly3d)) return 1;
    double x = s->ext[0], y = s->ext[1], z = s->ext[2];
    double len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0.0) || !std::isfinite(len)) return 1;  // no direction: the default
    if (std::hypot(x, y) > 1e-9 * len) return 0;
    return z > 0.0 ? 1 : -1;
}

double mirror_angle(double a)
{
    double m = std::fmod(180.0 - a, 360.0);
    return m < 0.0 ? m + 360.0 : m;
}

// An entity of a plane facing down, as it is seen from above: x turns its
// sign, angles mirror about the y axis and arcs turn the other way.
void mirror_entity(READSTATE *s)
{
    switch (s->pending) {
    case P_ARC: {
        double a1 = s->xs[2];
        s->xs[2] = mirror_angle(s->ys[2]);
        s->ys[2] = mirror_angle(a1);
        s->xs[0] = -s->xs[0];
        break;
    }
    case P_TEXT: s->ys[1] = mirror_angle(s->ys[1]); s->xs[0] = -s->xs[0]; break;
    case P_CIRCLE: s->xs[0] = -s->xs[0]; break;
    case P_LWPOLY:
    case P_POLY:
        for (int i = 0; i < s->nx; i++) {
            s->xs[i] = -s->xs[i];
            s->bulges[i] = -s->bulges[i];
        }
        s->dropx = -s->dropx;
        break;
    }
}

// One more entity of a kind not imported.
void count_kind(DXFREPORT *r, const char *name)
{
    r->other++;
    for (int i = 0; i < r->nkinds; i++)
        if (strcmp(r->kinds[i].name, name) == 0) {
            r->kinds[i].count++;
            return;
        }
    if (r->nkinds == DXF_KINDS) return;
    DXFKIND *k = &r->kinds[r->nkinds++];
    snprintf(k->name, sizeof k->name, "%s", name);
    k->count = 1;
}

// What the pending entity was left out as, if it was; 1 when it was.
int left_out(READSTATE *s)
{
    if (s->paper) s->rep.paper++;
    else if (s->pending == P_OTHER && strcmp(s->kind, "TEXT") == 0) s->rep.textsoff++;
    else if (s->pending == P_OTHER) count_kind(&s->rep, s->kind);
    else if (s->pending == P_POLY && s->mesh) count_kind(&s->rep, "POLYLINE (mesh)");
    else if (s->bad || !entity_fits(s)) s->rep.skipped++;
    else if (facing(s) == 0) s->rep.tilted++;
    else return 0;
    return 1;
}

void complete_pending(READSTATE *s)
{
    if (s->pending == P_NONE) return;
    if (s->pending == P_TEXT) decode_text(s, s->text);
    if (left_out(s)) {
        s->pending = P_NONE;
        return;
    }
    if (facing(s) < 0) mirror_entity(s);
    const DXFENT *tail = dxf_list.tail;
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
    else if (dxf_list.tail != tail) s->rep.kept++;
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
    s->paper = s->mesh = s->poly3d = s->cut = 0;
    s->dropnx = s->dropny = 0;
    s->dropx = s->dropy = 0.0;
    s->ext[0] = s->ext[1] = 0.0;
    s->ext[2] = 1.0;
    s->kind[0] = '\0';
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
        if (dxf_sameword(v, len, "TEXT")) return (s->preview || import_ignoretext) ? P_OTHER : P_TEXT;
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
    return P_OTHER;
}

// The kind of an entity not imported, for the message: its name in upper
// case, or none for what is no entity of its own (the attributes of a block
// reference, the end of the file) or no name at all.
int kind_name(const char *v, int len, char *out)
{
    if (len < 1 || len > DXF_KINDNAME) return 0;
    for (int i = 0; i < len; i++) {
        char c = v[i];
        if (c <= ' ' || c > '~') return 0;
        out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    out[len] = '\0';
    return strcmp(out, "ATTRIB") != 0 && strcmp(out, "EOF") != 0;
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
    char kind[DXF_KINDNAME + 1];
    if (type == P_OTHER) {
        // Not imported: its values go nowhere. Inside a POLYLINE it is
        // counted at once; on its own once its space is known.
        if (!kind_name(v, len, kind)) return;
        if (s->pending == P_POLY) {
            if (strcmp(kind, "TEXT") == 0) s->rep.textsoff++;
            else count_kind(&s->rep, kind);
            return;
        }
        start_entity(s, P_OTHER);
        memcpy(s->kind, kind, sizeof kind);
        return;
    }
    // A POLYLINE that lost its SEQEND still ends where the next entity begins.
    if (s->pending == P_POLY) complete_pending(s);
    if (s->stop) return;
    start_entity(s, type);
}

void add_vertex_x(READSTATE *s, double v)
{
    if (s->nx >= DXF_MAXVERTS) {
        s->cut = 1;
        s->dropnx++;
        s->dropx = v;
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
        s->cut = 1;
        s->dropny++;
        s->dropy = v;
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

// Values every kind may carry: its space and the direction its plane faces
// (which a POLYLINE gives in its own record, not in its vertices). 1 when
// the code was one of them.
int common_value(READSTATE *s, int code, const char *v)
{
    if (s->pending == P_POLY && s->vertexflag) return 0;
    switch (code) {
    case 67: s->paper = dxf_toint(v) == 1; return 1;
    case 210:
    case 220:
    case 230:
        if (s->pending != P_OTHER) s->ext[(code - 210) / 10] = number(s, v);
        return 1;
    }
    return 0;
}

// The flags of a POLYLINE's own record: closed, a 3D polyline, a mesh.
void polyline_flags(READSTATE *s, int flags)
{
    s->closed = flags & 1;
    s->poly3d = (flags & 8) != 0;
    s->mesh = (flags & (16 | 64)) != 0;
}

void entity_value(READSTATE *s, int code, const char *v, int len)
{
    if (common_value(s, code, v)) return;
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
        else if (code == 70) polyline_flags(s, dxf_toint(v));
        break;
    }
}

}  // namespace

namespace {

// A pair of the HEADER section: the variables that choose the texts' encoding.
void header_value(READSTATE *s, int code, const char *v, int len)
{
    if (code == 9) {
        s->hvar = dxf_sameword(v, len, "$ACADVER")       ? H_ACADVER
                  : dxf_sameword(v, len, "$DWGCODEPAGE") ? H_CODEPAGE
                                                         : H_NONE;
    } else if (code == 1 && s->hvar == H_ACADVER) {
        memcpy(s->acadver, v, static_cast<size_t>(len) + 1);
    } else if (code == 3 && s->hvar == H_CODEPAGE) {
        memcpy(s->codepage, v, static_cast<size_t>(len) + 1);
    }
}

enum { S_NONE, S_HEADER, S_ENTITIES };

}  // namespace

int readin_dxffile(const char *path, int preview, int *truncated, DXFREPORT *report)
{
    if (truncated) *truncated = 0;
    if (report) memset(report, 0, sizeof *report);
    DXFTAGS tags;
    DXFTAGS *t = &tags;
    if (!dxf_opentags(t, path)) {
        error_box("ERROR(readin_dxffile): Couldn't open DXF file.");
        return 0;
    }
    std::unique_ptr<READSTATE> st(new READSTATE());
    READSTATE *s = st.get();
    s->preview = preview;
    // Its binary records would only be misread as lines of text.
    if (dxf_binaryfile(path)) {
        dxf_closetags(t);
        if (report) report->binary = 1;
        return 1;
    }
    int armed = 0, section = S_NONE;
    // A file cut short ends with no EOF after its first section began:
    // what it lost is said when its ENTITIES section had not ended.
    int begun = 0, eof = 0, entities_ended = 0;
    while (!s->stop && dxf_nexttag(t)) {
        int code = t->code;
        const char *v = t->value;
        int len = t->vlen;
        if (code == DXF_NOCODE) continue;  // not recognised: skipped
        if (code == 0 && len == 7 && dxf_sameword(v, len, "SECTION")) {
            // A section that begins closes one left open.
            if (section == S_ENTITIES) {
                complete_pending(s);
                entities_ended = 1;
            }
            section = S_NONE;
            armed = 1;
            begun = 1;
            continue;
        }
        if (code == 0 && len == 3 && dxf_sameword(v, len, "EOF")) eof = 1;
        if (armed) {
            armed = 0;
            if (code == 2 && len == 8 && dxf_sameword(v, len, "ENTITIES")) {
                section = S_ENTITIES;
                s->rep.entities = 1;
                s->pending = P_NONE;
                continue;
            }
            if (code == 2 && len == 6 && dxf_sameword(v, len, "HEADER")) {
                section = S_HEADER;
                continue;
            }
        }
        if (section == S_HEADER) {
            if (code == 0 && len == 6 && dxf_sameword(v, len, "ENDSEC")) section = S_NONE;
            else header_value(s, code, v, len);
            continue;
        }
        if (section != S_ENTITIES) continue;
        if (code == 0) {
            if (len == 6 && dxf_sameword(v, len, "ENDSEC")) {
                complete_pending(s);
                section = S_NONE;
                entities_ended = 1;
            } else {
                entity_start(s, v, len);
            }
        } else if (code == 8) {
            memcpy(s->layer, v, static_cast<size_t>(len) + 1);
            decode_text(s, s->layer);
        } else {
            entity_value(s, code, v, len);
        }
    }
    dxf_closetags(t);
    s->rep.unended = !s->stop && begun && !eof && !entities_ended;
    if (truncated) *truncated = s->truncated;
    if (report) *report = s->rep;
    return 1;
}
