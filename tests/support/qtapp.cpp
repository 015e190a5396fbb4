/*
 * Readies the application object, drawing objects and message-box driver for tests that don't run
 * the program.
 */
#include "tests/support/qtapp.h"

#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"

void ensure_gui_app() { pl_ensure_app(); }

void ensure_drawing_objects()
{
    static bool made = false;
    ensure_gui_app();
    // Later calls return here, even if the palette globals were cleared since.
    if (made) return;
    create_brushes();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    made = true;
}

void start_dialog_driver()
{
    ensure_gui_app();
    td_init();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    td_dialog_clear();
}
