// "RoofNameDlg": the name of a new section (creation parameter 0) or the
// new name of the current one (1). The last name entered is kept.
#pragma once
#include "platform/types.h"

enum { ROOFNAME_NEW = 0, ROOFNAME_RENAME = 1 };

intptr_t RoofNameDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Runs the dialog (tool windows disabled around it, the main window
// updated after). With ROOFNAME_RENAME the box starts with name; with
// ROOFNAME_NEW with the next automatic name. On OK the kept name, trimmed
// and upper case, is copied into name (size bytes) and 1 is returned; 0
// when cancelled.
int roofnamedlg_run(HWND owner, char *name, int size, int param = ROOFNAME_NEW);
// Copies the kept name into dst (21 bytes); its length plus one.
int ret_roofname(char *dst);
