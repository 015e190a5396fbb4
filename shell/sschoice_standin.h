// Stand-in: the choice dialogs of choice cells and of whole columns.
#pragma once
#include "platform/types.h"
#include "shell/ssdata.h"

// The value the last choice produced.
extern char ss_choice[256];
// 1 when a value was chosen for the edited cell (then in ss_choice).
int ss_cellchoice(HWND control, SSDATA *data);
// The Column Change of column pressedcol.
void ss_columnchange(HWND control, SSDATA *data);
