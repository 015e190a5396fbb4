// The current output device and the dispatchers every drawing goes through
// when it is not the screen. Outside a plot run the device is the screen,
// where the dispatchers do nothing: screen drawing uses the screen
// primitives directly.
#pragma once
#include "model/geometry.h"
#include "platform/gdi.h"
#include "services/drawing.h"  // output_device, border_mode
#include "view/plotdev.h"   // plot_mult, plot_origin, out_line, ma_vecangle



// The plot run: sheet size index 0..4 (A..E), the dialog's scale in inches
// per foot, 1 while a run only draws the preview (no device output), and
// the context printer and raster writers draw into.
extern int plot_size;
extern double plot_scale;
extern int preview_only;
extern HDC out_hdc;

// The DXF pen position in sheet inches.
extern pnt dxf_penpos;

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
// Header bitmaps and texts at a sheet position (thousandths of an inch);
// size in points, angle in whole degrees. Bitmaps go to the printer and
// raster only.
void plot_bitmap(const char *name, int x, int y, int xpercent, int ypercent);
void plot_hdrstr(const char *text, int x, int y, int size, int angle, const char *font);

// Sheet-unit primitives (thousandths of an inch on the sheet) for the
// border, notes, labels and header; the element offset is added first.
// Only DXF writes; every device echoes and records the strokes.
void dmpldxf_moveto(double x, double y);
void dmpldxf_lineto(double x, double y);
// A DXF text at the pen position, height size / 170 inch, along (dx, dy);
// no echo, no record. Always 0.
int dmpldxf_str(double size, double dx, double dy, const char *text);

// A note's text on the plot device at a world point, echoed and recorded.
void plot_notetext(const char *text, double x, double y);
// Draws a note (is_note 1) or dimension text into the preview and records
// it; the device output was made by the caller. 0 on the screen or after a
// message.
int echo_notedimen_str(const char *text, double angle, double x, double y, int is_note);

// The small circle marking a point; screen only.
void draw_pointmark(const pnt *p);
