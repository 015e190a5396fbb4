#include "output/plotprompt.h"

#include "platform/controls.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"

namespace {

enum { PP_TEXT = 99, PP_YES = 100, PP_NO = 101 };

// The window the prompt asks about (the plot preview inside its dialog).
HWND anchor = nullptr;

// Where the prompt belongs: its lower left corner on the anchor's.
bool pinned_place(HWND dlg, int *x, int *y)
{
    RECT o, d;
    if (!pl_is_window(anchor) || !pl_get_window_rect(anchor, &o) || !pl_get_window_rect(dlg, &d)) return false;
    *x = o.left;
    *y = o.bottom - (d.bottom - d.top);
    return true;
}

void pin(HWND dlg)
{
    int x, y;
    RECT d;
    if (!pinned_place(dlg, &x, &y) || !pl_get_window_rect(dlg, &d)) return;
    if (d.left != x || d.top != y) pl_set_window_pos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

intptr_t PlotPromptDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        pin(dlg);
        const char *text = plot_plottype == 1 ? "OK to Export DXF?"
                           : plot_plottype == 4 ? "OK to Export Plan?"
                                                : "OK to Print?";
        pl_set_dlg_item_text(dlg, PP_TEXT, text);
        pl_set_focus(pl_get_dlg_item(dlg, PP_YES));
        return FALSE;
    }
    case WM_WINDOWPOSCHANGING: {
        auto *pos = (WINDOWPOS *)lp;
        int x, y;
        if (pos && !(pos->flags & SWP_NOMOVE) && pinned_place(dlg, &x, &y)) pos->x = x, pos->y = y;
        return TRUE;
    }
    case WM_MOVE:
        // A window manager moves the window before telling us.
        pin(dlg);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case PP_YES: pl_end_dialog(dlg, 1); return TRUE;
        case IDCANCEL:
        case PP_NO: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int plotprompt_show(HWND parent)
{
    anchor = parent;
    intptr_t r = modal_dialog("PlotPromptDlg", parent, PlotPromptDlgProc, 0);
    anchor = nullptr;
    if (parent) pl_update_window(parent);
    // the keys go back to the preview the prompt asked about
    if (pl_is_window(parent) && pl_is_window_visible(parent)) pl_set_focus(parent);
    return r == 1 ? 1 : 0;
}
