/*
 * Runs two modal dialogs of the installer, a folder browser and a viewer for README.TXT, with help
 * from INSTALL.HLP. browse_folder keeps the browser's state on its stack and points browse at it
 * while the dialog runs; the dialog procedure and its helpers work on that state. OK writes the
 * folder to a local buffer, which is copied to the caller once the dialog has closed. Both dialogs
 * set page_helpctx for their duration and then put the old value back.
 */
#include "install/browse.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "install/statuspanel.h"
#include "install/product.h"
#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/textfile.h"
#include "platform/window.h"

int page_helpctx;

// A context above 0 opens that topic in the help file's window1, by the "file>window" form of help
// names; 0 or less opens the contents.
void open_pagehelp(int context)
{
    std::string file = std::string(media_dir) + "INSTALL.HLP";
    if (context > 0)
        pl_help_context(install_frame, (file + ">window1").c_str(), context);
    else
        pl_help_contents(install_frame, file.c_str());
}

// ---- Folder browser ----------------------------------------------------------

namespace {
struct BROWSESTATE {
    std::string folder;               // ends in '/'
    std::vector<std::string> roots;   // of the drive list, in its order
    int drive_sel;
    char *out;
};
// Null while no browser is open. list_fixeddrives tests for that; show_folder, navigate and the
// dialog procedure take it as set.
BROWSESTATE *browse;
// The folder list's entries as the file system names them, by item data.
std::vector<std::string> listed_folders;

void show_folder(HWND dlg)
{
    shorten_path(pl_get_dlg_item(dlg, 101), browse->folder.c_str());
}

void select_first(HWND dlg)
{
    pl_send_dlg_item_message(dlg, 102, LB_SETCURSEL, 0, 0);
}

// The entry has to be looked up before list_subfolders runs, because that refills listed_folders,
// which the lookup uses. dir_step changes browse->folder in place, and the list and the shown path
// are then made anew from it.
void navigate(HWND dlg)
{
    int sel = (int)pl_send_dlg_item_message(dlg, 102, LB_GETCURSEL, 0, 0);
    if (sel < 0) return;
    dir_step(&browse->folder, folderlist_entry(pl_get_dlg_item(dlg, 102), sel, listed_folders));
    list_subfolders(pl_get_dlg_item(dlg, 102), browse->folder.c_str());
    select_first(dlg);
    show_folder(dlg);
}
}  // namespace

void list_subfolders(HWND list, const char *dir) { fill_folderlist(list, dir, &listed_folders); }

// Works with or without an open browser; the roots are kept only when there is one. If no entry
// matches path, the first is selected.
void list_fixeddrives(HWND combo, const char *path)
{
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> roots;
    int sel = 0;
    std::vector<std::string> entries = folder_drivelist(path, &roots, &sel);
    for (const std::string &e : entries) pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)e.c_str());
    // The list sorts its entries: select the one made for path by its text.
    int at = sel >= 0 && sel < (int)entries.size()
                 ? (int)pl_send_message(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entries[sel].c_str())
                 : 0;
    pl_send_message(combo, CB_SETCURSEL, at < 0 ? 0 : at, 0);
    // The combo's order may differ from that of entries, so a root is stored at the position where
    // its text is found: if D, A are listed as A, D, the root of D goes to roots[1]. BrowseDlgProc
    // can then index roots by the selection.
    if (browse) {
        // Each entry's root in the list's own order.
        browse->roots.assign(entries.size(), "");
        for (size_t i = 0; i < entries.size(); i++) {
            int pos = (int)pl_send_message(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entries[i].c_str());
            if (pos >= 0 && pos < (int)entries.size()) browse->roots[pos] = roots[i];
        }
    }
}

intptr_t BrowseDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg);
        // Starts at the first volume's root, or at "/" if there is none. The folder must be set
        // before the lists and the shown path, which are made from it.
        std::vector<PL_VOLUME> vols;
        pl_list_volumes(&vols);
        browse->folder = vols.empty() ? "/" : vols[0].root;
        show_folder(dlg);
        list_subfolders(pl_get_dlg_item(dlg, 102), browse->folder.c_str());
        list_fixeddrives(pl_get_dlg_item(dlg, 103), browse->folder.c_str());
        browse->drive_sel = (int)pl_send_dlg_item_message(dlg, 103, CB_GETCURSEL, 0, 0);
        select_first(dlg);
        pl_set_focus(pl_get_dlg_item(dlg, 102));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 102:
            if (HIWORD(wp) == LBN_DBLCLK) navigate(dlg);
            return TRUE;
        case 103:
            if (HIWORD(wp) == CBN_SELCHANGE) {
                int sel = (int)pl_send_dlg_item_message(dlg, 103, CB_GETCURSEL, 0, 0);
                // Choosing the drive already selected changes nothing, so the folder reached on it
                // is kept.
                if (sel < 0 || sel == browse->drive_sel || sel >= (int)browse->roots.size()) return TRUE;
                browse->drive_sel = sel;
                HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
                browse->folder = browse->roots[sel];
                show_folder(dlg);
                list_subfolders(pl_get_dlg_item(dlg, 102), browse->folder.c_str());
                select_first(dlg);
                pl_set_cursor(old);
            }
            return TRUE;
        case IDOK:
        case 110:
            // With the focus in the folder list, Enter opens the selected folder instead of
            // closing the dialog.
            if (pl_get_focus() == pl_get_dlg_item(dlg, 102)) {
                navigate(dlg);
                return TRUE;
            }
            {
                char path[INST_PATHLEN];
                strcpy_max(browse->folder.c_str(), path, INST_PATHLEN - 1);
                set_trailslash(path, INST_PATHLEN, 0);
                // For the root the trailing slash is the whole path, so dropping it leaves nothing
                // and "/" is put back; "/a/b/" becomes "/a/b".
                if (!path[0]) strcpy(path, "/");
                strcpy_max(path, browse->out, INST_PATHLEN - 1);
            }
            pl_end_dialog(dlg, 1);
            return TRUE;
        case 111:
            open_pagehelp(0);
            return TRUE;
        case IDCANCEL:
        case 112:
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Returns 1 with the folder in out, which must have room for INST_PATHLEN bytes, or 0 with out
// unchanged. The previous browse pointer must be restored, since st ends with this call.
int browse_folder(HWND owner, char *out)
{
    BROWSESTATE st;
    st.drive_sel = -1;
    char chosen[INST_PATHLEN] = "";
    st.out = chosen;
    BROWSESTATE *outer = browse;
    browse = &st;
    int saved = page_helpctx;
    page_helpctx = 0;
    intptr_t r = pl_dialog_box("InstallBrowserDlg", owner, BrowseDlgProc, 0);
    page_helpctx = saved;
    browse = outer;
    if (owner) pl_update_window(owner);
    if (r != 1) return 0;
    strcpy_max(chosen, out, INST_PATHLEN - 1);
    return 1;
}

// ---- README viewer -------------------------------------------------------------

namespace {
// Made when the viewer opens and kept until WM_DESTROY, as the list draws with it until then.
HFONT viewer_font;

// A 100-character buffer's lines: a longer line goes on in the next entries.
void add_readme_lines(HWND list, const std::string &data)
{
    // 99 characters leave room for the NUL in line: a text line of 250 becomes entries of 99, 99
    // and 52.
    for (const std::string &text : pl_text_lines(data, 99)) {
        char line[100];
        strcpy_max(text.c_str(), line, 99);
        strip_formfeed(line);
        pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)line);
    }
}
}  // namespace

intptr_t ViewTxtDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_window(dlg);
        pl_set_window_text(dlg, product.col[PC_TITLE]);
        LOGFONT lf = {};
        lf.lfHeight = 14;
        lf.lfWidth = 7;
        lf.lfWeight = FW_NORMAL;
        strcpy(lf.lfFaceName, "Courier New");
        viewer_font = pl_create_font_indirect(&lf);
        HWND list = pl_get_dlg_item(dlg, 100);
        pl_send_message(list, WM_SETFONT, (WPARAM)viewer_font, TRUE);
        pl_send_message(list, LB_RESETCONTENT, 0, 0);
        std::string data;
        // Without a readable README the viewer still opens, with the message as its only line.
        if (pl_read_file(std::string(media_dir) + "README.TXT", &data)) {
            add_readme_lines(list, data);
        } else {
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM) "The README.TXT file could not be opened.");
        }
        pl_set_focus(pl_get_dlg_item(dlg, 110));
        return FALSE;
    }
    case WM_PAINT:
        paint_page(dlg, 7);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 110:
        case IDOK:
        case IDCANCEL:
            pl_end_dialog(dlg, 0);
            return TRUE;
        case 102:
            open_pagehelp(800);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        if (viewer_font) pl_delete_object(viewer_font);
        viewer_font = nullptr;
        break;
    }
    return FALSE;
}

// The context 800 set here is also the one the dialog's button 102 passes to open_pagehelp, so the
// two belong together.
void view_readme(HWND owner)
{
    int saved = page_helpctx;
    page_helpctx = 800;
    pl_dialog_box("ViewTxtDlg", owner, ViewTxtDlgProc, 0);
    page_helpctx = saved;
    if (owner) pl_update_window(owner);
}
