#include "crickets/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int do_fullseq(HWND)
{
    standin_called("do_fullseq");
    return 0;
}

int multwacrik_fn(HWND)
{
    standin_called("multwacrik_fn");
    return 0;
}

MP_STANDIN(mp_explodecrik)
MP_STANDIN(mp_ridge)
MP_STANDIN(mp_wacricket)
MP_STANDIN(mp_addcrik)
MP_STANDIN(mp_acfullsnub)
MP_STANDIN(mp_aclongsnub)
MP_STANDIN(mp_acwidesnub)
MP_STANDIN(mp_acqtrsnub)
MP_STANDIN(mp_movecrik)
MP_STANDIN(mp_copycrik)
MP_STANDIN(mp_mirrorcrik)
