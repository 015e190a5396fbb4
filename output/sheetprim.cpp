// The sheet-unit primitives and the preview echo of note and dimension
// texts.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/geometry.h"
#include "output/device.h"
#include "output/dxfcoords.h"
#include "output/dxfwrite.h"
#include "output/pvlist.h"
#include "output/printplot.h"
#include "output/plotdriver.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/symbols.h"
#include "view/transform.h"
#include "view/drawclass.h"

void dmpldxf_moveto(double x, double y)
{
    // The offset goes on first, so the DXF pen, the screen and the record all get the point as
    // drawn.
    plotpreview_addoffset(&x, &y);
    if (output_device == OUT_DXF) dxf_sheetpoint(x, y, &dxf_penpos);
    scr_wmoveto(x, y);
    plotpreview_moveto(x, y);
}

void dmpldxf_lineto(double x, double y)
{
    plotpreview_addoffset(&x, &y);
    if (output_device == OUT_DXF) {
        pnt to;
        dxf_sheetpoint(x, y, &to);
        // A preview run writes no line, but the pen still moves on below, so later strokes start
        // from the right point.
        if (!preview_only) dxf_linefrompen(&to);
        // Set only after the line is written, because dxf_linefrompen takes the old pen position
        // as its start.
        dxf_penpos = to;
    }
    scr_wlineto(x, y);
    plotpreview_lineto(x, y);
}

int dmpldxf_str(double size, double dx, double dy, const char *text)
{
    if (output_device != OUT_DXF || preview_only) return 0;
    double f = dxf_modelfactor();
    // The text stands at the pen, so a dmpldxf_moveto must come first. dx and dy give just the
    // direction it runs in: they make a second point whose angle from the pen is the rotation.
    pnt to = {dxf_penpos.x + dx, dxf_penpos.y + dy};
    char height[64], rotation[64], x[64], y[64];
    dxf_num(size / 170.0 * f, height);
    dxf_num(ma_angle(&dxf_penpos, &to), rotation);
    dxf_num(dxf_penpos.x * f, x);
    dxf_num(dxf_penpos.y * f, y);
    dxf_textent(height, rotation, text, x, y);
    return 0;
}

namespace {

// A font size in echo pixels: t feet at k inches per foot on a sheet side
// of the given inches shown over pixels; at least 1.
int echo_textsize(int pixels, double t, double k, double inches)
{
    if (inches == 0) return 1;
    // The cast drops the fraction: 480 pixels, t 0.5, k 0.25 and a side of 24 inches give 2.5, so
    // 2. Without the lower limit a tiny text would get 0, which GDI takes as a request for the
    // default size.
    int v = (int)(pixels * t * k / inches);
    return v < 1 ? 1 : v;
}

}  // namespace

int echo_notedimen_str(const char *text, double angle, double x, double y, int is_note)
{
    // Plotting to the screen needs no echo, and neither the drawing nor the record is made.
    if (output_device == OUT_SCREEN) return 0;
    // For DXF the point is converted to plot coordinates before the offset is added.
    if (output_device == OUT_DXF) convert_toplot(x, y, &x, &y);
    plotpreview_addoffset(&x, &y);
    LOGFONT *lf = (LOGFONT *)calloc(1, sizeof(LOGFONT));
    if (!lf) {
        error_box("ERROR(echo_notedimen_str): Could not allocate memory!");
        return 0;
    }
    init_logfont(lf, 0);
    bool dxf = output_device == OUT_DXF;
    if (!dxf) {
        const char *face = is_note ? note_font : dimen_font;
        strncpy(lf->lfFaceName, face, sizeof lf->lfFaceName - 1);
        lf->lfFaceName[sizeof lf->lfFaceName - 1] = 0;
    }
    // GDI wants tenths of a degree, so 45.5 becomes 455.
    lf->lfEscapement = lf->lfOrientation = (int)(angle * 10);
    double k = dxf && plot_exporttype == 1 ? dpsqr / 100.0 : plot_scale;
    double t = is_note ? note_textsize : dimen_textsize;
    // A size index outside the table falls back to the first sheet.
    int size = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    lf->lfHeight = echo_textsize(draw_bottom - draw_top, t, k, sheet_size[size][1]);
    lf->lfWidth = echo_textsize(draw_right - draw_left, t, k, sheet_size[size][0]);
    HFONT font = pl_create_font_indirect(lf);
    scr_wmoveto(x, y);
    // Null when there is no context or no font, and the restore below goes by that. Without a font
    // the text is still drawn, in whatever font is selected.
    HGDIOBJ old_draw = draw_hdc && font ? pl_select_object(draw_hdc, font) : nullptr;
    HGDIOBJ old_back = back_hdc && font ? pl_select_object(back_hdc, font) : nullptr;
    COLORREF colour = scr_settextcolor(RGB(0, 0, 0));
    scr_textatpos(text);
    scr_settextcolor(colour);
    if (old_draw) pl_select_object(draw_hdc, old_draw);
    if (old_back) pl_select_object(back_hdc, old_back);
    if (font) pl_delete_object(font);
    // Recorded with the size and point just drawn, so a replay matches the echo. The empty face
    // for DXF makes the replay use its default font.
    plotpreview_text(x, y, text, angle, lf->lfHeight, lf->lfWidth, dxf ? "" : lf->lfFaceName);
    free(lf);
    return 1;
}

void plot_notetext(const char *text, double x, double y)
{
    int height = plot_textheight(note_textsize);
    if (output_device == OUT_DXF) {
        set_drawclass(DRAW_CRICKET, 0);
        double X, Y;
        convert_toplot(x, y, &X, &Y);
        // This sets the pen position that dmpldxf_str reads, so the two calls must stay in this
        // order.
        dmpldxf_moveto(X, Y);
        dmpldxf_str(height, -10.0, 0, text);
    } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        set_drawclass(DRAW_NOTETEXT, 0);
        printplot_str(height, 0, text, x, y, 0, note_font);
    } else {
        return;
    }
    // Takes the original point, not X and Y, since the echo does its own conversion and adds the
    // offset itself.
    echo_notedimen_str(text, 0, x, y, 1);
    set_drawclass(DRAW_LABELEND, 0);
}

// The view's drawing reaches the devices through this table.
const bool plot_dev_set = (plot_dev = PLOTDEV{plot_moveto, plot_lineto, plot_circle, plot_triquad, plot_arc,
                                              pl_sectname, plot_labelstr, plot_notetext},
                           true);
