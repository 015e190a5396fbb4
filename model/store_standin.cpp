// Stand-in: the preview window.
#include "model/store_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/standin_log.h"

namespace {
// Handles no message itself; each one gets the default treatment.
LRESULT preview_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
}  // namespace


void register_previewwindow()
{
    standin_called("register_previewwindow");
    // Zeroed first, because only four fields are filled below and the whole structure is handed to
    // pl_register_class.
    WNDCLASS wc{};
    wc.lpfnWndProc = preview_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    wc.lpszClassName = "PLNR:PREVIEW";
    pl_register_class(&wc);
}
