// The current object of a record list: its end records and whether the
// pick box touches its points or edges.
#pragma once
#include "model/records.h"

// First and last point record of the current object (lists 0 and 1 the
// whole list, 2 and 3 cur_area, 4 cur_cricket); 0, or -1 when none.
int ret_endpnts(int list, SHPREC *first, SHPREC *last);
// pointsonly = 1: r1 is the vertex hit; else r1 and r2 are the records of
// the edge hit (r1 its end, r2 its start), the closing edge tried first.
int hit_objectoutline(int px, int py, int list, SHPREC *r1, SHPREC *r2, int pointsonly, const SHPREC *first,
                      const SHPREC *last);
