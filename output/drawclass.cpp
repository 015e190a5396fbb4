#include "output/drawclass.h"

#include "output/device.h"
#include "shell/settings.h"
#include "view/screen.h"

namespace {

void screen_class(int drawclass, int weight)
{
    int pen = -1, text = -1;
    switch (drawclass) {
    case DRAW_BACKGROUND: pen = screen; break;
    case DRAW_IMPORTDXF: pen = importdxf; break;
    case DRAW_HELPLINE:
    case DRAW_HELPGRID: pen = helpline; break;
    case DRAW_CONTRAST: pen = screen == 0 ? 1 : 0; break;
    case DRAW_SHAPE: pen = shape; break;
    case DRAW_LOWAREA: pen = lowarea; break;
    case DRAW_DRAIN: pen = drain; break;
    case DRAW_CRICKET: pen = cricket; break;
    case DRAW_BORDER: pen = border; break;
    case DRAW_DIMENSION:
    case DRAW_PLOTARROW: pen = note; break;
    case DRAW_HEADERTEXT: text = letter1; break;
    case DRAW_DIMENSIONTEXT:
    case DRAW_NOTETEXT: text = note; break;
    case DRAW_OUTLINES: pen = outlines; break;
    default: return;
    }
    if (pen >= 0) scr_selectpen(pen, weight);
    if (text >= 0) scr_settextcolor(ret_colorref(text));
}

}  // namespace

void set_drawclass(int drawclass, int weight)
{
    if (drawclass == DRAW_LABELEND) drawclass = DRAW_CRICKET;
    // The printer, raster and DXF selections come with the plot run.
    if (output_device == OUT_SCREEN) screen_class(drawclass, weight);
}

void set_colorpen(int colour, int weight)
{
    if (output_device == OUT_SCREEN) scr_selectpen(colour, weight);
}
