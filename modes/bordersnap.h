// Points of the border view (thousandths of an inch) on the border_snapval
// grid, and the ortho lock, both measured from a reference point.
#pragma once
#include <cstdint>

// v on the nearest multiple of border_snapval, an exact half toward zero;
// v itself when the grid is 0.
int32_t border_snapcoord(int32_t v);
// The point snapped on the grid measured from (x0, y0).
void border_snappnt(int32_t *x, int32_t *y, int32_t x0, int32_t y0);
// With the ortho switch on, the point put on the horizontal (ties) or
// vertical through (x0, y0), whichever is nearer its direction.
void border_ortho(int32_t *x, int32_t *y, int32_t x0, int32_t y0);
