// Is a point inside the current section, inside it but outside its
// sub-sections, and which low area or item of it holds the point.
#pragma once
#include "model/geometry.h"

// 1 when a and b are exactly the same point.
int ma_ptexact(const pnt *a, const pnt *b);
// inclusive = 1: a point on the outline counts as inside.
int c_in_section(const pnt *p, int inclusive);
int c_in_section_nochild(const pnt *p, int inclusive);
// Index of the first closed object of list 2 holding p (its outline
// included), -1 when none.
int find_areaatpnt(const pnt *p);
