// The multiple-sections list: the sections drawn and plotted besides the
// current section's tree, chosen with List Roof Sections. It lives while
// the project is open and is not stored in the project folder.
#pragma once

enum { MULTISECT_MAX = 500 };

// Names trimmed of blanks and upper case, 20 characters at most.
extern char multisect_list[MULTISECT_MAX][21];
extern int multisect_count;
// Takes a name out of the list; the later names move up.
void unlist_section(const char *name);
