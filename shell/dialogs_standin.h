// Stand-in: the settings hub, snap dialog, setup dialogs and About box until
// they exist; each is left as with Cancel (0).
#pragma once
#include "platform/types.h"

void settings_fn(HWND hwnd);
void snapvalue_fn(HWND hwnd);
int cmpnydlg_run(HWND hwnd);
int commdlg_run(HWND hwnd);
int colorsdlg_run(HWND hwnd);
