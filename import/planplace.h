// Where the loaded plan image lies in the world, showing it once placed,
// unloading it, and turning its tiles by quarter turns.
#pragma once
#include "model/geometry.h"
#include "platform/gdi.h"
#include "view/underlay.h"  // plan_shown

// World extents of the placed image; offx, offy sum the moves made since
// it was placed.
struct PLANPLACE {
    double xmax, ymax, xmin, ymin;
    double offx, offy;
};
extern PLANPLACE plan_place;

// The view background with the plan image, kept for the world map; dirty
// after every placement, move, unload and re-scale.
struct PLANBGCACHE {
    int dirty;
    int colour;
    int left, top, right, bottom;
    double xmax, ymax, xmin, ymin;
    HBITMAP bitmap;
};
extern PLANBGCACHE plan_bgcache;


// The extents from plan_image and the offsets: the image's left edge at the
// largest world x, its top row at the smallest world y, 100 world units per
// inch of the sheet times its scale factor, from (100, 100) plus the offsets.
void place_planimage();
// World point of image pixel (column c, row r); an image one pixel wide or
// high keeps its one column or row at xmax or ymin.
pnt plan_pixelworld(double c, double r);
// The tail of every placement: the view around the image, plan_shown set;
// imported 1 enables the plan button and shows the viewer, 0 marks the
// background cache dirty; then the view is redrawn.
void show_placedplan(HWND hwnd, int imported);
// Frees the tiles, plan_shown 0, the cache dirty, the plan button off and
// the viewer hidden.
void unload_planimage();
// 1 with the four extents while an image is loaded; 0 leaves them as they
// are.
int get_planextents(double *xmax, double *ymax, double *xmin, double *ymin);
// Turns every tile: 0 nothing, 1 counter-clockwise, 2 clockwise, 3 half a
// turn; codes 1 and 2 swap width with height and xres with yres. 1, or 0
// after a message (the image may then be half turned: the caller unloads).
int rotate_tiffbmps(int code);
