// The window handles and the helpers every dialog and tool window shares.
#include <cstring>
#include <string>

#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/propsheet.h"
#include "services/handles.h"
#include "services/messages.h"

// Starts null; debug_message and floating_message test it before using it.
HWND hwnd_main;
// hwnd_cmdline, hwnd_upcoord and hwnd_lowcoord belong to the prompt line and the panes.
HWND hwnd_toolbar, hwnd_giline, hwnd_smartmouse, hwnd_hscrollback, hwnd_vscrollback;

namespace {
// Greys or enables the top-level entries by position; a changed menu bar is not repainted by
// itself, so it is redrawn at the end.
void enable_bar(int enable)
{
    HMENU bar = pl_get_menu(hwnd_main);
    int n = pl_get_menu_item_count(bar);
    for (int i = 0; i < n; i++) pl_enable_menu_item(bar, (UINT)i, MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    pl_draw_menu_bar(hwnd_main);
}
}  // namespace

void disable_menus() { enable_bar(0); }
void enable_menus() { enable_bar(1); }

// The left and top checks come last, so a window larger than the work area keeps its upper-left
// corner in view. In a work area 0..1000, x 900 with width 300 becomes 700; with width 1200 it
// becomes -200, then 0.
void clamp_toworkarea(int *x, int *y, int width, int height)
{
    RECT wa;
    pl_get_work_area(&wa);
    if (*x + width >= wa.right) *x = wa.right - width;
    if (*x < wa.left) *x = wa.left;
    if (*y + height >= wa.bottom) *y = wa.bottom - height;
    if (*y < wa.top) *y = wa.top;
}

void center_dialog(HWND hwnd)
{
    RECT wa, r;
    pl_get_work_area(&wa);
    pl_get_window_rect(hwnd, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = wa.left + (wa.right - wa.left - w) / 2;
    int y = wa.top + (wa.bottom - wa.top - h) / 2;
    clamp_toworkarea(&x, &y, w, h);
    pl_set_window_pos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Keeps *handle in step with the window's life. The comparison on WM_DESTROY stops an old window
// from clearing the handle of a newer one. Activation is passed back to the main window, so a
// floating window does not hold it.
void floating_message(HWND hwnd, UINT msg, WPARAM wp, HWND *handle)
{
    if (msg == WM_CREATE) *handle = hwnd;
    if (msg == WM_DESTROY && *handle == hwnd) *handle = nullptr;
    if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && hwnd_main) pl_set_active_window(hwnd_main);
}

void paint_window(HWND hwnd, void (*paint)(HWND hwnd, HDC dc))
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    paint(hwnd, dc);
    pl_end_paint(hwnd, &ps);
}

void keep_windowplace(HWND hwnd, int *x, int *y, int *width, int *height)
{
    RECT r;
    // On failure the stored place stays as it was.
    if (!pl_get_window_rect(hwnd, &r)) return;
    *x = r.left;
    *y = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
}

int register_ownwindow_class(const char *name, WNDPROC proc, HBRUSH background)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return pl_register_class(&wc);
}

// The flag limits this to the first page shown; later page changes leave the sheet where the user
// has moved it.
void center_sheet(HWND page, bool *centred)
{
    if (*centred) return;
    *centred = true;
    center_dialog(pl_get_parent(page));
}

namespace {

// Runs the page's optional steps for one notification. The sheet reads its answer from
// DWLP_MSGRESULT, not from the return value, which only says the message was handled.
intptr_t sheet_page_notify(HWND page, const NMHDR *nm, int k, bool *centred, bool *applied, const PAGESTEPS &steps)
{
    intptr_t result = 0;
    switch (nm->code) {
    case PSN_SETACTIVE:
        center_sheet(page, centred);
        if (steps.open) steps.open(page, k);
        break;
    case PSN_KILLACTIVE:
        if (steps.leave) steps.leave(k);
        // FALSE lets the page lose activation.
        result = FALSE;
        break;
    case PSN_APPLY:
        *applied = true;
        // apply runs before close, so it can still use what close gives up; on PSN_RESET close
        // runs alone and *applied is not touched.
        if (steps.apply) steps.apply(k);
        if (steps.close) steps.close(k);
        result = PSNRET_NOERROR;
        break;
    case PSN_RESET:
        if (steps.close) steps.close(k);
        break;
    default: return FALSE;
    }
    pl_set_window_long(page, DWLP_MSGRESULT, result);
    return TRUE;
}

}  // namespace

intptr_t sheet_page_proc(HWND page, UINT msg, WPARAM wp, LPARAM lp, int k, bool *centred, bool *applied,
                         const PAGESTEPS &steps)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_NOTIFY: return sheet_page_notify(page, (const NMHDR *)lp, k, centred, applied, steps);
    case WM_COMMAND: return steps.command ? steps.command(page, wp, k) : FALSE;
    case WM_SSENTER:
    case WM_SSESCAPE:
        // Posted, not sent, so this handler returns before the sheet acts on the button and
        // perhaps closes.
        pl_post_message(pl_get_parent(page), PSM_PRESSBUTTON, msg == WM_SSENTER ? PSBTN_OK : PSBTN_CANCEL, 0);
        return TRUE;
    }
    return FALSE;
}

void (*track_planwindow_hook)(double x, double y) = nullptr;
int (*show_planwindow_hook)(int show) = nullptr;

void (*enable_crikhelp_hook)(int enable) = nullptr;
void (*enable_planwindow_hook)(int enable) = nullptr;
void (*enable_worldmap_hook)(int enable) = nullptr;

// A hook not set is skipped. With crikhelp 0 that one window is left as it is.
void enable_toolwindows(int on, int crikhelp)
{
    if (crikhelp && enable_crikhelp_hook) enable_crikhelp_hook(on);
    if (enable_planwindow_hook) enable_planwindow_hook(on);
    if (enable_worldmap_hook) enable_worldmap_hook(on);
}

// A modal dialog disables only its owner, so the tool windows are switched off around it. They are
// switched on afterwards whatever they were before, also when an inner dialog ends inside an outer
// one.
intptr_t modal_dialog(const char *name, HWND owner, DLGPROC proc, LPARAM lp, int crikhelp)
{
    enable_toolwindows(0, crikhelp);
    intptr_t r = pl_dialog_box(name, owner, proc, lp);
    enable_toolwindows(1, crikhelp);
    return r;
}

// Tests first_id up to but not including end_id; a result of end_id means none is checked.
int first_checked(HWND hwnd, int first_id, int end_id)
{
    for (int id = first_id; id < end_id; id++)
        if (pl_is_dlg_button_checked(hwnd, id) == BST_CHECKED) return id;
    return end_id;
}

// A negative result from take keeps the dialog open, as for input to be corrected, yet the command
// counts as handled. A result of 0 closes it with the same answer as Cancel.
intptr_t dialog_answer(HWND dlg, WPARAM wp, int ok_id, int cancel_id, int (*take)(HWND dlg))
{
    int id = LOWORD(wp);
    if (id == ok_id) {
        int r = take ? take(dlg) : 1;
        if (r >= 0) pl_end_dialog(dlg, r);
        return TRUE;
    }
    if (id != cancel_id && id != IDCANCEL) return FALSE;
    pl_end_dialog(dlg, 0);
    return TRUE;
}

// The dialog is centred before init fills it. init_answer should be FALSE when init sets the focus
// itself, as DebugModeDlgProc does, or the default focus replaces it.
intptr_t dialog_frame(HWND dlg, UINT msg, WPARAM wp, void (*init)(HWND dlg), intptr_t init_answer,
                      intptr_t (*command)(HWND dlg, WPARAM wp))
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        init(dlg);
        return init_answer;
    case WM_COMMAND: return command(dlg, wp);
    default: return FALSE;
    }
}
