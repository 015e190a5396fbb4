// The DXF underlay: its import command and placement, the sections made
// from its outlines, its drawing and snap points, and Move DXF Image.
#pragma once
#include <string>

#include "model/geometry.h"
#include "platform/types.h"
#include "view/underlay.h"  // dxf_shown, draw_pointcross

// 1 while the underlay is shown (drawn and offering snap points).

// Every node of dxf_list shifted by (dx, dy). mode -1 erases, 1 draws the
// XOR rubber band (no texts), anything else draws in the underlay colour;
// wide 1 uses the line-thickness pen.
void draw_dxfimage(double dx, double dy, int mode, int wide);
// A plus at a pixel, from x - 2 to x + 2 and y - 2 to y + 2.

struct DXFENT;
// The middle of an arc node (counter-clockwise from its start), shifted.
void dxf_arcmiddle(const DXFENT *e, double dx, double dy, pnt *out);

// mode 0: the first DXF point in the box (out); mode 1: the first DXF line
// touching the box (its ends in out and out2). 1 found.
int find_dxfsnappoint(const pnt *min, const pnt *max, pnt *out, pnt *out2, int mode);
// Where two DXF lines crossing the box meet inside it. 1 found.
int find_dxfcrossing(const pnt *min, const pnt *max, pnt *out);

int import_dxfimage(HWND hwnd);
struct DXFREPORT;
// The import's warnings: a file cut short, lost points, entities skipped,
// outlines that made no section, and what the drawing holds that was not
// imported (imported 0: why nothing was).
void dxf_tellreport(const DXFREPORT *r, int truncated, int imported);
// The folder's file whose name is name.dxf in any case; the lower-case
// form when there is none.
std::string dxf_path(const char *dir, const char *name);
// preview 1 fits the image into a square of 10000 at offset; 0 moves it
// into the tablet area, makes the sections and zooms to it.
void position_dxfimage(HWND hwnd, int preview, double *o1, double *o2, double *o3, double *o4, double offset);
void create_dxfsections();

// Both ends of every line, the first point of every other node.
void shift_dxfnodes(double dx, double dy);
// Shifts every node by (dx, dy) and asks for a redraw.
void move_dxfimage(HWND hwnd, double dx, double dy);
int mp_movedxf(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
