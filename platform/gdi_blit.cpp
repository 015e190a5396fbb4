// Bit blits and stretch blits between DCs.
//
// Monochrome and colour meet as the system this layer stands in for has
// them: a monochrome source paints its black bits in the destination's text
// colour and its white bits in its background colour; a colour source on a
// monochrome destination gives white where it matches the source's
// background colour and black elsewhere.
#include <utility>
#include <vector>

#include "platform/gdi_impl.h"

namespace {

struct SURFACE {
    const uint32_t *bits;
    int64_t stride;
    int w, h;
    const uchar *mono;     // one bit per pixel instead, most significant first
    int64_t mono_stride;
    uint32_t table[2];

    uint32_t at(int64_t x, int64_t y) const
    {
        if (mono) return table[(mono[y * mono_stride + (x >> 3)] >> (7 - (x & 7))) & 1];
        return bits[y * stride + x];
    }
};

// holder keeps a converted copy when the source's pixels are not 32-bit.
bool source_surface(HDC src, SURFACE &s, QImage &holder)
{
    if (src && !dc_surface(src)) return false;
    if (!src || !src->image || src->image->isNull()) return false;
    const QImage *img = src->image;
    s.mono = nullptr;
    if (img->format() == QImage::Format_Mono && img->colorCount() == 2) {
        s.mono = img->constBits();
        s.mono_stride = img->bytesPerLine();
        s.table[0] = img->color(0) | 0xFF000000u;
        s.table[1] = img->color(1) | 0xFF000000u;
        s.bits = nullptr;
        s.w = img->width();
        s.h = img->height();
        return true;
    }
    if (!raw_format(*img)) {
        holder = img->convertToFormat(QImage::Format_RGB32);
        img = &holder;
    }
    s.bits = reinterpret_cast<const uint32_t *>(img->constBits());
    s.stride = img->bytesPerLine() / 4;
    s.w = img->width();
    s.h = img->height();
    return true;
}

bool needs_source(uint32_t rop)
{
    switch (rop) {
    case SRCCOPY: case NOTSRCCOPY: case SRCINVERT: case SRCAND: case SRCPAINT: return true;
    default: return false;
    }
}

bool rop_known(uint32_t rop)
{
    switch (rop) {
    case SRCCOPY: case NOTSRCCOPY: case SRCINVERT: case SRCAND: case SRCPAINT:
    case DSTINVERT: case PATCOPY: case PATINVERT: case BLACKNESS: case WHITENESS: return true;
    default: return false;
    }
}

inline uint32_t apply(uint32_t rop, uint32_t d, uint32_t s, uint32_t p)
{
    switch (rop) {
    case SRCCOPY: return s;
    case NOTSRCCOPY: return ~s | 0xFF000000u;
    case SRCINVERT: return (d ^ s) | 0xFF000000u;
    case SRCAND: return d & s;
    case SRCPAINT: return d | s;
    case DSTINVERT: return ~d | 0xFF000000u;
    case PATCOPY: return p;
    case PATINVERT: return (d ^ p) | 0xFF000000u;
    case BLACKNESS: return 0xFF000000u;
    default: return 0xFFFFFFFFu;  // WHITENESS
    }
}

// One axis of a stretch: for destination index i (0..n-1), the source
// range [lo, hi) it takes its pixel(s) from.
struct AXIS {
    int64_t n, sn;
    int flip;
    void range(int64_t i, int64_t &lo, int64_t &hi, int combine) const
    {
        if (flip) i = n - 1 - i;
        if (combine && sn > n) {
            lo = i * sn / n;
            hi = (i + 1) * sn / n;
            if (hi <= lo) hi = lo + 1;
        } else {
            lo = ((2 * i + 1) * sn) / (2 * n);
            hi = lo + 1;
        }
    }
};

// The source range for destination index i of an axis whose source starts
// at s0; a plain copy (same size, no flip) skips the arithmetic.
inline void source_range(const AXIS &a, int64_t i, int64_t s0, bool plain, int combine, int64_t &lo, int64_t &hi)
{
    if (plain) {
        lo = i;
        hi = i + 1;
    } else {
        a.range(i, lo, hi, combine);
    }
    lo += s0;
    hi += s0;
}

// Which values a one-bit source holds in a block, clipped to the source:
// bit 0 set when some pixel is 0, bit 1 when some pixel is 1.
int mono_block(const SURFACE &s, int64_t xlo, int64_t xhi, int64_t ylo, int64_t yhi)
{
    xlo = std::max<int64_t>(xlo, 0), xhi = std::min<int64_t>(xhi, s.w);
    ylo = std::max<int64_t>(ylo, 0), yhi = std::min<int64_t>(yhi, s.h);
    if (xlo >= xhi || ylo >= yhi) return 0;
    int64_t first = xlo >> 3, last = (xhi - 1) >> 3;
    unsigned head = 0xFFu >> (xlo & 7), tail = (0xFF00u >> (((xhi - 1) & 7) + 1)) & 0xFFu;
    int seen = 0;
    for (int64_t y = ylo; y < yhi && seen != 3; y++) {
        const uchar *row = s.mono + y * s.mono_stride;
        for (int64_t i = first; i <= last && seen != 3; i++) {
            unsigned mask = (i == first ? head : 0xFFu) & (i == last ? tail : 0xFFu);
            unsigned b = row[i];
            if (~b & mask) seen |= 1;
            if (b & mask) seen |= 2;
        }
    }
    return seen;
}

// A destination without raw pixels (a printer, say): the source rectangle,
// converted, handed to the painter to scale. Only the copying operations.
int blit_through_painter(HDC dst, int x, int y, int w, int h, HDC src, const SURFACE &s, int sx, int sy, int sw,
                         int sh, int flipx, int flipy, uint32_t rop)
{
    if (rop != SRCCOPY && rop != NOTSRCCOPY) return 0;
    QImage part(sw, sh, QImage::Format_RGB32);
    if (part.isNull()) return 0;
    uint32_t fg = dc_argb(dst, dst->text_color), bg = dc_argb(dst, dst->bk_color);
    for (int j = 0; j < sh; j++) {
        uint32_t *out = reinterpret_cast<uint32_t *>(part.scanLine(j));
        for (int i = 0; i < sw; i++) {
            int64_t px = int64_t(sx) + i, py = int64_t(sy) + j;
            uint32_t v = (px >= 0 && px < s.w && py >= 0 && py < s.h) ? (s.at(px, py) | 0xFF000000u) : 0xFFFFFFFFu;
            if (src->mono && !dst->mono) v = v == 0xFFFFFFFFu ? bg : fg;
            if (rop == NOTSRCCOPY) v = ~v | 0xFF000000u;
            out[i] = v;
        }
    }
    if (flipx || flipy) part = part.mirrored(flipx, flipy);
    dc_use_comp(dst, 1);
    dst->painter.drawImage(QRect(x, y, w, h), part);
    return 1;
}

int blit(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, uint32_t rop)
{
    if (!dst || !rop_known(rop)) return 0;
    int flipx = 0, flipy = 0;
    if (w < 0) { x += w + 1; w = -w; flipx ^= 1; }
    if (h < 0) { y += h + 1; h = -h; flipy ^= 1; }
    if (sw < 0) { sx += sw + 1; sw = -sw; flipx ^= 1; }
    if (sh < 0) { sy += sh + 1; sh = -sh; flipy ^= 1; }
    if (w == 0 || h == 0) return 1;
    if (!dc_begin(dst)) return 0;

    SURFACE s = {};
    QImage holder;
    bool with_src = needs_source(rop);
    if (with_src) {
        if (!source_surface(src, s, holder) || sw == 0 || sh == 0) return 0;
    }
    if (!dst->bits) return blit_through_painter(dst, x, y, w, h, src, s, sx, sy, sw, sh, flipx, flipy, rop);
    const RECT &bd = dst->bounds;
    int x0 = std::max(x, int(bd.left)), x1 = std::min(x + w, int(bd.right));
    int y0 = std::max(y, int(bd.top)), y1 = std::min(y + h, int(bd.bottom));
    if (x0 >= x1 || y0 >= y1) return 1;

    // The source read before anything is written when both are one image.
    std::vector<uint32_t> copy;
    if (with_src && s.bits && s.bits == dst->bits) {
        copy.assign(s.bits, s.bits + s.stride * s.h);
        s.bits = copy.data();
    }

    uint32_t pat = dc_argb(dst, dst->brush ? dst->brush->color : 0);
    uint32_t fg = dc_argb(dst, dst->text_color), bg = dc_argb(dst, dst->bk_color);
    uint32_t src_bk = src ? (0xFF000000u | uint32_t(GetRValue(src->bk_color)) << 16 |
                             uint32_t(GetGValue(src->bk_color)) << 8 | GetBValue(src->bk_color))
                          : 0xFFFFFFFFu;
    int mono_to_colour = with_src && src->mono && !dst->mono;
    int colour_to_mono = with_src && !src->mono && dst->mono;
    auto convert = [&](uint32_t v) -> uint32_t {
        v |= 0xFF000000u;
        if (mono_to_colour) return v == 0xFFFFFFFFu ? bg : fg;
        if (colour_to_mono) return v == src_bk ? 0xFFFFFFFFu : 0xFF000000u;
        return v;
    };

    // Shrinking combines the source pixels of one destination pixel: AND
    // keeps black lines on white, OR keeps white lines on black.
    int combine = dst->stretch_mode == BLACKONWHITE || dst->stretch_mode == WHITEONBLACK;
    bool or_mode = dst->stretch_mode == WHITEONBLACK;
    AXIS ax = {w, sw, flipx}, ay = {h, sh, flipy};
    bool plain = with_src && sw == w && sh == h && !flipx && !flipy;
    for (int dy = y0; dy < y1; dy++) {
        uint32_t *out = dst->bits + int64_t(dy) * dst->stride;
        if (!with_src) {
            for (int dx = x0; dx < x1; dx++) out[dx] = apply(rop, out[dx], 0, pat);
            continue;
        }
        if (plain && !s.mono) {
            // Same size from 32-bit pixels, the common case of showing a
            // back-store: one source pixel per destination pixel, a row at
            // a time.
            int64_t row = int64_t(sy) + (dy - y);
            if (row < 0 || row >= s.h) continue;
            const uint32_t *in = s.bits + row * s.stride;
            int64_t shift = int64_t(sx) - x;
            int64_t lo = std::max<int64_t>(x0, -shift), hi = std::min<int64_t>(x1, s.w - shift);
            if (rop == SRCCOPY && !mono_to_colour && !colour_to_mono) {
                for (int64_t dx = lo; dx < hi; dx++) out[dx] = in[dx + shift] | 0xFF000000u;
            } else {
                for (int64_t dx = lo; dx < hi; dx++) out[dx] = apply(rop, out[dx], convert(in[dx + shift]), pat);
            }
            continue;
        }
        int64_t ylo, yhi;
        source_range(ay, dy - y, sy, plain, combine, ylo, yhi);
        for (int dx = x0; dx < x1; dx++) {
            int64_t xlo, xhi;
            source_range(ax, dx - x, sx, plain, combine, xlo, xhi);
            uint32_t v = or_mode ? 0xFF000000u : 0xFFFFFFFFu;
            if (s.mono && !plain) {
                // A shrunk scan reads every source pixel: a byte at a time,
                // only which of the two values occur matters.
                int seen = mono_block(s, xlo, xhi, ylo, yhi);
                if (!seen) continue;
                for (int b = 0; b < 2; b++)
                    if (seen & (1 << b)) v = or_mode ? (v | s.table[b]) : (v & s.table[b]);
                out[dx] = apply(rop, out[dx], convert(v), pat);
                continue;
            }
            bool any = false;
            for (int64_t sy2 = ylo; sy2 < yhi; sy2++) {
                if (sy2 < 0 || sy2 >= s.h) continue;
                for (int64_t sx2 = xlo; sx2 < xhi; sx2++) {
                    if (sx2 < 0 || sx2 >= s.w) continue;
                    uint32_t p = s.at(sx2, sy2);
                    v = or_mode ? (v | p) : (v & p);
                    any = true;
                }
            }
            if (!any) continue;
            out[dx] = apply(rop, out[dx], convert(v), pat);
        }
    }
    return 1;
}
}  // namespace

int pl_bit_blt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, uint32_t rop)
{
    return blit(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

int pl_stretch_blt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth,
                   int sheight, uint32_t rop)
{
    return blit(dst, x, y, width, height, src, sx, sy, swidth, sheight, rop);
}

int pl_set_stretch_blt_mode(HDC dc, int mode)
{
    if (!dc || mode < 1 || mode > 4) return 0;
    return std::exchange(dc->stretch_mode, mode);
}
