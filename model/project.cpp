#include "model/project.h"

char prog_dir[PROJ_PATHLEN];
char proj_dir[PROJ_PATHLEN];
char proj_name[PROJ_PATHLEN];
