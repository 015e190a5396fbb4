// Plot units (thousandths of an inch, x from the sheet's right edge, y from
// its top) to DXF sheet inches, turned by 180 degrees.
#pragma once
#include "model/geometry.h"

void dxf_sheetpoint(double px, double py, pnt *out);
// What every written coordinate, radius and height is multiplied by: 1 on
// paper, 1200 / dpsqr (real-world inches) in model space.
double dxf_modelfactor();
