// List Roof Sections: the dialog that chooses the sections drawn and
// plotted besides the current section (the multiple-sections list).
#pragma once
#include <cstdint>

#include "platform/types.h"

// frommenu 1 from the menu (the view is redrawn after the dialog, OK or
// Cancel), 0 from the plot preview.
int listroof_fn(HWND hwnd, int frommenu);
intptr_t ListDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
