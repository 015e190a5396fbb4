/*
 * Rounds a point's offset from a base point to whole grid steps.
 */
#include "output/bordersnap_standin.h"

#include <cmath>

#include "shell/settings.h"

void border_snappnt(int *x, int *y, int x0, int y0)
{
    if (border_snapval <= 0) return;
    // A double divisor keeps the fraction for lround: step 250 turns offset 380 into 500.
    double s = border_snapval;
    *x = x0 + (int)std::lround((*x - x0) / s) * border_snapval;
    *y = y0 + (int)std::lround((*y - y0) / s) * border_snapval;
}
