// The state of the snub-nosed cricket commands while one cricket is
// entered: two drains (Full and Long) or one drain (Wide and Quarter).
#pragma once
#include "model/geometry.h"

struct SNUB2REC {
    int step;       // 0-6, also the diagram's step
    double angle;   // orientation, degrees in the drawing frame
    double offset;  // snub ends from the drains, drawing units
    pnt drain1, drain2;
    pnt p1, p2, p3, p4, p5, p6;  // p3 the tip
    pnt linepnt[2];              // the angle line
};

struct SNUB1REC {
    int step;
    int listkind;   // Quarter: the record list walked to the corner
    double angle;
    double offset;
    pnt drain;
    pnt p1, p2, p3, p4, p5, p6;  // Wide keeps the extent in p5, Quarter the corner in p4
    pnt linepnt[2];
};
