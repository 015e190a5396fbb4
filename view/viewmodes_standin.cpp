/*
 * Defines both commands through the shared MP_STANDIN macro.
 */
#include "view/viewmodes_standin.h"

#include "shell/modes_standin.h"

MP_STANDIN(mp_inspect)
MP_STANDIN(mp_inspectedgeprops)
