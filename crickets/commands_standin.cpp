/*
 * Defines the mode procedure mp_explodecrik through the MP_STANDIN macro alone.
 */
#include "crickets/commands_standin.h"

#include "shell/modes_standin.h"
#include "shell/standin_log.h"

MP_STANDIN(mp_explodecrik)
