// Placement of the plan image in the world, its extents and unload, and the
// quarter turns of its tiles against netpbm's pamflip.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "import/planplace.h"
#include "import/tiff.h"
#include "tests/import/tiff_pbm.h"

namespace {

// Checks, on the globals plan_image and plan_place, where an image lands in the world, what
// unloading resets and frees, and how rotate_tiffbmps turns the tiles. The PlanPlace fixture
// resets the placement and the allocation limit before a test and frees the tiles after it; load()
// reads the 1000 x 600 picture into plan_image. Turns are judged in two ways: the picture against
// pamflip's output, and the tile bounds and raw bytes against known lists or copies taken before
// the turn.
std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

// The turned master as pamflip makes it; an empty picture without netpbm.
PBM flipped(const char *how)
{
    static std::string dir = test_tempdir("planrotate");
    // how + 1 skips the option's dash, so "-ccw" is written to ccw.pbm and each turn has a file of
    // its own.
    std::string out = dir + "/" + (how + 1) + std::string(".pbm");
    std::string cmd = std::string("pamflip ") + how + " '" + fx("plan.pbm") + "' > '" + out + "' 2>/dev/null";
    // A missing pamflip ends the shell command with a nonzero status. The picture returned then
    // has width 0, which callers test before comparing.
    if (std::system(cmd.c_str()) != 0) return PBM();
    return read_pbm(out);
}

// Bounds of one tile, both corners inclusive; first is 1 on the tile that opens a band. {0, 512,
// 0, 999, 511} is a later tile of its band, 488 columns by 512 rows.
struct TILEBOX {
    int first, x0, y0, x1, y1;
    bool operator==(const TILEBOX &o) const
    {
        return first == o.first && x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
};

std::vector<TILEBOX> boxes(const PLANIMAGE &p)
{
    std::vector<TILEBOX> out;
    for (const PLANTILE *t = p.tiles; t; t = t->next) out.push_back({t->first_in_band, t->x0, t->y0, t->x1, t->y1});
    return out;
}

// Every tile's rows, as stored.
std::vector<uint8_t> tile_bytes(const PLANIMAGE &p)
{
    std::vector<uint8_t> out;
    for (const PLANTILE *t = p.tiles; t; t = t->next) {
        // The bounds are inclusive, so each count needs the + 1: rows 512 to 599 are 88 rows.
        size_t n = plan_rowbytes(t->x1 - t->x0 + 1) * (size_t)(t->y1 - t->y0 + 1);
        out.insert(out.end(), t->bits, t->bits + n);
    }
    return out;
}

class PlanPlace : public PlanImageTest {
protected:
    void SetUp() override
    {
        PlanImageTest::SetUp();
        plan_place = PLANPLACE{};
        // -1 lifts the limit on allocations; a count of 0 or more lets that many succeed. TearDown
        // sets it again in case a test stopped while a limit was in force.
        plan_allocs_left = -1;
    }
    void TearDown() override
    {
        plan_allocs_left = -1;
        free_plantiles(&plan_image);
        PlanImageTest::TearDown();
    }
    void load()
    {
        // A failed ASSERT returns from load() only; the calling test goes on.
        ASSERT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan_image), 1);
        ASSERT_EQ(plan_image.width, 1000);
        ASSERT_EQ(plan_image.height, 600);
    }
};

}  // namespace

// Placement needs no tiles, just size, resolution and factor. 3400 pixels at 200 to the inch are
// 17 inches, and at 100 units an inch they span 1700 from x = 100. Factor 0.5 halves that to 850,
// which with the offset of 50 runs from 150 to 1000.
TEST_F(PlanPlace, ScanSpansItsInchesFromOneHundred)
{
    plan_image.width = 3400;
    plan_image.height = 2200;
    plan_image.xres = plan_image.yres = 200.0;
    plan_image.scalefactor = 1.0;
    place_planimage();
    EXPECT_DOUBLE_EQ(plan_place.xmin, 100.0);
    EXPECT_DOUBLE_EQ(plan_place.xmax, 1800.0);
    EXPECT_DOUBLE_EQ(plan_place.ymin, 100.0);
    EXPECT_DOUBLE_EQ(plan_place.ymax, 1200.0);
    plan_place.offx = 50.0;
    plan_place.offy = -20.0;
    plan_image.scalefactor = 0.5;
    place_planimage();
    EXPECT_DOUBLE_EQ(plan_place.xmin, 150.0);
    EXPECT_DOUBLE_EQ(plan_place.xmax, 1000.0);
    EXPECT_DOUBLE_EQ(plan_place.ymin, 80.0);
    EXPECT_DOUBLE_EQ(plan_place.ymax, 630.0);
    // Column 0 at the largest x, row 0 at the smallest y.
    pnt corner = plan_pixelworld(0, 0), last = plan_pixelworld(3399, 2199);
    EXPECT_DOUBLE_EQ(corner.x, 1000.0);
    EXPECT_DOUBLE_EQ(corner.y, 80.0);
    EXPECT_DOUBLE_EQ(last.x, 150.0);
    EXPECT_DOUBLE_EQ(last.y, 630.0);
}

// With one pixel, width - 1 and height - 1 are 0, and spacing by them would divide by zero. The
// pixel has to land on the corner where column 0 and row 0 belong.
TEST_F(PlanPlace, OnePixelImagesStayFinite)
{
    plan_image.width = 1;
    plan_image.height = 1;
    plan_image.xres = plan_image.yres = 100.0;
    plan_image.scalefactor = 1.0;
    place_planimage();
    pnt p = plan_pixelworld(0, 0);
    EXPECT_DOUBLE_EQ(p.x, plan_place.xmax);
    EXPECT_DOUBLE_EQ(p.y, plan_place.ymin);
}

TEST_F(PlanPlace, ExtentsOnlyWhileLoadedAndUnloadFreesAll)
{
    // The value -7 marks the outputs as untouched: without an image the call returns 0 and must
    // not write to them.
    double e[4] = {-7, -7, -7, -7};
    EXPECT_EQ(get_planextents(&e[0], &e[1], &e[2], &e[3]), 0);
    for (double v : e) EXPECT_EQ(v, -7);
    size_t before = plan_mem_now();
    load();
    place_planimage();
    EXPECT_EQ(get_planextents(&e[0], &e[1], &e[2], &e[3]), 1);
    EXPECT_DOUBLE_EQ(e[0], plan_place.xmax);
    EXPECT_DOUBLE_EQ(e[1], plan_place.ymax);
    EXPECT_DOUBLE_EQ(e[2], plan_place.xmin);
    EXPECT_DOUBLE_EQ(e[3], plan_place.ymin);
    // Both flags are set to the opposite of what is expected after the unload, so the unload
    // itself must change them.
    plan_shown = 1;
    plan_bgcache.dirty = 0;
    unload_planimage();
    EXPECT_EQ(plan_image.loaded, 0);
    EXPECT_EQ(plan_image.tiles, nullptr);
    EXPECT_EQ(plan_shown, 0);
    EXPECT_EQ(plan_bgcache.dirty, 1);
    EXPECT_EQ(plan_mem_now(), before);
    EXPECT_EQ(get_planextents(&e[0], &e[1], &e[2], &e[3]), 0);
}

TEST_F(PlanPlace, ClockwiseTurnOfTwoBandsOfTwo)
{
    load();
    // Unequal resolutions make their swap visible; a quarter turn exchanges them along with width
    // and height.
    plan_image.xres = 200.0;
    plan_image.yres = 100.0;
    ASSERT_EQ(boxes(plan_image), (std::vector<TILEBOX>{{1, 0, 0, 511, 511},
                                                       {0, 512, 0, 999, 511},
                                                       {1, 0, 512, 511, 599},
                                                       {0, 512, 512, 999, 599}}));
    ASSERT_EQ(rotate_tiffbmps(2), 1);
    EXPECT_EQ(plan_image.width, 600);
    EXPECT_EQ(plan_image.height, 1000);
    EXPECT_EQ(plan_image.xres, 100.0);
    EXPECT_EQ(plan_image.yres, 200.0);
    // Turned clockwise, the bottom rows become the left columns. The lower band is 600 - 512 = 88
    // rows high, so each new band starts with a tile 88 wide (0 to 87) and the 512 wide one
    // follows.
    EXPECT_EQ(boxes(plan_image), (std::vector<TILEBOX>{{1, 0, 0, 87, 511},
                                                       {0, 88, 0, 599, 511},
                                                       {1, 0, 512, 87, 999},
                                                       {0, 88, 512, 599, 999}}));
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST_F(PlanPlace, EachCodeMatchesPamflip)
{
    struct Case {
        int code;
        const char *how;
    } cases[] = {{1, "-ccw"}, {2, "-cw"}, {3, "-r180"}, {0, "-null"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // Code 0 means no turn and is compared with the untouched master, so its "-null" is never
        // passed to pamflip. The skip on width 0 ends the whole test, not just the case.
        PBM want = c.code ? flipped(c.how) : read_pbm(fx("plan.pbm"));
        if (want.w == 0) GTEST_SKIP() << "pamflip is not installed";
        load();
        ASSERT_EQ(rotate_tiffbmps(c.code), 1);
        EXPECT_TRUE(matches_pbm(plan_image, want));
        // Tile bitmaps stay usable: a second, different turn works too.
        free_plantiles(&plan_image);
    }
}

// Each group of turns adds up to a full circle or to nothing: a quarter and its reverse, two
// halves, then two quarters and a half. Bounds or bytes must equal the copies taken at the start,
// so an error that a later turn does not undo is caught.
TEST_F(PlanPlace, TurnsAddUpBitForBit)
{
    load();
    std::vector<uint8_t> start = tile_bytes(plan_image);
    std::vector<TILEBOX> startboxes = boxes(plan_image);
    ASSERT_EQ(rotate_tiffbmps(1), 1);
    ASSERT_EQ(rotate_tiffbmps(2), 1);  // a quarter back
    EXPECT_EQ(boxes(plan_image), startboxes);
    EXPECT_EQ(tile_bytes(plan_image), start);
    ASSERT_EQ(rotate_tiffbmps(3), 1);
    ASSERT_EQ(rotate_tiffbmps(3), 1);  // half and half
    EXPECT_EQ(boxes(plan_image), startboxes);
    EXPECT_EQ(tile_bytes(plan_image), start);
    ASSERT_EQ(rotate_tiffbmps(2), 1);
    ASSERT_EQ(rotate_tiffbmps(2), 1);
    ASSERT_EQ(rotate_tiffbmps(3), 1);  // three quarters and back the other way
    EXPECT_EQ(tile_bytes(plan_image), start);
}

TEST_F(PlanPlace, FailedAllocationsAreReported)
{
    struct Case {
        // Allocations that still succeed before one fails. The four tiles take two each, a bitmap
        // and its bytes, so 0 and 1 stop within the first tile and 8 stops at the list that
        // follows.
        int allowed;
        const char *text;
    } cases[] = {
        {0, "ERROR(rotate_tiffbmps): Could not allocate memory for rotated bitmap!"},
        {1, "ERROR(rotate_tiffbmps): Could not allocate memory for rotated bitmap bytes!"},
        {8, "ERROR(rotate_tiffbmps): Could not allocate memory for rotate list!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.allowed);
        load();
        size_t held = plan_mem_now();
        td_msgbox_clear();
        plan_allocs_left = c.allowed;
        EXPECT_EQ(rotate_tiffbmps(2), 0);
        // Lifted straight after the call under test, before the checks and the next load.
        plan_allocs_left = -1;
        EXPECT_EQ(messages(), std::vector<std::string>{c.text});
        // The caller unloads what is left; nothing stays held.
        free_plantiles(&plan_image);
        EXPECT_LE(plan_mem_now(), held);
        EXPECT_EQ(plan_mem_now(), 0u);
    }
}

TEST_F(PlanPlace, UnequalBandsAreRefusedUntouched)
{
    load();
    // Cut the last band to one tile, as no reader makes it.
    PLANTILE *last = plan_image.tiles->next->next;
    PLANTILE *gone = last->next;
    last->next = nullptr;
    // The bitmap's handle is kept in the tile, so it has to be released before the tile's memory
    // is.
    if (gone->bitmap) pl_delete_object(gone->bitmap);
    plan_free(gone);
    std::vector<uint8_t> before = tile_bytes(plan_image);
    EXPECT_EQ(rotate_tiffbmps(1), 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"ERROR(rotate_tiffbmps): The tiles of the plan image are not in equal bands!"});
    EXPECT_EQ(tile_bytes(plan_image), before);
    EXPECT_EQ(plan_image.width, 1000);
}
