// Cricket constructions: the Tandem shapes, the points that follow a moved
// tip and the bisector points. Expected points were worked out by hand on
// bases parallel to the axes (a slope of 1 in 3 moves 100 across for 300
// along); the random cross-check measures angles with its own formula.
#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "crickets/crikgeom.h"
#include "crickets/explode.h"
#include "platform/testdrv.h"
#include "services/scale.h"

namespace {

// The program's pi (3.141592653) puts crossings a few millionths of a unit
// off the ideal points at these sizes.
const double XTOL = 1e-5;

struct Pts {
    pnt p[7];  // p[1]..p[6]
};

Pts pts(pnt a, pnt b, pnt p3 = {0, 0}, pnt p4 = {0, 0}, pnt p5 = {0, 0}, pnt p6 = {0, 0})
{
    Pts s;
    s.p[0] = {0, 0};
    s.p[1] = a, s.p[2] = b, s.p[3] = p3, s.p[4] = p4, s.p[5] = p5, s.p[6] = p6;
    return s;
}

void tandem(char kind, Pts &s, int side)
{
    calc_crikpnts(kind, &s.p[1], &s.p[2], &s.p[3], &s.p[4], &s.p[5], &s.p[6], side);
}

int fromtip(char kind, Pts &s)
{
    return calc_crikfromtip(kind, &s.p[1], &s.p[2], &s.p[3], &s.p[4], &s.p[5], &s.p[6]);
}

#define EXPECT_PNT(got, ex, tol)                                                                             \
    do {                                                                                                     \
        EXPECT_NEAR((got).x, (ex).x, tol);                                                                   \
        EXPECT_NEAR((got).y, (ex).y, tol);                                                                   \
    } while (0)

class CrikGeom : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        pick_tol = 0.8;
        dpsqr = 10.0;
    }
    void TearDown() override { EXPECT_TRUE(td_msgbox_log().empty()); }
};

}  // namespace

TEST_F(CrikGeom, TandemAngleIsASlopeOfOneInThree)
{
    EXPECT_NEAR(crik_tandemangle(), 18.4349488, 1e-7);
}

TEST_F(CrikGeom, TandemFullSidePointsLieASixthOfTheBaseOut)
{
    // any direction: the side points sit d / 6 either side of the midpoint
    const pnt bases[][2] = {{{1000, 1000}, {2000, 1000}}, {{3000, 2000}, {3400, 2700}},
                            {{5000, 5000}, {4100, 4600}}, {{800, 900}, {800, 2100}}};
    for (const auto &b : bases) {
        Pts s = pts(b[0], b[1]);
        tandem('F', s, 0);
        double d = std::hypot(b[1].x - b[0].x, b[1].y - b[0].y);
        pnt m = {(b[0].x + b[1].x) / 2, (b[0].y + b[1].y) / 2};
        EXPECT_NEAR(std::hypot(s.p[3].x - m.x, s.p[3].y - m.y), d / 6, 1e-6 * d);
        EXPECT_NEAR(std::hypot(s.p[5].x - m.x, s.p[5].y - m.y), d / 6, 1e-6 * d);
        EXPECT_NEAR(std::hypot(s.p[3].x - s.p[5].x, s.p[3].y - s.p[5].y), d / 3, 1e-6 * d);
        // on either side of the base
        double c3 = (b[1].x - b[0].x) * (s.p[3].y - b[0].y) - (b[1].y - b[0].y) * (s.p[3].x - b[0].x);
        double c5 = (b[1].x - b[0].x) * (s.p[5].y - b[0].y) - (b[1].y - b[0].y) * (s.p[5].x - b[0].x);
        EXPECT_LT(c3 * c5, 0.0);
    }
}

TEST_F(CrikGeom, TandemShapesOnAxisBases)
{
    const double third = 100.0 / 3.0;
    struct Case {
        const char *what;
        char kind;
        int side;
        Pts in;
        int target[2];
        pnt expect[2];
    } cases[] = {
        {"F", 'F', 0, pts({1000, 1000}, {2000, 1000}), {3, 5}, {{1500, 1000 + 5 * third}, {1500, 1000 - 5 * third}}},
        {"L", 'L', 0, pts({1000, 1000}, {1300, 1000}), {3, 3}, {{1150, 1050}, {1150, 1050}}},
        {"L other side", 'L', 1, pts({1000, 1000}, {1300, 1000}), {3, 3}, {{1150, 950}, {1150, 950}}},
        {"Q", 'Q', 0, pts({1000, 1000}, {1300, 1000}), {3, 3}, {{1300, 1100}, {1300, 1100}}},
        {"Q other side", 'Q', 1, pts({1000, 1000}, {1300, 1000}), {3, 3}, {{1300, 900}, {1300, 900}}},
        {"W", 'W', 0, pts({1000, 1000}, {1300, 1000}), {3, 4}, {{1300, 1100}, {1300, 900}}},
        // Four Sided: the first line stands when the tip is beyond p4
        {"4 above", '4', 0, pts({1000, 1000}, {1400, 1000}, {}, {1400, 1300}), {3, 3},
         {{1000, 1300 + 4 * third}, {1000, 1300 + 4 * third}}},
        {"4 below", '4', 0, pts({1000, 1000}, {1400, 1000}, {}, {1400, 700}), {3, 3},
         {{1000, 700 - 4 * third}, {1000, 700 - 4 * third}}},
        // To Wall, wall p5-p4 at y 1000, both ways round: the tip away
        // from the wall, the ridge's foot on it
        {"T", 'T', 0, pts({1000, 1300}, {1400, 1300}, {}, {1400, 1000}, {1000, 1000}), {3, 6},
         {{1200, 1300 + 2 * third}, {1200, 1000}}},
        {"T reversed", 'T', 0, pts({1400, 1300}, {1000, 1300}, {}, {1000, 1000}, {1400, 1000}), {3, 6},
         {{1200, 1300 + 2 * third}, {1200, 1000}}},
        // V-Shape with its inner corner off the base, on either side
        {"V up", 'V', 0, pts({1000, 1000}, {1400, 1000}, {}, {1200, 1200}), {3, 5},
         {{1000, 1200 + 2 * third}, {1400, 1200 + 2 * third}}},
        {"V up ridge", 'V', 0, pts({1000, 1000}, {1400, 1000}, {}, {1200, 1200}), {6, 6},
         {{1200, 1000}, {1200, 1000}}},
        {"V down", 'V', 0, pts({1000, 1000}, {1400, 1000}, {}, {1200, 800}), {3, 5},
         {{1000, 800 - 2 * third}, {1400, 800 - 2 * third}}},
        {"V flat", 'V', 0, pts({1000, 1000}, {1400, 1000}, {}, {1200, 1000}), {3, 5},
         {{1000, 1000 + 2 * third}, {1400, 1000 + 2 * third}}},
        {"V flat other side", 'V', 1, pts({1000, 1000}, {1400, 1000}, {}, {1200, 1000}), {3, 5},
         {{1000, 1000 - 2 * third}, {1400, 1000 - 2 * third}}},
        // snub-nosed: sides leave the bases at 1 in 3 off the perpendicular
        {"S", 'S', 0, pts({1000, 1000}, {1300, 1000}, {}, {1300, 1600}, {1000, 1600}), {3, 6},
         {{900, 1300}, {1400, 1300}}},
        {"X", 'X', 0, pts({1000, 1000}, {1300, 1000}, {}, {1000, 1600}, {1300, 1600}), {3, 3},
         {{900, 1300}, {900, 1300}}},
        {"X other side", 'X', 1, pts({1000, 1000}, {1300, 1000}, {}, {1000, 1600}, {1300, 1600}), {3, 3},
         {{1400, 1300}, {1400, 1300}}},
        {"Y", 'Y', 0, pts({1000, 1000}, {1300, 1000}, {}, {}, {1150, 1600}), {3, 4}, {{800, 1600}, {1500, 1600}}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        tandem(c.kind, c.in, c.side);
        EXPECT_PNT(c.in.p[c.target[0]], c.expect[0], XTOL);
        EXPECT_PNT(c.in.p[c.target[1]], c.expect[1], XTOL);
    }
    // With the program's constants worked through by hand (python, slopes
    // tan(angle * 2 * 3.141592653 / 360), theta from 57.29577952383886):
    // the Full tip's slopes 0.333333332678 and -0.333333334644 meet here.
    Pts f = pts({1000, 1000}, {2000, 1000});
    tandem('F', f, 0);
    EXPECT_NEAR(f.p[3].x, 1500.0000014744833, 1e-9);
    EXPECT_NEAR(f.p[3].y, 1166.6666668304981, 1e-9);
    // other letters change nothing
    Pts s = pts({1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12});
    Pts was = s;
    tandem('C', s, 0);
    tandem('Z', s, 1);
    for (int i = 1; i <= 6; i++) EXPECT_PNT(s.p[i], was.p[i], 0.0);
}

TEST_F(CrikGeom, FromTipFull)
{
    // tip 50 off the middle of a 200 base: mirror 50 the other way, the foot
    // on the base (the program's near-vertical slope moves it 50 / 100000.9)
    Pts s = pts({1000, 1000}, {1200, 1000}, {1100, 1050}, {0, 0});
    EXPECT_EQ(fromtip('F', s), 1);
    EXPECT_PNT(s.p[5], (pnt{1100, 950}), 1e-6);
    EXPECT_PNT(s.p[4], (pnt{1100, 1000}), 1e-3);
    // off-centre tip on a sloped base: mirror image across the base
    s = pts({1000, 1000}, {1300, 1400}, {1000, 1200});
    EXPECT_EQ(fromtip('F', s), 1);
    // mirror of (1000,1200) across the line through (1000,1000) along (3,4):
    // v = (0,200), projection (3,4) * 800/25 = (96,128), mirror = 2 * proj - v
    EXPECT_PNT(s.p[5], (pnt{1000 + 192, 1000 + 56}), 1e-6);
    // the foot of the bisector lies on the base
    EXPECT_NEAR((s.p[4].x - 1000) * 4 - (s.p[4].y - 1000) * 3, 0.0, 1e-6);
    // a tip on the base line: mirror = tip, result 0, p4 kept
    s = pts({1000, 1000}, {1200, 1000}, {1500, 1000}, {7, 7});
    EXPECT_EQ(fromtip('F', s), 0);
    EXPECT_PNT(s.p[5], (pnt{1500, 1000}), 0.0);
    EXPECT_PNT(s.p[4], (pnt{7, 7}), 0.0);
}

TEST_F(CrikGeom, FromTipOtherKinds)
{
    // S: p6 the image of p3 at the other end; exchanged when it lies nearer p1
    Pts s = pts({1000, 1000}, {1300, 1000}, {900, 1300}, {1300, 1600}, {1000, 1600});
    EXPECT_EQ(fromtip('S', s), 1);
    EXPECT_PNT(s.p[6], (pnt{1400, 1300}), 1e-6);
    EXPECT_PNT(s.p[3], (pnt{900, 1300}), 1e-6);
    // T: ridge foot on the wall below the tip
    s = pts({1000, 1300}, {1400, 1300}, {1200, 1366}, {1400, 1000}, {1000, 1000});
    EXPECT_EQ(fromtip('T', s), 1);
    EXPECT_NEAR(s.p[6].y, 1000, 1e-9);
    EXPECT_NEAR(s.p[6].x, 1200, 1e-2);
    // T with the bisector along the wall: no crossing, result 0, p6 kept
    s = pts({1000, 1300}, {1400, 1300}, {1200, 1400}, {1500, 1000}, {1500, 1400}, {5, 5});
    EXPECT_EQ(fromtip('T', s), 0);
    EXPECT_PNT(s.p[6], (pnt{5, 5}), 0.0);
    // V flat: p3-p5 parallel and equal to the base, ridge foot in the middle
    s = pts({1000, 1000}, {1400, 1000}, {1000, 1080}, {1200, 1000});
    EXPECT_EQ(fromtip('V', s), 1);
    EXPECT_PNT(s.p[5], (pnt{1400, 1080}), 1e-6);
    EXPECT_PNT(s.p[6], (pnt{1200, 1000}), 0.0);
    // V off the base: foot of the bisector at p4 on the base line
    s = pts({1000, 1000}, {1400, 1000}, {1000, 1300}, {1200, 1200});
    EXPECT_EQ(fromtip('V', s), 1);
    EXPECT_PNT(s.p[5], (pnt{1400, 1300}), 1e-6);
    EXPECT_PNT(s.p[6], (pnt{1200, 1000}), 1e-6);
    // W: p4 the image of p3 through p2
    s = pts({1000, 1000}, {1300, 1000}, {1300, 1080});
    EXPECT_EQ(fromtip('W', s), 1);
    EXPECT_PNT(s.p[4], (pnt{1300, 920}), 1e-6);
    // Y: p5 the middle of p3-p4, p3 and p4 ordered along p1-p2
    s = pts({1000, 1000}, {1300, 1000}, {1500, 1600}, {}, {1150, 1600});
    EXPECT_EQ(fromtip('Y', s), 1);
    EXPECT_PNT(s.p[3], (pnt{800, 1600}), 1e-6);
    EXPECT_PNT(s.p[4], (pnt{1500, 1600}), 1e-6);
    // other kinds: nothing
    s = pts({1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12});
    Pts was = s;
    EXPECT_EQ(fromtip('Q', s), 1);
    for (int i = 1; i <= 6; i++) EXPECT_PNT(s.p[i], was.p[i], 0.0);
}

TEST_F(CrikGeom, BisectCross)
{
    pnt out = {-1, -1};
    // right angle at b: the bisector meets the hypotenuse in its middle
    EXPECT_EQ(calc_bisectcross({1000, 1200}, {1000, 1000}, {1200, 1000}, &out), 1);
    EXPECT_PNT(out, (pnt{1100, 1100}), 1e-9);
    // 3-4-5 corner: the bisector divides the far side 3 : 4
    EXPECT_EQ(calc_bisectcross({1000, 1300}, {1000, 1000}, {1400, 1000}, &out), 1);
    EXPECT_PNT(out, (pnt{1000 + 400 * 3.0 / 7, 1300 - 300 * 3.0 / 7}), 1e-9);
    // Bisectors plumb, level and half a degree or less off either: the
    // foot divides the far side as the two sides (the bisector theorem).
    for (double deg : {90.0, 90.3, 89.5, 0.0, 0.3, -0.5, 270.0, 180.4}) {
        double t = deg * M_PI / 180, h = 0.6;
        pnt b = {1500, 1500};
        pnt a = {b.x + 300 * std::cos(t + h), b.y + 300 * std::sin(t + h)};
        pnt c = {b.x + 500 * std::cos(t - h), b.y + 500 * std::sin(t - h)};
        double k = 300.0 / 800.0;
        pnt foot = {a.x + (c.x - a.x) * k, a.y + (c.y - a.y) * k};
        out = {-1, -1};
        EXPECT_EQ(calc_bisectcross(a, b, c, &out), 1) << deg;
        EXPECT_PNT(out, foot, 1e-6);
    }
    // b beyond c on one line: the bisector runs along a-c, no crossing
    out = {-1, -1};
    EXPECT_EQ(calc_bisectcross({1000, 1000}, {1600, 1000}, {1400, 1000}, &out), 0);
    EXPECT_PNT(out, (pnt{-1, -1}), 0.0);
    EXPECT_EQ(calc_bisectcross({1000, 1000}, {1000, 1600}, {1000, 1400}, &out), 0);
    EXPECT_PNT(out, (pnt{-1, -1}), 0.0);
}

TEST_F(CrikGeom, BisectPoints)
{
    pnt o1 = {-1, -1}, o2 = {-1, -1};
    // square: every bisector meets in the centre
    EXPECT_EQ(calc_bisectpnts({1000, 1000}, {1200, 1000}, {1200, 1200}, {1000, 1200}, &o1, &o2), 0);
    EXPECT_PNT(o1, (pnt{1100, 1100}), 1e-4);
    // wide, A-B long: the ridge runs along it, A's end from A and D
    EXPECT_EQ(calc_bisectpnts({1000, 1000}, {1400, 1000}, {1400, 1200}, {1000, 1200}, &o1, &o2), 1);
    EXPECT_PNT(o1, (pnt{1100, 1100}), 1e-4);
    EXPECT_PNT(o2, (pnt{1300, 1100}), 1e-4);
    // tall, A-B short: B's bisector crosses A's before D's does
    EXPECT_EQ(calc_bisectpnts({1000, 1000}, {1200, 1000}, {1200, 1400}, {1000, 1400}, &o1, &o2), 2);
    EXPECT_PNT(o1, (pnt{1100, 1100}), 1e-4);
    EXPECT_PNT(o2, (pnt{1100, 1300}), 1e-4);
    // A's and D's bisectors parallel (both upright): no point
    o1 = o2 = {-1, -1};
    EXPECT_EQ(calc_bisectpnts({1000, 1000}, {1100, 1100}, {800, 1000}, {900, 1100}, &o1, &o2), -1);
    EXPECT_PNT(o1, (pnt{-1, -1}), 0.0);
    EXPECT_PNT(o2, (pnt{-1, -1}), 0.0);
}

namespace {

// Angle in degrees between the lines along u and v, 0-90, from the cross and
// dot products (nothing of the program's own geometry).
double line_angle(pnt u, pnt v)
{
    double c = u.x * v.y - u.y * v.x, d = u.x * v.x + u.y * v.y;
    double a = std::atan2(std::fabs(c), std::fabs(d)) * 180.0 / M_PI;
    return a;
}

pnt vec(pnt a, pnt b) { return {b.x - a.x, b.y - a.y}; }

// Screen-free direction of a world vector in degrees 0-180 (a line).
double line_dir(pnt v)
{
    double a = std::atan2(v.y, v.x) * 180.0 / M_PI;
    return a < 0 ? a + 180.0 : a;
}

// Lines within this of an axis are laid on the axis by the program's ray
// ends; random bases keep clear of them.
bool near_axis(double dir)
{
    double m = std::fmod(dir, 90.0);
    return m < 1.5 || m > 88.5;
}

}  // namespace

TEST_F(CrikGeom, RandomTandemSidesKeepOneInThree)
{
    const double theta = std::atan(1.0 / 3.0) * 180.0 / M_PI;
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> pos(3000, 7000), len(200, 2000), ang(0, 360);
    int tried = 0;
    while (tried < 300) {
        pnt a = {pos(rng), pos(rng)};
        double d = len(rng), t = ang(rng) * M_PI / 180.0;
        pnt b = {a.x + d * std::cos(t), a.y + d * std::sin(t)};
        double base = line_dir(vec(a, b));
        if (near_axis(base) || near_axis(base + theta) || near_axis(base + 180 - theta) ||
            near_axis(base + 90 + theta) || near_axis(base + 90 - theta))
            continue;
        tried++;
        SCOPED_TRACE(tried);
        // F and L: every side at theta to the base
        Pts s = pts(a, b);
        tandem('F', s, 0);
        for (pnt e : {a, b})
            for (int k : {3, 5}) EXPECT_NEAR(line_angle(vec(e, s.p[k]), vec(a, b)), theta, 1e-6);
        for (int side : {0, 1}) {
            s = pts(a, b);
            tandem('L', s, side);
            EXPECT_NEAR(line_angle(vec(a, s.p[3]), vec(a, b)), theta, 1e-6);
            EXPECT_NEAR(line_angle(vec(b, s.p[3]), vec(a, b)), theta, 1e-6);
            // Q: the slope from p1, a right angle at p2
            s = pts(a, b);
            tandem('Q', s, side);
            EXPECT_NEAR(line_angle(vec(a, s.p[3]), vec(a, b)), theta, 1e-6);
            EXPECT_NEAR(line_angle(vec(b, s.p[3]), vec(a, b)), 90.0, 1e-6);
        }
        // W: both long sides at theta, the wide end square to the base
        s = pts(a, b);
        tandem('W', s, 0);
        EXPECT_NEAR(line_angle(vec(a, s.p[3]), vec(a, b)), theta, 1e-6);
        EXPECT_NEAR(line_angle(vec(a, s.p[4]), vec(a, b)), theta, 1e-6);
        EXPECT_NEAR(line_angle(vec(s.p[3], s.p[4]), vec(a, b)), 90.0, 1e-6);
        // S on a rectangle: the four sides at theta off the bases' normal
        pnt n = {-(b.y - a.y) * 2, (b.x - a.x) * 2};
        pnt p5 = {a.x + n.x, a.y + n.y}, p4 = {b.x + n.x, b.y + n.y};
        s = pts(a, b, {}, p4, p5);
        tandem('S', s, 0);
        EXPECT_NEAR(line_angle(vec(a, s.p[3]), n), theta, 1e-6);
        EXPECT_NEAR(line_angle(vec(p5, s.p[3]), n), theta, 1e-6);
        EXPECT_NEAR(line_angle(vec(b, s.p[6]), n), theta, 1e-6);
        EXPECT_NEAR(line_angle(vec(p4, s.p[6]), n), theta, 1e-6);
    }
}

// Explode's cut points on bisectors within a degree of plumb or level: the
// edge cut lies on the exact bisector, and a kite's bisectors meet in its
// incentre, where the angle bisector of a vertex reaches it.
TEST_F(CrikGeom, ExplodeCutsOnBisectorsNearPlumbAndLevel)
{
    for (double deg : {90.0, 90.3, 89.5, 0.3, -0.5, 270.6}) {
        SCOPED_TRACE(deg);
        double t = deg * M_PI / 180, h = 0.6;
        pnt k = {1500, 1500}, u = {std::cos(t), std::sin(t)}, v = {-u.y, u.x};
        pnt a = {k.x + 300 * std::cos(t + h), k.y + 300 * std::sin(t + h)};
        pnt c = {k.x + 500 * std::cos(t - h), k.y + 500 * std::sin(t - h)};
        pnt e = {k.x + 400 * u.x + 300 * v.x, k.y + 400 * u.y + 300 * v.y};
        pnt d = {k.x + 400 * u.x - 300 * v.x, k.y + 400 * u.y - 300 * v.y};
        pnt x = {-1, -1};
        EXPECT_EQ(calc_bisectedge(a, k, c, d, e, &x), 0);
        EXPECT_PNT(x, (pnt{k.x + 400 * u.x, k.y + 400 * u.y}), 1e-6);

        // A kite about the same axis, 100 degrees at its apex A.
        auto at = [&](double r, double off) { return pnt{k.x + r * std::cos(t + off), k.y + r * std::sin(t + off)}; };
        double half = 50 * M_PI / 180;
        pnt A = k, B = at(400, -half), C = at(700, 0), D = at(400, half);
        double area = 0, perim = 0;
        pnt q[4] = {A, B, C, D};
        for (int i = 0; i < 4; i++) {
            pnt p0 = q[i], p1 = q[(i + 1) % 4];
            area += (p0.x * p1.y - p1.x * p0.y) / 2;
            perim += std::hypot(p1.x - p0.x, p1.y - p0.y);
        }
        double r = std::fabs(area) / (perim / 2), dist = r / std::sin(half);
        pnt o1 = {-1, -1}, o2 = {-1, -1};
        EXPECT_EQ(calc_bisectpnts(A, B, C, D, &o1, &o2), 0);
        EXPECT_PNT(o1, (pnt{k.x + dist * u.x, k.y + dist * u.y}), 1e-6);
    }
}

// The foot of the tip's bisector for Full and Tandem crickets on a base or
// wall a fraction of a degree off level or plumb: the exact crossing, worked
// out in long double by the angle-bisector rule (the bisector from the tip
// cuts the base p1-p2 in the ratio of the tip's distances to p1 and p2). A
// base 2,000 long, the tip 700 off it; the wall 1,500 beyond the base.
TEST_F(CrikGeom, FromTipFootOnTheExactBisectorNearLevelAndPlumb)
{
    typedef long double ld;
    for (double deg : {0.0, 0.3, 0.5, 0.9, 30.0, 89.5, 89.7, 90.0, 180.3, 269.5}) {
        SCOPED_TRACE(deg);
        ld t = (ld)deg * 3.14159265358979323846264338327950288L / 180, ux = cosl(t), uy = sinl(t), vx = -uy, vy = ux;
        ld ox = 5000, oy = 4000;
        auto at = [&](ld along, ld off) { return std::pair<ld, ld>(ox + along * ux + off * vx, oy + along * uy + off * vy); };
        auto P = [](std::pair<ld, ld> q) { return pnt{(double)q.first, (double)q.second}; };
        auto b1 = at(0, 0), b2 = at(2000, 0), tip = at(650, 700), w4 = at(2000, 1500), w5 = at(0, 1500);
        pnt p1 = P(b1), p2 = P(b2), p3 = P(tip), p4 = P(w4), p5 = P(w5);
        // the exact foot on the base, from the points as stored
        ld x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
        ld d1 = hypotl(x3 - x1, y3 - y1), d2 = hypotl(x3 - x2, y3 - y2), f = d1 / (d1 + d2);
        ld fx = x1 + f * (x2 - x1), fy = y1 + f * (y2 - y1);

        Pts s = pts(p1, p2, p3, {0, 0});
        EXPECT_EQ(fromtip('F', s), 1);
        EXPECT_PNT(s.p[4], (pnt{(double)fx, (double)fy}), 1e-6);

        // Tandem: the bisector line tip-foot carried on to the wall p4-p5
        ld x4 = p4.x, y4 = p4.y, x5 = p5.x, y5 = p5.y;
        ld dx = fx - x3, dy = fy - y3, ex = x5 - x4, ey = y5 - y4;
        ld k = ((x4 - x3) * ey - (y4 - y3) * ex) / (dx * ey - dy * ex);
        s = pts(p1, p2, p3, p4, p5, {0, 0});
        EXPECT_EQ(fromtip('T', s), 1);
        EXPECT_PNT(s.p[6], (pnt{(double)(x3 + k * dx), (double)(y3 + k * dy)}), 1e-6);
    }
}
