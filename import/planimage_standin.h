// Stand-in: the plan image as the view sees it, until the import exists.
#pragma once
#include "platform/gdi.h"

extern int planimage_shown;  // 1 while the loaded plan image is drawn

// Draws the visible part of the plan image; nothing is loaded here.
void draw_planimage(HDC hdc);
