// Stand-in: the Set Working Angle command until it exists.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int mp_workingangle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
