// Stand-in: the menu items keep the texts of the menu resource.
#include "output/bordermenu_standin.h"

#include "shell/standin_log.h"

void label_bordermenu(HWND) { standin_called("label_bordermenu"); }
