/*
 * Each command logs its name and returns 0, doing nothing else.
 */
#include "estimate/commands_standin.h"

#include "shell/standin_log.h"

int copyroofprops_fn(HWND)
{
    standin_called("copyroofprops_fn");
    return 0;
}

int templates_fn(HWND)
{
    standin_called("templates_fn");
    return 0;
}
