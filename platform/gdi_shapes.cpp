// Lines, shapes, fills and pixels.
//
// One-pixel lines on images are rasterised here rather than by the painter:
// the painter orders a line's ends by itself, so it could not leave out the
// last pixel of a line drawn right to left, and the dash pattern has to run
// on from one line to the next. Everything else goes through the painter.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi_impl.h"

namespace {

// Coordinates handed to the painter stay within 27 bits, as the system
// this layer stands in for keeps them; sizes then cannot overflow.
const int coord_limit = 1 << 27;
inline int clampc(int v) { return v < -coord_limit ? -coord_limit : v > coord_limit ? coord_limit : v; }

// Every mixing mode as d = (d & and_mask) ^ xor_mask on 0xAARRGGBB pixels.
struct MIX {
    uint32_t and_mask, xor_mask;
    int skip;
};

MIX mix_of(HDC dc, uint32_t c, int copy)
{
    int rop = copy ? R2_COPYPEN : dc->rop2;
    switch (rop) {
    case R2_BLACK: return {0, 0xFF000000u, 0};
    case R2_WHITE: return {0, 0xFFFFFFFFu, 0};
    case R2_NOTCOPYPEN: return {0, ~c | 0xFF000000u, 0};
    case R2_NOT: return {0xFFFFFFFFu, 0x00FFFFFFu, 0};
    case R2_XORPEN: return {0xFFFFFFFFu, c & 0x00FFFFFFu, 0};
    case R2_NOTXORPEN: return {0xFFFFFFFFu, (c ^ 0x00FFFFFFu) & 0x00FFFFFFu, 0};
    case R2_MASKPEN: return {c, 0, 0};
    case R2_MERGEPEN: return {~c, c, 0};
    case R2_NOP: return {0xFFFFFFFFu, 0, 1};
    default: return {0, c, 0};
    }
}

// Dash patterns of one-pixel pens, in pixels: on, off, on, off...
struct DASHES {
    int n;
    int len[6];
    int period;
};
const DASHES dash_table[] = {
    {0, {0}, 0},                    // PS_SOLID
    {2, {18, 6}, 24},               // PS_DASH
    {2, {3, 3}, 6},                 // PS_DOT
    {4, {9, 6, 3, 6}, 24},          // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}, 24},    // PS_DASHDOTDOT
};

inline bool dash_on(const DASHES &d, int pos)
{
    pos %= d.period;
    for (int k = 0; k < d.n; k++) {
        if (pos < d.len[k]) return (k & 1) == 0;
        pos -= d.len[k];
    }
    return false;
}

bool thin_raster_pen(HDC dc)
{
    return dc->bits && dc->pen->pen_width <= 1;
}

// The segment's pixels from (x0, y0), leaving out (x1, y1), clipped to the
// DC's bounds. The minor coordinate of step i is rounded from i * m / M.
void raster_line(HDC dc, int x0, int y0, int x1, int y1)
{
    pl_gdiobj *pen = dc->pen;
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool xmajor = adx >= ady;
    int64_t M = xmajor ? adx : ady, m = xmajor ? ady : adx;
    if (M == 0) return;
    int sa = (xmajor ? dx : dy) < 0 ? -1 : 1;
    int sb = (xmajor ? dy : dx) < 0 ? -1 : 1;
    int64_t a0 = xmajor ? x0 : y0, b0 = xmajor ? y0 : x0;
    const RECT &bd = dc->bounds;
    int64_t amin = xmajor ? bd.left : bd.top, amax = xmajor ? bd.right : bd.bottom;
    int64_t bmin = xmajor ? bd.top : bd.left, bmax = xmajor ? bd.bottom : bd.right;

    int style_start = dc->style_pos;
    const DASHES &dashes = dash_table[pen->pen_style <= PS_DASHDOTDOT ? pen->pen_style : 0];
    if (dashes.n) dc->style_pos = int((dc->style_pos + M) % dashes.period);

    int64_t i0, i1;
    if (sa > 0) {
        i0 = std::max<int64_t>(0, amin - a0);
        i1 = std::min<int64_t>(M, amax - a0);
    } else {
        i0 = std::max<int64_t>(0, a0 - amax + 1);
        i1 = std::min<int64_t>(M, a0 - amin + 1);
    }
    if (i0 >= i1) return;

    MIX mix = mix_of(dc, dc_argb(dc, pen->color), 0);
    if (mix.skip) return;
    MIX gap = {0, 0, 1};
    if (dashes.n && dc->bk_mode == OPAQUE) gap = mix_of(dc, dc_argb(dc, dc->bk_color), 0);

    int64_t M2 = 2 * M, num = 2 * i0 * m + M;
    int64_t q = num / M2, r = num % M2;
    uint32_t *bits = dc->bits;
    int64_t stride = dc->stride;
    int64_t step_a = xmajor ? sa : sa * stride, step_b = xmajor ? sb * stride : sb;
    int64_t a = a0 + sa * i0, b = b0 + sb * q;
    int64_t m2 = 2 * m;
    int64_t pos = (xmajor ? b * stride + a : a * stride + b);
    // One pixel along the major axis; the minor one follows when the error
    // reaches a whole pixel.
    auto step = [&] {
        pos += step_a;
        r += m2;
        if (r >= M2) {
            r -= M2;
            b += sb;
            pos += step_b;
        }
    };
    // Solid pens, the common case, skip the dash lookup.
    if (!dashes.n) {
        for (int64_t i = i0; i < i1; i++) {
            if (b >= bmin && b < bmax) bits[pos] = (bits[pos] & mix.and_mask) ^ mix.xor_mask;
            step();
        }
        return;
    }
    for (int64_t i = i0; i < i1; i++) {
        if (b >= bmin && b < bmax) {
            const MIX &x = dash_on(dashes, int((style_start + i) % dashes.period)) ? mix : gap;
            if (!x.skip) bits[pos] = (bits[pos] & x.and_mask) ^ x.xor_mask;
        }
        step();
    }
}

// Stamps. A wide line or an ellipse with whole-pixel corners covers pixels
// that depend only on its size: drawn elsewhere, the painter covers the
// same pixels moved. Most of the painter's time goes into building the
// outline (round ends, curves), so each size is drawn once on a small mask,
// kept as runs of pixels and laid down with the DC's mix from then on.
// Only on 32-bit images, and only with mixes that give the same pixel when
// applied twice: the painter's one-pixel outlines may touch a pixel twice
// where a figure closes.
using RUN = PL_RUN;
struct STAMPKEY {
    int kind, w, h, c, d, pen_width, pen_style;
    bool operator==(const STAMPKEY &o) const
    {
        return kind == o.kind && w == o.w && h == o.h && c == o.c && d == o.d && pen_width == o.pen_width &&
               pen_style == o.pen_style;
    }
};
struct STAMPHASH {
    size_t operator()(const STAMPKEY &k) const
    {
        uint64_t a = uint64_t(uint32_t(k.w)) << 32 | uint32_t(k.h), b = uint64_t(uint32_t(k.c)) << 32 | uint32_t(k.d);
        return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b * 31 ^
                                     uint64_t(k.kind * 1009 + k.pen_width * 17 + k.pen_style));
    }
};
// A line (w, h its vector), an ellipse's or rectangle's box, a triangle
// (its second and third corners from its first).
enum { STAMP_LINE = 1, STAMP_ELLIPSE, STAMP_ELLIPSE_FILL, STAMP_RECT, STAMP_TRIANGLE, STAMP_TRIANGLE_FILL };
const int STAMP_MAX = 256;      // larger sizes go to the painter
const size_t STAMPS_KEPT = 4096;  // then the cache starts again
std::unordered_map<STAMPKEY, std::vector<RUN>, STAMPHASH> stamps;
// Shapes met once and drawn by the painter: a stamp costs a few times what
// the painter does, so only a shape met again (a symbol, a pen's line) is
// made one; a drawing of shapes all different (an underlay) never pays it.
std::unordered_set<STAMPKEY, STAMPHASH> met_once;

// True the first time a shape is met (since the sets last started again).
bool first_meeting(const STAMPKEY &key)
{
    if (stamps.count(key)) return false;
    if (met_once.size() >= 4 * STAMPS_KEPT) met_once.clear();
    return met_once.insert(key).second;
}

bool stamp_ok(HDC dc)
{
    if (!pl_stamps || !dc->bits) return false;
    switch (dc->rop2) {
    case R2_COPYPEN: case R2_BLACK: case R2_WHITE: case R2_MASKPEN: case R2_MERGEPEN: case R2_NOTCOPYPEN: return true;
    default: return false;
    }
}

// The runs of the mask that draw() paints on a w x h image with a white
// pen or brush.
template <class F>
const std::vector<RUN> &stamp_of(const STAMPKEY &key, int w, int h, int ox, int oy, F draw)
{
    auto it = stamps.find(key);
    if (it != stamps.end()) return it->second;
    if (stamps.size() >= STAMPS_KEPT) stamps.clear();
    pl_stamps_made++;
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing, false);
        draw(p);
    }
    return stamps.emplace(key, mask_runs(mask, ox, oy)).first->second;
}

void lay_stamp(HDC dc, const std::vector<RUN> &runs, int x, int y, const MIX &mix)
{
    if (mix.skip) return;
    const RECT &bd = dc->bounds;
    for (const RUN &r : runs) {
        int64_t py = int64_t(y) + r.y;
        if (py < bd.top || py >= bd.bottom) continue;
        int64_t a = std::max<int64_t>(int64_t(x) + r.x0, bd.left), b = std::min<int64_t>(int64_t(x) + r.x1, bd.right);
        uint32_t *p = dc->bits + py * dc->stride;
        for (int64_t px = a; px < b; px++) p[px] = (p[px] & mix.and_mask) ^ mix.xor_mask;
    }
}

bool stamp_place(int x, int y) { return std::abs(x) < coord_limit && std::abs(y) < coord_limit; }

// A wide segment laid down from its stamp; false when it is not one to stamp.
bool stamped_line(HDC dc, int x0, int y0, int x1, int y1);

// A segment with the DC's pen: rasterised here for one-pixel pens on
// images, by the painter otherwise.
void segment(HDC dc, int x0, int y0, int x1, int y1)
{
    if (thin_raster_pen(dc)) {
        if (dc->pen->pen_style != PS_NULL) raster_line(dc, x0, y0, x1, y1);
        return;
    }
    if (dc->rop2 == R2_NOP || dc->pen->pen_style == PS_NULL) return;
    if (x0 == x1 && y0 == y1) return;
    if (stamped_line(dc, x0, y0, x1, y1)) return;
    dc_use_pen(dc);
    dc_use_comp(dc, 0);
    dc->painter.drawLine(QLine(x0, y0, x1, y1));
}

void fill_solid_raw(HDC dc, RECT r, const MIX &mix)
{
    r.left = std::max(r.left, dc->bounds.left);
    r.top = std::max(r.top, dc->bounds.top);
    r.right = std::min(r.right, dc->bounds.right);
    r.bottom = std::min(r.bottom, dc->bounds.bottom);
    if (mix.skip || r.left >= r.right || r.top >= r.bottom) return;
    for (int y = r.top; y < r.bottom; y++) {
        uint32_t *p = dc->bits + int64_t(y) * dc->stride + r.left;
        uint32_t *end = p + (r.right - r.left);
        if (mix.and_mask == 0) {
            for (; p < end; p++) *p = mix.xor_mask;
        } else {
            for (; p < end; p++) *p = (*p & mix.and_mask) ^ mix.xor_mask;
        }
    }
}

// Fills a shape with a brush; draw() paints the shape with the painter's
// brush and no pen. Hatches on an opaque background get the background
// colour in their gaps first.
template <class F>
void fill_shape(HDC dc, HGDIOBJ brush, int copy, F draw)
{
    if (!brush || brush->brush_style == BS_NULL) return;
    if (!copy && dc->rop2 == R2_NOP) return;
    dc_use_no_pen(dc);
    dc_use_comp(dc, copy);
    if (brush->brush_style == BS_HATCHED && dc->bk_mode == OPAQUE) {
        dc->painter.setBrush(dc_qcolor(dc, dc->bk_color));
        dc->brush_key = 0;
        draw();
    }
    dc_use_brush(dc, brush);
    draw();
}

void fill_rect_with(HDC dc, RECT r, HGDIOBJ brush, int copy)
{
    r = {clampc(r.left), clampc(r.top), clampc(r.right), clampc(r.bottom)};
    if (!brush || brush->brush_style == BS_NULL || r.left >= r.right || r.top >= r.bottom) return;
    if (dc->bits && brush->brush_style == BS_SOLID) {
        COLORREF c = brush->color;
        if (!copy && dc->rop2 == R2_BLACK) c = RGB(0, 0, 0);
        if (!copy && dc->rop2 == R2_WHITE) c = RGB(255, 255, 255);
        fill_solid_raw(dc, r, mix_of(dc, dc_argb(dc, c), copy));
        return;
    }
    QRect q(r.left, r.top, r.right - r.left, r.bottom - r.top);
    fill_shape(dc, brush, copy, [&] { dc->painter.drawRect(q); });
}

// A figure's fill (with the DC's solid brush) and outline (with its pen)
// laid down from their stamps; the figure spans x0..x1, y0..y1 from its
// anchor (x, y), and draw(p, o) paints it on the mask with its anchor at o.
// false when it is not one to stamp.
template <class F>
bool stamped_figure(HDC dc, int kind, int x, int y, int x0, int y0, int x1, int y1, int c, int d, bool fill, F draw)
{
    HGDIOBJ brush = dc->brush;
    pl_gdiobj *pen = dc->pen;
    fill = fill && brush && brush->brush_style != BS_NULL;
    if (!stamp_ok(dc) || !stamp_place(x, y) || x1 - x0 > STAMP_MAX || y1 - y0 > STAMP_MAX) return false;
    if (fill && brush->brush_style != BS_SOLID) return false;  // a hatch is anchored to the surface
    const STAMPKEY fill_key = {kind + 1, x1 - x0, y1 - y0, c, d, 0, 0},
                   pen_key = {kind, x1 - x0, y1 - y0, c, d, pen->pen_width, pen->pen_style};
    bool outline = pen->pen_style != PS_NULL;
    if (!fill && !outline) return false;
    if (first_meeting(outline ? pen_key : fill_key)) return false;
    int pad = std::max(pen->pen_width, 1) + 2;
    int w = x1 - x0 + 2 * pad + 1, h = y1 - y0 + 2 * pad + 1;
    QPoint o(pad - x0, pad - y0);
    if (fill) {
        const std::vector<RUN> &runs = stamp_of(fill_key, w, h, o.x(), o.y(),
                                                [&](QPainter &p) {
                                                    p.setPen(Qt::NoPen);
                                                    p.setBrush(Qt::white);
                                                    draw(p, o);
                                                });
        lay_stamp(dc, runs, x, y, mix_of(dc, dc_argb(dc, brush->color), 0));
    }
    if (outline) {
        const std::vector<RUN> &runs = stamp_of(pen_key, w, h, o.x(), o.y(), [&](QPainter &p) {
                                                    p.setPen(dc_qpen(pen, Qt::white));
                                                    p.setBrush(Qt::NoBrush);
                                                    draw(p, o);
                                                });
        lay_stamp(dc, runs, x, y, mix_of(dc, dc_argb(dc, pen->color), 0));
    }
    return true;
}

bool stamped_line(HDC dc, int x0, int y0, int x1, int y1)
{
    int dx = x1 - x0, dy = y1 - y0;
    return stamped_figure(dc, STAMP_LINE, x0, y0, std::min(0, dx), std::min(0, dy), std::max(0, dx), std::max(0, dy),
                          dx, dy, false, [&](QPainter &p, QPoint o) { p.drawLine(QLine(o, o + QPoint(dx, dy))); });
}

bool stamped_ellipse(HDC dc, int l, int t, int r, int b)
{
    return stamped_figure(dc, STAMP_ELLIPSE, l, t, 0, 0, r - l, b - t, 0, 0, true, [&](QPainter &p, QPoint o) {
        p.drawEllipse(QRect(o.x(), o.y(), r - l - 1, b - t - 1));
    });
}

void normalize(int &a, int &b)
{
    a = clampc(a);
    b = clampc(b);
    if (b < a) std::swap(a, b);
}
}  // namespace

int pl_stamps = 1;
long pl_stamps_made = 0;

std::vector<PL_RUN> mask_runs(const QImage &mask, int ox, int oy)
{
    std::vector<PL_RUN> runs;
    for (int y = 0; y < mask.height(); y++) {
        const uint32_t *row = reinterpret_cast<const uint32_t *>(mask.constScanLine(y));
        for (int x = 0, w = mask.width(); x < w;) {
            if (!(row[x] & 0xFFFFFF)) {
                x++;
                continue;
            }
            int x0 = x;
            while (x < w && (row[x] & 0xFFFFFF)) x++;
            runs.push_back({y - oy, x0 - ox, x - ox});
        }
    }
    return runs;
}

void dc_lay_runs(HDC dc, const std::vector<PL_RUN> &runs, int x, int y, COLORREF c, int copy)
{
    lay_stamp(dc, runs, x, y, mix_of(dc, dc_argb(dc, c), copy));
}

int pl_move_to(HDC dc, int x, int y, POINT *previous)
{
    if (!dc) return 0;
    if (previous) *previous = dc->cur;
    dc->cur = {x, y};
    dc->style_pos = 0;
    return 1;
}

int pl_get_current_position(HDC dc, POINT *pos)
{
    if (!dc || !pos) return 0;
    *pos = dc->cur;
    return 1;
}

int pl_line_to(HDC dc, int x, int y)
{
    if (!dc) return 0;
    if (dc_begin(dc)) segment(dc, dc->cur.x, dc->cur.y, x, y);
    dc->cur = {x, y};
    return 1;
}

int pl_polyline(HDC dc, const POINT *pts, int count)
{
    if (!dc || !pts || count < 2) return 0;
    if (!dc_begin(dc)) return 0;
    int saved = dc->style_pos;
    dc->style_pos = 0;
    if (thin_raster_pen(dc)) {
        for (int i = 1; i < count; i++) segment(dc, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    } else if (dc->pen->pen_style != PS_NULL && dc->rop2 != R2_NOP) {
        dc_use_pen(dc);
        dc_use_no_brush(dc);
        dc_use_comp(dc, 0);
        QPolygon &poly = dc->scratch_poly;
        poly.resize(count);
        for (int i = 0; i < count; i++) poly.setPoint(i, clampc(pts[i].x), clampc(pts[i].y));
        dc->painter.drawPolyline(poly);
    }
    dc->style_pos = saved;
    return 1;
}

int pl_polygon(HDC dc, const POINT *pts, int count)
{
    if (!dc || !pts || count < 2) return 0;
    if (!dc_begin(dc)) return 0;
    if (count == 3 && !thin_raster_pen(dc)) {
        // A triangle, as symbols have them: its corners from the first.
        int bx = pts[1].x - pts[0].x, by = pts[1].y - pts[0].y, cx = pts[2].x - pts[0].x, cy = pts[2].y - pts[0].y;
        if (std::abs(bx) <= STAMP_MAX && std::abs(by) <= STAMP_MAX && std::abs(cx) <= STAMP_MAX &&
            std::abs(cy) <= STAMP_MAX &&
            stamped_figure(dc, STAMP_TRIANGLE, pts[0].x, pts[0].y, std::min({0, bx, cx}), std::min({0, by, cy}),
                           std::max({0, bx, cx}), std::max({0, by, cy}), bx * 1024 + by, cx * 1024 + cy, true,
                           [&](QPainter &p, QPoint o) {
                               const QPoint tri[3] = {o, o + QPoint(bx, by), o + QPoint(cx, cy)};
                               if (p.pen().style() == Qt::NoPen) p.drawPolygon(tri, 3, Qt::OddEvenFill);
                               else p.drawPolygon(tri, 3);
                           }))
            return 1;
    }
    QPolygon &poly = dc->scratch_poly;
    poly.resize(count);
    for (int i = 0; i < count; i++) poly.setPoint(i, clampc(pts[i].x), clampc(pts[i].y));
    fill_shape(dc, dc->brush, 0, [&] { dc->painter.drawPolygon(poly, Qt::OddEvenFill); });
    int saved = dc->style_pos;
    dc->style_pos = 0;
    if (thin_raster_pen(dc)) {
        for (int i = 0; i < count; i++) {
            const POINT &a = pts[i], &b = pts[(i + 1) % count];
            segment(dc, a.x, a.y, b.x, b.y);
        }
    } else if (dc->pen->pen_style != PS_NULL && dc->rop2 != R2_NOP) {
        dc_use_pen(dc);
        dc_use_no_brush(dc);
        dc_use_comp(dc, 0);
        dc->painter.drawPolygon(poly);
    }
    dc->style_pos = saved;
    return 1;
}

int pl_rectangle(HDC dc, int l, int t, int r, int b)
{
    if (!dc) return 0;
    normalize(l, r);
    normalize(t, b);
    if (!dc_begin(dc)) return 0;
    bool null_pen = dc->pen->pen_style == PS_NULL;
    if (null_pen) {
        // Without a pen the filled area is one pixel smaller, as in the
        // system this layer stands in for.
        fill_rect_with(dc, RECT{l, t, r - 1, b - 1}, dc->brush, 0);
        return 1;
    }
    if (r - l < 1 || b - t < 1) return 1;
    if (!thin_raster_pen(dc)) {
        fill_rect_with(dc, RECT{l + 1, t + 1, r - 1, b - 1}, dc->brush, 0);
        if (dc->rop2 == R2_NOP) return 1;
        if (stamped_figure(dc, STAMP_RECT, l, t, 0, 0, r - l, b - t, 0, 0, false, [&](QPainter &p, QPoint o) {
                p.drawRect(QRect(o.x(), o.y(), r - l - 1, b - t - 1));
            }))
            return 1;
        dc_use_pen(dc);
        dc_use_no_brush(dc);
        dc_use_comp(dc, 0);
        dc->painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
        return 1;
    }
    fill_rect_with(dc, RECT{l + 1, t + 1, r - 1, b - 1}, dc->brush, 0);
    int saved = dc->style_pos;
    dc->style_pos = 0;
    if (r - l == 1 || b - t == 1) {
        // One pixel thick: every pixel once.
        if (r - l == 1) raster_line(dc, l, t, l, b);
        else raster_line(dc, l, t, r, t);
    } else {
        raster_line(dc, l, t, r - 1, t);
        raster_line(dc, r - 1, t, r - 1, b - 1);
        raster_line(dc, r - 1, b - 1, l, b - 1);
        raster_line(dc, l, b - 1, l, t);
    }
    dc->style_pos = saved;
    return 1;
}

int pl_fill_rect(HDC dc, const RECT *rect, HBRUSH brush)
{
    if (!dc || !rect || !brush || brush->type != OBJ_BRUSH) return 0;
    if (dc->unmade && dc_fill_unmade(dc, *rect, brush)) return 1;
    if (!dc_begin(dc)) return 0;
    fill_rect_with(dc, *rect, brush, 1);
    return 1;
}

int pl_ellipse(HDC dc, int l, int t, int r, int b)
{
    if (!dc) return 0;
    normalize(l, r);
    normalize(t, b);
    if (r - l < 1 || b - t < 1) return 1;
    if (!dc_begin(dc)) return 0;
    if ((r - l == 1 || b - t == 1) && dc->pen->pen_style != PS_NULL) {
        // One pixel across: the painter would draw nothing; the pen
        // covers the box.
        HGDIOBJ brush = pl_create_solid_brush(dc->pen->color);
        fill_rect_with(dc, RECT{l, t, r, b}, brush, 0);
        pl_delete_object(brush);
        return 1;
    }
    if (stamped_ellipse(dc, l, t, r, b)) return 1;
    QRect box(l, t, r - l - 1, b - t - 1);
    fill_shape(dc, dc->brush, 0, [&] { dc->painter.drawEllipse(box); });
    if (dc->pen->pen_style != PS_NULL && dc->rop2 != R2_NOP) {
        dc_use_pen(dc);
        dc_use_no_brush(dc);
        dc_use_comp(dc, 0);
        dc->painter.drawEllipse(box);
    }
    return 1;
}

namespace {
// Start angle and sweep of the part of the ellipse in the box from the ray
// through (xs, ys) counter-clockwise to the ray through (xe, ye), on the
// ellipse's own parameter, which is what the painter's arcs take; y grows
// downwards on the device. Equal rays give the whole ellipse (closed 1).
void arc_angles(int l, int t, int r, int b, int xs, int ys, int xe, int ye, double *a1, double *sweep, bool *closed)
{
    // Twice the centre keeps the ray arithmetic in integers.
    int64_t cx2 = int64_t(l) + r - 1, cy2 = int64_t(t) + b - 1;
    int64_t sx = 2 * int64_t(xs) - cx2, sy = 2 * int64_t(ys) - cy2;
    int64_t ex = 2 * int64_t(xe) - cx2, ey = 2 * int64_t(ye) - cy2;
    double w = r - l - 1, h = b - t - 1;
    *a1 = std::atan2(-double(sy) * w, double(sx) * h) * 180.0 / M_PI;
    double a2 = std::atan2(-double(ey) * w, double(ex) * h) * 180.0 / M_PI;
    *sweep = a2 - *a1;
    *closed = sx * ey - sy * ex == 0 && sx * ex + sy * ey >= 0;
    if (*closed) *sweep = 360.0;
    else if (*sweep <= 0) *sweep += 360.0;
}
}  // namespace

int pl_arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    if (!dc) return 0;
    normalize(l, r);
    normalize(t, b);
    if (r - l < 1 || b - t < 1) return 1;
    if (!dc_begin(dc)) return 0;
    if (dc->pen->pen_style == PS_NULL || dc->rop2 == R2_NOP) return 1;
    double a1, sweep;
    bool same_ray;
    arc_angles(l, t, r, b, xs, ys, xe, ye, &a1, &sweep, &same_ray);
    QRectF box(l, t, r - l - 1, b - t - 1);
    dc->scratch.clear();
    dc->scratch.arcMoveTo(box, a1);
    dc->scratch.arcTo(box, a1, sweep);
    // The painter would leave out one end of an open arc, depending on
    // where it lies: both ends are painted, so arcs meet the lines that
    // continue an outline.
    dc_use_pen(dc, !same_ray);
    dc_use_no_brush(dc);
    dc_use_comp(dc, 0);
    dc->painter.drawPath(dc->scratch);
    return 1;
}

int pl_pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    if (!dc) return 0;
    normalize(l, r);
    normalize(t, b);
    if (r - l < 1 || b - t < 1) return 1;
    if (!dc_begin(dc)) return 0;
    double a1, sweep;
    bool whole;
    arc_angles(l, t, r, b, xs, ys, xe, ye, &a1, &sweep, &whole);
    QRectF box(l, t, r - l - 1, b - t - 1);
    dc->scratch.clear();
    dc->scratch.moveTo(box.center());
    dc->scratch.arcTo(box, a1, sweep);
    dc->scratch.closeSubpath();
    fill_shape(dc, dc->brush, 0, [&] { dc->painter.drawPath(dc->scratch); });
    if (dc->pen->pen_style != PS_NULL && dc->rop2 != R2_NOP) {
        dc_use_pen(dc);
        dc_use_no_brush(dc);
        dc_use_comp(dc, 0);
        dc->painter.drawPath(dc->scratch);
    }
    return 1;
}

COLORREF pl_set_pixel(HDC dc, int x, int y, COLORREF color)
{
    if (!dc || !dc_begin(dc)) return CLR_INVALID;
    const RECT &bd = dc->bounds;
    if (x < bd.left || x >= bd.right || y < bd.top || y >= bd.bottom) return CLR_INVALID;
    uint32_t v = dc_argb(dc, color);
    if (dc->bits) {
        dc->bits[int64_t(y) * dc->stride + x] = v;
    } else {
        dc_use_comp(dc, 1);
        dc->painter.fillRect(QRect(x, y, 1, 1), QColor::fromRgb(v));
    }
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

COLORREF pl_get_pixel(HDC dc, int x, int y)
{
    if (!dc || !dc->image) return CLR_INVALID;
    if (!dc_surface(dc)) return CLR_INVALID;
    if (!dc->painting) dc_recompute_bounds(dc);
    const RECT &bd = dc->bounds;
    if (x < bd.left || x >= bd.right || y < bd.top || y >= bd.bottom) return CLR_INVALID;
    QRgb v = dc->bits ? dc->bits[int64_t(y) * dc->stride + x] : dc->image->pixel(x, y);
    return RGB(qRed(v), qGreen(v), qBlue(v));
}
