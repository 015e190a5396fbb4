// Stand-ins for what picking calls before its neighbours exist: the help
// grid and the world map. Each answers "nothing there".
#pragma once
#include <cstdint>

#include "model/geometry.h"

// Defined with the main window's stand-ins (shell/shellmain_standin.cpp).
void enable_worldmap(int enable);
