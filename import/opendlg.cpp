/*
 * Settles what OK in the open dialog means. opendlg_accept trims the typed text, looks for it
 * among the listed entries and stores the result in sel_name; the two import modes then turn the
 * scale text into their scale globals. sel_name is written before the checks, so it changes even
 * when 0 is returned, while the scales change only on the way to 1.
 */
#include "import/opendlg.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "model/folderlist.h"
#include "model/lengthtext.h"
#include "platform/files.h"
#include "services/msgbox.h"
#include "services/settings.h"

char sel_dir[260];
char sel_name[260];
double import_planfactor = 1.0;

namespace {
double scale_or_reset(const char *text)
{
    double v = parse_length(text ? text : "");
    if (v == 0.0) {
        error_box("WARNING: Bad Scale was reset.");
        v = 0.125;
    }
    return v;
}
}  // namespace

int opendlg_accept(int mode, const char *typed, const char *const *listed, int nlisted, const char *scaletext,
                   double project_scale, const char *const *stored, const char *was)
{
    char name[260];
    strcpy_max(typed ? typed : "", name, 259);
    trim_blanks(name);
    int found = -1;
    for (int i = 0; i < nlisted && found < 0; i++)
        if (strcasecmp(listed[i], name) == 0) found = i;
    // A listed entry is opened by the name it stands for, never by the
    // code-page text it shows ('?' where a character has no place there).
    std::string chosen = found >= 0 && stored ? stored[found] : pl_stored_name(name, was ? was : "");
    snprintf(sel_name, sizeof sel_name, "%s", chosen.c_str());
    if (!name[0]) return 0;
    if (mode >= OPENDLG_DELETE && found < 0) return 0;
    if (mode == OPENDLG_DXF) import_scale = scale_or_reset(scaletext);
    if (mode == OPENDLG_PLAN) {
        importplan_scale = scale_or_reset(scaletext);
        // scale_or_reset never gives 0, so project_scale alone needs the test; 2 and 0.125 give 1
        // / 0.25 = 4.
        import_planfactor = project_scale != 0.0 ? 1.0 / (project_scale * importplan_scale) : 1.0;
    }
    return 1;
}
