// Width Adjust Cricket: a typed width for one stored cricket (its width
// points move, the rest stays), and the solver Multiple Width Adjust runs
// over many crickets.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// One width adjust of cricket cur_cricket.
struct WACRIKREC {
    int npts;        // points of the cricket
    int code;        // its stored code
    double angle;    // working direction, degrees
    pnt wpnt1;       // first width point (A)
    pnt wpnt2;       // second width point (B)
    pnt centre;      // centre of the width, symmetric kinds
    pnt pts[7];      // its points and the separator entry
};

// Reads cur_cricket and finds its width points: 1 ready, 0 when it cannot
// be adjusted (after the message) or the user declined to make it
// symmetric. noask 1 makes it symmetric without asking.
int width_adjust_start(WACRIKREC *st, int noask);
// Moves the width points for the width (drawing units), rewrites those
// records and redraws the changed lines (inside begin_drawing and
// end_drawing). batch 1: no snapshots, changed mark or undo step. 1 when
// the cricket changed, 0 when the width was refused (after the message).
int width_adjust_apply(WACRIKREC *st, double width, int batch);
// Width adjust of cur_cricket with a typed width.
void wacricket_doit(HWND hwnd, WACRIKREC *st);
int mp_wacricket(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
