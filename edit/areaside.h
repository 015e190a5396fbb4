// What Edge Adjust and Dual Adjust share: a side of an area (an edge, or
// the one point of a one-point area) put in list order, the parallel
// test, the foot of a perpendicular, and the side moved by an offset as
// the area's shape asks (a point grows into a line, a line into a
// rectangle, a larger area keeps its orientation).
#pragma once
#include <functional>

#include "model/geometry.h"
#include "model/records.h"
#include "model/undo.h"
#include "platform/types.h"
#include "modes/modes.h"

// A side is a point when both picked records are the same record.
inline bool side_ispoint(const SHPREC &a1, const SHPREC &a2) { return a1.index == a2.index; }
// Swaps a1 and a2 (read again) when a1 follows a2 in the list.
void side_inorder(int list, SHPREC *a1, SHPREC *a2);
// Directions equal or opposite within a degree.
int dirs_parallel(double a, double b);
// The foot of the perpendicular from p on the line through l in
// direction g.
pnt perp_foot(pnt p, pnt l, double g);
// Marks (or unmarks: the same call again) the points; a null point is
// left out.
void mark_points(HWND hwnd, const pnt *a, const pnt *b, const pnt *c, const pnt *d);
// The four ends marked while the error box shows.
void refuse_notparallel(HWND hwnd, const char *text, const pnt &a1, const pnt &a2, const pnt &b1, const pnt &b2);

// A side as the distance is measured: an edge p1-p2 or the point p1.
struct SIDE {
    pnt p1, p2;
    int point;
};
// The foot f, the direction v from the reference side r towards the side a
// and the distance u between them; two points ask "ADJUST DIRECTION:"
// (Sloped, Horizontal, Vertical) with both marked, and a zero distance
// takes the direction across the edge (for two points 0, or 90 when
// Vertical, turned by the working angle when toworld is 1). 0 after Esc.
int side_measure(HWND hwnd, const SIDE &a, const SIDE &r, int toworld, pnt *f, double *v, double *u);
// Marks both sides (a point once).
void mark_sides(HWND hwnd, const SIDE &a, const SIDE &r);
// The side from a1 to a2 (a point when both are one record).
SIDE side_of(const SHPREC &a1, const SHPREC &a2);
// What both commands ask before they move a side: two edges must be
// parallel (else refusal in the error box, 0); then side_measure, and the
// distance asked for with question, both sides marked meanwhile. 1 with the
// typed distance in *feet (screen units) while the mode of state still
// runs; 0 after Esc.
int side_askdistance(HWND hwnd, const void *state, const SIDE &a, const SIDE &r, int toworld, const char *refusal,
                     const char *question, pnt *f, double *v, double *u, double *feet);

// An object's points, count and code (-2 closed, -3 polyline item), as
// the undo records keep them.
struct OBJSTATE {
    int32_t code, n;
    pnt pts[UNDO_OBJPNTS];
};
void obj_state(int list, int obj, OBJSTATE *out);

// The new points of the side moved by (dx, dy): one for a point, two for
// an edge.
int side_newpoints(const SHPREC &a1, const SHPREC &a2, double dx, double dy, pnt *out);
// Moves the side of object obj by (dx, dy): a point side gets the moved
// point before it and the area is closed; an edge of a two-point area gets
// the moved edge after it; an edge of a larger area is moved, a closed
// area keeping its orientation.
void side_move(int list, int obj, const SHPREC &a1, const SHPREC &a2, double dx, double dy);
// The object erased (draw 0) or drawn in its pen, reference marker off.
void side_drawobj(HWND hwnd, int list, int obj, int draw);

// The checks both commands start with: a working angle of 0 and a current
// section; a failure ends the mode.
int adjust_startchecks(HWND hwnd, void *state);
// Mouse moves (the plan viewer follows) and the right button (the command
// ends), alike in both; 1 when msg was one of them.
int adjust_commonmsg(UINT msg, LPARAM lp);
// The mouse procedure of either command: the messages alike in both, then
// the command's own table.
template <class S, size_t N>
int adjust_msgtable(S *state, int (*start)(HWND, WPARAM), const MODEMSG<S> (&own)[N], HWND hwnd, UINT msg, WPARAM wp,
                    LPARAM lp)
{
    if (msg != WM_STARTMODE && state && adjust_commonmsg(msg, lp)) return 1;
    return mode_msgtable(state, start, own, hwnd, msg, wp, lp);
}
// One stored adjust of the current section: the before-snapshot into shp,
// change(), the section marked changed and the help-line points rebuilt,
// the after-snapshot, the record of size bytes that encode writes handed
// to the undo list as kind, and a redraw.
void areaedit_store(UNDOSHP *shp, const std::function<void()> &change, int kind, int size,
                  const std::function<void(unsigned char *)> &encode);
