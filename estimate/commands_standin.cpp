#include "estimate/commands_standin.h"

#include "shell/standin_log.h"

int roofprops_standin_result;
int roofprops_standin_newsect = 1;
void (*roofprops_standin_edit)(int kind);

int roofprops_fn(HWND, int kind)
{
    standin_called("roofprops_fn");
    if (roofprops_standin_edit) roofprops_standin_edit(kind);
    return kind == 2 ? roofprops_standin_newsect : roofprops_standin_result;
}

int copyroofprops_fn(HWND)
{
    standin_called("copyroofprops_fn");
    return 0;
}

int secsumm_fn(HWND)
{
    standin_called("secsumm_fn");
    return 0;
}

int listroof_fn(HWND, int)
{
    standin_called("listroof_fn");
    return 0;
}

int viewreports_fn(HWND)
{
    standin_called("viewreports_fn");
    return 0;
}

int letterscheme_fn(HWND)
{
    standin_called("letterscheme_fn");
    return 0;
}

int setupmaterials_fn(HWND)
{
    standin_called("setupmaterials_fn");
    return 0;
}

int setupitems_fn(HWND, int)
{
    standin_called("setupitems_fn");
    return 0;
}

int setupedgetypes_fn(HWND)
{
    standin_called("setupedgetypes_fn");
    return 0;
}

int setupedgeprops_fn(HWND)
{
    standin_called("setupedgeprops_fn");
    return 0;
}

int templates_fn(HWND)
{
    standin_called("templates_fn");
    return 0;
}
