// Inverting point markers: drawn once they show, drawn again with the same
// arguments they are gone. Only between begin_drawing and end_drawing.
#pragma once

enum { MARK_CIRCLE = 0, MARK_PLUS = 1, MARK_SQUARE = 2, MARK_TRIANGLE = 3 };
enum { MARK_RADIUS = 10 };  // pixels from the point

// Circle around world point (x, y).
void mark_pnt(double x, double y);
// One of the four shapes (any other value draws nothing).
void mark_pntshape(double x, double y, int shape);
