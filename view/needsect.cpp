/*
 * Guards that a command calls before it starts work: the result is 1 to go on, or 0 once an error
 * box has told the user why not.
 */
#include "view/needsect.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

#include "model/folderlist.h"
#include "model/project.h"
#include "model/records.h"
#include "model/section.h"
#include "modes/giline.h"
#include "services/msgbox.h"
#include "view/redraw.h"

namespace {
void trimmed_upper(const char *in, char *out)
{
    snprintf(out, SEC_NAMELEN + 1, "%s", in);
    trim_blanks(out);
    // toupper is undefined for negative values, which a plain char above 127 can be.
    for (char *c = out; *c; c++) *c = (char)toupper((unsigned char)*c);
}
}  // namespace

int need_project()
{
    if (proj_open) return 1;
    error_box("No Project is Currently Open.");
    return 0;
}

int need_current_section()
{
    SECREC rec;
    if (find_sect(cur_section, &rec, 1) && strcasecmp(rec.name, "PROJECT") != 0) return 1;
    SECREC walk, only;
    int n = 0;
    // The first record isn't a candidate, so n == 2 means one section, held in only; a third
    // record already proves there are several and stops the walk.
    for (int r = s_first_rec(&walk); r != -1 && n < 3; r = s_next_rec(&walk)) {
        if (n == 1) only = walk;
        n++;
    }
    if (n != 2) {
        error_box("Select a Roof Section First.");
        return 0;
    }
    char name[SEC_NAMELEN + 1];
    trimmed_upper(only.name, name);
    giline_showsection(name);
    request_redraw(0, 0);
    return 1;
}
