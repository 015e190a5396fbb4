/*
 * Runs clip_toview over a table of line segments and compares its return value and the ends it
 * writes. The view's limits are globals, so the fixture sets them before the test: x from 100 to
 * 1100, y from 100 to 850.
 */
#include <gtest/gtest.h>

#include "view/clip.h"
#include "view/transform.h"

namespace {

class Clip : public ::testing::Test {
protected:
    void SetUp() override
    {
        view_xmax = 1100;
        view_ymax = 850;
        view_xmin = 100;
        view_ymin = 100;
    }
};

TEST_F(Clip, Cases)
{
    // a and b are the expected ends in the order written, so a swap counts. From (0, 0) to (1200,
    // 950) the line reaches y = 850 at x = 1073.7, still below 1100, so y does the cutting there.
    struct Row {
        double x1, y1, x2, y2;
        int ok;
        pnt a, b;
        const char *what;
    } rows[] = {
        {200, 200, 300, 400, 1, {200, 200}, {300, 400}, "inside: unchanged"},
        {0, 50, 2000, 50, 0, {}, {}, "horizontal, above the view"},
        {0, 900, 2000, 900, 0, {}, {}, "horizontal, below the view"},
        {1200, 0, 1300, 1000, 0, {}, {}, "left of the view (x above xmax)"},
        {0, 0, 50, 2000, 0, {}, {}, "right of the view (x below xmin)"},
        {0, 0, 1200, 950, 1, {850 * 1200 / 950.0, 850}, {100 * 1200 / 950.0, 100},
         "beyond both ends: moved at both, swapped"},
        {-100, -50, 1300, 1000, 1, {1100, 850}, {100, 100}, "along the diagonal, corner to corner"},
        {600, 475, 600, 2000, 1, {600, 850}, {600, 475}, "inside end first: swapped"},
        {600, 2000, 600, 475, 1, {600, 850}, {600, 475}, "outside end first"},
        {0, 400, 2000, 400, 1, {1100, 400}, {100, 400}, "through, horizontal"},
        {0, 150, 150, 0, 0, {}, {}, "passes outside the corner"},
    };
    for (auto &r : rows) {
        // No expected end has -1, so a rejected segment shows whether a was touched.
        pnt a{-1, -1}, b{-1, -1};
        ASSERT_EQ(clip_toview(r.x1, r.y1, r.x2, r.y2, &a, &b), r.ok) << r.what;
        if (!r.ok) {
            EXPECT_EQ(a.x, -1) << r.what;  // nothing written
            continue;
        }
        EXPECT_NEAR(a.x, r.a.x, 1e-9) << r.what;
        EXPECT_NEAR(a.y, r.a.y, 1e-9) << r.what;
        EXPECT_NEAR(b.x, r.b.x, 1e-9) << r.what;
        EXPECT_NEAR(b.y, r.b.y, 1e-9) << r.what;
    }
}

}  // namespace
