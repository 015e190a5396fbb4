// Stand-in for the "RoofListDlg" section list until dialogs exist: the
// names it lists and the one it preselects, chosen as if the user closed
// it at once.
#pragma once
#include "platform/types.h"

int set_rooflist_name(const char *name);
int set_rooflist_exclude(const char *name);
int ret_rooflist_name(char *dst);

// Runs the list with creation parameter param (0 "Select Enclosing
// Section"); 1 for OK, 0 otherwise. Here: the preselected line is taken,
// and the result is 0, as after Escape.
int rooflistdlg_run(HWND owner, int param);

// Test hook: the names the last run listed, in list order, '\n' after each.
extern char rooflist_shown[];
