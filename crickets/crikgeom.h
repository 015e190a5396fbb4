// Cricket constructions: the Tandem pre-cut shapes, the points that follow
// a moved tip, default and typed widths, the side flip and the bisector
// points of explode. Points in drawing units; a construction that has no
// solution leaves its target point as it was.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

struct ADDCRIKREC;

// Side angle of the Tandem shapes, degrees: a slope of 1 in 3.
double crik_tandemangle();

// Tandem shape of the kind on its entered points; side 1 builds it on the
// other side of its base (L, Q, flat V, X).
void calc_crikpnts(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6, int side);
// Points derived from the tip (F, S, T, V, W, Y); 0 when a construction
// had no solution.
int calc_crikfromtip(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6);
// Default width (drawing units) and tip; m1, m2 mark the width. panelsize
// in feet.
void calc_defwidth(char kind, pnt *p1, pnt *p2, pnt *p3, pnt *p4, pnt *p5, pnt *p6, pnt *m1, pnt *m2,
                   double *width, double panelsize);
// A default width w (drawing units) rounded by crik_widthround: 0 whole
// feet, 1 whole panels of panelsize feet, otherwise as it is; a rounded 0
// falls back to w and that, when 0, to one foot.
double crik_roundwidth(double w, double panelsize);
// Tip of the state's cricket for its typed width; asks the side where the
// kind has two. 1 done, 0 refused (message shown) or cancelled.
int calc_crikwidth(HWND hwnd, ADDCRIKREC *state);
// Tip of a Four Sided cricket for a width across its valley; 1, or 0 after
// the message.
int calc_4sided_crikwidth(double width, pnt *p1, pnt *p2, pnt *p3, pnt *p4);
// Tip (and for V p5) of an L, Q or V cricket to the other side of its base.
void crik_flipside(ADDCRIKREC *state);
// "IS THIS THE CORRECT SIDE?" with the outline and its tip marked: 1 Yes,
// 0 No, -1 cancelled.
int crik_sidequestion(HWND hwnd, const ADDCRIKREC *state);
// out = line a-c crossed by the bisector of a-b-c at b; 1 found, 0 not.
int calc_bisectcross(pnt a, pnt b, pnt c, pnt *out);
// Inner points of A-B-C-D from its corner bisectors: 0 one point (out1),
// 1 or 2 two points, -1 when a crossing is missing.
int calc_bisectpnts(pnt A, pnt B, pnt C, pnt D, pnt *out1, pnt *out2);
