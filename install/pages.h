// The wizard pages: each a modal dialog over the frame ending with 0 next,
// 1 back or 2 cancel.
#pragma once
#include "platform/types.h"

enum { PAGE_NEXT = 0, PAGE_BACK = 1, PAGE_CANCEL = 2 };

intptr_t WelcomeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SearchDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t InstallTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t InstallFolderDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t InstallComponentsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t InstallOverviewDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t FinishDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

void show_typeframes(HWND dlg, int type);

// Runs one page from its template over the frame; its result (a dialog that
// could not be shown counts as cancel).
int run_page(const char *tmpl, intptr_t (*proc)(HWND, UINT, WPARAM, LPARAM), LPARAM param = 0);
