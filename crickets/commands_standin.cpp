#include "crickets/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int multwacrik_fn(HWND)
{
    standin_called("multwacrik_fn");
    return 0;
}

MP_STANDIN(mp_explodecrik)
MP_STANDIN(mp_acfullsnub)
MP_STANDIN(mp_aclongsnub)
MP_STANDIN(mp_acwidesnub)
MP_STANDIN(mp_acqtrsnub)
MP_STANDIN(mp_movecrik)
MP_STANDIN(mp_copycrik)
MP_STANDIN(mp_mirrorcrik)
MP_STANDIN(mp_chngcriktype)
