#include "view/pick_standins.h"

#include "shell/standin_log.h"

void enable_worldmap(int enable) { standin_called(enable ? "enable_worldmap(1)" : "enable_worldmap(0)"); }
