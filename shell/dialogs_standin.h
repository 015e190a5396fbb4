// Stand-in: the setup dialogs and About box until they exist; each is left
// as with Cancel (0).
#pragma once
#include "platform/types.h"

int cmpnydlg_run(HWND hwnd);
int commdlg_run(HWND hwnd);
int colorsdlg_run(HWND hwnd);
