// The dialogs that edit the quick menu and the user's keyboard shortcuts.
#pragma once
#include "platform/types.h"

intptr_t QuickMenuDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t ShortcutsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Each runs its dialog: 1 after OK (or Print), 0 after Cancel.
int quickmenudlg_run(HWND owner);
int shortcutsdlg_run(HWND owner);
