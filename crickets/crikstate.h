// The state of the Add Cricket command while one cricket is entered.
#pragma once
#include "model/geometry.h"

struct ADDCRIKREC {
    int step;         // 0-4 the points, 5 the tip
    int listkind;     // record list of the F2 walk
    char kind;        // kind letter; a Corner becomes 'Q' after its second point
    int corner;       // 1 while a Corner is entered as a Quarter
    int savedsnap;    // point snap when the command started
    double width;     // typed width, drawing units
    double panelsize; // panel width of the cricket letter scheme, feet
    pnt p1, p2, p3, p4, p5, p6;
    pnt p7, p8;       // width markers
};
