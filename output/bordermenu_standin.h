// Stand-in: the border menu items until the plot borders exist.
#pragma once
#include "platform/types.h"

void label_bordermenu(HWND hwnd);
