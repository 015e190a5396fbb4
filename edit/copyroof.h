// Copy and Mirror Section: the current section with every section inside
// it and everything stored in them, copied (or reflected across an axis)
// under a new name, as one undo step; Move then places the copy.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// The mirror axis through p1 and p2: slope, intercept and the direction
// perpendicular to it (0 or 180 for a vertical axis at x = c).
struct MIRAXIS {
    double m, c, a;
    pnt p1, p2;
};
void mirror_axis(const pnt *p1, const pnt *p2, MIRAXIS *ax);

// Copies the current section tree; mirror 1 reflects it across p1-p2 (not
// read when mirror is 0). 1 when the top copy was made (it is then
// current), 0 when refused or cancelled.
int copy_roof(HWND hwnd, int mirror, const pnt *p1, const pnt *p2);
// The name of a sub-section's copy: base with what follows the parent's
// name in the source's name, or base with the first free number.
int unique_sectname(const char *parent, const char *source, const char *base, char *out);
// Reflects p in place across the axis; 0 after the message when refused.
int mir_pnt(pnt *p, double m, double c, double a);
// A direction (an item's orientation) reflected across the axis whose
// perpendicular is a; in 0 to below 360.
double mir_angle(double angle, double a);
// The point of the current outline farthest in the direction angle; 0
// when the outline is empty.
int find_extremepnt(pnt *out, double angle);

int mp_mirrorroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
