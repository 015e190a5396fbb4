#include "edit/newsect.h"

#include <cstdio>

#include "modes/rooflistdlg.h"
#include "edit/roofnamedlg.h"
#include "model/enclosing.h"
#include "model/section.h"
#include "modes/prompt.h"
#include "services/handles.h"
#include "services/msgbox.h"

int make_file(HWND owner, const char *name)
{
    char entered[SEC_NAMELEN + 1];
    if (!name) {
        if (!roofnamedlg_run(owner, entered, sizeof entered)) return 0;
        name = entered;
    }
    if (sec_named(name)) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(make_file): Section %.40s already exists.", name);
        error_box(text);
        return 0;
    }
    return create_section_shown(name, '0');
}

int place_newsect(SECREC *rec)
{
    SECREC deepest;
    if (!place_takesparent(rec)) return place_sect(rec);
    if (!deepest_enclosing(rec, &deepest)) return 0;
    // The root is not listed: the first line is then preselected.
    char name[32];
    snprintf(name, sizeof name, "%s", deepest.name);
    enable_toolwindows(0);
    set_rooflist_exclude(rec->name);
    set_rooflist_name(deepest.name);
    // modal for the main window, so that the drawing takes no click while it asks
    rooflistdlg_run(hwnd_main, 0);
    // OK or Cancel, the selected name is the parent.
    ret_rooflist_name(name);
    enable_toolwindows(1);
    return place_sect(rec, name);
}
