// Drawing scale and snapping: drawing units per foot, the pick tolerance,
// the snap step and the reference point (drawn by modes/refpnt.h).
#pragma once

#include "services/point.h"
#include "services/settings.h"  // snapval, show_refpnt

extern double dpsqr;    // drawing units per foot (100 / project scale)
extern double pick_tol; // pick tolerance in drawing units (8 / project scale)
extern pnt refpnt;      // reference point; x -1.0 while unset

double unscl_num(double feet);
double scl_num(double units);

// value rounded to the snap step, halves away from zero; a snap step of 0
// or less leaves it alone
double snapto(double value);
void snapto_rel(double *x, double *y, pnt origin);
