/*
 * Answers whether a section command may go ahead; a failed start check ends the mode itself, so
 * its caller needs only the result.
 */
#include "edit/sectguards.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/folderlist.h"
#include "model/project.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "modes/giline.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/redraw.h"

int sect_maxreached()
{
    if (sec_livecount() < SECT_MAXRECORDS) return 0;
    error_box("WARNING: Maximum Number of Sections Already Exist!");
    return 1;
}

int section_exists(const char *name) { return sec_name_taken(name); }

int start_needsection(int outline)
{
    // The outline list is looked at only after a current section is confirmed, and only when
    // outline is nonzero.
    if (need_current_section() && (!outline || f_ret_head(SHP_OUTLINE) != -1)) return 1;
    mode_end();
    return 0;
}

int start_needoutline(HWND, void *) { return start_needsection(1); }
