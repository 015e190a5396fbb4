// Stand-in for what picking calls before its neighbour exists: the help
// grid. It answers "nothing there".
#pragma once
#include <cstdint>

#include "model/geometry.h"

int pick_helpgrid(const pnt *min, const pnt *max, pnt *out1, pnt *out2, int lines);
