// Stand-in: the plan-image commands until they exist.
#pragma once
#include "import/planwindow.h"  // track_planwindow, which the modes call with these
#include "import/planimport.h"  // open_tiff, which the command table calls with these
#include "platform/types.h"
#include "shell/modes.h"

int mp_moveplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_scaleplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
