// Stand-in: the outline drawing of the editing commands, until it exists.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/types.h"

// A point list drawn on the screen: nothing drawn here.
void shp_drawoffset(const pnt *points, double dx, double dy, int pen);
