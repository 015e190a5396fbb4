// The DXF underlay's snap points and the preview placement, on lists built
// from raw DXF values (world = DXF negated at scale 1).
#include <cmath>
#include <gtest/gtest.h>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "services/scale.h"
#include "tests/import/dxf_testutil.h"

namespace {

// Checks two functions on small hand-built underlay lists: find_dxfsnappoint, which picks a point
// inside a search box, and position_dxfimage in its preview form. The fixture fixes the scale and
// empties the global dxf_list around each test, its helpers add entities in raw DXF values, and
// the tests ask in world values, where the signs are turned: a circle at (-100, -100) is looked
// for at (100, 100).
struct DxfSnap : ::testing::Test {
    void SetUp() override
    {
        DXFTESTSET set;
        dxf_setup(set);
        // Set after dxf_setup, which applies the scales of the test set (1.0 here) and would
        // overwrite these. With both at 10 the factor dpsqr / import_scale is 1.
        dpsqr = 10.0;
        import_scale = 10.0;  // world = DXF negated
        free_dxflist();
        dxf_shown = 1;
    }
    void TearDown() override
    {
        free_dxflist();
        dxf_shown = 0;
    }
    // A DXF line from (x1, y1) to (x2, y2) in DXF values.
    static void line(double x1, double y1, double x2, double y2)
    {
        double xs[2] = {x1, x2}, ys[2] = {y1, y2}, b[2] = {0, 0};
        ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 2, b, nullptr), 1);
    }
    static void circle(double x, double y, double r)
    {
        double xs[2] = {x, r}, ys[2] = {y, 0};
        ASSERT_EQ(addto_dxflist(DXF_CIRCLE, xs, ys, 1, nullptr, nullptr), 1);
    }
    // The point found in a box of half-side h around world (x, y).
    static int snap(double x, double y, pnt *out, double h = 0.5, int mode = 0, pnt *out2 = nullptr)
    {
        pnt min = {x - h, y - h}, max = {x + h, y + h}, dummy;
        return find_dxfsnappoint(&min, &max, out, out2 ? out2 : &dummy, mode);
    }
};

TEST_F(DxfSnap, QuadrantPointsOnlyOnCirclesWiderThanAFoot)
{
    // This circle is 8 units across, less than the 10 of a foot, so its quadrants at (104, 100)
    // and (100, 104) give nothing. The next one is 12 across and offers them.
    circle(-100, -100, 4);  // 0.4 ft at dpsqr 10
    circle(-200, -200, 6);  // 0.6 ft
    pnt p;
    EXPECT_EQ(snap(104, 100, &p), 0);
    EXPECT_EQ(snap(100, 104, &p), 0);
    ASSERT_EQ(snap(206, 200, &p), 1);
    EXPECT_DOUBLE_EQ(p.x, 206);
    EXPECT_DOUBLE_EQ(p.y, 200);
    ASSERT_EQ(snap(200, 194, &p), 1);
    EXPECT_DOUBLE_EQ(p.y, 194);
    ASSERT_EQ(snap(100, 100, &p), 1);  // the centre always
    EXPECT_DOUBLE_EQ(p.x, 100);
}

TEST_F(DxfSnap, ArcAcrossZeroHasItsMiddleAtZeroDegrees)
{
    // An arc is packed as centre, radius and start angle in xs and the end angle in ys[2]: here
    // radius 50 from 350 to 10 degrees. A plain mean of the angles would be 180, on the far side.
    double xs[3] = {0, 50, 350}, ys[3] = {0, 0, 10};
    ASSERT_EQ(addto_dxflist(DXF_ARC, xs, ys, 1, nullptr, nullptr), 1);
    pnt c = {0, 0}, zero, p;
    ma_polarpnt(&zero, &c, 50, 0);
    ASSERT_EQ(snap(zero.x, zero.y, &p), 1);
    EXPECT_NEAR(p.x, zero.x, 1e-9);
    EXPECT_NEAR(p.y, zero.y, 1e-9);
}

TEST_F(DxfSnap, CrossingLinesGiveTheirIntersectionWhenNoEndIsInTheBox)
{
    // In world values the lines run (0, 0) to (100, 100) and (100, 0) to (0, 100), so they cross
    // at (50, 50), far from the ends.
    line(0, 0, -100, -100);
    line(-100, 0, 0, -100);
    pnt p;
    ASSERT_EQ(snap(50, 50, &p, 2), 1);
    EXPECT_NEAR(p.x, 50, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_EQ(snap(20, 50, &p, 2), 0);  // on neither line
}

TEST_F(DxfSnap, TextsGiveNoPointAndModeOneGivesALinesEnds)
{
    double xs[2] = {-10, 2}, ys[2] = {-10, 0};
    ASSERT_EQ(addto_dxflist(DXF_TEXT, xs, ys, 1, nullptr, "NOTE"), 1);
    line(-30, -20, -90, -20);
    pnt p, q;
    EXPECT_EQ(snap(10, 10, &p), 0);
    ASSERT_EQ(snap(60, 20, &p, 0.5, 1, &q), 1);
    EXPECT_DOUBLE_EQ(p.x, 30);
    EXPECT_DOUBLE_EQ(q.x, 90);
    EXPECT_DOUBLE_EQ(q.y, 20);
    // Hidden, the underlay offers nothing.
    dxf_shown = 0;
    EXPECT_EQ(snap(60, 20, &p, 0.5, 1, &q), 0);
    EXPECT_EQ(snap(30, 20, &p), 0);
}

TEST_F(DxfSnap, PreviewPutsASinglePointInTheMiddleOfTheSquare)
{
    double xs[1] = {-7}, ys[1] = {-3};
    ASSERT_EQ(addto_dxflist(DXF_POINT, xs, ys, 1, nullptr, nullptr), 1);
    double o[4] = {-1, -1, -1, -1};
    // The last argument shifts the 10000-unit square: a lone point lands at 100000 + 10000 / 2 =
    // 105000 on both axes.
    position_dxfimage(nullptr, 1, &o[0], &o[1], &o[2], &o[3], 100000);
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(o[3], 10000);
    EXPECT_DOUBLE_EQ(dxf_list.head->x1, 105000);
    EXPECT_DOUBLE_EQ(dxf_list.head->y1, 105000);
}

TEST_F(DxfSnap, PreviewFitsTheLongerSideIntoTheSquare)
{
    // The 200 side fills 10000, a factor of 50. The 100 side becomes 5000 and is centred: (10000 -
    // 5000) / 2 = 2500, up to 7500.
    line(0, 0, -200, -100);  // world 0..200 by 0..100
    double o[4];
    position_dxfimage(nullptr, 1, &o[0], &o[1], &o[2], &o[3], 0);
    const DXFENT *e = dxf_list.head;
    EXPECT_DOUBLE_EQ(e->x1, 0);
    EXPECT_DOUBLE_EQ(e->y1, 2500);
    EXPECT_DOUBLE_EQ(e->x2, 10000);
    EXPECT_DOUBLE_EQ(e->y2, 7500);
}

}  // namespace
