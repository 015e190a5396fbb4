// Stand-in: auto dimension as the command calls it, until it exists.
#pragma once
#include "platform/types.h"

void auto_dimension(HWND hwnd);
