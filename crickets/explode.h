// Explode Cricket (mode 16): the current cricket replaced by Quarter and
// Four Sided crickets cut along the bisectors of its corners, as one undo
// step. The exploded object stays as an empty object so no number shifts.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

int mp_explodecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Explodes cur_cricket after the question; 1 done, 0 refused or failed.
int explode(HWND hwnd);
// X = where the bisector at B (between B-A and B-C) meets the segment E-D;
// 0 found, -1 none.
int calc_bisectedge(pnt A, pnt B, pnt C, pnt D, pnt E, pnt *X);
// The bisector at A (between A-B and A-D): 1 meets D-C (X there), 2 meets
// B-C instead, 0 meets neither or meets at C.
int calc_bisectside(pnt A, pnt B, pnt C, pnt D, pnt *X);
// The cut of A-B-C-D from the side A-D towards B-C: 0 X only (on B-C's
// line), 1 X and Y (Y on B-C), 2 X and Y both on B-C, -1 no crossing.
int calc_bisectpair(pnt A, pnt B, pnt C, pnt D, pnt *X, pnt *Y);
