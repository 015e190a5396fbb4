#include "model/project.h"

int proj_open = 0;
char proj_dir[PROJ_PATHLEN];
char proj_name[PROJ_PATHLEN];
