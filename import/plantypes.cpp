/*
 * Translates between the plan_extension setting and the rows of the type box, and gives a row's
 * label and file extension. Row 0, the user-defined type, stands in for unknown values and is
 * filled from plan_userextension.
 */
#include "import/plantypes.h"

#include <cstdio>

#include "services/settings.h"

namespace {
struct PLANTYPE {
    const char *text;
    int value;
    const char *ext;
};
// A value is not its row's position: value 3 is row 2.
const PLANTYPE plan_types[7] = {
    {"User-Defined (*.%s)", 0, nullptr},   {"TIFF Document (*.TIF)", 1, "tif"},
    {"TIFF Document (*.TIFF)", 3, "tiff"}, {"Dodge Plan (*.PLN)", 2, "pln"},
    {"CALS Document (*.CAL)", 5, "cal"},   {"On-Screen Takeoff (*.OSP)", 4, "osp"},
    {"Builders Exchange (*.IVS)", 6, "ivs"},
};
}  // namespace

int plan_type_entry(int plan_extension)
{
    for (int i = 1; i < 7; i++)
        if (plan_types[i].value == plan_extension) return i;
    return 0;
}

int plan_type_value(int entry) { return entry >= 0 && entry < 7 ? plan_types[entry].value : 0; }

void plan_type_text(int entry, char *out, int size)
{
    // Only row 0 is a format string; the others are printed as plain text.
    if (entry <= 0 || entry >= 7) snprintf(out, size, plan_types[0].text, plan_userextension);
    else snprintf(out, size, "%s", plan_types[entry].text);
}

void plan_type_ext(int plan_extension, char *out, int size)
{
    int e = plan_type_entry(plan_extension);
    snprintf(out, size, "%s", e == 0 ? plan_userextension : plan_types[e].ext);
}
