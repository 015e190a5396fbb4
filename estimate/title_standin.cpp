/*
 * Stands in for the title dialog: with an open project it changes nothing and returns 0, while a
 * new project gets its scale text in newproj_scale and 1.
 */
#include "estimate/title_standin.h"

#include <cstdio>

#include "model/project.h"
#include "shell/ini.h"
#include "shell/msgbox.h"
#include "shell/settings.h"
#include "shell/standin_log.h"

char newproj_scale[32] = "0.125";

// No dialog yet: a new project takes the default scale and template.
int title_fn(HWND, int existing)
{
    standin_called("title_fn");
    if (existing) {
        if (!proj_open) error_box("No Project is Currently Open.");
        return 0;
    }
    if (default_scale != 0.0) ini_realtext(default_scale, newproj_scale, sizeof newproj_scale);
    else {
        // A stored scale of zero is refused.
        error_box("WARNING: Bad Scale was reset.");
        snprintf(newproj_scale, sizeof newproj_scale, "0.125");
    }
    return 1;
}
