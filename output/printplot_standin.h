// Stand-in: the printer and raster writers until they exist. Each keeps
// the preview right (offset, echo in world units, record); nothing reaches
// out_hdc.
#pragma once
#include "model/geometry.h"

void printplot_moveto(const pnt *p);
void printplot_lineto(const pnt *p);
void printplot_circle(const pnt *centre, double radius, int filled, int colour, int fillmode);
void printplot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                       int fillmode);
void printplot_arc(const pnt *centre, double radius, double a1, double a2);
