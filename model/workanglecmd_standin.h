// Stand-in: the working-angle display parts and its command until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"
#include "model/geometry.h"

// Along and across components from origin on the upper status pane, or
// on the lower one when lower is not 0.
void show_wacomponents(pnt p, pnt origin, int lower);
// Distance and direction from b to a on the upper or the lower pane.
void show_walenangle(pnt a, pnt b, int lower);

void draw_waindicator();
int mp_workingangle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
