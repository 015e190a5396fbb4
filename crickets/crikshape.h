// The rubber outline of a cricket under construction.
#pragma once
#include "model/geometry.h"

struct CRIKSHAPE {
    char kind;
    pnt p1, p2, p3, p4, p5, p6;
};

// Draws the kind's outline inverting; drawn again with the same points it
// is gone. Between begin_drawing and end_drawing; inversion is left on for
// the caller's end_drawing.
void draw_crikshape(CRIKSHAPE shape);
