// Stand-in: no splash is shown yet.
#include "shell/splash_help_standin.h"

#include "shell/standin_log.h"

void show_splash() { standin_called("show_splash"); }
