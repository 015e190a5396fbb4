/*
 * Gives both switches their start value 0, the aid off and no project open; nothing here changes
 * them later.
 */
#include "shell/settings_standin.h"

int ortho_on = 0;
int proj_open = 0;
