// The table decoders against a plain one-bit walk of the trees, over inputs
// gathered by fuzzing (walk_*.bin: each input is a 4-byte little-endian length
// and the bytes; the first five give width, rows and paint rule as in the
// fuzz targets). Every result and every failure must be the same.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/ccitt.h"
#include "tests/import/tiff_pbm.h"

namespace {

// One strip decoded the slow way: mh() or g4() follows a tree bit by bit, run() paints, and
// record() lists the row's colour changes for g4() to use as the reference of the next row.
struct WALK {
    // Runs whose colour equals ink are painted; -1 matches neither colour.
    int w, h, ink;
    size_t rb;
    std::vector<uint8_t> buf;
    // a counts the pixels done in the row, so it is also where the next run starts. colour is 0
    // for white, 1 for black.
    int row = 0, a = 0, colour = 0, pending = 0, j = 0, prev = 1, half = 0;
    // Change positions are one-based, after a leading 0, and w + 1 is the end of the row. Black on
    // pixels 5 to 7 gives 0, 6, 9, w + 1, w + 1.
    std::vector<int> ref, code;
    const HUFFNODE *node = nullptr;

    // The top bit of a byte is its leftmost pixel: from a = 6, a painted run of 3 turns FF FF into
    // FC 7F. a moves on even when nothing is painted.
    void run(int n)
    {
        if (n > 0 && colour == ink)
            for (int x = a; x < a + n; x++) buf[(size_t)row * rb + x / 8] &= (uint8_t) ~(0x80 >> (x % 8));
        a += n;
    }
    // Must come before run(), which moves a. The size limit allows w + 1 entries and rowend() adds
    // two, the same w + 3 the test allots to the decoder's arrays.
    void record(int n)
    {
        if (code.empty())
            code.push_back(0);
        else if (n > 0 && colour != prev && (int)code.size() < w + 1)
            code.push_back(a + 1);
        prev = colour;
    }
    int refat(int i) const { return i < (int)ref.size() ? ref[i] : w + 1; }
    // b1 is the first change beyond a whose index has the parity of the current colour, b2 the one
    // after it. Steps of two keep the parity. With ref 0, 6, 9 and a = 5 in black, j is 1, so k
    // goes from 0 to 2 and b1 is 9.
    void findb1(int *b1, int *b2)
    {
        // At a = 0 a change on pixel 0, entered as 1, still counts; later it must lie strictly
        // beyond a.
        int k = j == 0 ? 1 : j - 1, lim = a == 0 ? 0 : a + 1;
        while (k < (int)ref.size() && ref[k] <= lim) k += 2;
        j = k;
        *b1 = refat(k);
        *b2 = refat(k + 1);
    }
    bool rowend()
    {
        if (a != w) return false;
        code.push_back(w + 1);
        code.push_back(w + 1);
        ref = code;
        code.clear();
        j = 0, prev = 1, colour = 0, a = 0;
        return ++row >= h;
    }
    const HUFFNODE *tree() const { return colour ? black_tree : white_tree; }
    // The cap keeps a long chain of make-up codes from overflowing the int, and is far above the
    // widths used here, so such a run still ends as too long.
    void addpending(int v) { pending = std::min(pending + v, 1 << 20); }

    // Each row starts white on a fresh byte. Input that ends inside a row is no failure: the runs
    // so far stay painted.
    int mh(const uint8_t *d, size_t n)
    {
        colour = 0, a = 0, pending = 0, node = white_tree;
        if (row >= h) return FAX_OK;
        for (size_t i = 0; i < n; i++) {
            for (int b = 7; b >= 0; b--) {
                node = (d[i] >> b) & 1 ? node->one : node->zero;
                if (!node) return FAX_BADCODE;
                if (node->kind == HUFF_TERM) {
                    int r = node->value + pending;
                    if (a + r > w) return FAX_TOOLONG;
                    run(r);
                    colour ^= 1, pending = 0;
                    if (a == w) {
                        colour = 0, a = 0, node = white_tree;
                        if (++row >= h) return FAX_OK;
                        break;  // the rest of the byte
                    }
                    node = tree();
                } else if (node->kind == HUFF_MAKEUP) {
                    addpending(node->value);
                    node = tree();
                }
            }
        }
        return FAX_OK;
    }

    int g4(const uint8_t *d, size_t n)
    {
        // The row above the first is all white, its first change past the end. With w = 10, a
        // vertical code of 0 gives r = 11 - 1 + 0 - 0 = 10, a whole white row.
        ref = {0, w + 1, w + 1};
        code.clear();
        colour = 0, a = 0, pending = 0, j = 0, prev = 1, half = 0, node = mode_tree;
        if (row >= h) return FAX_OK;
        for (size_t i = 0; i < n; i++) {
            for (int b = 7; b >= 0; b--) {
                node = (d[i] >> b) & 1 ? node->one : node->zero;
                if (!node) return FAX_BADCODE;
                int b1, b2, r, v = node->value;
                switch (node->kind) {
                case HUFF_PASS:
                    findb1(&b1, &b2);
                    r = b2 - 1 - a;
                    if (r < 0) return FAX_BADCODE;
                    if (a + r > w) return FAX_TOOLONG;
                    record(r);
                    run(r);
                    // The colour stays the same after a pass, so the next search, which starts at
                    // j - 1, has to begin two below b1 to keep the parity.
                    j--;
                    node = mode_tree;
                    if (rowend()) return FAX_OK;
                    break;
                case HUFF_VERT:
                    findb1(&b1, &b2);
                    r = b1 - 1 + v - a;
                    if (r < 0) return FAX_BADCODE;
                    if (a + r > w) return FAX_TOOLONG;
                    record(r);
                    run(r);
                    colour ^= 1;
                    node = mode_tree;
                    if (rowend()) return FAX_OK;
                    break;
                case HUFF_HORIZ:
                    half = 0, pending = 0, node = tree();
                    break;
                case HUFF_EOFB:
                    return FAX_OK;
                case HUFF_TERM:
                    r = v + pending;
                    if (a + r > w) return FAX_TOOLONG;
                    record(r);
                    run(r);
                    colour ^= 1, pending = 0;
                    if (!half) {
                        half = 1, node = tree();
                    } else {
                        half = 0, node = mode_tree;
                        // Tested only after the second run: a first run that fills the row is
                        // still followed by one of length 0.
                        if (rowend()) return FAX_OK;
                    }
                    break;
                case HUFF_MAKEUP:
                    addpending(v);
                    node = tree();
                    break;
                }
            }
        }
        return FAX_OK;
    }
};

std::vector<std::string> inputs(const char *file)
{
    std::string all = read_file_bytes(fixture_path(file));
    std::vector<std::string> out;
    for (size_t p = 0; p + 4 <= all.size();) {
        uint32_t n = (uint8_t)all[p] | (uint8_t)all[p + 1] << 8 | (uint8_t)all[p + 2] << 16 | (uint32_t)(uint8_t)all[p + 3] << 24;
        out.push_back(all.substr(p + 4, n));
        p += 4 + n;
    }
    return out;
}

class CcittWalkTest : public PlanImageTest {};

TEST_F(CcittWalkTest, TablesDecodeAsTheOneBitWalk)
{
    for (int g4 = 0; g4 < 2; g4++) {
        auto corpus = inputs(g4 ? "planimage/walk_g4.bin" : "planimage/walk_mh.bin");
        // Without this a missing or tiny corpus would pass with nothing compared.
        ASSERT_GT(corpus.size(), 50u);
        int failures = 0;
        for (size_t i = 0; i < corpus.size(); i++) {
            const std::string &s = corpus[i];
            if (s.size() < 5) continue;
            const uint8_t *d = (const uint8_t *)s.data();
            WALK ref;
            // Low byte first, giving widths 1 to 4000: the bytes A0 0F make 4000, which wraps to
            // width 1.
            ref.w = 1 + (d[0] | d[1] << 8) % 4000;
            ref.h = 1 + (d[2] | d[3] << 8) % 300;
            int paint = d[4] % 3;
            ref.ink = paint == PAINT_BLACK ? 1 : paint == PAINT_WHITE ? 0 : -1;
            ref.rb = plan_rowbytes(ref.w);
            ref.buf.assign(ref.rb * (size_t)ref.h, 0xFF);

            FAXBUFFER out(ref.w, ref.h);
            std::vector<uint8_t> &buf = out.bytes;
            std::vector<int32_t> a((size_t)ref.w + 3), c((size_t)ref.w + 3);
            FAXSTATE st;
            fax_init(&st, FAXBUFFER::rowat, &out, ref.w, ref.h, paint, a.data(), c.data());
            int got, want;
            if (g4) {
                got = decode_g4_strip(d + 5, s.size() - 5, &st);
                want = ref.g4(d + 5, s.size() - 5);
            } else {
                got = decode_mh_strip(d + 5, s.size() - 5, &st);
                want = ref.mh(d + 5, s.size() - 5);
            }
            failures += want != FAX_OK;
            EXPECT_EQ(got, want) << (g4 ? "g4 " : "mh ") << i;
            // Compared after failures too: what was painted before the bad code must also agree.
            EXPECT_TRUE(buf == ref.buf) << (g4 ? "g4 " : "mh ") << i;
        }
        EXPECT_GT(failures, 0);  // the corpus reaches both failures too
    }
}

}  // namespace
