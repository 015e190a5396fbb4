// Stand-in: no splash is shown and no help window opens; the requests are
// only recorded.
#include "shell/splash_help_standin.h"

#include "shell/standin_log.h"

void show_splash() { standin_called("show_splash"); }
void winhelp_contents(HWND, const char *) { standin_called("winhelp_contents"); }
void winhelp_context(HWND, const char *, int) { standin_called("winhelp_context"); }
void winhelp_quit(HWND, const char *) { standin_called("winhelp_quit"); }
