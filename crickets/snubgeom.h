// Snub-nosed cricket constructions: the boundary points on the line
// through a drain across the orientation, the points that follow from the
// drains, the extent or the corner, the tip for a typed width, the Tandem
// shapes, the rubber outline and the stored point order. Points in drawing
// units, angles in degrees.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

struct SNUB2REC;
struct SNUB1REC;

// Boundary point for the pixel (px, py): the foot of the snapped point on
// the line through drain across angle, on the mouse's side.
void snub_boundarypnt(int px, int py, pnt drain, pnt *out, double angle);
// The same for a mouse move: the rubber line drain-out follows, the status
// pane shows the distance.
void snub_trackboundary(HWND hwnd, int px, int py, pnt drain, pnt *out, double angle);
// Boundary point at a typed distance (signed): on the side of *out when
// not negative, on the other side when negative.
void snub_typedboundary(pnt *out, pnt drain, double dist, double angle);
// Exchanges the two when needed so that top lies farther towards
// angle + 90.
void snub_orderboundaries(pnt *top, pnt *bottom, pnt drain, double angle);
// Top and bottom from the outline of area polygon `area` of list 2 that
// holds the drain: the nearest crossings on either side across angle; a
// side without one keeps the drain.
void find_snubboundaries(pnt drain, double angle, int area, pnt *top, pnt *bottom);

// angle, or angle + 180 when that points from `from` towards `to`.
double snub_dir(pnt from, pnt to, double angle);
// The points that follow from the boundaries (p1, p2 on entry). Full and
// Long return 0 and change nothing when the drains leave no length between
// the two offsets; 1 otherwise.
int acfullsnub_calcpnts(SNUB2REC *st);
int aclongsnub_calcpnts(SNUB2REC *st);
void acwidesnub_calcpnts(SNUB1REC *st);
void acqtrsnub_calcpnts(SNUB1REC *st);

// Kind letters S, X, Y, Z with p[0]..p[5] = p1..p6 of the state (Wide:
// p5 the extent, Quarter: p4 the corner).
// Default tip; m1, m2 mark the width, *width its size.
void snub_defaulttip(char kind, pnt p[6], pnt *m1, pnt *m2, double *width);
// The other points after the tip moved (Full and Wide; the others have
// none).
void snub_followtip(char kind, pnt p[6]);
// Tip for a typed width wd (drawing units), from the default tip; Long's
// side 1 puts it on the p2 side. 0 with nothing changed when wd is not
// above 0, or for Full and Long below |p1 p2| (the tip would lie inside).
int snub_widthtip(char kind, pnt p[6], double wd, int side);
// The Tandem pre-cut shape; Long's side 1 builds it on the other side.
void snub_tandem(char kind, pnt p[6], int side);
// Long: makes p1 the end nearer the tip before it is stored.
void snub_endexchange(char kind, pnt p[6]);
// The outline points in stored order; their number.
int snub_storedpoints(char kind, const pnt p[6], pnt out[6]);
// Draws the rubber outline inverting (Quarter as a Four Sided); drawn
// again it is gone. Between begin_drawing and end_drawing.
void snub_drawshape(char kind, const pnt p[6]);
