#include "crickets/crikhelp_standin.h"

#include "shell/standin_log.h"

void enable_crikhelp_window(int enable)
{
    standin_called(enable ? "enable_crikhelp_window(1)" : "enable_crikhelp_window(0)");
}
