// Set Current Working Border: the dialog, and the border commands of the
// menu that carry the current border's letter.
#pragma once
#include <cstdint>

#include "platform/types.h"

// The command: the dialog, then the menu relabelled whatever its result.
int currentborder_fn(HWND main);
intptr_t CurrentBorderDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Puts the letter of current_border into the five border commands' texts.
void label_bordermenu(HWND main);
