// Stand-in: a plain window of its class; nothing is drawn.
#include "view/viewwindows_standin.h"

#include "platform/cursor.h"
#include "platform/window.h"
#include "shell/gdiobjs.h"
#include "shell/standin_log.h"

namespace {
// Leaves every message to the default handling.
LRESULT plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

void register_plain(const char *name, HBRUSH background)
{
    // Zeroed, so the class fields not set below stay empty.
    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    pl_register_class(&wc);
}
}  // namespace

void register_propertyviewer()
{
    standin_called("register_propertyviewer");
    // The brush is read at this moment, so the palette brushes must be made before the class is
    // registered.
    register_plain("PLNR:PROPERTYVIEWER", palette_brush[14]);
}
