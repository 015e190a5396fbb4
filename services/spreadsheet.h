// The spreadsheet control, window class "PLNR:SPREADSHEET": a grid over an
// SSDATA table with a frozen column 0, scrolling columns and lines, line
// markers, and one edit box over the edited cell. Owners talk to it with
// the messages WM_SSATTACH .. WM_SSUNSELECT (services/messages.h).
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"
#include "services/ssdata.h"

// Window words: the table, and the edit box.
enum { SSWW_DATA = 0, SSWW_EDIT = (int)sizeof(intptr_t), SSWW_BYTES = 2 * (int)sizeof(intptr_t) };

LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The edit box's procedure: the moving keys, Enter, Escape and the choice.
LRESULT SSEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);

// The whole picture of the control, width x height pixels, into dc.
void ss_paint(HDC dc, const SSDATA *d, int width, int height);
// After the grid's layout: a dialog too small for its fitted grid grows to
// hold it with a margin of 20 pixels, the grid at the left margin and the
// buttons (control ids) moved below it, keeping their spacing; the dialog
// is centred again.
void ss_fit_dialog(HWND dlg, HWND grid, const int *buttons, int nbuttons);
// A grid over d on a page or dialog, 20 pixels in from its client area and
// `lines` lines high; extra_style adds to the grid's window style.
HWND ss_create_grid(HWND parent, SSDATA *d, int lines, DWORD extra_style);
// A fresh table for proc's grid; null after the message when memory ran short.
SSDATA *ss_newdata(const char *proc);
// The grid and its table gone, both handles cleared (either may be null).
void ss_destroy_grid(HWND *grid, SSDATA **d);
