// Stand-ins for what the redraw and the section drawing call in parts of
// the program that are built elsewhere. Each does the least its caller
// relies on.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// DXF underlay: nothing drawn.
extern int dxf_shown;
void draw_dxfimage(double dx, double dy, int mode, int target);
// The small plus that marks an imported point: three pixels each way.
void draw_pointcross(int px, int py);
