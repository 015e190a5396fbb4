// Window classes and windows: create/destroy, geometry, visibility, focus,
// capture, painting into the back-store. Qt-free.
#pragma once
#include "platform/types.h"
#include "platform/message.h"
#include "platform/gdi.h"

typedef struct pl_cursor *HCURSOR;
typedef HCURSOR HICON;

// Class styles
enum { CS_VREDRAW = 0x1, CS_HREDRAW = 0x2, CS_DBLCLKS = 0x8, CS_SAVEBITS = 0x800 };

// Window styles
enum : DWORD {
    WS_OVERLAPPED = 0x00000000u, WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u,
    WS_MINIMIZE = 0x20000000u, WS_VISIBLE = 0x10000000u, WS_DISABLED = 0x08000000u,
    WS_CLIPSIBLINGS = 0x04000000u, WS_CLIPCHILDREN = 0x02000000u, WS_MAXIMIZE = 0x01000000u,
    WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u, WS_DLGFRAME = 0x00400000u,
    WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u, WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u, WS_GROUP = 0x00020000u, WS_TABSTOP = 0x00010000u,
    WS_MINIMIZEBOX = 0x00020000u, WS_MAXIMIZEBOX = 0x00010000u,
    WS_OVERLAPPEDWINDOW = 0x00CF0000u,
};
enum : DWORD { WS_EX_TOPMOST = 0x8, WS_EX_TOOLWINDOW = 0x80, WS_EX_NOACTIVATE = 0x08000000u };

// Show commands
enum { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_NORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
       SW_MAXIMIZE = 3, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5, SW_MINIMIZE = 6,
       SW_SHOWMINNOACTIVE = 7, SW_SHOWNA = 8, SW_RESTORE = 9 };

// Default position or size for pl_create_window (x or width).
enum { CW_USEDEFAULT = (int)0x80000000 };

// pl_set_window_pos flags
enum { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_NOREDRAW = 0x8,
       SWP_NOACTIVATE = 0x10, SWP_SHOWWINDOW = 0x40, SWP_HIDEWINDOW = 0x80,
       SWP_NOOWNERZORDER = 0x200 };
#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)(intptr_t)-1)

// Window long indexes: non-negative values address the extra bytes.
enum { GWLP_WNDPROC = -4, GWLP_ID = -12, GWL_STYLE = -16, GWL_EXSTYLE = -20, GWLP_USERDATA = -21 };
// Class long indexes
enum { GCLP_HCURSOR = -12, GCLP_HBRBACKGROUND = -10, GCLP_HICON = -14 };

// Redraw flags of pl_redraw_window
enum { RDW_INVALIDATE = 0x1, RDW_ERASE = 0x4, RDW_UPDATENOW = 0x100, RDW_ALLCHILDREN = 0x80 };

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HCURSOR hCursor;
    HICON hIcon;
    HBRUSH hbrBackground;  // null: the window paints all of it (back-store starts white)
    const char *lpszMenuName;  // menu resource of top-level windows, or null
    const char *lpszClassName;
};

// lParam of WM_CREATE
struct CREATESTRUCT {
    void *lpCreateParams;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    DWORD style;
    const char *lpszName;
    const char *lpszClass;
    DWORD dwExStyle;
};

// lParam of WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED; the procedure may change x, y, cx, cy.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

int pl_register_class(const WNDCLASS *wc);
int pl_unregister_class(const char *name);
// Creates a window; WM_CREATE (lParam CREATESTRUCT*; -1 refuses) then WM_SIZE
// and WM_MOVE arrive inside the call. A child's position is in its parent's
// client coordinates; a top-level's or pop-up's in screen coordinates. A
// WS_POPUP with a parent is owned by it (and never a child). menu: a child's
// control id, or a top-level's menu (else the class menu).
HWND pl_create_window(DWORD exstyle, const char *cls, const char *title, DWORD style, int x, int y,
                      int w, int h, HWND parent, HMENU menu, void *params);
// Owned windows first, then WM_DESTROY to the window and then to its children
// (which still exist then), then WM_NCDESTROY children first.
int pl_destroy_window(HWND hwnd);
int pl_is_window(HWND hwnd);
LRESULT pl_def_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT pl_call_window_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

intptr_t pl_get_window_long(HWND hwnd, int index);
intptr_t pl_set_window_long(HWND hwnd, int index, intptr_t value);  // returns the old value
uintptr_t pl_get_class_long(HWND hwnd, int index);
uintptr_t pl_set_class_long(HWND hwnd, int index, uintptr_t value);
int pl_get_class_name(HWND hwnd, char *buf, int max);
// A top-level window of that class (and title, when not null), or null.
HWND pl_find_window(const char *cls, const char *title);

int pl_move_window(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
int pl_set_window_pos(HWND hwnd, HWND after, int x, int y, int w, int h, UINT flags);
int pl_get_window_rect(HWND hwnd, RECT *r);  // screen coordinates
int pl_get_client_rect(HWND hwnd, RECT *r);  // 0, 0, width, height
int pl_client_to_screen(HWND hwnd, POINT *pt);
int pl_screen_to_client(HWND hwnd, POINT *pt);
// Converts count points from one window's client coordinates to another's (null = screen).
int pl_map_window_points(HWND from, HWND to, POINT *pts, int count);
// A window's rectangle in another window's client coordinates: where a
// dialog's control lies for moving it or painting beside it.
int pl_window_rect_in(HWND hwnd, HWND in, RECT *r);
// Deepest visible window at a screen point, or null; a disabled child gives its parent.
HWND pl_window_from_point(POINT pt);
// The child of parent containing the client point, parent itself, or null outside.
HWND pl_child_window_from_point(HWND parent, POINT pt);

int pl_show_window(HWND hwnd, int cmd);  // returns whether it was visible before
int pl_is_window_visible(HWND hwnd);     // visible with all its ancestors
int pl_is_zoomed(HWND hwnd);
int pl_is_iconic(HWND hwnd);
int pl_enable_window(HWND hwnd, BOOL enable);  // returns whether it was disabled before
int pl_is_window_enabled(HWND hwnd);
HWND pl_get_parent(HWND hwnd);   // a child's parent, else the owner
HWND pl_get_owner(HWND hwnd);
HWND pl_set_parent(HWND hwnd, HWND parent);
HWND pl_get_desktop_window(void);
int pl_is_child(HWND parent, HWND hwnd);
// Children of hwnd in creation order (count returned; up to max written).
int pl_get_children(HWND hwnd, HWND *out, int max);
HWND pl_get_dlg_item(HWND parent, int id);
int pl_get_dlg_ctrl_id(HWND hwnd);

int pl_set_window_text(HWND hwnd, const char *text);
int pl_get_window_text(HWND hwnd, char *buf, int max);
int pl_get_window_text_length(HWND hwnd);

HWND pl_set_focus(HWND hwnd);
HWND pl_get_focus(void);
HWND pl_get_active_window(void);
HWND pl_set_active_window(HWND hwnd);
int pl_set_foreground_window(HWND hwnd);
// Capture: every mouse message goes to hwnd wherever the mouse is, with
// client coordinates that may be negative.
HWND pl_set_capture(HWND hwnd);
int pl_release_capture(void);
HWND pl_get_capture(void);

// Painting. Every window has a back-store of its client size; DCs draw into it
// and what is drawn shows at the next pump.
HDC pl_get_dc(HWND hwnd);
int pl_release_dc(HWND hwnd, HDC hdc);
HDC pl_begin_paint(HWND hwnd, PAINTSTRUCT *ps);
int pl_end_paint(HWND hwnd, const PAINTSTRUCT *ps);
int pl_invalidate_rect(HWND hwnd, const RECT *r, BOOL erase);  // r null: whole client
int pl_validate_rect(HWND hwnd, const RECT *r);
int pl_get_update_rect(HWND hwnd, RECT *r, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid region.
int pl_update_window(HWND hwnd);
int pl_redraw_window(HWND hwnd, const RECT *r, UINT flags);

// System sizes
enum { SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXVSCROLL = 2, SM_CYHSCROLL = 3, SM_CYCAPTION = 4,
       SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CYMENU = 15, SM_CXDOUBLECLK = 36,
       SM_CYDOUBLECLK = 37 };
int pl_get_system_metrics(int index);
// The desktop area not covered by panels (screen coordinates).
int pl_get_work_area(RECT *r);

// Rectangle helpers (exclusive right/bottom).
int pl_set_rect(RECT *r, int l, int t, int rr, int b);
int pl_pt_in_rect(const RECT *r, POINT pt);
int pl_is_rect_empty(const RECT *r);
int pl_intersect_rect(RECT *out, const RECT *a, const RECT *b);
int pl_union_rect(RECT *out, const RECT *a, const RECT *b);
int pl_offset_rect(RECT *r, int dx, int dy);
int pl_inflate_rect(RECT *r, int dx, int dy);

// Start-up of the layer: the display connection (xcb preferred when DISPLAY is
// set and no platform is chosen). Called by the program's entry; the other
// calls start it on demand.
void pl_init(int argc, char **argv);
