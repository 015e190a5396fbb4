// Point-in-outline by a crossing count along a horizontal ray, for
// outlines with straight edges and arcs. An outline is an array of points
// in shape-file order: vertices, and for an arc its start vertex, a marker
// (x -2.0 or -3.0, y the turning direction) and the centre; the arc ends
// at the next vertex (vertex 0 after the last entry). No closing repeat.
#pragma once
#include "model/geometry.h"

// 1 inside, 0 outside, onvalue when p lies on the outline within the pick
// tolerance.
int c_in_outline(const pnt *p, const pnt *outline, int n, int onvalue);

// The edge after vertex i (next = 1) or before it (next = 0): *isarc is 1
// with marker and centre filled for an arc; otherend is the edge's other
// vertex.
void outline_getarc(int next, const pnt *outline, int n, int i, int *isarc, pnt *otherend, pnt *marker,
                    pnt *centre);

// 1 when x is the x of an arc marker.
int is_arcmarker(double x);
