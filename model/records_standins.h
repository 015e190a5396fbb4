// Least stand-ins for neighbours of the store that are built elsewhere.
// Each does only what the store needs of it until the real one lands.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Letter-scheme file opener: a scheme of the program folder, read-only.
int l_opn(const char *name, int create);
void l_cls();
// Panel width and length in feet from the open scheme's header; 0 when
// it cannot be read whole.
int l_panelsize(float *width, float *length);

// Geometry kind of an item type (0 point, 1 polyline, 2 and 3 polygon).
int find_itemgeom(int16_t type);
