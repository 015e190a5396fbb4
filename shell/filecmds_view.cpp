/*
 * Redraws the open project with the drawing options, as the estimating picture, or unzoomed.
 * drawoptions_cmd and unzoom_cmd both go through full_redraw, while estimate_redraw hands
 * draw_estimate to rebuild_view as a callback. The two toggles change their switch without
 * redrawing.
 */
#include "shell/filecmds.h"

#include "model/project.h"
#include "shell/drawopts.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "view/redraw.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/unzoom.h"
#include "view/scroll.h"

namespace {

int have_project()
{
    if (proj_open) return 1;
    error_box("No Project is Currently Open.");
    return 0;
}

// The estimating picture: the sections without annotations, the crickets
// drawn in full when the setting asks for them.
void draw_estimate()
{
    if (estimate_showcrickets == 1) {
        draw_project('1', 1, 1, 1, 1, 1);
        set_redrawlayers(1, 1, 1, 1, 0, 0, 0);
    } else {
        draw_project('1', 3, 0, 1, 1, 0);
        draw_project('0', 1, 1, 5, 0, 1);
        set_redrawlayers(1, 1, 5, 0, 0, 0, 0);
    }
}

}  // namespace

int drawoptions_cmd(HWND hwnd, int ask)
{
    if (ask == 1 && drawdlg_run(hwnd) != 1) return 0;
    return full_redraw(hwnd);
}

int estimate_redraw(HWND)
{
    if (!have_project()) return 0;
    rebuild_view(draw_estimate, 0);
    return 1;
}

void unzoom_cmd(HWND hwnd)
{
    if (!have_project()) return;
    // load_unzoomwindow replaces the view limits before the redraw is known to succeed. The old
    // ones are kept in the order xmax, ymax, xmin, ymin, which the restore below must match.
    double kept[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    load_unzoomwindow();
    if (drawoptions_cmd(hwnd, 0)) {
        update_scrollbars(1, 1);
        return;
    }
    view_xmax = kept[0];
    view_ymax = kept[1];
    view_xmin = kept[2];
    view_ymin = kept[3];
}

void toggle_ortho() { ortho_on = ortho_on == 1 ? 0 : 1; }
void toggle_pointsnap() { pointsnap_on = pointsnap_on == 1 ? 0 : 1; }
