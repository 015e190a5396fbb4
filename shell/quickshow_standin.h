// Stand-in: opening the quick menu until it exists.
#pragma once
#include "platform/types.h"

void show_quickmenu(HWND hwnd, POINT pt);
