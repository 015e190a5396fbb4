// A window's back store read pixel by pixel, to see what was drawn into it
// and whether it was taken away again.
#pragma once
#include <vector>

#include "platform/types.h"

// Row by row, top to bottom.
std::vector<COLORREF> backstore_of(HWND hwnd);
