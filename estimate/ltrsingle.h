// Single-slope letter schemes: the set-up dialog and the generation of the
// panel list from the scheme's settings.
#pragma once
#include <cstdint>

#include "platform/types.h"

// "SingleDlg": ends with 1 after generating, 0 on Cancel.
intptr_t SingleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Rebuilds ltr_panels from ltr_info; 0 when a panel could not be appended.
int generate_singleslope();
// Panel name of letter c (doubled when dbl is 1) as panel k of the scheme;
// at most 7 characters (dst holds 8).
void make_panelname(char *dst, char c, int dbl, int k);
// Repetition suffix of pass i shifted by q inches; at most 7 characters
// (dst holds 8).
void make_repsuffix(char *dst, int i, double q);
