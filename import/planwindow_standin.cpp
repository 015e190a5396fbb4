// Stand-in: nothing is loaded at start-up, so nothing remains to release.
#include "import/planwindow_standin.h"

#include "shell/standin_log.h"

void init_planimage() { standin_called("init_planimage"); }
void free_planimage() { standin_called("free_planimage"); }
