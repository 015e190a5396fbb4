#include "output/commands_standin.h"

#include "shell/standin_log.h"

int plot_fn()
{
    standin_called("plot_fn");
    return 0;
}

