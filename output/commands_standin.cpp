#include "output/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int hdrval_fn(HWND, int)
{
    standin_called("hdrval_fn");
    return 0;
}

int hdrlayout_fn(HWND, int, int)
{
    standin_called("hdrlayout_fn");
    return 0;
}

int reset_projheader(HWND)
{
    standin_called("reset_projheader");
    return 0;
}

int hdrnotes_fn(HWND, int)
{
    standin_called("hdrnotes_fn");
    return 0;
}

MP_STANDIN(mp_addborder)
MP_STANDIN(mp_delborder)
MP_STANDIN(mp_paborder)
MP_STANDIN(mp_moveborder)
MP_STANDIN(mp_moveheader)
