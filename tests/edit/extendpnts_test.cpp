// The extend points of Extend Low/High Area over small fixture sections:
// the nearest outline crossing on each side of a point, edges lying on the
// line, the point's own crossing, and a cross-check with python3-shapely.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "edit/areamodes.h"
#include "services/scale.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

const std::vector<pnt> BOX = {{100, 100}, {500, 100}, {500, 300}, {100, 300}};
// The right edge slopes: x 475 at y 150, 425 at y 250.
const std::vector<pnt> SLOPED = {{100, 100}, {500, 100}, {400, 300}, {100, 300}};
// A step whose edge (500,200)-(300,200) lies on the line y = 200.
const std::vector<pnt> STEP = {{100, 100}, {500, 100}, {500, 200}, {300, 200}, {300, 300}, {100, 300}};

void section(const char *tag, const std::vector<pnt> &outline)
{
    ensure_gui_app();
    pick_tol = 1.0;
    sectfix_newproject(tag);
    sectfix_addsection("A", '0', outline);
}

}  // namespace

TEST(ExtendPnts, NearestCrossingOnEachSide)
{
    struct Case {
        const char *what;
        const std::vector<pnt> *outline;
        pnt p;
        int horizontal;
        pnt out1, out2;
    } cases[] = {
        {"a dot in a rectangle, horizontal", &BOX, {200, 200}, 1, {100, 200}, {500, 200}},
        {"the same, vertical", &BOX, {200, 200}, 0, {200, 100}, {200, 300}},
        {"a sloped edge, upper side", &SLOPED, {150, 150}, 1, {100, 150}, {475, 150}},
        {"a sloped edge, lower side", &SLOPED, {150, 250}, 1, {100, 250}, {425, 250}},
        {"an edge on the line offers its ends", &STEP, {200, 200}, 1, {100, 200}, {300, 200}},
        {"the crossing at the point itself is ignored", &BOX, {100, 200}, 1, {100, 200}, {500, 200}},
        {"no outline on one side: that side stays", &BOX, {600, 200}, 1, {500, 200}, {600, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        section("extendpnts", *c.outline);
        pnt a{}, b{};
        ASSERT_EQ(extendarea_pnts(c.p, c.horizontal, &a, &b), 1);
        EXPECT_NEAR(a.x, c.out1.x, 1e-9);
        EXPECT_NEAR(a.y, c.out1.y, 1e-9);
        EXPECT_NEAR(b.x, c.out2.x, 1e-9);
        EXPECT_NEAR(b.y, c.out2.y, 1e-9);
        sectfix_closeproject();
    }
}

TEST(ExtendPnts, ShortOutlinesAnswerOnlyOnThemselves)
{
    section("extendpnts-short", {{100, 100}, {500, 100}});
    pnt a{}, b{};
    EXPECT_EQ(extendarea_pnts({300, 100}, 1, &a, &b), 1);
    EXPECT_EQ(a.x, 100);
    EXPECT_EQ(b.x, 500);
    EXPECT_EQ(extendarea_pnts({300, 100}, 0, &a, &b), 1) << "a line across the direction";
    EXPECT_EQ(a.y, 100);
    EXPECT_EQ(b.y, 100);
    EXPECT_EQ(extendarea_pnts({300, 150}, 1, &a, &b), 0) << "off the two-record outline";
    sectfix_closeproject();
}

// Random points over three outlines, horizontal and vertical: the ends
// must be the nearest boundary crossings shapely finds on each side (for
// points clear of the pick tolerance around the outline).
TEST(ExtendPnts, AgreesWithShapely)
{
    if (system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0) GTEST_SKIP() << "skipped: needs python3-shapely";
    const std::vector<pnt> *outlines[] = {&BOX, &SLOPED, &STEP};
    std::string dir = test_tempdir("extend-shapely");
    std::ofstream out(dir + "/cases.txt");
    out.precision(17);
    std::mt19937 rng(4321);
    std::uniform_real_distribution<double> ux(50, 550), uy(50, 350);
    for (const std::vector<pnt> *o : outlines) {
        section("extend-shapely", *o);
        out << "O";
        for (const pnt &p : *o) out << " " << p.x << " " << p.y;
        out << "\n";
        for (int i = 0; i < 200; i++) {
            // Every fourth point level with a vertex: lines through corners.
            pnt p{ux(rng), uy(rng)};
            if (i % 4 == 0) p.y = (*o)[(size_t)i / 4 % o->size()].y;
            for (int h : {1, 0}) {
                pnt a{}, b{};
                ASSERT_EQ(extendarea_pnts(p, h, &a, &b), 1);
                out << "P " << h << " " << p.x << " " << p.y << " " << a.x << " " << a.y << " " << b.x << " "
                    << b.y << "\n";
            }
        }
        sectfix_closeproject();
    }
    out.close();
    std::string cmd = std::string("/usr/bin/python3 ") + PLNR_SOURCE_DIR + "/tests/scripts/extend_shapely.py " + dir +
                      "/cases.txt";
    EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
}
