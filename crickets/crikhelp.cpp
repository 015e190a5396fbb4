// The Cricket Diagram window: its life, placement, menu and turning.
#include "crickets/crikhelp.h"

#include <cmath>

#include "crickets/crikkind.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"
#include "view/worldmap.h"

// Set in on_create and cleared in on_destroy; null means there is no window, which the functions
// below test for.
HWND hwnd_crikhelp = nullptr;
int crikhelp_shown = 0;
char crikhelp_kind = 0;
int crikhelp_step = 0;
double crikhelp_rotation = 0.0;
// Direction of the mouse at the last drag message, in whole degrees, from which the next turn is
// measured.
int crikhelp_angle = 0;
int crikhelp_flip = 0;

namespace {

HMENU popup = nullptr;
int dragging = 0;

// The four corner items take the ids 102 to 105 without a gap, because on_command subtracts
// ID_UPPERRIGHT to get the corner: 104 gives 2, Upper-Left.
enum { ID_FLIP = 100, ID_UPPERRIGHT = 102, ID_LOWERLEFT = 105, ID_CLOSE = 106 };

// Hands activation back after the diagram was used, so that typed keys go on reaching the main
// window.
void activate_main()
{
    if (hwnd_main && pl_is_window(hwnd_main)) pl_set_active_window(hwnd_main);
}

void repaint(HWND hwnd)
{
    pl_invalidate_rect(hwnd, nullptr, 0);
    pl_update_window(hwnd);
}

void on_create(HWND hwnd)
{
    hwnd_crikhelp = hwnd;
    popup = pl_create_popup_menu();
    pl_append_menu(popup, MF_STRING, ID_FLIP, "&Flip Diagram");
    pl_append_menu(popup, MF_SEPARATOR, 0, nullptr);
    const char *corners[] = {"Upper-&Right", "L&ower-Right", "Upper-&Left", "Lo&wer-Left"};
    for (int i = 0; i < 4; i++) pl_append_menu(popup, MF_STRING, ID_UPPERRIGHT + i, corners[i]);
    pl_append_menu(popup, MF_STRING, ID_CLOSE, "&Close");
    activate_main();
}

void on_destroy(HWND hwnd)
{
    if (pl_get_capture() == hwnd) pl_release_capture();
    dragging = 0;
    // Saves the place while the window still exists, for the next create_crikhelp_window.
    keep_windowplace(hwnd, &crikhelpwindow_x, &crikhelpwindow_y, &crikhelpwindow_width, &crikhelpwindow_height);
    hwnd_crikhelp = nullptr;
    if (popup) pl_destroy_menu(popup);
    popup = nullptr;
}

// Only hides the window; it and its menu stay, so show_crikhelp_window can bring it back.
void close_diagram(HWND hwnd)
{
    crikhelp_shown = 0;
    pl_show_window(hwnd, SW_HIDE);
}

void on_command(HWND hwnd, int id)
{
    if (id == ID_FLIP) {
        crikhelp_flip = !crikhelp_flip;
        repaint(hwnd);
    } else if (id >= ID_UPPERRIGHT && id <= ID_LOWERLEFT) {
        dock_worldmap(hwnd, id - ID_UPPERRIGHT);
    } else if (id == ID_CLOSE) {
        close_diagram(hwnd);
    }
}

void on_paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    if (dc) paint_crikhelp(hwnd, dc);
    pl_end_paint(hwnd, &ps);
}

}  // namespace

int crikhelp_direction(HWND hwnd, int x, int y)
{
    RECT c;
    pl_get_client_rect(hwnd, &c);
    // Window y grows downwards, so dy is reversed to make angles run counterclockwise. In a 200 by
    // 200 client area, (150, 50) gives 45 and (50, 150) gives 225.
    double dx = x - c.right / 2, dy = c.bottom / 2 - y;
    double a;
    // Avoids dividing by zero; the exact centre counts as 90.
    if (dx == 0) a = dy >= 0 ? 90.0 : 270.0;
    else {
        a = std::atan(std::fabs(dy / dx)) * 180.0 / 3.141592653;
        if (dx < 0 && dy >= 0) a = 180.0 - a;
        else if (dx < 0) a = 180.0 + a;
        else if (dy < 0) a = 360.0 - a;
    }
    int d = (int)std::lround(a);
    // Rounding can reach 360, as from 359.7, which must become 0.
    return ((d % 360) + 360) % 360;
}

LRESULT CrikhelpWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE: on_create(hwnd); return 0;
    case WM_DESTROY: on_destroy(hwnd); return 0;
    case WM_MOVE: activate_main(); return 0;
    case WM_PAINT: on_paint(hwnd); return 0;
    case WM_SIZE: repaint(hwnd); return 0;
    case WM_CLOSE: close_diagram(hwnd); return 0;
    case WM_COMMAND: on_command(hwnd, LOWORD(wp)); return 0;
    case WM_LBUTTONDOWN:
        // Sets the direction the drag starts from. The capture keeps mouse moves coming when the
        // pointer leaves the window.
        crikhelp_angle = crikhelp_direction(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        dragging = 1;
        pl_set_capture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (dragging) {
            int a = crikhelp_direction(hwnd, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            // Adding 360 before the remainder keeps the turn from 0 to 359: from 350 to 10 it is
            // 20, not -340.
            crikhelp_rotation = std::fmod(crikhelp_rotation + (a - crikhelp_angle + 360) % 360, 360.0);
            crikhelp_angle = a;
            repaint(hwnd);
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            dragging = 0;
            if (pl_get_capture() == hwnd) pl_release_capture();
        }
        activate_main();
        return 0;
    case WM_RBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // The click comes in client coordinates, but the popup menu is placed in screen
        // coordinates.
        pl_client_to_screen(hwnd, &p);
        if (popup) pl_track_popup_menu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, p.x, p.y, hwnd);
        activate_main();
        return 0;
    }
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

void register_crikhelp_class()
{
    register_ownwindow_class("PLNR:CRIKHELP", CrikhelpWndProc, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
}

void create_crikhelp_window()
{
    if (!hwnd_crikhelp) {
        clamp_toworkarea(&crikhelpwindow_x, &crikhelpwindow_y, crikhelpwindow_width, crikhelpwindow_height);
        // The handle is not taken from the return value because on_create stores it. Without
        // WS_VISIBLE the window stays hidden until show_crikhelp_window.
        pl_create_window(0, "PLNR:CRIKHELP", "Cricket Diagram", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_DLGFRAME | WS_THICKFRAME,
                         crikhelpwindow_x, crikhelpwindow_y, crikhelpwindow_width, crikhelpwindow_height, hwnd_main,
                         nullptr, nullptr);
    }
    activate_main();
}

void destroy_crikhelp_window()
{
    if (hwnd_crikhelp) pl_destroy_window(hwnd_crikhelp);
    hwnd_crikhelp = nullptr;
}

void show_crikhelp_window(int show)
{
    crikhelp_shown = show;
    // Shown without activation, so the main window keeps the keyboard; a value other than 1 hides
    // it.
    if (hwnd_crikhelp) pl_show_window(hwnd_crikhelp, show == 1 ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Does not repaint, so crikhelp_setstep should follow to bring the new kind onto the screen.
void crikhelp_setkind(char kind, double rotation)
{
    crikhelp_kind = kind;
    crikhelp_rotation = rotation;
    crikhelp_flip = 0;
    if (hwnd_crikhelp) pl_set_window_text(hwnd_crikhelp, crik_kindname(kind));
}

void crikhelp_setstep(int step)
{
    crikhelp_step = step;
    if (crikhelp_shown == 1 && hwnd_crikhelp) repaint(hwnd_crikhelp);
}

void enable_crikhelp_window(int enable)
{
    if (hwnd_crikhelp) pl_enable_window(hwnd_crikhelp, enable ? 1 : 0);
}
// The initializer is there for its side effect: it stores the function in the hook during static
// initialization.
const bool crikhelp_hooked = (enable_crikhelp_hook = enable_crikhelp_window, true);
