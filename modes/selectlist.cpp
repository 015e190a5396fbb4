/*
 * Asks for a kind of list in a small dialog whose buttons are created at run time. select_listtype
 * filters the caller's kinds into offered, layout builds one button for each entry, and
 * listtype_proc ends the dialog with the kind of the pressed button or -1 for Cancel. offered and
 * offered_count are shared by these steps, so they must be filled before the dialog runs.
 */
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/selectmode.h"

namespace {

struct KINDBUTTON {
    int kind, id;
    const char *caption;
};
// The order of this table is the order of the buttons, whatever order the caller lists the kinds
// in.
const KINDBUTTON kind_buttons[] = {
    {0, 100, "&Current Roof Section"},
    {2, 102, "&Items"},
    {6, 104, "&Other Roof Section"},
};
enum { LIST_CANCEL = 110 };

int offered[3], offered_count;

RECT dlu_rect(HWND dlg, int x, int y, int cx, int cy)
{
    RECT r = {x, y, x + cx, y + cy};
    pl_map_dialog_rect(dlg, &r);
    return r;
}

void layout(HWND dlg)
{
    HFONT font = (HFONT)pl_send_message(dlg, WM_GETFONT, 0, 0);
    int y = 20;
    for (int i = 0; i < offered_count; i++, y += 20) {
        const KINDBUTTON &k = kind_buttons[offered[i]];
        RECT r = dlu_rect(dlg, 20, y, 100, 14);
        HWND b = pl_create_window(0, "BUTTON", k.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, dlg,
                                  (HMENU)(intptr_t)k.id, nullptr);
        if (font) pl_send_message(b, WM_SETFONT, (WPARAM)font, 0);
    }
    // y has already moved one step past the last button. Three buttons stand at 20, 40 and 60, so
    // y ends at 80, lasttop is 60, Cancel goes to 86 and the client is 114 units high.
    int lasttop = offered_count ? y - 20 : 0;
    RECT cr = dlu_rect(dlg, 50, lasttop + 20 + 6, 40, 14);
    if (!offered_count) cr = dlu_rect(dlg, 50, 20, 40, 14);
    HWND cancel = pl_get_dlg_item(dlg, LIST_CANCEL);
    pl_move_window(cancel, cr.left, cr.top, cr.right - cr.left, cr.bottom - cr.top, TRUE);
    // Client of 140 by (last top + 54) dialog units, centred over the owner.
    RECT size = dlu_rect(dlg, 0, 0, 140, lasttop + 54);
    RECT wr, cl;
    pl_get_window_rect(dlg, &wr);
    pl_get_client_rect(dlg, &cl);
    // The frame and caption are added as the difference between the window's and the client's
    // present size.
    int w = size.right + (wr.right - wr.left - cl.right), h = size.bottom + (wr.bottom - wr.top - cl.bottom);
    RECT area;
    HWND owner = pl_get_owner(dlg);
    if (!owner || !pl_get_window_rect(owner, &area)) pl_get_work_area(&area);
    pl_move_window(dlg, area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2, w, h,
                   TRUE);
    pl_set_focus(cancel);
}

intptr_t listtype_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        layout(dlg);
        // FALSE keeps the focus that layout gave to Cancel; TRUE would let the dialog manager set
        // it.
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        if (id == IDCANCEL || id == LIST_CANCEL) {
            pl_end_dialog(dlg, -1);
            return TRUE;
        }
        for (const KINDBUTTON &k : kind_buttons)
            if (k.id == id) {
                pl_end_dialog(dlg, k.kind);
                return TRUE;
            }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

int select_listtype(HWND owner, const int *kinds, int n, int *kindout)
{
    offered_count = 0;
    // Running over the table outside and stopping at the first match drops duplicates, so offered
    // cannot get more than its three entries.
    for (int b = 0; b < 3; b++)
        for (int i = 0; i < n; i++)
            if (kinds[i] == kind_buttons[b].kind) {
                offered[offered_count++] = b;
                break;
            }
    intptr_t r = modal_dialog("SELECTDLG", owner, listtype_proc, 0, 1);
    // A result that is no kind of the table, such as -1 from Cancel, leaves kindout untouched.
    if (r != 0 && r != 2 && r != 6) return 0;
    if (kindout) *kindout = (int)r;
    return 1;
}
