// Point-in-outline: the listed cases, arcs, and agreement with an
// independent polygon library on random points.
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
#include "shell/scale.h"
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
// clearly inside or outside (away from the tolerance band) must agree.
TEST(InsideOutline, AgreesWithShapely)
{
    if (system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0) GTEST_SKIP() << "skipped: needs python3-shapely";
    pick_tol = 1.0;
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
        // Half of the points share a y with a vertex: rays through vertices.
        std::uniform_real_distribution<double> ux(minx - 60, maxx + 60), uy(miny - 60, maxy + 60);
        std::uniform_int_distribution<size_t> uv(0, outlines[i].size() - 1);
        for (int j = 0; j < 600; j++) {
            pnt p = {ux(rng), uy(rng)};
            if (j % 2) {
                const pnt &v = outlines[i][uv(rng)];
                if (v.x >= 0) p.y = v.y;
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
                      dir + "/cases.txt > " + dir + "/expect.txt";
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
    EXPECT_GT(checked, 3000);
    EXPECT_LT(skipped, 600);
}
