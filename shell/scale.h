// Drawing scale and snapping: drawing units per foot, the pick tolerance
// and the snap step.
#pragma once

#include "shell/settings.h"  // snapval

extern double dpsqr;    // drawing units per foot (100 / project scale)
extern double pick_tol; // pick tolerance in drawing units (8 / project scale)

// value rounded to the snap step, halves away from zero
double snapto(double value);
