// Stand-in: the DXF writers until the DXF export writer exists. The world
// writers keep the preview right (offset, echo, record); nothing is
// written to a file.
#pragma once
#include "model/geometry.h"

void dxf_moveto(const pnt *p);
void dxf_lineto(const pnt *p);
void dxf_circle(const pnt *centre, double r, int filled, int colour, int fillmode, int island, const pnt *ic,
                double ir);
void dxf_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour, int fillmode,
                 int island, const pnt *ic, double ir);
void dxf_arc(const pnt *centre, double r, const pnt *start, double a1, double a2);

// Entity writers; the values are numbers already formatted by dxf_num.
void dxf_lineent(const char *x1, const char *y1, const char *x2, const char *y2);
void dxf_textent(const char *height, const char *rotation, const char *text, const char *x, const char *y);
void dxf_num(double v, char *out);
