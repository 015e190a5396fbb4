// The empty view: background, the grey area beyond the drawing limits,
// the plan image and the drawing-limit frame with its label.
#pragma once
#include "platform/gdi.h"

// The drawing area ends at these world coordinates.
#define DRAWLIMIT_X 15000.0
#define DRAWLIMIT_Y 10000.0

void clear_view();
// Both draw nothing without an open project or in border mode.
void shade_drawinglimits(HDC hdc);
void draw_drawinglimits(HDC hdc);
