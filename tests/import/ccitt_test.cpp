#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/ccitt.h"
#include "import/t4codes.h"
#include "import/tiff.h"
#include "tests/import/tiff_pbm.h"

namespace {

// Bytes of a text of '0' and '1' characters, padded with 0 bits.
std::vector<uint8_t> bits(const std::string &s)
{
    std::vector<uint8_t> out((s.size() + 7) / 8, 0);
    for (size_t i = 0; i < s.size(); i++)
        if (s[i] == '1') out[i / 8] |= (uint8_t)(0x80 >> (i % 8));
    return out;
}

// Every leaf of a tree as code -> (kind, value); fails on a leaf with
// children or an inner node without any.
void leaves(const HUFFNODE *n, const std::string &code, std::map<std::string, std::pair<int, int>> &out)
{
    ASSERT_NE(n, nullptr);
    if (n->kind != HUFF_INNER) {
        EXPECT_TRUE(!n->zero && !n->one) << "code " << code << " is a prefix of another";
        out[code] = {n->kind, n->value};
        return;
    }
    EXPECT_TRUE(n->zero || n->one) << "dead end at " << code;
    if (n->zero) leaves(n->zero, code + "0", out);
    if (n->one) leaves(n->one, code + "1", out);
}

std::string dump(const HUFFNODE *n)
{
    if (!n) return ".";
    return "(" + std::to_string(n->kind) + "," + std::to_string(n->value) + dump(n->zero) + dump(n->one) + ")";
}

struct IMAGE {
    int width, height;
    FAXBUFFER out;
    std::vector<uint8_t> &buf;
    std::vector<int32_t> ref, code;
    FAXSTATE st;
    IMAGE(int w, int h, int paint) : width(w), height(h), out(w, h), buf(out.bytes), ref((size_t)w + 3), code((size_t)w + 3)
    {
        fax_init(&st, FAXBUFFER::rowat, &out, w, h, paint, ref.data(), code.data());
    }
    int black(int x, int y) const { return !((buf[(size_t)y * plan_rowbytes(width) + x / 8] >> (7 - x % 8)) & 1); }
    int g4(const std::string &s)
    {
        auto b = bits(s);
        return decode_g4_strip(b.data(), b.size(), &st);
    }
    int mh(const std::string &s)
    {
        auto b = bits(s);
        return decode_mh_strip(b.data(), b.size(), &st);
    }
};

class CcittTest : public PlanImageTest {};

TEST_F(CcittTest, TreesHoldEveryCodeOnceAndArePrefixFree)
{
    std::map<std::string, std::pair<int, int>> mode, white, black;
    leaves(mode_tree, "", mode);
    leaves(white_tree, "", white);
    leaves(black_tree, "", black);

    std::map<std::string, std::pair<int, int>> want_mode = {
        {"0001", {HUFF_PASS, 0}},  {"001", {HUFF_HORIZ, 0}},    {"1", {HUFF_VERT, 0}},
        {"011", {HUFF_VERT, 1}},   {"000011", {HUFF_VERT, 2}},  {"0000011", {HUFF_VERT, 3}},
        {"010", {HUFF_VERT, -1}},  {"000010", {HUFF_VERT, -2}}, {"0000010", {HUFF_VERT, -3}},
        {"000000000001000000000001", {HUFF_EOFB, 0}}};
    EXPECT_EQ(mode, want_mode);

    for (auto *tree : {&white, &black}) {
        std::set<int> term, makeup;
        int eol = 0;
        for (auto &l : *tree) {
            if (l.second.first == HUFF_TERM) {
                EXPECT_TRUE(term.insert(l.second.second).second);
            }
            if (l.second.first == HUFF_MAKEUP) {
                EXPECT_TRUE(makeup.insert(l.second.second).second);
            }
            if (l.second.first == HUFF_EOL) eol++;
            EXPECT_LE(l.first.size(), 13u);
        }
        EXPECT_EQ(term.size(), 64u);
        EXPECT_EQ(*term.begin(), 0);
        EXPECT_EQ(*term.rbegin(), 63);
        EXPECT_EQ(makeup.size(), 40u);
        for (int v = 64; v <= 2560; v += 64) EXPECT_TRUE(makeup.count(v)) << v;
        EXPECT_EQ(eol, 1);
    }
    EXPECT_EQ(white.at("000000000001"), std::make_pair((int)HUFF_EOL, 0));
    EXPECT_EQ(black.at("00000000000"), std::make_pair((int)HUFF_EOL, 0));
    // a few codes as printed in T.4
    EXPECT_EQ(white.at("00110101"), std::make_pair((int)HUFF_TERM, 0));
    EXPECT_EQ(white.at("010011011"), std::make_pair((int)HUFF_MAKEUP, 1728));
    EXPECT_EQ(black.at("0000110111"), std::make_pair((int)HUFF_TERM, 0));
    EXPECT_EQ(black.at("0000001100101"), std::make_pair((int)HUFF_MAKEUP, 1728));
    EXPECT_EQ(black.at("000000011111"), std::make_pair((int)HUFF_MAKEUP, 2560));
}

TEST_F(CcittTest, SecondBuildGivesEqualTrees)
{
    std::string m = dump(mode_tree), w = dump(white_tree), b = dump(black_tree);
    ASSERT_EQ(generate_huffmantree(), 1);
    EXPECT_EQ(dump(mode_tree), m);
    EXPECT_EQ(dump(white_tree), w);
    EXPECT_EQ(dump(black_tree), b);
    EXPECT_TRUE(messages().empty());
}

// A build makes no lookup tables; the first decode after it does, once, and
// decodes by them as by the trees.
TEST_F(CcittTest, TheFirstDecodeAfterABuildMakesTheTables)
{
    ASSERT_EQ(generate_huffmantree(), 1);
    int made = fax_tables_made();
    ASSERT_EQ(generate_huffmantree(), 1);
    EXPECT_EQ(fax_tables_made(), made);
    for (int round = 1; round <= 2; round++) {
        IMAGE mh(10, 1, PAINT_BLACK);
        ASSERT_EQ(mh.mh("1000" "011" "1000"), FAX_OK);  // white 3, black 4, white 3
        EXPECT_TRUE(mh.black(3, 0) && mh.black(6, 0) && !mh.black(2, 0) && !mh.black(7, 0));
        IMAGE g4(8, 1, PAINT_WHITE);  // white written, to see it
        ASSERT_EQ(g4.g4("1"), FAX_OK);  // vertical 0 over the white reference line: a white row
        EXPECT_TRUE(g4.black(0, 0) && g4.black(7, 0));
        EXPECT_EQ(fax_tables_made(), made + 1) << "round " << round;
    }
    ASSERT_EQ(generate_huffmantree(), 1);
    IMAGE again(10, 1, PAINT_BLACK);
    ASSERT_EQ(again.mh("1000" "011" "1000"), FAX_OK);
    EXPECT_TRUE(again.black(5, 0));
    EXPECT_EQ(fax_tables_made(), made + 2);
}

TEST_F(CcittTest, AddCodeRefusesEmptyCode)
{
    HUFFNODE *root = nullptr;
    EXPECT_EQ(add_huffmancode(root, 1, "", 2, HUFF_PASS, 0), 0);
}

TEST_F(CcittTest, ModifiedHuffmanRows)
{
    // 10 pixels: white 3 (1000), black 4 (011), white 3 (1000); next row
    // starts on a byte: white 10 (00111)
    IMAGE im(10, 2, PAINT_BLACK);
    ASSERT_EQ(im.mh("10000111000" "00000" "00111"), FAX_OK);
    std::string row0;
    for (int x = 0; x < 10; x++) row0 += im.black(x, 0) ? '1' : '0';
    EXPECT_EQ(row0, "0001111000");
    EXPECT_EQ(im.st.row, 2);

    IMAGE fits(8, 1, PAINT_BLACK);
    EXPECT_EQ(fits.mh("1011" "011"), FAX_OK);  // white 4, black 4
    IMAGE over2(8, 1, PAINT_BLACK);
    EXPECT_EQ(over2.mh("1011" "0011"), FAX_TOOLONG);  // white 4, black 5
    EXPECT_FALSE(over2.black(4, 0));                  // nothing of the failing run painted
}

TEST_F(CcittTest, EndOfLineFollowedByDataIsUnrecognized)
{
    IMAGE mh(8, 4, PAINT_BLACK);
    EXPECT_EQ(mh.mh("000000000001" "1"), FAX_BADCODE);
    IMAGE mhend(8, 4, PAINT_BLACK);
    EXPECT_EQ(mhend.mh("0000000000010000"), FAX_BADCODE);
    IMAGE mhonly(8, 4, PAINT_BLACK);  // the data ends with it
    auto b = bits("000000000001");
    b.resize(1);  // keep only 8 of the zeros: the walk is cut off inside the code
    EXPECT_EQ(decode_mh_strip(b.data(), b.size(), &mhonly.st), FAX_OK);

    IMAGE g4(8, 4, PAINT_BLACK);
    EXPECT_EQ(g4.g4("000000000001" "1"), FAX_BADCODE);
    IMAGE g4black(8, 4, PAINT_BLACK);  // horizontal mode, black end of line
    EXPECT_EQ(g4black.g4("001" "0111" "00000000000" "1"), FAX_BADCODE);
}

TEST_F(CcittTest, VerticalZeroOverWhiteReferenceIsAFullWhiteRow)
{
    IMAGE im(20, 3, PAINT_WHITE);  // white runs written, to see them
    ASSERT_EQ(im.g4("1"), FAX_OK);
    EXPECT_EQ(im.st.row, 1);
    for (int x = 0; x < 20; x++) EXPECT_TRUE(im.black(x, 0));
    EXPECT_FALSE(im.black(0, 1));
    ASSERT_EQ(im.st.refcount, 3);
    EXPECT_EQ(im.st.refline[0], 0);
    EXPECT_EQ(im.st.refline[1], 21);
    EXPECT_EQ(im.st.refline[2], 21);
    IMAGE two(20, 3, PAINT_WHITE);  // the next row uses it as its reference
    ASSERT_EQ(two.g4("11"), FAX_OK);
    EXPECT_EQ(two.st.row, 2);
    for (int x = 0; x < 20; x++) EXPECT_TRUE(two.black(x, 1));
}

TEST_F(CcittTest, HorizontalModeStartingBlackRecordsZeroThenOne)
{
    IMAGE im(10, 2, PAINT_BLACK);
    // H, white 0, black 3: the row starts black
    ASSERT_EQ(im.g4("001" "00110101" "10"), FAX_OK);
    ASSERT_EQ(im.st.codecount, 2);
    EXPECT_EQ(im.st.codeline[0], 0);
    EXPECT_EQ(im.st.codeline[1], 1);
    EXPECT_TRUE(im.black(0, 0));
    EXPECT_TRUE(im.black(2, 0));
    EXPECT_FALSE(im.black(3, 0));
}

TEST_F(CcittTest, VerticalLeftOfA0IsUnrecognized)
{
    IMAGE im(20, 2, PAINT_BLACK);
    // row 0: H white 1 (000111), black 19 (00001100111); row 1: VL3 under b1 = pixel 1
    EXPECT_EQ(im.g4("001" "000111" "00001100111" "0000010"), FAX_BADCODE);
    EXPECT_EQ(im.st.row, 1);
    EXPECT_FALSE(im.black(0, 1));
}

TEST_F(CcittTest, RunsPastTheWidthFail)
{
    IMAGE im(8, 2, PAINT_BLACK);
    EXPECT_EQ(im.g4("0000011"), FAX_TOOLONG);  // VR3 from b1 = 9
    IMAGE h(8, 2, PAINT_BLACK);
    EXPECT_EQ(h.g4("001" "10100"), FAX_TOOLONG);  // H, white 9
}

TEST_F(CcittTest, RowsBeyondTheBufferAreIgnored)
{
    IMAGE g4(8, 1, PAINT_WHITE);
    EXPECT_EQ(g4.g4("1" "1" "1" "1"), FAX_OK);
    EXPECT_EQ(g4.st.row, 1);
    IMAGE mh(4, 1, PAINT_WHITE);
    EXPECT_EQ(mh.mh("1011" "0000" "1011" "0000" "1011"), FAX_OK);
    EXPECT_EQ(mh.st.row, 1);
    EXPECT_EQ(mh.mh("1011"), FAX_OK);  // a further strip too
}

TEST_F(CcittTest, EndOfBlockStopsTheBlock)
{
    IMAGE im(8, 3, PAINT_WHITE);
    EXPECT_EQ(im.g4("1" "000000000001000000000001" "1111111"), FAX_OK);
    EXPECT_EQ(im.st.row, 1);
    EXPECT_TRUE(im.st.done);
}

// A run's T.4 code: a make-up code, then the terminating one (runs below 1792).
std::string run_code(int n, int colour)
{
    // the tables picked into pointers first: GCC 12 with -fsanitize=undefined
    // indexes a conditional between two arrays wrongly
    const char *const *makeup = colour ? t4_black_makeup : t4_white_makeup;
    const char *const *term = colour ? t4_black_term : t4_white_term;
    std::string s;
    if (n >= 64) s += makeup[n / 64 - 1];
    return s + term[n % 64];
}

// Rows whose ink starts and ends at every kind of place: on and off byte and
// word edges, near a 512-pixel column's end, across it, at the image's right
// edge. The first row comes in horizontal mode, the next two in vertical mode
// from it; each must hold exactly its runs, with either colour as ink.
TEST_F(CcittTest, RunsAtByteAndColumnEdgesLandOnTheirPixels)
{
    const int widths[] = {8, 13, 63, 64, 65, 455, 456, 457, 511, 512, 513, 520, 576, 1023, 1024, 1030};
    const int lengths[] = {1, 2, 3, 6, 7, 8, 9, 15, 16, 17, 48, 55, 56, 57, 63, 64, 65, 100, 600};
    int cases = 0;
    for (int w : widths) {
        std::set<int> starts = {0, 1, 7, 8, 9, 447, 448, 449, 455, 456, 457, 463, 464, 500, 503, 504, 505, 510,
                                511, 512, 513, 519, 520, 960, 967, 968, 1000, 1016, 1020};
        for (int k : {1, 2, 7, 8, 9, 56, 57, 64, 65}) starts.insert(w - k);
        for (int x : starts) {
            if (x < 0 || x >= w) continue;
            for (int n : lengths) {
                if (n > w - x) continue;
                // a pixel of ink earlier in the same column first, where there is room
                std::vector<std::pair<int, int>> ink;
                int col = x & ~511;
                if (x - col >= 2) ink.push_back({col, 1});
                ink.push_back({x, n});
                std::string row0, copy;
                int a = 0;
                for (auto &r : ink) {
                    row0 += "001" + run_code(r.first - a, 0) + run_code(r.second, 1);
                    copy += "11";
                    a = r.first + r.second;
                }
                if (a < w) {
                    row0 += "1";
                    copy += "1";
                }
                for (int paint : {PAINT_BLACK, PAINT_WHITE}) {
                    IMAGE im(w, 3, paint);
                    ASSERT_EQ(im.g4(row0 + copy + copy), FAX_OK) << w << " " << x << " " << n;
                    ASSERT_EQ(im.st.row, 3);
                    std::vector<uint8_t> want(im.buf.size(), 0xFF);
                    size_t rb = plan_rowbytes(w);
                    for (int y = 0; y < 3; y++)
                        for (int px = 0; px < w; px++) {
                            bool black = false;
                            for (auto &r : ink) black |= px >= r.first && px < r.first + r.second;
                            if (black == (paint == PAINT_BLACK))
                                want[(size_t)y * rb + px / 8] &= (uint8_t) ~(0x80 >> (px % 8));
                        }
                    ASSERT_EQ(im.buf, want) << "width " << w << ", ink at " << x << " for " << n
                                            << (paint == PAINT_BLACK ? ", black" : ", white");
                    cases++;
                }
            }
        }
    }
    EXPECT_GT(cases, 5000);
}

// Feeding a block a byte at a time walks the trees bit by bit at every
// seam; the picture must come out the same as from one call.
TEST_F(CcittTest, BlockFedInPiecesDecodesTheSame)
{
    std::string data = read_file_bytes(fixture_path("planimage/plan.cal")).substr(2048);
    IMAGE whole(1000, 600, PAINT_BLACK), pieces(1000, 600, PAINT_BLACK);
    ASSERT_EQ(decode_g4_strip((const uint8_t *)data.data(), data.size(), &whole.st), FAX_OK);
    int r = FAX_OK;
    for (size_t i = 0; i < data.size() && r == FAX_OK; i += 1 + i % 3)
        r = decode_g4_strip((const uint8_t *)data.data() + i, std::min<size_t>(1 + i % 3, data.size() - i), &pieces.st);
    ASSERT_EQ(r, FAX_OK);
    EXPECT_EQ(whole.buf, pieces.buf);
    EXPECT_GT(whole.st.row, 590);
}

}  // namespace
