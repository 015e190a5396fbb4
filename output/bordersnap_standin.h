// Stand-in: snapping on the border grid until the border layout exists.
#pragma once

// Snaps the point (thousandths of an inch) to the border_snapval grid
// measured from (x0, y0); a grid of 0 leaves it.
void border_snappnt(int *x, int *y, int x0, int y0);
