// Debug mode: its switch and the message it shows.
#include "services/debugmode.h"

#include <cstdlib>
#include <cstring>

#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "services/handles.h"

int debug_mode;

// Flips the mode only on OK, so Cancel leaves it as it was. The prompt has no owner window, so
// MB_TASKMODAL is what blocks the program's other windows meanwhile.
void debugmode_cmd()
{
    const char *text = debug_mode == 1 ? "About to exit Debug Mode." : "About to enter Debug Mode.";
    if (pl_message_box(nullptr, text, "Debug Mode", MB_OKCANCEL | MB_TASKMODAL) == IDOK)
        debug_mode = debug_mode == 1 ? 0 : 1;
}

namespace {
// Carry the two texts from debug_message to the dialog's init step; set only while that dialog
// runs.
char *debug_title, *debug_text;

// Returns null for a null s or when memory runs out; the dialog then leaves that control's text
// alone.
char *copy_text(const char *s)
{
    if (!s) return nullptr;
    char *c = (char *)std::malloc(std::strlen(s) + 1);
    if (c) std::strcpy(c, s);
    return c;
}
}  // namespace

static intptr_t DebugModeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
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
            // Leaves debug mode from inside the message, so later debug_message calls return at
            // once.
            case 103:
                debug_mode = 0;
                pl_end_dialog(d, 1);
                return TRUE;
            default: return FALSE;
            }
        });
}

void debug_message(const char *title, const char *text)
{
    if (debug_mode != 1) return;
    debug_title = copy_text(title);
    debug_text = copy_text(text);
    modal_dialog("DebugModeDlg", hwnd_main, DebugModeDlgProc, 0, 1);
    // Repaints what the dialog covered now, before the caller goes on working.
    if (hwnd_main) pl_update_window(hwnd_main);
    std::free(debug_title);
    std::free(debug_text);
    debug_title = debug_text = nullptr;
}
