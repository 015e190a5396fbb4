// Circular arcs of section outlines: centre from three points, radius,
// middle point, bulge side and crossings with a line segment. An outline
// arc is a start vertex, a marker whose y is the turning direction (3
// bulges to the left of the chord walked from start to end, 2 to the
// right), the centre and the end vertex.
#pragma once

#include "model/geometry.h"

int arc_centre3p(pnt *out, const pnt *p1, const pnt *p2, const pnt *p3);
int arc_radius(const pnt *start, const pnt *centre, const pnt *end, double *r1, double *r2);
void arc_midpnt(pnt *out, pnt start, pnt centre, pnt end, int dir3);
int arc_sameside(pnt start, pnt end, int dir, pnt p);
int e_inter(pnt *out, const pnt *l1, const pnt *l2, const pnt *start, const pnt *centre,
            const pnt *end, const pnt *marker);
int ma_arccross(pnt *out, const pnt *l1, const pnt *l2, const pnt *start, const pnt *centre,
                const pnt *end, const pnt *marker);
