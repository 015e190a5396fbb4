// What the commands that edit single stored points share: the refusal of
// point items, the arcs kept by height and bulge side, the rubber bands and
// the undo record with its snapshots.
#pragma once
#include <functional>

#include "model/geometry.h"
#include "model/undo.h"
#include "platform/types.h"

// With a current item of point geometry: "Sorry, %s can't be used on %s."
// with label and the item's name, and 1. Areas, other items and no current
// item: 0.
int refuse_pointitem(const char *label);

// 1 when the record's x marks an outline arc marker.
inline int is_arcmarker(double x) { return x == -2.0 || x == -3.0; }
// Bulge direction of a marker's y: 1 for 3.0 (left of start to end).
inline int marker_dir3(double y) { return y == 3.0 ? 1 : 0; }

// The point at height h from the chord middle of start-end on the marker's
// side (direction 0 when the ends coincide).
pnt arc_heightpnt(pnt start, pnt end, double h, int dir3);
// Height of the stored arc start, centre, end: chord middle to arc middle.
double arc_height(pnt start, pnt centre, pnt end, int dir3);
// Centre of the arc over start-end with height h on the dir3 side; the
// old centre stays in *out when the three points are in line.
void arc_keptcentre(pnt start, pnt end, double h, int dir3, pnt *out);
// Foot of p on the perpendicular bisector of a-b.
pnt bisector_foot(pnt a, pnt b, pnt p);

// One XOR figure drawn or taken away, with the flag that says it shows.
void band_toggle(HWND hwnd, int *shown, const std::function<void()> &figure);
// Stored edges drawn between begin_drawing and end_drawing with the
// reference-point marker taken off around them.
void refframe_draw(HWND hwnd, const std::function<void()> &figure);

// Undo of one shape-file edit: snapshots and box before, then after.
struct POINTUNDO {
    int recording;
    UNDOSHP shp;
    UNDO_BOX before, after;
};
// 0 when the snapshot failed: the step is refused (said so), change nothing.
int pointundo_begin(POINTUNDO *u);
// Snapshot and box after; the encoded record of that kind and size is
// added, or its snapshots dropped when the last snapshot failed.
void pointundo_end(POINTUNDO *u, int kind, int size, const std::function<void(unsigned char *)> &encode);
// The same for records that carry the snapshots and both boxes: the
// caller fills its own fields in rec, these three are set here.
template <class R>
void pointundo_end_boxed(POINTUNDO *pu, int kind, int size, R *rec, void (*encode)(const R *, unsigned char *))
{
    pointundo_end(pu, kind, size, [&](unsigned char *out) {
        rec->shp = pu->shp;
        rec->box_before = pu->before;
        rec->box_after = pu->after;
        encode(rec, out);
    });
}
