// The typed steps of point-by-point entry (Add Roof Section, area items):
// U D R L (also the number pad's 8 2 4 6), H, V, S and A, each one strip
// over the prompt line prefilled from the cursor's offset to the last point.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// Asks the strip of a step key; *key becomes its letter. 1 after OK with
// the values in *v and *w, 0 after Cancel, -1 when key is no step key.
// nonzero 1 refuses steps of length 0 (STRIP_NONZERO and its pair form).
int typedstep_ask(HWND hwnd, int *key, pnt last, pnt cur, int nonzero, double *v, double *w);
// The point a step answered by typedstep_ask reaches from last; cur gives
// the cursor's side for H, V and S.
pnt typedstep_point(int key, pnt last, pnt cur, double v, double w);

// The point typed as its horizontal and vertical offset from the reference
// point, the strip prefilled with from's offset: 1 after OK with the point
// in *out, 0 after Cancel, -1 when the mode of state ended meanwhile.
int typed_offset(HWND hwnd, const void *state, pnt from, pnt *out);
