// World coordinates onto the pixels of the current output and back.
//
// World x grows to the left on the output and world y downward, so xmin
// lies on the right edge and ymin on the top edge. The conversions read
// the transform's own world window (set_worldwindow), never the view
// window directly.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/types.h"

// A window in world units, in this field order.
struct VIEWWIN {
    double xmax;  // left edge of the output
    double ymax;  // bottom edge
    double xmin;  // right edge
    double ymin;  // top edge
};

inline bool same_window(const VIEWWIN &a, const VIEWWIN &b)
{
    return a.xmax == b.xmax && a.ymax == b.ymax && a.xmin == b.xmin && a.ymin == b.ymin;
}

// Device rectangle of the current output in pixels.
struct DEVRECT {
    int32_t left, top, right, bottom;
};

// The main view's window; every view change writes these.
extern double view_xmax, view_ymax, view_xmin, view_ymin;

// The drawing rectangle of the surface the transform draws into. Outputs
// other than the main view save these, set their own and put them back.
extern int draw_left, draw_top, draw_right, draw_bottom;

void set_worldwindow(const double *xmax, const double *ymax, const double *xmin, const double *ymin);
void get_worldwindow(VIEWWIN *out);

// Outputs are left untouched when a span is zero (after the message).
void worldtoscreen(double x, double y, int *px, int *py);
void screentoworld(int px, int py, double *x, double *y);
// The window in which everything drawn through the current one lands dx
// pixels to the right and dy down, exactly: the picture can then be moved
// instead of drawn again. With apply 1 it becomes the transform's window,
// and the transform keeps the rounding of the one it was moved from for
// as long as the moved window is in use. 1 with *out that window, 0 when
// there is none.
int shift_worldwindow(int dx, int dy, VIEWWIN *out, int apply);
// The world point under the mouse point of a mouse message.
pnt mouse_world(LPARAM lp);
void convert_toworld(int pixels, double *out);
void convert_topixels(double length, int *out);

// Widens small spans, matches the drawing rectangle's aspect ratio and keeps
// xmin and ymin at least at the view's floor. 1, or 0 after a
// division-by-zero message.
int fixaspect(double *xmax, double *ymax, double *xmin, double *ymin);
// The lowest xmin and ymin of a view: 100, lower where a loaded plan image
// moved below 100 needs room for its frame (3.2 ft), never below 0.
void view_floor(double *x, double *y);
// The placed plan image's extents, as the plan image's own code gives them
// (set when the program starts); 0 when none is placed.
extern int (*planextents_hook)(double *xmax, double *ymax, double *xmin, double *ymin);

// Moves a world anchor so that text drawn from it top-left aligned with the
// window context's font is centred on it.
void centertext(double *x, double *y, const char *text);

// Nearest whole number, halves away from zero.
void round_double(double *value);

// Pixel results are kept inside +-PIXEL_LIMIT so that far-off or damaged
// coordinates convert safely and sums of two pixels still fit an int.
enum { PIXEL_LIMIT = 1 << 29 };
