// The spreadsheet control's window class for tests, as start-up registers it
// (again after a whole program run, whose exit unregisters it), and the
// control found on a page.
#pragma once
#include <string>

#include "platform/cursor.h"
#include "platform/window.h"
#include "services/spreadsheet.h"

inline void register_spreadsheet_class()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = SpreadsheetWndProc;
    wc.cbWndExtra = SSWW_BYTES;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = pl_get_stock_object(WHITE_BRUSH);
    wc.lpszClassName = "PLNR:SPREADSHEET";
    pl_register_class(&wc);  // 0 when it is registered already
}

// The spreadsheet control among the children of a dialog or page.
inline HWND grid_of(HWND page)
{
    HWND kids[32];
    int n = pl_get_children(page, kids, 32);
    for (int i = 0; i < n; i++) {
        char cls[64] = "";
        pl_get_class_name(kids[i], cls, sizeof cls);
        if (std::string(cls) == "PLNR:SPREADSHEET") return kids[i];
    }
    return nullptr;
}
