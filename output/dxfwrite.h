// The DXF export writer: a text file of group-code/value line pairs with
// CR LF line ends, LINE, CIRCLE, ARC, TEXT, POLYLINE and solid HATCH
// entities on five layers, coordinates in sheet inches (paper space) or
// real-world inches (model space).
#pragma once
#include "model/geometry.h"

extern int dxf_handle;  // the next handle; 1 in every new file

// Creates the file (replacing one of that name) and starts the handles at
// 1. 1, or 0 when it cannot be created.
int dxf_open(const char *path);
void dxf_head();
// Writes the end and closes. 1, or 0 after a message when any write of the
// file failed.
int dxf_close();
// Closes without the end, when a file is open.
void dxf_abort();

// World writers, reached through the plot dispatchers: element offset,
// plot units, sheet inches; the file unless preview_only; echo and record.
void dxf_moveto(const pnt *p);
void dxf_lineto(const pnt *p);
void dxf_circle(const pnt *centre, double r, int filled, int colour, int fillmode, int island, const pnt *ic,
                double ir);
void dxf_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour, int fillmode,
                 int island, const pnt *ic, double ir);
void dxf_arc(const pnt *centre, double r, const pnt *start, double a1, double a2);
// One arrow as a single open polyline: tail, tip, barb1, tip, barb2.
void dxf_arrow(const pnt *tip, const pnt *tail, const pnt *barb1, const pnt *barb2);
// A header text at a sheet position (plot units), size in points.
void dxf_hdrstr(const char *text, double x, double y, int size, int angle);

// A LINE from dxf_penpos to the sheet point to (both inches, scaled for
// model space here); dxf_penpos then moves there.
void dxf_linefrompen(const pnt *to);

// Entity writers; the values are numbers already formatted by dxf_num.
void dxf_lineent(const char *x1, const char *y1, const char *x2, const char *y2);
void dxf_circleent(const char *x, const char *y, const char *r);
void dxf_arcent(const char *x, const char *y, const char *r, const char *a1, const char *a2);
void dxf_textent(const char *height, const char *rotation, const char *text, const char *x, const char *y);
void dxf_polylineent(int closed);
void dxf_vertexent(const char *x, const char *y);
void dxf_seqend();
void dxf_layerent(const char *name, int colour);
// kind 0 rectangle (x1, y1)-(x2, y2), 1 triangle, 2 circle at (x1, y1) of
// radius x2; island 1 cuts the circle (ix, iy, ir) out. Unscaled values:
// the hatch applies the model-space factor itself.
void dxf_hatch(int kind, double x1, double y1, double x2, double y2, double x3, double y3, int island, double ix,
               double iy, double ir);
// The number format: export_precision decimals; out holds 64 characters.
void dxf_num(double v, char *out);
void dxf_group(int code, const char *value);
void dxf_groupint(int code, int value);
void dxf_grouphex(int code, int value);
