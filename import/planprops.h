// Plan Image Properties (the file's facts, the scale, also measured between
// two points, and the quarter turn) and Move Plan Image.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Scale factor and rotation code chosen in the dialog or measured, not yet
// applied. Rotation codes: 0 none, 1 to the left, 2 to the right, 3 flipped.
extern double planprops_scale;
extern int planprops_rotation;

// Scale in the dialog, inches per foot of the plan, for a scale factor; and
// the factor for a typed scale. A project scale of 0 gives 0 and 1.0.
double planprops_dialogscale(double factor);
double planprops_factor(double dialogscale);

// The start check of both modes: "No Plan Image is Currently Imported."
// and the mode ended when there is none; 1 when there is one.
int planimage_startcheck(HWND hwnd, void *state);

// Mode 67. Sub-mode 1 (high word of the start message) shows the measured
// scale and the rotation chosen before rather than the image's own.
int mp_scaleplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// "PlanPropsDlg": lp is the sub-mode. Ends with IDOK, 2 (Specify Scale)
// or 0 (Cancel).
intptr_t PlanPropsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Applies the chosen scale and rotation and places the image afresh at
// (100, 100); 1 when it was re-placed, 0 when nothing changed or the turn
// failed (the image is then unloaded).
int apply_planprops(HWND hwnd);

// Mode 66.
int mp_moveplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Shifts the placed image and redraws.
void move_planimage(HWND hwnd, double dx, double dy);
