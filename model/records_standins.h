// Least stand-ins for neighbours of the store that are built elsewhere.
// Each does only what the store needs of it until the real one lands.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Letter-scheme file opener.
int l_opn(const char *name, int create);
void l_cls();
