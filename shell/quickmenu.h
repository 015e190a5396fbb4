// The quick menu: the pop-up a right click in the drawing opens when no
// command runs (settings section "QUICKMENU").
#pragma once
#include "platform/types.h"

enum { QUICKMENU_MAX = 100, QUICKMENU_PREVID = 666 };

// The menu (null: none) and whether it holds Undo and Redo, whose texts
// the undo list sets when it opens.
extern HMENU quick_menu;
extern int quickmenu_hasundo;
extern int quickmenu_hasredo;

// (Re)builds the menu from the settings; first 1 loads and frees the
// command-name list itself, 0 uses the one loaded. 0 when there is
// nothing to show.
int build_quickmenu(int first);
void destroy_quickmenu();
// Opens the menu at a client point of hwnd; 0 when there is none, else
// what the tracking returned. The chosen command reaches the main window.
int show_quickmenu(HWND hwnd, POINT pt);

// numquickmenuids, writing the default menu first when it is missing (or
// below 0); at most 100.
int read_numquickmenuids();
// Entry i: a command number, or -1 for a separator.
int read_quickmenuid(int i);
int read_isprevcmd();
