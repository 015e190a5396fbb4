// Title, padded menu bar and the F1 hook of the main window.
#include <cstring>
#include <string>

#include "model/folderlist.h"
#include "model/project.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "shell/mainwnd.h"
#include "services/messages.h"
#include "services/progdir.h"
#include "services/runstate.h"
#include "modes/toolbar.h"

// Does nothing before the window exists; has to be called again whenever a project opens or
// closes, as the title is built from proj_open at that moment.
void set_titlebar()
{
    if (!hwnd_main) return;
    std::string title = "PLANORA 1.2 (beta)";
    if (proj_open) {
        title += "    Project [" + upper_name(proj_shownpath()) + "]";
    }
    pl_set_window_text(hwnd_main, title.c_str());
}

void pad_menubar(int on)
{
    HMENU bar = pl_get_menu(hwnd_main);
    int n = pl_get_menu_item_count(bar);
    for (int i = 0; i < n; i++) {
        char text[71];
        pl_get_menu_string(bar, (UINT)i, text, sizeof text, MF_BYPOSITION);
        std::string t = text;
        size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        // Old padding is stripped before new is added, so repeated calls do not widen the bar; any
        // value but 1 leaves the bare text.
        t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
        if (on == 1) t = "    " + t + "    ";
        HMENU popup = pl_get_sub_menu(bar, i);
        // The item is rewritten with its own popup; while a mode other than 0 runs it is greyed.
        pl_modify_menu(bar, (UINT)i, MF_BYPOSITION | MF_POPUP | (cur_mode ? MF_GRAYED : MF_ENABLED),
                       (uintptr_t)popup, t.c_str());
    }
    pl_draw_menu_bar(hwnd_main);
}

// There is no older platform generation to tell apart here: the program
// behaves as on the NT family.
int read_osversion()
{
    os_isnt = 1;
    return 1;
}

LRESULT f1_hook(int code, WPARAM wp, LPARAM lp)
{
    uint32_t bits = (uint32_t)lp;
    // Only a fresh press without Alt counts: bit 31 marks a release, bit 30 a key that was already
    // down, bit 29 Alt. Holding F1 therefore opens help once. Returning 1 swallows the key;
    // everything else goes down the hook chain.
    if (code == HC_ACTION && wp == VK_F1 && !(bits & 0x80000000u) && !(bits & 0x70000000u) && !pl_get_capture() &&
        printerprops_open == 0) {
        if (help_context == 0 && toolbar_help()) return 1;
        std::string file = std::string(prog_dir) + "plnr.hlp";
        if (help_context == 0)
            pl_help_contents(hwnd_main, file.c_str());
        else
            pl_help_context(hwnd_main, (file + ">window1").c_str(), help_context);
        return 1;
    }
    return pl_call_next_hook(f1_hookhandle, code, wp, lp);
}
