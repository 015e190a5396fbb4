// Add Point (mode 23): a new point put into an edge of the current
// section's outline (sub-kind 0) or of the current item or low area
// (sub-kind 1), or, on the outline, a straight edge turned into an arc by
// placing its middle point.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

struct ADDPSTATE {
    int phase;        // 0 picking an edge, 1 a straight point, 2 an arc's middle
    int list;         // 0 outline or 2 items
    int ins_pos;      // 0 when the picked end record is the list's first
    double chord_angle;
    int several, two; // more than one point; exactly two
    int blanked;      // the picked edge is blanked on the screen
    SHPREC picked, first, last;
    pnt p1, p2, np, mid;
    int isarc;        // phase 2: the middle point makes an arc
    double h;         // phase 2: its height
    pnt marker, centre;
    int shown;        // rubber band on the screen
};

int mp_addpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// At the limit ("Maximum number of points has been reached.") 1; else 0.
int addpnt_maxreached(int list);
// Writes the new point (or arc) of the state; 0 when a point would be
// negative (after the message, nothing written).
int addpnt_store(ADDPSTATE *st);
