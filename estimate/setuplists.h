// The Setup menu's editors of the setup tables: items, edge types, edge
// properties and the four material lists. Each edits a working copy; OK
// puts it in place and saves it, Cancel leaves everything untouched.
#pragma once
#include <cstdint>

#include "platform/dialog.h"
#include "platform/types.h"

int setupitems_fn(HWND parent, int userdefined);
int setupedgetypes_fn(HWND parent);
int setupedgeprops_fn(HWND parent);
int setupmaterials_fn(HWND parent);

intptr_t SetupItemsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SetupEdgeTypesDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t SetupEdgePropsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
intptr_t MatPageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int page_number);

// The smallest id from `from` up that none of the n ids holds.
int16_t setup_newid(const int16_t *ids, int n, int from);

// Controls of the list editors and of the material pages.
enum {
    SETUP_LIST = 100, SETUP_NAME = 101, SETUP_ABBREV = 102, SETUP_TYPE = 103, SETUP_COLOR = 104,
    SETUP_ADD = 105, SETUP_DELETE = 106, SETUP_UP = 107, SETUP_DOWN = 108, SETUP_OK = 109, SETUP_CANCEL = 110,
};
enum { MATPAGE_ADD = 100, MATPAGE_DELETE = 101 };
