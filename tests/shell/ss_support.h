// The spreadsheet control's window class for tests, as start-up registers it
// (again after a whole program run, whose exit unregisters it).
#pragma once
#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/spreadsheet.h"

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
