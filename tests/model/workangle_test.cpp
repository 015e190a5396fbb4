/*
 * Checks the geometry that works relative to a working angle: splitting an offset into along and
 * across parts, snapping, ortho, projection and the rounding of shown angles. The functions take
 * the angle, scale, snap step and ortho switch from globals, so a test sets those before it calls.
 * Drawing x grows to the left of the screen and y grows downwards, while angles turn from screen
 * right towards screen up; the signs of the expected values follow from that. Errors are reported
 * through message boxes, which the tests read back from a log.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "model/project.h"
#include "model/workangle.h"
#include "platform/testdrv.h"
#include "services/runstate.h"
#include "services/scale.h"

namespace {

// The globals outlive the fixture object, so they are set before each test and put back after it;
// otherwise one test's angle would turn the results of the next.
class WorkAngle : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        // Tests compare the exact number of logged boxes, so the log must start empty.
        td_msgbox_clear();
        working_angle = 0;
        dpsqr = 12.5;  // scale 8
        snapval = 12;  // one foot: 12.5 drawing units
        ortho_on = 0;
        proj_open = 0;
    }
    void TearDown() override
    {
        working_angle = 0;
        dpsqr = 0;
        snapval = 12;
        ortho_on = 0;
        proj_open = 0;
    }
};

TEST_F(WorkAngle, ComponentsAtRightAngles)
{
    struct Case {
        // The point at x = 10 lies in screen direction 180. At working angle 90 that is relative
        // direction 90, so across is 10; at 270 it is -90, so across is -10.
        double wa, along, across;
    } cases[] = {{0, -10, 0}, {90, 0, 10}, {180, 10, 0}, {270, 0, -10}};
    for (const Case &c : cases) {
        working_angle = c.wa;
        // 99 is no expected result, so an output left unwritten fails.
        double along = 99, across = 99;
        wa_components(10, 0, 0, 0, &along, &across);
        EXPECT_DOUBLE_EQ(along, c.along) << c.wa;
        EXPECT_DOUBLE_EQ(across, c.across) << c.wa;
    }
}

TEST_F(WorkAngle, ComponentsInTurnedFrame)
{
    working_angle = 30;
    pnt ref{100, 100}, p;
    double along, across;

    // 10 away in screen direction 120: straight across
    ma_polarpnt(&p, &ref, 10, 120);
    wa_components(p.x, p.y, ref.x, ref.y, &along, &across);
    EXPECT_NEAR(along, 0, 1e-7);
    EXPECT_NEAR(across, 10, 1e-9);

    // in the working direction itself
    ma_polarpnt(&p, &ref, 10, 30);
    wa_components(p.x, p.y, ref.x, ref.y, &along, &across);
    EXPECT_NEAR(along, 10, 1e-9);
    EXPECT_NEAR(across, 0, 1e-7);

    // a general direction keeps the length
    ma_polarpnt(&p, &ref, 10, 75);
    wa_components(p.x, p.y, ref.x, ref.y, &along, &across);
    // 75 - 30 leaves a relative direction of 45.
    EXPECT_NEAR(along, 10 * std::cos(45 * M_PI / 180), 1e-7);
    EXPECT_NEAR(across, 10 * std::sin(45 * M_PI / 180), 1e-7);

    // a zero vector has zero components
    working_angle = 45;
    wa_components(0, 0, 0, 0, &along, &across);
    EXPECT_EQ(along, 0.0);
    EXPECT_EQ(across, 0.0);
    // straight up on the screen is relative direction 45: general case
    wa_components(0, -10, 0, 0, &along, &across);
    // Uses a shortened pi on purpose: at a tolerance of 1e-12, M_PI would miss by about 1e-9.
    EXPECT_NEAR(along, 10 * std::cos(45 * 3.141592653 / 180), 1e-12);
}

TEST_F(WorkAngle, LengthAndAngle)
{
    working_angle = 30;
    pnt a{-10, 0}, b{0, 0};  // a lies 10 to the right of b on the screen
    double len, angle;
    wa_lenangle(a, b, &len, &angle);
    EXPECT_DOUBLE_EQ(len, 10);
    // The angle runs from the second point to the first: screen direction 0 less 30 is -30,
    // wrapped to 330.
    EXPECT_DOUBLE_EQ(angle, 330);
    // Equal points have no direction, so the angle is a plain 0 and not 0 - 30 wrapped.
    wa_lenangle(b, b, &len, &angle);
    EXPECT_EQ(len, 0.0);
    EXPECT_EQ(angle, 0.0);

    double w = 10;
    wa_toworldangle(&w);
    EXPECT_DOUBLE_EQ(w, 40);
    wa_fromworldangle(&w);
    EXPECT_DOUBLE_EQ(w, 10);
    // Both conversions wrap into one turn: 350 + 30 = 380 becomes 20, and 10 - 30 = -20 becomes
    // 340.
    w = 350;
    wa_toworldangle(&w);
    EXPECT_DOUBLE_EQ(w, 20);
    w = 10;
    wa_fromworldangle(&w);
    EXPECT_DOUBLE_EQ(w, 340);
}

TEST_F(WorkAngle, SnapStepRoundsHalvesAwayFromZero)
{
    snapval = 6;  // 6.25 drawing units at scale 8
    struct Case {
        // 3.125 is exactly half a step and goes up, 3.12 goes to 0, and -9.4 is -1.504 steps, so
        // it becomes -2 * 6.25.
        double in, out;
    } cases[] = {{3.125, 6.25}, {-3.125, -6.25}, {3.12, 0}, {6.24, 6.25}, {-9.4, -12.5}, {0, 0}};
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(snapto(c.in), c.out) << c.in;
    // A step of 0 means snapping is off: the value passes through with no message.
    snapval = 0;
    EXPECT_DOUBLE_EQ(snapto(3.12), 3.12);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(WorkAngle, SnapPointToTheFrameGrid)
{
    // the program's pi leaves a few 1e-9 on right-angle turns
    const double eps = 1e-7;
    // The offsets 8 and 7 are 0.64 and 0.56 of a 12.5 step, so both round up to one step. Below, 3
    // and -6 are 0.24 and -0.48 and fall back to the reference.
    double x = 108, y = 207;
    wa_snappnt(&x, &y, 100, 200);
    EXPECT_NEAR(x, 112.5, eps);
    EXPECT_NEAR(y, 212.5, eps);
    x = 103, y = 194;
    wa_snappnt(&x, &y, 100, 200);
    EXPECT_NEAR(x, 100, eps);
    EXPECT_NEAR(y, 200, eps);

    // turned frame: 2.3 steps along and -1.2 across become 2 and -1
    working_angle = 30;
    pnt ref{500, 500}, p;
    ma_polarpnt(&p, &ref, 2.3 * 12.5, 30);
    // p is both start and result here, so the second move builds on the first.
    ma_polarpnt(&p, &p, -1.2 * 12.5, 120);
    wa_snappnt(&p.x, &p.y, ref.x, ref.y);
    double along, across;
    wa_components(p.x, p.y, ref.x, ref.y, &along, &across);
    EXPECT_NEAR(along, 25, eps);
    EXPECT_NEAR(across, -12.5, eps);

    // snapping off leaves the point exactly as it was
    snapval = 0;
    x = 108.3, y = 207.7;
    wa_snappnt(&x, &y, 100, 200);
    // Exact comparison: a point rebuilt from its components would carry the small error of pi.
    EXPECT_EQ(x, 108.3);
    EXPECT_EQ(y, 207.7);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(WorkAngle, SnapWithoutScaleReports)
{
    dpsqr = 0;  // no project opened yet
    double x = 108, y = 207;
    wa_snappnt(&x, &y, 100, 200);
    // wa_snappnt rounds along and across separately, and each call reports. The values stay
    // unrounded, so the point comes back where it was.
    ASSERT_EQ(td_msgbox_log().size(), 2u);  // once per component
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(snapto): Divide By Zero.");
    EXPECT_EQ(td_msgbox_log()[1].text, "ERROR(snapto): Divide By Zero.");
    EXPECT_NEAR(x, 108, 1e-7);
    EXPECT_NEAR(y, 207, 1e-7);
}

TEST_F(WorkAngle, SnapPolar)
{
    pnt ref{0, 0}, p;
    ma_polarpnt(&p, &ref, 23, 44.6);
    wa_snappolar(&p.x, &p.y, ref.x, ref.y);
    // 23 is 1.84 steps and becomes 2 * 12.5; the direction 44.6 goes to the whole degree 45.
    EXPECT_NEAR(ma_dist(&ref, &p), 25, 1e-9);
    EXPECT_NEAR(ma_angle(&ref, &p), 45, 1e-6);

    // 359.6 rounds to 360, which is direction 0
    working_angle = 10;
    // Screen direction 9.6 is 359.6 relative to 10. The length 30 is 2.4 steps and becomes 25.
    ma_polarpnt(&p, &ref, 30, 9.6);
    wa_snappolar(&p.x, &p.y, ref.x, ref.y);
    EXPECT_NEAR(ma_angle(&ref, &p), 10, 1e-6);
    EXPECT_NEAR(ma_dist(&ref, &p), 25, 1e-9);
}

TEST_F(WorkAngle, Ortho)
{
    double x = 90, y = 197;
    wa_ortho(&x, &y, 100, 200);  // off: nothing happens
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 197);

    ortho_on = 1;
    // The offset is 10 along and 3 across; the larger part stays and the other drops to 0, which
    // puts y back on the reference.
    wa_ortho(&x, &y, 100, 200);
    EXPECT_DOUBLE_EQ(x, 90);
    EXPECT_DOUBLE_EQ(y, 200);
    x = 97, y = 180;
    wa_ortho(&x, &y, 100, 200);
    EXPECT_NEAR(x, 100, 1e-7);
    EXPECT_DOUBLE_EQ(y, 180);
    x = 95, y = 195;  // a tie keeps along
    wa_ortho(&x, &y, 100, 200);
    EXPECT_DOUBLE_EQ(x, 95);
    EXPECT_DOUBLE_EQ(y, 200);

    working_angle = 45;
    pnt ref{100, 100}, p;
    ma_polarpnt(&p, &ref, 20, 50);  // mostly along the 45-degree axis
    wa_ortho(&p.x, &p.y, ref.x, ref.y);
    EXPECT_NEAR(ma_angle(&ref, &p), 45, 1e-6);
    // The point is projected on the axis, not turned onto it, so its distance shrinks by cos 5.
    EXPECT_NEAR(ma_dist(&ref, &p), 20 * std::cos(5 * M_PI / 180), 1e-6);
}

TEST_F(WorkAngle, OffsetTowardTheFirstPoint)
{
    struct Case {
        double x1, y1;
        double outx, outy;
    } cases[] = {
        {0, 0, 100 - 25, 100 - 12.5},    // first point to the right and above
        {200, 200, 100 + 25, 100 + 12.5},
        {100, 100, 100 - 25, 100 - 12.5},  // zero counts as positive
        {0, 200, 100 - 25, 100 + 12.5},
    };
    for (const Case &c : cases) {
        double x, y;
        // The 2 and 1 come out as 25 and 12.5 drawing units from the second point; their signs
        // follow the side on which the first point lies.
        wa_offsetpnt(c.x1, c.y1, 100, 100, 2, 1, &x, &y);
        EXPECT_NEAR(x, c.outx, 1e-7) << c.x1 << "," << c.y1;
        EXPECT_NEAR(y, c.outy, 1e-7) << c.x1 << "," << c.y1;
    }
}

TEST_F(WorkAngle, PolarProjectAndRectangle)
{
    working_angle = 90;
    pnt from{100, 100}, out;
    wa_polarpnt(&out, &from, 10, 0);  // straight up on the screen
    EXPECT_NEAR(out.x, 100, 1e-7);
    EXPECT_NEAR(out.y, 90, 1e-9);

    working_angle = 0;
    pnt a{0, 0}, b{-10, 5};
    // Projects b onto the line through a at relative angle 0: x is kept and the 5 across is
    // dropped.
    wa_projectpnt(a, b, 0, &out);
    EXPECT_NEAR(out.x, -10, 1e-7);
    EXPECT_NEAR(out.y, 0, 1e-7);

    pnt c1, c2, c3, c4;
    wa_rectcorners({100, 100}, 20, 10, &c1, &c2, &c3, &c4);
    // The given point is the centre. On the screen the corners run clockwise from the top left, as
    // larger x is further left.
    const pnt want[4] = {{110, 95}, {90, 95}, {90, 105}, {110, 105}};
    const pnt *got[4] = {&c1, &c2, &c3, &c4};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(got[i]->x, want[i].x, 1e-7) << i;
        EXPECT_NEAR(got[i]->y, want[i].y, 1e-7) << i;
    }
    // turned by 30 the sides keep their lengths and right angles
    working_angle = 30;
    wa_rectcorners({100, 100}, 20, 10, &c1, &c2, &c3, &c4);
    EXPECT_NEAR(ma_dist(&c1, &c2), 20, 1e-7);
    EXPECT_NEAR(ma_dist(&c2, &c3), 10, 1e-7);
    EXPECT_NEAR(ma_dist(&c4, &c1), 10, 1e-7);
    EXPECT_NEAR(ma_angle(&c1, &c2), 30, 1e-6);
}

TEST_F(WorkAngle, DisplayRounding)
{
    struct Case {
        double angle;
        int decimals;
        // Only an angle that would show as 360 becomes 0. 359.4 is returned as it is, not as 359.
        double out;
    } r360[] = {{359.6, 0, 0}, {359.4, 0, 359.4}, {360, 0, 0}, {359.96, 1, 0}, {359.94, 1, 359.94}};
    for (const Case &c : r360) {
        double a = c.angle;
        round_angle360(&a, c.decimals);
        EXPECT_DOUBLE_EQ(a, c.out) << c.angle;
    }

    // With 4 decimals -0.00004 would show as -0.0000 and is cleared, while -0.00006 shows as
    // -0.0001 and stays.
    double a = -0.00004, b = -0.00006;
    clear_negzero(&a, &b, 4);
    EXPECT_EQ(a, 0.0);
    // -0.0 == 0.0 holds, so the sign has to be tested apart.
    EXPECT_FALSE(std::signbit(a));
    EXPECT_DOUBLE_EQ(b, -0.00006);
    a = -0.0, b = 0.3;
    clear_negzero(&a, &b, 2);
    EXPECT_FALSE(std::signbit(a));
    EXPECT_DOUBLE_EQ(b, 0.3);

    double angle = 123;
    // 0.004 shows as 0.00 with 2 decimals, so its angle is cleared; 0.006 shows as 0.01 and keeps
    // it.
    zero_angleifnolen(0.004, &angle, 2);
    EXPECT_EQ(angle, 0.0);
    angle = 123;
    zero_angleifnolen(0.006, &angle, 2);
    EXPECT_EQ(angle, 123.0);
}

TEST_F(WorkAngle, ZeroAngleRequiredAndProjectState)
{
    EXPECT_EQ(need_zeroworkingangle(), 1);
    EXPECT_TRUE(td_msgbox_log().empty());
    working_angle = 30;
    EXPECT_EQ(need_zeroworkingangle(), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text,
              "Sorry, this option is not available when working angle is non-zero.");

    // With no project open the result is 0 although working_angle holds 30. The stored angle is
    // kept and shows once proj_open is set.
    EXPECT_EQ(ret_workingangle(), 0.0);
    proj_open = 1;
    EXPECT_EQ(ret_workingangle(), 30.0);
    set_workingangle(75);
    EXPECT_EQ(ret_workingangle(), 75.0);
}

}  // namespace
