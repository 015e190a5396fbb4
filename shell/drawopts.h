// The Drawing Options dialog "DrawDlg", which sets the show switches of the
// view.
#pragma once
#include "platform/types.h"


// "DrawDlg": 1 after OK stored every shown option, 0 on Cancel. It does not
// redraw.
intptr_t DrawDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
int drawdlg_run(HWND owner);
enum {
    DRAWDLG_ITEMABBREV = 100, DRAWDLG_ITEMLABEL = 101, DRAWDLG_POINTSIZE = 102, DRAWDLG_EDGEABBREV = 103,
    DRAWDLG_DXF = 104, DRAWDLG_PLAN = 105, DRAWDLG_NOTES = 106, DRAWDLG_DIMENSIONS = 107, DRAWDLG_ARROWS = 108,
    DRAWDLG_HELPLINES = 109, DRAWDLG_HELPGRID = 110, DRAWDLG_OUTLINES = 111, DRAWDLG_REFPNT = 112,
    DRAWDLG_LINEWIDTH = 113, DRAWDLG_OK = 114, DRAWDLG_CANCEL = 115,
};
