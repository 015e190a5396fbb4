// Stand-ins: the quick menu's handle and the outline drawing of the
// editing commands.
#include "model/undo_standins.h"

#include "shell/standin_log.h"

HMENU quick_menu = nullptr;
int quickmenu_hasundo = 0;
int quickmenu_hasredo = 0;

void shp_drawoffset(const pnt *, double, double, int) { standin_called("shp_drawoffset"); }
