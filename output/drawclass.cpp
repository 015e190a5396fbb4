#include "output/drawclass.h"

#include <cstring>

#include "output/device.h"
#include "shell/settings.h"
#include "view/screen.h"

char dxf_layer[16] = "";
int dxf_color = 0;

namespace {

// One row of the class table: the colour setting a class draws with (or
// -1), whether it is a text colour, and its DXF layer with the colour
// setting of that layer (layer null: the class leaves the DXF state).
struct CLASSROW {
    int pen, text;
    const char *layer;
    int layercolour;
};

bool class_row(int drawclass, CLASSROW *row)
{
    *row = {-1, -1, nullptr, -1};
    switch (drawclass) {
    case DRAW_BACKGROUND: row->pen = screen; break;
    case DRAW_IMPORTDXF: row->pen = importdxf; break;
    case DRAW_HELPLINE:
    case DRAW_HELPGRID: row->pen = helpline; break;
    case DRAW_CONTRAST: row->pen = screen == 0 ? 1 : 0; break;
    case DRAW_SHAPE: *row = {shape, -1, "ROOF", shape}; break;
    case DRAW_LOWAREA: *row = {lowarea, -1, "ITEM", lowarea}; break;
    case DRAW_DRAIN: *row = {drain, -1, "ROOF", shape}; break;
    case DRAW_CRICKET: *row = {cricket, -1, "ROOF", shape}; break;
    case DRAW_BORDER: *row = {border, -1, "HEADER", letter1}; break;
    case DRAW_DIMENSION:
    case DRAW_PLOTARROW: *row = {note, -1, "DIMENSIONS", letter1}; break;
    case DRAW_HEADERTEXT: *row = {-1, letter1, "HEADER", letter1}; break;
    case DRAW_DIMENSIONTEXT: *row = {-1, note, "DIMENSIONS", letter1}; break;
    case DRAW_NOTETEXT: *row = {-1, note, "NOTES", letter1}; break;
    case DRAW_OUTLINES: row->pen = outlines; break;
    default: return false;
    }
    return true;
}

// Background, underlay, help lines, contrast marks and the overlay are
// screen-only: the plot devices keep what they had.
bool screen_only(int drawclass)
{
    return drawclass <= DRAW_CONTRAST || drawclass == DRAW_OUTLINES || drawclass == DRAW_HELPGRID;
}

}  // namespace

void set_drawclass(int drawclass, int weight)
{
    if (drawclass == DRAW_LABELEND) drawclass = DRAW_CRICKET;
    CLASSROW row;
    if (!class_row(drawclass, &row)) return;
    if (output_device == OUT_SCREEN) {
        if (row.pen >= 0) scr_selectpen(row.pen, weight);
        if (row.text >= 0) scr_settextcolor(ret_colorref(row.text));
        return;
    }
    // The preview's echo keeps the pen the run selected at its start.
    if (preview_only || screen_only(drawclass)) return;
    if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        if (row.pen >= 0) printplot_selectpen(row.pen, drawclass == DRAW_SHAPE ? 1 : 0);
        if (row.text >= 0) printplot_textcolor(ret_colorref(row.text));
    } else if (output_device == OUT_DXF && row.layer) {
        strcpy(dxf_layer, row.layer);
        dxf_color = dxf_colornum(row.layercolour);
    }
}

void set_colorpen(int colour, int weight)
{
    if (output_device == OUT_SCREEN) {
        scr_selectpen(colour, weight);
        return;
    }
    if (preview_only) return;
    if (output_device == OUT_DXF) {
        dxf_color = dxf_colornum(colour);
    } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        printplot_selectpen(colour, 0);
        printplot_textcolor(ret_colorref(colour));
    }
}

int dxf_colornum(int colour)
{
    static const int numbers[16] = {7, 7, 254, 9, 1, 14, 3, 94, 5, 174, 6, 214, 4, 134, 2, 54};
    if (exportdxf_monochrome == 1 || colour < 0 || colour > 15) return 7;
    return numbers[colour];
}
