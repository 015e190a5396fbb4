/*
 * Turns a kind of drawing element into its colours and layer name and applies them to the current
 * output. On the screen the pen and text colour are selected directly; for other devices the row
 * goes to plot_drawclass_hook, and without a hook nothing happens.
 */
#include "view/drawclass.h"

#include "services/drawing.h"
#include "services/settings.h"
#include "view/screen.h"

void (*plot_drawclass_hook)(int drawclass, const CLASSROW &row, int colour) = nullptr;

bool drawclass_row(int drawclass, CLASSROW *row)
{
    *row = {-1, -1, nullptr, -1};
    switch (drawclass) {
    case DRAW_BACKGROUND: row->pen = screen; break;
    case DRAW_IMPORTDXF: row->pen = importdxf; break;
    case DRAW_HELPLINE:
    case DRAW_HELPGRID: row->pen = helpline; break;
    // Colour 1 on a background of colour 0, and colour 0 on any other, so the pen never equals the
    // background.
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

bool drawclass_screenonly(int drawclass)
{
    // The first test relies on the order of the class constants: a class numbered up to
    // DRAW_CONTRAST counts as screen only.
    return drawclass <= DRAW_CONTRAST || drawclass == DRAW_OUTLINES || drawclass == DRAW_HELPGRID;
}

void set_drawclass(int drawclass, int weight)
{
    if (drawclass == DRAW_LABELEND) drawclass = DRAW_CRICKET;
    CLASSROW row;
    if (!drawclass_row(drawclass, &row)) return;
    if (output_device == OUT_SCREEN) {
        if (row.pen >= 0) scr_selectpen(row.pen, weight);
        if (row.text >= 0) scr_settextcolor(ret_colorref(row.text));
    } else if (plot_drawclass_hook) {
        plot_drawclass_hook(drawclass, row, -1);
    }
}

void set_colorpen(int colour, int weight)
{
    if (output_device == OUT_SCREEN) {
        scr_selectpen(colour, weight);
    } else if (plot_drawclass_hook) {
        // Class -1 with an empty row tells the hook to go by the colour; set_drawclass does the
        // reverse and passes colour -1.
        plot_drawclass_hook(-1, CLASSROW{-1, -1, nullptr, -1}, colour);
    }
}
