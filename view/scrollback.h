// The window procedures of the two scroll-back windows: "PLNR:HSCROLLBACK"
// below the view (horizontal bar and zoom button) and "PLNR:VSCROLLBACK"
// right of it (plan and map buttons above the vertical bar).
#pragma once
#include "platform/types.h"

LRESULT HScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT VScrollBackWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
