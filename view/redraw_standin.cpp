/*
 * Passes the call's name to standin_called and ignores the window.
 */
#include "view/redraw_standin.h"

#include "shell/standin_log.h"

void auto_dimension(HWND)
{
    standin_called("auto_dimension");
}
