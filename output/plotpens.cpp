/*
 * Keeps the pens for printer and raster plots, sixteen colours in a normal row and again in a row
 * one unit wider, and selects from them by colour and outline. create_plotpens must run before a
 * plot selects pens, and delete_plotpens empties the slots afterwards.
 */
#include <cstddef>

#include "output/device.h"
#include "output/plotclass.h"
#include "services/settings.h"
#include "view/screen.h"

HPEN plot_pens[PLOT_PENS];

void create_plotpens()
{
    int w = output_device == OUT_RASTER ? tiff_linesize : printerplot_linesize;
    for (int c = 0; c < 16; c++) {
        plot_pens[c] = pl_create_pen(PS_SOLID, w, ret_colorref(c));
        plot_pens[c + 16] = pl_create_pen(PS_SOLID, w + 1, ret_colorref(c));
    }
}

void delete_plotpens()
{
    for (HPEN &pen : plot_pens) {
        if (pen) pl_delete_object(pen);
        pen = nullptr;
    }
}

void printplot_selectpen(int colour, int outline)
{
    if (preview_only || !out_hdc) return;
    int bold = output_device == OUT_RASTER ? tiff_boldoutline : printerplot_boldoutline;
    int second_row = outline == 1 && bold == 1 ? 16 : 0;
    if (colour < 0 || colour > 15) colour = 0;
    // Colour 4 as a bold outline takes pen 20, or pen 16 when monochrome.
    int pen = (printerplot_monochrome == 1 ? 0 : colour) + second_row;
    if (plot_pens[pen]) pl_select_object(out_hdc, plot_pens[pen]);
}

void printplot_textcolor(COLORREF colour)
{
    if (preview_only || !out_hdc) return;
    pl_set_text_color(out_hdc, printerplot_monochrome == 1 ? RGB(0, 0, 0) : colour);
}
