#include "shell/shellmain_standin.h"

#include "platform/menu.h"
#include "shell/standin_log.h"

HWND hwnd_main, hwnd_toolbar, hwnd_giline, hwnd_smartmouse;

static void enable_bar(int on)
{
    // Before the main window exists, or when it has no menu, the call does nothing.
    HMENU bar = hwnd_main ? pl_get_menu(hwnd_main) : nullptr;
    if (!bar) return;
    int n = pl_get_menu_item_count(bar);
    for (int i = 0; i < n; i++)
        pl_enable_menu_item(bar, i, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    pl_draw_menu_bar(hwnd_main);
}

void disable_menus() { enable_bar(0); }
void enable_menus() { enable_bar(1); }
void debugmode_cmd() { standin_called("debugmode_cmd"); }
void enable_planwindow(int enable) { standin_called(enable ? "enable_planwindow(1)" : "enable_planwindow(0)"); }
void enable_worldmap(int enable) { standin_called(enable ? "enable_worldmap(1)" : "enable_worldmap(0)"); }
void update_scrollbars(int, int) { standin_called("update_scrollbars"); }
void redraw_view(int) { standin_called("redraw_view"); }
void apply_commsettings() { standin_called("apply_commsettings"); }
