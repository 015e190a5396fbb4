// Width Adjust Multiple Crickets: one new width for the marked crickets of
// the current section in one undo step.
#pragma once
#include "platform/types.h"
#include "crickets/crikkind.h"

// The dialog's answer: the marked cricket numbers in list order, how many
// (0 nothing to do) and the width in feet.
extern int multwa_crik[CRIK_MAXIMUM];
extern int multwa_count;
extern double multwa_width;

// Command body: 1 after Cancel or when the crickets were processed; 0 on
// an error or when nothing was marked.
int multwacrik_fn(HWND hwnd);
intptr_t MultWACrikDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Fills the list, the combo and the width (WM_INITDIALOG).
void multwacrik_init(HWND dlg);
// Rewrites every line's group letter for the chosen width type, keeping
// the marks, the caret and the top line.
void multwacrik_setgroups(HWND dlg);
// OK: the marked numbers (0 when groups mix and the user declines), the
// width type and the width; 1, what the dialog ends with.
int multwacrik_getmarked(HWND dlg);
// Adjusts every marked cricket; 0 when its memory could not be had.
int multwacrik_doit(HWND hwnd);
