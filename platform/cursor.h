// Cursors and icons: the system's arrow, wait and cross, and the program's
// own from resources/cursors/<name>.cur and resources/icons/<name>.ico.
#pragma once
#include "platform/types.h"
#include "platform/window.h"

enum { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515,
       IDC_SIZEALL = 32646, IDC_HAND = 32649 };

HCURSOR pl_load_system_cursor(int idc);
// A cursor of the program by name (resources/cursors/<name>.cur), or null.
HCURSOR pl_load_cursor(const char *name);
HICON pl_load_icon(const char *name);
// Shows this cursor now (until the next WM_SETCURSOR); returns the previous one.
HCURSOR pl_set_cursor(HCURSOR cursor);
HCURSOR pl_get_cursor(void);
// Screen coordinates. Setting it moves the mouse: the window under it gets a
// WM_MOUSEMOVE as from the display.
int pl_get_cursor_pos(POINT *pt);
int pl_set_cursor_pos(int x, int y);
// Keeps the mouse inside r (screen coordinates; mouse messages report the
// nearest point inside, and on a display the pointer is put back); null frees it.
int pl_clip_cursor(const RECT *r);
