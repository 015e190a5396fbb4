// Stand-in: the world map and the property viewer,
// as the main window uses them, until the view parts exist.
#pragma once
#include "platform/types.h"

LRESULT WorldMapWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void register_worldmapbuttons();
void register_propertyviewer();
// The world map window, null while there is none (never made here).
extern HWND hwnd_worldmap;
void create_worldmap();
void destroy_worldmap();
void show_worldmap(int show);
