// Stand-in: the outline drawing of the editing commands.
#include "model/undo_standins.h"

#include "shell/standin_log.h"

void shp_drawoffset(const pnt *, double, double, int) { standin_called("shp_drawoffset"); }
