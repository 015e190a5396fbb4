// Drawing scale and snapping: drawing units per foot, the pick tolerance
// and the snap step.
#pragma once

extern double dpsqr;    // drawing units per foot (100 / project scale)
extern double pick_tol; // pick tolerance in drawing units (8 / project scale)
extern int snapval;     // snap step in inches; 0 = no snapping

// value rounded to the snap step, halves away from zero
double snapto(double value);
