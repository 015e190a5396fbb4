// The drawing classes on the plot devices: the DXF layer and colour, the
// printer's and raster's pens. The classes themselves are the view's.
#pragma once
#include "platform/gdi.h"
#include "view/drawclass.h"


// The layer and colour number written into every DXF entity.
extern char dxf_layer[16];
extern int dxf_color;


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
