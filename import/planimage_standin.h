// Stand-in: the plan image as the view sees it, until the import exists.
#pragma once
#include "platform/gdi.h"

#include "import/planplace.h"  // plan_shown, which the view reads with these

// Draws the visible part of the plan image into a view context; 0 when no
// image is loaded, as here.
int draw_planimage(HDC hdc);
// The world map's background while a plan image is shown, from the view
// background's cache; nothing here.
void draw_viewbackground(HDC hdc);
