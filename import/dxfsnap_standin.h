// Stand-ins for the DXF underlay's snapping and the plan-image window
// until the import has them: no snap point, no window.
#pragma once
#include "model/geometry.h"

int find_dxfsnappoint(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode);
#include "shell/shellmain_standin.h"  // enable_planwindow
