// Stand-in: the inverting square marker of a point until the drawing
// helpers have it. Drawn twice it is gone.
#pragma once
#include <vector>

#include "model/geometry.h"

void mark_pnt(double x, double y);
// Points marked now (a second mark of a point removes it), for tests.
extern std::vector<pnt> marked_points;
