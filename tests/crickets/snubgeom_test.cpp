// Snub-nosed cricket constructions. The expected points were worked out by
// hand: world x grows to the left and y downwards, so direction 0 runs
// towards smaller x and 90 towards smaller y. The drains lie on a line
// along the orientation 0 (Full and Long 40 ft apart, 10 units a foot) and
// the boundaries 10 ft either side of the first drain.
#include <cmath>
#include <gtest/gtest.h>

#include "crickets/snubgeom.h"
#include "crickets/snubstate.h"
#include "model/insection.h"
#include "model/workangle.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/view/view_support.h"

namespace {

const double TOL = 1e-4;

#define EXPECT_PNT(got, ex, tol)                                                                             \
    do {                                                                                                     \
        EXPECT_NEAR((got).x, (ex).x, tol);                                                                   \
        EXPECT_NEAR((got).y, (ex).y, tol);                                                                   \
    } while (0)

class SnubGeom : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        pick_tol = 0.8;
        dpsqr = 10.0;
        working_angle = 0.0;
        crik_widthtype = 0;
    }
    void TearDown() override { EXPECT_TRUE(td_msgbox_log().empty()); }
};

const pnt D1 = {1000, 500}, D2 = {600, 500}, TOP = {1000, 400}, BOT = {1000, 600};

SNUB2REC two_drains(double offset)
{
    SNUB2REC st = {};
    st.angle = 0.0;
    st.offset = offset;
    st.drain1 = D1, st.drain2 = D2;
    st.p1 = TOP, st.p2 = BOT;
    return st;
}

SNUB1REC one_drain(pnt extent_or_corner, bool corner)
{
    SNUB1REC st = {};
    st.angle = 0.0;
    st.offset = 20.0;
    st.drain = D1;
    st.p1 = TOP, st.p2 = BOT;
    (corner ? st.p4 : st.p5) = extent_or_corner;
    return st;
}

// The points of a state as the array the tip functions take.
template <class R> void to_arr(const R &st, pnt p[6])
{
    p[0] = st.p1, p[1] = st.p2, p[2] = st.p3, p[3] = st.p4, p[4] = st.p5, p[5] = st.p6;
}

// Full and Long after their points are built from the drains; Wide with
// the extent 30 ft along; Quarter with its corner on the p2 line.
void full_pts(pnt p[6])
{
    SNUB2REC st = two_drains(20.0);
    ASSERT_EQ(acfullsnub_calcpnts(&st), 1);
    to_arr(st, p);
}
void long_pts(pnt p[6])
{
    SNUB2REC st = two_drains(20.0);
    ASSERT_EQ(aclongsnub_calcpnts(&st), 1);
    to_arr(st, p);
}
void wide_pts(pnt p[6])
{
    SNUB1REC st = one_drain({700, 540}, false);
    acwidesnub_calcpnts(&st);
    to_arr(st, p);
}
void qtr_pts(pnt p[6])
{
    SNUB1REC st = one_drain({700, 400}, true);
    acqtrsnub_calcpnts(&st);
    to_arr(st, p);
}

}  // namespace

TEST_F(SnubGeom, TypedBoundaryAndOrdering)
{
    const pnt d = {200, 150};
    const struct {
        pnt out;
        double dist;
        pnt expect;
    } typed[] = {
        {{200, 100}, 30, {200, 120}},   // on the side of the rubber point
        {{200, 100}, -30, {200, 180}},  // negative: the other side
        {{250, 190}, 30, {200, 180}},
        {{200, 100}, 0, {200, 150}},    // on the drain
        {d, 30, {200, 180}},            // rubber point on the drain: the angle + 270 side
        {d, -30, {200, 120}},
    };
    for (auto &c : typed) {
        pnt out = c.out;
        snub_typedboundary(&out, d, c.dist, 0.0);
        {
            SCOPED_TRACE(::testing::Message() << c.out.x << "," << c.out.y << " " << c.dist);
            EXPECT_PNT(out, c.expect, TOL);
        }
    }
    // Top is the one farther towards angle + 90 (smaller y at angle 0).
    const struct {
        pnt top, bottom;
        bool exchanged;
    } order[] = {
        {{200, 120}, {200, 180}, false}, {{200, 180}, {200, 120}, true}, {{200, 130}, {200, 110}, true},
        {{200, 110}, {200, 130}, false}, {{200, 170}, {200, 190}, false}, {{200, 190}, {200, 170}, true},
        {{200, 150}, {200, 120}, true},  {{200, 150}, {200, 180}, false},
    };
    for (auto &c : order) {
        pnt t = c.top, b = c.bottom;
        snub_orderboundaries(&t, &b, d, 0.0);
        {
            SCOPED_TRACE(::testing::Message() << c.top.y << "/" << c.bottom.y);
            EXPECT_PNT(t, c.exchanged ? c.bottom : c.top, 0.0);
        }
    }
    // turned: at 90 the angle + 90 side is towards larger x
    pnt t = {170, 150}, b = {230, 150};
    snub_orderboundaries(&t, &b, d, 90.0);
    EXPECT_PNT(t, (pnt{230, 150}), 0.0);
}

TEST_F(SnubGeom, DirectionFromDrainToDrain)
{
    EXPECT_EQ(snub_dir(D1, D2, 0.0), 0.0);
    EXPECT_EQ(snub_dir(D2, D1, 0.0), 180.0);
    EXPECT_EQ(snub_dir(D1, {700, 900}, 0.0), 0.0);
    // exactly square to the orientation
    EXPECT_EQ(snub_dir(D1, {1000, 800}, 0.0), 180.0);
    EXPECT_EQ(snub_dir(D1, {1000, 200}, 0.0), 180.0);
}

TEST_F(SnubGeom, PointsFromTheDrains)
{
    pnt p[6];
    // Full: end lines 2 ft beyond the first drain and 2 ft short of the second
    full_pts(p);
    EXPECT_PNT(p[0], (pnt{980, 400}), TOL);
    EXPECT_PNT(p[1], (pnt{980, 600}), TOL);
    EXPECT_PNT(p[4], (pnt{620, 400}), TOL);
    EXPECT_PNT(p[3], (pnt{620, 600}), TOL);
    // Long: the far end the other way round
    long_pts(p);
    EXPECT_PNT(p[0], (pnt{980, 400}), TOL);
    EXPECT_PNT(p[1], (pnt{980, 600}), TOL);
    EXPECT_PNT(p[3], (pnt{620, 400}), TOL);
    EXPECT_PNT(p[4], (pnt{620, 600}), TOL);
    // the second drain's place across the orientation plays no part
    SNUB2REC st = two_drains(20.0);
    st.drain2 = {600, 900};
    ASSERT_EQ(acfullsnub_calcpnts(&st), 1);
    EXPECT_PNT(st.p5, (pnt{620, 400}), TOL);
    // drains the other way: the cricket runs towards larger x
    st = two_drains(20.0);
    st.drain2 = {1400, 500};
    ASSERT_EQ(acfullsnub_calcpnts(&st), 1);
    EXPECT_PNT(st.p1, (pnt{1020, 400}), TOL);
    EXPECT_PNT(st.p4, (pnt{1380, 600}), TOL);
    // a negative offset puts the ends beyond the drains
    st = two_drains(-20.0);
    ASSERT_EQ(aclongsnub_calcpnts(&st), 1);
    EXPECT_PNT(st.p1, (pnt{1020, 400}), TOL);
    EXPECT_PNT(st.p5, (pnt{580, 600}), TOL);
    // Wide: the extent from the middle of the boundaries, before the offset
    wide_pts(p);
    EXPECT_PNT(p[4], (pnt{700, 500}), TOL);
    EXPECT_PNT(p[0], (pnt{980, 400}), TOL);
    EXPECT_PNT(p[1], (pnt{980, 600}), TOL);
    // Quarter: p2 is the boundary point nearer the corner
    qtr_pts(p);
    EXPECT_PNT(p[0], (pnt{980, 600}), TOL);
    EXPECT_PNT(p[1], (pnt{980, 400}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 400}), 0.0);
    SNUB1REC q = one_drain({700, 650}, true);
    acqtrsnub_calcpnts(&q);
    EXPECT_PNT(q.p2, (pnt{980, 600}), TOL);
}

TEST_F(SnubGeom, DrainsTooCloseForTheOffsetAreReported)
{
    for (double gap : {30.0, 40.0}) {  // 3 ft and exactly twice 2 ft
        for (int lng = 0; lng < 2; lng++) {
            SNUB2REC st = two_drains(20.0);
            st.drain2 = {1000 - gap, 500};
            SNUB2REC before = st;
            EXPECT_EQ(lng ? aclongsnub_calcpnts(&st) : acfullsnub_calcpnts(&st), 0) << gap;
            EXPECT_PNT(st.p1, before.p1, 0.0);
            EXPECT_PNT(st.p4, before.p4, 0.0);
        }
    }
    SNUB2REC st = two_drains(20.0);
    st.drain2 = {959, 500};
    EXPECT_EQ(acfullsnub_calcpnts(&st), 1);
}

TEST_F(SnubGeom, DefaultTips)
{
    pnt p[6], m1, m2;
    double w = 0;
    // Full: a quarter of the long side up from its middle, mirrored below
    full_pts(p);
    snub_defaulttip('S', p, &m1, &m2, &w);
    EXPECT_PNT(p[2], (pnt{800, 310}), TOL);
    EXPECT_PNT(p[5], (pnt{800, 690}), TOL);
    EXPECT_NEAR(w, 380, TOL);
    EXPECT_PNT(m1, p[2], 0.0);
    EXPECT_PNT(m2, p[5], 0.0);
    // Long: from the bottom middle across the boundaries and a quarter more
    long_pts(p);
    snub_defaulttip('X', p, &m1, &m2, &w);
    EXPECT_PNT(p[2], (pnt{800, 310}), TOL);
    EXPECT_PNT(m2, (pnt{800, 600}), TOL);
    EXPECT_NEAR(w, 290, TOL);
    // Wide: the boundary length up from the extent, reflected through it
    wide_pts(p);
    snub_defaulttip('Y', p, &m1, &m2, &w);
    EXPECT_PNT(p[2], (pnt{700, 300}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 700}), TOL);
    EXPECT_NEAR(w, 400, TOL);
    // a far extent: half the distance to it
    SNUB1REC y = one_drain({100, 500}, false);
    acwidesnub_calcpnts(&y);
    to_arr(y, p);
    snub_defaulttip('Y', p, &m1, &m2, &w);
    EXPECT_NEAR(p[2].y, 500 - std::sqrt(880.0 * 880.0 + 100.0 * 100.0) / 2, TOL);
    // Quarter: whole feet of |p2 p1| + |C p2| / 4 from the corner, square to
    // C-p2 on p1's side: 20 + 7 = 27 ft
    qtr_pts(p);
    snub_defaulttip('Z', p, &m1, &m2, &w);
    EXPECT_PNT(p[2], (pnt{700, 670}), TOL);
    EXPECT_NEAR(w, 270, TOL);
    EXPECT_PNT(p[3], (pnt{700, 400}), 0.0);
    EXPECT_PNT(p[0], (pnt{980, 600}), 0.0);
    // rounded down to whole feet, at least one
    const struct {
        double p1y, cx, feet;
    } feet[] = {{102, 108, 1}, {160, 176, 7}};
    for (auto &c : feet) {
        pnt z[6] = {{100, c.p1y}, {100, 100}, {}, {c.cx, 100}, {}, {}};
        snub_defaulttip('Z', z, &m1, &m2, &w);
        EXPECT_NEAR(w, c.feet * 10, TOL);
        EXPECT_NEAR(ma_dist(&z[3], &z[2]), c.feet * 10, TOL);
    }
}

TEST_F(SnubGeom, TheTipFollows)
{
    pnt p[6];
    full_pts(p);
    // a tip on the p2 side is exchanged with its mirror
    p[2] = {800, 700};
    snub_followtip('S', p);
    EXPECT_PNT(p[2], (pnt{800, 300}), TOL);
    EXPECT_PNT(p[5], (pnt{800, 700}), TOL);
    p[2] = {750, 350};
    snub_followtip('S', p);
    EXPECT_PNT(p[5], (pnt{750, 650}), TOL);
    wide_pts(p);
    p[2] = {700, 650};
    snub_followtip('Y', p);
    EXPECT_PNT(p[2], (pnt{700, 350}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 650}), TOL);
    // Long and Quarter: the tip alone
    long_pts(p);
    pnt before[6];
    p[2] = {700, 650};
    for (int i = 0; i < 6; i++) before[i] = p[i];
    snub_followtip('X', p);
    snub_followtip('Z', p);
    for (int i = 0; i < 6; i++) EXPECT_PNT(p[i], before[i], 0.0);
}

TEST_F(SnubGeom, TypedWidths)
{
    pnt p[6];
    full_pts(p);
    ASSERT_EQ(snub_widthtip('S', p, 300, 0), 1);
    EXPECT_PNT(p[2], (pnt{800, 350}), TOL);
    EXPECT_PNT(p[5], (pnt{800, 650}), TOL);
    long_pts(p);
    ASSERT_EQ(snub_widthtip('X', p, 300, 0), 1);
    EXPECT_PNT(p[2], (pnt{800, 300}), TOL);
    ASSERT_EQ(snub_widthtip('X', p, 300, 1), 1);
    EXPECT_PNT(p[2], (pnt{800, 700}), TOL);
    wide_pts(p);
    ASSERT_EQ(snub_widthtip('Y', p, 300, 0), 1);
    EXPECT_PNT(p[2], (pnt{700, 350}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 650}), TOL);
    // Quarter: along the default tip's direction, whatever the tip was
    qtr_pts(p);
    p[2] = {0, 0};
    ASSERT_EQ(snub_widthtip('Z', p, 100, 0), 1);
    EXPECT_PNT(p[2], (pnt{700, 500}), TOL);
    // below the boundary length (Full, Long) or nothing: reported, unchanged
    const struct {
        char kind;
        double wd;
    } refused[] = {{'S', 199}, {'X', 150}, {'S', 0}, {'Y', 0}, {'Z', -10}};
    for (auto &c : refused) {
        if (c.kind == 'S') full_pts(p);
        else if (c.kind == 'X') long_pts(p);
        else if (c.kind == 'Y') wide_pts(p);
        else qtr_pts(p);
        pnt before[6];
        for (int i = 0; i < 6; i++) before[i] = p[i];
        EXPECT_EQ(snub_widthtip(c.kind, p, c.wd, 0), 0) << c.kind << c.wd;
        for (int i = 0; i < 6; i++) EXPECT_PNT(p[i], before[i], 0.0);
    }
    full_pts(p);
    EXPECT_EQ(snub_widthtip('S', p, 200, 0), 1);
}

TEST_F(SnubGeom, TandemShapes)
{
    // Sides at a slope of 1 in 3: 180 along the long side rises 60.
    pnt p[6];
    full_pts(p);
    snub_tandem('S', p, 0);
    EXPECT_PNT(p[2], (pnt{800, 340}), TOL);
    EXPECT_PNT(p[5], (pnt{800, 660}), TOL);
    long_pts(p);
    snub_tandem('X', p, 0);
    EXPECT_PNT(p[2], (pnt{800, 340}), TOL);
    snub_tandem('X', p, 1);
    EXPECT_PNT(p[2], (pnt{800, 660}), TOL);
    // Wide: 280 to the wide side rises 93.33
    wide_pts(p);
    snub_tandem('Y', p, 0);
    EXPECT_PNT(p[2], (pnt{700, 400 - 280.0 / 3}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 600 + 280.0 / 3}), TOL);
    // Quarter as a Four Sided on (C, p2, tip, p1): square above the corner,
    // 280 from p1 at 1 in 3
    qtr_pts(p);
    snub_tandem('Z', p, 0);
    EXPECT_PNT(p[2], (pnt{700, 600 + 280.0 / 3}), TOL);
    EXPECT_PNT(p[3], (pnt{700, 400}), 0.0);
}

TEST_F(SnubGeom, StoredOrderAndLongEndExchange)
{
    const pnt p[6] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    const struct {
        char kind;
        const char *order;
    } cases[] = {{'S', "135462"}, {'X', "13452"}, {'Y', "1342"}, {'Z', "1342"}, {'F', ""}};
    for (auto &c : cases) {
        pnt out[6];
        int n = snub_storedpoints(c.kind, p, out);
        std::string got;
        for (int i = 0; i < n; i++) got += char('0' + (int)out[i].x);
        EXPECT_EQ(got, c.order) << c.kind;
    }
    // Long: a tip nearer p2 makes the p2 side the first end
    pnt q[6];
    long_pts(q);
    q[2] = {800, 690};
    snub_endexchange('X', q);
    EXPECT_PNT(q[0], (pnt{620, 600}), TOL);
    EXPECT_PNT(q[1], (pnt{620, 400}), TOL);
    EXPECT_PNT(q[3], (pnt{980, 600}), TOL);
    EXPECT_PNT(q[4], (pnt{980, 400}), TOL);
    pnt out[6];
    ASSERT_EQ(snub_storedpoints('X', q, out), 5);
    EXPECT_PNT(out[2], (pnt{980, 600}), TOL);  // the tip runs along the near side
    long_pts(q);
    q[2] = {800, 310};
    snub_endexchange('X', q);
    EXPECT_PNT(q[0], (pnt{980, 400}), TOL);
}

TEST_F(SnubGeom, AreaBoundaries)
{
    // a tolerance small enough that the slanted edge's neighbour is not met
    pick_tol = 0.1;
    sectfix_newproject("snub-area");
    sectfix_addsection("A", '0', {{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}});
    sectfix_addobject(2, {{100, 100}, {500, 100}, {500, 300}, {100, 300}}, 17, -2.0);
    // an edge along the perpendicular (within a degree) through the drain
    sectfix_addobject(2, {{900, 1400}, {700, 1300}, {700.7, 1220}, {900, 1100}, {1100, 1250}}, 17, -2.0);
    // a polyline around one point, a high area around another
    sectfix_addobject(2, {{1400, 100}, {1600, 100}, {1600, 300}, {1400, 300}}, 24, -3.0);
    sectfix_addobject(3, {{1400, 600}, {1600, 600}, {1600, 800}, {1400, 800}}, 17, -2.0);
    const struct {
        const char *what;
        pnt drain;
        double angle;
        int area;
        pnt top, bottom;
    } cases[] = {
        {"inside", {200, 150}, 0.0, 0, {200, 100}, {200, 300}},
        {"turned", {300, 200}, 90.0, 0, {500, 200}, {100, 200}},
        {"at 30", {300, 200}, 30.0, 0, {300 + 100 / std::sqrt(3.0), 100}, {300 - 100 / std::sqrt(3.0), 300}},
        {"on a crossing edge", {200, 100}, 0.0, 0, {200, 100}, {200, 300}},
        {"on an edge along", {700.35, 1260}, 0.0, 1, {700.7, 1220}, {700, 1300}},
    };
    for (auto &c : cases) {
        EXPECT_EQ(find_areaatpnt(&c.drain), c.area) << c.what;
        pnt t = {-1, -1}, b = {-1, -1};
        find_snubboundaries(c.drain, c.angle, c.area, &t, &b);
        {
            SCOPED_TRACE(::testing::Message() << c.what);
            EXPECT_PNT(t, c.top, TOL);
        }
        {
            SCOPED_TRACE(::testing::Message() << c.what);
            EXPECT_PNT(b, c.bottom, TOL);
        }
    }
    for (pnt d : {pnt{1500, 200}, pnt{1500, 700}, pnt{1800, 1800}}) EXPECT_EQ(find_areaatpnt(&d), -1);
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}

class SnubDraw : public ViewDrawing {};

TEST_F(SnubDraw, BoundaryFromAClick)
{
    // World (x, y) is pixel (400 - x, y).
    snapval = 0;
    dpsqr = 10.0;
    const pnt d = {200, 150};
    const struct {
        int px, py;
        double angle;
        pnt expect;
    } cases[] = {
        {150, 100, 0.0, {200, 100}},  // across 50 on the angle + 90 side
        {150, 190, 0.0, {200, 190}},  // the other side
        {200, 150, 0.0, {200, 150}},  // on the drain
        {130, 120, 90.0, {270, 150}},
    };
    for (auto &c : cases) {
        pnt out = {-1, -1};
        snub_boundarypnt(c.px, c.py, d, &out, c.angle);
        {
            SCOPED_TRACE(::testing::Message() << c.px << "," << c.py);
            EXPECT_PNT(out, c.expect, TOL);
        }
    }
    // turned by 30: the foot of the point on the perpendicular through d
    const double r = 30 * 3.141592653589793 / 180;
    const pnt n = {std::cos(r + 3.141592653589793 / 2) * -1, -std::sin(r + 3.141592653589793 / 2)};
    for (POINT px : {POINT{120, 60}, POINT{300, 260}, POINT{150, 290}}) {
        pnt w = {400.0 - px.x, (double)px.y};
        double k = (w.x - d.x) * n.x + (w.y - d.y) * n.y;
        pnt out;
        snub_boundarypnt(px.x, px.y, d, &out, 30.0);
        {
            SCOPED_TRACE(::testing::Message() << px.x << "," << px.y);
            EXPECT_PNT(out, (pnt{d.x + k * n.x, d.y + k * n.y}), 1e-3);
        }
    }
    // a mouse move gives the same point
    pnt out = d;
    snub_trackboundary(nullptr, 150, 100, d, &out, 0.0);
    EXPECT_PNT(out, (pnt{200, 100}), TOL);
}

TEST_F(SnubDraw, RubberOutlinesDrawnTwiceLeaveTheBackStore)
{
    noise(back_hdc, W, H, 5);
    std::vector<COLORREF> before = back();
    // small copies of the constructions that fit the 400 x 300 view
    const pnt s[6] = {{380, 100}, {380, 200}, {200, 60}, {20, 200}, {20, 100}, {200, 240}};
    const pnt x[6] = {{380, 100}, {380, 200}, {200, 60}, {20, 100}, {20, 200}, {}};
    const pnt xn[6] = {{380, 100}, {380, 200}, {200, 250}, {20, 100}, {20, 200}, {}};
    const pnt y[6] = {{380, 100}, {380, 200}, {100, 20}, {100, 280}, {100, 150}, {}};
    const pnt yr[6] = {{380, 100}, {380, 200}, {100, 280}, {100, 20}, {100, 150}, {}};
    const pnt z[6] = {{380, 200}, {380, 100}, {100, 270}, {100, 100}, {}, {}};
    const struct {
        char kind;
        const pnt *p;
    } cases[] = {{'S', s}, {'X', x}, {'X', xn}, {'Y', y}, {'Y', yr}, {'Z', z}};
    for (auto &c : cases) {
        snub_drawshape(c.kind, c.p);
        EXPECT_NE(back(), before) << c.kind;
        snub_drawshape(c.kind, c.p);
        EXPECT_EQ(back(), before) << c.kind;
    }
}
