/*
 * Runs load_cals on intact, edited, shortened and damaged copies of a CALS file and checks the
 * result code, the messages and the picture left in plan. The code 0 means a picture was loaded,
 * -2 that the file is not CALS and no message was given, and -1 that it was refused with one
 * message. The edited copies are made in memory by finding a header record by its keyword and
 * replacing it in place, then written to a temporary file. Loaded pictures are compared pixel by
 * pixel with a PBM master. Within a test plan is used again for each load, so tiles from a
 * successful load are freed before the next.
 */
#include <gtest/gtest.h>

#include "import/cals.h"
#include "import/tiff.h"
#include "tests/import/tiff_pbm.h"

namespace {

std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

// The file with header record i replaced by a text.
std::string with_record(std::string file, int i, const std::string &text)
{
    // Padding or cutting to exactly 128 bytes keeps the file's length, so the other records and
    // the image data at 16 * 128 = 2048 stay where they were.
    std::string rec = text;
    rec.resize(128, ' ');
    file.replace((size_t)i * 128, 128, rec);
    return file;
}

// Index of the header record whose keyword is key.
int record_of(const std::string &file, const std::string &key)
{
    // The colon is part of the comparison, so a longer keyword that merely begins with key does
    // not match; case must match too.
    for (int i = 0; i < 16; i++)
        if (file.compare((size_t)i * 128, key.size() + 1, key + ":") == 0) return i;
    // A -1 must not reach with_record: cast to size_t it becomes a huge offset, and replace
    // throws.
    return -1;
}

class CalsTest : public PlanImageTest {};

TEST_F(CalsTest, ImageMagickFilesMatchTheirMasters)
{
    ASSERT_EQ(load_cals(fx("plan.cal").c_str(), &plan), 0);
    EXPECT_TRUE(matches_pbm(plan, read_pbm(fx("plan.pbm"))));
    EXPECT_DOUBLE_EQ(plan.xres, 200);
    EXPECT_DOUBLE_EQ(plan.yres, 200);
    EXPECT_EQ(plan.orientation_ok, 1);
    EXPECT_EQ(plan.extra_images, 0);
    EXPECT_EQ(plan.loaded, 1);
    EXPECT_EQ(plan.rotation, 0);
    EXPECT_EQ(std::string(plan.name), fx("plan.cal"));
    free_plantiles(&plan);
    ASSERT_EQ(load_cals(fx("runs.cal").c_str(), &plan), 0);
    EXPECT_TRUE(matches_pbm(plan, read_pbm(fx("runs.pbm"))));
    EXPECT_TRUE(messages().empty());
}

TEST_F(CalsTest, HeaderKeywords)
{
    std::string orig = read_file_bytes(fx("plan.cal"));
    int rtype = record_of(orig, "rtype"), pel = record_of(orig, "rpelcnt"), dens = record_of(orig, "rdensty");
    ASSERT_GE(rtype, 0);
    ASSERT_GE(pel, 0);
    ASSERT_GE(dens, 0);

    // "dtype" is taken for "rtype", and the leading zero of 0300 does not make it octal, which
    // would give 192.
    std::string f = with_record(with_record(orig, rtype, "dtype: 1"), dens, "rdensty: 0300");
    ASSERT_EQ(load_cals(write_temp("d.cal", f).c_str(), &plan), 0);
    EXPECT_DOUBLE_EQ(plan.xres, 300);
    EXPECT_DOUBLE_EQ(plan.yres, 300);
    free_plantiles(&plan);

    // Keywords in capitals and the full spelling "rdensity" are read as well.
    f = with_record(with_record(orig, rtype, "RTYPE: 1"), dens, "rdensity: 150");
    ASSERT_EQ(load_cals(write_temp("caps.cal", f).c_str(), &plan), 0);
    EXPECT_DOUBLE_EQ(plan.xres, 150);
    EXPECT_TRUE(messages().empty());
}

TEST_F(CalsTest, NotCalsFilesReturnMinusTwoQuietly)
{
    std::string orig = read_file_bytes(fx("plan.cal"));
    int pel = record_of(orig, "rpelcnt");
    struct { const char *what; std::string path; } cases[] = {
        {"TIFF file", fx("plan_g4.tif")},
        {"rpelcnt without lines", write_temp("nocomma.cal", with_record(orig, pel, "rpelcnt: 001000"))},
        {"no density", write_temp("nodens.cal", with_record(orig, record_of(orig, "rdensty"), "notes: x"))},
        {"shorter than the header", write_temp("short.cal", orig.substr(0, 2047))},
        {"missing", "/nonexistent/x.cal"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(load_cals(c.path.c_str(), &plan), -2) << c.what;
        EXPECT_EQ(plan.loaded, 0);
    }
    EXPECT_TRUE(messages().empty());
    // the TIFF reader takes the TIFF file
    EXPECT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan), 1);
}

TEST_F(CalsTest, RefusedHeaders)
{
    std::string orig = read_file_bytes(fx("plan.cal"));
    int rtype = record_of(orig, "rtype"), pel = record_of(orig, "rpelcnt");
    // Width 65536 with 10 lines needs only about 80 KB, so it tests the limit on width itself,
    // while 32000 by 99999999 needs at least 4000 bytes a row, some 400 GB. The last case has a
    // valid header and fails only while decoding, so tiles begun by then must be gone too.
    struct { const char *what; std::string file; const char *msg; } cases[] = {
        {"type 2", with_record(orig, rtype, "rtype: 2"), "Type 2 CALS not supported."},
        {"type 3", with_record(orig, rtype, "rtype: 3"), "Type 3 CALS not supported."},
        {"type 4", with_record(orig, rtype, "rtype: 4"), "Type 4 CALS not supported."},
        {"type 9", with_record(orig, rtype, "rtype: 9"), "Unknown CALS not supported."},
        {"width 0", with_record(orig, pel, "rpelcnt: 0,600"), "Invalid pixel count."},
        {"height -5", with_record(orig, pel, "rpelcnt: 1000,-5"), "Invalid pixel count."},
        {"width 65536", with_record(orig, pel, "rpelcnt: 65536,10"), "Image is too large."},
        {"past 512 MB", with_record(orig, pel, "rpelcnt: 32000,99999999"), "Image is too large."},
        {"type not a number", with_record(orig, rtype, "rtype: NONE"), "Unknown CALS not supported."},
        {"density 0", with_record(orig, record_of(orig, "rdensty"), "rdensty: 0000"), "Invalid density."},
        {"narrower than its data", with_record(orig, pel, "rpelcnt: 100,600"), "Run length is greater than ImageWidth."},
    };
    for (auto &c : cases) {
        td_msgbox_clear();
        EXPECT_EQ(load_cals(write_temp("bad.cal", c.file).c_str(), &plan), -1) << c.what;
        EXPECT_EQ(messages(), std::vector<std::string>{std::string("ERROR(load_cals): ") + c.msg}) << c.what;
        EXPECT_EQ(plan.loaded, 0);
        EXPECT_EQ(plan.tiles, nullptr);
    }
}

TEST_F(CalsTest, FileCutShortLeavesTheRestWhite)
{
    std::string orig = read_file_bytes(fx("plan.cal"));
    // Keeps the header and 60% of the image data; data that runs out early still counts as a load.
    std::string cut = orig.substr(0, 2048 + (orig.size() - 2048) * 6 / 10);
    ASSERT_EQ(load_cals(write_temp("cut.cal", cut).c_str(), &plan), 0);
    EXPECT_TRUE(messages().empty());
    PBM master = read_pbm(fx("plan.pbm"));
    // the top rows came through, the bottom border did not
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 1000; x++) ASSERT_EQ(tile_black(plan, x, y), master.black(x, y)) << x << "," << y;
    // The master is black along this row, so white here can only come from the missing data.
    for (int x = 0; x < 1000; x++) {
        EXPECT_TRUE(master.black(x, 599));
        EXPECT_EQ(tile_black(plan, x, 599), 0);
    }
}

TEST_F(CalsTest, TruncatedAndCorruptedFiles)
{
    std::string orig = read_file_bytes(fx("plan.cal"));
    // A fixed seed gives the same damaged files on every run. The low 8 bits are dropped because
    // they repeat after short periods in a generator modulo 2^32.
    uint32_t seed = 777;
    auto rnd = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::vector<std::string> corpus;
    // The first cut, at 2048, leaves a header with no image data at all.
    for (size_t cut = 2048; cut < orig.size(); cut += 97) corpus.push_back(orig.substr(0, cut));
    for (int k = 0; k < 150; k++) {
        std::string s = orig;
        // Changes up to five bytes, all past the header, which stays valid; that is why -2 is not
        // an accepted result below.
        for (int n = 0; n < 1 + k % 5; n++) s[2048 + rnd() % (s.size() - 2048)] = (char)rnd();
        corpus.push_back(s);
    }
    int refused = 0;
    for (auto &s : corpus) {
        td_msgbox_clear();
        free_plantiles(&plan);
        int r = load_cals(write_temp("corrupt.cal", s).c_str(), &plan);
        auto m = messages();
        // Damaged data may still decode, so both outcomes pass, but success must be silent and a
        // refusal must give one message and leave no tiles.
        if (r == 0) {
            EXPECT_TRUE(m.empty());
        } else {
            ASSERT_EQ(r, -1);
            ASSERT_EQ(m.size(), 1u);
            EXPECT_EQ(m[0].rfind("ERROR(load_cals): ", 0), 0u) << m[0];
            EXPECT_EQ(plan.tiles, nullptr);
            refused++;
        }
    }
    // Without a single refusal the checks of the -1 branch would never have run.
    EXPECT_GT(refused, 0);
}

}  // namespace
