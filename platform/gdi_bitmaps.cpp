// Bitmaps: made from bits, compatible with a DC, or read from Windows
// bitmap files. Colour bitmaps are 32-bit images. Monochrome ones keep one
// bit per pixel (plan images are many of them) until something draws into
// them, which turns them into 32-bit images of black and white.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi_impl.h"
#include "platform/files.h"
#include "platform/resource.h"

namespace {
// Turns raw pixel bits, bitmap bytes and icon bytes into images, either one-bit with a black and
// white table or 32-bit. The file and resource loaders only gather bytes and hand them to
// pl_load_bitmap_bytes, which runs read_dib, makes the bitmap and then runs read_dib_pixels. The
// icon reader uses the same pair on a bare DIB and then works out alpha itself. read_dib has to
// succeed first, because the pixel reader relies on the sizes, padded palette and pixel offset it
// has checked. Failures come back as a null handle or a null image.
const int64_t max_pixels = int64_t(1) << 28;

// Each side is limited before the product is taken, and in 64 bits, so it cannot overflow. 16384 x
// 16384 is exactly the limit and passes; 65535 x 4097 passes the side checks but has too many
// pixels.
bool size_ok(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= max_pixels; }

// Both kinds start out black. The handle is null when the size is refused or the image cannot be
// allocated, so callers test it before touching the image.
HBITMAP new_bitmap(int w, int h, int mono)
{
    if (!size_ok(w, h)) return nullptr;
    QImage img(w, h, mono ? QImage::Format_Mono : QImage::Format_RGB32);
    if (img.isNull()) return nullptr;
    if (mono) {
        // Index 0 is black and 1 is white, so a set bit means white and filling with 0 gives
        // black.
        img.setColorTable({0xFF000000u, 0xFFFFFFFFu});
        img.fill(0);
    } else {
        img.fill(0xFF000000u);
    }
    pl_gdiobj *o = pl_new_bitmap_obj();
    o->image = img;
    o->mono = mono;
    return o;
}

// Puts the value together byte by byte, low byte first, so neither alignment nor the host's byte
// order matters. Callers check that the bytes exist.
uint32_t rd16(const unsigned char *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t rd32(const unsigned char *p) { return rd16(p) | rd16(p + 2) << 16; }

// Bit mask helpers for BI_BITFIELDS: value scaled to 0..255.
struct FIELD {
    uint32_t mask;
    int shift, bits;
};
// Finds the lowest set bit and the length of the run from there: 0x7C00 gives shift 10 and 5 bits.
FIELD field_of(uint32_t mask)
{
    FIELD f = {mask, 0, 0};
    // Without a set bit the first loop would shift past the width of the mask, so an empty mask
    // leaves with 0 bits, which field_value turns into 0.
    if (!mask) return f;
    while (!((mask >> f.shift) & 1)) f.shift++;
    while (f.shift + f.bits < 32 && ((mask >> (f.shift + f.bits)) & 1)) f.bits++;
    return f;
}
uint32_t field_value(const FIELD &f, uint32_t v)
{
    if (!f.bits) return 0;
    uint32_t x = (v & f.mask) >> f.shift;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full-width field.
    uint32_t maxv = (f.bits >= 32) ? 0xFFFFFFFFu : ((1u << f.bits) - 1);
    // Adding half of maxv rounds to nearest: 16 in a 5-bit field gives (4080 + 15) / 31 = 132, and
    // 31 gives 255. The product needs 64 bits for wide fields.
    return uint32_t((uint64_t(x) * 255 + maxv / 2) / maxv);
}

// Run-length encoded pixels (4 or 8 bits) into palette indices, bottom-up
// row order as stored. False when the data is damaged.
bool decode_rle(const unsigned char *p, size_t n, int bpp, int w, int h, std::vector<uint8_t> &idx)
{
    // Pixels that a delta or an early end of line skips keep index 0.
    idx.assign(size_t(w) * h, 0);
    int x = 0, y = 0;
    size_t i = 0;
    while (i + 1 < n) {
        unsigned count = p[i], value = p[i + 1];
        i += 2;
        if (count) {
            for (unsigned k = 0; k < count; k++, x++) {
                // A run past the right edge is cut off, not wrapped into the next row; its two
                // bytes are already consumed.
                if (x >= w || y >= h) break;
                // A 4-bit run alternates the two halves of its byte, high half first: count 3 with
                // value 0x12 gives 1, 2, 1.
                unsigned v = bpp == 8 ? value : (k & 1) ? (value & 0xF) : (value >> 4);
                idx[size_t(y) * w + x] = uint8_t(v);
            }
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            y++;
        } else if (value == 1) {  // end of bitmap
            return true;
        } else if (value == 2) {  // delta
            if (i + 1 >= n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {  // absolute run
            // Two 4-bit pixels share a byte, rounded up: 5 pixels take 3 bytes, and the padding
            // below makes that 4.
            unsigned bytes = bpp == 8 ? value : (value + 1) / 2;
            if (i + bytes > n) return false;
            for (unsigned k = 0; k < value; k++, x++) {
                unsigned v = bpp == 8 ? p[i + k] : (k & 1) ? (p[i + k / 2] & 0xF) : (p[i + k / 2] >> 4);
                if (x < w && y < h) idx[size_t(y) * w + x] = uint8_t(v);
            }
            i += bytes;
            // Absolute runs are padded to an even length; without this step the next code would be
            // read from the padding byte.
            if (bytes & 1) i++;
        }
        // y may equal h, since the last row can have its own end of line before the end of the
        // bitmap. Only going further counts as damage.
        if (y > h) return false;
    }
    // Data that runs out without an end-of-bitmap code is still accepted.
    return true;
}
}  // namespace

HBITMAP pl_create_compatible_bitmap(HDC dc, int width, int height)
{
    return new_bitmap(width, height, dc && dc->mono);
}

// Null bits give a black bitmap. Otherwise bits must cover every row at the padded stride, top row
// first, as no length is passed to check against.
HBITMAP pl_create_bitmap(int width, int height, int planes, int bpp, const void *bits)
{
    if (planes != 1 || (bpp != 1 && bpp != 24 && bpp != 32)) return nullptr;
    HBITMAP bmp = new_bitmap(width, height, bpp == 1);
    if (!bmp || !bits) return bmp;
    const unsigned char *src = static_cast<const unsigned char *>(bits);
    // Source rows are padded to 16 bits: 3 pixels of 24 bits are 9 bytes, stored as 10.
    int64_t stride = bpp == 32 ? int64_t(width) * 4 : ((int64_t(width) * bpp + 15) / 16) * 2;
    for (int y = 0; y < height; y++) {
        const unsigned char *row = src + stride * y;
        if (bpp == 1) {
            // Same bit order; only the row padding differs.
            std::memcpy(bmp->image.scanLine(y), row, size_t(width + 7) / 8);
            continue;
        }
        uint32_t *out = reinterpret_cast<uint32_t *>(bmp->image.scanLine(y));
        for (int x = 0; x < width; x++) {
            const unsigned char *px = row + x * (bpp / 8);
            // Source bytes run blue, green, red. A fourth byte is ignored and the pixel made
            // opaque.
            out[x] = 0xFF000000u | uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | px[0];
        }
    }
    return bmp;
}

// The image uses the caller's buffer without copying it, so bits must stay valid until Qt calls
// release, when the last image sharing it goes. When the check below refuses the arguments,
// release is not called and the buffer remains the caller's.
HBITMAP pl_create_bitmap_taking(int width, int height, void *bits, void (*release)(void *))
{
    if (!bits || !size_ok(width, height)) return nullptr;
    QImage img(static_cast<uchar *>(bits), width, height, ((qsizetype)width + 15) / 16 * 2, QImage::Format_Mono,
               release, bits);
    if (img.isNull()) return nullptr;
    img.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    pl_gdiobj *o = pl_new_bitmap_obj();
    o->image = img;
    o->mono = 1;
    return o;
}

namespace {
// A DIB's header as read: its size, pixel format and colours, and where its
// pixels start.
struct DIB {
    int64_t w = 0, h = 0;
    bool top_down = false;
    uint32_t bpp = 0, compression = 0;
    // Once read, holds a full 1 << bpp entries for depths up to 8, so no pixel index can fall
    // outside it.
    std::vector<uint32_t> palette;
    FIELD f[3];
    // Counted from the start of the data given to read_dib, not from the info header.
    size_t off_bits = 0;
};

// Reads a DIB's header from a bitmap file (file) or a bare DIB, as icon
// files hold them. False for damaged or unknown ones.
bool read_dib(const unsigned char *d, size_t size, bool file, DIB &dib)
{
    if (!d) return false;
    size_t hdr = 0, off_bits = 0;
    if (file) {
        if (size < 14 || d[0] != 'B' || d[1] != 'M') return false;
        hdr = 14;
        off_bits = rd32(d + 10);
    }
    if (size < hdr + 12) return false;
    const unsigned char *ih = d + hdr;
    uint32_t ih_size = rd32(ih);
    int64_t w, h;
    uint32_t bpp, compression = 0, clr_used = 0;
    size_t pal_entry;
    // The short header has 16-bit sizes and three-byte palette entries; the longer ones have
    // 32-bit sizes and four-byte entries.
    if (ih_size == 12) {
        w = int16_t(rd16(ih + 4));
        h = int16_t(rd16(ih + 6));
        bpp = rd16(ih + 10);
        pal_entry = 3;
    } else if (ih_size >= 40 && ih_size <= 124) {
        if (size < hdr + ih_size) return false;
        w = int32_t(rd32(ih + 4));
        h = int32_t(rd32(ih + 8));
        bpp = rd16(ih + 14);
        compression = rd32(ih + 16);
        clr_used = rd32(ih + 32);
        pal_entry = 4;
    } else {
        return false;
    }
    dib.top_down = h < 0;
    // A negative height marks rows stored top first. h is 64-bit, so even the lowest 32-bit value
    // can be negated.
    if (dib.top_down) h = -h;
    if (!size_ok(w, h)) return false;

    // Bit fields of 16 and 32 bit images follow a 40-byte header.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bpp == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    size_t pos = hdr + ih_size;
    if (compression == 3) {
        if (bpp != 16 && bpp != 32) return false;
        if (ih_size == 40) {
            if (size < pos + 12) return false;
            for (int k = 0; k < 3; k++) masks[k] = rd32(d + pos + 4 * k);
            pos += 12;
        } else {
            for (int k = 0; k < 3; k++) masks[k] = rd32(ih + 40 + 4 * k);
        }
    } else if (compression == 1) {
        if (bpp != 8) return false;
    } else if (compression == 2) {
        if (bpp != 4) return false;
    } else if (compression != 0) {
        return false;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;

    dib.palette.clear();
    if (bpp <= 8) {
        // A count of zero means a full table, such as 16 entries for 4 bits.
        size_t n = clr_used ? clr_used : (size_t(1) << bpp);
        if (n > 256) return false;
        if (size < pos + n * pal_entry) return false;
        for (size_t k = 0; k < n; k++) {
            const unsigned char *e = d + pos + k * pal_entry;
            dib.palette.push_back(0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0]);
        }
        // Advances by the entries actually stored, before the table is padded with black: 10
        // stored colours at 4 bits move pos by 10 entries, though the table ends up with 16.
        pos += n * pal_entry;
        dib.palette.resize(size_t(1) << bpp, 0xFF000000u);
    }
    if (!file) off_bits = pos;
    // Keeps the subtraction of off_bits from size in read_dib_pixels from wrapping round.
    if (off_bits > size) return false;
    dib.w = w;
    dib.h = h;
    dib.bpp = bpp;
    dib.compression = compression;
    for (int k = 0; k < 3; k++) dib.f[k] = field_of(masks[k]);
    dib.off_bits = off_bits;
    return true;
}

// DIB rows are padded to 32 bits, unlike the 16 of pl_create_bitmap: 3 pixels of 24 bits take 12
// bytes here.
size_t dib_stride(int64_t w, uint32_t bpp) { return size_t(((w * bpp + 31) / 32) * 4); }

// The first rows of the DIB's pixels (all but an icon's mask) into img, a
// 32-bit image of its size, opaque. False when the pixels are cut short or
// damaged.
bool read_dib_pixels(const unsigned char *d, size_t size, const DIB &dib, int64_t rows, QImage &img)
{
    const int64_t w = dib.w, h = rows;
    const unsigned char *pix = d + dib.off_bits;
    size_t avail = size - dib.off_bits;
    auto out_row = [&](int64_t stored_y) {
        // Bottom-up storage is turned over here: with 4 rows, stored row 0 goes to image row 3.
        int64_t y = dib.top_down ? stored_y : h - 1 - stored_y;
        return reinterpret_cast<uint32_t *>(img.scanLine(int(y)));
    };
    const std::vector<uint32_t> &palette = dib.palette;
    if (dib.compression == 1 || dib.compression == 2) {
        std::vector<uint8_t> idx;
        if (dib.top_down || !decode_rle(pix, avail, int(dib.bpp), int(w), int(h), idx)) return false;
        for (int64_t y = 0; y < h; y++) {
            uint32_t *out = out_row(y);
            for (int64_t x = 0; x < w; x++) out[x] = palette[idx[size_t(y * w + x)]];
        }
        return true;
    }
    size_t stride = dib_stride(w, dib.bpp);
    // Dividing avoids an overflow that stride times rows might cause. The last row must be there
    // in full, padding included.
    if (avail / stride < size_t(h)) return false;
    for (int64_t y = 0; y < h; y++) {
        const unsigned char *row = pix + stride * size_t(y);
        uint32_t *out = out_row(y);
        for (int64_t x = 0; x < w; x++) {
            uint32_t v;
            switch (dib.bpp) {
            // The leftmost pixel is the top bit: x = 10 is bit 5 of byte 1.
            case 1: v = palette[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: v = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: v = palette[row[x]]; break;
            case 24: v = 0xFF000000u | uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3]; break;
            default: {
                uint32_t raw = dib.bpp == 16 ? rd16(row + x * 2) : rd32(row + x * 4);
                v = 0xFF000000u | field_value(dib.f[0], raw) << 16 | field_value(dib.f[1], raw) << 8 |
                    field_value(dib.f[2], raw);
            }
            }
            out[x] = v;
        }
    }
    return true;
}
}  // namespace

HBITMAP pl_load_bitmap_bytes(const void *data, size_t size)
{
    const unsigned char *d = static_cast<const unsigned char *>(data);
    DIB dib;
    // A bare DIB cannot be mistaken for a file: it starts with its header size, at most 124, while
    // the letters BM read as a far larger number.
    if (!read_dib(d, size, size >= 2 && d && d[0] == 'B' && d[1] == 'M', dib)) return nullptr;
    // Always a 32-bit image, even for one-bit data, because read_dib_pixels writes whole 32-bit
    // pixels.
    HBITMAP bmp = new_bitmap(int(dib.w), int(dib.h), 0);
    if (!bmp) return nullptr;
    if (!read_dib_pixels(d, size, dib, dib.h, bmp->image)) {
        pl_delete_object(bmp);
        return nullptr;
    }
    return bmp;
}

QImage pl_icon_image(const void *data, size_t size)
{
    const unsigned char *d = static_cast<const unsigned char *>(data);
    // The directory: type 1 (icon) or 2 (cursor), and the first picture,
    // the one shown.
    if (!d || size < 22 || rd16(d) != 0 || (rd16(d + 2) != 1 && rd16(d + 2) != 2) || rd16(d + 4) == 0)
        return QImage();
    uint32_t bytes = rd32(d + 14), offset = rd32(d + 18);
    // The offset is tested first, so the subtraction cannot wrap.
    if (offset >= size || bytes > size - offset) return QImage();
    const unsigned char *pic = d + offset;
    static const unsigned char png[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes >= 8 && std::memcmp(pic, png, 8) == 0) return QImage::fromData(pic, int(bytes), "PNG");
    DIB dib;
    // Compressed pictures are refused because the mask is located from the plain row stride, and a
    // height under 2 would leave no colour rows after halving.
    if (!read_dib(pic, bytes, false, dib) || dib.top_down || dib.compression != 0 || dib.h < 2) return QImage();
    // The height counts the colours and, below them, the AND mask.
    int64_t h = dib.h / 2;
    QImage img(int(dib.w), int(h), QImage::Format_ARGB32);
    if (img.isNull() || !read_dib_pixels(pic, bytes, dib, h, img)) return QImage();
    size_t stride = dib_stride(dib.w, dib.bpp), mask_stride = dib_stride(dib.w, 1);
    // The mask follows the colour rows with its own stride. A 48-wide, 32-bit picture stored with
    // height 96 has 48 rows of 192 bytes, so its mask starts 9216 bytes after the colours, at 8
    // bytes a row.
    const unsigned char *colours = pic + dib.off_bits, *mask = colours + stride * size_t(h);
    // A picture whose mask is cut short is still shown, just without it.
    bool has_mask = size_t(mask - pic) <= bytes && (bytes - size_t(mask - pic)) / mask_stride >= size_t(h);
    // 32-bit pictures carry their own alpha; one whose alpha is all zero
    // is drawn by its mask, as the system draws it.
    bool own_alpha = false;
    if (dib.bpp == 32)
        for (int64_t y = 0; y < h && !own_alpha; y++)
            for (int64_t x = 0; x < dib.w && !own_alpha; x++)
                own_alpha = colours[stride * size_t(y) + size_t(x) * 4 + 3] != 0;
    for (int64_t y = 0; y < h; y++) {
        uint32_t *out = reinterpret_cast<uint32_t *>(img.scanLine(int(h - 1 - y)));
        for (int64_t x = 0; x < dib.w; x++) {
            uint32_t a = own_alpha ? colours[stride * size_t(y) + size_t(x) * 4 + 3] : 255;
            // A set mask bit makes the pixel transparent, even when the picture has its own alpha.
            if (has_mask && (mask[mask_stride * size_t(y) + size_t(x >> 3)] >> (7 - (x & 7)) & 1)) a = 0;
            out[x] = (out[x] & 0xFFFFFFu) | a << 24;
        }
    }
    // Premultiplying comes last, since the loop above joins plain colours with their alpha.
    return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

HBITMAP pl_load_bitmap_file(const char *path)
{
    if (!path) return nullptr;
    FILE *fp = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    if (!fp) return nullptr;
    std::vector<unsigned char> buf;
    unsigned char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) buf.insert(buf.end(), chunk, chunk + n);
    std::fclose(fp);
    // An empty file arrives here with size 0 and is turned down by read_dib.
    return pl_load_bitmap_bytes(buf.data(), buf.size());
}

int pl_get_bitmap_size(HBITMAP bmp, int *width, int *height, int *bpp)
{
    if (!bmp || bmp->type != OBJ_BITMAP) return 0;
    if (width) *width = bmp->image.width();
    if (height) *height = bmp->image.height();
    // Reports the depth held now, not that of the source: a loaded 4-bit file gives 32.
    if (bpp) *bpp = bmp->mono ? 1 : 32;
    return 1;
}

// The name comes without its extension and matches in any letter case. Folders are tried in order,
// so BITMAPS wins over ICONS, and the first match is final even if its data cannot be read.
HBITMAP pl_load_bitmap(const char *name)
{
    if (!name || !*name) return nullptr;
    auto upper = [](std::string t) {
        for (char &c : t) c = (char)std::toupper((unsigned char)c);
        return t;
    };
    // Pictures kept beside the icons, or at the top, are found as well.
    for (const char *dir : {"BITMAPS/", "ICONS/", ""}) {
        std::string want = upper(std::string(dir) + name + ".BMP");
        for (const PL_RESOURCE_FILE *f = pl_resource_files; f->name; ++f)
            if (upper(f->name) == want) return pl_load_bitmap_bytes(f->data, f->size);
    }
    return nullptr;
}

// Null and objects of another type give 0, the same as a bitmap whose count is 0.
uint64_t pl_bitmap_drawn(HBITMAP bmp) { return bmp && bmp->type == OBJ_BITMAP ? bmp->drawn : 0; }
