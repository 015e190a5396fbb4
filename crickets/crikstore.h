// Storing a cricket: its objects in list 4 of the current section, the
// check that each lies in the section, and the Add Cricket step that draws
// it and records its undo.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

struct ADDCRIKREC;

// Appends the objects of the kind (their points, then the separator of the
// kind's code, Tandem code with tandem 1) to list 4; check 1 tests each
// object with crik_checkinside. Result of the last check, 0 without one.
int crik_write(char kind, pnt p1, pnt p2, pnt p3, pnt p4, pnt p5, pnt p6, int tandem, int check);
// 1 when the centroid of the first n points lies inside the current section
// and outside its sub-sections; otherwise the warning and the box's result.
int crik_checkinside(int n, pnt p1, pnt p2 = {}, pnt p3 = {}, pnt p4 = {}, pnt p5 = {}, pnt p6 = {});
// Stores the cricket of Add Cricket: final points, objects, the outline
// drawn, the section marked changed and one undo step. 0 when a point was
// refused (nothing written), else 1.
int addcrik_commit(HWND hwnd, ADDCRIKREC *state, int tandem);
