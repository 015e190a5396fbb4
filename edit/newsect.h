// A section the editing commands make: named by the user unless the name
// is given, and hung in the tree under the section the user chooses when it
// is a void or an interior.
#pragma once
#include "model/records.h"
#include "platform/types.h"

// A new regular section, current and staged after the root: name, or with
// none the name asked in the name dialog (owner its owner). 1 done; 0 when
// the dialog was cancelled, the name is taken (after a message) or the
// files were not made.
int make_file(HWND owner, const char *name);
// place_sect for a section just made; for a void or interior the section
// list asks which section encloses it, the deepest one preselected. 1 done.
int place_newsect(SECREC *rec);
