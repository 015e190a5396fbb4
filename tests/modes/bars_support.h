// The toolbar, selector bar and tip window classes for tests that make
// those windows without the whole main window. They are given up again at
// the end of each test so that the program's own start-up can register them.
#pragma once
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "modes/smartmouse.h"
#include "modes/toolbar.h"

inline void register_bar_classes()
{
    const struct {
        const char *name;
        WNDPROC proc;
    } classes[] = {{"PLNR:TOOLBAR", ToolbarWndProc}, {"PLNR:GILINE", GilineWndProc}, {"PLNR:SMARTMOUSE", SmartMouseWndProc}};
    for (const auto &c : classes) {
        WNDCLASS wc{};
        wc.lpfnWndProc = c.proc;
        wc.hCursor = pl_load_system_cursor(IDC_ARROW);
        wc.lpszClassName = c.name;
        pl_register_class(&wc);
    }
    if (!palette_brush[2]) {
        create_brushes();
        create_thinpens();
        create_uifonts();
    }
}

inline void unregister_bar_classes()
{
    for (const char *n : {"PLNR:TOOLBAR", "PLNR:GILINE", "PLNR:SMARTMOUSE"}) pl_unregister_class(n);
}
