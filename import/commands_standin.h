// Stand-in: the plan-image commands until they exist.
#pragma once
#include "import/planwindow.h"  // track_planwindow, which the modes call with these
#include "platform/types.h"
#include "shell/modes.h"

int open_tiff(HWND hwnd);
int mp_moveplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_scaleplan(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
