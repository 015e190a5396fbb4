// Control filters: the file-name filter of combo-box edit fields.
#include <cstring>

#include "platform/message.h"
#include "platform/window.h"
#include "shell/panes.h"

static WNDPROC namefield_oldproc;
static int namefield_allowdot;

// Returns the character to enter, or 0 to refuse it: 'a' becomes 'A', and '.' passes only when
// allowdot is 1.
int namefield_filter(int ch, int allowdot)
{
    if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '\b' || ch == ' ') return ch;
    // The test for 0 is needed because strchr also finds the string's terminating null.
    if (ch != 0 && strchr("!#$%&'()+,-;=@[]^_{}~`", ch)) return ch;
    if (ch == '.' && allowdot == 1) return ch;
    return 0;
}

static LRESULT namefield_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR) {
        int ch = namefield_filter((int)(wp & 0xFF), namefield_allowdot);
        // Returning without calling the old procedure is what drops the character.
        if (!ch) return 0;
        wp = (WPARAM)ch;
    }
    return pl_call_window_proc(namefield_oldproc, hwnd, msg, wp, lp);
}

void subclass_namefield(HWND combo, int allowdot)
{
    namefield_allowdot = allowdot;
    HWND edit = pl_child_window_from_point(combo, POINT{5, 5});
    if (!edit || edit == combo) return;
    WNDPROC old = (WNDPROC)pl_get_window_long(edit, GWLP_WNDPROC);
    // A field already subclassed is left alone: saving namefield_proc as its own old procedure
    // would make it call itself endlessly.
    if (old == namefield_proc) return;
    namefield_oldproc = old;
    pl_set_window_long(edit, GWLP_WNDPROC, (intptr_t)namefield_proc);
}
