// The writer shared by the printer (a recorded page) and the plan export's
// one-bit raster: world to device pixels, shapes, texts and header bitmaps
// into out_hdc, each echoed into the preview and recorded for it.
#pragma once
#include "model/geometry.h"

// Rounded half away from zero; a zero window span gives 0.
void printplot_worldtodev(double x, double y, int *px, int *py);
void printplot_moveto(const pnt *p);
void printplot_lineto(const pnt *p);
void printplot_circle(const pnt *centre, double radius, int filled, int colour, int fillmode);
void printplot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                       int fillmode);
// Counter-clockwise, degrees. Arcs wider than 2048 device pixels go as
// chords of at most 32 pixels.
void printplot_arc(const pnt *centre, double radius, double a1, double a2);
void printplot_chordarc(const pnt *centre, double radius, double a1, double a2);
// size in device pixels: a cell height (mode 0) or character height (1).
// Texts below 0.036 cm on the sheet are left out.
void printplot_str(int size, double angle, const char *text, double x, double y, int mode, const char *font);
// size in points, angle in whole degrees, at a world point.
void printplot_hdrstr(const char *text, double x, double y, int size, int angle, const char *font);
// "<name>.bmp" of the program folder, scaled by the two percentages. 1, or
// 0 after a message.
int printplot_bitmap(const char *name, double x, double y, int xpercent, int ypercent);

// Test hook: the next n font descriptions succeed, then they fail
// (negative: never fail).
extern int printplot_allocs_left;
