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

int adduserdefineditem_fn(HWND)
{
    standin_called("adduserdefineditem_fn");
    return adduseritem_standin_result;
}

int adduseritem_standin_result;

int explow(HWND)
{
    standin_called("explow");
    return 0;
}

MP_STANDIN(mp_adjust)
MP_STANDIN(mp_erasepnt)
MP_STANDIN(mp_autoarea)
MP_STANDIN(mp_addpnt)
MP_STANDIN(mp_movearea)
MP_STANDIN(mp_eaarea)
MP_STANDIN(mp_extendarea)
MP_STANDIN(mp_manualarea)
MP_STANDIN(mp_dualarea)
MP_STANDIN(mp_copyarea)
MP_STANDIN(mp_polyarea)
MP_STANDIN(mp_stretch)
MP_STANDIN(mp_openclosearea)
MP_STANDIN(mp_orientarea)
MP_STANDIN(mp_edgeprops)
