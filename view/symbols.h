// Item symbols: the figure of every drain, point item, joint and area
// item on the current output device, and the small figures they use.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "model/polygon.h" // is_rectangle

enum { PENMODE_ITEMCOLOR = 0, PENMODE_ERASE = 1, PENMODE_CONTRAST = 2, PENMODE_OUTLINES = 3 };

// Draws the symbol of an item of the given type over its points. first and
// second (either may be null) receive the label corners: for point items
// (x + a, y + a) and (x + a, y - a), for the others the largest and the
// smallest x and y of the points. 0 when count is 0.
int draw_itemsymbol(const pnt *points, int count, int16_t type, int penmode, pnt *first, pnt *second);
struct ITEMDEF;
// The same with the item type's definition looked up already.
int draw_itemsymbol_as(const ITEMDEF &def, const pnt *points, int count, int16_t type, int penmode, pnt *first,
                       pnt *second);
// Dashed line; dash and gap in feet (0 either: one solid stroke).
int draw_dashline(const pnt *p1, const pnt *p2, double dash, double gap);
// Outline arc from p about centre k to q; a marker y of 3 turns it the
// other way. 0 and nothing drawn when two of the points coincide.
int draw_arc3pnt(const pnt *marker, const pnt *p, const pnt *k, const pnt *q);
// World point to plot units.
void convert_toplot(double x, double y, double *px, double *py);
