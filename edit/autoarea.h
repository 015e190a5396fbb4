// Auto Low/High Area (mode 22): the current area, a dot, a horizontal or
// vertical line or an axis-parallel rectangle, becomes the rectangle of
// whole panel-grid cells that covers it. One undo step each.
#pragma once
#include "platform/types.h"

int mp_autoarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// 0 when the current area was fitted and recorded (or there is none); 33
// after the message of a refusal.
int adjauto(HWND hwnd, int list);
