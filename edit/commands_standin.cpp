#include "edit/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int copyroof_standin_result;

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

MP_STANDIN(mp_adjust)
MP_STANDIN(mp_delarea)
MP_STANDIN(mp_erasepnt)
MP_STANDIN(mp_autoarea)
MP_STANDIN(mp_addpnt)
MP_STANDIN(mp_eaarea)
MP_STANDIN(mp_manualarea)
MP_STANDIN(mp_dualarea)
MP_STANDIN(mp_splitroof)
MP_STANDIN(mp_mirrorroof)
MP_STANDIN(mp_stretch)
MP_STANDIN(mp_edgeprops)
