// The "Repeatable Commands" dialog over repeat_flags.
#pragma once
#include "platform/types.h"

// Indexes of the switches the dialog lists, in list order.
enum { REPEAT_LISTED = 29 };
extern const int repeat_listed[REPEAT_LISTED];

intptr_t RepeatDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Runs the dialog: 1 after OK (flags changed), 0 after Cancel.
int repeatdlg_run(HWND owner);
