// Roof area of the current section for the take-off report: the section's
// outline, its direct children's outlines and its cut-out openings as a
// polygon list, measured by horizontal strips a quarter foot high.
#pragma once
#include "model/geometry.h"

enum {
    ROOF_OUTLINEPOINTS = 200, // outline records kept per section outline
    ROOF_OPENINGPOINTS = 100, // points kept per opening
    ROOF_MAXSTRIPS = 1000000, // more strips than this is a damaged box
};

// One polygon in outline order, arc markers and centres included. The
// first node of a list is the outline, every further node a hole.
struct ROOFPOLY {
    int count;
    pnt *points;
    ROOFPOLY *next;
};

// The polygon list of the current section. *ok is 1 when it was completed
// (0 after an allocation failure: the list may be partial); *rect_sqft
// receives the summed area of the axis-parallel rectangular openings, in
// square feet, which are not in the list. Null when nothing was built.
ROOFPOLY *area_getroofpnts(int *ok, double *rect_sqft);
// *sqft = the area inside the first polygon and outside all others, in
// square feet; 1 done (an empty list gives 0), 0 on failure.
int area_roof(const ROOFPOLY *list, double *sqft);
void free_roofpnts(ROOFPOLY *list);

// Test hook: allocations the two functions may still make before the next
// one fails; -1 no limit.
extern int roofarea_allocs_left;
