// Control filters: the file-name filter of combo-box edit fields and the
// Shift+click range selection of multiple-selection list boxes.
#include <cstring>

#include "platform/controls.h"
#include "platform/message.h"
#include "platform/window.h"
#include "modes/panes.h"

static WNDPROC namefield_oldproc;
static int namefield_allowdot;

int namefield_filter(int ch, int allowdot)
{
    // Lower case is folded first: 'a' is 97 - 97 + 65 = 65, 'A', which then passes the letter test
    // below.
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '\b' || ch == ' ') return ch;
    if (ch != 0 && strchr("!#$%&'()+,-;=@[]^_{}~`", ch)) return ch;
    if (ch == '.' && allowdot == 1) return ch;
    return 0;
}

static LRESULT namefield_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR) {
        int ch = namefield_filter((int)(wp & 0xFF), namefield_allowdot);
        // Returning without calling the old procedure is what swallows the character; the edit
        // field never sees it.
        if (!ch) return 0;
        wp = (WPARAM)ch;
    }
    return pl_call_window_proc(namefield_oldproc, hwnd, msg, wp, lp);
}

void subclass_namefield(HWND combo, int allowdot)
{
    // Set ahead of the early returns, so a repeat call on a field already filtered still changes
    // the dot rule.
    namefield_allowdot = allowdot;
    HWND edit = pl_child_window_from_point(combo, POINT{5, 5});
    if (!edit || edit == combo) return;
    WNDPROC old = (WNDPROC)pl_get_window_long(edit, GWLP_WNDPROC);
    // Saving namefield_proc as its own predecessor would make it call itself without end.
    if (old == namefield_proc) return;
    namefield_oldproc = old;
    pl_set_window_long(edit, GWLP_WNDPROC, (intptr_t)namefield_proc);
}

// Shift+click range selection: the window procedure is held once, so one
// list at a time carries the filter.
static WNDPROC shiftlist_oldproc;

static LRESULT shiftlist_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // A Shift+click gives every line from the caret to the clicked one the caret line's state, so
    // it can deselect a range as well as select one. The list box's own click handling is skipped,
    // except when the list is empty.
    if (msg == WM_LBUTTONDOWN && (wp & MK_SHIFT)) {
        int count = (int)pl_call_window_proc(shiftlist_oldproc, hwnd, LB_GETCOUNT, 0, 0);
        if (count <= 0) return pl_call_window_proc(shiftlist_oldproc, hwnd, msg, wp, lp);
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        int top = (int)pl_call_window_proc(shiftlist_oldproc, hwnd, LB_GETTOPINDEX, 0, 0);
        int hit = -1;
        // The search starts at the first visible line, since the lines above it cannot be under
        // the mouse.
        for (int i = top < 0 ? 0 : top; i < count; i++) {
            RECT r;
            if (pl_call_window_proc(shiftlist_oldproc, hwnd, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r) == LB_ERR)
                break;
            if (y < r.top) break;
            if (y < r.bottom && x >= r.left) {
                hit = i;
                break;
            }
        }
        if (hit < 0) return 0;  // below the last line
        int caret = (int)pl_call_window_proc(shiftlist_oldproc, hwnd, LB_GETCARETINDEX, 0, 0);
        if (caret < 0 || caret >= count) caret = 0;
        // LB_ERR is negative, so a failed query counts as not selected.
        int state = pl_call_window_proc(shiftlist_oldproc, hwnd, LB_GETSEL, (WPARAM)caret, 0) > 0 ? 1 : 0;
        int lo = caret < hit ? caret : hit, hi = caret < hit ? hit : caret;
        pl_call_window_proc(shiftlist_oldproc, hwnd, LB_SELITEMRANGE, (WPARAM)state, MAKELPARAM(lo, hi));
        pl_call_window_proc(shiftlist_oldproc, hwnd, LB_SETCARETINDEX, (WPARAM)hit, 0);
        int id = pl_get_dlg_ctrl_id(hwnd);
        // A selection changed by message raises no LBN_SELCHANGE, so the parent is told here as if
        // the user had clicked normally.
        pl_send_message(pl_get_parent(hwnd), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)hwnd);
        return 0;
    }
    return pl_call_window_proc(shiftlist_oldproc, hwnd, msg, wp, lp);
}

void subclass_shiftlist(HWND list)
{
    WNDPROC old = (WNDPROC)pl_get_window_long(list, GWLP_WNDPROC);
    if (old == shiftlist_proc) return;
    shiftlist_oldproc = old;
    pl_set_window_long(list, GWLP_WNDPROC, (intptr_t)shiftlist_proc);
}
