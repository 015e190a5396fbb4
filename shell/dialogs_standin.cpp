/*
 * Each function only passes its own name to standin_called and then returns 0.
 */
#include "shell/dialogs_standin.h"

#include "shell/standin_log.h"

int cmpnydlg_run(HWND)
{
    standin_called("cmpnydlg_run");
    return 0;
}

int commdlg_run(HWND)
{
    standin_called("commdlg_run");
    return 0;
}

int colorsdlg_run(HWND)
{
    standin_called("colorsdlg_run");
    return 0;
}

