// Drawing scale, snapping and the reference point.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "model/project.h"
#include "model/secinfo.h"
#include "platform/testdrv.h"
#include "modes/giline.h"
#include "modes/refpnt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/transform.h"

namespace {

// Saves the three scale globals when made and restores them at the end of the scope. It also
// empties the message log first, so that a test can count its own messages, and frees the record
// list afterwards.
struct ScaleState {
    double d = dpsqr, p = pick_tol;
    int s = snapval;
    ScaleState()
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    ~ScaleState()
    {
        dpsqr = d;
        pick_tol = p;
        snapval = s;
        free_inflist();
    }
};

// Replaces the record list with a single zeroed record that carries only the scale.
void project_scale(float scale)
{
    free_inflist();
    INFREC rec;
    memset(&rec, 0, sizeof rec);
    rec.scale = scale;
    ASSERT_EQ(addto_inflist(&rec), 0);
}

}  // namespace

TEST(Scale, DrawingUnitsAndPickToleranceFromTheProjectScale)
{
    ScaleState keep;
    // The wanted values are 100 / scale and 8 / scale: a scale of 8 gives 12.5 and 1.
    struct Case {
        float scale;
        double dpsqr, pick;
    } cases[] = {{8.0f, 12.5, 1.0}, {0.25f, 400.0, 32.0}, {16.0f, 6.25, 0.5}, {4.0f, 25.0, 2.0}};
    for (const Case &c : cases) {
        project_scale(c.scale);
        set_dpsqr();
        EXPECT_DOUBLE_EQ(dpsqr, c.dpsqr) << c.scale;
        EXPECT_DOUBLE_EQ(pick_tol, c.pick) << c.scale;
    }
    EXPECT_TRUE(td_msgbox_log().empty());
    // A zero scale brings one message. The values afterwards are those of scale 4, which is also
    // the last case of the loop.
    project_scale(0.0f);
    set_dpsqr();
    EXPECT_DOUBLE_EQ(dpsqr, 25.0);
    EXPECT_DOUBLE_EQ(pick_tol, 2.0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(set_dpsqr): Divide By Zero.");
}

TEST(Scale, FeetAndDrawingUnits)
{
    ScaleState keep;
    dpsqr = 12.5;
    EXPECT_DOUBLE_EQ(unscl_num(2.0), 25.0);
    EXPECT_DOUBLE_EQ(scl_num(25.0), 2.0);
    // With a zero divisor scl_num reports the error and hands the number back unchanged.
    dpsqr = 0.0;
    EXPECT_DOUBLE_EQ(scl_num(25.0), 25.0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(scl_num): Divide By Zero.");
}

TEST(Snap, ValuesRoundToTheStepHalvesAwayFromZero)
{
    ScaleState keep;
    dpsqr = 12.5;
    // The step is dpsqr * snap / 12, so 12 gives 12.5 and 6 gives 6.25. Half a step, 6.25 of 12.5,
    // rounds away from zero, while 6.24 goes to 0. A snap of zero or less leaves the value alone.
    // At 3e10 the count of steps is 2.4e9, more than a 32-bit int can hold.
    struct Case {
        int snap;
        double in, out;
    } cases[] = {
        {12, 6.25, 12.5},   {12, -6.25, -12.5}, {12, 6.24, 0.0},     {12, 18.0, 12.5},
        {12, 19.0, 25.0},   {12, 0.0, 0.0},     {6, 3.125, 6.25},    {6, -3.125, -6.25},
        {6, 3.12, 0.0},     {0, 3.12, 3.12},    {0, -7.77, -7.77},   {-6, 3.12, 3.12},
        {-6, -40.0, -40.0}, {1, 1e12, 1e12},    {12, 3e10, 3e10},    {12, -3e10 - 7.0, -3e10 - 12.5},
    };
    for (const Case &c : cases) {
        snapval = c.snap;
        EXPECT_DOUBLE_EQ(snapto(c.in), c.out) << c.snap << " " << c.in;
    }
    EXPECT_TRUE(td_msgbox_log().empty());
    snapval = 12;
    dpsqr = 0.0;
    EXPECT_DOUBLE_EQ(snapto(7.0), 7.0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(snapto): Divide By Zero.");
}

TEST(Snap, RelativeAndTurnedFrames)
{
    ScaleState keep;
    dpsqr = 12.5;
    snapval = 12;
    double x = 107.0, y = 93.0;
    // The offsets from the origin are 7 and -7, which round to 12.5 and -12.5.
    snapto_rel(&x, &y, pnt{100.0, 100.0});
    EXPECT_DOUBLE_EQ(x, 112.5);
    EXPECT_DOUBLE_EQ(y, 87.5);

    double along, across;
    x = 130.0, y = 107.0;
    // At 90 degrees the y offset of 7 runs along the line and the x offset of 30 across it, giving
    // 12.5 and 25. At 0 degrees the two change places.
    snapto_angle(&x, &y, pnt{100.0, 100.0}, 90.0, &along, &across);
    EXPECT_DOUBLE_EQ(x, 125.0);
    EXPECT_DOUBLE_EQ(y, 112.5);
    EXPECT_DOUBLE_EQ(along, 12.5);
    EXPECT_DOUBLE_EQ(across, 25.0);
    x = 130.0, y = 107.0;
    snapto_angle(&x, &y, pnt{100.0, 100.0}, 0.0, &along, &across);
    EXPECT_DOUBLE_EQ(along, 25.0);
    EXPECT_DOUBLE_EQ(across, 12.5);

    // 45 degrees: whole steps along and across the turned line
    pnt o{0.0, 0.0};
    // The offset measures 60 / sqrt(2) = 42.4 along the line and 20 / sqrt(2) = 14.1 across it, so
    // 3 steps and 1 step. Both come back as positive lengths although the point lies on the
    // negative side.
    x = -40.0, y = -20.0;
    snapto_angle(&x, &y, o, 45.0, &along, &across);
    EXPECT_NEAR(std::fmod(along, 12.5), 0.0, 1e-9);
    EXPECT_NEAR(std::fmod(across, 12.5), 0.0, 1e-9);
    EXPECT_NEAR(along, 37.5, 1e-9);
    EXPECT_NEAR(across, 12.5, 1e-9);
    EXPECT_NEAR(std::hypot(x, y), std::hypot(along, across), 1e-6);  // pi to nine places
}

TEST(ReferencePoint, RootSectionTakesNinetyFivePercentOfTheView)
{
    int open = proj_open;
    double v[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    proj_open = 0;
    refpnt = {5.0, 5.0};
    // Without an open project the call returns 0 and sets x to -1, whatever point was there
    // before.
    EXPECT_EQ(reset_refpnt(), 0);
    EXPECT_EQ(refpnt.x, -1.0);
    proj_open = 1;
    giline_setsection("PROJECT");
    // Measured from the lower edge, 100 + 0.95 * 1000 is 1050 and 50 + 0.95 * 801 is 810.95.
    view_xmin = 100.0, view_xmax = 1100.0, view_ymin = 50.0, view_ymax = 851.0;
    EXPECT_EQ(reset_refpnt(), 1);
    EXPECT_DOUBLE_EQ(refpnt.x, 1050.0);
    EXPECT_DOUBLE_EQ(refpnt.y, 811.0);  // 810.95 rounded
    proj_open = open;
    view_xmax = v[0], view_ymax = v[1], view_xmin = v[2], view_ymin = v[3];
    refpnt = {-1.0, -1.0};
}
