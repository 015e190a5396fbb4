// The help grid: two families of parallel lines spaced by a width and a
// length in feet, turned by an angle relative to the working angle and
// anchored at a locator point. Drawn behind the project on the screen only
// and offered to picking as nodes and lines.
#pragma once
#include "model/geometry.h"
#include "platform/types.h"

// Settings (read at start, written at exit); the locator lives for the run.
extern double helpgrid_width, helpgrid_length, helpgrid_angle;
extern int helpgrid_visible;
extern pnt helpgrid_origin;

// Locator back at (0, 0); the four keys with their defaults.
void readin_helpgrid();
void writeout_helpgrid();

void set_helpgridvisible(int visible);
int ret_helpgridvisible();

// The grid across the view in the help-grid colour: 0 (nothing drawn) when
// a spacing comes to fewer than 6 pixels, else 1.
int draw_helpgrid();

// The grid node nearest the box centre when it lies in the box (lines 0),
// or the line through that node along or across the grid angle touching the
// box, its ends across the drawing limits (lines 1). 0 when the grid is
// hidden, too dense or not under the box.
int pick_helpgrid(const pnt *min, const pnt *max, pnt *out1, pnt *out2, int lines);

// The locator preview: three by three short grid lines of the dialog
// copies around q, inverted in a drawing frame of its own, so that drawing
// it twice removes it.
void draw_helpgridpreview(HWND hwnd, pnt q);

// Help Grid Properties (mode 70) and its dialog.
int mp_helpgridprops(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Dialog copies the command edits and commits only on OK.
extern double hg_dlgwidth, hg_dlglength, hg_dlgangle;
extern pnt hg_dlgorigin;
// Three fields of the dialog read back: spacings not above 0 become 4.0,
// the angle is reduced modulo 360.
void helpgrid_fixvalues(double *width, double *length, double *angle);
