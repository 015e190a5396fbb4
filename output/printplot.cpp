/*
 * Turns world-coordinate drawing calls into GDI output on out_hdc and repeats them in the preview.
 * A shape first gets the current element's offset, is then mapped to device pixels by
 * printplot_worldtodev unless preview_only is set, and is finally echoed in offset world units.
 * The mapping reads plot_extents and plot_window, so both must be filled before drawing starts.
 * Unfilled shapes take whatever brush out_hdc holds, so a filled one puts the null brush back
 * afterwards.
 */
#include "output/printplot.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "output/device.h"
#include "output/echo.h"
#include "output/plotsetup.h"
#include "output/pvlist.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"

int printplot_allocs_left = -1;

namespace {

const double MM_PER_INCH = 25.40005083;

enum { X1, Y1, X2, Y2 };
// plot_window holds its maxima first, unlike plot_extents, so the two index sets must not be
// mixed.
enum { XMAX, YMAX, XMIN, YMIN };

// Gives a zeroed LOGFONT that the caller must free, or null after a message naming who. A positive
// printplot_allocs_left counts down to 0, and at 0 the allocation is skipped and treated as
// failed.
LOGFONT *alloc_font(const char *who)
{
    LOGFONT *lf = nullptr;
    if (printplot_allocs_left != 0) lf = (LOGFONT *)calloc(1, sizeof(LOGFONT));
    if (printplot_allocs_left > 0) printplot_allocs_left--;
    if (!lf) {
        char msg[96];
        snprintf(msg, sizeof msg, "ERROR(%s): Could not allocate memory!", who);
        error_box(msg);
    }
    return lf;
}

// Sheet dimension i in inches; index 1 is the one set against the vertical pixel extent. A
// plot_size outside 0 to 4 falls back to the first sheet.
double sheet_dim(int i)
{
    int ps = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    return sheet_size[ps][i];
}

// Works on a copy, so the caller's point stays without the offset and can be passed on to another
// writer.
pnt offset_point(const pnt *p)
{
    pnt q = *p;
    plotpreview_addoffset(&q.x, &q.y);
    return q;
}

// Monochrome fills are black or white by fill mode alone, whatever the
// colour asked for.
void select_fill(int colour, int fillmode)
{
    HBRUSH b;
    if (printerplot_monochrome) b = (HBRUSH)pl_get_stock_object(fillmode == 1 ? BLACK_BRUSH : WHITE_BRUSH);
    else b = palette_brush[colour >= 0 && colour < PALETTE_COLORS ? colour : 0];
    pl_select_object(out_hdc, b);
}

// The null brush leaves interiors untouched, so a later outline does not cover what lies under it.
void null_brush() { pl_select_object(out_hdc, pl_get_stock_object(NULL_BRUSH)); }

// A text of the device font lf at world (x, y), transparent, the context's
// font and background mode put back.
void device_text(const LOGFONT *lf, const char *text, double x, double y)
{
    // A null font is tolerated: the text then comes out in the font already selected in the
    // context.
    HFONT font = pl_create_font_indirect(lf);
    HGDIOBJ old = font ? pl_select_object(out_hdc, font) : nullptr;
    int px, py;
    printplot_worldtodev(x, y, &px, &py);
    int mode = pl_set_bk_mode(out_hdc, TRANSPARENT);
    pl_text_out(out_hdc, px, py, text, (int)strlen(text));
    if (mode) pl_set_bk_mode(out_hdc, mode);
    // The old font goes back in first, because GDI cannot delete a font that is still selected.
    if (old) pl_select_object(out_hdc, old);
    if (font) pl_delete_object(font);
}

void set_face(LOGFONT *lf, const char *font)
{
    if (!font || !*font) return;
    strncpy(lf->lfFaceName, font, sizeof lf->lfFaceName - 1);
    lf->lfFaceName[sizeof lf->lfFaceName - 1] = 0;
}

}  // namespace

// Maps linearly with x mirrored: XMIN lands on the right edge X2 and XMAX on the left edge X1,
// while YMIN lands on Y1. With pixels 0 to 1000 and a window from 0 to 10, x = 2.5 gives 1000 -
// 0.25 * 1000 = 750, and y = 2.5 gives 250.
void printplot_worldtodev(double x, double y, int *px, int *py)
{
    double *w = plot_window;
    int *e = plot_extents;
    double sx = w[XMAX] - w[XMIN], sy = w[YMAX] - w[YMIN];
    double vx = sx != 0 ? e[X2] - (x - w[XMIN]) / sx * (e[X2] - e[X1]) : 0;
    double vy = sy != 0 ? e[Y1] + (y - w[YMIN]) / sy * (e[Y2] - e[Y1]) : 0;
    *px = (int)std::round(vx);
    *py = (int)std::round(vy);
}

void printplot_moveto(const pnt *p)
{
    pnt q = offset_point(p);
    if (!preview_only) {
        int px, py;
        printplot_worldtodev(q.x, q.y, &px, &py);
        pl_move_to(out_hdc, px, py, nullptr);
    }
    echo_moveto(q.x, q.y);
}

void printplot_lineto(const pnt *p)
{
    pnt q = offset_point(p);
    if (!preview_only) {
        int px, py;
        printplot_worldtodev(q.x, q.y, &px, &py);
        pl_line_to(out_hdc, px, py);
    }
    echo_lineto(q.x, q.y);
}

void printplot_circle(const pnt *centre, double radius, int filled, int colour, int fillmode)
{
    pnt c = offset_point(centre);
    int span = plot_extents[X2] - plot_extents[X1];
    // World units per pixel, taken from the horizontal scale alone and used for both axes, so the
    // figure stays a true circle in pixels. A window 10 wide over 1000 pixels gives 0.01, and a
    // radius of 0.256 is cut to 25 pixels.
    double per_pixel = span != 0 ? (plot_window[XMAX] - plot_window[XMIN]) / span : 1.0;
    int rr = per_pixel != 0 ? (int)(radius / per_pixel) : 0;
    if (!preview_only) {
        int px, py;
        printplot_worldtodev(c.x, c.y, &px, &py);
        if (filled == 1) select_fill(colour, fillmode);
        // GDI leaves out the right and bottom edge of the box; the extra 1 keeps the circle
        // symmetrical about px, py.
        pl_ellipse(out_hdc, px - rr, py - rr, px + rr + 1, py + rr + 1);
        if (filled == 1) null_brush();
    }
    echo_circle(c.x, c.y, radius, fillmode);
}

void printplot_triquad(const pnt *p0, const pnt *p1, const pnt *p2, int triangle, int filled, int colour,
                       int fillmode)
{
    pnt q[3] = {offset_point(p0), offset_point(p1), offset_point(p2)};
    if (!preview_only) {
        POINT d[3];
        for (int i = 0; i < 3; i++) {
            int px, py;
            printplot_worldtodev(q[i].x, q[i].y, &px, &py);
            d[i] = {px, py};
        }
        if (filled == 1) select_fill(colour, fillmode);
        // A triangle uses all three points. Otherwise the first two are opposite corners of a
        // rectangle and the third is not drawn.
        if (triangle == 1) pl_polygon(out_hdc, d, 3);
        else pl_rectangle(out_hdc, d[0].x, d[0].y, d[1].x + 1, d[1].y + 1);
        if (filled == 1) null_brush();
    }
    double x[3] = {q[0].x, q[1].x, q[2].x}, y[3] = {q[0].y, q[1].y, q[2].y};
    echo_polygon(x, y, triangle, fillmode);
}

void printplot_arc(const pnt *centre, double radius, double a1, double a2)
{
    pnt c = offset_point(centre);
    int bx1, by1, bx2, by2;
    // Because x is mirrored, centre plus radius is the left side of the box in device pixels.
    printplot_worldtodev(c.x + radius, c.y - radius, &bx1, &by1);
    printplot_worldtodev(c.x - radius, c.y + radius, &bx2, &by2);
    int half = std::abs(bx2 - bx1) / 2;
    // A half width of 1025 pixels already goes to chords. That path passes the centre without
    // offset, since the moves add it, and returns before echo_arc because its lines echo
    // themselves. In a preview-only run the arc is echoed whole.
    if (half > 1024 && !preview_only) {
        printplot_chordarc(centre, radius, a1, a2);
        return;
    }
    if (!preview_only) {
        pnt s, e;
        // GDI takes only the direction of these end points from the centre, so the distance of
        // 1000 is free of the radius.
        ma_polarpnt(&s, &c, 1000, a1);
        ma_polarpnt(&e, &c, 1000, a2);
        int sx, sy, ex, ey;
        printplot_worldtodev(s.x, s.y, &sx, &sy);
        printplot_worldtodev(e.x, e.y, &ex, &ey);
        pl_arc(out_hdc, bx1, by1, bx2, by2, sx, sy, ex, ey);
    }
    echo_arc(c.x, c.y, radius, a1, a2);
}

// Halves the arc until the pixel distance from its start to its middle is at most 32, then draws
// two chords through start, middle and end. Neighbouring pieces share their end points, so the
// line has no gaps.
void printplot_chordarc(const pnt *centre, double radius, double a1, double a2)
{
    pnt p1, p2, pm;
    ma_polarpnt(&p1, centre, radius, a1);
    ma_polarpnt(&p2, centre, radius, a2);
    // The middle lies at right angles to the chord, on its outer side. For an arc from 0 to 90
    // degrees the chord runs at 135, and 135 + 270 = 405 wraps to 45.
    double m = ma_mod360(ma_angle(&p1, &p2) + 270);
    ma_polarpnt(&pm, centre, radius, m);
    // The mapping takes the element offset into account as the moves do.
    pnt q1 = offset_point(&p1), qm = offset_point(&pm);
    int x1, y1, xm, ym;
    printplot_worldtodev(q1.x, q1.y, &x1, &y1);
    printplot_worldtodev(qm.x, qm.y, &xm, &ym);
    double d = std::sqrt((double)(xm - x1) * (xm - x1) + (double)(ym - y1) * (ym - y1));
    if (d > 32) {
        printplot_chordarc(centre, radius, a1, m);
        printplot_chordarc(centre, radius, m, a2);
        return;
    }
    printplot_moveto(&p1);
    printplot_lineto(&pm);
    printplot_lineto(&p2);
}

void printplot_str(int size, double angle, const char *text, double x, double y, int mode, const char *font)
{
    plotpreview_addoffset(&x, &y);
    int span = plot_extents[Y2] - plot_extents[Y1];
    // Text height on the sheet in centimetres. With 3300 pixels over 11 inches, size 4 gives about
    // 0.034 and is left out, while size 5 gives about 0.042 and is drawn. A zero span gives 0,
    // which also leaves the text out.
    double h = span != 0 ? (double)size / span * (sheet_dim(1) * MM_PER_INCH / 10) : 0;
    if (h <= 0.036 || preview_only == 1) return;
    LOGFONT *lf = alloc_font("printplot_str");
    if (!lf) return;
    init_logfont(lf, 0);
    set_face(lf, font);
    // GDI reads a negative height as character height and a positive one as cell height.
    lf->lfHeight = mode == 1 ? -size : size;
    lf->lfWidth = (int)(size * 0.8);
    lf->lfWeight = printerplot_fontweight;
    // GDI wants tenths of a degree, so 45 degrees becomes 450.
    lf->lfEscapement = lf->lfOrientation = (int)(angle * 10);
    device_text(lf, text, x, y);
    free(lf);
}

void printplot_hdrstr(const char *text, double x, double y, int size, int angle, const char *font)
{
    plotpreview_addoffset(&x, &y);
    if (!preview_only) {
        LOGFONT *lf = alloc_font("printplot_hdrstr");
        if (!lf) return;
        init_logfont(lf, 0);
        set_face(lf, font);
        double sh = sheet_dim(1);
        // Points to pixels at 72.27 points per inch: 12 points on an 11 inch sheet of 3300 pixels
        // give 12 * 3300 / 794.97, cut to 49. The minus sign asks for character height.
        lf->lfHeight = sh != 0 ? -(int)(size * (plot_extents[Y2] - plot_extents[Y1]) / (sh * 72.27)) : 0;
        lf->lfWidth = 0;
        lf->lfWeight = printerplot_fontweight;
        // Adding 360 before the wrap makes a negative angle positive: -90 becomes 270, then 2700
        // tenths.
        lf->lfEscapement = lf->lfOrientation = (int)ma_mod360(angle + 360) * 10;
        device_text(lf, text, x, y);
        free(lf);
    }
    echo_hdrtext(text, x, y, size, angle, font ? font : "", "printplot_hdrstr");
}

// Stretches the bitmap into the device, but shows the preview only a frame with the file name in
// it. The printer context made here serves just to read the resolution; the pixels go to out_hdc.
int printplot_bitmap(const char *name, double x, double y, int xpercent, int ypercent)
{
    std::string path = std::string(prog_dir) + name + ".bmp";
    // Header bitmaps come from the program folder only.
    bool bad = strchr(name, '/') || strchr(name, '\\') || strstr(name, "..");
    std::string found;
    HBITMAP bmp = nullptr;
    if (!bad && pl_find_path(path, &found)) bmp = pl_load_bitmap_file(found.c_str());
    if (!bmp) {
        char msg[400];
        snprintf(msg, sizeof msg, "ERROR(printplot_bitmap): Could not load %s.", pl_shown_name(path).c_str());
        error_box(msg);
        return 0;
    }
    int bw = 0, bh = 0, bpp = 0;
    pl_get_bitmap_size(bmp, &bw, &bh, &bpp);
    // The back buffer stands for the window when there is none: same screen.
    HDC screen_dc = draw_hdc ? draw_hdc : back_hdc;
    int sx = screen_dc ? pl_get_device_caps(screen_dc, LOGPIXELSX) : 0;
    int sy = screen_dc ? pl_get_device_caps(screen_dc, LOGPIXELSY) : 0;
    // The raster counts as 300 dots per inch; for the printer both values are replaced by its own.
    int dx = 300, dy = 300;
    HDC printer = nullptr;
    if (output_device == OUT_PRINTER) {
        dx = dy = 0;
        printer = plot_printerdc();
        if (printer) {
            dx = plot_printercaps(printer, LOGPIXELSX);
            dy = plot_printercaps(printer, LOGPIXELSY);
        }
    }
    int w, h;
    if (sx > 0 && sy > 0 && dx > 0 && dy > 0) {
        // Keeps the size the bitmap has on the screen: 96 pixels at 96 dots per inch are one inch,
        // so 300 dots per inch and 100 percent give 300 pixels. If a resolution is missing, the
        // percentages alone apply.
        w = (int)((double)bw * dx * xpercent / ((double)sx * 100));
        h = (int)((double)bh * dy * ypercent / ((double)sy * 100));
    } else {
        w = (int)((double)bw * xpercent / 100);
        h = (int)((double)bh * ypercent / 100);
    }
    plotpreview_addoffset(&x, &y);
    if (!preview_only) {
        if (output_device == OUT_PRINTER && !printer) {
            pl_delete_object(bmp);
            return 0;
        }
        HDC mem = pl_create_compatible_dc(screen_dc);
        HGDIOBJ old = mem ? pl_select_object(mem, bmp) : nullptr;
        int px, py;
        printplot_worldtodev(x, y, &px, &py);
        if (mem) pl_stretch_blt(out_hdc, px, py, w, h, mem, 0, 0, bw, bh, SRCCOPY);
        // The bitmap is taken out of the memory context before that is deleted, so it can be
        // deleted itself further down.
        if (old) pl_select_object(mem, old);
        if (mem) pl_delete_dc(mem);
    }
    plot_releaseprinterdc(printer);
    int ex_span = plot_extents[X2] - plot_extents[X1], ey_span = plot_extents[Y2] - plot_extents[Y1];
    // Scales device pixels to the preview's drawing area: 330 of 3300 pixels become 80 of 800.
    int ew = ex_span ? (int)((double)(draw_right - draw_left) * w / ex_span) : 0;
    int eh = ey_span ? (int)((double)(draw_bottom - draw_top) * h / ey_span) : 0;
    char label[300];
    snprintf(label, sizeof label, "%s.BMP", name);
    for (char *c = label; *c; c++) *c = (char)toupper((unsigned char)*c);
    // Sets the pen position in the preview, which the loop below reads back as the frame's top
    // left corner.
    scr_wmoveto(x, y);
    HDC ctx[2] = {draw_hdc, back_hdc};
    for (HDC dc : ctx) {
        if (!dc) continue;
        POINT at{0, 0};
        pl_get_current_position(dc, &at);
        HGDIOBJ oldb = pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
        pl_rectangle(dc, at.x, at.y, at.x + ew, at.y + eh);
        pl_select_object(dc, oldb);
        SIZE ts{0, 0};
        pl_get_text_extent(dc, label, (int)strlen(label), &ts);
        // Without the update flag the label is placed by its coordinates and not by the pen
        // position; the former alignment is put back after it.
        UINT align = pl_set_text_align(dc, TA_LEFT | TA_TOP);
        pl_text_out(dc, at.x + (ew - ts.cx) / 2, at.y + (eh - ts.cy) / 2, label, (int)strlen(label));
        pl_set_text_align(dc, align);
        pl_move_to(dc, at.x, at.y, nullptr);
    }
    pl_delete_object(bmp);
    // x and y still carry the element offset here, and the recorder takes it off again.
    plotpreview_bitmap(name, x, y, ew, eh);
    return 1;
}
