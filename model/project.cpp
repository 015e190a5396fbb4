#include "model/project.h"

int proj_open = 0;
