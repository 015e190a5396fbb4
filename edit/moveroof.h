// Move and Rotate of the current roof section: the mouse procedures of
// their two modes.
#pragma once
#include "platform/types.h"

int mp_moveroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
int mp_rotateroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
