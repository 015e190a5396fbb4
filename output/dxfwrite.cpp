/*
 * Turns drawing entities into DXF group pairs and sends them through one output buffer to a single
 * open file. Every pair goes through dxf_group, then put, which drops text while no file is open.
 * The order is dxf_open, dxf_head, the entities, then dxf_close; dxf_head leaves the ENTITIES
 * section open and dxf_close ends it. A failed write does not stop the export: it sets
 * write_failed, and dxf_close reports it. When dxf_advanced is 1, handles drawn from dxf_handle
 * and subclass markers are added.
 */
#include "output/dxfwrite.h"
#include "platform/files.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfcoords.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/settings.h"

int dxf_handle = 1;

namespace {

// -1 means no file is open; flush and put then do nothing.
int fd = -1;
// Stays set until the next dxf_open, so one failed piece makes dxf_close return 0 even when later
// writes succeed.
int write_failed = 0;
// Lines are gathered here and written in large pieces.
char buf[1 << 16];
size_t used = 0;

// Writes the gathered bytes, going on after a short write. On failure the rest of the buffer is
// dropped, so used is 0 afterwards either way and put has room again.
void flush()
{
    if (fd < 0 || used == 0) return;
    size_t done = 0;
    while (done < used) {
        ssize_t n = pl_gated_write(fd, buf + done, used - done);
        // A result of 0 counts as failure, since the loop would otherwise never end; an
        // interrupted call is tried again.
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            write_failed = 1;
            break;
        }
        done += (size_t)n;
    }
    used = 0;
}

void put(const char *text, size_t n)
{
    if (fd < 0) return;
    // Emptying the buffer first also keeps the order of the file when the text is too long to be
    // gathered. With 65530 bytes held, a text of 10 flushes and then lands at offset 0.
    if (used + n > sizeof buf) flush();
    if (n > sizeof buf) {
        // a text longer than the buffer goes straight through
        size_t done = 0;
        while (done < n) {
            ssize_t w = pl_gated_write(fd, text + done, n - done);
            if (w <= 0) {
                write_failed = 1;
                return;
            }
            done += (size_t)w;
        }
        return;
    }
    memcpy(buf + used, text, n);
    used += n;
}

void put_line(const char *text)
{
    put(text, strlen(text));
    put("\r\n", 2);
}

// A plot writes millions of codes and numbers: they are formatted by hand
// (to_chars gives what printf gives), not by a printf call each.
void put_code(int code)
{
    // Three bytes are left free in front for the padding and two behind for the line end. Code 5
    // becomes two spaces and "5"; code 100 gets no padding.
    char c[24];
    char *end = std::to_chars(c + 3, c + sizeof c - 2, code).ptr;
    size_t n = (size_t)(end - (c + 3));
    // "%3d": right-aligned in three places.
    char *start = c + 3;
    while (n < 3) *--start = ' ', n++;
    *end++ = '\r';
    *end++ = '\n';
    put(start, (size_t)(end - start));
}

struct GROUP {
    int code;
    const char *value;
};

// 0 name, then the handle and subclass marker of advanced files, the layer
// and (with_colour) the colour; then the entity's own groups in order.
void entity(const char *name, const char *subclass, int with_colour, std::initializer_list<GROUP> groups = {})
{
    dxf_group(0, name);
    if (dxf_advanced == 1) {
        // The handle is used up here, so each entity of an advanced file gets its own; other files
        // leave dxf_handle alone.
        dxf_grouphex(5, dxf_handle++);
        dxf_group(100, subclass);
    }
    dxf_group(8, dxf_layer);
    if (with_colour) dxf_groupint(62, dxf_color);
    for (const GROUP &g : groups) dxf_group(g.code, g.value);
}

void vertex_pair(double x, double y)
{
    char a[64], b[64];
    dxf_num(x, a);
    dxf_num(y, b);
    dxf_group(10, a);
    dxf_group(20, b);
}

// One boundary path of two half-circle arcs (a full circle).
void circle_path(double cx, double cy, double r, double f)
{
    dxf_groupint(72, 1);
    dxf_groupint(73, 1);
    dxf_groupint(93, 2);
    vertex_pair((cx - r) * f, cy * f);
    dxf_group(42, "1.0");
    vertex_pair((cx + r) * f, cy * f);
    dxf_group(42, "1.0");
}

double min2(double a, double b) { return a < b ? a : b; }

}  // namespace

int dxf_open(const char *path)
{
    // Ends a file still open from an earlier export. It must come before the resets, because its
    // flush needs the buffer and may set write_failed.
    dxf_abort();
    write_failed = 0;
    used = 0;
    dxf_handle = 1;
    // On refusal fd stays -1, so writer calls made anyway have no effect.
    if (!pl_write_point()) return 0;
    fd = pl_open_write(path, O_WRONLY | O_CREAT | O_TRUNC, PL_LINK::FOLLOW);
    return fd >= 0 ? 1 : 0;
}

void dxf_head()
{
    int adv = dxf_advanced == 1;
    dxf_group(0, "SECTION");
    dxf_group(2, "HEADER");
    if (adv) {
        dxf_group(9, "$HANDLING");
        dxf_groupint(70, 1);
        dxf_group(9, "$HANDSEED");
        // The head goes out before the entities take their handles, so the seed is a fixed number
        // and not the final dxf_handle.
        dxf_groupint(5, 100000000);
    }
    dxf_group(0, "ENDSEC");
    dxf_group(0, "SECTION");
    dxf_group(2, "TABLES");
    dxf_group(0, "TABLE");
    dxf_group(2, "LAYER");
    if (adv) {
        dxf_grouphex(5, dxf_handle++);
        dxf_group(100, "AcDbSymbolTable");
    }
    // Agrees with the five dxf_layerent calls below; change both together.
    dxf_groupint(70, 5);
    int header = dxf_colornum(letter1);
    dxf_layerent("ROOF", dxf_colornum(noneedgetype));
    dxf_layerent("ITEM", 7);
    dxf_layerent("HEADER", header);
    dxf_layerent("NOTES", header);
    dxf_layerent("DIMENSIONS", header);
    dxf_group(0, "ENDTAB");
    dxf_group(0, "ENDSEC");
    dxf_group(0, "SECTION");
    dxf_group(2, "ENTITIES");
}

int dxf_close()
{
    // With no file open the result is 0 without a message.
    if (fd < 0) return 0;
    dxf_group(0, "ENDSEC");
    dxf_group(0, "EOF");
    // Must come before close, as the last part of the file is still in the buffer.
    flush();
    if (close(fd) != 0) {
        pl_write_failed(errno);
        write_failed = 1;
    }
    // Cleared even when close failed, so that later calls cannot write to the old descriptor.
    fd = -1;
    if (write_failed) {
        error_box("ERROR(dxf_close): Could not write DXF file.");
        return 0;
    }
    return 1;
}

void dxf_abort()
{
    if (fd < 0) return;
    flush();  // what was written stays, as if unbuffered
    close(fd);
    fd = -1;
}

void dxf_group(int code, const char *value)
{
    put_code(code);
    // A null value still writes an empty line; without it the following codes and values would be
    // read out of step.
    put_line(value ? value : "");
}

void dxf_groupint(int code, int value)
{
    char v[16];
    *std::to_chars(v, v + sizeof v - 1, value).ptr = '\0';
    dxf_group(code, v);
}

void dxf_grouphex(int code, int value)
{
    char v[16];
    char *end = std::to_chars(v, v + sizeof v - 1, (unsigned)value, 16).ptr;
    *end = '\0';
    // to_chars gives lower-case digits: handle 26 comes out as "1a" and is written as "1A".
    for (char *c = v; c < end; c++) *c = (char)toupper((unsigned char)*c);
    dxf_group(code, v);
}

// Formats v with a fixed number of decimals, the precision held to 0 .. 20: 2.5 with precision 4
// gives "2.5000".
void dxf_num(double v, char *out)
{
    int prec = export_precision < 0 ? 0 : export_precision > 20 ? 20 : export_precision;
    if (std::isfinite(v)) {
        auto r = std::to_chars(out, out + 63, v, std::chars_format::fixed, prec);
        if (r.ec == std::errc()) {
            *r.ptr = '\0';
            return;
        }
    }
    // Reached for infinities, NaN and numbers too long for the buffer; the last are cut to 63
    // characters.
    snprintf(out, 64, "%.*f", prec, v);
}

void dxf_layerent(const char *name, int colour)
{
    dxf_group(0, "LAYER");
    if (dxf_advanced == 1) {
        dxf_grouphex(5, dxf_handle++);
        dxf_group(100, "AcDbSymbolTableRecord");
        dxf_group(100, "AcDbLayerTableRecord");
    }
    dxf_group(2, name);
    dxf_groupint(70, 0);
    dxf_groupint(62, colour);
    dxf_group(6, "CONTINUOUS");
}

// The pen stays in unscaled sheet inches; only the written text is scaled. With a factor of 48, a
// pen at (1, 2) is written as (48, 96).
void dxf_linefrompen(const pnt *to)
{
    double f = dxf_modelfactor();
    char x1[64], y1[64], x2[64], y2[64];
    dxf_num(dxf_penpos.x * f, x1);
    dxf_num(dxf_penpos.y * f, y1);
    dxf_num(to->x * f, x2);
    dxf_num(to->y * f, y2);
    dxf_lineent(x1, y1, x2, y2);
    // Moved last, because the line's start was read from it.
    dxf_penpos = *to;
}

void dxf_lineent(const char *x1, const char *y1, const char *x2, const char *y2)
{
    entity("LINE", "AcDbLine", 1, {{10, x1}, {20, y1}, {11, x2}, {21, y2}});
}

void dxf_circleent(const char *x, const char *y, const char *r)
{
    entity("CIRCLE", "AcDbCircle", 1, {{10, x}, {20, y}, {40, r}});
}

void dxf_arcent(const char *x, const char *y, const char *r, const char *a1, const char *a2)
{
    entity("ARC", "AcDbCircle", 1, {{10, x}, {20, y}, {40, r}, {50, a1}, {51, a2}});
}

void dxf_textent(const char *height, const char *rotation, const char *text, const char *x, const char *y)
{
    entity("TEXT", "AcDbText", 1, {{40, height}, {50, rotation}, {1, text}, {10, x}, {20, y}});
}

// Writes only the polyline's header. Group 66 announces vertices, so the caller must follow with
// its dxf_vertexent calls and one dxf_seqend.
void dxf_polylineent(int closed)
{
    entity("POLYLINE", "AcDb2dPolyline", 1);
    if (closed) dxf_groupint(70, 1);
    dxf_groupint(66, 1);
}

void dxf_vertexent(const char *x, const char *y)
{
    entity("VERTEX", "AcDbVertex", 0, {{10, x}, {20, y}});
}

void dxf_seqend()
{
    dxf_group(0, "SEQEND");
    if (dxf_advanced == 1) dxf_grouphex(5, dxf_handle++);
}

void dxf_hatch(int kind, double x1, double y1, double x2, double y2, double x3, double y3, int island, double ix,
               double iy, double ir)
{
    // Other files get no hatch at all, and no handle is used.
    if (dxf_advanced != 1) return;
    double f = dxf_modelfactor();
    dxf_group(0, "HATCH");
    dxf_grouphex(5, dxf_handle++);
    dxf_group(100, "AcDbEntity");
    dxf_group(8, dxf_layer);
    dxf_groupint(62, dxf_color);
    dxf_group(100, "AcDbHatch");
    dxf_group(10, "0.0");
    dxf_group(20, "0.0");
    dxf_group(30, "0.0");
    dxf_group(210, "0.0");
    dxf_group(220, "0.0");
    dxf_group(230, "1.0");
    dxf_group(2, "SOLID");
    dxf_groupint(70, 1);
    dxf_groupint(71, 1);
    // The number of boundary paths: the outline, and the island's circle when there is one.
    dxf_groupint(91, island == 1 ? 2 : 1);
    dxf_groupint(92, 7);
    if (kind == 2) {
        circle_path(x1, y1, x2, f);
    } else {
        dxf_groupint(72, 0);
        dxf_groupint(73, 1);
        if (kind == 1) {
            // The edge count must equal the number of vertices written after it: 3 here, 4 for the
            // rectangle and 2 in circle_path.
            dxf_groupint(93, 3);
            vertex_pair(x1 * f, y1 * f);
            vertex_pair(x2 * f, y2 * f);
            vertex_pair(x3 * f, y3 * f);
        } else {
            dxf_groupint(93, 4);
            // Two opposite corners give all four, taken in turn round the outline so that its
            // sides do not cross.
            vertex_pair(x1 * f, y1 * f);
            vertex_pair(x2 * f, y1 * f);
            vertex_pair(x2 * f, y2 * f);
            vertex_pair(x1 * f, y2 * f);
        }
    }
    dxf_groupint(97, 0);
    if (island == 1) {
        dxf_groupint(92, 22);
        circle_path(ix, iy, ir, f);
        dxf_groupint(97, 0);
    }
    dxf_groupint(75, 0);
    dxf_groupint(76, 1);
    dxf_group(47, "0.5");
    dxf_groupint(98, 1);
    double sx, sy;
    // min2 finds the left edge even when a radius is negative.
    double island_left = min2(ix - ir, ix + ir);
    if (kind == 1) {
        sx = (x1 + x2 + x3) / 3;
        sy = (y1 + y2 + y3) / 3;
    } else if (kind == 2) {
        // With an island the centre may lie in the hole, so the seed goes halfway between the two
        // left edges. Centre x 5, radius 4 and a concentric island of radius 2 have left edges 1
        // and 3, giving 2.
        sx = island == 1 ? (min2(x1 - x2, x1 + x2) + island_left) / 2 : x1;
        sy = y1;
    } else {
        // A rectangle from x 0 to 10 with an island's left edge at 3 gives 1.5; without an island
        // it gives the middle, 5.
        sx = island == 1 ? (min2(x1, x2) + island_left) / 2 : (x1 + x2) / 2;
        sy = (y1 + y2) / 2;
    }
    vertex_pair(sx * f, sy * f);
}
