// Preparing the output device before a plot run: the DXF file and its
// head, the printer's and raster's pixel extents of the whole sheet, the
// world window the sheet shows, and the shaded unprintable margins.
#pragma once
#include "model/geometry.h"
#include "platform/gdi.h"

// x1, y1, x2, y2: device pixels of the whole sheet (negative x1, y1 on a
// printer whose printable page starts inside the sheet).
extern int plot_extents[4];
// xmax, ymax, xmin, ymin: the world window the whole sheet shows.
extern double plot_window[4];
extern pnt plot_centre;
// 1 when the last DXF file was opened in the export folder.
extern int plot_dxfinexport;

// Opens "<proj>.TMP" for the DXF run and writes its head. 0, or 33 after
// a message when neither folder takes the file.
int plotter();
// Printer or raster: extents, world window, drawing-area offset, margins.
// 1, or 0 when there is no printer context or a size is zero (after the
// Divide By Zero message).
int plotter_init();
void printplot_offset();
// Sheet position (thousandths of an inch from the right and top edges) to
// a world point of plot_window.
void hdr_toworld(int x, int y, double *wx, double *wy);
// Shades the preview outside the printable frame (device pixels). 1, or 0
// on a zero-sized sheet.
int printplot_drawextents(int x1, int y1, int x2, int y2);

// The plot printer's landscape context for reading its capabilities
// (null after GetMyPrinterDC's message), a capability of it, and its
// release.
HDC plot_printerdc();
int plot_printercaps(HDC dc, int index);
void plot_releaseprinterdc(HDC dc);
// Test hook: when set, it stands for the plot printer's capabilities and
// no printer context is made.
extern int (*plot_printercaps_hook)(int index);
