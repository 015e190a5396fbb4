// The working angle: the "along" axis of every interactive command (the
// "across" axis is 90 degrees further). Read-outs, snapping, ortho locking,
// typed offsets and rectangles are measured in this turned frame.
#pragma once

#include "model/geometry.h"

extern double working_angle;  // degrees in [0, 360)

double ret_workingangle();  // 0 while no project is open
void set_workingangle(double angle);

// Components of the world vector (x2 - x1, y2 - y1) on the working axes.
// With the moving point first and the reference point second, along is
// positive when the moving point lies in the working direction on screen.
void wa_components(double x1, double y1, double x2, double y2, double *along, double *across);
void wa_lenangle(pnt a, pnt b, double *len, double *angle);
void wa_snappnt(double *x, double *y, double refx, double refy);
void wa_snappolar(double *x, double *y, double refx, double refy);
void wa_ortho(double *x, double *y, double refx, double refy);
// A mouse point as the placing commands take it: ortho about ref, then
// polar snapping (polar 1) or point snapping about ref.
pnt wa_placepnt(pnt w, pnt ref, int polar);
// Point 2 moved w feet along and h feet across, each toward point 1's side.
void wa_offsetpnt(double x1, double y1, double x2, double y2, double w, double h, double *outx,
                  double *outy);
void wa_polarpnt(pnt *out, const pnt *from, double dist, double angle);
void wa_toworldangle(double *angle);
void wa_fromworldangle(double *angle);
void wa_projectpnt(pnt a, pnt b, double angle, pnt *out);
void wa_rectcorners(pnt centre, double w, double h, pnt *c1, pnt *c2, pnt *c3, pnt *c4);

void round_angle360(double *angle, int decimals);
void zero_angleifnolen(double len, double *angle, int decimals);
void clear_negzero(double *a, double *b, int decimals);
int need_zeroworkingangle();
