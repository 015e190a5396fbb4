/*
 * Pins the results of the plane geometry helpers to worked coordinates, including their clamped
 * slopes, tolerances and return codes. Angles are in degrees and follow a mirrored plane: 0 points
 * toward smaller x and 90 toward smaller y, which explains the signs expected throughout. The
 * tests share two globals, pick_tol and exact_slope, and the message box record, so the fixture
 * resets them around each test. Most tests walk a table of cases, and several also check what
 * happens to the output point when a call returns 0.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "platform/testdrv.h"
#include "services/scale.h"

namespace {

// Message boxes are answered at once and recorded; each test starts with
// an empty record and the default tolerance.
class Geometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        pick_tol = 1.0;
        exact_slope = 0;
    }
    // SetUp covers only the tests of this fixture. Restoring the globals here as well keeps a
    // pick_tol of 32 or a set exact_slope from reaching a test of another fixture in the same
    // process.
    void TearDown() override
    {
        pick_tol = 1.0;
        exact_slope = 0;
    }
    // Returns the texts in log order, so comparing with an expected list also catches a surplus
    // box.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> out;
        for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
        return out;
    }
};

TEST_F(Geometry, AngleTable)
{
    struct Case {
        pnt a, b;
        double angle;
    } cases[] = {
        {{3, 3}, {3, 3}, 270},     // equal points
        {{10, 5}, {0, 5}, 0},      // smaller world x lies to the right
        {{0, 5}, {10, 5}, 180},
        {{0, 5}, {0, 0}, 90},
        {{0, 0}, {0, 5}, 270},
        {{10, 10}, {0, 0}, 45},
        {{0, 0}, {10, 10}, 225},
        {{0, 10}, {10, 0}, 135},
        {{10, 0}, {0, 10}, 315},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(ma_angle(&c.a, &c.b), c.angle, 1e-7) << c.a.x << "," << c.a.y;
        double v = ma_angle(&c.a, &c.b);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 360.0);
    }
    // the program's own radians-to-degrees factor shows in the 9th digit
    pnt a{10, 10}, b{0, 0};
    // The factor is 180 / 3.141592653. The cut-off pi raises 45 by about 8.4e-9, far more than the
    // 1e-12 allowed here, so switching to a full-precision pi fails this line.
    EXPECT_NEAR(ma_angle(&a, &b), 45.000000008448183, 1e-12);
}

TEST_F(Geometry, PolarPointRoundTrip)
{
    pnt from{100, 100}, out{};
    ma_polarpnt(&out, &from, 10, 90);
    EXPECT_NEAR(out.x, 100, 1e-7);
    EXPECT_DOUBLE_EQ(out.y, 90);
    for (double a : {0.0, 17.5, 45.0, 133.0, 180.0, 211.0, 300.0, 359.0}) {
        ma_polarpnt(&out, &from, 50, a);
        EXPECT_NEAR(ma_angle(&from, &out), a, 1e-6) << a;
        EXPECT_NEAR(ma_dist(&from, &out), 50, 1e-9);
    }
    // output may be the input point itself
    pnt p{0, 0};
    ma_polarpnt(&p, &p, 10, 0);
    EXPECT_DOUBLE_EQ(p.x, -10);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

TEST_F(Geometry, DistanceAndProjection)
{
    pnt a{0, 0}, b{3, 4};
    EXPECT_DOUBLE_EQ(ma_dist(&a, &b), 5);
    pnt c{-10, 0};  // 10 to the right of a on the screen
    // The length is signed: the step from a to c is (-10, 0) and direction 0 is (-1, 0), giving
    // 10, while the opposite direction gives -10.
    EXPECT_NEAR(ma_projlen(&a, &c, 0), 10, 1e-9);
    EXPECT_NEAR(ma_projlen(&a, &c, 180), -10, 1e-9);
    EXPECT_NEAR(ma_projlen(&a, &c, 90), 0, 1e-7);
}

TEST_F(Geometry, SlopeClampsAndExactFlag)
{
    pnt o{0, 0}, steep{1, 150}, flat{1000, 5}, edge{100, 1}, vert{0, 7};
    // Without exact_slope a slope of 150 becomes 100000.9, the same value a vertical line gets,
    // and 5 / 1000 = 0.005 drops to 0. With the flag set only the vertical case keeps the
    // substitute.
    EXPECT_DOUBLE_EQ(ma_slope(&o, &steep), 100000.9);
    EXPECT_DOUBLE_EQ(ma_slope(&o, &flat), 0.0);
    EXPECT_DOUBLE_EQ(ma_slope(&o, &edge), 0.01);  // 0.01 itself is kept
    EXPECT_DOUBLE_EQ(ma_slope(&o, &vert), 100000.9);
    exact_slope = 1;
    EXPECT_DOUBLE_EQ(ma_slope(&o, &steep), 150.0);
    EXPECT_DOUBLE_EQ(ma_slope(&o, &flat), 0.005);
    EXPECT_DOUBLE_EQ(ma_slope(&o, &vert), 100000.9);
}

TEST_F(Geometry, AngleSlopeAndAtan)
{
    struct Case {
        double angle, slope;
    } cases[] = {{90, 100000.9}, {89.5, 100000.9}, {270.5, 100000.9}, {0.5, 0},   {359.5, 0},
                 {180, 0},       {179.5, 0},        {-5, 0},          {400, 0}};
    // The steep value carries no sign: 270.5 gives +100000.9 although its tangent is about -115.
    // Angles outside 0 to 360 are not wrapped but give 0, so 400 does not behave like 40.
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(ma_angleslope(c.angle), c.slope) << c.angle;
    EXPECT_NEAR(ma_angleslope(45), 1.0, 1e-8);
    EXPECT_NEAR(ma_angleslope(135), -1.0, 1e-8);
    EXPECT_NEAR(ma_atandeg(1.0), 45.0, 1e-7);
    EXPECT_NEAR(ma_atandeg(-1.0), -45.0, 1e-7);
    pnt p{2, 7};
    EXPECT_DOUBLE_EQ(ma_intercept(&p, 3), 1.0);
}

TEST_F(Geometry, DpointCrossingAndDivideByZero)
{
    pnt out{-5, -6};
    // The arguments are slope and intercept of each line: y = x and y = -x + 10 meet at x = 10 / 2
    // = 5.
    EXPECT_EQ(ma_dpoint(&out, 1, 0, -1, 10), 0);
    EXPECT_DOUBLE_EQ(out.x, 5);
    EXPECT_DOUBLE_EQ(out.y, 5);
    EXPECT_TRUE(messages().empty());

    out = {-5, -6};
    // Equal slopes make the divisor zero. The call then returns 33, leaves the point alone and
    // raises one message box.
    EXPECT_EQ(ma_dpoint(&out, 2, 0, 2, 10), 33);
    EXPECT_DOUBLE_EQ(out.x, -5);
    EXPECT_DOUBLE_EQ(out.y, -6);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(ma_dpoint): Divide By Zero."});
}

TEST_F(Geometry, DcrossCases)
{
    struct Case {
        const char *what;
        pnt a1, a2, b1, b2;
        int result;
        pnt at;
    } cases[] = {
        {"horizontal x vertical", {0, 5}, {10, 5}, {3, 0}, {3, 10}, 1, {3, 5}},
        {"vertical x horizontal", {3, 0}, {3, 10}, {0, 5}, {10, 5}, 1, {3, 5}},
        {"horizontal x sloped", {0, 5}, {10, 5}, {0, 0}, {10, 10}, 1, {5, 5}},
        {"vertical x sloped", {5, 0}, {5, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
        {"sloped x horizontal", {0, 0}, {10, 10}, {0, 4}, {10, 4}, 1, {4, 4}},
        {"sloped x vertical", {0, 0}, {10, 10}, {6, 0}, {6, 10}, 1, {6, 6}},
        {"two sloped", {0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
        // crossing lies 0.5 past the end of a, inside the pick tolerance
        {"just past an end", {0, 5}, {2.5, 5}, {3, 0}, {3, 10}, 1, {3, 5}},
        {"just past, beyond tolerance", {0, 5}, {1.9, 5}, {3, 0}, {3, 10}, 0, {3, 5}},
        {"sloped, crossing off both", {0, 0}, {1, 1}, {10, 0}, {9, 1}, 0, {5, 5}},
    };
    // The crossing of the two infinite lines is written even when the result is 0, so the point is
    // checked for every case. Result 1 needs the crossing to be on both segments within pick_tol:
    // an end at 2.5 is 0.5 short of x = 3 and passes, one at 1.9 is 1.1 short and fails.
    for (const Case &c : cases) {
        pnt out{-99, -99};
        EXPECT_EQ(ma_dcross(&out, &c.a1, &c.a2, &c.b1, &c.b2), c.result) << c.what;
        EXPECT_NEAR(out.x, c.at.x, 1e-9) << c.what;
        EXPECT_NEAR(out.y, c.at.y, 1e-9) << c.what;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Geometry, DcrossMayWriteOverAnEndPoint)
{
    pnt a1{0, 5}, a2{10, 5}, b1{3, 0}, b2{3, 10};
    EXPECT_EQ(ma_dcross(&a2, &a1, &a2, &b1, &b2), 1);
    EXPECT_DOUBLE_EQ(a2.x, 3);
    EXPECT_DOUBLE_EQ(a2.y, 5);
    pnt c1{0, 0}, c2{2, 2}, d1{10, 0}, d2{0, 10};  // crossing (5, 5) lies off c
    // The ends must be judged before the output is stored. If c2 became (5, 5) first, the crossing
    // would lie on the changed segment and the result would be 1.
    EXPECT_EQ(ma_dcross(&c2, &c1, &c2, &d1, &d2), 0);
    EXPECT_DOUBLE_EQ(c2.x, 5);
}

TEST_F(Geometry, DcrossParallelIsSilent)
{
    struct Case {
        pnt a1, a2, b1, b2;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 5}, {10, 15}},          // parallel sloped
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}},            // both horizontal
        {{0, 0}, {0, 10}, {5, 0}, {5, 10}},            // both vertical
        {{0, 0}, {1, 200}, {5, 0}, {6, 300}},          // both steeper than 100
    };
    // Here the output stays untouched, unlike a crossing that merely lies off the segments. The
    // last pair has slopes 200 and 300, which differ, but both clamp to 100000.9 and so count as
    // parallel. The divide-by-zero box of ma_dpoint must not appear.
    for (const Case &c : cases) {
        pnt out{-99, -99};
        EXPECT_EQ(ma_dcross(&out, &c.a1, &c.a2, &c.b1, &c.b2), 0);
        EXPECT_DOUBLE_EQ(out.x, -99);
        EXPECT_DOUBLE_EQ(out.y, -99);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(Geometry, SegmentBoxAndOnSegment)
{
    pnt a{0, 0}, b{100, 0};
    pnt on{50, pick_tol}, before{-2 * pick_tol, 0}, edge{-pick_tol, 0};
    EXPECT_EQ(ma_ptonseg(&a, &on, &b), 1);
    EXPECT_EQ(ma_ptonseg(&a, &before, &b), 0);
    // A point exactly one tolerance before the end still counts; the limit is inclusive.
    EXPECT_EQ(ma_ptinsegbox(&a, &edge, &b), 1);
    EXPECT_EQ(ma_ptinsegbox(&a, &before, &b), 0);

    // vertical segment
    pnt v1{5, 0}, v2{5, 100}, nearv{5.9, 40}, offv{6.5, 40};
    // Vertical segments go by plain distance: 0.9 is within 1, whereas a raw cross product would
    // be 0.9 * 100 = 90 and fail.
    EXPECT_EQ(ma_ptonseg(&v1, &nearv, &v2), 1);
    EXPECT_EQ(ma_ptonseg(&v1, &offv, &v2), 0);

    // sloped segment of length 1000: the raw cross product is compared with
    // the tolerance, so half a tolerance of perpendicular distance is too far
    pnt s1{0, 0}, s2{600, 800};
    pnt mid{300, 400};
    EXPECT_EQ(ma_ptonseg(&s1, &mid, &s2), 1);
    pnt off;
    ma_polarpnt(&off, &mid, pick_tol / 2, ma_angle(&s1, &s2) + 90);
    EXPECT_EQ(ma_ptonseg(&s1, &off, &s2), 0);
    // Cross product is distance times length, so 0.0005 * 1000 = 0.5 passes where 0.5 * 1000 = 500
    // did not. The band accepted around a sloped segment narrows as the segment gets longer.
    ma_polarpnt(&off, &mid, pick_tol / 2000, ma_angle(&s1, &s2) + 90);
    EXPECT_EQ(ma_ptonseg(&s1, &off, &s2), 1);

    // the tolerance follows the project scale
    pick_tol = 32;
    pnt far{50, 30};
    EXPECT_EQ(ma_ptonseg(&a, &far, &b), 1);
}

TEST_F(Geometry, PointEqualSideAndCollinear)
{
    pnt a{10, 10}, b{11, 9}, c{11.5, 10};
    // Each axis is compared on its own: b is 1 away in both x and y and matches, although its
    // straight distance is about 1.41.
    EXPECT_EQ(ma_ptequal(&a, &b), 1);
    EXPECT_EQ(ma_ptequal(&a, &c), 0);

    pnt l1{0, 0}, l2{10, 0}, up{5, 5}, down{5, -5}, onl{20, 0};
    EXPECT_EQ(ma_sideofline(&up, &l1, &l2), 2);
    EXPECT_EQ(ma_sideofline(&down, &l1, &l2), 1);
    // The line is taken as infinite, so a point beyond l2 still gives 0.
    EXPECT_EQ(ma_sideofline(&onl, &l1, &l2), 0);

    // A line this flat (slope 0.005) is treated as level. At x = 50 its true height is 0.25, yet
    // 0.1 is accepted and 0.2 refused.
    pnt h1{0, 0}, h2{10, 0.05}, p1{50, 0.1}, p2{50, 0.2};
    EXPECT_EQ(ma_collinear(&p1, &h1, &h2), 1);
    EXPECT_EQ(ma_collinear(&p2, &h1, &h2), 0);
    pnt d1{0, 0}, d2{10, 10}, q1{20, 20}, q2{20, 21};
    EXPECT_EQ(ma_collinear(&q1, &d1, &d2), 1);
    EXPECT_EQ(ma_collinear(&q2, &d1, &d2), 0);

    EXPECT_EQ(ma_near(1.0, 1.5, 0.5), 1);
    EXPECT_EQ(ma_near(1.0, 1.6, 0.5), 0);
    EXPECT_EQ(ma_near01(0.5, 0.6), 1);
    EXPECT_EQ(ma_near01(1.0, 1.2), 0);
}

TEST_F(Geometry, AngleArithmetic)
{
    // Near 360 the one-degree tolerance does not apply evenly: 359.95 matches 0.5, but 359.5 and
    // 0.2, only 0.7 apart, do not.
    EXPECT_EQ(ma_angleeq(359.95, 0.5), 1);
    EXPECT_EQ(ma_angleeq(359.5, 0.2), 0);
    EXPECT_EQ(ma_angleeq(45, 46), 1);
    EXPECT_EQ(ma_angleeq(45, 46.5), 0);
    // The middle is taken across zero; the plain mean (350 + 10) / 2 = 180 would point the
    // opposite way.
    EXPECT_DOUBLE_EQ(ma_midangle(350, 10), 0);
    EXPECT_DOUBLE_EQ(ma_midangle(10, 50), 30);
    // Negative angles keep their sign, so a caller that needs 0 to 360 has to add the turn itself.
    EXPECT_DOUBLE_EQ(ma_mod360(-30), -30);
    EXPECT_DOUBLE_EQ(ma_mod360(370), 10);
    EXPECT_DOUBLE_EQ(ma_mod360(720), 0);
    EXPECT_DOUBLE_EQ(ma_oppangle(270), 90);
    EXPECT_DOUBLE_EQ(ma_oppangle(90), 270);
    // Same direction means strictly less than 90 degrees apart, measured across zero too: 350 and
    // 20 differ by 30.
    EXPECT_EQ(ma_samedir(0, 90), 0);
    EXPECT_EQ(ma_samedir(0, 270), 0);
    EXPECT_EQ(ma_samedir(0, 89.9), 1);
    EXPECT_EQ(ma_samedir(350, 20), 1);
    EXPECT_EQ(ma_samedir(0, 180), 0);
}

TEST_F(Geometry, RayEnd)
{
    struct Case {
        pnt from;
        double angle;
        pnt end;
    } cases[] = {
        {{100, 100}, 0.5, {0, 100}},
        {{100, 100}, 359.5, {0, 100}},
        {{100, 100}, 180.5, {15000, 100}},
        {{100, 100}, 90.5, {100, 0}},
        {{100, 100}, 270.5, {100, 10000}},
        {{100, 100}, 45, {0, 0}},  // up and right: toward smaller x and y
        {{100, 100}, 135, {200, 0}},
        {{100, 100}, 225, {10000, 10000}},
        {{100, 100}, 315, {-9800, 10000}},
    };
    // Rays half a degree off an axis are snapped to it, keeping the other coordinate exact. Sloped
    // rays run to y = 0 or y = 10000, and x may leave the drawing: at 315 it travels 9900 down and
    // ends at 100 - 9900 = -9800.
    for (const Case &c : cases) {
        pnt out{};
        ma_rayend(&c.from, c.angle, &out);
        EXPECT_NEAR(out.x, c.end.x, 1e-4) << c.angle;
        EXPECT_NEAR(out.y, c.end.y, 1e-4) << c.angle;
    }
    // a nearly flat ray runs out of the x range and ends on a side
    pnt from{100, 1000}, out{};
    // Reaching y = 0 from here would put x near -57200, so the ray is cut at x = 0 instead. From y
    // = 100 the same angle gives only about -5600, which is kept.
    ma_rayend(&from, 1.0001, &out);
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_NEAR(out.y, 1000 - std::tan(1.0001 * 3.141592653 / 180) * 100, 1e-9);
    ma_rayend(&from, 178.9999, &out);
    EXPECT_DOUBLE_EQ(out.x, 15000);
    // within the x range the ray ends on the top edge even far outside
    // the drawing
    pnt low{100, 100};
    ma_rayend(&low, 1.0001, &out);
    EXPECT_NEAR(out.x, 100 - 100 / std::tan(1.0001 * 3.141592653 / 180), 1e-6);
    EXPECT_DOUBLE_EQ(out.y, 0);
    // the output may be the start point itself
    pnt p{100, 100};
    ma_rayend(&p, 90, &p);
    EXPECT_DOUBLE_EQ(p.x, 100);
    EXPECT_DOUBLE_EQ(p.y, 0);
}

TEST_F(Geometry, ArcExtentGrowsOnlyOnBulgeSide)
{
    pnt s{0, 10}, c{10, 10}, e{20, 10};
    double minx, miny, maxx, maxy;
    // direction 2 bulges toward smaller y
    ma_arcextent(s, c, e, 2, &minx, &miny, &maxx, &maxy, 1);
    EXPECT_DOUBLE_EQ(minx, 0);
    EXPECT_DOUBLE_EQ(maxx, 20);
    EXPECT_DOUBLE_EQ(miny, 0);
    EXPECT_DOUBLE_EQ(maxy, 10);
    ma_arcextent(s, c, e, 3, &minx, &miny, &maxx, &maxy, 1);
    EXPECT_DOUBLE_EQ(miny, 10);
    EXPECT_DOUBLE_EQ(maxy, 20);
    // without all, extremes on or below a zero coordinate are skipped
    ma_arcextent(s, c, e, 2, &minx, &miny, &maxx, &maxy, 0);
    EXPECT_DOUBLE_EQ(miny, 10);
    EXPECT_DOUBLE_EQ(maxy, 10);

    // from (110, 100) to (100, 110) about (100, 100): direction 2 is the
    // quarter arc, direction 3 the three-quarter arc round the centre
    pnt qs{110, 100}, qc{100, 100}, qe{100, 110};
    // The quarter arc touches its extremes only at its own ends, so the box is that of the ends.
    // The three-quarter arc also passes (90, 100) and (100, 90), which lowers both minimums to 90.
    ma_arcextent(qs, qc, qe, 2, &minx, &miny, &maxx, &maxy, 0);
    EXPECT_DOUBLE_EQ(minx, 100);
    EXPECT_DOUBLE_EQ(miny, 100);
    EXPECT_DOUBLE_EQ(maxx, 110);
    EXPECT_DOUBLE_EQ(maxy, 110);
    ma_arcextent(qs, qc, qe, 3, &minx, &miny, &maxx, &maxy, 0);
    EXPECT_DOUBLE_EQ(minx, 90);
    EXPECT_DOUBLE_EQ(miny, 90);
    EXPECT_DOUBLE_EQ(maxx, 110);
    EXPECT_DOUBLE_EQ(maxy, 110);
}

TEST_F(Geometry, CopyAndSwap)
{
    pnt a{1, 2}, b{3, 4};
    EXPECT_EQ(copy_pnt(&a, &b), &a);
    EXPECT_DOUBLE_EQ(a.x, 3);
    EXPECT_DOUBLE_EQ(a.y, 4);
    // The copy left both points equal, and swapping equal points would prove nothing.
    a = {1, 2};
    swap_pnt(&a, &b);
    EXPECT_DOUBLE_EQ(a.x, 3);
    EXPECT_DOUBLE_EQ(b.y, 2);
}

}  // namespace
