// Measure Distance: the length and angle texts of its dialog, and the
// dialog over two points in the working-angle frame.
#include <gtest/gtest.h>
#include <string>

#include "model/project.h"
#include "model/workangle.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "view/measure.h"

TEST(MeasureText, LengthsByUnitType)
{
    struct Case {
        double feet;
        int unit;
        const char *text;
    } cases[] = {
        {10.5, 0, "10' 6\""},
        {10.49, 0, "10' 6\" (rounded)"},  // 125.88 inches
        {10.0 + 6.5 / 12, 0, "10' 7\" (rounded)"},  // a half inch goes up
        {10.0 + 6.00005 / 12, 0, "10' 6\""},  // within 0.0001 inch: not rounded
        {0.0, 0, "0' 0\""},
        {11.99999, 0, "12' 0\" (rounded)"},  // the inches carry into the feet
        {10.5, 1, "10.5000 ft"},
        {10.5, 2, "3.200 M"},
        {10.5, 3, "320.0 cm"},
        {10.5, 4, "3200 mm"},
        {1.0, 4, "305 mm"},
    };
    for (const Case &c : cases) {
        char text[64];
        measure_lengthtext(c.feet, c.unit, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.feet << " in unit " << c.unit;
    }
}

TEST(MeasureText, AnglesNearAFullTurnReadZero)
{
    struct Case {
        double angle;
        const char *text;
    } cases[] = {{359.996, "0.00\xB0"}, {359.995, "0.00\xB0"}, {359.99, "359.99\xB0"}, {45.0, "45.00\xB0"},
                 {0.004, "0.00\xB0"}};
    for (const Case &c : cases) {
        char text[32];
        measure_angletext(c.angle, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.angle;
    }
}

namespace {

struct Shown {
    std::string sloped, horizontal, vertical, angle;
    bool fits = true;
};

int read_dialog(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    Shown *s = (Shown *)ctx;
    s->sloped = td_dlg_text(dlg, 100);
    s->horizontal = td_dlg_text(dlg, 101);
    s->vertical = td_dlg_text(dlg, 102);
    s->angle = td_dlg_text(dlg, 104);
    for (int id : {100, 101, 102, 104}) s->fits = s->fits && td_control_text_fits(td_dlg_item(dlg, id));
    td_dlg_press(dlg, 103);
    return 0;
}

Shown measure(pnt a, pnt b)
{
    Shown s;
    measure_first = a;
    measure_second = b;
    td_dialog_queue_answer("MeasureDistDlg", read_dialog, &s);
    EXPECT_EQ(modal_dialog("MeasureDistDlg", nullptr, MeasureDistDlgProc, 0), 1);
    return s;
}

class MeasureDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        create_uifonts();
        proj_open = 1;
        dpsqr = 10.0;
        keep_unit = dimen_unittype;
    }
    void TearDown() override
    {
        proj_open = 0;
        set_workingangle(0.0);
        dimen_unittype = keep_unit;
    }
    int keep_unit = 0;
};

}  // namespace

TEST_F(MeasureDialog, AlongTheWorkingAngleTheVerticalDistanceIsZero)
{
    set_workingangle(30.0);
    dimen_unittype = 1;
    pnt a{500.0, 400.0}, b;
    ma_polarpnt(&b, &a, 123.4, 30.0);  // 12.34 ft at 30 degrees
    Shown s = measure(a, b);
    EXPECT_EQ(s.sloped, "12.3400 ft");
    EXPECT_EQ(s.horizontal, s.sloped);
    EXPECT_EQ(s.vertical, "0.0000 ft");
    EXPECT_EQ(s.angle, "0.00\xB0");  // the working angle's own direction
    EXPECT_TRUE(s.fits);

    // Across it: the horizontal distance is zero, the angle a right one.
    ma_polarpnt(&b, &a, 50.0, 120.0);
    s = measure(a, b);
    EXPECT_EQ(s.vertical, "5.0000 ft");
    EXPECT_EQ(s.horizontal, "0.0000 ft");
    EXPECT_EQ(s.angle, "90.00\xB0");
}

TEST_F(MeasureDialog, ComponentsInEveryUnitAndTheLongestTextsFit)
{
    set_workingangle(0.0);
    // 3 ft 4 in right and 10 ft up on the screen: world x grows to the left
    // and y downward.
    pnt a{1000.0, 1000.0}, b{1000.0 - 100.0 / 3, 900.0};
    const char *want[][3] = {
        {"10' 6\" (rounded)", "3' 4\"", "10' 0\""},
        {"10.5409 ft", "3.3333 ft", "10.0000 ft"},
        {"3.213 M", "1.016 M", "3.048 M"},
        {"321.3 cm", "101.6 cm", "304.8 cm"},
        {"3213 mm", "1016 mm", "3048 mm"},
    };
    for (int unit = 0; unit <= 4; unit++) {
        SCOPED_TRACE(unit);
        dimen_unittype = unit;
        Shown s = measure(a, b);
        EXPECT_EQ(s.sloped, want[unit][0]);
        EXPECT_EQ(s.horizontal, want[unit][1]);
        EXPECT_EQ(s.vertical, want[unit][2]);
        EXPECT_EQ(s.angle, "71.57\xB0");
        EXPECT_TRUE(s.fits);
    }
    // A long way in feet and inches still fits its text.
    dimen_unittype = 0;
    Shown s = measure(pnt{0.0, 0.0}, pnt{99999.99, 88888.88});
    EXPECT_EQ(s.sloped.find("(rounded)") != std::string::npos, true);
    EXPECT_TRUE(s.fits);
}
