// The inverting point markers: drawn twice they leave the view as it was,
// drawn once the circle lies 10 pixels around its point.
#include <cmath>
#include <gtest/gtest.h>

#include "tests/view/view_support.h"
#include "view/markpnt.h"

using MarkPoint = ViewDrawing;

TEST_F(MarkPoint, EveryShapeDrawnTwiceRestoresTheBackStore)
{
    noise(back_hdc, W, H, 7);
    std::vector<COLORREF> before = back();
    // Near the edge too, where part of the marker is clipped.
    const pnt at[] = {{200.5, 150.25}, {3.0, 4.0}};
    for (int shape = MARK_CIRCLE; shape <= MARK_TRIANGLE; shape++)
        for (const pnt &p : at) {
            SCOPED_TRACE(shape);
            mark_pntshape(p.x, p.y, shape);
            EXPECT_NE(back(), before);
            mark_pntshape(p.x, p.y, shape);
            EXPECT_EQ(back(), before);
        }
    mark_pnt(100, 100);
    mark_pnt(100, 100);
    EXPECT_EQ(back(), before);
}

TEST_F(MarkPoint, CircleLiesTenPixelsAroundThePoint)
{
    for (int thick : {1, 3}) {
        SCOPED_TRACE(thick);
        line_thickness = thick;
        delete_thickpens();
        create_thickpens();
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        mark_pnt(200, 150);  // pixel (200, 150)
        int changed = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                if (at(x, y) == RGB(255, 255, 255)) continue;
                changed++;
                // The box of the ellipse ends before its right and bottom
                // pixels, so its centre lies half a pixel up and left.
                double d = std::hypot(x - 199.5, y - 149.5);
                EXPECT_NEAR(d, 9.5, thick / 2.0 + 1.0) << x << "," << y;
            }
        // the ring is closed: it crosses each axis on both sides
        auto crossed = [&](int dx, int dy) {
            for (int r = 8; r <= 12; r++)
                if (at(200 + dx * r, 150 + dy * r) != RGB(255, 255, 255)) return true;
            return false;
        };
        EXPECT_TRUE(crossed(1, 0) && crossed(-1, 0) && crossed(0, 1) && crossed(0, -1));
        EXPECT_GT(changed, 50);
        // the inside is untouched
        EXPECT_EQ(at(200, 150), RGB(255, 255, 255));
        EXPECT_EQ(at(205, 150), RGB(255, 255, 255));
    }
    line_thickness = 3;
    delete_thickpens();
    create_thickpens();
}
