// Plane geometry: directions, distances, slopes, crossings and side tests
// in world units. Angles are screen directions in degrees (0 right, 90 up,
// counter-clockwise); world x grows to the left and y downward, so the
// direction from a to b is the angle of the world vector a - b.
#pragma once

#include "services/point.h"  // pnt

// While 1, ma_slope returns the raw quotient without its clamps. Only the
// outline splitting sets it, for the length of its own work.
extern int exact_slope;

double ma_angle(const pnt *a, const pnt *b);
void ma_polarpnt(pnt *out, const pnt *from, double dist, double angle);
double ma_dist(const pnt *a, const pnt *b);
double ma_projlen(const pnt *a, const pnt *b, double angle);
double ma_slope(const pnt *a, const pnt *b);
double ma_angleslope(double angle);
double ma_atandeg(double m);
double ma_intercept(const pnt *p, double m);
int ma_dpoint(pnt *out, double m1, double c1, double m2, double c2);
int ma_dcross(pnt *out, const pnt *a1, const pnt *a2, const pnt *b1, const pnt *b2);
int ma_ptinsegbox(const pnt *a, const pnt *p, const pnt *b);
int ma_ptonseg(const pnt *a, const pnt *p, const pnt *b);
int ma_ptequal(const pnt *a, const pnt *b);
// Turns p about centre by angle degrees, counter-clockwise on the screen.
void rot_pnt(pnt *p, const pnt *centre, double angle);
int ma_sideofline(const pnt *p, const pnt *a, const pnt *b);
int ma_collinear(const pnt *p, const pnt *a, const pnt *b);
int ma_near(double a, double b, double eps);
int ma_near01(double a, double b);
int ma_angleeq(double a, double b);
double ma_mod360(double angle);
double ma_oppangle(double angle);
double ma_midangle(double a, double b);
int ma_samedir(double a, double b);
void ma_rayend(const pnt *from, double angle, pnt *out);
void ma_arcextent(pnt start, pnt centre, pnt end, int dir, double *minx, double *miny,
                  double *maxx, double *maxy, int all);
pnt *copy_pnt(pnt *dst, const pnt *src);
void swap_pnt(pnt *a, pnt *b);

// angle reduced in place into [0, 360)
void ma_normangle(double *angle);

// Snaps the point in the frame turned by angle about origin to the snap
// step (services/scale.h); along and across receive the snapped distances.
void snapto_angle(double *x, double *y, pnt origin, double angle, double *along, double *across);
