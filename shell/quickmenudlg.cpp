/*
 * Runs the dialog in which the user puts the quick menu together. List 100 shows all the command
 * names and list 101 the menu being edited, which entries mirrors line by line. The buttons and
 * double clicks change entries and list 101 together, at the same position. OK stores the entries
 * and rebuilds the live menu, while Cancel drops them. The command names are loaded when the
 * dialog starts and stay loaded until end_quickmenu, since the helpers look texts up in them.
 */
#include "shell/quickmenudlg.h"

#include <cstdio>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/cmdnames.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "shell/quickmenu.h"

namespace {
// Element i belongs to line i of list 101; a change to one without the other makes later edits hit
// the wrong line.
std::vector<int> entries;  // the quick menu being edited: commands, -1 separators

const char *entry_text(int cmd)
{
    int k = find_cmdname(cmd);
    return k < 0 ? "MENUBREAK" : cmd_names[(size_t)k].name;
}

// Says whether the menu has reached its limit, and tells the user if so: with 99 entries one more
// is accepted, with 100 it returns 1.
int full()
{
    if ((int)entries.size() < QUICKMENU_MAX) return 0;
    char text[80];
    snprintf(text, sizeof text, "Sorry, only %d Quick Menu commands allowed.", QUICKMENU_MAX);
    error_box(text);
    return 1;
}

// Puts cmd after the selected line of list 101 (at the end without one).
void insert_entry(HWND menu, int cmd)
{
    int sel = (int)pl_send_message(menu, LB_GETCURSEL, 0, 0);
    int pos = sel < 0 ? (int)entries.size() : sel + 1;
    entries.insert(entries.begin() + pos, cmd);
    pl_send_message(menu, LB_INSERTSTRING, (WPARAM)pos, (LPARAM)entry_text(cmd));
    // Selecting the new line makes the next insert land below it, so commands added one after
    // another keep their order.
    pl_send_message(menu, LB_SETCURSEL, (WPARAM)pos, 0);
}

void insert_command(HWND dlg)
{
    // The line number is used directly as an index into cmd_names, which holds only while list 100
    // keeps its lines in the order they were added; a sorted list would pick other commands.
    int sel = (int)pl_send_message(pl_get_dlg_item(dlg, 100), LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= (int)cmd_names.size()) return;
    int cmd = cmd_names[(size_t)sel].cmd;
    // A command may stand in the menu once. This comes before the limit test, so a repeated
    // command is ignored without a message even when the menu is full.
    for (int e : entries)
        if (e == cmd) return;
    if (full()) return;
    insert_entry(pl_get_dlg_item(dlg, 101), cmd);
}

void remove_entry(HWND menu)
{
    int sel = (int)pl_send_message(menu, LB_GETCURSEL, 0, 0);
    if (sel < 0 || sel >= (int)entries.size()) return;
    entries.erase(entries.begin() + sel);
    pl_send_message(menu, LB_DELETESTRING, (WPARAM)sel, 0);
    int n = (int)entries.size();
    if (n > 0) pl_send_message(menu, LB_SETCURSEL, (WPARAM)(sel < n ? sel : n - 1), 0);
}

void move_entry(HWND menu, int step)
{
    int sel = (int)pl_send_message(menu, LB_GETCURSEL, 0, 0);
    int to = sel + step;
    // sel needs its own test: without a selection it is -1, and a step of 1 would give the valid
    // looking target 0.
    if (sel < 0 || to < 0 || to >= (int)entries.size()) return;
    std::swap(entries[(size_t)sel], entries[(size_t)to]);
    pl_send_message(menu, LB_DELETESTRING, (WPARAM)sel, 0);
    pl_send_message(menu, LB_INSERTSTRING, (WPARAM)to, (LPARAM)entry_text(entries[(size_t)to]));
    pl_send_message(menu, LB_SETCURSEL, (WPARAM)to, 0);
}

void save_quickmenu(HWND dlg)
{
    // Keys left over from a longer menu are not removed; the new count keeps them from being read.
    inisec_putint("QUICKMENU", "numquickmenuids", (int)entries.size());
    for (size_t i = 0; i < entries.size(); i++) {
        char key[16];
        snprintf(key, sizeof key, "qm_%d", (int)i);
        inisec_putint("QUICKMENU", key, entries[i]);
    }
    inisec_putint("QUICKMENU", "isprevcmd", pl_is_dlg_button_checked(dlg, 109) ? 1 : 0);
    // The 0 makes the build use the names this dialog has loaded, so it must come before
    // end_quickmenu frees them.
    build_quickmenu(0);
}

void end_quickmenu(HWND dlg, int result)
{
    free_cmdnames();
    // Swapping with an empty vector also releases the memory, which clear would not be sure to do.
    std::vector<int>().swap(entries);
    pl_end_dialog(dlg, result);
}
}  // namespace

intptr_t QuickMenuDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    HWND menu = pl_get_dlg_item(dlg, 101);
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        // Must come first: both lists take their texts from the names, and read_quickmenuid turns
        // ids it cannot find into separators.
        load_cmdnames();
        HWND all = pl_get_dlg_item(dlg, 100);
        for (const CMDNAME &c : cmd_names) pl_send_message(all, LB_ADDSTRING, 0, (LPARAM)c.name);
        entries.clear();
        // Writes the default menu when none is stored, so that part remains even after Cancel.
        int n = read_numquickmenuids();
        for (int i = 0; i < n; i++) {
            entries.push_back(read_quickmenuid(i));
            pl_send_message(menu, LB_ADDSTRING, 0, (LPARAM)entry_text(entries.back()));
        }
        pl_check_dlg_button(dlg, 109, read_isprevcmd() ? BST_CHECKED : BST_UNCHECKED);
        pl_set_focus(all);
        // FALSE tells the dialog manager to leave the focus where it was just set.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
            if (HIWORD(wp) == LBN_DBLCLK) insert_command(dlg);
            return TRUE;
        case 101:
            if (HIWORD(wp) == LBN_DBLCLK) remove_entry(menu);
            return TRUE;
        case 102: insert_command(dlg); return TRUE;
        case 103: remove_entry(menu); return TRUE;
        case 104:
            // Separators skip the duplicate test of insert_command and may be added repeatedly, up
            // to the limit.
            if (!full()) insert_entry(menu, -1);
            return TRUE;
        case 105: move_entry(menu, -1); return TRUE;
        case 106: move_entry(menu, 1); return TRUE;
        case 107:
            save_quickmenu(dlg);
            // Comes after saving, which still needs entries, the names and the check box.
            end_quickmenu(dlg, 1);
            return TRUE;
        case 108:
        case IDCANCEL: end_quickmenu(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int quickmenudlg_run(HWND owner) { return (int)pl_dialog_box("QUICKMENUDLG", owner, QuickMenuDlgProc, 0); }
