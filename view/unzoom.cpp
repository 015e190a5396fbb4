/*
 * Restores the stored view by entering the root section, reading both window corners and leaving
 * it again, then fitting the result to the drawing rectangle.
 */
#include "view/unzoom.h"

#include "model/section.h"
#include "model/shapefile.h"
#include "services/drawing.h"
#include "view/transform.h"

void read_homewindow()
{
    double p[2];
    // Entry 0 holds the largest x and y, entry 1 the smallest.
    if (f_get_view(0, p)) {
        view_xmax = p[0];
        view_ymax = p[1];
    }
    if (f_get_view(1, p)) {
        view_xmin = p[0];
        view_ymin = p[1];
    }
}

void load_unzoomwindow()
{
    enter_sect(0, "FILE00");
    read_homewindow();
    leave_sect(0);
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    output_device = OUT_SCREEN;
}
