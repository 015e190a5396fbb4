// Stand-in: a plain window of its class, painted with its background.
#include "shell/bars_standin.h"

#include "platform/window.h"

LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
