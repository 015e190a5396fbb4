/*
 * Makes the program's window classes known to the windowing system at the start and withdraws them
 * at the end. register_classes feeds a table through register_one, which fills one WNDCLASS per
 * row, then calls five helpers of other modules, with the world map's class in between.
 * unregister_classes works from its own list of names, so a class added to the one has to be added
 * to the other.
 */
#include "shell/classes.h"

#include "crickets/crikhelp.h"
#include "import/planwindow.h"
#include "import/previewwnd.h"
#include "project/lock.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/spreadsheet.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "shell/mainwnd.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/smartmouse.h"
#include "modes/toolbar.h"
#include "view/scrollback.h"
#include "view/propviewer.h"
#include "view/worldmap.h"

namespace {

int register_one(const char *name, WNDPROC proc, UINT style, int cursor, const char *icon, HBRUSH background,
                 int extra, const char *menu)
{
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = pl_load_system_cursor(cursor);
    wc.hIcon = icon ? pl_load_icon(icon) : nullptr;
    wc.hbrBackground = background;
    wc.lpszMenuName = menu;
    wc.lpszClassName = name;
    return pl_register_class(&wc);
}

HBRUSH stock(int which) { return (HBRUSH)pl_get_stock_object(which); }

}  // namespace

int register_classes()
{
    HBRUSH grey = stock(LTGRAY_BRUSH);
    // palette_brush is read while the table is built, so the brushes must exist before this call.
    // The spreadsheet is the one row with extra window bytes. The main window has no background
    // brush, so Windows does not erase it before painting.
    struct OWN {
        const char *name;
        WNDPROC proc;
        UINT style;
        int cursor;
        const char *icon;
        HBRUSH background;
        int extra;
        const char *menu;
    } own[] = {
        {"PLNR:MAIN", MainWndProc, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, IDC_ARROW, "MirelIcon", nullptr, 0,
         "MainMenu"},
        {"PLNR:CMDLINE", CmdlineWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:TOOLBAR", ToolbarWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:UPCOORD", UpcoordWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:LOWCOORD", LowcoordWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:GILINE", GilineWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:SPREADSHEET", SpreadsheetWndProc, 0, IDC_ARROW, nullptr, stock(WHITE_BRUSH), SSWW_BYTES, nullptr},
        {"PLNR:SMARTMOUSE", SmartMouseWndProc, 0, IDC_ARROW, nullptr, palette_brush[14], 0, nullptr},
        {"PLNR:HSCROLLBACK", HScrollBackWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
        {"PLNR:VSCROLLBACK", VScrollBackWndProc, 0, IDC_ARROW, nullptr, grey, 0, nullptr},
    };
    for (const OWN &c : own) {
        // The first failure ends the work with one message; classes registered before it stay
        // registered until unregister_classes.
        if (!register_one(c.name, c.proc, c.style, c.cursor, c.icon, c.background, c.extra, c.menu)) {
            error_box("ERROR(WinMain): Could not register the window classes.");
            return 0;
        }
    }
    register_previewwindow();
    if (!register_one("PLNR:WORLDMAP", WorldMapWndProc, 0, IDC_CROSS, "MirelIcon", stock(WHITE_BRUSH), 0, nullptr)) {
        error_box("ERROR(WinMain): Could not register the window classes.");
        return 0;
    }
    register_worldmapbuttons();
    register_planwindow();
    register_crikhelp_class();
    register_propertyviewer();
    return 1;
}

void unregister_classes()
{
    // The ten of the table, the world map and the five of the helper calls. The windows of a class
    // must be gone by now, as Windows does not unregister a class still in use.
    static const char *const names[] = {
        "PLNR:MAIN", "PLNR:CMDLINE", "PLNR:TOOLBAR", "PLNR:UPCOORD", "PLNR:LOWCOORD", "PLNR:GILINE",
        "PLNR:SPREADSHEET", "PLNR:SMARTMOUSE", "PLNR:HSCROLLBACK", "PLNR:VSCROLLBACK", "PLNR:PREVIEW",
        "PLNR:WORLDMAP", "PLNR:WORLDMAPBUTTONS", "PLNR:PLAN", "PLNR:CRIKHELP", "PLNR:PROPERTYVIEWER"};
    for (const char *n : names) pl_unregister_class(n);
}
