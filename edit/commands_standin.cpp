/*
 * Placeholder command bodies: the two functions below pass their name to standin_called, change
 * nothing themselves and return 0.
 */
#include "edit/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int low_alldrains(HWND)
{
    standin_called("low_alldrains");
    return 0;
}

int lowhigh_alledges(HWND, int)
{
    standin_called("lowhigh_alledges");
    return 0;
}


MP_STANDIN(mp_movearea)
MP_STANDIN(mp_extendarea)
MP_STANDIN(mp_copyarea)
MP_STANDIN(mp_splitroof)
MP_STANDIN(mp_openclosearea)
MP_STANDIN(mp_orientarea)
