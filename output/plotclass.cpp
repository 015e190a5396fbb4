/*
 * Carries a drawing class or explicit colour over to the running output device: as pen and text
 * colour on printer and raster, as the layer and colour number kept for DXF entities.
 */
#include "output/plotclass.h"

#include <cstring>

#include "output/device.h"
#include "services/settings.h"
#include "view/screen.h"

char dxf_layer[16] = "";
int dxf_color = 0;

namespace {

// The class, or (drawclass -1) the explicit colour, on a plot device.
void plot_drawclass(int drawclass, const CLASSROW &row, int colour)
{
    // The preview's echo keeps the pen the run selected at its start.
    if (preview_only) return;
    if (drawclass < 0) {
        if (output_device == OUT_DXF) {
            dxf_color = dxf_colornum(colour);
        } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
            printplot_selectpen(colour, 0);
            printplot_textcolor(ret_colorref(colour));
        }
        return;
    }
    if (drawclass_screenonly(drawclass)) return;
    if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        // A negative pen or text entry leaves the current one selected.
        if (row.pen >= 0) printplot_selectpen(row.pen, drawclass == DRAW_SHAPE ? 1 : 0);
        if (row.text >= 0) printplot_textcolor(ret_colorref(row.text));
    } else if (output_device == OUT_DXF && row.layer) {
        strcpy(dxf_layer, row.layer);
        dxf_color = dxf_colornum(row.layercolour);
    }
}

}  // namespace

// The initializer exists for its side effect: it installs plot_drawclass as the view's hook at
// program start.
const bool plot_drawclass_hooked = (plot_drawclass_hook = plot_drawclass, true);

int dxf_colornum(int colour)
{
    static const int numbers[16] = {7, 7, 254, 9, 1, 14, 3, 94, 5, 174, 6, 214, 4, 134, 2, 54};
    // Anything outside the 16 palette entries falls back to 7, which also keeps the index in
    // range.
    if (exportdxf_monochrome == 1 || colour < 0 || colour > 15) return 7;
    return numbers[colour];
}
