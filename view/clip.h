// Clipping of world segments to the view window.
#pragma once
#include "model/geometry.h"

// The visible part of the segment in out1, out2 (possibly swapped) and 1;
// 0 when nothing of it lies in the view window.
int clip_toview(double x1, double y1, double x2, double y2, pnt *out1, pnt *out2);
