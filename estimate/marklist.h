// Multiple-selection lists of section names shared by the report and list
// dialogs: marking the lines of a name list and reading the marked lines
// back.
#pragma once
#include "platform/types.h"

// A section name as the lists show it: without leading and trailing
// blanks, upper case.
void marklist_name(const char *name, char *out, int outlen);
// Marks, for each name, the first line equal to it (case ignored); names
// without a line are left out.
void marklist_select(HWND list, const char (*names)[21], int count);
// The marked lines from the top, at most max of them; their number.
int marklist_collect(HWND list, char (*out)[21], int max);
