// Stand-ins: the help-line list, the quick menu's handle and the outline
// drawing of the editing commands.
#include "model/undo_standins.h"

#include "shell/standin_log.h"

HLPNODE *helpline_list = nullptr;

void free_helplines()
{
    while (helpline_list) {
        HLPNODE *next = helpline_list->next;
        delete helpline_list;
        helpline_list = next;
    }
}

void calc_helplinepnts(int) { standin_called("calc_helplinepnts"); }

HMENU quick_menu = nullptr;
int quickmenu_hasundo = 0;
int quickmenu_hasredo = 0;

void shp_drawoffset(const pnt *, double, double, int) { standin_called("shp_drawoffset"); }
