/*
 * Logs the call and reports 0, so nothing is re-placed here.
 */
#include "import/planrescale_standin.h"

#include "shell/standin_log.h"

int rescale_planimage(HWND, double)
{
    standin_called("rescale_planimage");
    return 0;
}
