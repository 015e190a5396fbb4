// The plan image drawn into a view: thin ink survives a reduction and the
// tiles meet without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "import/planimage.h"
#include "import/plandraw.h"
#include "import/planplace.h"
#include "platform/gdi.h"
#include "services/settings.h"
#include "view/transform.h"

namespace {

// Draws one-bit plan images into a memory bitmap and reads the pixels back to see what ink arrived
// and how much work it took. A test first fills the global plan_image and plan_place, through
// make_image or load_tiff, and then calls draw_into, which sets the view rectangle and the world
// window from them. Later draws reuse the same dc. The counters plan_bgrebuilds and
// plan_drawn_pixels run on across draws, so the tests compare differences.
class PlanDraw : public ::testing::Test {
protected:
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    int size = 0;
    int saved[4];

    void SetUp() override
    {
        pl_ensure_app();
        saved[0] = draw_left, saved[1] = draw_top, saved[2] = draw_right, saved[3] = draw_bottom;
    }
    void TearDown() override
    {
        free_plantiles(&plan_image);
        if (dc) {
            // GDI does not delete a bitmap that is still selected into a DC, so the old one goes
            // back before the DC and then the bitmap are released.
            pl_select_object(dc, old);
            pl_delete_dc(dc);
        }
        if (bmp) pl_delete_object(bmp);
        draw_left = saved[0], draw_top = saved[1], draw_right = saved[2], draw_bottom = saved[3];
    }

    // A w x h image; black(x, y) says where the ink is.
    template <class F> void make_image(int w, int h, F black)
    {
        PLANSTORE ps;
        ASSERT_EQ(plan_store_begin(&ps, &plan_image, w, h, "test"), 1);
        std::vector<uint8_t> row(plan_rowbytes(w));
        for (int y = 0; y < h; y++) {
            // A set bit is white and ink clears it, highest bit first: black at x = 10 clears 0x20
            // in row[1].
            std::fill(row.begin(), row.end(), 0xFF);
            for (int x = 0; x < w; x++)
                if (black(x, y)) row[x / 8] &= (uint8_t) ~(0x80 >> (x % 8));
            plan_store_putrow(&ps, y, row.data(), row.size());
        }
        ASSERT_EQ(plan_store_finish(&ps, "test.tif", "test"), 1);
        // One world unit per pixel with the lower corner at 100, so an image 1024 wide spans 100
        // to 1124.
        plan_place = PLANPLACE{100.0 + w, 100.0 + h, 100.0, 100.0, 0.0, 0.0};
    }

    // The whole image into an n x n white view.
    void draw_into(int n)
    {
        size = n;
        dc = pl_create_compatible_dc(nullptr);
        bmp = pl_create_bitmap(n, n, 1, 32, nullptr);
        old = pl_select_object(dc, bmp);
        RECT r{0, 0, n, n};
        HBRUSH white = pl_create_solid_brush(RGB(255, 255, 255));
        pl_fill_rect(dc, &r, white);
        pl_delete_object(white);
        draw_left = draw_top = 0;
        // The rectangle includes its last pixel: a view of 256 runs from 0 to 255.
        draw_right = draw_bottom = n - 1;
        // The world window equals the placement, so the image fills the view whatever its
        // proportions; 1024 pixels in a view of 256 give the four to one reduction.
        set_worldwindow(&plan_place.xmax, &plan_place.ymax, &plan_place.xmin, &plan_place.ymin);
        EXPECT_EQ(draw_planimage(dc), 1);
    }
    bool black(int x, int y) { return (pl_get_pixel(dc, x, y) & 0xFFFFFF) == 0; }
};

}  // namespace

TEST_F(PlanDraw, NothingLoadedDrawsNothing)
{
    plan_image.loaded = 0;
    EXPECT_EQ(draw_planimage(nullptr), 0);
}

TEST_F(PlanDraw, AOnePixelLineSurvivesAFourToOneReduction)
{
    // Divided by four, column 601 lands near 150 and row 701 near 175. The bands searched below
    // reach about five pixels to either side, which leaves room for rounding.
    make_image(1024, 1024, [](int x, int y) { return x == 601 || y == 701; });
    draw_into(256);
    int rows_missing = 0, cols_missing = 0;
    for (int i = 0; i < 256; i++) {
        bool row_has = false, col_has = false;
        for (int d = 145; d <= 155; d++) row_has = row_has || black(d, i);
        for (int d = 170; d <= 180; d++) col_has = col_has || black(i, d);
        rows_missing += !row_has;
        cols_missing += !col_has;
    }
    EXPECT_EQ(rows_missing, 0);
    EXPECT_EQ(cols_missing, 0);
    // This point corresponds to about 80,80 in the image, far from both lines, so a view blackened
    // all over would not pass.
    EXPECT_FALSE(black(20, 20));
}

TEST_F(PlanDraw, TilesMeetWithoutASeam)
{
    // 300 shrinks the image both ways; 1100 stretches its width slightly and keeps its height one
    // to one.
    for (int n : {300, 1100}) {
        make_image(1024, 1100, [](int, int) { return true; });
        draw_into(n);
        int white = 0;
        for (int y = 0; y < n; y++)
            for (int x = 0; x < n; x++) white += !black(x, y);
        EXPECT_EQ(white, 0) << n;
        // Releases this pass's image, DC and bitmap before the next one makes its own. The two
        // handles are then cleared because the framework calls TearDown again at the end and would
        // release them twice.
        TearDown();
        dc = nullptr;
        bmp = nullptr;
    }
}

TEST_F(PlanDraw, TheWorldMapBackgroundIsDrawnAfreshOnlyWhenSomethingChanged)
{
    make_image(512, 512, [](int x, int y) { return x == y; });
    draw_into(128);
    // Starts from an empty cache marked dirty, so that nothing kept from earlier drawing can pass
    // for this map.
    if (plan_bgcache.bitmap) pl_delete_object(plan_bgcache.bitmap);
    plan_bgcache = PLANBGCACHE{};
    plan_bgcache.dirty = 1;
    int kept_screen = screen;
    screen = 15;  // white
    int n = plan_bgrebuilds;
    // The image's diagonal falls on the view's diagonal, so this count is at most 128.
    auto ink = [&] {
        int k = 0;
        for (int i = 0; i < 128; i++) k += black(i, i);
        return k;
    };
    auto wipe = [&] {
        RECT r{0, 0, 128, 128};
        HBRUSH white = pl_create_solid_brush(RGB(255, 255, 255));
        pl_fill_rect(dc, &r, white);
        pl_delete_object(white);
    };
    draw_viewbackground(dc);
    EXPECT_EQ(plan_bgrebuilds, n + 1);
    EXPECT_EQ(plan_bgcache.dirty, 0);
    // The same map again: copied from the cache, the image still there.
    wipe();
    // The view must be blank here, or ink found after the next draw would not prove that the cache
    // was copied.
    ASSERT_EQ(ink(), 0);
    draw_viewbackground(dc);
    EXPECT_EQ(plan_bgrebuilds, n + 1);
    EXPECT_GT(ink(), 100);
    struct Change {
        const char *what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"placement", [] { plan_bgcache.dirty = 1; }},
        {"colour", [] { screen = 7; }},
        {"world window", [] {
             VIEWWIN w;
             get_worldwindow(&w);
             w.xmax += 10.0;
             set_worldwindow(&w.xmax, &w.ymax, &w.xmin, &w.ymin);
         }},
        {"rectangle", [] { draw_right = draw_bottom = 99; }},
    };
    // The changes add up, as none is undone before the next. Each must cause exactly one rebuild:
    // the first draw makes it and the second finds the cache current.
    for (const Change &c : changes) {
        int before = plan_bgrebuilds;
        c.make();
        draw_viewbackground(dc);
        EXPECT_EQ(plan_bgrebuilds, before + 1) << c.what;
        draw_viewbackground(dc);
        EXPECT_EQ(plan_bgrebuilds, before + 1) << c.what;
    }
    // TearDown restores the draw rectangle but not this global.
    screen = kept_screen;
}

#include "import/ccitt.h"
#include "import/tiff.h"
#include "platform/testdrv.h"
#include "tests/import/tiff_pbm.h"

namespace {

int distinct_bitmaps()
{
    std::vector<HBITMAP> seen;
    for (const PLANTILE *t = plan_image.tiles; t; t = t->next)
        if (std::find(seen.begin(), seen.end(), t->bitmap) == seen.end()) seen.push_back(t->bitmap);
    return (int)seen.size();
}

}  // namespace

// A file of a few hundred bytes declaring 32766 x 131064 pixels and holding
// no data: loading, drawing and turning it cost what it holds, not what it
// declares. Drawing reads one pixel of each tile without ink; the tiles share
// one bitmap per size however they are turned.
TEST_F(PlanDraw, AHugeDeclaredPictureWithoutDataCostsItsTilesNotItsRows)
{
    std::vector<uint8_t> bytes = declared_huge_tiff();
    EXPECT_LT(bytes.size(), 200u);
    if (!mode_tree) {
        ASSERT_EQ(generate_huffmantree(), 1);
    }
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    ASSERT_EQ(load_tiff(write_temp("declared-huge.tif", bytes).c_str(), &plan_image), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    ASSERT_EQ(plan_image.width, 32766);
    ASSERT_EQ(plan_image.height, 131064);
    int tiles = 0;
    for (const PLANTILE *p = plan_image.tiles; p; p = p->next) {
        tiles++;
        EXPECT_TRUE(plan_iswhite(p));
    }
    // 32766 / 512 rounds up to 64 columns, the last 510 wide, and 131064 / 512 to 256 rows, the
    // last 504 high. Full tiles, the two edges and the corner make four sizes, hence the limit of
    // four bitmaps.
    EXPECT_EQ(tiles, 64 * 256);
    EXPECT_LE(distinct_bitmaps(), 4);
    plan_place = PLANPLACE{100.0 + 32766, 100.0 + 131064, 100.0, 100.0, 0.0, 0.0};
    uint64_t before = plan_drawn_pixels;
    draw_into(400);
    // At most 16384 pixels read, against more than four thousand million declared.
    EXPECT_LE(plan_drawn_pixels - before, (uint64_t)tiles);
    for (int code : {1, 2, 3}) {
        ASSERT_EQ(rotate_tiffbmps(code), 1) << code;
        EXPECT_LE(distinct_bitmaps(), 4) << code;
        // Codes 1 and 2 exchange width and height, while 3 keeps them. Both minimums are 100, so
        // swapping the maximums is enough to turn the placement along with the image.
        if (code != 3) std::swap(plan_place.xmax, plan_place.ymax);
        before = plan_drawn_pixels;
        set_worldwindow(&plan_place.xmax, &plan_place.ymax, &plan_place.xmin, &plan_place.ymin);
        EXPECT_EQ(draw_planimage(dc), 1);
        EXPECT_LE(plan_drawn_pixels - before, (uint64_t)tiles) << code;
    }
    // and it shows white
    for (int y = 0; y < size; y += 37)
        for (int x = 0; x < size; x += 37) EXPECT_FALSE(black(x, y));
}
