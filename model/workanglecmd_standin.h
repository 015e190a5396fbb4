// Stand-in: the working-angle display parts and its command until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"
#include "model/geometry.h"

// Along and across components from origin on the upper status pane.
void show_wacomponents(pnt p, pnt origin, int flag);

void draw_waindicator();
int mp_workingangle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
