/*
 * Holds which project is open and composes its name and path for display.
 */
#include "model/project.h"

#include "platform/files.h"

int proj_open = 0;
char proj_dir[PROJ_PATHLEN];
char proj_name[PROJ_PATHLEN];

std::string proj_shownname() { return pl_shown_name(proj_name); }

std::string proj_shownpath() { return pl_shown_name(std::string(proj_dir) + proj_name); }
