// Stand-in: registers the class only; no diagram window is made yet.
#include "crickets/crikhelp_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/standin_log.h"

namespace {
// Leaves every message to the default handling, so a window of this class has no behaviour of its
// own.
LRESULT crikhelp_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
}  // namespace

void register_crikhelp_class()
{
    standin_called("register_crikhelp_class");
    // Zeroed first, so the fields not set below are null or 0.
    WNDCLASS wc{};
    wc.lpfnWndProc = crikhelp_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    // A stock brush belongs to the system, so nothing has to delete it.
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    wc.lpszClassName = "PLNR:CRIKHELP";
    pl_register_class(&wc);
}

void create_crikhelp_window() { standin_called("create_crikhelp_window"); }
void destroy_crikhelp_window() { standin_called("destroy_crikhelp_window"); }
void enable_crikhelp_window(int) {}
