/*
 * Translates plan file types between setting values and type box entries, and turns the open
 * dialog's OK into a name and import scales. plan_types is indexed by entry while its values
 * follow another order, so plan_type_entry has to search: setting 3 is entry 2.
 */
#include "model/opendlg.h"

#include <cstdio>
#include <strings.h>

#include "model/folderlist.h"
#include "model/lengthtext.h"
#include "shell/msgbox.h"
#include "shell/settings.h"

double import_planfactor = 1.0;
char sel_dir[260];
char sel_name[260];


namespace {
// Entry 0 is a format with no extension of its own; plan_userextension fills both.
struct PLANTYPE {
    const char *text;
    int value;
    const char *ext;
};
const PLANTYPE plan_types[7] = {
    {"User-Defined (*.%s)", 0, nullptr},   {"TIFF Document (*.TIF)", 1, "tif"},
    {"TIFF Document (*.TIFF)", 3, "tiff"}, {"Dodge Plan (*.PLN)", 2, "pln"},
    {"CALS Document (*.CAL)", 5, "cal"},   {"On-Screen Takeoff (*.OSP)", 4, "osp"},
    {"Builders Exchange (*.IVS)", 6, "ivs"},
};

double scale_or_reset(const char *text)
{
    double v = parse_length(text ? text : "");
    // Text that does not read as a number also parses to 0, so it is reset like a typed 0.
    if (v == 0.0) {
        error_box("WARNING: Bad Scale was reset.");
        v = 0.125;
    }
    return v;
}
}  // namespace

int plan_type_entry(int plan_extension)
{
    // Starts at 1 so that 0 and unknown values fall through to the user-defined entry.
    for (int i = 1; i < 7; i++)
        if (plan_types[i].value == plan_extension) return i;
    return 0;
}

int plan_type_value(int entry) { return entry >= 0 && entry < 7 ? plan_types[entry].value : 0; }

void plan_type_text(int entry, char *out, int size)
{
    if (entry <= 0 || entry >= 7) snprintf(out, size, plan_types[0].text, plan_userextension);
    else snprintf(out, size, "%s", plan_types[entry].text);
}

void plan_type_ext(int plan_extension, char *out, int size)
{
    int e = plan_type_entry(plan_extension);
    snprintf(out, size, "%s", e == 0 ? plan_userextension : plan_types[e].ext);
}

int opendlg_accept(int mode, const char *typed, const char *const *listed, int nlisted, const char *scaletext,
                   double project_scale)
{
    char name[260];
    strcpy_max(typed ? typed : "", name, 259);
    trim_blanks(name);
    // Set before the checks, so sel_name changes even when the result is 0.
    snprintf(sel_name, sizeof sel_name, "%s", name);
    if (!name[0]) return 0;
    if (mode >= OPENDLG_DELETE) {
        int found = 0;
        for (int i = 0; i < nlisted && !found; i++) found = strcasecmp(listed[i], name) == 0;
        if (!found) return 0;
    }
    if (mode == OPENDLG_DXF) import_scale = scale_or_reset(scaletext);
    if (mode == OPENDLG_PLAN) {
        importplan_scale = scale_or_reset(scaletext);
        // Scales 0.125 and 0.25 give 1 / 0.03125 = 32.
        import_planfactor = project_scale != 0.0 ? 1.0 / (project_scale * importplan_scale) : 1.0;
    }
    return 1;
}
