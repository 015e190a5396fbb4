// Drawing classes: what the caller is about to draw picks colour and pen
// (on plot devices also the layer).
#pragma once
#include "platform/gdi.h"

enum {
    DRAW_BACKGROUND = 0, DRAW_IMPORTDXF = 1, DRAW_HELPLINE = 2, DRAW_CONTRAST = 3, DRAW_SHAPE = 4,
    DRAW_LOWAREA = 5, DRAW_DRAIN = 6, DRAW_CRICKET = 7, DRAW_BORDER = 11, DRAW_DIMENSION = 13,
    DRAW_HEADERTEXT = 17, DRAW_DIMENSIONTEXT = 19, DRAW_NOTETEXT = 20, DRAW_OUTLINES = 21,
    DRAW_PLOTARROW = 22, DRAW_HELPGRID = 23, DRAW_LABELEND = 50,
};

// The layer and colour number written into every DXF entity.
extern char dxf_layer[16];
extern int dxf_color;

// weight 0 the one-pixel pen, 1 the line_thickness pen (screen only).
void set_drawclass(int drawclass, int weight);
// An explicit palette colour (an item's or edge type's own).
void set_colorpen(int colour, int weight);

// DXF colour number of a palette colour (7 for every colour in monochrome).
int dxf_colornum(int colour);

// The 32 output pens of a printer or raster run: palette colours 0-15 of
// the device's line size, then the same one pixel wider.
enum { PLOT_PENS = 32 };
extern HPEN plot_pens[PLOT_PENS];
void create_plotpens();
void delete_plotpens();
// Select into out_hdc; nothing while only the preview is drawn.
void printplot_selectpen(int colour, int outline);
void printplot_textcolor(COLORREF colour);
