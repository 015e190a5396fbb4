#include "model/project_standin.h"

#include "shell/standin_log.h"

int newproject_flag;
int openproject_standin_new;

int open_project(HWND, int)
{
    standin_called("open_project");
    if (openproject_standin_new) newproject_flag = 1;
    return 0;
}

int saveas_project(HWND)
{
    standin_called("saveas_project");
    return 0;
}

int delete_project(HWND)
{
    standin_called("delete_project");
    return 0;
}

int open_pp(int)
{
    standin_called("open_pp");
    return 0;
}

int search_project(HWND)
{
    standin_called("search_project");
    return 0;
}

void undo_cmd()
{
    standin_called("undo_cmd");
}

void redo_cmd()
{
    standin_called("redo_cmd");
}
