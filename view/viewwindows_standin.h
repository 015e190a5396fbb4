// Stand-in: the scroll-back bars, the world map, the property viewer and
// the redraw, as the main window uses them, until the view parts exist.
#pragma once
#include "platform/types.h"

LRESULT HScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT VScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT WorldMapWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void register_worldmapbuttons();
void register_propertyviewer();
void update_scrollbars(int reset, int redraw);
void redraw_view(int full);
void free_scrolllist();
