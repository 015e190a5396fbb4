// Rubber bands: figures drawn by inverting the pixels under them in the
// contrast colour, so that drawing the same figure again removes it. Only
// between begin_drawing and end_drawing.
#pragma once
#include "model/geometry.h"

// wide 0 one pixel, 1 line_thickness.
void xor_line(double x1, double y1, double x2, double y2, int wide);
// The part of the line inside the view window; nothing when it misses it.
void xor_clippedline(double x1, double y1, double x2, double y2);
// Axis-parallel rectangle with opposite corners c1 and c2.
void xor_box(pnt c1, pnt c2);
// Closed p1-p2-p3-p4-p1.
void xor_quad(pnt p1, pnt p2, pnt p3, pnt p4);
