// The working-angle read-outs of the status panes.
#include <cmath>

#include "model/workangle.h"
#include "modes/panes.h"
#include "services/scale.h"

namespace {

void to_pane(int lower, int mode, double a, double b)
{
    if (lower)
        set_lowcoord(mode, a, b);
    else
        set_upcoord(mode, a, b);
}

// A dpsqr of 0 leaves the length unconverted instead of dividing by zero.
double in_feet(double len) { return dpsqr != 0.0 ? len / dpsqr : len; }

}  // namespace

void show_wacomponents(pnt p, pnt origin, int lower)
{
    double along, across;
    wa_components(p.x, p.y, origin.x, origin.y, &along, &across);
    along = in_feet(along);
    across = in_feet(across);
    // Runs after the conversion and with the pane's own decimals, because that is where a stray
    // sign would show: -0.001 at two decimals prints as -0.00.
    clear_negzero(&along, &across, pane_decimals());
    to_pane(lower, 0, along, across);
}

void show_walenangle(pnt a, pnt b, int lower)
{
    double len, angle;
    wa_lenangle(a, b, &len, &angle);
    len = in_feet(len);
    zero_angleifnolen(len, &angle, pane_decimals());
    round_angle360(&angle, 0);
    // Both panes format mode 3 as length @ angle, so lower changes only the place, not the look.
    to_pane(lower, 3, len, angle);
}

void show_waangle(pnt a, pnt b, int lower)
{
    double len, angle;
    wa_lenangle(a, b, &len, &angle);
    zero_angleifnolen(len, &angle, pane_decimals());
    round_angle360(&angle, 0);
    to_pane(lower, 2, angle, 0.0);
}
