/*
 * Reports the call by name and returns 0; no search runs.
 */
#include "model/project_standin.h"

#include "shell/standin_log.h"

int search_project(HWND)
{
    standin_called("search_project");
    return 0;
}
