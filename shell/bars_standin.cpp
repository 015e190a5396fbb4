// Stand-in: plain windows of their classes, painted with their background.
#include "shell/bars_standin.h"

#include "platform/window.h"

LRESULT CmdlineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT ToolbarWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT UpcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT LowcoordWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT GilineWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT SpreadsheetWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
LRESULT SmartMouseWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }
void giline_endedit(int) {}
void prompt_menuselect(WPARAM, LPARAM) {}
int toolbar_help() { return 0; }
