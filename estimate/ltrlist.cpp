// The scheme names of the program folder in a box, the choice of one by
// name, and a scheme's three summary lines.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <vector>

#include "estimate/letterscheme.h"
#include "estimate/progfiles.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/window.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/sschoice.h"

// A null exclude keeps every name. remove_if only moves the kept names to the front; erase then
// cuts off the rest.
void fill_letterschemelist(HWND box, int combo, const char *exclude)
{
    std::vector<std::string> names = progfile_names(".L80");
    if (exclude)
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [&](const std::string &n) { return strcasecmp(n.c_str(), exclude) == 0; }),
                    names.end());
    fill_namebox(box, combo, names);
}

// Searches the combo box entry by entry without regard to case, and the first match wins.
void init_letterscheme(HWND combo, const char *name, int warn)
{
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[LTR_NAMELEN] = "";
        // CB_GETLBTEXT takes no buffer size, so the length is checked first and a text that would
        // not fit with its terminator is passed over.
        if ((int)pl_send_message(combo, CB_GETLBTEXTLEN, (WPARAM)i, 0) >= (int)sizeof text) continue;
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        // A null name matches no entry and so ends at entry 0.
        if (name && strcasecmp(text, name) == 0) {
            pl_send_message(combo, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    pl_send_message(combo, CB_SETCURSEL, 0, 0);
    if (warn != 1) return;
    char msg[LTR_NAMELEN + 64];
    snprintf(msg, sizeof msg, "WARNING(init_letterscheme): Can't find letter scheme %s.", name ? name : "");
    error_box(msg);
}

// Opens the scheme's file just long enough to copy its header, then builds the lines from that
// copy. ltr_info is not touched, so a scheme being edited keeps its settings.
void show_letterschemeinfo(HWND dlg, int id1, int id2, int id3, int, const char *scheme, double)
{
    LTRINFO info;
    // A name that cannot be a scheme file is a scheme that does not exist.
    int ok = scheme && progfile_name_ok(scheme, ".L80") && open_storefile(scheme, 5, 0) >= 0;
    if (ok) {
        ok = l_get_info(&info);
        // Closed whether or not the header could be read, as the open has succeeded here.
        close_storefile(5);
    }
    // Covers a bad name, a failed open and a failed header read, so info is used below only when
    // it was filled.
    if (!ok) {
        for (int id : {id1, id2, id3}) pl_set_dlg_item_text(dlg, id, "");
        return;
    }
    char line[128];
    pl_set_dlg_item_text(dlg, id1, info.desc);
    // A multi-slope scheme has no single slope or thickness range to show, so both read MULTI.
    if (info.type == 1) {
        snprintf(line, sizeof line, "Panel Size: %.4f x %.4f     Slope: MULTI", info.width, info.length);
        pl_set_dlg_item_text(dlg, id2, line);
        pl_set_dlg_item_text(dlg, id3, "Thickness of Insulation: MULTI");
        return;
    }
    // A 4 by 4 panel with slope 0.25 gives "Panel Size: 4.0000 x 4.0000     Slope: 0.2500".
    snprintf(line, sizeof line, "Panel Size: %.4f x %.4f     Slope: %.4f", info.width, info.length, info.slope);
    pl_set_dlg_item_text(dlg, id2, line);
    snprintf(line, sizeof line, "Thickness of Insulation: %.4f - %.4f", info.tmin, info.tmax);
    pl_set_dlg_item_text(dlg, id3, line);
}

// The constant exists for its initializer: the comma expression sets the three hooks during static
// initialization and then yields true. Code that goes through the hooks must not run earlier.
const bool ss_letterscheme_hooked = (ss_fillletterschemes_hook = fill_letterschemelist,
                                     ss_selectletterscheme_hook = init_letterscheme,
                                     ss_letterschemeinfo_hook = show_letterschemeinfo, true);
