// What the commands that pick an edge or draw a line from a first point
// share, in the view and in the editing commands above it.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

// The edge the select sub-mode chose (wp 1): its two end records and 1;
// otherwise the mode ends and 0.
int selectedge_chosen(WPARAM wp, SHPREC *r1, SHPREC *r2);

// The mouse point w held to the working angles around first, its
// components from first on the upper pane and its direction from first,
// in the working frame, on the lower one.
pnt polar_from(pnt first, pnt w);
