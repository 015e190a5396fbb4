/*
 * Tests the two global lists that an imported drawing ends up in: dxf_list with the entities to
 * draw and dxf_sections with closed outlines. Most tests call addto_dxflist or addto_dxf_sections
 * with plain coordinate arrays and compare the stored nodes, or their text dumps, with values
 * worked out by hand; one goes through dxf_read. The fixture empties both lists around each test
 * and sets the default conversion, under which world coordinates are the drawing's with both signs
 * turned. Tests that need another scale call dxf_setup again.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "model/geometry.h"
#include "platform/testdrv.h"
#include "tests/import/dxf_testutil.h"

namespace {

using Texts = std::vector<std::string>;

class DxfEntities : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings and lists are global, so each test begins by undoing what an earlier one may
        // have left.
        dxf_setup({});
        free_dxflist();
        free_dxfsections();
    }
    void TearDown() override
    {
        free_dxflist();
        free_dxfsections();
    }
};

TEST_F(DxfEntities, BulgeOneIsAHalfCircleOnTheChordsMidpoint)
{
    const double xs[] = {0, 2}, ys[] = {0, 0}, b[] = {1, 0};
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 2, b, nullptr), 1);
    // An arc is dumped as centre, radius, start and end angle. The chord from (0,0) to (2,0) has
    // its midpoint at (1,0), which becomes (-1,0); seen from there the arc runs from 180 to 0.
    EXPECT_EQ(dxf_dumplist(), Texts({"A -1 0 1 180 0"}));
}

// A clockwise arc is stored from its end to its start, so that it runs
// counter-clockwise; (2,0)->(4,0) bulge -0.5 has its centre at (3,-0.75) in the DXF.
TEST_F(DxfEntities, NegativeBulgeSwapsTheEnds)
{
    const double xs[] = {2, 4}, ys[] = {0, 0}, b[] = {-0.5, 0};
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 2, b, nullptr), 1);
    ASSERT_EQ(dxf_listcount(), 1);
    const DXFENT *e = dxf_list.head;
    // The geometry's pi has ten digits.
    EXPECT_NEAR(e->x1, -3.0, 1e-8);
    EXPECT_NEAR(e->y1, 0.75, 1e-8);
    // x2 holds the radius. A chord of 2 with bulge 0.5 rises 0.5 * 2 / 2 = 0.5, so the radius is 2
    // * (1 + 0.25) / (4 * 0.5) = 1.25.
    EXPECT_NEAR(e->x2, 1.25, 1e-8);
    EXPECT_NEAR(e->angle1, 36.869897645844, 1e-6);  // towards (4,0)
    EXPECT_NEAR(e->angle2, 143.130102354156, 1e-6); // towards (2,0)
}

TEST_F(DxfEntities, OneNodePerSegment)
{
    // A bulge belongs to the segment that starts at its vertex, so 0.3 bends the second one. The
    // 0.9 on the last vertex has no segment and is ignored.
    const double xs[] = {0, 1, 2, 3}, ys[] = {0, 1, 0, 1}, b[] = {0, 0.3, 0, 0.9};
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 4, b, nullptr), 1);
    Texts list = dxf_dumplist();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0][0], 'L');
    EXPECT_EQ(list[1][0], 'A');
    EXPECT_EQ(list[2][0], 'L');
    // One vertex and none make nothing.
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 1, b, nullptr), 1);
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 0, b, nullptr), 1);
    EXPECT_EQ(dxf_listcount(), 3);
}

// Drawing inches at import_scale inches per foot become dpsqr world units per foot.
TEST_F(DxfEntities, WorldConversionScalesAndTurns)
{
    DXFTESTSET set;
    set.dpsqr = 12.5;
    set.import_scale = 0.125;
    dxf_setup(set);
    // The scale is 12.5 / 0.125 = 100. Except for lines, the arrays hold more than points: xs[1]
    // is the radius or the text height, ys[1] the text's angle, and xs[2] and ys[2] the start and
    // end angles of an arc. Lengths are scaled, angles are not.
    const double lx[] = {1, 3}, ly[] = {2, 4};
    const double cx[] = {1, 0.5}, cy[] = {-2, 0};
    const double ax[] = {1, 0.5, 30}, ay[] = {2, 0, 300};
    const double tx[] = {1, 0.25}, ty[] = {2, 45};
    ASSERT_EQ(addto_dxflist(DXF_LINE, lx, ly, 2, nullptr, nullptr), 1);
    ASSERT_EQ(addto_dxflist(DXF_POINT, lx, ly, 1, nullptr, nullptr), 1);
    ASSERT_EQ(addto_dxflist(DXF_CIRCLE, cx, cy, 1, nullptr, nullptr), 1);
    ASSERT_EQ(addto_dxflist(DXF_ARC, ax, ay, 1, nullptr, nullptr), 1);
    ASSERT_EQ(addto_dxflist(DXF_TEXT, tx, ty, 1, nullptr, "N"), 1);
    EXPECT_EQ(dxf_dumplist(), Texts({"L -100 -200 -300 -400", "P -100 -200", "C -100 200 50", "A -100 -200 50 30 300",
                                     "T 'N' -100 -200 25 45"}));
}

TEST_F(DxfEntities, TextsOwnTheirCopy)
{
    const double x[] = {0, 1}, y[] = {0, 0};
    char text[] = "EAVE";
    ASSERT_EQ(addto_dxflist(DXF_TEXT, x, y, 1, nullptr, text), 1);
    text[0] = 'X';
    EXPECT_STREQ(dxf_list.head->text, "EAVE");
    // Blank text is accepted with a 1 but adds no node, and must leave head and tail as they were.
    for (const char *blank : {"", " ", "\t", " \t \t "}) ASSERT_EQ(addto_dxflist(DXF_TEXT, x, y, 1, nullptr, blank), 1);
    EXPECT_EQ(dxf_listcount(), 1);
    EXPECT_EQ(dxf_list.head->next, nullptr);
    EXPECT_EQ(dxf_list.tail, dxf_list.head);
}

TEST_F(DxfEntities, OutlineMarkersFollowBulgedVertices)
{
    // Closed: the last vertex repeats the first and is not written.
    const double xs[] = {0, 4, 4, 0, 0}, ys[] = {0, 0, 4, 4, 0}, b[] = {0, 1, 0, -1, 0};
    ASSERT_EQ(addto_dxf_sections(xs, ys, 5, b), 1);
    Texts s = dxf_dumpsections();
    ASSERT_EQ(s.size(), 1u);
    // A bulged edge puts two extra points after its first vertex: a marker, -2,2 for a positive
    // bulge or -2,3 for a negative one, and then the arc's centre. Four vertices and two arcs make
    // 4 + 2 * 2 = 8 points.
    EXPECT_EQ(s[0], "0,0 -4,0 -2,2 -4,-2 -4,-4 0,-4 -2,3 0,-2");
    EXPECT_EQ(dxf_sections.head->count, 8);
}

TEST_F(DxfEntities, OutlineCentresMatchTheArcNodes)
{
    const double xs[] = {0, 4, 3, 0}, ys[] = {0, 0, 5, 0}, b[] = {0.4, -2.5, 0.05, 0};
    ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 4, b, nullptr), 1);
    ASSERT_EQ(addto_dxf_sections(xs, ys, 4, b), 1);
    const DXFOUTLINE *o = dxf_sections.head;
    // Three edges, all bulged, take three points each: vertex, marker, centre. The repeated last
    // vertex is left out.
    ASSERT_EQ(o->count, 9);
    int k = 0;
    // k is the index of the edge's vertex in the outline, so k / 3 is the index of its bulge.
    for (const DXFENT *e = dxf_list.head; e; e = e->next, k += 3) {
        ASSERT_EQ(e->type, DXF_ARC);
        EXPECT_EQ(o->points[k + 1].x, -2.0);
        EXPECT_EQ(o->points[k + 1].y, b[k / 3] > 0 ? 2.0 : 3.0);
        EXPECT_NEAR(o->points[k + 2].x, e->x1, 1e-9);
        EXPECT_NEAR(o->points[k + 2].y, e->y1, 1e-9);
    }
}

// Two vertices enclose an area only with an arc between them.
TEST_F(DxfEntities, TwoVertexOutlinesNeedABulge)
{
    // A closed polyline on layer SHAPE from (0,0) to (4,0) and back; b0 bends the way out and b1
    // the way back.
    auto lw = [](const char *b0, const char *b1) {
        return std::string("  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n") + " 10\n0\n 20\n0\n 42\n" +
               b0 + "\n 10\n4\n 20\n0\n 42\n" + b1 + "\n  0\nENDSEC\n";
    };
    const struct {
        const char *b0, *b1;
        size_t lines;
        const char *outline;
    } cases[] = {
        {"0", "0", 2, nullptr},
        {"1", "0", 2, "0,0 -2,2 -2,0 -4,0"},
        {"0", "-1", 2, "0,0 -4,0 -2,3 -2,0"},
    };
    for (const auto &c : cases) {
        // Nothing is freed between the cases, so the counts hold only if dxf_read starts from
        // empty lists.
        dxf_read(dxf_writetemp("two.dxf", lw(c.b0, c.b1)), 0, nullptr);
        EXPECT_EQ(dxf_dumplist().size(), c.lines);
        EXPECT_EQ(dxf_dumpsections(), c.outline ? Texts({c.outline}) : Texts()) << c.b0 << " " << c.b1;
    }
    // A closed polyline of one vertex is a dot, not a section.
    dxf_read(dxf_writetemp("one.dxf", "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n 10\n3\n 20\n"
                                      "3\n 42\n1\n  0\nENDSEC\n"),
             0, nullptr);
    EXPECT_TRUE(dxf_dumpsections().empty());
}

TEST_F(DxfEntities, FreeingEmptiesBothLists)
{
    const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 0}, b[] = {0, 0, 0, 0};
    addto_dxflist(DXF_LINE, xs, ys, 4, b, nullptr);
    addto_dxflist(DXF_TEXT, xs, ys, 1, nullptr, "T");
    addto_dxf_sections(xs, ys, 4, b);
    free_dxflist();
    free_dxfsections();
    EXPECT_EQ(dxf_list.head, nullptr);
    EXPECT_EQ(dxf_list.tail, nullptr);
    EXPECT_EQ(dxf_sections.head, nullptr);
    EXPECT_EQ(dxf_sections.tail, nullptr);
    free_dxflist();  // twice is harmless
    // With the list empty the call must return 0 without writing through its outputs, which are
    // null here.
    EXPECT_EQ(calc_dxfextents(nullptr, nullptr, nullptr, nullptr), 0);
}

struct Box {
    double xmin, ymin, xmax, ymax;
};

// For lists with something in them. The box starts inside out and huge, so an output that was not
// written shows up as a wrong value.
Box extents()
{
    Box b{1e9, 1e9, -1e9, -1e9};
    EXPECT_EQ(calc_dxfextents(&b.xmin, &b.ymin, &b.xmax, &b.ymax), 1);
    return b;
}

TEST_F(DxfEntities, ExtentsOfAnEmptyListLeaveTheOutputs)
{
    Box b{1, 2, 3, 4};
    EXPECT_EQ(calc_dxfextents(&b.xmin, &b.ymin, &b.xmax, &b.ymax), 0);
    EXPECT_EQ(b.xmin, 1);
    EXPECT_EQ(b.ymin, 2);
    EXPECT_EQ(b.xmax, 3);
    EXPECT_EQ(b.ymax, 4);
}

TEST_F(DxfEntities, ExtentsOfEachKind)
{
    // World = -DXF here; each case alone in the list.
    const struct {
        const char *name;
        int type;
        // Laid out as addto_dxflist expects: the circle at (1,2) with radius 2 is {1, 2}, {2, 0}.
        // Its world centre is (-1,-2), which gives the box -3, -4, 1, 0.
        std::vector<double> xs, ys;
        const char *text;
        Box want;
    } cases[] = {
        {"line", DXF_LINE, {1, -3}, {2, 5}, nullptr, {-1, -5, 3, -2}},
        {"point", DXF_POINT, {1}, {2}, nullptr, {-1, -2, -1, -2}},
        {"circle", DXF_CIRCLE, {1, 2}, {2, 0}, nullptr, {-3, -4, 1, 0}},
        // 0..90 in the DXF: from (11,0) to (0,11) about the origin
        {"quarter arc", DXF_ARC, {0, 11, 0}, {0, 0, 90}, nullptr, {-11, -11, 0, 0}},
        // 45..315 passes 90, 180 and 270: the box reaches three extremes
        {"long arc", DXF_ARC, {0, 10, 45}, {0, 0, 315}, nullptr, {-7.0710678, -10, 10, 10}},
        // 350..10 crosses 0 only
        {"arc across zero", DXF_ARC, {0, 10, 350}, {0, 0, 10}, nullptr, {-10, -1.7364818, -9.8480775, 1.7364818}},
        // "AB" of height 2 along the DXF x axis: 4 by 2 above the insertion point
        {"text", DXF_TEXT, {1, 2}, {1, 0}, "AB", {-5, -3, -1, -1}},
        {"turned text", DXF_TEXT, {0, 1}, {0, 90}, "ABC", {0, -3, 1, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, as the extents cover the whole list.
        free_dxflist();
        const double b[] = {0, 0};
        // The count is of points, not of array entries: only a line has two, and the other kinds
        // carry their radius, height or angles in the entries after the first.
        ASSERT_EQ(addto_dxflist(c.type, c.xs.data(), c.ys.data(), c.type == DXF_LINE ? 2 : 1, b, c.text), 1);
        Box got = extents();
        // The expected values are rounded to seven decimals, hence the tolerance.
        EXPECT_NEAR(got.xmin, c.want.xmin, 1e-6);
        EXPECT_NEAR(got.ymin, c.want.ymin, 1e-6);
        EXPECT_NEAR(got.xmax, c.want.xmax, 1e-6);
        EXPECT_NEAR(got.ymax, c.want.ymax, 1e-6);
    }
}

// Each node sets at least one side, so none can be missed: the circle, centred on (-50,20) in the
// world with radius 5, gives xmin -55 and ymax 25, the line gives ymin -10 and the point xmax 7.
TEST_F(DxfEntities, ExtentsCoverEveryNode)
{
    const double lx[] = {0, 10}, ly[] = {0, 10};
    const double cx[] = {50, 5}, cy[] = {-20, 0};
    const double px[] = {-7}, py[] = {3};
    addto_dxflist(DXF_LINE, lx, ly, 2, nullptr, nullptr);
    addto_dxflist(DXF_CIRCLE, cx, cy, 1, nullptr, nullptr);
    addto_dxflist(DXF_POINT, px, py, 1, nullptr, nullptr);
    Box got = extents();
    EXPECT_DOUBLE_EQ(got.xmin, -55);
    EXPECT_DOUBLE_EQ(got.ymin, -10);
    EXPECT_DOUBLE_EQ(got.xmax, 7);
    EXPECT_DOUBLE_EQ(got.ymax, 25);
}

}  // namespace
