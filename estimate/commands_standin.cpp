#include "estimate/commands_standin.h"

#include "shell/standin_log.h"

int secsumm_fn(HWND)
{
    standin_called("secsumm_fn");
    return 0;
}
