// The tip window: with Smart Mouse on, the name of the toolbar button or
// selector-bar label under the mouse in a small yellow window beside it.
#pragma once
#include "platform/types.h"

// Text of a button: page -3 selector-bar label, -2 fixed toolbar button,
// 0-7 a button of that toolbar group; empty for page -1 or a missing string.
void tip_text(char *out, int page, int button);
// Shows the tip of the remembered button at a client point of its window.
void tip_show(int x, int y);
// The button shown, page -1 none; 1 while hidden.
extern int tip_page, tip_button, tip_hidden;

LRESULT SmartMouseWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
