// Stand-in: what the main window and its start-up provide (handles, menu
// greying, debug switch, the editing end of the selector bar) and the
// tool-window switches they stand in for, until the main window is in.
#pragma once
#include "platform/types.h"

extern HWND hwnd_main, hwnd_toolbar, hwnd_giline, hwnd_smartmouse;

// Greys / enables every top-level item of the main window's menu bar.
void disable_menus();
void enable_menus();
void debugmode_cmd();
void enable_planwindow(int enable);
void enable_worldmap(int enable);
void update_scrollbars(int reset, int redraw);
void redraw_view(int full);
void apply_commsettings();
