// Small plane-geometry steps shared by the cricket constructions: angles
// kept in 0-360, points at a distance, and the crossing of two lines given
// by a point and a direction.
#pragma once
#include "model/geometry.h"

// a turned by d (-360..360) degrees, in 0-360; 360 is added first so that
// subtraction never goes below zero.
double crik_turn(double a, double d);
pnt crik_polar(const pnt &p, double dist, double angle);
pnt crik_mid(const pnt &a, const pnt &b);
// Crossing of the line through p in direction a with the line through q in
// direction b, each through its point and its end at the world box; 0 with
// *out unchanged
// when they are parallel or the result is not a finite point.
int crik_cross(pnt *out, const pnt &p, double a, const pnt &q, double b);
// Length rounded down to whole feet, at least one foot.
double crik_feet(double len);
