// "ProjSearchDlg": the search's settings, its results and its status line; the
// walk itself runs on the main window's idle notifications (dosearch).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "import/opendlg.h"
#include "import/previewwnd.h"
#include "project/projopen.h"
#include "project/search.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"

// Runs the modal project search dialog and shows what the search finds. The controls are filled
// from the saved settings when the dialog opens and read back only when a search is started. From
// then on the search reports through searchdlg_clear, searchdlg_found and searchdlg_status, which
// do nothing while searchdlg is null. The list shows readable names, and each item's data is an
// index into found_paths, where the real path is kept. Opening a result leaves it in sel_dir and
// sel_name, from where search_project has it opened.
HWND searchdlg = nullptr;

namespace {
// The results as the file system names them, by the list's item data.
std::vector<std::string> found_paths;

enum {
    ID_TEXT = 100, ID_DONAME = 101, ID_DOHDRVALS = 102, ID_DOHDRNOTES = 103, ID_DOCOMMENTS = 104,
    ID_FOLDER = 105, ID_SUBDIRS = 106, ID_BROWSE = 107, ID_RESULTS = 108, ID_STATUS = 109, ID_SEARCH = 110,
    ID_OPEN = 111, ID_CANCEL = 112, ID_PREVIEW = 113,
};

void check(HWND dlg, int id, int on) { pl_check_dlg_button(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }
int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }

void fill_searchdlg(HWND dlg)
{
    // The limit is one less than the buffer, 79 characters for search_string, so the text read
    // back later fits with its terminator.
    pl_send_dlg_item_message(dlg, ID_TEXT, EM_LIMITTEXT, sizeof search_string - 1, 0);
    pl_set_dlg_item_text(dlg, ID_TEXT, search_string);
    // Selects the whole old text, so typing replaces it.
    pl_send_dlg_item_message(dlg, ID_TEXT, EM_SETSEL, 0, -1);
    check(dlg, ID_DONAME, search_doname);
    check(dlg, ID_DOHDRVALS, search_dohdrvals);
    check(dlg, ID_DOHDRNOTES, search_dohdrnotes);
    check(dlg, ID_DOCOMMENTS, search_doprojcomments);
    pl_send_dlg_item_message(dlg, ID_FOLDER, EM_LIMITTEXT, sizeof search_path - 1, 0);
    pl_set_dlg_item_name(dlg, ID_FOLDER, search_path);
    check(dlg, ID_SUBDIRS, search_dosubdirs);
    pl_send_dlg_item_message(dlg, ID_RESULTS, LB_RESETCONTENT, 0, 0);
    found_paths.clear();
    check(dlg, ID_PREVIEW, preview_show);
    pl_set_dlg_item_text(dlg, ID_STATUS, "");
}

// Copies the controls into the settings that the walk reads while it runs. It is called only when
// no search is running, so edits made during a search count from the next one. Edits made without
// starting a search are dropped when the dialog closes.
void read_searchdlg(HWND dlg)
{
    pl_get_dlg_item_text(dlg, ID_TEXT, search_string, sizeof search_string);
    search_doname = checked(dlg, ID_DONAME);
    search_dohdrvals = checked(dlg, ID_DOHDRVALS);
    search_dohdrnotes = checked(dlg, ID_DOHDRNOTES);
    search_doprojcomments = checked(dlg, ID_DOCOMMENTS);
    // The loop below stops at one character, so "/jobs//" becomes "/jobs" while the root "/" stays
    // as it is.
    snprintf(search_path, sizeof search_path, "%s", pl_get_dlg_item_name(dlg, ID_FOLDER).c_str());
    // kept as typed, without trailing separators
    size_t n = strlen(search_path);
    while (n > 1 && (search_path[n - 1] == '/' || search_path[n - 1] == '\\')) search_path[--n] = '\0';
    search_dosubdirs = checked(dlg, ID_SUBDIRS);
}

// The selected result split into sel_dir (with its '/') and sel_name.
int take_selection(HWND dlg)
{
    LRESULT i = pl_send_dlg_item_message(dlg, ID_RESULTS, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative value when nothing is selected.
    if (i < 0) return 0;
    size_t k = (size_t)pl_send_dlg_item_message(dlg, ID_RESULTS, LB_GETITEMDATA, i, 0);
    // Also catches a failed LB_GETITEMDATA, whose -1 becomes a huge index.
    if (k >= found_paths.size()) return 0;
    const char *path = found_paths[k].c_str();
    const char *slash = strrchr(path, '/');
    if (!slash) return 0;
    // The length includes the slash: "/jobs/ABC" gives "/jobs/" here and "ABC" below.
    snprintf(sel_dir, sizeof sel_dir, "%.*s", int(slash - path + 1), path);
    snprintf(sel_name, sizeof sel_name, "%s", slash + 1);
    return 1;
}

void close_search(HWND dlg, int result)
{
    // Must come before searchdlg is cleared, because stop_search still writes its final status
    // through it.
    if (ret_searching()) stop_search();
    searchdlg = nullptr;
    destroy_previewwindow();
    pl_end_dialog(dlg, result);
}

// The preview follows the selected result (none: an empty preview).
void preview_selection(HWND dlg)
{
    if (!previewwindow()) return;
    char dir[260] = "", name[260] = "";
    // take_selection writes to sel_dir and sel_name, so both are saved here and put back below.
    // Looking at a preview thus does not change the chosen project.
    std::string keep_dir = sel_dir, keep_name = sel_name;
    if (take_selection(dlg)) {
        snprintf(dir, sizeof dir, "%s", sel_dir);
        snprintf(name, sizeof name, "%s", sel_name);
    }
    snprintf(sel_dir, sizeof sel_dir, "%s", keep_dir.c_str());
    snprintf(sel_name, sizeof sel_name, "%s", keep_name.c_str());
    preview_load(dir, name);
}

}  // namespace

// Called from the first step of a new search, not from start_search, so the old results stay
// visible until then.
void searchdlg_clear()
{
    if (!searchdlg) return;
    pl_send_dlg_item_message(searchdlg, ID_RESULTS, LB_RESETCONTENT, 0, 0);
    found_paths.clear();
    if (previewwindow()) preview_load("", "");
}

void searchdlg_found(const char *path)
{
    if (!searchdlg) return;
    LRESULT at = pl_send_dlg_item_message(searchdlg, ID_RESULTS, LB_ADDSTRING, 0, (LPARAM)pl_shown_name(path).c_str());
    // A path whose list item could not be added is not stored either.
    if (at < 0) return;
    // The data is the index the path gets in the next line, so the third result carries 2. It
    // stays right wherever the list box places the item.
    pl_send_dlg_item_message(searchdlg, ID_RESULTS, LB_SETITEMDATA, at, (LPARAM)found_paths.size());
    found_paths.push_back(path);
}

void searchdlg_status(const char *text, int searching)
{
    if (!searchdlg) return;
    pl_set_dlg_item_text(searchdlg, ID_STATUS, text);
    pl_set_dlg_item_text(searchdlg, ID_SEARCH, searching ? "&Stop" : "&Search");
}

// The first test keeps a null handle from matching when no search dialog is open.
int is_searchdlg(HWND dialog) { return dialog && dialog == searchdlg ? 1 : 0; }

namespace {

// Of file scope: the installer has a dialog procedure of this name too.
intptr_t SearchDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Set before anything else, since stop_search and the later callbacks address the dialog
        // through it.
        searchdlg = dlg;
        if (ret_searching()) stop_search();
        center_dialog(dlg);
        fill_searchdlg(dlg);
        if (preview_show) create_previewwindow(dlg, ID_PREVIEW);
        pl_set_focus(pl_get_dlg_item(dlg, ID_TEXT));
        // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
        return FALSE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case ID_SEARCH:
        case IDOK:
            if (ret_searching()) {
                stop_search();
            } else {
                // Has to precede the search, which takes its text, folder and options from these
                // settings. start_search only marks the search as running; the walk itself is done
                // by later dosearch calls.
                read_searchdlg(dlg);
                start_search();
            }
            return TRUE;
        case ID_BROWSE:
            if (dirbrowser_run(dlg, "Search For Project")) pl_set_dlg_item_name(dlg, ID_FOLDER, sel_dir);
            return TRUE;
        case ID_RESULTS:
            if (code == LBN_DBLCLK) pl_send_message(dlg, WM_COMMAND, ID_OPEN, 0);
            if (code == LBN_SELCHANGE) preview_selection(dlg);
            return TRUE;
        case ID_OPEN:
            // Without a usable selection the dialog simply stays open.
            if (!take_selection(dlg)) return TRUE;
            close_search(dlg, 1);
            return TRUE;
        case ID_PREVIEW:
            if (code != BN_CLICKED) return TRUE;
            // Takes effect at once, unlike the search settings, which wait for a search to start.
            preview_show = checked(dlg, ID_PREVIEW);
            if (preview_show) {
                create_previewwindow(dlg, ID_PREVIEW);
                preview_selection(dlg);
            } else {
                destroy_previewwindow();
            }
            return TRUE;
        case ID_CANCEL:
        case IDCANCEL:
            close_search(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

}  // namespace

intptr_t searchdlg_run(HWND owner) { return modal_dialog("ProjSearchDlg", owner, SearchDlgProc, 0); }

int search_project(HWND owner)
{
    // Any result other than 1, such as a cancel, opens nothing. With ask 0, open_project uses the
    // sel_dir and sel_name filled by take_selection.
    if (searchdlg_run(owner) != 1) return 0;
    return open_project(owner, 0);
}
