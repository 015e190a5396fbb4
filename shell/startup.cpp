// Start-up stand-in until the main window exists: opens "PLNR:MAIN" titled
// "PLANORA" with the main menu and runs the message loop until it is closed.
#include "platform/cursor.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/msgbox.h"

namespace {
LRESULT main_stub_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        if (LOWORD(wp) == 1600) pl_send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_DESTROY: pl_post_quit_message(0); return 0;
    default: return pl_def_window_proc(hwnd, msg, wp, lp);
    }
}
}  // namespace

int plnr_main(int argc, char **argv)
{
    pl_init(argc, argv);
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = main_stub_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hIcon = pl_load_icon("MirelIcon");
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "PLNR:MAIN";
    if (!pl_register_class(&wc)) {
        error_box("ERROR(plnr_main): Could not register the main window class.");
        return 0;
    }
    HWND main = pl_create_window(0, "PLNR:MAIN", "PLANORA", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 0, CW_USEDEFAULT, 0, nullptr, nullptr, nullptr);
    if (!main) {
        error_box("ERROR(plnr_main): Could not create the main window.");
        return 0;
    }
    pl_show_window(main, SW_SHOW);
    HACCEL accel = pl_load_accelerators("AccelTable");
    MSG msg;
    int r;
    while ((r = pl_get_message(&msg, nullptr, 0, 0)) != 0) {
        if (r == -1) continue;
        if (pl_translate_accelerator(main, accel, &msg)) continue;
        pl_translate_message(&msg);
        pl_dispatch_message(&msg);
    }
    pl_destroy_accelerator_table(accel);
    return 0;
}
