// What the undo handlers of changes inside one section share: the common
// sequence (restore the shape file, box, marks, selection, immediate
// drawing, snap points) and the small figures they draw at once.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "model/geometry.h"
#include "model/undo.h"

enum { RESET_NONE = 0, RESET_ITEMS = 1, RESET_CRICKETS = 2 };

struct SHAPESTEP {
    int reset;             // RESET_*: when the section is current
    int parent;            // 1: the section outline changed, mark the parent
    int snap;              // 1: rebuild the help-line snap points
    const UNDO_BOX *box;   // written into the section's record; null none
};

// The common sequence; draw runs inside the drawing frame with the
// reference marker off. 0 (and nothing else done) when the restore failed.
int shape_step(const UNDOSHP &shp, int undo, const SHAPESTEP &how, const std::function<void()> &draw);

// A count read from a record, kept inside 0..max.
int undo_clamp(int32_t n, int max);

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

// Calls f(before, draw) for the state being left (draw 0) and then for the
// state being restored (draw 1); before is 1 for the state before the
// command.
template <class F> void undo_swapstates(int undo, F f)
{
    f(undo != 1, 0);
    f(undo == 1, 1);
}

// The record decoded when it is long enough; null otherwise.
template <class T>
std::unique_ptr<T> undo_decoded(const unsigned char *rec, int len, int size, void (*decode)(const unsigned char *, T *))
{
    if (!rec || len < size) return nullptr;
    std::unique_ptr<T> r(new T());
    decode(rec, r.get());
    return r;
}
