// Add User-Defined Item: one of the user's items chosen by name, then the
// point-item or the area-item command for it.
#pragma once
#include <cstdint>

#include "platform/types.h"

// 1 when an item command was started (it releases the button), else 0.
int adduserdefineditem_fn(HWND hwnd);
intptr_t AddUserDefinedItemDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
