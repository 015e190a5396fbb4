// The plan image in the view and, from a cached picture, in the world map.
#pragma once
#include <cstdint>

#include "platform/gdi.h"
#include "import/planplace.h"  // plan_shown, which the view reads with these

// Draws the visible part of the plan image into a view context for the
// current world window; 0 when no image is loaded or it has no size.
int draw_planimage(HDC hdc);
// Tile pixels handed to the stretches since start-up: what drawing cost.
extern uint64_t plan_drawn_pixels;
// The world map's background while a plan image is shown: fill, shading,
// image and limit lines, copied from a cache that is drawn again only when
// it is dirty or the colour, drawing rectangle or world window changed.
void draw_viewbackground(HDC hdc);
// Times the cache was drawn again since start-up.
extern int plan_bgrebuilds;
