// Stand-in: the cricket commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int mp_explodecrik(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
