// Setup > Letter Schemes: the manager that lists, opens, creates and
// deletes letter schemes, and the panel editor.
#pragma once
#include <cstdint>

#include "platform/types.h"

int letterscheme_fn(HWND parent);
intptr_t LetterDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t LtrTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t EditLtrDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// The manager's operations on the scheme named ltr_name.
void create_letterscheme(HWND manager);
void edit_letterscheme(HWND manager);
void delete_letterscheme(HWND manager);
