// Stand-in: the spreadsheet control until it exists; the toolbar, selector
// bar and tip window are in their own files.
#pragma once
#include "platform/types.h"

LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
