#include "shell/filecmds_standin.h"

#include "shell/standin_log.h"
#include "shell/runstate.h"

void toggle_pointsnap() { pointsnap_on = !pointsnap_on; }
void toggle_ortho() { ortho_on = !ortho_on; }

void save_cmd()
{
    standin_called("save_cmd");
}

void backup_project(HWND)
{
    standin_called("backup_project");
}

void drawoptions_cmd(HWND, int)
{
    standin_called("drawoptions_cmd");
}

void unzoom_cmd(HWND)
{
    standin_called("unzoom_cmd");
}

void estimate_redraw(HWND)
{
    standin_called("estimate_redraw");
}
