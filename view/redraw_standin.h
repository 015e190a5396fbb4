// Stand-in: redraw, zoom, world map, auto dimension and keyboard scrolling as
// the commands call them, until they exist.
#pragma once
#include "platform/types.h"

void request_redraw(int full, int flag);
void zoom_current(HWND hwnd);
void auto_dimension(HWND hwnd);
void repaint_worldmap();
void scroll_bykey(int key);
