/*
 * Keeps the view window and the redraw flag as plain globals; the window starts all zero, which
 * view_window_ok refuses since its sides coincide.
 */
#include "model/viewstate.h"

#include <cmath>
#include <initializer_list>

double view_xmax = 0.0, view_ymax = 0.0, view_xmin = 0.0, view_ymin = 0.0;

namespace {
int fullredraw = 0;
}  // namespace

void set_fullredraw(int flag) { fullredraw = flag; }
int get_fullredraw() { return fullredraw; }

int view_window_ok(double xmax, double ymax, double xmin, double ymin)
{
    for (double v : {xmax, ymax, xmin, ymin})
        if (!(std::fabs(v) <= VIEW_LIMIT)) return 0;  // NaN too
    return xmax > xmin && ymax > ymin;
}
