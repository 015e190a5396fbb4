// Split Section (mode 33): the current section cut in two along a piece of
// a straight line; the part on one side becomes a new, named section.
#pragma once
#include "model/geometry.h"
#include "model/undo.h"
#include "platform/types.h"

int mp_splitroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// 1 when the piece s-e of the line through l1-l2 crosses an outline arc of
// the current section anywhere but at the arc's ends.
int split_crossesarc(const pnt *l1, const pnt *l2, const pnt *s, const pnt *e);
// The split along the piece s-e: the new section is named through
// RoofNameDlg, built and hung in the tree, the current one cut, objects
// and sub-sections shared out. 1 with u filled (its section-list
// snapshots aside) when the new section was made; 0 when nothing was split.
int split_section(HWND hwnd, pnt s, pnt e, UNDO_SPLITROOF *u);
