// The keyboard side of every interactive command: Enter clicks and Esc
// right-clicks at the mouse cursor, the arrow keys (with Home, End, Page Up
// and Page Down) step the cursor on the snap grid.
#pragma once
#include "platform/types.h"

// key: a virtual-key code; (refx, refy): the grid's reference point.
void do_cmdkey(HWND window, int key, double refx, double refy);
// Puts the mouse cursor onto world point (x, y): 1, or 0 (nothing moved)
// when its pixel lies outside the drawing rectangle.
int place_cursor(HWND window, double x, double y);
// Step of one key press in drawing units (thousandths of an inch in the
// border layout).
double cmdkey_step();
