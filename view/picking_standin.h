// Stand-in: the two picking modes until they exist.
#pragma once
#include "platform/types.h"
#include "shell/modes.h"

// Mode 15: a left click makes the clicked world point the reference
// point; a right click ends.
int mp_selectrefpnt(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

int mp_giselect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
