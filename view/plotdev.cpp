/*
 * Routes lines to the screen and its scroll list or to the plot device, and measures directions.
 */
#include "view/plotdev.h"

#include <cmath>

#include "view/screen.h"
#include "view/scrolllist.h"

double plot_mult = 1.0;
pnt plot_origin = {0.0, 0.0};
PLOTDEV plot_dev = {};

void out_line(const pnt *a, const pnt *b)
{
    if (output_device == OUT_SCREEN) {
        add_scroll_line(a, b);
        scr_wline(a->x, a->y, b->x, b->y);
    } else {
        // The table starts out all null, so it must be filled before output_device leaves
        // OUT_SCREEN.
        plot_dev.moveto(a);
        plot_dev.lineto(b);
    }
}

double ma_vecangle(const pnt *p, const pnt *q)
{
    const double deg = 360.0 / 6.2831853074;
    double dx = p->x - q->x, dy = p->y - q->y;
    // Coincident points also end here and give 90.
    if (dx == 0) return dy < 0 ? 270.0 : 90.0;
    if (dy == 0) return dx < 0 ? 180.0 : 0.0;
    if (dx > 0 && dy > 0) return std::atan2(dy, dx) * deg;
    // Measured from the 90 axis: dx -1, dy 1 gives 90 + 45 = 135.
    if (dx < 0 && dy > 0) return 90.0 + std::atan2(-dx, dy) * deg;
    if (dx < 0) return 180.0 + std::atan2(-dy, -dx) * deg;
    return 270.0 + std::atan2(dx, -dy) * deg;
}
