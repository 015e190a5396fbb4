// Modified Huffman coding of the raster rows (TIFF compression 2): the
// one-dimensional T.4 runs, white first, no end-of-line codes, every row
// starting on a byte boundary.
#include <cerrno>
#include <cstring>
#include <vector>

#include "import/t4codes.h"
#include "output/tiffout.h"
#include "platform/writegate.h"

namespace {

struct CODE {
    uint16_t bits;
    uint8_t len;
};

struct CODES {
    CODE term[2][64];
    CODE makeup[2][27];
    CODE ext[13];
};

CODE parse(const char *s)
{
    CODE c = {0, 0};
    for (; *s; s++, c.len++) c.bits = (uint16_t)((c.bits << 1) | (*s == '1'));
    return c;
}

const CODES &codes()
{
    static CODES t = [] {
        CODES c;
        for (int i = 0; i < 64; i++) {
            c.term[0][i] = parse(t4_white_term[i]);
            c.term[1][i] = parse(t4_black_term[i]);
        }
        for (int i = 0; i < 27; i++) {
            c.makeup[0][i] = parse(t4_white_makeup[i]);
            c.makeup[1][i] = parse(t4_black_makeup[i]);
        }
        for (int i = 0; i < 13; i++) c.ext[i] = parse(t4_ext_makeup[i]);
        return c;
    }();
    return t;
}

// Code bits packed from the most significant bit into whole bytes.
struct BITOUT {
    uint8_t *p;  // room for the worst row is made before each row
    uint64_t acc = 0;
    int n = 0;
    void put(CODE c)
    {
        acc = (acc << c.len) | c.bits;
        n += c.len;
        while (n >= 8) {
            n -= 8;
            *p++ = (uint8_t)(acc >> n);
        }
    }
    void end_row()
    {
        if (n > 0) *p++ = (uint8_t)(acc << (8 - n));
        acc = 0;
        n = 0;
    }
};

void put_run(BITOUT &b, int colour, int r)
{
    const CODES &t = codes();
    while (r > 63) {
        if (r >= 2560) {
            b.put(t.ext[12]);
            r -= 2560;
        } else {
            int m = r / 64;  // 1..39
            b.put(m >= 28 ? t.ext[m - 28] : t.makeup[colour][m - 1]);
            r %= 64;
        }
    }
    b.put(t.term[colour][r]);
}

// Pixels of colour from x on: the rest of a byte, then whole words and
// bytes of that colour at once.
int run_length(const uint8_t *row, int x, int width, int colour)
{
    int start = x;
    const uint8_t full = colour ? 0xFF : 0x00;
    if (x & 7) {
        int bit = x & 7;
        uint8_t diff = (uint8_t)((uint8_t)(row[x >> 3] ^ full) << bit);
        if (diff) {
            x += __builtin_clz((unsigned)diff) - 24;
            return (x < width ? x : width) - start;
        }
        x += 8 - bit;
    }
    const uint64_t word = colour ? ~0ull : 0ull;
    while (x + 64 <= width) {
        uint64_t w;
        memcpy(&w, row + (x >> 3), 8);
        if (w != word) break;
        x += 64;
    }
    while (x < width && row[x >> 3] == full) x += 8;
    if (x < width) {
        uint8_t diff = (uint8_t)(row[x >> 3] ^ full);
        x += __builtin_clz((unsigned)diff) - 24;
    }
    return (x < width ? x : width) - start;
}

void code_row(BITOUT &b, const uint8_t *row, int width)
{
    int x = 0, colour = 0;
    while (x < width) {
        int r = run_length(row, x, width, colour);
        put_run(b, colour, r);
        x += r;
        colour ^= 1;
    }
    b.end_row();
}

}  // namespace

int tiff_pwrite(int fd, const void *data, size_t size, long long off)
{
    const uint8_t *p = (const uint8_t *)data;
    size_t done = 0;
    while (done < size) {
        ssize_t n = pl_gated_pwrite(fd, p + done, size - done, (off_t)(off + (long long)done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        done += (size_t)n;
    }
    return 1;
}

int tiff_encode(int fd, int strips, int rows_per_strip, int stride, TIFFSTRIP *table)
{
    if (!raster_bits || rows_per_strip < 1) return 0;
    // A row never codes to more than a byte a pixel (the shortest runs
    // take 3 to 6 bits), plus its make-up codes.
    std::vector<uint8_t> buf((size_t)rows_per_strip * ((size_t)raster_width + 16));
    BITOUT b;
    uint32_t pos = TIFF_DATA_START;
    for (int s = 0; s < strips; s++) {
        b.p = buf.data();
        int first = s * rows_per_strip;
        for (int j = first; j < first + rows_per_strip && j < raster_height; j++)
            code_row(b, raster_bits + (size_t)stride * j, raster_width);
        size_t size = (size_t)(b.p - buf.data());
        table[s].offset = pos;
        table[s].count = (uint32_t)size;
        if (!tiff_pwrite(fd, buf.data(), size, pos)) return 0;
        pos += (uint32_t)size;
    }
    return 1;
}
