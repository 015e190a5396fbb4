// Guards every section command runs before it starts, and the automatic
// names offered for new sections.
#pragma once
#include "model/section.h"  // SECT_MAXRECORDS, next_section_name
#include "platform/types.h"
#include "view/needsect.h"  // need_project, need_current_section


// 1 after the warning when no further section may be made, else 0.
int sect_maxreached();
// 1 when a live section (the root included) carries the name; name is
// trimmed and upper case, the comparison ignores case.
int section_exists(const char *name);

// The start checks of a mode that needs a current section, with an
// outline when outline is 1: 1, or 0 after the mode was ended.
int start_needsection(int outline);
// The same as a mode's own checks, for modes that need nothing more.
int start_needoutline(HWND hwnd, void *state);
