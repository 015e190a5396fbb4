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
// Parent of a staged void or interior: the user's choice in the section
// list, the deepest enclosing section preselected. Fills parent; 1 done.
int choose_enclosing(const SECREC *rec, SECREC *parent);
// The section list that asks: shows every section but exclude with
// preselect selected, and leaves the selected name (OK or Cancel) in name
// (32 bytes). Set by the list's own file (edit/rooflistdlg.cpp) when the
// program starts; unset, the preselected section is taken.
extern void (*ask_enclosing_hook)(const char *exclude, const char *preselect, char *name);
