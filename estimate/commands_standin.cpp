#include "estimate/commands_standin.h"

#include "shell/standin_log.h"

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
