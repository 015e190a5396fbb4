// The small figures an edit draws at once and its undo and redo draw again
// when they put it back: pens, chains, items, drains, arcs and outlines,
// and the current section's parts as its shape file holds them.
#pragma once
#include <cstdint>

#include "model/geometry.h"

// Drawing at once. draw 1 draws in the object's class cls, 0 erases (the
// background class).
void undo_pen(int cls, int draw);
void undo_seg(const pnt &a, const pnt &b);
// Point i to i + 1, and the last to the first when closed; one point is a
// dot.
void undo_chain(const pnt *p, int n, int closed);
// Segments given as pairs of point digits ("0112": p0-p1, p1-p2); 'a' and
// 'b' are points 10 and 11.
void undo_figure(const pnt *p, const char *pairs);
// An item or area over its points: areas (types 0 and 1) as their chain,
// closed unless state is -3; other items as their symbol.
void undo_item(const pnt *p, int n, int16_t type, int state, int draw);
// A drain or point item at its one point.
void undo_drain(const pnt &p, int16_t type, int draw);
void undo_arc(const pnt &marker, const pnt &from, const pnt &centre, const pnt &to);
// A recorded section outline: each entry joined to the one before, an arc
// marker (x -2.0 or -3.0), its centre and end point drawn as the arc; an arc
// closing the outline ends at the first entry.
void undo_outline(const pnt *p, int n);

// What undo_draw_contents draws of the current section.
enum { PART_OUTLINE = 1, PART_DRAINS = 2, PART_ITEMS = 4, PART_CRICKETS = 8 };
// The current section's parts as its shape file holds them now: the
// outline through the editing commands' point-list drawing, drains, items
// and areas, crickets. Inside a drawing frame.
void undo_draw_contents(int parts, int draw);
