// The open project: its folder and name.
#pragma once
#include <string>

#include "services/progdir.h"  // prog_dir

enum { PROJ_PATHLEN = 260 };

extern int proj_open;                // 1 while a project is open
extern char proj_dir[PROJ_PATHLEN];  // projects folder of the open project, trailing '/'
extern char proj_name[PROJ_PATHLEN]; // name of the open project, as its folder is named

// The open project's name, or its folder and name, as the program shows,
// prints and reports them: in the program's code page.
std::string proj_shownname();
std::string proj_shownpath();
