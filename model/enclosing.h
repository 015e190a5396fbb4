// Which section lies inside which, and where a new void or interior hangs
// in the section tree.
#pragma once
#include "model/records.h"

// 1 when section a lies inside section b, 0 when not, -1 when a box is
// unset or an outline is empty.
int sect_in_sect(const SECREC *a, const SECREC *b);
// Replaces candidate (the root at depth 0) by the deepest section on the
// first chain of sections enclosing rec; 0 from levels that do not enclose.
int find_enclosing(int depth, const SECREC *rec, SECREC *candidate);
// The section a staged void or interior is offered to hang under: the
// deepest section on the first chain of sections enclosing rec, the root
// when none does. 1 done, 0 when the root cannot be read.
int deepest_enclosing(const SECREC *rec, SECREC *deepest);
