#include "output/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int plot_fn()
{
    standin_called("plot_fn");
    return 0;
}

MP_STANDIN(mp_addborder)
MP_STANDIN(mp_delborder)
MP_STANDIN(mp_paborder)
MP_STANDIN(mp_moveborder)
MP_STANDIN(mp_moveheader)
