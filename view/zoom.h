// Zoom (a dragged box becomes the view), Zoom Current (the view fitted to
// the current section or the whole project) and Window Adjust (the
// project's home window dragged over the whole drawing and stored).
#pragma once
#include "platform/types.h"

int mp_zoom(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_winadj(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// 0 without a project, else 1.
int zoom_current(HWND hwnd);
