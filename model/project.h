// The program and project folders and the open project.
#pragma once

enum { PROJ_PATHLEN = 260 };

extern char prog_dir[PROJ_PATHLEN];  // program folder, trailing '/'
extern char proj_dir[PROJ_PATHLEN];  // projects folder of the open project, trailing '/'
extern char proj_name[PROJ_PATHLEN]; // name of the open project
extern int proj_open;                // 1 while a project is open (defined by the shell's stand-in for now)
