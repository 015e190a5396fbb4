// A small polygon record of up to 400 points, chained, with an orientation
// normaliser; the area-adjusting commands build and offset these.
#pragma once

#include "model/geometry.h"

#define POLY2D_MAXPOINTS 400

struct POLY2D {
    int count;     // 3 to 400
    pnt *points;   // count vertices; the polygon closes from the last to the first
    POLY2D *next;  // next polygon of a chain, or none
};

POLY2D *init_2dpoly(int count);
int update_2dpoly(POLY2D *poly, int i, double x, double y);
int free_2dpoly(POLY2D **poly);
int orient_2dpoly(POLY2D *poly, int clockwise, int *reversed);

// 1 when the four points are the corners of an axis-parallel rectangle:
// a = (xmax, ymin), b = (xmin, ymin), c = (xmin, ymax), d = (xmax, ymax).
int is_rectangle(const pnt *points, int count, pnt *a, pnt *b, pnt *c, pnt *d);

double vec_dot(const pnt *a, const pnt *b);
int vec_crosspos(const pnt *a, const pnt *b);
double vec_len(const pnt *a);
void vec_normalize(pnt *a);
