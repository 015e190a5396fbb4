// The setup dialogs of the company name, the digitizer tablet and the
// drawing colours. The commands around them grey the tool windows and do
// what follows a confirmed dialog.
#pragma once
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/types.h"

// Each returns 1 when the dialog was confirmed, else 0.
int cmpnydlg_run(HWND hwnd);
int commdlg_run(HWND hwnd);
int colorsdlg_run(HWND hwnd);

intptr_t CmpnyDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t CommDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t ColorsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
