#include "model/workanglecmd_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"
#include "model/workangle.h"
#include "shell/panes.h"

void show_wacomponents(pnt p, pnt origin, int)
{
    double along, across;
    wa_components(p.x, p.y, origin.x, origin.y, &along, &across);
    set_upcoord(0, along, across);
}

void draw_waindicator()
{
    standin_called("draw_waindicator");
}

MP_STANDIN(mp_workingangle)
