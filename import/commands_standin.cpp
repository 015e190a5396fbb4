#include "import/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

int import_dxfimage(HWND)
{
    standin_called("import_dxfimage");
    return 0;
}

MP_STANDIN(mp_movedxf)
MP_STANDIN(mp_moveplan)
MP_STANDIN(mp_scaleplan)
