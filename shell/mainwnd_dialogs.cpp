// The About box.
#include "platform/dialog.h"
#include "shell/mainwnd.h"

intptr_t AboutDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(
        dlg, msg, wp,
        [](HWND d) {
            pl_set_dlg_item_text(d, 100, "PLANORA Version 1.2 (beta)");
            pl_set_focus(pl_get_dlg_item(d, 105));
        },
        FALSE,
        [](HWND d, WPARAM w) -> intptr_t {
            // Only control 105, which took the focus at the start, and IDCANCEL close the box,
            // both with result 1; other commands are returned as not handled.
            if (LOWORD(w) != 105 && LOWORD(w) != IDCANCEL) return FALSE;
            pl_end_dialog(d, 1);
            return TRUE;
        });
}

void about_box(HWND owner) { pl_dialog_box("AboutDlg", owner, AboutDlgProc, 0); }
