// Item symbol geometry, read back from the display list they record.
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "estimate/setuptables.h"
#include "output/device.h"
#include "services/scale.h"
#include "tests/view/view_support.h"
#include "view/drawclass.h"
#include "view/scrolllist.h"
#include "view/symbols.h"

namespace {

// Each test starts with an empty display list that is recording, so whatever a draw call adds can
// be read back through lines() and circles(). With dpsqr at 12.5 units to the foot, a point symbol
// of size 2.0 comes out 25 units across, hence the radius of 12.5 in the tests.
class Symbols : public ViewDrawing {
protected:
    void SetUp() override
    {
        ViewDrawing::SetUp();
        // The standard item list outlives a single test, so only the first test to run without one
        // builds it.
        if (!stditem_list) init_stditems();
        dpsqr = 12.5;
        pick_tol = 0.1;
        draw_pointobjectsize = 2.0;
        plot_pointobjectsize = 2.0;
        output_device = OUT_SCREEN;
        // The list is emptied before recording starts, so indexes and counts in a test refer to
        // its own drawing alone.
        free_scrolllist();
        set_scrollrecording(1);
    }
    void TearDown() override
    {
        // Recording stops before the list is freed and before the base class tears down, so
        // nothing from the teardown is left for the next test.
        set_scrollrecording(0);
        free_scrolllist();
        output_device = OUT_SCREEN;
        ViewDrawing::TearDown();
    }
    // The records are copied in list order, so a result stays valid after free_scrolllist() and
    // tests can index it by drawing order. Entries of other kinds are skipped.
    std::vector<SCROLL_LINEREC> lines()
    {
        std::vector<SCROLL_LINEREC> v;
        for (const SCROLLENT *e = scroll_head; e; e = e->next)
            if (e->kind == SCROLL_LINE) v.push_back(*(SCROLL_LINEREC *)e->data);
        return v;
    }
    std::vector<SCROLL_CIRCLEREC> circles()
    {
        std::vector<SCROLL_CIRCLEREC> v;
        for (const SCROLLENT *e = scroll_head; e; e = e->next)
            if (e->kind == SCROLL_CIRCLE) v.push_back(*(SCROLL_CIRCLEREC *)e->data);
        return v;
    }
};

// Angles use pi to nine decimals: positions agree to about 1e-8.
bool same(pnt a, pnt b) { return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6; }

}  // namespace

TEST_F(Symbols, NewDrainHasCircleOfRadiusRAndArmsOfOneAndAHalfR)
{
    // Type 2 has half its size as radius: 2.0 * 12.5 / 2 = 12.5. Its arms reach 1.5 * 12.5 = 18.75
    // from the centre, which gives 118.75 and 81.25.
    pnt c = {100, 100}, f, s;
    ASSERT_EQ(draw_itemsymbol(&c, 1, 2, PENMODE_ITEMCOLOR, &f, &s), 1);
    auto cs = circles();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_DOUBLE_EQ(cs[0].radius, 12.5);
    EXPECT_EQ(cs[0].filled, 0);
    EXPECT_EQ(cs[0].fillcolour, 1);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 4u);
    // The arms are recorded in the order +x, -x, +y, -y, each starting at the centre.
    const pnt ends[4] = {{118.75, 100}, {81.25, 100}, {100, 118.75}, {100, 81.25}};
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(same(ls[i].p1, c));
        EXPECT_TRUE(same(ls[i].p2, ends[i])) << i;
        EXPECT_EQ(ls[i].weight, 1);
    }
    // Label corners: both to the right of the centre (x + a).
    EXPECT_TRUE(same(f, {118.75, 118.75}));
    EXPECT_TRUE(same(s, {118.75, 81.25}));
    // The same drain on a plot device takes the plot size.
    plot_pointobjectsize = 4.0;
    // At plot size 4.0 the radius is 25 and the arm 37.5, so the first label corner moves to
    // 137.5. TearDown puts the screen device back.
    output_device = OUT_RASTER;
    draw_itemsymbol(&c, 1, 2, PENMODE_ITEMCOLOR, &f, &s);
    EXPECT_TRUE(same(f, {137.5, 137.5}));
}

TEST_F(Symbols, ExistingDrainAndHotStackFillByPenMode)
{
    pnt c = {100, 100};
    // The expected fill depends on both the screen flag and the pen mode, so each half of the test
    // sets the flag before it draws.
    screen = 0;
    draw_itemsymbol(&c, 1, 7, PENMODE_CONTRAST, nullptr, nullptr);
    auto cs = circles();
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(cs[0].fillcolour, 1);
    EXPECT_EQ(cs[1].fillcolour, 1);
    // Type 7 has a second, inner circle of three quarters the radius, 9.375, recorded after the
    // outer one.
    EXPECT_DOUBLE_EQ(cs[1].radius, 0.75 * 12.5);
    free_scrolllist();
    screen = 1;
    draw_itemsymbol(&c, 1, 3, PENMODE_ITEMCOLOR, nullptr, nullptr);
    cs = circles();
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].filled, 1);
    EXPECT_EQ(cs[0].fillcolour, 8);
}

TEST_F(Symbols, CountZeroDrawsNothing)
{
    // The outputs start at 5 so that the zeros expected below prove they are written even when
    // there are no points. The null point pointer is acceptable here because the count is 0.
    pnt f = {5, 5}, s = {5, 5};
    EXPECT_EQ(draw_itemsymbol(nullptr, 0, 2, 0, &f, &s), 0);
    EXPECT_TRUE(same(f, {0, 0}));
    EXPECT_TRUE(same(s, {0, 0}));
    EXPECT_EQ(scrolllist_count(), 0);
}

TEST_F(Symbols, AreaItemsGetTheirMarkingOnlyOnRectangles)
{
    // The first corner is the one with the larger x and smaller y. The area tests name the corners
    // a, b, c, d in this order.
    const pnt rect[4] = {{200, 100}, {100, 100}, {100, 150}, {200, 150}};
    // Neighbouring sides run (-50, 40) and (50, 40), so none is parallel to an axis and they do
    // not meet at right angles.
    const pnt diamond[4] = {{150, 80}, {100, 120}, {150, 160}, {200, 120}};
    const pnt five[5] = {{200, 100}, {100, 100}, {100, 150}, {150, 170}, {200, 150}};
    struct Case {
        const pnt *pts;
        int n;
        int16_t type;
        // The outline is closed and gives one line per point, and the marking comes on top: type
        // 20 has 4 + 2 = 6 on the rectangle, type 21 has 4 + 8 = 12, type 26 has 17 in all.
        size_t lines;
    } cases[] = {
        {rect, 4, 20, 6},    // skylight: outline and both diagonals
        {diamond, 4, 20, 4}, // rotated: outline only
        {five, 5, 20, 5},
        {rect, 4, 17, 4},    // curb: outline only
        {rect, 4, 16, 5},    // unit on curb: one diagonal
        {rect, 4, 21, 12},   // chimney: two chains of four
        {rect, 4, 26, 4 + 1 + 12},
    };
    for (const Case &c : cases) {
        // Without this the line counts would add up from case to case.
        free_scrolllist();
        pnt f, s;
        draw_itemsymbol(c.pts, c.n, c.type, PENMODE_ITEMCOLOR, &f, &s);
        EXPECT_EQ(lines().size(), c.lines) << c.type << " " << c.n;
        // The label corners are checked for the rectangle alone: first the largest x and y, then
        // the smallest, whatever the type.
        if (c.pts == rect) {
            EXPECT_TRUE(same(f, {200, 150}));
            EXPECT_TRUE(same(s, {100, 100}));
        }
    }
    // The skylight's diagonals run a -> c and b -> d.
    free_scrolllist();
    // The outline takes indexes 0 to 3, so the diagonals are at 4 and 5.
    draw_itemsymbol(rect, 4, 20, PENMODE_ITEMCOLOR, nullptr, nullptr);
    auto ls = lines();
    EXPECT_TRUE(same(ls[4].p1, {200, 100}) && same(ls[4].p2, {100, 150}));
    EXPECT_TRUE(same(ls[5].p1, {100, 100}) && same(ls[5].p2, {200, 150}));
}

TEST_F(Symbols, UserItemsFollowTheirGeometryKind)
{
    // The fourth value is the geometry kind. Kind 1 is an open line, so three points give two
    // segments; kind 2 is a closed outline, so the same points give three. The list starts at
    // poly, which links to line.
    static ITEMDEF line = {1001, "Rail", "RL", 1, 4, nullptr};
    static ITEMDEF poly = {1002, "Pad", "PD", 2, 4, &line};
    userdefitem_list = &poly;
    const pnt p[3] = {{10, 10}, {50, 10}, {50, 40}};
    draw_itemsymbol(p, 3, 1001, PENMODE_ITEMCOLOR, nullptr, nullptr);
    EXPECT_EQ(lines().size(), 2u);
    free_scrolllist();
    draw_itemsymbol(p, 3, 1002, PENMODE_ITEMCOLOR, nullptr, nullptr);
    EXPECT_EQ(lines().size(), 3u);
    free_scrolllist();
    // Unknown types are point items: a plus sign.
    draw_itemsymbol(p, 3, 1999, PENMODE_ITEMCOLOR, nullptr, nullptr);
    EXPECT_EQ(lines().size(), 4u);
    // The list is global, so it is unhooked here to keep types 1001 and 1002 out of later tests.
    userdefitem_list = nullptr;
}

TEST_F(Symbols, ExpansionJointIsDashedWithSideLines)
{
    // One point has no length to dash, so nothing at all is recorded.
    const pnt one = {10, 10};
    draw_itemsymbol(&one, 1, 24, PENMODE_ITEMCOLOR, nullptr, nullptr);
    EXPECT_EQ(scrolllist_count(), 0);
    // 2.5 feet: dashes from 0 to 1 foot and from 2 to 2.5.
    const pnt two[2] = {{100, 50}, {100, 81.25}};
    pnt f, s;
    // The joint is 31.25 / 12.5 = 2.5 feet long. The second dash would run from 2 to 3 feet but is
    // cut at the end point, so it stops at y = 81.25 instead of 87.5.
    draw_itemsymbol(two, 2, 24, PENMODE_ITEMCOLOR, &f, &s);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 4u);
    EXPECT_TRUE(same(ls[0].p1, {100, 50}) && same(ls[0].p2, {100, 62.5})) << ls[0].p1.x << "," << ls[0].p1.y << " " << ls[0].p2.x << "," << ls[0].p2.y;
    EXPECT_TRUE(same(ls[1].p1, {100, 75}) && same(ls[1].p2, {100, 81.25}));
    // Side lines half a foot to each side, as long as the joint.
    for (int i = 2; i < 4; i++) {
        EXPECT_NEAR(std::fabs(ls[i].p1.x - 100), 6.25, 1e-6);
        EXPECT_NEAR(ls[i].p1.x, ls[i].p2.x, 1e-6);
        EXPECT_NEAR(std::fabs(ls[i].p2.y - ls[i].p1.y), 31.25, 1e-6);
    }
    // Both lines are 6.25 from the joint, so differing x values mean one lies at 93.75 and the
    // other at 106.25.
    EXPECT_NE(ls[2].p1.x, ls[3].p1.x);
    // The label points lie on the joint's own line, half a foot beyond each end: 87.5 and 43.75.
    EXPECT_TRUE(same(f, {100, 81.25 + 6.25})) << f.x << "," << f.y;
    EXPECT_TRUE(same(s, {100, 50 - 6.25})) << s.x << "," << s.y;
}

TEST_F(Symbols, DashLineAndRectangleTest)
{
    const pnt a = {0, 0}, b = {31.25, 0};
    // Dash and gap are given in feet: 12.5 units drawn, 12.5 left out, then the remaining 6.25
    // drawn as a short dash.
    draw_dashline(&a, &b, 1.0, 1.0);
    auto ls = lines();
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_NEAR(ls[0].p2.x, 12.5, 1e-6);
    EXPECT_NEAR(ls[1].p1.x, 25, 1e-6);
    EXPECT_NEAR(ls[1].p2.x, 31.25, 1e-6);
    free_scrolllist();
    // A dash length of 0 has no pattern to step through; the result is one single line.
    draw_dashline(&a, &b, 0, 1.0);
    EXPECT_EQ(lines().size(), 1u);

    // The last corner is off by 0.05, within the pick_tol of 0.1 set up by the fixture, and still
    // counts as square. In skew the corner is off by a whole unit and is refused.
    const pnt rect[4] = {{0, 0}, {10, 0}, {10, 5}, {0, 5.05}};
    // Four points, but the last repeats the third, so the corner at (0, 5) is absent.
    const pnt twice[4] = {{0, 0}, {10, 0}, {10, 5}, {10, 5}};
    const pnt skew[4] = {{0, 0}, {10, 0}, {11, 5}, {0, 5}};
    pnt c1, c2, c3, c4;
    ASSERT_EQ(is_rectangle(rect, 4, &c1, &c2, &c3, &c4), 1);
    // The corners come back in a fixed order, starting at largest x and smallest y, and not in
    // input order. They are built from the extents: the input point (10, 5) is returned as (10,
    // 5.05).
    EXPECT_TRUE(same(c1, {10, 0}) && same(c2, {0, 0}) && same(c3, {0, 5.05}) && same(c4, {10, 5.05}));
    EXPECT_EQ(is_rectangle(twice, 4, &c1, &c2, &c3, &c4), 0);
    EXPECT_EQ(is_rectangle(skew, 4, &c1, &c2, &c3, &c4), 0);
    EXPECT_EQ(is_rectangle(rect, 3, &c1, &c2, &c3, &c4), 0);
}

TEST_F(Symbols, ArcIsRecordedWithItsDirection)
{
    const pnt m2 = {-2, 2}, m3 = {-2, 3}, p = {200, 100}, k = {150, 100}, q = {100, 100};
    EXPECT_EQ(draw_arc3pnt(&m3, &p, &k, &q), 1);
    // An end point equal to the centre has no direction, so the call returns 0. The count of 1
    // below shows that it recorded nothing.
    EXPECT_EQ(draw_arc3pnt(&m2, &p, &k, &k), 0);
    ASSERT_EQ(scrolllist_count(), 1);
    const SCROLL_ARCREC *r = (const SCROLL_ARCREC *)scroll_head->data;
    // The direction is the marker's y value. The centre is passed third but has a field of its own
    // in the record.
    EXPECT_EQ(r->dir, 3);
    EXPECT_TRUE(same(r->p1, p) && same(r->p2, q) && same(r->centre, k));
}

TEST_F(Symbols, VectorAnglesAndDrawingClasses)
{
    const pnt o = {0, 0};
    // Angles are in degrees from 0 up to 360, turning from +x towards +y, so (0, -1) gives 270 and
    // not -90. A zero vector has no angle and gives 90.
    const struct {
        pnt p;
        double deg;
    } cases[] = {{{1, 0}, 0}, {{0, -1}, 270}, {{-1, -1}, 225}, {{0, 0}, 90}, {{-1, 0}, 180}, {{1, 1}, 45}};
    for (const auto &c : cases) EXPECT_NEAR(ma_vecangle(&c.p, &o), c.deg, 1e-6) << c.p.x << "," << c.p.y;

    // The pen a class selects shows in the display list's pen note.
    pnt a = {1, 1}, b = {2, 2};
    // The contrast pen turns with the screen flag: colour 1 when it is 0, colour 0 when it is 1.
    // The DRAW_CRICKET row expects the value given to cricket below.
    struct Pen {
        int scr, cls, colour;
    } pens[] = {{0, DRAW_CONTRAST, 1}, {1, DRAW_CONTRAST, 0}, {1, DRAW_LABELEND, 4}, {1, DRAW_CRICKET, 4}};
    cricket = 4;
    for (const Pen &p : pens) {
        free_scrolllist();
        screen = p.scr;
        set_drawclass(p.cls, 0);
        add_scroll_line(&a, &b);
        EXPECT_EQ(((SCROLL_LINEREC *)scroll_head->data)->colour, p.colour) << p.cls;
    }
    screen = 1;
}

// An arc runs counter-clockwise on the screen from its start to its end
// about the stored centre; the marker decides which end is the start. The
// display list replays the same pixels.
TEST_F(Symbols, ArcsTakeTheSideTheirMarkerNames)
{
    // One pixel per unit with x mirrored: P is left of the centre on the
    // screen, Q above it.
    const pnt P = {300, 200}, K = {200, 200}, Q = {200, 100};
    struct Case {
        double marker_y;
        bool upper_left;  // the quarter between P and Q, else the other three
    } cases[] = {{3.0, true}, {2.0, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.marker_y);
        // A white surface lets every pixel of another colour count as part of the arc.
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        free_scrolllist();
        scr_selectpen(0, 0);
        const pnt marker = {-2.0, c.marker_y};
        ASSERT_EQ(draw_arc3pnt(&marker, &P, &K, &Q), 1);
        auto drawn = back();
        int n = 0;
        for (int y = 0; y < H; y++) {
            for (int x = 0; x < W; x++) {
                if (drawn[size_t(y) * W + x] == RGB(255, 255, 255)) continue;
                n++;
                // P and Q are both 100 from K, so each drawn pixel must lie on that circle; 2.5
                // leaves room for pixel rounding and pen width.
                ASSERT_NEAR(std::hypot(x - 200.0, y - 200.0), 100.0, 2.5) << x << "," << y;
                bool in_quarter = x <= 201 && y <= 201;
                // Pixels within one of the axes through the centre can belong to either side of an
                // arc's end, so they are not judged.
                bool on_edge = std::abs(x - 200) <= 1 || std::abs(y - 200) <= 1;
                if (!on_edge) {
                    EXPECT_EQ(in_quarter, c.upper_left) << x << "," << y;
                }
            }
        }
        // The checks in the loop would pass on an empty surface. A quarter of this circle is about
        // 157 units long, so over 100 pixels must be marked.
        EXPECT_GT(n, 100);
        auto marked_near = [&](int cx, int cy) {
            for (int y = cy - 2; y <= cy + 2; y++)
                for (int x = cx - 2; x <= cx + 2; x++)
                    if (drawn[size_t(y) * W + x] != RGB(255, 255, 255)) return true;
            return false;
        };
        // The middle of the upper left quarter is at 200 - 100 * cos 45 = 129.3 and the opposite
        // point at 270.7. Exactly one of the two may be marked, which tells the quarter from the
        // other three.
        EXPECT_EQ(marked_near(129, 129), c.upper_left);
        EXPECT_EQ(marked_near(271, 271), !c.upper_left);

        // The direct drawing is wiped first, so the pixels compared next come from the replay
        // alone.
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        replay_scrolllist();
        EXPECT_EQ(back(), drawn);
    }
}
