// Stand-in: registers the class only; no plan image or window is made yet.
#include "import/planwindow_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/standin_log.h"

namespace {
LRESULT plan_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
}  // namespace

void init_planimage() { standin_called("init_planimage"); }
void unload_planimage() { standin_called("unload_planimage"); }
void free_planimage() { standin_called("free_planimage"); }

void register_planwindow()
{
    standin_called("register_planwindow");
    WNDCLASS wc{};
    wc.lpfnWndProc = plan_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    wc.lpszClassName = "PLNR:PLAN";
    pl_register_class(&wc);
}

void create_planwindow() { standin_called("create_planwindow"); }
void destroy_planwindow() { standin_called("destroy_planwindow"); }
void show_planwindow(int) { standin_called("show_planwindow"); }
