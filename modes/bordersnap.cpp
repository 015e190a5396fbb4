/*
 * Snaps border points by their offset from a reference point and locks them to its horizontal or
 * vertical, working in 64 bits so that differences cannot overflow.
 */
#include "modes/bordersnap.h"

#include <cstdlib>

#include "services/runstate.h"
#include "services/settings.h"

int32_t border_snapcoord(int32_t v)
{
    if (border_snapval <= 0) return v;
    int64_t s = border_snapval, a = std::llabs((int64_t)v);
    int64_t q = a / s, r = a % s;
    // On a grid of 10, 15 leaves 5 and goes to 10, 16 goes to 20, and -15 to -10.
    int64_t snapped = (r <= s / 2 ? q : q + 1) * s;
    if (snapped > INT32_MAX) snapped = INT32_MAX;
    return (int32_t)(v < 0 ? -snapped : snapped);
}

namespace {

// a measured from a0 on the grid, held within the 32-bit range.
int32_t snap_from(int32_t a, int32_t a0)
{
    int64_t d = (int64_t)a - a0;
    // An offset too large for 32 bits leaves the coordinate unsnapped.
    if (d > INT32_MAX || d < -INT32_MAX) return a;
    int64_t v = (int64_t)a0 + border_snapcoord((int32_t)d);
    return (int32_t)(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

}  // namespace

void border_snappnt(int32_t *x, int32_t *y, int32_t x0, int32_t y0)
{
    *x = snap_from(*x, x0);
    *y = snap_from(*y, y0);
}

void border_ortho(int32_t *x, int32_t *y, int32_t x0, int32_t y0)
{
    if (!ortho_on) return;
    if (std::llabs((int64_t)x0 - *x) >= std::llabs((int64_t)y0 - *y)) *y = y0;
    else *x = x0;
}
