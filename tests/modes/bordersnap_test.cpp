// The border grid and the ortho lock of the border editing modes.
#include <cstdint>
#include <gtest/gtest.h>

#include "modes/bordersnap.h"
#include "services/runstate.h"
#include "services/settings.h"

// The result is the multiple of the grid nearest to the value. With grid 125, 1062 lies 62 past
// 1000 and goes back, while 1063 lies 63 past it and goes on to 1125. A tie, as 50 on grid 100,
// goes to 0. Grid 0 leaves the value as it is.
TEST(BorderSnap, NearestMultipleWithHalvesTowardZero)
{
    struct Case {
        int grid;
        int32_t v, want;
    } cases[] = {
        {125, 1062, 1000}, {125, 1063, 1125}, {125, -1062, -1000}, {125, -1063, -1125}, {125, 62, 0},
        {125, 63, 125},    {100, 50, 0},      {100, -50, 0},       {100, 51, 100},      {100, -151, -200},
        {0, 1063, 1063},   {0, -7, -7},       {1, 5, 5},
    };
    int was = border_snapval;
    for (const Case &c : cases) {
        border_snapval = c.grid;
        EXPECT_EQ(border_snapcoord(c.v), c.want) << c.grid << " " << c.v;
    }
    // Measured from the reference point.
    border_snapval = 125;
    int32_t x = 7 + 1063, y = -3 - 1062;
    border_snappnt(&x, &y, 7, -3);
    EXPECT_EQ(x, 7 + 1125);
    EXPECT_EQ(y, -3 - 1000);
    // The distance from INT32_MIN to INT32_MAX does not fit in 32 bits; x is expected back
    // unchanged.
    x = INT32_MAX;
    y = 0;
    border_snappnt(&x, &y, INT32_MIN, 0);
    EXPECT_EQ(x, INT32_MAX);
    border_snapval = was;
}

// The larger offset from the reference point is kept and the other becomes 0; on a tie, 500 and
// 500, x wins.
TEST(BorderSnap, OrthoLocksTheNearerAxis)
{
    struct Case {
        int32_t dx, dy, wantx, wanty;
    } cases[] = {{500, 499, 500, 0}, {499, 500, 0, 500}, {500, 500, 500, 0}, {-500, 499, -500, 0}, {3, -9, 0, -9}};
    int was = ortho_on;
    ortho_on = 1;
    for (const Case &c : cases) {
        int32_t x = 1000 + c.dx, y = 2000 + c.dy;
        border_ortho(&x, &y, 1000, 2000);
        EXPECT_EQ(x - 1000, c.wantx) << c.dx << " " << c.dy;
        EXPECT_EQ(y - 2000, c.wanty) << c.dx << " " << c.dy;
    }
    ortho_on = 0;
    int32_t x = 1500, y = 2499;
    border_ortho(&x, &y, 1000, 2000);
    EXPECT_EQ(x, 1500);
    EXPECT_EQ(y, 2499);
    ortho_on = was;
}
