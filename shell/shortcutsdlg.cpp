/*
 * Runs the dialog that gives commands their Ctrl+Shift keys. The command-name list is the working
 * copy: line i of list box 100 stands for entry i, so the box must not sort its lines, and key box
 * 101 shows the selected entry's key. Typed characters pass list_proc or key_proc, and the change
 * of the key box then makes key_changed store the key. Confirming writes the list through
 * save_shortcuts before end_shortcuts frees it; cancelling frees it unsaved.
 */
#include <cctype>
#include <cstdio>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/cmdnames.h"
#include "services/handles.h"
#include "shell/quickmenudlg.h"
#include "shell/shortcuts.h"

namespace {
// The controls' own procedures, stored when the dialog opens. The replacements below hand on to
// them whatever they do not handle themselves.
WNDPROC list_oldproc, key_oldproc;

// A key typed for a shortcut: the character (upper case), '\b', or 0 for
// one that no shortcut takes.
int shortcut_char(unsigned ch)
{
    if (ch >= 'a' && ch <= 'z') return (int)(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '\b') return (int)ch;
    return 0;
}

// Letters and digits typed on the list go into the key box instead of
// searching the list.
LRESULT list_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR) {
        int ch = shortcut_char((unsigned)wp & 0xFF);
        if (ch) {
            // Backspace becomes an empty text, which takes the key away. Setting the text raises
            // EN_CHANGE, and key_changed does the storing.
            char text[2] = {ch == '\b' ? (char)0 : (char)ch, 0};
            pl_set_dlg_item_text(pl_get_parent(hwnd), 101, text);
            return 0;
        }
    }
    return pl_call_window_proc(list_oldproc, hwnd, msg, wp, lp);
}

LRESULT key_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR) {
        int ch = shortcut_char((unsigned)wp & 0xFF);
        // A character no shortcut takes is swallowed here; the others go on to the edit control in
        // upper case.
        if (!ch) return 0;
        wp = (WPARAM)ch;
    }
    return pl_call_window_proc(key_oldproc, hwnd, msg, wp, lp);
}

void line_text(const CMDNAME &c, char *buf, int size)
{
    if (c.key)
        snprintf(buf, (size_t)size, "[Ctrl+Shift+%c]\t%s", c.key, c.name);
    else
        snprintf(buf, (size_t)size, "\t%s", c.name);
}

void rewrite_line(HWND list, int i)
{
    char text[120];
    line_text(cmd_names[(size_t)i], text, sizeof text);
    // A list box cannot change a line in place, so it is deleted and inserted again at the same
    // index. That loses the selection, which the callers have to restore.
    pl_send_message(list, LB_DELETESTRING, (WPARAM)i, 0);
    pl_send_message(list, LB_INSERTSTRING, (WPARAM)i, (LPARAM)text);
}

void key_changed(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 100);
    int sel = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
    // Without a selection LB_GETCURSEL is negative, and the typed key belongs to no command.
    if (sel < 0 || sel >= (int)cmd_names.size()) return;
    char text[8] = "";
    pl_get_dlg_item_text(dlg, 101, text, sizeof text);
    // An empty box stores 0, meaning no key. A key that another command already has is accepted
    // here; save_shortcuts settles duplicates.
    cmd_names[(size_t)sel].key = (char)toupper((unsigned char)text[0]);
    rewrite_line(list, sel);
    pl_send_message(list, LB_SETCURSEL, (WPARAM)sel, 0);
}

void show_key(HWND dlg)
{
    int sel = (int)pl_send_message(pl_get_dlg_item(dlg, 100), LB_GETCURSEL, 0, 0);
    char text[2] = {0, 0};
    if (sel >= 0 && sel < (int)cmd_names.size()) text[0] = cmd_names[(size_t)sel].key;
    pl_set_dlg_item_text(dlg, 101, text);
}

void clear_all(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 100);
    // The selection is read before the loop, because rewriting the selected line drops it.
    int sel = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
    for (size_t i = 0; i < cmd_names.size(); i++) {
        cmd_names[i].key = 0;
        rewrite_line(list, (int)i);
    }
    if (sel >= 0) pl_send_message(list, LB_SETCURSEL, (WPARAM)sel, 0);
    pl_set_dlg_item_text(dlg, 101, "");
}

void end_shortcuts(HWND dlg, int result)
{
    free_cmdnames();
    pl_end_dialog(dlg, result);
}
}  // namespace

intptr_t ShortcutsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        // The order matters: the keys can only be put on a loaded list, and the lines below are
        // built from both.
        load_cmdnames();
        shortcuts_tonames();
        HWND list = pl_get_dlg_item(dlg, 100);
        // In dialog units, not pixels; it lines up the command names behind the key column, also
        // for commands without a key.
        int stop = 55;
        pl_send_message(list, LB_SETTABSTOPS, 1, (LPARAM)&stop);
        for (const CMDNAME &c : cmd_names) {
            char text[120];
            line_text(c, text, sizeof text);
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)text);
        }
        HWND key = pl_get_dlg_item(dlg, 101);
        pl_send_message(key, EM_LIMITTEXT, 1, 0);
        list_oldproc = (WNDPROC)pl_set_window_long(list, GWLP_WNDPROC, (intptr_t)list_proc);
        key_oldproc = (WNDPROC)pl_set_window_long(key, GWLP_WNDPROC, (intptr_t)key_proc);
        pl_set_focus(list);
        // FALSE tells the dialog manager to leave the focus where it was just set.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 100:
            if (HIWORD(wp) == LBN_SELCHANGE) show_key(dlg);
            return TRUE;
        case 101:
            if (HIWORD(wp) == EN_CHANGE) key_changed(dlg);
            return TRUE;
        case 105: clear_all(dlg); return TRUE;
        case 102:
        case 103:
            // Saving comes before printing, so the report shows the keys after duplicates were
            // dropped, and both need the list that end_shortcuts frees.
            save_shortcuts();
            if (LOWORD(wp) == 103) print_shortcuts();
            end_shortcuts(dlg, 1);
            return TRUE;
        case 104:
        case IDCANCEL: end_shortcuts(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int shortcutsdlg_run(HWND owner) { return (int)pl_dialog_box("SHORTCUTSDLG", owner, ShortcutsDlgProc, 0); }
