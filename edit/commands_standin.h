// Stand-in: the section, area and item commands until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

int mp_stretch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
