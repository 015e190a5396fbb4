// Stand-in: only Exit, About and Debug Mode run; no mode ever starts.
#include "shell/command_standin.h"

#include "platform/window.h"
#include "shell/mainwnd.h"
#include "shell/standin_log.h"

void do_command(HWND hwnd, WPARAM wp)
{
    switch (LOWORD(wp)) {
    case 1600: pl_send_message(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case 9200: about_box(hwnd); break;
    case 11008: debugmode_cmd(); break;
    default: break;
    }
}

void help_map(WPARAM) {}
LRESULT mode_dispatch(HWND, UINT, WPARAM, LPARAM) { return 0; }
void abort_mode(HWND) { standin_called("abort_mode"); }
