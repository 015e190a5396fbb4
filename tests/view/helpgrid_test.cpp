// The help grid without the program's loop: how dense it may be, the
// directions and clipping of its lines, what picking gets from it, the
// locator preview and the locator's reset at start.
#include <cmath>
#include <gtest/gtest.h>

#include "model/workangle.h"
#include "services/scale.h"
#include "tests/view/redraw_fixture.h"
#include "view/helpgrid.h"
#include "view/redraw.h"
#include "view/scrolllist.h"
#include "view/sectdraw.h"

namespace {

class Helpgrid : public ViewDrawing {
protected:
    void SetUp() override
    {
        ViewDrawing::SetUp();
        line_thickness = 1;
        working_angle = 0.0;
        helpgrid_width = helpgrid_length = 4.0;
        helpgrid_angle = 0.0;
        helpgrid_origin = pnt{0.0, 0.0};
        helpgrid_visible = 1;
        dpsqr = 10.0;
    }
    void TearDown() override
    {
        line_thickness = 3;
        working_angle = 0.0;
        helpgrid_visible = 0;
        helpgrid_origin = pnt{0.0, 0.0};
        ViewDrawing::TearDown();
    }
    bool marked(int x, int y)
    {
        return x >= 0 && y >= 0 && x < W && y < H && at(x, y) != RGB(255, 255, 255);
    }
    // Marked pixels from which a run of n more leads in pixel step (dx, dy).
    int runs(int dx, int dy, int n)
    {
        int count = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                int k = 0;
                while (k <= n && marked(x + k * dx, y + k * dy)) k++;
                if (k > n) count++;
            }
        return count;
    }
};

TEST_F(Helpgrid, DrawnAndPickedOnlyWhenTheSpacingIsAtLeastSixPixels)
{
    pnt min{99, 99}, max{101, 101}, o1, o2;
    // One world unit per pixel: 4 ft is 5 pixels, then 6.
    dpsqr = 1.25;
    EXPECT_EQ(draw_helpgrid(), 0);
    EXPECT_EQ(runs(1, 0, 2) + runs(0, 1, 2), 0);
    EXPECT_EQ(pick_helpgrid(&min, &max, &o1, &o2, 0), 0);
    dpsqr = 1.5;
    EXPECT_EQ(draw_helpgrid(), 1);
    EXPECT_GT(runs(1, 0, 50), 0);
    EXPECT_GT(runs(0, 1, 50), 0);
    pnt nmin{95, 95}, nmax{97, 97};  // around the node (96, 96)
    ASSERT_EQ(pick_helpgrid(&nmin, &nmax, &o1, &o2, 0), 1);
    EXPECT_NEAR(o1.x, 96.0, 1e-6);
    EXPECT_NEAR(o1.y, 96.0, 1e-6);
    // Hidden, it is not offered.
    helpgrid_visible = 0;
    EXPECT_EQ(pick_helpgrid(&nmin, &nmax, &o1, &o2, 0), 0);
}

TEST_F(Helpgrid, GridAngleTurnsWithTheWorkingAngleAndIsClippedToTheView)
{
    working_angle = 15.0;
    helpgrid_angle = 30.0;
    dpsqr = 10.0;  // 40 pixels apart
    // The view is the middle of the buffer only.
    set_view(100, 75, 300, 225, W, H, 0, 0);
    ASSERT_EQ(draw_helpgrid(), 1);
    // Long runs along both diagonals, none level or upright.
    EXPECT_GT(runs(1, 1, 30), 0);
    EXPECT_GT(runs(1, -1, 30), 0);
    // (a wide pen on a diagonal, and two lines meeting at the view's edge,
    // make short level runs only)
    EXPECT_EQ(runs(1, 0, 15), 0);
    EXPECT_EQ(runs(0, 1, 15), 0);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            if (x < 99 || x > 301 || y < 74 || y > 226) {
                ASSERT_FALSE(marked(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(Helpgrid, PickHalfASpacingAwayTakesTheNodeNearerTheOrigin)
{
    helpgrid_angle = 30.0;
    working_angle = 0.0;
    helpgrid_origin = pnt{100.0, 60.0};
    dpsqr = 10.0;  // 40 units apart both ways
    struct CASE {
        double along, expect;
    } cases[] = {{2.5, 2.0}, {-2.5, -2.0}, {1.5, 1.0}, {2.6, 3.0}};
    for (const CASE &c : cases) {
        pnt m, n, o1{0, 0}, o2{0, 0};
        ma_polarpnt(&m, &helpgrid_origin, c.along * 40.0, 30.0);
        ma_polarpnt(&n, &helpgrid_origin, c.expect * 40.0, 30.0);
        pnt min{m.x - 25, m.y - 25}, max{m.x + 25, m.y + 25};
        ASSERT_EQ(pick_helpgrid(&min, &max, &o1, &o2, 0), 1) << c.along;
        EXPECT_NEAR(o1.x, n.x, 1e-6) << c.along;
        EXPECT_NEAR(o1.y, n.y, 1e-6) << c.along;
    }
    // Edge mode: the line through the node along the grid angle, across the
    // drawing limits.
    pnt n, o1, o2, e1, e2;
    ma_polarpnt(&n, &helpgrid_origin, 40.0, 30.0);
    pnt min{n.x - 2, n.y - 2}, max{n.x + 2, n.y + 2};
    ASSERT_EQ(pick_helpgrid(&min, &max, &o1, &o2, 1), 1);
    ma_rayend(&n, 30.0, &e1);
    ma_rayend(&n, 210.0, &e2);
    EXPECT_NEAR(o1.x, e1.x, 1e-6);
    EXPECT_NEAR(o1.y, e1.y, 1e-6);
    EXPECT_NEAR(o2.x, e2.x, 1e-6);
    EXPECT_NEAR(o2.y, e2.y, 1e-6);
    // Between the lines nothing is picked.
    pnt c;
    ma_polarpnt(&c, &n, 20.0, 30.0);
    ma_polarpnt(&c, &c, 20.0, 120.0);
    pnt cmin{c.x - 2, c.y - 2}, cmax{c.x + 2, c.y + 2};
    EXPECT_EQ(pick_helpgrid(&cmin, &cmax, &o1, &o2, 1), 0);
    EXPECT_EQ(pick_helpgrid(&cmin, &cmax, &o1, &o2, 0), 0);
}

TEST_F(Helpgrid, FarLocatorDrawsOnlyTheLinesInView)
{
    helpgrid_origin = pnt{1e9, -1e9};
    dpsqr = 10.0;
    ASSERT_EQ(draw_helpgrid(), 1);
    EXPECT_GT(runs(1, 0, 100), 0);
}

TEST_F(Helpgrid, PreviewDrawnTwiceLeavesTheBackStoreAsItWas)
{
    draw_hdc = nullptr;
    end_drawing(nullptr);
    hg_dlgwidth = 3.0;
    hg_dlglength = 5.0;
    hg_dlgangle = 20.0;
    dpsqr = 10.0;
    begin_drawing(nullptr);
    noise(back_hdc, W, H, 7);
    std::vector<COLORREF> before = back();
    end_drawing(nullptr);
    draw_helpgridpreview(nullptr, pnt{200, 150});
    begin_drawing(nullptr);
    EXPECT_NE(back(), before);
    end_drawing(nullptr);
    draw_helpgridpreview(nullptr, pnt{200, 150});
    begin_drawing(nullptr);
    EXPECT_EQ(back(), before);
}

TEST_F(Helpgrid, ReadingTheSettingsPutsTheLocatorBackAtTheOrigin)
{
    helpgrid_origin = pnt{12.0, 34.0};
    readin_helpgrid();
    EXPECT_EQ(helpgrid_origin.x, 0.0);
    EXPECT_EQ(helpgrid_origin.y, 0.0);
}

TEST(HelpgridValues, SpacingsNotAboveZeroAndTheAngleAreMended)
{
    struct CASE {
        double w, l, a, ew, el, ea;
    } cases[] = {{0, 2, 370, 4, 2, 10}, {-2, 0, -30, 4, 4, 330}, {1.5, 3, 45, 1.5, 3, 45}};
    for (const CASE &c : cases) {
        double w = c.w, l = c.l, a = c.a;
        helpgrid_fixvalues(&w, &l, &a);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(l, c.el);
        EXPECT_NEAR(a, c.ea, 1e-9);
    }
}

class HelpgridBehind : public FixtureRedraw {
protected:
    int old_helpline = 0;
    void SetUp() override
    {
        FixtureRedraw::SetUp();
        old_helpline = helpline;
        helpline = 9;
    }
    void TearDown() override
    {
        helpline = old_helpline;
        helpgrid_visible = 0;
        FixtureRedraw::TearDown();
    }
};

TEST_F(HelpgridBehind, SectionsAreDrawnOverTheGrid)
{
    // A grid line along y = 50, where the section's top edge runs.
    helpgrid_origin = pnt{0.0, 50.0};
    helpgrid_angle = 0.0;
    helpgrid_width = helpgrid_length = 4.0;
    helpgrid_visible = 0;
    request_redraw(0, 0);
    COLORREF edge = px(W - 200, 50), bg = px(W - 200, 10);
    helpgrid_visible = 1;
    set_fullredraw(1);
    request_redraw(0, 0);
    EXPECT_EQ(px(W - 200, 50), edge);
    // and the grid shows where nothing else is drawn: the line y = 10
    EXPECT_EQ(px(W - 200, 10), ret_colorref(9) & 0xFFFFFF);
    // The replay of the display list draws it as well.
    request_redraw(0, 0);
    EXPECT_EQ(px(W - 200, 50), edge);
    EXPECT_NE(px(W - 200, 10), bg);
}

}  // namespace
