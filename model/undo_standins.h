// Stand-ins: what undo and redo need of the help lines, the quick menu and
// the outline drawing of the editing commands, until those exist.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/types.h"

// The help-line list, newest first; empty here.
struct HLPNODE {
    int32_t id;
    pnt p1;
    pnt p2;
    HLPNODE *next;
};
extern HLPNODE *helpline_list;
void free_helplines();
// The help-line snap points: none are kept here.
void calc_helplinepnts(int newest);

// The quick menu (null: none) and whether it holds Undo and Redo.
extern HMENU quick_menu;
extern int quickmenu_hasundo;
extern int quickmenu_hasredo;

// A point list drawn on the screen: nothing drawn here.
void shp_drawoffset(const pnt *points, double dx, double dy, int pen);
