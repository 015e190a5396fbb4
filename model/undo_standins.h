// Stand-ins: what undo and redo need of the quick menu and the outline
// drawing of the editing commands, until those exist.
#pragma once
#include <cstdint>

#include "model/geometry.h"
#include "platform/types.h"

// The quick menu (null: none) and whether it holds Undo and Redo.
extern HMENU quick_menu;
extern int quickmenu_hasundo;
extern int quickmenu_hasredo;

// A point list drawn on the screen: nothing drawn here.
void shp_drawoffset(const pnt *points, double dx, double dy, int pen);
