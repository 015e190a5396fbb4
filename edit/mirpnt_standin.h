// Stand-in: the reflection of one point, until mirroring roof sections
// brings it.
#pragma once
#include "model/geometry.h"

// Reflects p in place across the line y = m x + c whose perpendicular runs
// in direction a (a of exactly 0 or 180: the vertical line x = c); 1 done,
// 0 refused after its message (a negative x, or no crossing).
int mir_pnt(pnt *p, double m, double c, double a);
