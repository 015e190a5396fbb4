// Stand-in for the DXF underlay's snapping until the import has it: no
// snap point. The plan-image window's bracket is the real one.
#pragma once
#include "import/planbracket.h"
#include "model/geometry.h"

int find_dxfsnappoint(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode);
