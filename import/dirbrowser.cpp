/*
 * Runs a modal folder picker that leaves its choice in the shared sel_dir. That buffer has two
 * uses in turn: dirbrowser_run passes the label's word in it, then the dialog's setup replaces the
 * word with the starting folder, which the list and drive handlers work from.
 */
#include <cstdio>

#include "import/opendlg.h"
#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {
enum { DB_LABEL = 103, DB_PATH = 100, DB_LIST = 110, DB_DRIVES = 120 };
}

intptr_t DirBrowserDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        char label[300];
        // The label must be built before projects_folder overwrites the word in sel_dir.
        snprintf(label, sizeof label, "%s &Directory:", sel_dir);
        pl_set_dlg_item_text(dlg, DB_LABEL, label);
        projects_folder(sel_dir, sizeof sel_dir);
        fill_dirlist(pl_get_dlg_item(dlg, DB_LIST), sel_dir);
        shorten_path(pl_get_dlg_item(dlg, DB_PATH), sel_dir);
        fill_drivelist(pl_get_dlg_item(dlg, DB_DRIVES), sel_dir);
        pl_set_focus(pl_get_dlg_item(dlg, DB_LIST));
        // FALSE tells the dialog manager to keep the focus just set on the list.
        return FALSE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case IDOK:
            // With the focus on the list, OK first tries to step into the selected folder; the
            // dialog ends only when step_selected returns 0.
            if (pl_get_focus() == pl_get_dlg_item(dlg, DB_LIST) && step_selected(dlg, 0, DB_LIST, DB_PATH, 0))
                return TRUE;
            set_trailslash(sel_dir, sizeof sel_dir, 0);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case IDCANCEL:
            pl_end_dialog(dlg, 0);
            return TRUE;
        case DB_LIST:
            if (code == LBN_DBLCLK) step_selected(dlg, 0, DB_LIST, DB_PATH, 0);
            return TRUE;
        case DB_DRIVES:
            if (code == CBN_SELCHANGE) drive_changed(dlg, DB_DRIVES, 0, DB_LIST, DB_PATH, 0);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

int dirbrowser_run(HWND owner, const char *word)
{
    // A null word gives a label with no word in front.
    snprintf(sel_dir, sizeof sel_dir, "%s", word ? word : "");
    return pl_dialog_box("DirBrowserDlg", owner, DirBrowserDlgProc, 0) == 1 ? 1 : 0;
}
