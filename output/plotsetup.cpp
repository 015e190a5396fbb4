/*
 * Works out how the sheet lies on the output device and which part of the drawing falls on it.
 * plotter_init takes the device's pixels, widens them to the whole sheet in plot_extents, and
 * derives plot_window, the world rectangle that the sheet covers at plot_scale around the saved
 * view's centre. printplot_offset then shifts that window to suit the header's drawing area.
 * hdr_toworld reads the window, so it is of use only once the window is set. For DXF, plotter
 * opens the temporary file and writes its head instead.
 */
#include "output/plotsetup.h"

#include <cmath>
#include <string>

#include "model/header.h"
#include "model/project.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/device.h"
#include "output/dxfwrite.h"
#include "output/hdrdefault.h"
#include "output/pvlist.h"
#include "output/tiffout.h"
#include "platform/printer.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/transform.h"

int plot_extents[4];
double plot_window[4];
pnt plot_centre;
int plot_dxfinexport = 0;
int (*plot_printercaps_hook)(int index) = nullptr;

namespace {

const double MM_PER_INCH = 25.40005083;
// Where the printable area starts on the sheet, inches.
const double MARGIN_LEFT = 0.6875, MARGIN_TOP = 0.25;

enum { X1, Y1, X2, Y2 };
enum { XMAX, YMAX, XMIN, YMIN };

double sheet_dim(int i)
{
    int ps = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    return sheet_size[ps][i];
}

void divide_by_zero() { error_box("ERROR(plotter_init): Divide By Zero."); }

}  // namespace

HDC plot_printerdc()
{
    // With the hook set, its address stands in as a handle that is not null; the two functions
    // below test the hook first and never pass it to the printer calls.
    if (plot_printercaps_hook) return (HDC)&plot_printercaps_hook;
    return GetMyPrinterDC(1, 1);
}

int plot_printercaps(HDC dc, int index)
{
    if (plot_printercaps_hook) return plot_printercaps_hook(index);
    return dc ? pl_printer_device_caps(dc, index) : 0;
}

void plot_releaseprinterdc(HDC dc)
{
    if (dc && !plot_printercaps_hook) pl_delete_printer_dc(dc);
}

int plotter()
{
    plot_dxfinexport = 0;
    bool open = false;
    if (export_usepath == 1) {
        std::string path = std::string(export_path) + "/" + proj_name + ".TMP";
        // The flag is set only once the open has worked, because dxf_run builds its file names
        // from it. On failure the project directory is tried next.
        if (dxf_open(path.c_str())) open = true, plot_dxfinexport = 1;
        else error_box("WARNING: Could not use specified .DXF file export directory; using default.");
    }
    if (!open) {
        std::string path = std::string(proj_dir) + proj_name + ".TMP";
        if (!dxf_open(path.c_str())) {
            error_box("ERROR(plotter): Could not open DXF file for write.");
            return 33;
        }
    }
    dxf_handle = 1;
    dxf_head();
    return 0;
}

int plotter_init()
{
    int *e = plot_extents;
    // Keeps the printable area in pixels, since plot_extents is widened to the sheet below.
    int frame[4] = {0, 0, 0, 0};
    double px = 0, py = 0;
    bool zero = false;
    if (output_device == OUT_PRINTER) {
        e[X1] = e[Y1] = 0;
        HDC dc = plot_printerdc();
        if (!dc) return 0;
        e[X2] = plot_printercaps(dc, HORZRES);
        e[Y2] = plot_printercaps(dc, VERTRES);
        frame[X2] = e[X2];
        frame[Y2] = e[Y2];
        int mmx = plot_printercaps(dc, HORZSIZE), mmy = plot_printercaps(dc, VERTSIZE);
        plot_releaseprinterdc(dc);
        if (mmx == 0 || mmy == 0) {
            zero = true;
        } else {
            // Pixels per millimetre, across and down.
            px = (double)(e[X2] - e[X1]) / mmx;
            py = (double)(e[Y2] - e[Y1]) / mmy;
            // The extents grow past the printable area to the sheet's edges. At 300 pixels an inch
            // the left edge moves to -206; on an 8.5 inch sheet with 190 mm printable, the right
            // edge gains the remaining 0.332 inch, or 99 pixels.
            e[X1] -= (int)(px * MARGIN_LEFT * MM_PER_INCH);
            e[Y1] -= (int)(py * MARGIN_TOP * MM_PER_INCH);
            e[X2] += (int)(px * (sheet_dim(0) - MARGIN_LEFT - mmx / MM_PER_INCH) * MM_PER_INCH);
            e[Y2] += (int)(py * (sheet_dim(1) - MARGIN_TOP - mmy / MM_PER_INCH) * MM_PER_INCH);
        }
    } else {
        // The raster covers the whole sheet, so there are no margins to add.
        e[X1] = e[Y1] = 0;
        e[X2] = raster_width;
        e[Y2] = raster_height;
        double a = sheet_dim(0) * MM_PER_INCH, b = sheet_dim(1) * MM_PER_INCH;
        if (a == 0 || b == 0) {
            zero = true;
        } else {
            px = e[X2] / a;
            py = e[Y2] / b;
        }
    }
    // A zero size would collapse the whole drawing onto one point: the run
    // is refused instead.
    if (zero || plot_scale == 0 || px == 0 || py == 0) {
        divide_by_zero();
        return 0;
    }
    // The sheet's size in inches, divided by the scale in inches per foot, times dpsqr: 11 inches
    // at a scale of 0.25 span 44 * dpsqr.
    double spanx = (e[X2] - e[X1]) / px / MM_PER_INCH * dpsqr / plot_scale;
    double spany = (e[Y2] - e[Y1]) / py / MM_PER_INCH * dpsqr / plot_scale;
    double vmax[2] = {0, 0}, vmin[2] = {0, 0};
    f_get_view(0, vmax);
    f_get_view(1, vmin);
    double cx = (vmax[0] + vmin[0]) / 2, cy = (vmax[1] + vmin[1]) / 2;
    plot_window[XMAX] = cx + spanx / 2;
    plot_window[YMAX] = cy + spany / 2;
    plot_window[XMIN] = cx - spanx / 2;
    plot_window[YMIN] = cy - spany / 2;
    // Must come before set_worldwindow, which would otherwise get the window unshifted.
    printplot_offset();
    set_worldwindow(&plot_window[XMAX], &plot_window[YMAX], &plot_window[XMIN], &plot_window[YMIN]);
    plot_centre = {(plot_window[XMAX] + plot_window[XMIN]) / 2, (plot_window[YMAX] + plot_window[YMIN]) / 2};
    if (output_device == OUT_PRINTER) printplot_drawextents(frame[X1], frame[Y1], frame[X2], frame[Y2]);
    return 1;
}

void printplot_offset()
{
    if (open_storefile("MULT", 4, 1) < 0) {
        error_box("ERROR(printplot_offset): Error reading header file - drw_area.");
        return;
    }
    // An empty header gets the default records first, so that record 3 can be read.
    if (hdr_lastindex == -1) copy_defheader();
    HDRREC rec;
    bool move = false;
    DRAWAREA area{};
    if (h_get_rec(3, &rec) < 0) {
        error_box("ERROR(printplot_offset): Error reading header file - drw_area.");
    } else {
        pl_getdrawarea(&area, &rec);
        move = area.shown == 'Y' || area.shown == 'y';
    }
    close_storefile(4);
    if (!move) return;
    double wx, wy;
    hdr_toworld((area.x1 + area.x2) / 2, (area.y1 + area.y2) / 2, &wx, &wy);
    // The shift brings the area's centre onto the old window centre: with the area at 30 and the
    // window's centre at 50, the window moves by 20 and the area then lies at 50.
    double dx = (plot_window[XMAX] + plot_window[XMIN]) / 2 - wx;
    double dy = (plot_window[YMAX] + plot_window[YMIN]) / 2 - wy;
    plot_window[XMAX] += dx;
    plot_window[XMIN] += dx;
    plot_window[YMAX] += dy;
    plot_window[YMIN] += dy;
}

void hdr_toworld(int x, int y, double *wx, double *wy)
{
    // Layout positions are thousandths of an inch: x 5500 on an 11 inch sheet with a window from 0
    // to 44 gives 22. A sheet size of 0 gives the window's minimum.
    double w = sheet_dim(0), h = sheet_dim(1);
    double *p = plot_window;
    *wx = w != 0 ? p[XMIN] + (p[XMAX] - p[XMIN]) * x / 1000 / w : p[XMIN];
    *wy = h != 0 ? p[YMIN] + (p[YMAX] - p[YMIN]) * y / 1000 / h : p[YMIN];
}

// Fills the parts of the preview sheet that the printer cannot reach and hands the printable frame
// to the preview.
int printplot_drawextents(int fx1, int fy1, int fx2, int fy2)
{
    int *e = plot_extents;
    if (e[X2] == e[X1] || e[Y2] == e[Y1]) {
        error_box("ERROR(printplot_drawextents): Divide By Zero.");
        return 0;
    }
    // Wide integers, because a preview size times a printer's pixel count can exceed an int.
    long long W = draw_right - draw_left, H = draw_bottom - draw_top;
    long long sx = e[X2] - e[X1], sy = e[Y2] - e[Y1];
    int top = draw_top + (int)(H * (fy1 - e[Y1]) / sy);
    int L = draw_left + (int)(W * (fx1 - e[X1]) / sx);
    int bottom = draw_top + (int)(H * (fy2 - e[Y1]) / sy);
    int R = draw_left + (int)(W * (fx2 - e[X1]) / sx);
    // Four bands round the printable frame. The outer edges are one more than the last pixel
    // because a fill leaves out the right and bottom edge.
    RECT bands[4] = {{draw_left, draw_top, draw_right + 1, top},
                     {draw_left, top, L, bottom},
                     {R, top, draw_right + 1, bottom},
                     {draw_left, bottom, draw_right + 1, draw_bottom + 1}};
    HDC ctx[2] = {draw_hdc, back_hdc};
    for (HDC dc : ctx) {
        if (!dc) continue;
        for (const RECT &r : bands) pl_fill_rect(dc, &r, palette_brush[3]);
    }
    plotpreview_setframe(L, top, R, bottom);
    return 1;
}
