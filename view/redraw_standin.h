// Stand-in: zoom, auto dimension and keyboard scrolling as the commands call
// them, until they exist.
#pragma once
#include "platform/types.h"

void zoom_current(HWND hwnd);
void auto_dimension(HWND hwnd);
void scroll_bykey(int key);
