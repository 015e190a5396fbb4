// The outline edge under the mouse shown in the property viewer with a
// mark at its middle (the arc's middle for an arc): what Inspect Edge
// Properties and the Edge Properties command share.
#pragma once
#include "model/geometry.h"
#include "model/records.h"
#include "platform/types.h"

struct EDGEVIEW {
    pnt marked;   // the mark's place
    SHPREC edge;  // start record of the edge shown; index -1 while none
    pnt anchor;   // the chord's middle
    double edgeangle;
    int arcturn;  // 0 straight, 1 or 2 by the arc's turn
    int shape;    // mark_pntshape shape, or -1 for the circle of mark_pnt
};

// Nothing shown, marks drawn with that shape.
void edgeview_init(EDGEVIEW *v, int shape);
// The edge at the mouse point of a mouse message: a new edge moves mark and
// viewer to it; none takes both away.
void edgeview_track(HWND hwnd, EDGEVIEW *v, LPARAM lp);
// The mark removed, nothing shown (the viewer window stays).
void edgeview_forget(HWND hwnd, EDGEVIEW *v);
// After a repaint: the mark and the viewer again.
void edgeview_redraw(HWND hwnd, EDGEVIEW *v);
// The mark toggled at p in the view's shape.
void edgeview_mark(HWND hwnd, const EDGEVIEW *v, pnt p);
// Mark place and viewer turn of an outline edge from start to end; marker
// and centre are the arc's records when marker's x marks an arc.
void edge_markpnt(const SHPREC &start, const SHPREC &end, const SHPREC &marker, const SHPREC &centre, pnt *mark,
                  int *arcturn);
