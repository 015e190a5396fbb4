// What a plan image costs is bounded by what its file holds: a tiny file
// declaring a huge picture, and strips cut short, against libtiff.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "import/cals.h"
#include "import/tiff.h"
#include "tests/import/tiff_pbm.h"

namespace {

std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

// Bytes of a text of '0' and '1' characters, padded with 0 bits.
std::vector<uint8_t> bits(const std::string &s)
{
    std::vector<uint8_t> out((s.size() + 7) / 8, 0);
    for (size_t i = 0; i < s.size(); i++)
        if (s[i] == '1') out[i / 8] |= (uint8_t)(0x80 >> (i % 8));
    return out;
}

int tiles_with_own_bits(const PLANIMAGE &plan)
{
    const uint8_t *white = nullptr;
    int own = 0, shared = 0;
    for (const PLANTILE *t = plan.tiles; t; t = t->next) {
        // the shared white tile is the bits more than one tile shows
        int users = 0;
        for (const PLANTILE *u = plan.tiles; u && users < 2; u = u->next) users += u->bits == t->bits;
        if (users > 1) {
            EXPECT_TRUE(!white || white == t->bits);
            white = t->bits;
            shared++;
        } else {
            own++;
        }
    }
    return own;
}

std::string cals_header(const char *pelcnt)
{
    const char *recs[] = {"srcdocid: NONE", "rtype: 1", pelcnt, "rdensty: 0200"};
    std::string h;
    for (int i = 0; i < 16; i++) {
        std::string rec = i < 4 ? recs[i] : "";
        rec.resize(128, ' ');
        h += rec;
    }
    return h;
}

struct HUGE {
    const char *what;
    std::string file;
    bool cals;
    int width, height;
};

// Row 0 starts with three black pixels and the data ends there.
std::vector<HUGE> huge_files()
{
    std::vector<HUGE> out;
    auto g4 = bits("001" "00110101" "10");  // horizontal: white 0, black 3
    auto mh = bits("00110101" "10");        // white 0, black 3
    struct { const char *what; int compression; std::vector<uint8_t> data; } tiffs[] = {
        {"Group 4", 4, g4}, {"modified Huffman", 2, mh}, {"PackBits", 32773, {0x00, 0x1F}}};
    for (auto &c : tiffs) {
        TIFFBUILD t = basic_tiff();
        t.set(256, {40000});
        t.set(257, {40000});
        t.set(259, {(uint32_t)c.compression});
        t.set(262, {c.compression == 32773 ? 1u : 0u});
        t.set(278, {40000});
        t.set(279, {(uint32_t)c.data.size()});
        t.data = c.data;
        auto b = t.bytes();
        out.push_back({c.what, std::string(b.begin(), b.end()), false, 40000, 40000});
    }
    std::string cals = cals_header("rpelcnt: 65535,65535");
    cals.append(g4.begin(), g4.end());
    out.push_back({"CALS", cals, true, 65535, 65535});
    return out;
}

class PlanBoundsTest : public PlanImageTest {};

// A few hundred bytes declaring a picture near the limit load at once as a
// white sheet holding what the data gave, at the cost of one tile.
TEST_F(PlanBoundsTest, TinyFilesDeclaringHugePicturesCostWhatTheyHold)
{
    for (auto &c : huge_files()) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.file.size(), c.cals ? 2100u : 300u);
        free_plantiles(&plan);
        td_msgbox_clear();
        size_t before = plan_mem_now();
        plan_mem_reset_peak();
        std::string path = write_temp("huge", std::vector<uint8_t>(c.file.begin(), c.file.end()));
        int loaded = c.cals ? load_cals(path.c_str(), &plan) == 0 : load_tiff(path.c_str(), &plan) == 1;
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(messages().empty());
        EXPECT_LT(plan_mem_peak() - before, 50u << 20);
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        for (int x = 0; x < 3; x++) EXPECT_EQ(tile_black(plan, x, 0), 1) << x;
        EXPECT_EQ(tile_black(plan, 3, 0), 0);
        EXPECT_EQ(tile_black(plan, 0, 1), 0);
        EXPECT_EQ(tile_black(plan, c.width - 1, c.height - 1), 0);
        EXPECT_EQ(tiles_with_own_bits(plan), 1);
        int n = 0;
        for (const PLANTILE *t = plan.tiles; t; t = t->next) {
            ASSERT_NE(t->bitmap, nullptr);
            n++;
        }
        EXPECT_EQ(n, ((c.width + 511) / 512) * ((c.height + 511) / 512));
    }
    free_plantiles(&plan);
}

// The picture is held once: what the readers hold after a load is the tiles
// with ink (the test plan has ink in all four), and unloading gives it back.
TEST_F(PlanBoundsTest, TheTilesAreTheOnlyCopy)
{
    size_t before = plan_mem_now();
    plan_mem_reset_peak();
    ASSERT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan), 1);
    size_t tilebytes = 0;
    for (const PLANTILE *t = plan.tiles; t; t = t->next)
        tilebytes += plan_rowbytes(t->x1 - t->x0 + 1) * (size_t)(t->y1 - t->y0 + 1);
    size_t held = plan_mem_now() - before;
    EXPECT_GE(held, tilebytes);
    EXPECT_LT(held, tilebytes + 4096);  // and the tile nodes
    EXPECT_LT(plan_mem_peak() - before, tilebytes + 64 * 1024);  // strip data, changing elements
    free_plantiles(&plan);
    EXPECT_EQ(plan_mem_now(), before);
}

// A tile's bitmap shows the tile's own bits, not a copy of them.
TEST_F(PlanBoundsTest, TileBitmapsTakeTheRows)
{
    ASSERT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan), 1);
    PLANTILE *t = plan.tiles;
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(dc, t->bitmap);
    int x = 100, y = 100;
    bool black = tile_black(plan, x, y) == 1;
    EXPECT_EQ(pl_get_pixel(dc, x, y), black ? RGB(0, 0, 0) : RGB(255, 255, 255));
    t->bits[(size_t)y * plan_rowbytes(512) + x / 8] ^= (uint8_t)(0x80 >> (x % 8));
    EXPECT_EQ(pl_get_pixel(dc, x, y), black ? RGB(255, 255, 255) : RGB(0, 0, 0));
    pl_select_object(dc, old);
    pl_delete_dc(dc);
}

// ---- against libtiff ----

std::string tiff_warning;

void keep_warning(const char *, const char *fmt, va_list ap)
{
    char buf[512];
    vsnprintf(buf, sizeof buf, fmt, ap);
    tiff_warning += buf;
    tiff_warning += "\n";
}

// libtiff's picture, 1 = black, rows of whole bytes; strips it cannot
// decode stay white, as do rows its decoder does not reach.
struct LIBPIC {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    int black(int x, int y) const { return (px[(size_t)y * ((w + 7) / 8) + x / 8] >> (7 - x % 8)) & 1; }
};

LIBPIC libtiff_picture(const std::string &path)
{
    LIBPIC p;
    TIFF *t = TIFFOpen(path.c_str(), "r");
    if (!t) return p;
    uint32_t w, h, rps;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rps);
    p.w = (int)w;
    p.h = (int)h;
    size_t rb = (w + 7) / 8;
    p.px.assign(rb * h, 0);  // min-is-white: 0 is white
    for (uint32_t s = 0; s < TIFFNumberOfStrips(t); s++) {
        uint32_t rows = std::min(rps, h - s * rps);
        TIFFReadEncodedStrip(t, s, p.px.data() + (size_t)s * rps * rb, (tmsize_t)(rows * rb));
    }
    TIFFClose(t);
    return p;
}

::testing::AssertionResult same_picture(const PLANIMAGE &plan, const LIBPIC &lib)
{
    if (!plan.loaded || plan.width != lib.w || plan.height != lib.h) return ::testing::AssertionFailure() << "size";
    for (int y = 0; y < lib.h; y++)
        for (int x = 0; x < lib.w; x++)
            if (tile_black(plan, x, y) != lib.black(x, y))
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// The raw strips of a Group 4 file made by the tools.
std::vector<std::string> raw_strips(const std::string &path, uint32_t *rps)
{
    std::vector<std::string> out;
    TIFF *t = TIFFOpen(path.c_str(), "r");
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, rps);
    for (uint32_t s = 0; s < TIFFNumberOfStrips(t); s++) {
        std::string d((size_t)TIFFRawStripSize(t, s), '\0');
        TIFFReadRawStrip(t, s, d.data(), (tmsize_t)d.size());
        out.push_back(d);
    }
    TIFFClose(t);
    return out;
}

// A min-is-white Group 4 file of the strips, with the byte counts given.
std::string g4_file(int w, int h, uint32_t rps, const std::vector<std::string> &strips, const std::vector<uint32_t> &counts)
{
    TIFFBUILD t = basic_tiff();
    t.set(256, {(uint32_t)w});
    t.set(257, {(uint32_t)h});
    t.set(259, {4});
    t.set(262, {0});
    t.set(278, {rps});
    std::vector<uint32_t> offs;
    t.data.clear();
    for (auto &s : strips) {
        offs.push_back((uint32_t)t.data.size());
        t.data.insert(t.data.end(), s.begin(), s.end());
    }
    t.set(273, offs);
    t.set(279, counts);
    auto b = t.bytes();
    return write_temp("g4.tif", b);
}

// A strip cut short gives exactly the rows libtiff decodes before its
// premature end, and white after them: in the row the data ends in, the
// pixels libtiff reached, then white (libtiff fills the rest of that row by
// its own rule).
TEST_F(PlanBoundsTest, TruncatedGroup4StripMatchesLibtiff)
{
    TIFFErrorHandler oldwarn = TIFFSetWarningHandler(keep_warning);
    TIFFErrorHandler olderr = TIFFSetErrorHandler(keep_warning);
    uint32_t rps;
    auto strips = raw_strips(fx("plan_g4.tif"), &rps);
    ASSERT_EQ(strips.size(), 1u);
    const std::string &whole = strips[0];
    int cuts = 0;
    for (size_t cut = 50; cut < whole.size(); cut += whole.size() / 9) {
        SCOPED_TRACE(cut);
        std::string part = whole.substr(0, cut);
        // the byte count as written: the strip runs past the end of the file
        std::string path = g4_file(1000, 600, rps, {part}, {(uint32_t)whole.size()});
        std::string libpath = g4_file(1000, 600, rps, {part}, {(uint32_t)part.size()});
        tiff_warning.clear();
        LIBPIC lib = libtiff_picture(libpath);
        // "Premature EOF at line L of strip 0 (x X)", or, when libtiff read an
        // end of line out of the zero bits it pads the data with,
        // "Premature EOL at line L of strip 0 (got X, expected 1000)"
        unsigned line = 0, reached = 0;
        const char *w = tiff_warning.c_str();
        const char *at = strstr(w, "Premature EOF at line ");
        if (at) {
            ASSERT_EQ(sscanf(at, "Premature EOF at line %u of strip 0 (x %u)", &line, &reached), 2) << w;
        } else {
            at = strstr(w, "Premature EOL at line ");
            ASSERT_NE(at, nullptr) << w;
            ASSERT_EQ(sscanf(at, "Premature EOL at line %u of strip 0 (got %u", &line, &reached), 2) << w;
        }
        ASSERT_GT(line, 0u);
        ASSERT_LT(line, 600u);

        free_plantiles(&plan);
        td_msgbox_clear();
        ASSERT_EQ(load_tiff(path.c_str(), &plan), 1);
        EXPECT_TRUE(messages().empty());
        long bad = 0;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 1000; x++) {
                bool before = y < (int)line || (y == (int)line && x < (int)reached);
                int want = before ? lib.black(x, y) : 0;
                if (tile_black(plan, x, y) != want && !bad++) ADD_FAILURE() << "first at " << x << "," << y;
            }
        EXPECT_EQ(bad, 0) << "ends at line " << line << " x " << reached;
        cuts++;
    }
    EXPECT_GE(cuts, 8);
    TIFFSetWarningHandler(oldwarn);
    TIFFSetErrorHandler(olderr);
}

// Byte counts past the strip's data (into the next strip, or past the end of
// the file) leave the picture as libtiff decodes the file written right.
TEST_F(PlanBoundsTest, OversizedByteCountsStillLoadAsLibtiffDecodes)
{
    TIFFErrorHandler oldwarn = TIFFSetWarningHandler(nullptr);
    for (const char *name : {"plan_g4.tif", "small_g4_p0_L_f1_s16.tif"}) {
        SCOPED_TRACE(name);
        uint32_t rps;
        auto strips = raw_strips(fx(name), &rps);
        LIBPIC lib = libtiff_picture(fx(name));
        ASSERT_GT(lib.w, 0);
        std::vector<uint32_t> counts;
        for (auto &s : strips) counts.push_back((uint32_t)s.size() + 5000);
        free_plantiles(&plan);
        td_msgbox_clear();
        ASSERT_EQ(load_tiff(g4_file(lib.w, lib.h, rps, strips, counts).c_str(), &plan), 1);
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(same_picture(plan, lib));
    }
    TIFFSetWarningHandler(oldwarn);
}

// An uncompressed WhiteIsZero strip cut short: the rows it holds, then white
// (the same rule as every other compression).
TEST_F(PlanBoundsTest, TruncatedUncompressedStripEndsInWhite)
{
    for (int photometric = 0; photometric < 2; photometric++) {
        SCOPED_TRACE(photometric);
        TIFFBUILD t = basic_tiff();
        t.set(257, {4});
        t.set(262, {(uint32_t)photometric});
        t.set(278, {4});
        t.set(279, {8});
        t.data = {0x0F, 0xF0, 0x33};  // a row and a half of eight bytes
        free_plantiles(&plan);
        ASSERT_EQ(load_tiff(write_temp("cut.tif", t.bytes()).c_str(), &plan), 1);
        for (int x = 0; x < 16; x++) {
            int bit = ((x < 8 ? 0x0F : 0xF0) >> (7 - x % 8)) & 1;
            EXPECT_EQ(tile_black(plan, x, 0), photometric == 0 ? bit : !bit) << x;
        }
        for (int x = 0; x < 8; x++) EXPECT_EQ(tile_black(plan, x, 1), photometric == 0 ? (0x33 >> (7 - x)) & 1 : !((0x33 >> (7 - x)) & 1)) << x;
        for (int x = 8; x < 16; x++) EXPECT_EQ(tile_black(plan, x, 1), 0) << x;
        for (int y = 2; y < 4; y++)
            for (int x = 0; x < 16; x++) EXPECT_EQ(tile_black(plan, x, y), 0) << x << "," << y;
    }
}

// Inputs kept from the fuzz targets and from these tests: each loads
// (trying CALS first, as the import does) without a word and at the cost of
// its picture, or fails with one message.
TEST_F(PlanBoundsTest, RegressionInputs)
{
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(fixture_path("planimage/regress"))) {
        std::string path = entry.path().string();
        SCOPED_TRACE(path);
        free_plantiles(&plan);
        td_msgbox_clear();
        size_t before = plan_mem_now();
        plan_mem_reset_peak();
        int r = load_cals(path.c_str(), &plan);
        bool loaded = r == 0;
        if (r == -2) loaded = load_tiff(path.c_str(), &plan) == 1;
        EXPECT_EQ(messages().size(), loaded ? 0u : 1u);
        if (loaded) {
            EXPECT_TRUE(fuzz_bounded(plan, (size_t)entry.file_size(), before));
        }
        EXPECT_LT(plan_mem_peak() - before, 50u << 20);
        EXPECT_TRUE(loaded || entry.path().filename().string().rfind("huge", 0) != 0);
        n++;
    }
    EXPECT_GE(n, 6);
}

}  // namespace
