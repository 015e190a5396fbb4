// What the undo handlers of changes inside one section share: the common
// sequence (restore the shape file, box, marks, selection, immediate
// drawing, snap points); the small figures they draw at once are the
// editing commands' (edit/undodraw.h).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "model/geometry.h"
#include "model/undo.h"
#include "edit/undodraw.h"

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
