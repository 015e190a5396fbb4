// Point-in-outline: the listed cases, arcs, and agreement with an
// independent polygon library on random points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/inside.h"
#include "services/scale.h"
#include "tests/support/testenv.h"

namespace {

const int ON = 7; // a value of its own for points on the outline

int in(double x, double y, const std::vector<pnt> &o)
{
    pnt p = {x, y};
    return c_in_outline(&p, o.data(), (int)o.size(), ON);
}

const std::vector<pnt> SQUARE = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
// Half disc over the chord (100,50)-(0,50), bulging toward smaller y.
const std::vector<pnt> HALFDISC = {{100, 50}, {-2.0, 3.0}, {50, 50}, {0, 50}};
// A notch whose tip (50,40) has both neighbours below it.
const std::vector<pnt> NOTCH = {{0, 0}, {100, 0}, {100, 100}, {50, 40}, {0, 100}};

struct Case {
    const char *what;
    const std::vector<pnt> *outline;
    double x, y;
    int expect;
};

}  // namespace

TEST(InsideOutline, Cases)
{
    pick_tol = 1.0;
    const Case cases[] = {
        {"square centre", &SQUARE, 50, 50, 1},
        {"right of square", &SQUARE, 150, 50, 0},
        {"on an edge", &SQUARE, 100, 50, ON},
        {"on a vertex", &SQUARE, 100, 100, ON},
        {"on the top edge, ray along it", &SQUARE, 50, 100, ON},
        {"ray along the top edge from outside", &SQUARE, 150, 100, 0},
        {"ray along the bottom edge from outside", &SQUARE, 150, 0, 0},
        {"level with the notch tip, outside", &NOTCH, 150, 40, 0},
        {"level with the notch tip, inside right", &NOTCH, 75, 40, 1},
        {"level with the notch tip, inside left", &NOTCH, 25, 40, 1},
        {"inside the notch", &NOTCH, 50, 60, 0},
        {"half disc middle", &HALFDISC, 50, 25, 1},
        {"half disc near its top", &HALFDISC, 50, 3, 1},
        {"half disc, below the chord", &HALFDISC, 50, 60, 0},
        {"half disc corner outside the circle", &HALFDISC, 95, 10, 0},
        {"above the half disc", &HALFDISC, 50, -5, 0},
        {"on the arc", &HALFDISC, 50, 0, ON},
        {"on the chord", &HALFDISC, 30, 50, ON},
        {"ray touching the arc's top only", &HALFDISC, 80, 0, 0},
        {"ray through an arc end at the chord", &HALFDISC, 150, 50, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(in(c.x, c.y, *c.outline), c.expect) << c.what;
}

TEST(InsideOutline, SmallCounts)
{
    pick_tol = 1.0;
    std::vector<pnt> one = {{10, 10}}, two = {{0, 0}, {100, 0}};
    EXPECT_EQ(c_in_outline(&one[0], one.data(), 0, ON), 0);
    EXPECT_EQ(in(10.5, 10.5, one), ON);
    EXPECT_EQ(in(12, 10, one), 0);
    EXPECT_EQ(in(50, 0.5, two), ON);
    EXPECT_EQ(in(50, 5, two), 0);
}

TEST(InsideOutline, EdgeBeforeAndAfterVertex)
{
    std::vector<pnt> o = {{0, 0}, {-2.0, 3.0}, {5, 5}, {10, 10}, {20, 20}};
    int isarc;
    pnt other, marker = {}, centre = {};
    outline_getarc(1, o.data(), 5, 0, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 1);
    EXPECT_EQ(other.x, 10);
    EXPECT_EQ(centre.x, 5);
    outline_getarc(0, o.data(), 5, 3, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 1);
    EXPECT_EQ(other.x, 0);
    outline_getarc(1, o.data(), 5, 3, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 0);
    EXPECT_EQ(other.x, 20);
    outline_getarc(0, o.data(), 5, 0, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 0);
    EXPECT_EQ(other.x, 20);
    // An arc that closes the outline on vertex 0.
    std::vector<pnt> c = {{0, 0}, {10, 0}, {-2.0, 2.0}, {5, 0}};
    outline_getarc(0, c.data(), 4, 0, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 1);
    EXPECT_EQ(other.x, 10);
    outline_getarc(1, c.data(), 4, 1, &isarc, &other, &marker, &centre);
    EXPECT_EQ(isarc, 1);
    EXPECT_EQ(other.x, 0);
}

// The same outlines and random points through python3-shapely: every point
// clearly inside or outside (two tolerances away from the outline) must
// agree, at a tight tolerance and at the program's own.
class InsideShapely : public ::testing::TestWithParam<double> {};

TEST_P(InsideShapely, Agrees)
{
    if (system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0) GTEST_SKIP() << "skipped: needs python3-shapely";
    pick_tol = GetParam();
    // Outlines in world units; arcs as start, marker, centre.
    std::vector<std::vector<pnt>> outlines = {
        SQUARE,
        NOTCH,
        HALFDISC,
        // A room with a bay window bulging outward on the right and a
        // rounded corner cut inward on the left.
        {{500, 300}, {500, 400}, {-2.0, 2.0}, {500, 450}, {500, 500}, {200, 500}, {200, 420},
         {-2.0, 3.0}, {200, 380}, {200, 340}, {200, 300}},
        // A star, concave at every other vertex.
        {},
        // A slanted quadrilateral with a vertex level with others.
        {{1000, 1000}, {1400, 1100}, {1300, 1400}, {900, 1100}},
    };
    // World coordinates are positive: the ray runs toward x = 0.
    for (int i = 0; i < 3; i++)
        for (pnt &p : outlines[i])
            if (p.x >= 0) p.x += 200, p.y += 200;
    for (int k = 0; k < 10; k++) {
        double a = k * 36.0 * 3.141592653 / 180.0, r = (k % 2) ? 120.0 : 300.0;
        outlines[4].push_back({2000 + r * std::cos(a + 0.1), 2000 + r * std::sin(a + 0.1)});
    }
    std::string dir = test_tempdir("inside-shapely");
    std::ofstream out(dir + "/cases.txt");
    out.precision(17);
    std::mt19937 rng(1234);
    std::vector<std::vector<pnt>> points(outlines.size());
    for (size_t i = 0; i < outlines.size(); i++) {
        double minx = 1e9, miny = 1e9, maxx = -1e9, maxy = -1e9;
        for (const pnt &p : outlines[i]) {
            if (p.x < 0) continue;
            minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
            miny = std::min(miny, p.y), maxy = std::max(maxy, p.y);
        }
        // Half of the points share a y with a vertex (rays through
        // vertices), a quarter lie within two tolerances of such a y.
        std::uniform_real_distribution<double> ux(minx - 60, maxx + 60), uy(miny - 60, maxy + 60);
        std::uniform_int_distribution<size_t> uv(0, outlines[i].size() - 1);
        for (int j = 0; j < 600; j++) {
            pnt p = {ux(rng), uy(rng)};
            if (j % 2) {
                const pnt &v = outlines[i][uv(rng)];
                if (v.x >= 0) p.y = v.y + (j % 4 == 1 ? 0.0 : (2.0 * (j % 7) / 6.0 - 1.0) * 2.0 * pick_tol);
            }
            points[i].push_back(p);
        }
        out << "O";
        for (const pnt &p : outlines[i]) out << " " << p.x << " " << p.y;
        out << "\n";
        for (const pnt &p : points[i]) out << "P " << p.x << " " << p.y << "\n";
    }
    out.close();
    std::string cmd = "/usr/bin/python3 " + std::string(PLNR_SOURCE_DIR) + "/tests/fixtures/inside/shapely_inside.py " +
                      dir + "/cases.txt " + std::to_string(2 * pick_tol) + " > " + dir + "/expect.txt";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::ifstream res(dir + "/expect.txt");
    int checked = 0, skipped = 0;
    for (size_t i = 0; i < outlines.size(); i++) {
        for (const pnt &p : points[i]) {
            int expect = -1;
            ASSERT_TRUE(res >> expect);
            if (expect < 0) {
                skipped++;
                continue;
            }
            EXPECT_EQ(c_in_outline(&p, outlines[i].data(), (int)outlines[i].size(), ON), expect)
                << "outline " << i << " point " << p.x << ", " << p.y;
            checked++;
        }
    }
    EXPECT_GT(checked, 2500);
    EXPECT_LT(skipped, 1100);
}

INSTANTIATE_TEST_SUITE_P(InsideOutline, InsideShapely, ::testing::Values(1.0, 8.0));

namespace {

// Outlines with nearly level edges, at the program's pick tolerance:
// points near a corner must not take the tolerance of the vertex.
const std::vector<pnt> TRIANGLE = {{100, 100}, {160, 100}, {100, 150}};
const std::vector<pnt> FOUR = {{100, 100}, {1100, 100}, {1100, 700}, {100, 716}};
const std::vector<pnt> QUAD = {{900, 500}, {1300, 500}, {1300, 700}, {900, 720}};

// Parity of the winding number by the summed turning of the direction to
// each vertex: a test of its own, not a crossing count.
bool winding_inside(const pnt &p, const std::vector<pnt> &o)
{
    double sum = 0;
    for (size_t i = 0; i < o.size(); i++) {
        const pnt &a = o[i], &b = o[(i + 1) % o.size()];
        double a1 = std::atan2(a.y - p.y, a.x - p.x), a2 = std::atan2(b.y - p.y, b.x - p.x);
        double d = a2 - a1;
        while (d > M_PI) d -= 2 * M_PI;
        while (d < -M_PI) d += 2 * M_PI;
        sum += d;
    }
    return std::lround(sum / (2 * M_PI)) % 2 != 0;
}

double outline_distance(const pnt &p, const std::vector<pnt> &o)
{
    double best = INFINITY;
    for (size_t i = 0; i < o.size(); i++) {
        const pnt &a = o[i], &b = o[(i + 1) % o.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::max(0.0, std::min(1.0, t));
        best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    }
    return best;
}

}  // namespace

TEST(InsideOutline, NearlyLevelEdgesAtThePickTolerance)
{
    pick_tol = 8.0;
    const Case cases[] = {
        {"far beyond the triangle at larger x, near its level edge", &TRIANGLE, 5000, 93, 0},
        {"far beyond the triangle at smaller x", &TRIANGLE, -4000, 93, 0},
        {"triangle inside near its corner", &TRIANGLE, 120, 110, 1},
        {"under a nearly level edge, left", &FOUR, 150, 708, 1},
        {"under a nearly level edge, middle", &FOUR, 350, 708, 1},
        {"under a nearly level edge, near its crossing", &FOUR, 550, 708, 1},
        {"beyond the nearly level edge's low corner", &FOUR, 50, 708, 0},
        {"beyond the section's far side", &FOUR, 1200, 708, 0},
        {"under a nearly level edge of a quadrilateral", &QUAD, 975, 712.5, 1},
        {"right of the quadrilateral", &QUAD, 1400, 712.5, 0},
        {"left of the quadrilateral", &QUAD, 800, 712.5, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(in(c.x, c.y, *c.outline), c.expect) << c.what;
        EXPECT_EQ(winding_inside({c.x, c.y}, *c.outline), c.expect == 1) << "the fixture itself: " << c.what;
    }
}

// Random star-shaped outlines with nearly level edges, and points level
// with their corners to within two tolerances: every point more than the
// pick tolerance from the outline (a vertex's square reaching 1.5 of it)
// gets the exact answer, every other one the exact answer or the
// on-outline value.
TEST(InsideOutline, ExactAwayFromTheOutlineOnRandomOutlines)
{
    pick_tol = 8.0;
    std::mt19937 rng(130);
    std::uniform_real_distribution<double> u(0, 1);
    int checked = 0, near_level = 0;
    for (int k = 0; k < 200; k++) {
        int corners = 5 + (int)(u(rng) * 20);
        std::vector<double> ang(corners);
        for (double &a : ang) a = u(rng) * 2 * M_PI;
        std::sort(ang.begin(), ang.end());
        const pnt c = {3000, 3000};
        std::vector<pnt> o;
        for (double a : ang) {
            double r = 200 + 800 * u(rng);
            pnt p = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
            // Every third corner nearly level with the one before it.
            if (!o.empty() && u(rng) < 0.35) {
                p.y = o.back().y + (u(rng) * 2 - 1) * pick_tol;
                near_level++;
            }
            o.push_back(p);
        }
        for (int j = 0; j < 2000; j++) {
            pnt p = {c.x - 2000 + 4000 * u(rng), c.y - 1200 + 2400 * u(rng)};
            if (j % 2) p.y = o[(size_t)(u(rng) * o.size()) % o.size()].y + (u(rng) * 4 - 2) * pick_tol;
            bool inside = winding_inside(p, o);
            int got = c_in_outline(&p, o.data(), (int)o.size(), ON);
            if (outline_distance(p, o) > 1.5 * pick_tol) {
                ASSERT_EQ(got, inside ? 1 : 0) << "outline " << k << " point " << p.x << ", " << p.y;
                checked++;
            } else {
                ASSERT_TRUE(got == ON || got == (inside ? 1 : 0)) << "outline " << k << " point " << p.x << ", " << p.y;
            }
        }
    }
    EXPECT_GT(checked, 350000);
    EXPECT_GT(near_level, 500);
}
