/*
 * Supplies the mp_moveplan and mp_scaleplan mode procedures, each through the MP_STANDIN macro.
 */
#include "import/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

MP_STANDIN(mp_moveplan)
MP_STANDIN(mp_scaleplan)
