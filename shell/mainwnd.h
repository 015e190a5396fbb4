// The main window "PLNR:MAIN" and the handles of its child and popup windows.
#pragma once
#include "platform/window.h"
#include "services/debugmode.h"
#include "services/handles.h"

// The program instance; there is one module, so this only marks that
// start-up has begun.
extern void *app_instance;
// "AccelTable" plus the user's shortcuts: what the loop translates with.
extern HACCEL accel_combined;
extern HHOOK f1_hookhandle;
extern int first_size;  // 1 until the first WM_SIZE opened the tool windows
// 1 once start-up has finished; the settings are saved at exit only then,
// so that defaults never overwrite keys that were not read.
extern int startup_done;

LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The rectangles of the seven bars (x, y, width, height) and the drawing
// rectangle (inclusive limits) for a client of w x h; cyh and cxv are the
// scroll-bar sizes.
enum { BAR_SELECTOR, BAR_UPCOORD, BAR_PROMPT, BAR_LOWCOORD, BAR_TOOLBAR, BAR_HSCROLL, BAR_VSCROLL, BAR_COUNT };
struct MAINLAYOUT {
    int x[BAR_COUNT], y[BAR_COUNT], w[BAR_COUNT], h[BAR_COUNT];
    int left, top, right, bottom;
};
// The bars' sizes: height (text height of ui_font + 17), the coordinate
// panes' width and the toolbar's width; the widths are the standard ones
// unless the interface font needs more room for the longest texts.
struct MAINBARS {
    int height, pane, tool;
};
constexpr MAINBARS MAINBARS_STANDARD = {0, 152, 53};
MAINBARS mainbar_sizes(HWND hwnd);
void calc_mainlayout(int w, int h, const MAINBARS &bars, int cyh, int cxv, MAINLAYOUT *out);
void layout_mainwindow(HWND hwnd, int sizetype);
void open_toolwindows(HWND hwnd);
// With a project open: the view window around the current section (the
// whole project from the root) with a margin of 3.2 feet.
void reset_viewtosection(int sizetype);

void set_titlebar();
void pad_menubar(int on);
int read_osversion();

// Help > About: "AboutDlg".
void about_box(HWND owner);
intptr_t AboutDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

LRESULT f1_hook(int code, WPARAM wp, LPARAM lp);
