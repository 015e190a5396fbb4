#include "crickets/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

MP_STANDIN(mp_explodecrik)
MP_STANDIN(mp_movecrik)
MP_STANDIN(mp_copycrik)
MP_STANDIN(mp_mirrorcrik)
MP_STANDIN(mp_chngcriktype)
