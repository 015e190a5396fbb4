/*
 * Builds the pop-up from the "QUICKMENU" settings and opens it at a point of a window.
 * build_quickmenu drops the old menu, reads the count and the ids, writing a default menu when the
 * count is missing, and takes each text from cmd_names. show_quickmenu changes only the top line,
 * which names the last command, and then tracks the menu. Both rely on quick_menu and
 * prevcmd_shown describing the same menu. The ids are checked against the command-name list, so
 * that list has to be loaded before they are read.
 */
#include "shell/quickmenu.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/menu.h"
#include "platform/window.h"
#include "shell/cmdnames.h"
#include "shell/command.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/runstate.h"

HMENU quick_menu = nullptr;
int quickmenu_hasundo = 0;
int quickmenu_hasredo = 0;

namespace {
// 1 while item 0 of quick_menu is the previous-command line; show_quickmenu rewrites that item by
// position and would overwrite a real command if this were wrong.
int prevcmd_shown;

// Each -1 becomes a separator, so these seven entries are stored as qm_0 to qm_6.
const int DEFAULT_IDS[] = {CMD_ADDROOF, -1, CMD_ROOFPROPS, CMD_EDGEPROPERTIES, -1, CMD_UNDO, CMD_REDO};

// name with "&" before its first letter not used by an earlier item.
void mnemonic(const char *name, char used[26], char *out, int size)
{
    // Stays -1 until a free letter is found. With "a" already taken, "Attach" skips its first
    // letter, marks index 1 and comes out as "A&ttach".
    int mark = -1;
    for (int i = 0; name[i] && mark < 0; i++) {
        // The cast matters for letters outside ASCII: tolower is undefined for a negative char.
        int c = tolower((unsigned char)name[i]);
        if (c >= 'a' && c <= 'z' && !used[c - 'a']) {
            used[c - 'a'] = 1;
            mark = i;
        }
    }
    // When all its letters are taken the item keeps its plain name and has no access key.
    if (mark < 0)
        snprintf(out, size, "%s", name);
    else
        snprintf(out, size, "%.*s&%s", mark, name, name + mark);
}
}  // namespace

int read_numquickmenuids()
{
    // -1 stands for a missing key. A stored 0 is a valid empty menu and is not replaced by the
    // default.
    int n = inisec_getint("QUICKMENU", "numquickmenuids", -1);
    if (n < 0) {
        n = (int)(sizeof DEFAULT_IDS / sizeof DEFAULT_IDS[0]);
        // One write of the settings file for the whole default menu: a run
        // killed on the way leaves none of it, never a part.
        ini_holdwrites();
        inisec_putint("QUICKMENU", "numquickmenuids", n);
        for (int i = 0; i < n; i++) {
            char key[16];
            snprintf(key, sizeof key, "qm_%d", i);
            inisec_putint("QUICKMENU", key, DEFAULT_IDS[i]);
        }
        // Stores 1 when the key was missing and keeps the user's choice when it was there.
        inisec_putint("QUICKMENU", "isprevcmd", read_isprevcmd());
        ini_writeall();
    }
    // Limits only the value returned: a stored 150 gives 100, and the entries from qm_100 on are
    // not read.
    return n > QUICKMENU_MAX ? QUICKMENU_MAX : n;
}

int read_quickmenuid(int i)
{
    char key[16];
    snprintf(key, sizeof key, "qm_%d", i);
    int id = inisec_getint("QUICKMENU", key, -1);
    // A stored number without a command name turns into a separator, so an id that no longer
    // exists cannot reach the menu.
    return find_cmdname(id) < 0 ? -1 : id;
}

int read_isprevcmd() { return inisec_getint("QUICKMENU", "isprevcmd", 1) ? 1 : 0; }

int build_quickmenu(int first)
{
    quickmenu_hasundo = quickmenu_hasredo = 0;
    destroy_quickmenu();
    if (first) load_cmdnames();
    int n = read_numquickmenuids();
    int prev = read_isprevcmd();
    // quick_menu stays null here, which makes show_quickmenu return 0. With no entries but the
    // previous-command line switched on, a menu of one line is still built.
    if (n == 0 && !prev) {
        if (first) free_cmdnames();
        return 0;
    }
    quick_menu = pl_create_popup_menu();
    char used[26] = {0};
    for (int i = 0; i < n; i++) {
        int id = read_quickmenuid(i);
        if (id < 0) {
            pl_append_menu(quick_menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const char *name = cmd_names[(size_t)find_cmdname(id)].name;
        char text[100];
        // Undo and Redo claim no letter in used, because their texts are replaced when the menu
        // opens.
        if (id == CMD_UNDO || id == CMD_REDO) {
            (id == CMD_UNDO ? quickmenu_hasundo : quickmenu_hasredo) = 1;
            snprintf(text, sizeof text, "%s", name);
        } else {
            mnemonic(name, used, text, sizeof text);
        }
        pl_append_menu(quick_menu, MF_STRING, (uintptr_t)id, text);
    }
    prevcmd_shown = prev;
    if (prev) {
        // Both inserts go to position 0, so the separator has to go in first to end up below the
        // line. Without entries there is nothing to separate.
        if (n > 0) pl_insert_menu(quick_menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        pl_insert_menu(quick_menu, 0, MF_BYPOSITION | MF_STRING, QUICKMENU_PREVID, "Previous Command:");
    }
    if (first) free_cmdnames();
    return 1;
}

void destroy_quickmenu()
{
    if (quick_menu) pl_destroy_menu(quick_menu);
    quick_menu = nullptr;
    // A menu made by hand after this one has no previous-command line.
    prevcmd_shown = 0;
}

int show_quickmenu(HWND hwnd, POINT pt)
{
    if (!quick_menu) return 0;
    if (prevcmd_shown) {
        // The list is needed only for this one line, so it is loaded here and freed once the text
        // has been handed over.
        load_cmdnames();
        // QUICKMENU_PREVID is the id of the "(Nothing)" line itself, so choosing that line does
        // not count as a command to repeat. Otherwise the line takes the id of the last command,
        // and picking it sends that command again.
        int k = last_cmdid == QUICKMENU_PREVID ? -1 : find_cmdname(last_cmdid);
        char text[120];
        snprintf(text, sizeof text, "Previous Command: %s", k < 0 ? "(Nothing)" : cmd_names[(size_t)k].name);
        pl_modify_menu(quick_menu, 0, MF_BYPOSITION | MF_STRING, (uintptr_t)(k < 0 ? QUICKMENU_PREVID : last_cmdid),
                       text);
        free_cmdnames();
    }
    // Menu tracking takes screen coordinates; pt is a copy, so the caller's point does not change.
    pl_client_to_screen(hwnd, &pt);
    return pl_track_popup_menu(quick_menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, hwnd_main);
}
