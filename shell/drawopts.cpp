/*
 * Runs the modal dialog that edits the drawing switches, which live in globals shared with the
 * drawing code. show_options copies the globals into the controls, and store_options copies the
 * controls back when OK is pressed. Cancel never reaches store_options, so the globals then stay
 * as they were.
 */
#include "shell/drawopts.h"

#include <cstdio>

#include "estimate/dlgnum.h"
#include "import/dxf.h"
#include "import/planplace.h"
#include "import/plandraw.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/helpgrid.h"
#include "view/helplines.h"
#include "view/redraw.h"
#include "import/dxfimage.h"

namespace {

// Only exactly 1 shows as checked: a global holding 2 would show clear and be stored as 0 on OK.
void set_check(HWND dlg, int id, int on) { pl_check_dlg_button(dlg, id, on == 1 ? BST_CHECKED : BST_UNCHECKED); }
int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }

// A switch shown only while what it shows exists; greyed it is left alone.
void set_switch(HWND dlg, int id, int on, int exists)
{
    set_check(dlg, id, on);
    pl_enable_window(pl_get_dlg_item(dlg, id), exists ? 1 : 0);
}
void get_switch(HWND dlg, int id, int *var)
{
    if (pl_is_window_enabled(pl_get_dlg_item(dlg, id))) *var = checked(dlg, id);
}

// The list position carries the value: the reference point setting is the index itself, the line
// width the index plus 1. Both boxes must therefore keep the order of adding; sorted as text, "10"
// would come right after "1".
void fill_combos(HWND dlg)
{
    static const char *const refpnt[] = {"No", "Yes (show axis when not 0\xB0)", "Yes (always show axis)"};
    HWND box = pl_get_dlg_item(dlg, DRAWDLG_REFPNT);
    for (const char *t : refpnt) pl_send_message(box, CB_ADDSTRING, 0, (LPARAM)t);
    int r = show_refpnt >= 0 && show_refpnt <= 2 ? show_refpnt : 0;
    pl_send_message(box, CB_SETCURSEL, (WPARAM)r, 0);
    box = pl_get_dlg_item(dlg, DRAWDLG_LINEWIDTH);
    for (int w = 1; w <= 10; w++) {
        char t[4];
        snprintf(t, sizeof t, "%d", w);
        pl_send_message(box, CB_ADDSTRING, 0, (LPARAM)t);
    }
    // A width outside 1 to 10 shows as 1, and OK then stores that: 12 selects index 0, which reads
    // back as 1 and differs from 12, so the pens are rebuilt.
    int w = line_thickness >= 1 && line_thickness <= 10 ? line_thickness : 1;
    pl_send_message(box, CB_SETCURSEL, (WPARAM)(w - 1), 0);
}

void show_options(HWND dlg)
{
    set_check(dlg, DRAWDLG_ITEMABBREV, show_itemabbrev);
    set_check(dlg, DRAWDLG_ITEMLABEL, show_itemlabel);
    set_dlgnum(dlg, DRAWDLG_POINTSIZE, draw_pointobjectsize, 6, 4, 0);
    set_check(dlg, DRAWDLG_EDGEABBREV, show_edgeabbrev);
    double x[4];
    set_switch(dlg, DRAWDLG_DXF, dxf_shown, dxf_list.head != nullptr);
    // The extents themselves are not used; only the return value matters, as the sign that there
    // is a plan to show.
    set_switch(dlg, DRAWDLG_PLAN, plan_shown, get_planextents(&x[0], &x[1], &x[2], &x[3]));
    set_check(dlg, DRAWDLG_NOTES, show_notes);
    set_check(dlg, DRAWDLG_DIMENSIONS, show_dimensions);
    set_check(dlg, DRAWDLG_ARROWS, show_arrows);
    set_switch(dlg, DRAWDLG_HELPLINES, show_helplines, helpline_list != nullptr);
    set_check(dlg, DRAWDLG_HELPGRID, ret_helpgridvisible());
    set_check(dlg, DRAWDLG_OUTLINES, show_outlines);
    fill_combos(dlg);
}

// -1 when the point item size is no number: it is refused and the dialog stays.
int store_options(HWND dlg)
{
    double size;
    // The only input that can be refused is read first, so a refusal leaves every setting
    // unchanged.
    if (!strip_readnum(dlg, DRAWDLG_POINTSIZE, "Point Item Size", &size)) return -1;
    show_itemabbrev = checked(dlg, DRAWDLG_ITEMABBREV);
    show_itemlabel = checked(dlg, DRAWDLG_ITEMLABEL);
    draw_pointobjectsize = size;
    show_edgeabbrev = checked(dlg, DRAWDLG_EDGEABBREV);
    get_switch(dlg, DRAWDLG_DXF, &dxf_shown);
    get_switch(dlg, DRAWDLG_PLAN, &plan_shown);
    set_showannot(checked(dlg, DRAWDLG_NOTES), checked(dlg, DRAWDLG_DIMENSIONS), checked(dlg, DRAWDLG_ARROWS));
    get_switch(dlg, DRAWDLG_HELPLINES, &show_helplines);
    set_helpgridvisible(checked(dlg, DRAWDLG_HELPGRID));
    show_outlines = checked(dlg, DRAWDLG_OUTLINES);
    int r = (int)pl_send_dlg_item_message(dlg, DRAWDLG_REFPNT, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected; the old setting then stays. For the width
    // below, -1 plus 1 gives 0, which the test for at least 1 turns away.
    if (r >= 0) show_refpnt = r;
    int w = (int)pl_send_dlg_item_message(dlg, DRAWDLG_LINEWIDTH, CB_GETCURSEL, 0, 0) + 1;
    if (w >= 1 && w != line_thickness) {
        // The width is set before create_thickpens, which is passed no width of its own.
        line_thickness = w;
        delete_thickpens();
        create_thickpens();
    }
    return 1;
}

}  // namespace

intptr_t DrawDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, show_options, TRUE, [](HWND d, WPARAM w) {
        return dialog_answer(d, w, DRAWDLG_OK, DRAWDLG_CANCEL, store_options);
    });
}

int drawdlg_run(HWND owner) { return modal_dialog("DrawDlg", owner, DrawDlgProc, 0) == 1 ? 1 : 0; }
