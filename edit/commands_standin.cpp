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

int copyroof_standin_result, adduseritem_standin_result;

int copy_roof(HWND, int, const char *, const char *)
{
    standin_called("copy_roof");
    return copyroof_standin_result;
}

int explow(HWND)
{
    standin_called("explow");
    return 0;
}

int erase_currentroof(HWND)
{
    standin_called("erase_currentroof");
    return 0;
}

int eraseall_fn(HWND)
{
    standin_called("eraseall_fn");
    return 0;
}

int erasems_fn(HWND)
{
    standin_called("erasems_fn");
    return 0;
}

MP_STANDIN(mp_delarea)
MP_STANDIN(mp_autoarea)
MP_STANDIN(mp_movearea)
MP_STANDIN(mp_eaarea)
MP_STANDIN(mp_extendarea)
MP_STANDIN(mp_manualarea)
MP_STANDIN(mp_dualarea)
MP_STANDIN(mp_copyarea)
MP_STANDIN(mp_splitroof)
MP_STANDIN(mp_mirrorroof)
MP_STANDIN(mp_polyarea)
MP_STANDIN(mp_openclosearea)
MP_STANDIN(mp_orientarea)
