// Stand-in: no project is ever open, so nothing is closed or unlocked.
#include "model/store_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/standin_log.h"

namespace {
LRESULT preview_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
}  // namespace

void set_projectsdir() { standin_called("set_projectsdir"); }
void build_recentmenu(HWND) { standin_called("build_recentmenu"); }
void init_undodir() { standin_called("init_undodir"); }
void free_undolist() { standin_called("free_undolist"); }
void remove_undodir() { standin_called("remove_undodir"); }
void update_undomenu(HMENU, LPARAM) {}
void close_project() { standin_called("close_project"); }
void unlock_project() { standin_called("unlock_project"); }
void open_commandline_project(HWND, const char *) { standin_called("open_commandline_project"); }

void register_previewwindow()
{
    standin_called("register_previewwindow");
    WNDCLASS wc{};
    wc.lpfnWndProc = preview_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    wc.lpszClassName = "PLNR:PREVIEW";
    pl_register_class(&wc);
}

int is_searchdlg(HWND) { return 0; }
int ret_searching() { return 0; }
void dosearch() {}
