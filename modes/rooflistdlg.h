// "RoofListDlg": the list of sections from which the enclosing section of a
// new section (parameter 0), the reference section (1) or a section to
// select (2) is chosen.
#pragma once
#include "platform/types.h"

// The remembered name: preselected with parameter 0, and what
// ret_rooflist_name returns. Each returns the length plus one.
int set_rooflist_name(const char *name);
int set_rooflist_exclude(const char *name);
int ret_rooflist_name(char *dst);

intptr_t RoofListDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Runs the dialog with creation parameter param: 1 for OK, 0 otherwise.
int rooflistdlg_run(HWND owner, int param);

// Test hook: the names the last run listed, in list order, '\n' after each.
extern char rooflist_shown[];
