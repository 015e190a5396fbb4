// The Yes/No prompt that confirms a plot output, pinned to the lower left
// corner of the window that shows the preview.
#pragma once
#include "platform/dialog.h"

// 1 Yes, 0 No or Esc. The text follows plot_plottype.
int plotprompt_show(HWND parent);
intptr_t PlotPromptDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
