#include "model/workanglecmd_standin.h"

#include "model/workangle.h"
#include "shell/modes_standin.h"
#include "shell/panes.h"
#include "shell/scale.h"
#include "shell/standin_log.h"

void show_wacomponents(pnt p, pnt origin, int lower)
{
    double along, across;
    wa_components(p.x, p.y, origin.x, origin.y, &along, &across);
    // The panes show feet.
    if (dpsqr != 0.0) along /= dpsqr, across /= dpsqr;
    if (lower)
        set_lowcoord(0, along, across);
    else
        set_upcoord(0, along, across);
}

void show_walenangle(pnt a, pnt b, int lower)
{
    double len, angle;
    wa_lenangle(a, b, &len, &angle);
    if (dpsqr != 0.0) len /= dpsqr;
    if (lower)
        set_lowcoord(3, len, angle);
    else
        set_upcoord(3, len, angle);
}

void draw_waindicator()
{
    standin_called("draw_waindicator");
}

MP_STANDIN(mp_workingangle)
