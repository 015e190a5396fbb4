// The current output device and the dispatchers every drawing goes through
// when it is not the screen. Outside a plot run the device is the screen,
// where the dispatchers do nothing: screen drawing uses the screen
// primitives directly.
#pragma once
#include "model/geometry.h"

enum { OUT_SCREEN = 1, OUT_DXF = 4, OUT_PRINTER = 5, OUT_RASTER = 6 };

extern int output_device;  // OUT_SCREEN outside a plot run
extern int border_mode;    // 1 while the border and header layout is shown

// World units to plot units (thousandths of an inch on the sheet), then
// plot_origin added.
extern double plot_mult;
extern pnt plot_origin;

void plot_moveto(const pnt *p);
void plot_lineto(const pnt *p);
// fillmode: 0 outline, 1 fill, 2 the disc that fills a hole; island 1
// gives the fill a circular hole (centre ic, radius ir).
void plot_circle(const pnt *centre, double radius, int filled, int colour, int fillmode, int island,
                 const pnt *ic, double ir);
// triangle 1: p0 p1 p2; otherwise the rectangle with corners p0 and p1.
void plot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                  int fillmode, int island, const pnt *ic, double ir);
// Counter-clockwise from angle a1 to a2 (degrees) about the centre.
void plot_arc(const pnt *centre, double radius, const pnt *start, double a1, double a2);

// One line on the current device; on the screen it is recorded too.
void out_line(const pnt *a, const pnt *b);
// The small circle marking a point; screen only.
void draw_pointmark(const pnt *p);
// Direction of centre -> p in degrees, [0, 360), y taken as pointing up.
double ma_vecangle(const pnt *p, const pnt *centre);
