/*
 * Converts plot units to DXF sheet inches and supplies the output factor.
 */
#include "output/dxfcoords.h"

#include "output/device.h"
#include "services/scale.h"
#include "services/settings.h"

void dxf_sheetpoint(double px, double py, pnt *out)
{
    int size = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    // On a width of 11, px 2500 gives 8.5.
    out->x = sheet_size[size][0] - px / 1000.0;
    out->y = sheet_size[size][1] - py / 1000.0;
}

double dxf_modelfactor() { return plot_exporttype == 1 && dpsqr != 0 ? 1200.0 / dpsqr : 1.0; }
