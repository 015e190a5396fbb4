// Fitting low areas to the panels of the section's taper letter scheme:
// the panel grids of the section, the corners of an axis-parallel
// rectangle, an area's points replaced by its distinct corners, and the
// one-point areas expanded on a two-panel grid.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

// The sides of snap_panelgrid: the low grids count up from the section's
// minimum, the high grids down from its maximum.
enum { GRID_LOWY = -1, GRID_HIGHY = -2, GRID_HIGHX = -3, GRID_LOWX = -4 };

// The panel width in feet of the current section's taper letter scheme;
// 0 after "ERROR(<proc>): Can't open section %s letter scheme %s." when it
// cannot be opened or gives no positive width.
int section_panelwidth(const char *proc, double *w);
// Moves *v onto the grid of that side (panel width w feet, the current
// section's outline extent from cache_section(0)): 1 when it changed.
int snap_panelgrid(double *v, int side, double w);
// Reorders the corners of an axis-parallel rectangle in place to (max x,
// min y), (min x, min y), (min x, max y), (max x, max y).
void sort_rectcorners(pnt *p0, pnt *p1, pnt *p2, pnt *p3);
// Replaces the points of object n by the corners not equal (pick
// tolerance) to an earlier one, in order; closed when more than one.
void replace_polypnts_unique(int list, const pnt *corners, int n);
// One one-point area at record rec expanded on the grid of X drawing units
// (two panels) from origin: out gets the stored points, their count
// returned (1 unchanged, 2 a line, 4 a square).
int explow_point(int list, pnt origin, const SHPREC &rec, double x2, pnt *out);
// Expand Low/High Areas (command 3106): 1 when the list was processed and
// recorded, 0 otherwise.
int explow(HWND hwnd);
