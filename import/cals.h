// CALS type 1 plan images: a 2048-byte text header, then Group 4 data.
#pragma once
#include "import/planimage.h"

// 0 loaded; -1 a CALS file that could not be loaded (after a message);
// -2 not a CALS file (no message).
int load_cals(const char *path, PLANIMAGE *plan);
