#include "import/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int open_tiff(HWND)
{
    standin_called("open_tiff");
    return 0;
}

MP_STANDIN(mp_moveplan)
MP_STANDIN(mp_scaleplan)
