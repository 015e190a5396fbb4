// Stand-in: the world map's background while a plan image is shown, until
// its cache exists; draw_planimage is the real one.
#pragma once
#include "platform/gdi.h"
#include "import/planplace.h"  // plan_shown, which the view reads with these

// Draws the visible part of the plan image into a view context for the
// current world window; 0 when no image is loaded or it has no size.
int draw_planimage(HDC hdc);
// The world map's background while a plan image is shown, from the view
// background's cache; nothing here.
void draw_viewbackground(HDC hdc);
