// The reference-point marker on the view's back buffer.
#include <gtest/gtest.h>

#include "modes/refpnt.h"
#include "services/scale.h"
#include "tests/view/view_support.h"

class RefMark : public ViewDrawing {};

TEST_F(RefMark, SecondDrawErasesTheMarker)
{
    int keep = show_refpnt;
    show_refpnt = 1;
    refpnt = {200.0, 150.0};  // pixel (200, 150)
    auto before = back();
    draw_refpnt();
    EXPECT_NE(back(), before);
    EXPECT_NE(at(200, 146), RGB(255, 255, 255));  // inner circle, 9 across
    EXPECT_NE(at(200, 144), RGB(255, 255, 255));  // outer circle, 13 across
    EXPECT_EQ(at(200, 150), RGB(255, 255, 255));  // hollow
    draw_refpnt();
    EXPECT_EQ(back(), before);

    // nothing for an unset point, a point outside the view, or when hidden
    for (pnt p : {pnt{-1.0, 5.0}, pnt{500.0, 150.0}, pnt{200.0, -3.0}}) {
        refpnt = p;
        draw_refpnt();
        EXPECT_EQ(back(), before);
    }
    show_refpnt = 0;
    refpnt = {200.0, 150.0};
    draw_refpnt();
    EXPECT_EQ(back(), before);
    show_refpnt = keep;
    refpnt = {-1.0, -1.0};
}
