// Stretch (mode 41): every stored point inside a box drawn by the user, in
// the current section and all its sub-sections, moved by one offset; edges
// to points outside stretch, arcs with one end moved keep their bulge, arcs
// with both ends inside move whole. One undo step for all sections touched.
#pragma once
#include <cstdint>
#include <vector>

#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

// One edge of a caught point: the neighbour it runs to and, for an arc of
// the outline, the arc's marker and centre.
struct STRETCHEDGE {
    pnt end;
    int inside;        // the neighbour is caught too
    int arc;
    double bulge;      // kept while only the caught end moves
    pnt marker, centre;
    int centre_index;  // -1 without an arc
};

struct STRETCHPNT {
    int16_t type;        // drains: the drain's type; area list: its object's
    int index;           // record index in its list
    int list;            // 0 outline, 1 drains, 2 or 3 area list, 4 crickets
    char section[SEC_NAMELEN + 1];
    pnt point;
    int draw_prev, draw_next;
    STRETCHEDGE prev, next;
};

struct STRETCHBOX {
    double xmin, ymin, xmax, ymax;
};

int mp_stretch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The current section's points inside the box, then each live sub-section's,
// depth first. No cap: every point inside is caught.
void stretch_collect_tree(std::vector<STRETCHPNT> &table, const STRETCHBOX &box);
void stretch_collect(std::vector<STRETCHPNT> &table, const STRETCHBOX &box);
// The moved point and its edges (its symbol for drains and point items) in
// the current pen and drawing class; pen mode as draw_itemsymbol takes it.
void stretch_drawpnt(const STRETCHPNT &r, double dx, double dy, int penmode);
// The first caught point in the pick box about the pixel; 1 with *locator.
int stretch_picklocator(int px, int py, const std::vector<STRETCHPNT> &table, pnt *locator);
// Moves every caught point by (dx, dy) and records the undo step; 0 after
// "Sorry, negative point not accepted." with nothing written.
int stretch_apply(const std::vector<STRETCHPNT> &table, double dx, double dy);
