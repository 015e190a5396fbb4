/*
 * Flips two switches and otherwise mostly logs calls. Only full_redraw goes further, returning
 * what request_redraw gives when a project is open.
 */
#include "shell/filecmds_standin.h"

#include "model/project.h"
#include "shell/msgbox.h"
#include "shell/runstate.h"
#include "shell/standin_log.h"
#include "view/redraw.h"

// Any non-zero value becomes 0, and 0 becomes 1.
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

int full_redraw(HWND)
{
    standin_called("full_redraw");
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    return request_redraw(1, 0);
}

void unzoom_cmd(HWND)
{
    standin_called("unzoom_cmd");
}

void estimate_redraw(HWND)
{
    standin_called("estimate_redraw");
}
