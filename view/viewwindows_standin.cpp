// Stand-in: plain windows of their classes; no map is made or drawn.
#include "view/viewwindows_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/gdiobjs.h"
#include "shell/standin_log.h"

namespace {
LRESULT plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

void register_plain(const char *name, HBRUSH background)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    pl_register_class(&wc);
}
}  // namespace

LRESULT WorldMapWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

void register_worldmapbuttons()
{
    standin_called("register_worldmapbuttons");
    register_plain("PLNR:WORLDMAPBUTTONS", (HBRUSH)pl_get_stock_object(LTGRAY_BRUSH));
}

void register_propertyviewer()
{
    standin_called("register_propertyviewer");
    register_plain("PLNR:PROPERTYVIEWER", palette_brush[14]);
}

HWND hwnd_worldmap = nullptr;
void create_worldmap() { standin_called("create_worldmap"); }
void destroy_worldmap() { standin_called("destroy_worldmap"); }
void show_worldmap(int) { standin_called("show_worldmap"); }
