/*
 * Defines the shell's run-time globals and puts them back to their start values, pick_tol
 * included; import_scale and os_isnt keep what they hold.
 */
#include "services/runstate.h"

int cur_mode, refmode_on, selectmode_on, help_context, printerprops_open, help_onmenu;
int ortho_on, pointsnap_on;
int cur_area = -1, cur_cricket = -1;
int last_cmdid = 666;
int os_isnt;
double import_scale = 1.0;

void reset_runstate()
{
    cur_mode = refmode_on = selectmode_on = help_context = printerprops_open = help_onmenu = 0;
    ortho_on = pointsnap_on = 0;
    cur_area = cur_cricket = -1;
    pick_tol = 1.0;
    last_cmdid = 666;
}
