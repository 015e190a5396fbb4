// Least stand-ins for neighbours of the store that are built elsewhere.
// Each does only what the store needs of it until the real one lands.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Geometry kind of an item type (0 point, 1 polyline, 2 and 3 polygon).
int find_itemgeom(int16_t type);
