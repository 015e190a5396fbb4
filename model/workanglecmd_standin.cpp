/*
 * Defines mp_workingangle wholly through the MP_STANDIN macro, without command logic here.
 */
#include "model/workanglecmd_standin.h"

#include "shell/modes_standin.h"

MP_STANDIN(mp_workingangle)
