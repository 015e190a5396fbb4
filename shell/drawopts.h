// The show switches of the view: the Drawing Options dialog "DrawDlg", the
// setter of the three annotation switches, and the fixed options a full
// redraw draws the project with.
#pragma once
#include "platform/types.h"

// Each of notes, dims, arrows 0 or 1 sets show_notes, show_dimensions,
// show_arrows; another value leaves that switch. The redraw follows.
void set_showannot(int notes, int dims, int arrows);
// The options of a full redraw: section drawing mode 3, drawing arguments
// 0, 5, 0, and the three annotation switches (the view is cleared first).
void get_drawoptions(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows);
// The first ticked button of first_id .. end_id - 1, else end_id.
int first_checked(HWND hwnd, int first_id, int end_id);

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
