#include <gtest/gtest.h>

#include "model/arcs.h"
#include "platform/testdrv.h"
#include "services/scale.h"

namespace {

class Arcs : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        pick_tol = 1.0;
    }
    void TearDown() override { EXPECT_TRUE(td_msgbox_log().empty()); }

    // the half circle from (0, 10) to (20, 10) about (10, 10)
    pnt start{0, 10}, centre{10, 10}, end{20, 10};
    pnt dir2{-2, 2}, dir3{-2, 3};
};

TEST_F(Arcs, CentreFromThreePoints)
{
    pnt out{-1, -1};
    pnt a{0, 0}, b{10, 10}, c{20, 0};
    EXPECT_EQ(arc_centre3p(&out, &a, &b, &c), 1);
    EXPECT_NEAR(out.x, 10, 1e-4);
    EXPECT_NEAR(out.y, 0, 1e-9);

    // vertical chord p1-p3
    pnt d{0, 0}, e{5, 5}, f{0, 10};
    EXPECT_EQ(arc_centre3p(&out, &d, &e, &f), 1);
    EXPECT_NEAR(out.x, 0, 1e-4);
    EXPECT_NEAR(out.y, 5, 1e-4);

    // a general circle: centre (3, -2), radius 5
    pnt g{8, -2}, h{3, 3}, i{0, 2};
    EXPECT_EQ(arc_centre3p(&out, &g, &h, &i), 1);
    EXPECT_NEAR(out.x, 3, 1e-9);
    EXPECT_NEAR(out.y, -2, 1e-9);

    pnt keep{-7, -7};
    out = keep;
    pnt l1{0, 0}, l2{5, 5}, l3{10, 10};
    EXPECT_EQ(arc_centre3p(&out, &l1, &l2, &l3), 0);
    EXPECT_DOUBLE_EQ(out.x, -7);
    EXPECT_DOUBLE_EQ(out.y, -7);
}

TEST_F(Arcs, RadiusOfDegenerateArcLeavesOutputs)
{
    double r1 = -1, r2 = -2;
    EXPECT_EQ(arc_radius(&start, &centre, &end, &r1, &r2), 1);
    EXPECT_DOUBLE_EQ(r1, 10);
    EXPECT_DOUBLE_EQ(r2, 10);
    r1 = -1, r2 = -2;
    pnt near_start{0.5, 10.5};
    EXPECT_EQ(arc_radius(&start, &near_start, &end, &r1, &r2), 0);
    EXPECT_EQ(arc_radius(&start, &centre, &start, &r1, &r2), 0);
    EXPECT_DOUBLE_EQ(r1, -1);
    EXPECT_DOUBLE_EQ(r2, -2);
}

TEST_F(Arcs, MidpointAndBulgeSide)
{
    pnt mid{};
    arc_midpnt(&mid, start, centre, end, 0);  // direction 2
    EXPECT_NEAR(mid.x, 10, 1e-7);
    EXPECT_NEAR(mid.y, 0, 1e-9);
    arc_midpnt(&mid, start, centre, end, 1);  // direction 3
    EXPECT_NEAR(mid.x, 10, 1e-7);
    EXPECT_NEAR(mid.y, 20, 1e-9);

    pnt above{10, 2}, below{10, 18}, on{5, 10};
    EXPECT_EQ(arc_sameside(start, end, 2, above), 1);
    EXPECT_EQ(arc_sameside(start, end, 2, below), 0);
    EXPECT_EQ(arc_sameside(start, end, 3, below), 1);
    EXPECT_EQ(arc_sameside(start, end, 3, above), 0);
    EXPECT_EQ(arc_sameside(start, end, 2, on), 1);
    EXPECT_EQ(arc_sameside(start, end, 3, on), 1);
}

TEST_F(Arcs, SegmentCrossingTable)
{
    struct Case {
        const char *what;
        pnt l1, l2;
        int dir;
        int result;
        pnt at;
    } cases[] = {
        // the candidate (10, 20) lies off the direction-2 arc
        {"vertical through both", {10, -5}, {10, 25}, 2, 1, {10, 0}},
        {"vertical from below", {10, 25}, {10, -5}, 2, 1, {10, 0}},
        {"vertical, direction 3", {10, -5}, {10, 25}, 3, 1, {10, 20}},
        {"vertical, stops short", {10, -5}, {10, -1}, 2, 0, {}},
        {"vertical outside", {25, -5}, {25, 25}, 2, 0, {}},
        {"horizontal", {-5, 4}, {25, 4}, 2, 1, {2, 4}},
        {"horizontal from the right", {25, 4}, {-5, 4}, 2, 1, {18, 4}},
        {"horizontal off the arc", {-5, 16}, {25, 16}, 2, 0, {}},
        {"sloped", {0, -10}, {20, 10}, 2, 1, {10, 0}},
        {"sloped misses circle", {0, -10}, {10, -30}, 2, 0, {}},
    };
    for (const Case &c : cases) {
        pnt out{-99, -99};
        pnt *m = c.dir == 3 ? &dir3 : &dir2;
        EXPECT_EQ(e_inter(&out, &c.l1, &c.l2, &start, &centre, &end, m), c.result) << c.what;
        if (c.result) {
            EXPECT_NEAR(out.x, c.at.x, 1e-7) << c.what;
            EXPECT_NEAR(out.y, c.at.y, 1e-7) << c.what;
        }
        pnt out2{-99, -99};
        EXPECT_EQ(ma_arccross(&out2, &c.l1, &c.l2, &start, &centre, &end, m), c.result) << c.what;
        if (c.result) {
            EXPECT_NEAR(out2.x, c.at.x, 1e-7) << c.what;
            EXPECT_NEAR(out2.y, c.at.y, 1e-7) << c.what;
        }
    }
    // a degenerate arc crosses nothing
    pnt out{}, l1{10, -5}, l2{10, 25};
    EXPECT_EQ(e_inter(&out, &l1, &l2, &start, &start, &end, &dir2), 0);
}

TEST_F(Arcs, LineEndOnCircleCountsOnlyAsArcEnd)
{
    // l1 is the arc's start: excluded by the crossing, kept as an arc end
    pnt l1{0, 10}, l2{0, 30}, out{};
    EXPECT_EQ(e_inter(&out, &l1, &l2, &start, &centre, &end, &dir2), 0);
    EXPECT_EQ(ma_arccross(&out, &l1, &l2, &start, &centre, &end, &dir2), 1);
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_DOUBLE_EQ(out.y, 10);
}

TEST_F(Arcs, ArcEndsOnTheSegment)
{
    // the chord line holds both ends: the one nearer l1 wins
    pnt l1{25, 10}, l2{-5, 10}, out{};
    EXPECT_EQ(ma_arccross(&out, &l1, &l2, &start, &centre, &end, &dir2), 1);
    EXPECT_DOUBLE_EQ(out.x, 20);
    EXPECT_DOUBLE_EQ(out.y, 10);

    // one end on the segment and a crossing nearer l1 than that end
    pnt a1{10, -5}, a2{0, 10};  // ends at the arc start, crosses the arc
    EXPECT_EQ(ma_arccross(&out, &a1, &a2, &start, &centre, &end, &dir2), 1);
    EXPECT_LT(ma_dist(&a1, &out), ma_dist(&a1, &start));
    // from the other side the arc end comes first
    EXPECT_EQ(ma_arccross(&out, &a2, &a1, &start, &centre, &end, &dir2), 1);
    EXPECT_DOUBLE_EQ(out.x, 0);
    EXPECT_DOUBLE_EQ(out.y, 10);
}

TEST_F(Arcs, TouchingLineWithinTolerance)
{
    // the line passes half a tolerance outside the top of the arc: only
    // the touching test finds it
    pnt l1{0, -0.5}, l2{20, -0.5}, out{};
    EXPECT_EQ(e_inter(&out, &l1, &l2, &start, &centre, &end, &dir2), 0);
    EXPECT_EQ(ma_arccross(&out, &l1, &l2, &start, &centre, &end, &dir2), 1);
    EXPECT_NEAR(out.x, 10, 1e-7);
    EXPECT_NEAR(out.y, 0, 1e-9);
    // the same line misses the direction-3 arc, which bulges the other way
    EXPECT_EQ(ma_arccross(&out, &l1, &l2, &start, &centre, &end, &dir3), 0);
    // a sloped tangent at 45 degrees
    pnt t;
    pnt cc{10, 10};
    ma_polarpnt(&t, &cc, 10, 45);  // the arc point up and to the right
    pnt s1, s2;
    ma_polarpnt(&s1, &t, 5, 135);
    ma_polarpnt(&s2, &t, 5, 315);
    s1.y -= 0.0005;
    s2.y -= 0.0005;
    EXPECT_EQ(e_inter(&out, &s1, &s2, &start, &centre, &end, &dir2), 0);
    EXPECT_EQ(ma_arccross(&out, &s1, &s2, &start, &centre, &end, &dir2), 1);
    EXPECT_NEAR(out.x, t.x, 1e-6);
    EXPECT_NEAR(out.y, t.y, 1e-6);
}

}  // namespace
