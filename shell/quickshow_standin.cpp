/*
 * Passes the request for a quick menu to standin_called and opens nothing.
 */
#include "shell/quickshow_standin.h"

#include "shell/standin_log.h"

void show_quickmenu(HWND, POINT) { standin_called("show_quickmenu"); }
