// The About box and the debug-mode message.
#include <cstdlib>
#include <cstring>

#include "platform/dialog.h"
#include "shell/mainwnd.h"

namespace {
char *debug_title, *debug_text;

char *copy_text(const char *s)
{
    if (!s) return nullptr;
    char *c = (char *)std::malloc(std::strlen(s) + 1);
    if (c) std::strcpy(c, s);
    return c;
}
}  // namespace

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
            if (LOWORD(w) != 105 && LOWORD(w) != IDCANCEL) return FALSE;
            pl_end_dialog(d, 1);
            return TRUE;
        });
}

intptr_t DebugModeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(
        dlg, msg, wp,
        [](HWND d) {
            if (debug_title) pl_set_dlg_item_text(d, 100, debug_title);
            if (debug_text) pl_set_dlg_item_text(d, 101, debug_text);
            pl_set_focus(pl_get_dlg_item(d, 102));
        },
        FALSE,
        [](HWND d, WPARAM w) -> intptr_t {
            switch (LOWORD(w)) {
            case 102:
            case IDCANCEL: pl_end_dialog(d, 1); return TRUE;
            case 103:
                debug_mode = 0;
                pl_end_dialog(d, 1);
                return TRUE;
            default: return FALSE;
            }
        });
}

void about_box(HWND owner) { pl_dialog_box("AboutDlg", owner, AboutDlgProc, 0); }

void debug_message(const char *title, const char *text)
{
    if (debug_mode != 1) return;
    debug_title = copy_text(title);
    debug_text = copy_text(text);
    modal_dialog("DebugModeDlg", hwnd_main, DebugModeDlgProc, 0, 1);
    if (hwnd_main) pl_update_window(hwnd_main);
    std::free(debug_title);
    std::free(debug_text);
    debug_title = debug_text = nullptr;
}
