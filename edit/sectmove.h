// Moving and turning a whole roof section with every section inside it,
// and the ghost outlines the two commands and the undo handlers draw.
#pragma once
#include <functional>

#include "model/geometry.h"
#include "platform/types.h"

// Outline tables: at most this many entries before the end entry (-1, -1).
enum { SECTMOVE_MAXPNTS = 200 };

// The outline table drawn shifted by (dx, dy): pen 1 highlight in XOR (a
// second call erases), 0 the section-outline colour, other the background.
void shp_drawoffset(const pnt *table, double dx, double dy, int pen);
// The same walk with every point turned about centre by angle degrees.
void shp_drawrotated(const pnt *table, pnt centre, double angle, int pen);

// Every stored point of the current section: mode 0 adds (x, y), mode 1
// turns about (x, y) by angle degrees.
void shp_transform(double x, double y, double angle, int mode);
// shp_transform on every live section inside the current one, depth first,
// each recorded in the pending undo step; 0 when a snapshot failed (the
// step refused, the walk stopped there).
int shp_transform_children(double x, double y, double angle, int mode);

// Depth first over the live sections inside the current one, each entered
// with a push while visited; a visit returning 0 stops the walk (0).
int sect_eachchild(const std::function<int()> &visit);

// The current section's outline into table (end entry added); the number
// of entries before the end entry.
int sectmove_outline(pnt *table);
// Commits a move by (dx, dy) or a turn about centre by angle: 1 done, 0
// refused with its message (nothing written) or no outline. copy: the
// section was just copied, so a refusal or a null move warns of it.
int sectmove_apply(const pnt *table, int count, int mode, double dx, double dy, pnt centre, double angle, int copy);
