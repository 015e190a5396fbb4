// What Move, Copy and Mirror Cricket share: the closed outline of a
// cricket's points and the appending of a new cricket with its undo step.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// The closed chain of n points shifted by dx, dy. band 1: inverting in
// the contrast class (drawn again it is gone); band 0: in the cricket pen,
// or with erase in the background, the reference marker taken off and put
// back.
void crik_drawpoints(HWND hwnd, const pnt *pts, int n, double dx, double dy, int band, int erase = 0);
// Appends the points and a separator of that code to list 4 as a new
// cricket, makes it current and records undo kind (19 copy, 20 mirror).
void crik_appendcopy(const pnt *pts, int n, double code, int undokind);
