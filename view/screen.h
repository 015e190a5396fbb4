// Screen drawing primitives of the main view. Each draws into the back
// buffer (back_hdc) and, unless backbuffer_only is set, into the window
// context (draw_hdc) as well; setters act on both. Only between
// begin_drawing and end_drawing. Pixel arguments are device pixels, world
// arguments go through worldtoscreen.
#pragma once
#include "model/geometry.h"
#include "platform/gdi.h"

// RGB of palette index 0-15; any other index gives black.
COLORREF ret_colorref(int colour);

// set 1 stores value and returns 1; otherwise returns the flag.
int backbuffer_only(int set, int value);

// Each returns the window context's previous value.
COLORREF scr_settextcolor(COLORREF color);
int scr_setbkmode(int mode);
UINT scr_settextalign(UINT align);

// The palette pen of weight 0 (one pixel) or 1 (line_thickness).
void scr_selectpen(int colour, int weight);
void scr_selectbrush(int colour);
void scr_nullbrush();

// Inversion on (1) or plain copy (0); 1 when the window context was
// inverting before.
int scr_xormode(int on);

void scr_moveto(int px, int py);
void scr_wmoveto(double x, double y);
void scr_lineto(int px, int py);
// Lines scr_lineto has drawn so far, and figures and texts the others
// handed to the drawing layer: what a drawing cost.
extern long scr_lines_drawn, scr_shapes_drawn;
void scr_wlineto(double x, double y);
void scr_wline(double x1, double y1, double x2, double y2);
void scr_wdot(double x, double y);
// The outline of a square reaching half pixels each way from the world
// point: a marker, or a circle too small to draw.
void scr_wsquare(double x, double y, int half);
void scr_textout(int px, int py, const char *text, int len);
void scr_textatpos(const char *text);
// 1 when text drawn from world (x, y), centred on it or not, cannot show
// on the contexts: what places it may leave it out, measuring included.
int scr_text_unseen(double x, double y, const char *text);
void scr_rectangle(int left, int top, int right, int bottom);
// inclusive 1 covers the pixel of the second corner as well.
void scr_wrectangle(double x1, double y1, double x2, double y2, int inclusive);
void scr_wtriangle(pnt p0, pnt p1, pnt p2);
void scr_ellipse(int left, int top, int right, int bottom);
// About each context's current position; radius in world units.
void scr_circleatpos(double radius);
// Counter-clockwise from angle a1 to a2 (degrees, 0 right, 90 up). Arcs
// more than 1024 pixels in half-width go as chords of at most 32 pixels,
// those out of sight left out.
void scr_warc(double cx, double cy, double r, double a1, double a2);

enum { ARC_MAX_HALFWIDTH = 1024, ARC_MAX_CHORD = 32, ARC_SEEN_MARGIN = 4 };

// Drawing leaves out what lies wholly outside the pixels the contexts
// show (1, the default); 0 draws everything, for comparing pictures.
extern int skip_unseen;
// While set (null clears it), what could only leave pixels outside r on
// the contexts is left out as out of sight, though nothing is clipped:
// the picture is drawn exactly as whole where r is.
void scr_seen_limit(const RECT *r);

struct WORLDBOX {
    double xmin, ymin, xmax, ymax;
};
// The world box the contexts' surfaces (within their clip) show, widened
// by margin pixels each way; 0 when nothing is to be left out.
int seen_worldbox(int margin, WORLDBOX *out);

// Between scr_cull(1) and scr_cull(0) (they nest) the view and the
// contexts' clips stay as they were at the first: strokes, figures and
// texts wholly out of sight are then left out before any pixel arithmetic,
// and a figure left out leaves the current position where it was (each
// drawing there moves first). scr_cull_again measures anew after anything
// that may have changed the view.
void scr_cull(int on);
void scr_cull_again();
// 1 inside scr_cull when a figure within the world box, stroked with the
// pen scr_selectpen chose, leaves no pixel.
int scr_wbox_unseen(double xmin, double ymin, double xmax, double ymax);
