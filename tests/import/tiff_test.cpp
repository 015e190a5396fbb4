/*
 * Loads TIFF files through load_tiff and checks the image record, the tiles and the messages that
 * come out. Fixture files are compared with PBM masters, while small files built with TIFFBUILD
 * vary one property at a time to reach a particular refusal or edge case. The common contract is
 * that a load returns 1 with no message, or 0 with exactly one message and no tiles. Tests share
 * the fixture's plan, so its tiles are freed before it is loaded again. Damaged and random inputs
 * come from fixed seeds, so a failure can be repeated.
 */
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "import/opendlg.h"
#include "import/tiff.h"
#include "platform/gdi.h"
#include "tests/import/tiff_pbm.h"

namespace fs = std::filesystem;

namespace {

std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

class TiffTest : public PlanImageTest {};

// Every compression, byte order, fill order, photometric interpretation and
// strip layout made by the tools loads to its master's pixels.
TEST_F(TiffTest, EveryVariantMatchesItsMaster)
{
    PBM small = read_pbm(fx("small.pbm"));
    // Stops here if the master could not be read, instead of reporting each variant as different.
    ASSERT_EQ(small.w, 333);
    int n = 0;
    for (auto &e : fs::directory_iterator(fixture_path("planimage"))) {
        std::string name = e.path().filename().string();
        // rfind with position 0 tests for a prefix, so only the small_ variants in TIFF form are
        // taken from the folder.
        if (name.rfind("small_", 0) != 0 || e.path().extension() != ".tif") continue;
        free_plantiles(&plan);
        EXPECT_EQ(load_tiff(e.path().c_str(), &plan), 1) << name;
        EXPECT_TRUE(matches_pbm(plan, small)) << name;
        EXPECT_TRUE(messages().empty()) << name << ": " << (messages().empty() ? "" : messages()[0]);
        n++;
    }
    // The count keeps the test from passing on an empty or incomplete folder; 64 combinations less
    // 8 leave 56.
    EXPECT_EQ(n, 56);  // 4 compressions x 16, less PackBits with fill order 2
}

TEST_F(TiffTest, ToolFilesMatchTheirMasters)
{
    // orient3.tif is compared with the same unturned master: pixels are loaded in stored order,
    // and another test checks that the orientation is only flagged. For multipage.tif it is the
    // first page that must match.
    struct { const char *file, *master; } cases[] = {
        {"plan_g4.tif", "plan.pbm"},   {"plan_none.tif", "plan.pbm"}, {"runs_g4.tif", "runs.pbm"},
        {"runs_mh.tif", "runs.pbm"},   {"orient3.tif", "small.pbm"},  {"res_cm.tif", "small.pbm"},
        {"multipage.tif", "small.pbm"}, {"w20_none_p0.tif", "w20.pbm"},
    };
    for (auto &c : cases) {
        free_plantiles(&plan);
        ASSERT_EQ(load_tiff(fx(c.file).c_str(), &plan), 1) << c.file;
        EXPECT_TRUE(matches_pbm(plan, read_pbm(fx(c.master)))) << c.file;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(TiffTest, RecordFieldsOfALoad)
{
    // The scale is a global that the load copies into the record, so it is set beforehand and put
    // back to 1.0 afterwards.
    import_scale = 0.25;
    std::string path = fx("plan_g4.tif");
    ASSERT_EQ(load_tiff(path.c_str(), &plan), 1);
    EXPECT_EQ(plan.loaded, 1);
    EXPECT_EQ(plan.extra_images, 0);
    EXPECT_EQ(plan.orientation_ok, 1);
    EXPECT_EQ(plan.rotation, 0);
    EXPECT_DOUBLE_EQ(plan.xres, 200);
    EXPECT_DOUBLE_EQ(plan.yres, 200);
    EXPECT_DOUBLE_EQ(plan.scalefactor, 0.25);
    EXPECT_EQ(std::string(plan.name), path);
    import_scale = 1.0;

    // 1000 x 600: four tiles, band by band
    struct { int x0, y0, x1, y1, first; } want[] = {
        {0, 0, 511, 511, 1}, {512, 0, 999, 511, 0}, {0, 512, 511, 599, 1}, {512, 512, 999, 599, 0}};
    // Tiles are at most 512 pixels each way: 1000 splits into 512 and 488, 600 into 512 and 88.
    // The list runs left to right within a band, and first_in_band marks where each band starts.
    const PLANTILE *t = plan.tiles;
    for (auto &w : want) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x0, w.x0);
        EXPECT_EQ(t->y0, w.y0);
        EXPECT_EQ(t->x1, w.x1);
        EXPECT_EQ(t->y1, w.y1);
        EXPECT_EQ(t->first_in_band, w.first);
        t = t->next;
    }
    EXPECT_EQ(t, nullptr);

    // Freeing must also reset loaded and the list head, since the same record is used for later
    // loads.
    free_plantiles(&plan);
    EXPECT_EQ(plan.loaded, 0);
    EXPECT_EQ(plan.tiles, nullptr);
}

TEST_F(TiffTest, PageOrientationAndCentimetres)
{
    ASSERT_EQ(load_tiff(fx("multipage.tif").c_str(), &plan), 1);
    // Counts only the images after the first, so a file of one page has 0.
    EXPECT_EQ(plan.extra_images, 1);
    free_plantiles(&plan);
    ASSERT_EQ(load_tiff(fx("orient3.tif").c_str(), &plan), 1);
    EXPECT_EQ(plan.orientation_ok, 0);
    free_plantiles(&plan);
    ASSERT_EQ(load_tiff(fx("res_cm.tif").c_str(), &plan), 1);
    // The file gives 118 pixels per centimetre. The factor must be exactly this one: 2.54 would
    // differ by more than EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(plan.xres, 118 * 2.540005083);
    EXPECT_DOUBLE_EQ(plan.yres, 118 * 2.540005083);
}

TEST_F(TiffTest, BigEndianEqualsLittleEndian)
{
    // A second record is needed to hold both images at once. The fixture frees only plan, so this
    // one is freed at the end of the test.
    PLANIMAGE be{};
    ASSERT_EQ(load_tiff(fx("small_g4_p0_L_f1_s16.tif").c_str(), &plan), 1);
    ASSERT_EQ(load_tiff(fx("small_g4_p0_B_f1_s16.tif").c_str(), &be), 1);
    const PLANTILE *a = plan.tiles, *b = be.tiles;
    for (; a && b; a = a->next, b = b->next) {
        // Whole tile buffers are compared, padding included, so rows must be padded alike in both.
        size_t n = plan_rowbytes(a->x1 - a->x0 + 1) * (size_t)(a->y1 - a->y0 + 1);
        EXPECT_EQ(0, memcmp(a->bits, b->bits, n));
    }
    // Both lists must end together; otherwise one image has more tiles than the other.
    EXPECT_TRUE(!a && !b);
    free_plantiles(&be);
}

// A WhiteIsZero row of 20 pixels: three data bytes inverted, padding white.
TEST_F(TiffTest, WhiteIsZeroRowBytes)
{
    TIFFBUILD t = basic_tiff();
    t.set(256, {20});
    t.set(257, {1});
    t.set(262, {0});
    t.set(279, {3});
    // 0x12, 0x34 and 0x50 inverted are 0xED, 0xCB and 0xAF. Twenty pixels end in the middle of the
    // third byte, whose low half becomes F, which is white. The fourth byte is row padding beyond
    // the file's three.
    t.data = {0x12, 0x34, 0x50};
    ASSERT_EQ(load_tiff(write_temp("w20.tif", t.bytes()).c_str(), &plan), 1);
    const uint8_t *row = plan.tiles->bits;
    EXPECT_EQ(row[0], 0xED);
    EXPECT_EQ(row[1], 0xCB);
    EXPECT_EQ(row[2], 0xAF);
    EXPECT_EQ(row[3], 0xFF);
}

// Files refused by the reader, each with its one message and result 0.
TEST_F(TiffTest, RefusedFiles)
{
    // Each case is a change to the valid basic image, made by a lambda without captures so that it
    // fits a plain function pointer. Some need arithmetic: two rows at RowsPerStrip 1 need two
    // strips; 32000 x 200000 pixels take 4000 * 200000 = 800,000,000 bytes; and an IFD offset of 2
    // makes the constant 42 the entry count, whose 504 bytes go past the 166-byte file.
    struct CASE {
        const char *what;
        void (*change)(TIFFBUILD &);
        const char *msg;
    } cases[] = {
        {"first IFD offset 0", [](TIFFBUILD &t) { t.ifdoffset = 0; }, "No IFD found."},
        {"entry of type 7", [](TIFFBUILD &t) { t.add(33000, 7, {1, 2, 3, 4}); }, "Invalid (or unsupported) data type."},
        {"entry of type 0", [](TIFFBUILD &t) { t.add(33000, 0, {1}); }, "Invalid (or unsupported) data type."},
        {"ResolutionUnit 1", [](TIFFBUILD &t) { t.set(296, {1}); }, "Invalid ResolutionUnit."},
        {"XResolution 0", [](TIFFBUILD &t) { t.set(282, {0, 1}); }, "Could not find XResolution."},
        {"no YResolution", [](TIFFBUILD &t) { t.remove(283); }, "Could not find YResolution."},
        {"denominator 0", [](TIFFBUILD &t) { t.set(282, {300, 0}); }, "Rational value with 0 denominator."},
        {"no ImageWidth", [](TIFFBUILD &t) { t.remove(256); }, "Could not find ImageWidth."},
        {"no ImageLength", [](TIFFBUILD &t) { t.remove(257); }, "Could not find ImageLength."},
        {"no Photometric", [](TIFFBUILD &t) { t.remove(262); }, "Could not find PhotometricInterpretation."},
        {"Photometric 2", [](TIFFBUILD &t) { t.set(262, {2}); }, "Unsupported PhotometricInterpretation."},
        {"no StripOffsets", [](TIFFBUILD &t) { t.remove(273); }, "Could not find StripOffsets."},
        {"no StripByteCounts", [](TIFFBUILD &t) { t.remove(279); }, "Could not find StripByteCounts."},
        {"compression 3", [](TIFFBUILD &t) { t.set(259, {3}); }, "CCITT Group 3 (2d) Fax compression not supported."},
        {"compression 5", [](TIFFBUILD &t) { t.set(259, {5}); }, "LZW compression not supported."},
        {"compression 6", [](TIFFBUILD &t) { t.set(259, {6}); }, "JPEG compression not supported."},
        {"compression 7", [](TIFFBUILD &t) { t.set(259, {7}); }, "Unknown compression not supported."},
        {"PackBits fill order 2", [](TIFFBUILD &t) { t.set(259, {32773}); t.add(266, 3, {2}); }, "Invalid FillOrder."},
        {"fill order 3", [](TIFFBUILD &t) { t.add(266, 3, {3}); }, "Invalid FillOrder."},
        {"Group 4 fill order 0", [](TIFFBUILD &t) { t.set(259, {4}); t.add(266, 3, {0}); }, "Invalid FillOrder."},
        {"8 bits uncompressed", [](TIFFBUILD &t) { t.set(258, {8}); }, "Uncompressed non-Bilevel not supported."},
        {"8 bits PackBits", [](TIFFBUILD &t) { t.set(259, {32773}); t.set(258, {8}); }, "PackBits non-Bilevel compression not supported."},
        {"RowsPerStrip 0", [](TIFFBUILD &t) { t.set(278, {0}); }, "Invalid RowsPerStrip."},
        {"too few strips", [](TIFFBUILD &t) { t.set(278, {1}); }, "Too few StripOffsets."},
        {"too few counts", [](TIFFBUILD &t) { t.set(278, {1}); t.set(273, {0, 2}); }, "Too few StripByteCounts."},
        {"width 65536", [](TIFFBUILD &t) { t.set(256, {65536}); t.entries[0].type = 4; }, "Image is too large."},
        {"width 4294967295", [](TIFFBUILD &t) { t.set(256, {0xFFFFFFFF}); t.entries[0].type = 4; }, "Image is too large."},
        {"buffer past 512 MB", [](TIFFBUILD &t) { t.set(256, {32000}); t.set(257, {200000}); t.entries[1].type = 4; }, "Image is too large."},
        {"width 0", [](TIFFBUILD &t) { t.set(256, {0}); }, "Invalid image size."},
        {"count of a billion longs", [](TIFFBUILD &t) { t.entries.back().count = 1000000000; t.entries.back().type = 4; }, "Could not read long value."},
        {"value offset past the end", [](TIFFBUILD &t) { t.entries[8].rawoffset = 1 << 30; }, "Could not go to offset."},
        {"strip offset past the end", [](TIFFBUILD &t) { t.set(273, {1 << 30}); }, "Could not go to offset."},
        {"IFD past the end", [](TIFFBUILD &t) { t.ifdoffset = 1 << 30; }, "Could not offset to IFD."},
        {"entry count past the end", [](TIFFBUILD &t) { t.ifdoffset = 2; }, "Could not read IFD tag number."},
    };
    for (auto &c : cases) {
        TIFFBUILD t = basic_tiff();
        c.change(t);
        td_msgbox_clear();
        // A fresh record makes the checks on loaded and tiles speak for this load alone.
        plan = PLANIMAGE{};
        EXPECT_EQ(load_tiff(write_temp("refused.tif", t.bytes()).c_str(), &plan), 0) << c.what;
        // Comparing whole lists also fails when a second message follows the expected one.
        EXPECT_EQ(messages(), std::vector<std::string>{std::string("ERROR(load_tiff): ") + c.msg}) << c.what;
        EXPECT_EQ(plan.loaded, 0) << c.what;
        EXPECT_EQ(plan.tiles, nullptr) << c.what;
    }
}

TEST_F(TiffTest, HeaderFailures)
{
    // Each case gets one header field further than the one before, except for the wrong values in
    // between. The lengths are given explicitly where zero bytes matter, because a plain literal
    // would end at the first one.
    struct { const char *what; std::string bytes; const char *msg; } cases[] = {
        {"empty", "", "Could not read byte order."},
        {"byte order", "XX*\0\0\0\0\0", "Invalid byte order."},
        {"cut constant", std::string("II\x2a", 3), "Could not read constant."},
        {"constant 43", std::string("II\x2b\0\x08\0\0\0", 8), "Invalid constant."},
        {"cut offset", std::string("II\x2a\0\x08", 5), "Could not read IFD offset."},
    };
    for (auto &c : cases) {
        td_msgbox_clear();
        EXPECT_EQ(load_tiff(write_temp("hdr.tif", c.bytes).c_str(), &plan), 0) << c.what;
        EXPECT_EQ(messages(), std::vector<std::string>{std::string("ERROR(load_tiff): ") + c.msg}) << c.what;
    }
    td_msgbox_clear();
    EXPECT_EQ(load_tiff("/nonexistent/x.tif", &plan), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(load_tiff): The following file could not be opened:\n/nonexistent/x.tif"});
    // A path named outside ASCII is said in the code page.
    td_msgbox_clear();
    // The two UTF-8 bytes C3 A4 must come out as the single byte E4 in the message.
    EXPECT_EQ(load_tiff("/nonexistent/Pl\xC3\xA4n.tif", &plan), 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"ERROR(load_tiff): The following file could not be opened:\n/nonexistent/Pl\xE4n.tif"});
}

// Rows beyond the image and bytes beyond the file never reach the buffer.
TEST_F(TiffTest, ExtraRowsAndShortStripsAreClipped)
{
    // uncompressed strip holding three rows for a two-row image
    TIFFBUILD t = basic_tiff();
    // A row takes two bytes, so the last two belong to a third row that has no place in the
    // buffer. The second row must still end in 0x55.
    t.data = {0x0F, 0xF0, 0xAA, 0x55, 0x00, 0x00};
    t.set(279, {6});
    ASSERT_EQ(load_tiff(write_temp("extra.tif", t.bytes()).c_str(), &plan), 1);
    EXPECT_EQ(plan.tiles->bits[3], 0x55);

    // byte count past the end of the file: what is there decodes, the rest stays white
    free_plantiles(&plan);
    t = basic_tiff();
    t.data = {0x0F, 0xF0};
    // The strip claims 1000 bytes and the file has two, which fill the first row. The second row
    // keeps the white it started with.
    t.set(279, {1000});
    ASSERT_EQ(load_tiff(write_temp("short.tif", t.bytes()).c_str(), &plan), 1);
    EXPECT_EQ(plan.tiles->bits[0], 0x0F);
    EXPECT_EQ(plan.tiles->bits[2], 0xFF);

    // PackBits runs stop at the row's end: a 4-byte literal and a 5-byte
    // repeat over 2-byte rows
    free_plantiles(&plan);
    t = basic_tiff();
    t.set(259, {32773});
    // 0x03 announces four literal bytes: 0x11 and 0x22 fill the first row, 0x33 and 0x44 are
    // dropped. 0xFC is -4, a repeat of 1 + 4 = 5 bytes, of which the second row takes two.
    t.data = {0x03, 0x11, 0x22, 0x33, 0x44, 0xFC, 0x77};
    t.set(279, {7});
    ASSERT_EQ(load_tiff(write_temp("pack.tif", t.bytes()).c_str(), &plan), 1);
    const uint8_t *b = plan.tiles->bits;
    EXPECT_EQ(b[0], 0x11);
    EXPECT_EQ(b[1], 0x22);
    EXPECT_EQ(b[2], 0x77);
    EXPECT_EQ(b[3], 0x77);
    EXPECT_TRUE(messages().empty());
}

// Random PackBits runs of every length over rows two tiles wide, in two
// strips, some cut short: the pixels are those of a byte-by-byte decode
// (each strip's rows in the data's order from its own first row, as
// libtiff places them, a run cut at its row's end, what the data lacks
// left white).
TEST_F(TiffTest, PackBitsRunsOfEveryLengthMatchAPlainDecode)
{
    // A row is 125 bytes over tiles 512 and 488 pixels wide, and each strip holds 20 rows, or 2500
    // bytes when decoded.
    const int W = 1000, H = 40, RB = (W + 7) / 8;
    uint32_t seed = 777;
    // A linear congruential generator with a fixed seed. The lowest 8 bits are shifted out because
    // they repeat in short cycles.
    auto rnd = [&seed](uint32_t n) { return seed = seed * 1103515245u + 12345u, (seed >> 8) % n; };
    for (int k = 0; k < 24; k++) {
        std::vector<uint8_t> strips[2];
        for (auto &d : strips) {
            while (d.size() < (size_t)RB * H / 2) {
                // Kinds 0 and 1 give short runs of up to 8 and the others up to 128. Kind 7 is a
                // no-operation, the other odd kinds are literals and the even ones repeats.
                uint32_t kind = rnd(8), n = 1 + rnd(kind < 2 ? 8 : 128);
                if (kind == 7) {
                    d.push_back(0x80);  // no operation
                } else if (kind & 1) {
                    d.push_back((uint8_t)(n - 1));
                    for (uint32_t i = 0; i < n; i++) d.push_back((uint8_t)rnd(256));
                } else {
                    // A repeat of n is coded as 1 - n, so 128 becomes -127, or 0x81. The length is
                    // at least 2 because 1 would be coded 0, which means a literal of one byte.
                    d.push_back((uint8_t)(1 - (int)std::max(n, 2u)));
                    d.push_back((uint8_t)(rnd(2) ? 0 : rnd(256)));
                }
            }
            // Each third case is cut; the remaining ones keep their strips whole.
            if (k % 3 == 2) d.resize(rnd((uint32_t)d.size()));  // cut anywhere, inside a run too
        }
        int photometric = k % 2;
        // The expected picture has 1 for black and starts all white, so whatever the data does not
        // reach needs no further handling.
        std::vector<uint8_t> black((size_t)RB * H, 0);
        for (int sn = 0; sn < 2; sn++) {
            const std::vector<uint8_t> &d = strips[sn];
            size_t p = 0;
            // Each strip starts at its own first row, so a short first strip does not pull the
            // second one upwards.
            for (int row = sn * H / 2; p < d.size() && row < (sn + 1) * H / 2; row++) {
                uint8_t *out = black.data() + (size_t)row * RB;
                int made = 0;
                auto put = [&](uint8_t b) {
                    // Drops what goes past the row's end. With photometric 1 a set bit means
                    // white, so the byte is inverted to the 1-is-black form used here.
                    if (made < RB) out[made++] = photometric ? (uint8_t)~b : b;
                };
                while (p < d.size() && made < RB) {
                    int c = (int8_t)d[p++];
                    if (c >= 0) {
                        // Literal bytes are consumed even when the row is already full, so the
                        // next row starts at the next run's code.
                        for (int i = 0; i <= c && p < d.size(); i++) put(d[p++]);
                    } else if (c != -128) {
                        // A cut directly after a repeat code leaves no byte to repeat, so the
                        // strip ends there.
                        if (p >= d.size()) break;
                        uint8_t b = d[p++];
                        for (int i = 0; i < 1 - c; i++) put(b);
                    }
                }
            }
        }
        TIFFBUILD t = basic_tiff();
        t.set(256, {W});
        t.set(257, {H});
        t.set(259, {32773});
        t.set(262, {(uint32_t)photometric});
        t.set(278, {H / 2});
        // The offsets are relative to the strip data; bytes() adds the data's place in the file.
        t.set(273, {0, (uint32_t)strips[0].size()});
        t.set(279, {(uint32_t)strips[0].size(), (uint32_t)strips[1].size()});
        t.data = strips[0];
        t.data.insert(t.data.end(), strips[1].begin(), strips[1].end());
        free_plantiles(&plan);
        ASSERT_EQ(load_tiff(write_temp("runs.tif", t.bytes()).c_str(), &plan), 1) << k;
        int bad = 0;
        // tile_black gives -1 for a pixel without a tile, so gaps in the tiling count as bad too.
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                bad += tile_black(plan, x, y) != ((black[(size_t)y * RB + x / 8] >> (7 - x % 8)) & 1);
        EXPECT_EQ(bad, 0) << "case " << k;
    }
    EXPECT_TRUE(messages().empty());
}

// RowsPerStrip above ImageLength (libtiff writes 2^32 - 1) means one strip.
TEST_F(TiffTest, HugeRowsPerStripIsOneStrip)
{
    TIFFBUILD t = basic_tiff();
    // Position 6 is RowsPerStrip. It must become a LONG, since a SHORT would cut the value to 16
    // bits.
    t.entries[6].type = 4;
    t.set(278, {0xFFFFFFFF});
    ASSERT_EQ(load_tiff(write_temp("rps.tif", t.bytes()).c_str(), &plan), 1);
    EXPECT_EQ(plan.tiles->bits[0], 0x0F);
    EXPECT_EQ(plan.tiles->bits[3], 0x55);
}

TEST_F(TiffTest, DecoderFailuresNameTheReader)
{
    // modified Huffman, 8 pixels wide, a white run of 10
    TIFFBUILD t = basic_tiff();
    t.set(256, {8});
    t.set(259, {2});
    // The run of 10 is longer than the 8-pixel row, so the decoder must refuse it before writing
    // past the row.
    t.data = {0x38};  // 00111 = white 10
    t.set(279, {1});
    EXPECT_EQ(load_tiff(write_temp("mhlong.tif", t.bytes()).c_str(), &plan), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(load_tiff): Run length is greater than ImageWidth."});

    td_msgbox_clear();
    t.set(259, {4});
    t.data = {0x00, 0x18};  // twelve 0 bits then 11: no such code
    t.set(279, {2});
    EXPECT_EQ(load_tiff(write_temp("g4bad.tif", t.bytes()).c_str(), &plan), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(load_tiff): Unrecognized huffman code."});
}

// Cut and damaged copies of real files: each either loads without a word or
// fails with exactly one message of the reader.
TEST_F(TiffTest, TruncatedAndCorruptedFiles)
{
    // The files cover Group 4, modified Huffman, PackBits and uncompressed data, both byte orders
    // and both fill orders.
    const char *files[] = {"small_g4_p0_L_f1_s16.tif", "small_mh_p1_B_f2_s16.tif", "small_packbits_p0_B_f1_s16.tif",
                           "small_none_p1_L_f2_s1.tif", "multipage.tif"};
    uint32_t seed = 12345;
    auto rnd = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    int loaded = 0, refused = 0;
    for (const char *name : files) {
        std::string orig = read_file_bytes(fx(name));
        std::vector<std::string> corpus;
        // Cuts at about sixty evenly spaced lengths, beginning with an empty file.
        for (size_t cut = 0; cut < orig.size(); cut += 1 + orig.size() / 60) corpus.push_back(orig.substr(0, cut));
        for (int k = 0; k < 60; k++) {
            std::string s = orig;
            // Overwrites one to four bytes at random places, which may fall in the header, the IFD
            // or the strip data.
            for (int n = 0; n < 1 + k % 4; n++) s[rnd() % s.size()] = (char)rnd();
            corpus.push_back(s);
        }
        for (auto &s : corpus) {
            td_msgbox_clear();
            // Tiles from the previous copy must go first; otherwise the check for no tiles after a
            // refusal would see them.
            free_plantiles(&plan);
            int r = load_tiff(write_temp("corrupt.tif", s).c_str(), &plan);
            auto m = messages();
            if (r == 1) {
                EXPECT_TRUE(m.empty());
                EXPECT_EQ(plan.loaded, 1);
                loaded++;
            } else {
                // Only 0 and 1 are allowed as results. The fatal assertions also protect the
                // access to the first message below.
                ASSERT_EQ(r, 0);
                ASSERT_EQ(m.size(), 1u);
                EXPECT_EQ(m[0].rfind("ERROR(load_tiff): ", 0), 0u) << m[0];
                EXPECT_EQ(plan.tiles, nullptr);
                refused++;
            }
        }
    }
    // Both outcomes must occur, or the corpus would be testing only one side of the contract.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace

namespace {

// The tiles' bitmaps, drawn into a memory DC, show the master's pixels.
TEST_F(TiffTest, TileBitmapsShowTheImage)
{
    PBM small = read_pbm(fx("plan.pbm"));
    ASSERT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan), 1);
    int tiles = 0;
    for (PLANTILE *t = plan.tiles; t; t = t->next) {
        // The raw bits are checked elsewhere; this test needs the bitmap made from them.
        ASSERT_NE(t->bitmap, nullptr);
        HDC dc = pl_create_compatible_dc(nullptr);
        HGDIOBJ old = pl_select_object(dc, t->bitmap);
        // Samples each seventh row and fifth column to keep the number of pixel reads down. The
        // master is asked with image coordinates, the DC with coordinates relative to the tile.
        for (int y = t->y0; y <= t->y1; y += 7)
            for (int x = t->x0; x <= t->x1; x += 5) {
                bool black = small.black(x, y);
                EXPECT_EQ(pl_get_pixel(dc, x - t->x0, y - t->y0), black ? RGB(0, 0, 0) : RGB(255, 255, 255))
                    << x << "," << y;
            }
        // The old object goes back first, because GDI does not delete a bitmap that is still
        // selected into a DC, and the fixture frees the tiles later.
        pl_select_object(dc, old);
        pl_delete_dc(dc);
        tiles++;
    }
    EXPECT_EQ(tiles, 4);
}

}  // namespace
