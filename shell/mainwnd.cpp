/*
 * Runs the main window: it creates the program's shared resources, lays out the bars, paints from
 * the back buffer and hands input on to the running mode. MainWndProc is where every message comes
 * in; mouse, key and private mode messages go to mode_step, menu commands to do_command or, after
 * F1 on a menu item, to help. A size change goes through layout_mainwindow, which sets the draw_
 * limits that the first open_toolwindows then reads. Size and close messages that come while a
 * drawing is paused are posted again. What on_create and on_create_rest set up, on_destroy
 * releases before it posts the quit message.
 */
#include "shell/mainwnd.h"

#include <algorithm>
#include <string>

#include "crickets/crikhelp.h"
#include "estimate/setuptables.h"
#include "import/digitizer.h"
#include "import/dxf.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "project/lock.h"
#include "model/preview.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/recfile.h"
#include "project/search.h"
#include "model/undo.h"
#include "output/bordercmd.h"
#include "platform/help.h"
#include "shell/cmdstep.h"
#include "shell/command.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/panes.h"
#include "services/progdir.h"
#include "modes/prompt.h"
#include "shell/quickmenu.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/scrolllist.h"
#include "view/sectdraw.h"
#include "view/transform.h"

HHOOK f1_hookhandle;
int first_size = 1;
int startup_done;

namespace {

int max0(int v) { return v < 0 ? 0 : v; }

// Skips a null handle, so callers need not know whether the child or popup window exists at that
// moment.
void send_to(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (hwnd) pl_send_message(hwnd, msg, wp, lp);
}

void clear_hints()
{
    send_to(hwnd_toolbar, WM_CLEARHINT, 0, 0);
    send_to(hwnd_giline, WM_CLEARHINT, 0, 0);
}

void paint_from_backbuffer(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC pdc = pl_begin_paint(hwnd, &ps);
    // On this early way out the paint must be ended as well: each begin_paint needs its end_paint.
    if (paint_unmade_backbuffer(pdc)) {
        pl_end_paint(hwnd, &ps);
        return;
    }
    need_backbuffer();
    HDC mdc = pl_create_compatible_dc(pdc);
    // An open drawing holds the back buffer in back_hdc: borrow it.
    int borrowed = back_hdc != nullptr;
    // A bitmap can be selected into only one device context at a time, so back_hdc gets its old
    // bitmap back before mdc takes back_bitmap.
    if (borrowed) pl_select_object(back_hdc, back_oldbitmap);
    HGDIOBJ old = back_bitmap ? pl_select_object(mdc, back_bitmap) : nullptr;
    if (old) {
        const RECT &r = ps.rcPaint;
        // Only the invalid rectangle is copied, from the same coordinates, as the back buffer is
        // laid out like the client area.
        pl_bit_blt(pdc, r.left, r.top, r.right - r.left, r.bottom - r.top, mdc, r.left, r.top, SRCCOPY);
        pl_select_object(mdc, old);
    }
    pl_delete_dc(mdc);
    pl_end_paint(hwnd, &ps);
    // The open drawing goes on in back_hdc, so the bitmap must be back there before returning; mdc
    // has let go of it by now.
    if (borrowed) pl_select_object(back_hdc, back_bitmap);
}

// The part of creation that comes before init_globvar. hwnd_main is set first because code called
// later in creation, such as pad_menubar, reads it instead of taking a handle. The 10 x 10 bitmap
// stands in until layout_mainwindow calls renew_backbuffer with the client's size.
void on_create(HWND hwnd)
{
    hwnd_main = hwnd;
    f1_hookhandle = pl_set_keyboard_hook(f1_hook);
    back_bitmap = pl_create_compatible_bitmap(nullptr, 10, 10);
    // Files are opened byte for byte everywhere on this system: there is
    // no text-mode translation to switch off.
    read_osversion();
}

int on_create_rest(HWND hwnd)
{
    set_projectsdir();
    read_layercolors();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    read_syscolors();
    apply_commsettings();
    build_recentmenu(hwnd);
    label_bordermenu(hwnd);
    if (expand_menu == 1) pad_menubar(1);
    init_undodir();
    build_quickmenu(1);
    init_planimage();
    init_stditems();
    readin_plnrmat();
    return 0;
}

// Undoes creation in a fixed order: the running mode ends first, while the project and drawing
// objects it may use still exist, and the project is closed before its lock is given up.
void on_destroy(HWND hwnd)
{
    abort_mode(hwnd);
    if (f1_hookhandle) pl_unhook(f1_hookhandle);
    f1_hookhandle = nullptr;
    close_digitizer();
    pl_help_quit(hwnd, (std::string(prog_dir) + "plnr.hlp").c_str());
    if (proj_open) {
        close_project();
        unlock_project(&lock_handle, lock_name);
    }
    store_sync_changed();
    drop_backbuffer();
    drop_movedpicture();
    delete_thinpens();
    delete_thickpens();
    delete_brushes();
    delete_uifonts();
    delete_btnfacebrush();
    free_globvar_buffers();
    free_undolist();
    free_dxflist();
    unload_planimage();
    free_scrolllist();
    destroy_planwindow();
    destroy_crikhelp_window();
    if (startup_done) {
        // The callback reads the window's rectangle through hwnd_main, so this has to run before
        // the handle is cleared below. The first argument tells that the window is maximized or
        // minimized, when the rectangle is not its normal one.
        save_globvar([] {
            RECT r;
            pl_get_window_rect(hwnd_main, &r);
            save_windowplacement(pl_is_zoomed(hwnd_main) || pl_is_iconic(hwnd_main), r.left, r.top, r.right,
                                 r.bottom);
        });
    }
    pl_release_capture();
    remove_undodir();
    destroy_quickmenu();
    free_planimage();
    free_stditems();
    free_plnrmat();
    // Back to the starting values, so that a window created later would again open its tool
    // windows at its first WM_SIZE.
    startup_done = 0;
    first_size = 1;
    hwnd_main = nullptr;
    // Puts WM_QUIT in the queue, which ends run_messageloop.
    pl_post_quit_message(0);
}

}  // namespace

// Bars overlap by a pixel and stick out of the client by one, so that borders coincide or fall
// outside. With W 1000, H 700, height 30, pane 152, tool 53 and scroll bars of 17, the selector
// covers x -1 to 849 and the upper pane starts at 849; the horizontal bar starts at y 654, the
// vertical one at x 983. The drawing rectangle is then 52 to 982 by 29 to 653. Sizes are held at 0
// or more, but the drawing limits are not, so a tiny client can give right below left.
void calc_mainlayout(int W, int H, const MAINBARS &b, int cyh, int cxv, MAINLAYOUT *o)
{
    auto set = [o](int i, int x, int y, int w, int hh) {
        o->x[i] = x;
        o->y[i] = y;
        o->w[i] = max0(w);
        o->h[i] = max0(hh);
    };
    int h = b.height, P = b.pane, T = b.tool;
    set(BAR_SELECTOR, -1, -1, W - P + 3, h);
    set(BAR_UPCOORD, W - P + 1, -1, P, h);
    set(BAR_PROMPT, -1, H - h + 1, W - P + 3, h);
    set(BAR_LOWCOORD, W - P + 1, H - h + 1, P, h);
    set(BAR_TOOLBAR, -1, h - 2, T, H - 2 * h + 4);
    set(BAR_HSCROLL, T - 1, max0(H - h - cyh + 1), W - T + 1, cyh);
    set(BAR_VSCROLL, max0(W - cxv), h - 1, cxv, H - 2 * h - cyh + 2);
    o->left = T - 1;
    o->right = W - cxv - 1;
    o->top = h - 1;
    o->bottom = H - h - cyh;
}

MAINBARS mainbar_sizes(HWND hwnd)
{
    // a memory context: the window's own would make its picture now
    HDC dc = pl_create_compatible_dc(nullptr);
    // Without ui_font the context's default font is measured. A text height of 13 gives bars 30
    // high.
    HGDIOBJ old = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    if (old) pl_select_object(dc, old);
    pl_delete_dc(dc);
    MAINBARS b = MAINBARS_STANDARD;
    b.height = tm.tmHeight + 17;
    // a pane's text is clipped 5 pixels in on each side and the toolbar's
    // title lies between the arrow tips at 2 and width - 3, inside the
    // bars' one-pixel borders
    b.pane = std::max(b.pane, pane_widest_text(hwnd) + 10 + 2);
    b.tool = std::max(b.tool, toolbar_titlewidth(hwnd) + 6 + 2);
    return b;
}

// Order matters: the bars are placed, then the draw_ limits and the back buffer are renewed, and
// only then is the view reset and drawn. sizetype is the wp of WM_SIZE, which reset_viewtosection
// compares with SIZE_MINIMIZED.
void layout_mainwindow(HWND hwnd, int sizetype)
{
    RECT c;
    pl_get_client_rect(hwnd, &c);
    int W = c.right - c.left, H = c.bottom - c.top;
    MAINLAYOUT L;
    calc_mainlayout(W, H, mainbar_sizes(hwnd), pl_get_system_metrics(SM_CYHSCROLL),
                    pl_get_system_metrics(SM_CXVSCROLL), &L);
    // In the order of the BAR_ enum, because one index picks both the window and its rectangle.
    HWND bars[BAR_COUNT] = {hwnd_giline, hwnd_upcoord, hwnd_cmdline, hwnd_lowcoord,
                            hwnd_toolbar, hwnd_hscrollback, hwnd_vscrollback};
    for (int i = 0; i < BAR_COUNT; i++)
        if (bars[i]) pl_move_window(bars[i], L.x[i], L.y[i], L.w[i], L.h[i], TRUE);
    draw_left = L.left;
    draw_right = L.right;
    draw_top = L.top;
    draw_bottom = L.bottom;
    renew_backbuffer(W, H, screen);

    if (proj_open) {
        pl_update_window(hwnd);
        reset_viewtosection(sizetype);
        // Window adjustment and the border modes draw their own picture, so they are asked to do
        // it by WM_REDRAWMODE, which comes back through MainWndProc to mode_step.
        if (cur_mode != MODE_WINADJ && !is_bordermode(cur_mode)) {
            update_scrollbars(1, 0);
            redraw_view(1);
        } else {
            pl_send_message(hwnd, WM_REDRAWMODE, 0, 0);
        }
        return;
    }
    if (!is_bordermode(cur_mode)) {
        update_scrollbars(1, 0);
    } else {
        pl_update_window(hwnd);
        pl_send_message(hwnd, WM_REDRAWMODE, 0, 0);
    }
}

// Needs the draw_ limits of a finished layout: the drawing rectangle, turned into screen
// coordinates, is what the tool windows' placement is read against. The main window is made active
// last, after both windows have been created.
void open_toolwindows(HWND hwnd)
{
    POINT tl{draw_left, draw_top}, br{draw_right, draw_bottom};
    pl_client_to_screen(hwnd, &tl);
    pl_client_to_screen(hwnd, &br);
    read_toolwindowplacement(tl.x, tl.y, br.x, br.y);
    create_planwindow();
    create_crikhelp_window();
    pl_set_active_window(hwnd);
}

LRESULT MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        on_create(hwnd);
        if (!init_globvar(hwnd)) return -1;  // its message has been shown
        return on_create_rest(hwnd);
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_SIZE:
        // A window manager may resize the window while a drawing looks at
        // the queue: laid out then, the view would be reset to the section
        // being drawn and drawn again inside that drawing. After it.
        if (drawing_paused()) {
            pl_post_message(hwnd, WM_SIZE, wp, lp);
            return 0;
        }
        set_titlebar();
        layout_mainwindow(hwnd, (int)wp);
        if (first_size) {
            first_size = 0;
            open_toolwindows(hwnd);
        }
        return 0;
    case WM_SYSCOMMAND:
    case WM_CLOSE:
        // Closed from the display while a drawing looks at the queue: ended
        // under it, the project and the drawing's own state would be gone
        // when it goes on. After it.
        if (drawing_paused() && (msg == WM_CLOSE || (wp & 0xFFF0) == SC_CLOSE)) {
            pl_post_message(hwnd, msg, wp, lp);
            return 0;
        }
        return pl_def_window_proc(hwnd, msg, wp, lp);
    case WM_PAINT: paint_from_backbuffer(hwnd); return 0;
    // Nonzero means the background is done; WM_PAINT covers it from the back buffer, so erasing
    // would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SYSCOLORCHANGE:
        read_syscolors();
        return 0;
    case WM_SETCURSOR:
        // The low word is a signed hit-test code. Outside the client area no WM_MOUSEMOVE follows
        // to clear the hints, so it is done here.
        if ((int16_t)LOWORD(lp) != HTCLIENT) {
            send_to(hwnd_smartmouse, WM_HIDETIP, 0, 0);
            clear_hints();
        }
        return pl_def_window_proc(hwnd, msg, wp, lp);
    case WM_MOUSEMOVE:
        send_to(hwnd_smartmouse, WM_SHOWTIP, (WPARAM)hwnd, lp);
        clear_hints();
        return mode_step(hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN: giline_endedit(0); return mode_step(hwnd, msg, wp, lp);
    case WM_RBUTTONDOWN: giline_endedit(1); return mode_step(hwnd, msg, wp, lp);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: return mode_step(hwnd, msg, wp, lp);
    case WM_KEYDOWN:
        // F1 is kept from the modes because f1_hook handles it.
        if (wp != VK_F1) mode_step(hwnd, msg, wp, lp);
        return 0;
    case WM_COMMAND:
        // Only the item chosen from the menu F1 was held on opens help; a
        // key's command (HIWORD 1) runs as always and ends the request.
        if (help_onmenu == 1 && HIWORD(wp) == 0 && lp == 0) {
            help_onmenu = 0;
            help_map(wp);
        } else {
            help_onmenu = 0;
            do_command(hwnd, wp);
        }
        return 0;
    case WM_INITMENU: help_onmenu = 0; return 0;
    case WM_MENUHELPEND:
        // The menu closed: a command it chose is queued before this message
        // by now; with none the help request ends with the menu.
        {
            MSG m;
            if (!pl_peek_message(&m, hwnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) help_onmenu = 0;
        }
        return 0;
    case WM_INITMENUPOPUP: update_undomenu((HMENU)wp, lp); return 0;
    case WM_MENUSELECT:
        // Flags of 0xFFFF with a null menu mean that the menu has closed. The message is posted,
        // not sent, so that a command chosen from the menu is queued ahead of it.
        if (HIWORD(wp) == 0xFFFF && lp == 0 && help_onmenu == 1) pl_post_message(hwnd, WM_MENUHELPEND, 0, 0);
        giline_endedit(0);
        send_to(hwnd_smartmouse, WM_HIDETIP, 0, 0);
        clear_hints();
        if (cur_mode == MODE_IDLE) prompt_menuselect(wp, lp);
        return 0;
    case WM_ENTERIDLE:
        // A negative key state means F1 is down now. The posted Return chooses the highlighted
        // item, whose WM_COMMAND then opens help instead of running.
        if (wp == MSGF_MENU && pl_get_async_key_state(VK_F1) < 0) {
            help_onmenu = 1;
            pl_post_message(hwnd, WM_KEYDOWN, VK_RETURN, 0);
        } else if (wp == MSGF_DIALOGBOX && is_searchdlg((HWND)lp) && ret_searching()) {
            dosearch();
        }
        return 0;
    case WM_STARTMODE:
    case WM_ENDMODE:
    case WM_RESUMEMODE:
    case WM_STARTSELECT:
    case WM_SELECTDONE:
    case WM_STARTSELECTCUR:
    case WM_SELECTCURDONE:
    case WM_SELECTLISTDONE:
    case WM_REDRAWMODE: return mode_step(hwnd, msg, wp, lp);
    case WM_DIGITIZER: dig_dispatchpacket(hwnd); return 0;
    default: return pl_def_window_proc(hwnd, msg, wp, lp);
    }
}
