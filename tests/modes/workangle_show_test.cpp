// The working-angle read-outs in the status panes and the axis indicator
// on the view's back buffer.
#include <gtest/gtest.h>
#include <cmath>
#include <string>

#include "model/geometry.h"
#include "model/project.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "output/device.h"
#include "modes/panes.h"
#include "modes/refpnt.h"
#include "modes/workangleshow.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/command_fixture.h"
#include "tests/view/view_support.h"
#include "view/transform.h"

namespace {

// Reads back the text a status pane holds now, the lower pane for a non-zero argument and the
// upper one for 0.
std::string pane(int lower)
{
    char buf[100];
    if (lower)
        lowcoord_current(buf, sizeof buf);
    else
        upcoord_current(buf, sizeof buf);
    return buf;
}

// The point at the given distance and angle from b, which lets the cases below state the expected
// length and angle directly.
pnt from(pnt b, double dist, double angle)
{
    pnt out;
    ma_polarpnt(&out, &b, dist, angle);
    return out;
}

}  // namespace

TEST_F(ShellWindow, WorkingAngleReadOutsShowThePanesValues)
{
    // The accuracy, border mode and scale are globals that other tests also read, so they are put
    // back at the end.
    int keep_acc = cb_accuracy, keep_border = border_mode;
    double keep_dpsqr = dpsqr;
    border_mode = 0;
    dpsqr = 10.0;  // ten units a foot
    const pnt o{1000, 1000};
    // Values are the difference between the points divided by ten: x 1025 against 1000 shows
    // -2.50. A length of 30 shows 3, and 359.6 degrees rounds to 360 at no decimals, which is
    // written as 0.
    struct Case {
        const char *what;
        int acc;
        void (*show)(pnt, pnt, int);
        pnt a;
        int lower;
        const char *want;
    } cases[] = {
        // -0.00004 feet across shows 0; -0.00006 keeps its sign
        {"a tiny negative component shows 0", 4, show_wacomponents, {1000 - 0.0004, 1000 + 0.0004}, 0,
         "X: 0.0000 Y: 0.0000"},
        {"the lower pane", 4, show_wacomponents, {1000 - 0.0004, 1000 + 0.0006}, 1, "X: 0.0000 Y: -0.0001"},
        {"components in feet", 2, show_wacomponents, {1025, 990}, 0, "X: -2.50 Y: 1.00"},
        {"359.6 degrees shows 0", 0, show_walenangle, from(o, 30, 359.6), 0, "3 @ 0\xB0"},
        {"359.4 degrees stays", 0, show_walenangle, from(o, 30, 359.4), 1, "3 @ 359\xB0"},
        {"no angle without a length", 2, show_walenangle, {1000.004, 1000.0004}, 1, "0.00 @ 0\xB0"},
        {"angle only, rounded", 0, show_waangle, from(o, 30, 359.6), 1, "Angle: 0\xB0"},
        {"angle only, no length", 2, show_waangle, {1000.004, 1000}, 1, "Angle: 0\xB0"},
        {"angle only", 2, show_waangle, from(o, 30, 120), 1, "Angle: 120\xB0"},
    };
    for (const Case &c : cases) {
        // The accuracy is the number of decimals and decides when a value rounds to zero, so it is
        // set before the read-out is made.
        cb_accuracy = c.acc;
        c.show(c.a, o, c.lower);
        EXPECT_EQ(pane(c.lower), c.want) << c.what;
    }
    cb_accuracy = keep_acc;
    border_mode = keep_border;
    dpsqr = keep_dpsqr;
}

class WaIndicator : public ViewDrawing {};

TEST_F(WaIndicator, DrawnTwiceLeavesTheBackStoreAndShowsOnlyForATurnedFrame)
{
    int keep = show_refpnt;
    refpnt = {200.0, 150.0};
    auto before = back();
    set_workingangle(30.0);
    draw_waindicator();
    auto drawn = back();
    EXPECT_NE(drawn, before);
    EXPECT_NE(at(200, 150), RGB(255, 255, 255));  // the dot at the point
    // Drawing again at the same place takes the indicator off, so the back buffer must match pixel
    // for pixel.
    draw_waindicator();
    EXPECT_EQ(back(), before);

    // With show_refpnt 1 the marker brings it only for a non-zero angle.
    proj_open = 1;
    show_refpnt = 1;
    for (double angle : {0.0, 30.0}) {
        set_workingangle(angle);
        draw_refpnt();
        // the along axis's end, 50 pixels out in the working direction
        pnt e, r = refpnt;
        ma_polarpnt(&e, &r, 50, angle);
        int ex, ey;
        worldtoscreen(e.x, e.y, &ex, &ey);
        bool lit = false;
        // The end of the axis is rounded to whole pixels, so the 3 by 3 square around it is
        // searched.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (at(ex + dx, ey + dy) != RGB(255, 255, 255)) lit = true;
        // The marker is removed before the checks, so each angle starts from a clean buffer.
        draw_refpnt();
        EXPECT_EQ(back(), before) << angle;
        EXPECT_EQ(lit, angle != 0.0) << angle;
    }
    proj_open = 0;
    set_workingangle(0.0);
    show_refpnt = keep;
    refpnt = {-1.0, -1.0};
}
