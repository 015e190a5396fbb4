// The sub-dialogs of the Settings hub that hold texts: the folders, and the
// date and time patterns.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "estimate/timedate.h"
#include "import/opendlg.h"
#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/filecmds.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"

namespace {
// One line of the dialog: the ids of its check box, edit and Browse button, the word handed to the
// folder browser, and pointers to the settings the line edits. The row owns nothing; use and path
// point at the global settings, so writing through them changes the program's settings at once.
struct DIRROW {
    int check, edit, browse;
    const char *word;
    int *use;
    char *path;
};

// Every loop over the rows works from this table, so a new folder needs only an entry here and its
// three controls. The ids must stay clear of 109 to 113 and 117, which the dialog handles
// separately.
const DIRROW dir_rows[] = {
    {100, 101, 102, "Initial Projects", &projects_usepath, projects_path},
    {103, 104, 105, ".DXF File Export", &export_usepath, export_path},
    {106, 107, 108, ".DXF File Import", &import_usepath, import_path},
    {118, 119, 120, "Plan File Export", &exporttiff_usepath, exporttiff_path},
    {114, 115, 116, "Plan File Import", &plan_usepath, plan_path},
};
// Longest path in characters, without the NUL; local buffers therefore add one.
const int PATH_SIZE = 259;

// The check box itself stays enabled, so that a row switched off can be switched on again. The
// text of a disabled edit is kept.
void enable_row(HWND dlg, const DIRROW &r, int on)
{
    pl_enable_window(pl_get_dlg_item(dlg, r.edit), on);
    pl_enable_window(pl_get_dlg_item(dlg, r.browse), on);
}

void show_row(HWND dlg, const DIRROW &r, int use, const char *path)
{
    // Only the value 1 counts as on; any other value shows the row unchecked and greyed.
    pl_check_dlg_button(dlg, r.check, use == 1 ? BST_CHECKED : BST_UNCHECKED);
    pl_set_dlg_item_name(dlg, r.edit, path);
    enable_row(dlg, r, use == 1);
}

// Stored as typed, without trailing separators (a case-sensitive system:
// never upper-cased), named as the file system names it.
void store_path(HWND dlg, int id, char *path)
{
    // The text is finished in a local copy, so path receives only the trimmed form. At most 258
    // characters and the NUL are written to it, so a destination needs at least 259 bytes.
    char text[PATH_SIZE + 1] = "";
    snprintf(text, sizeof text, "%s", pl_get_dlg_item_name(dlg, id).c_str());
    set_trailslash(text, sizeof text, 0);
    snprintf(path, PATH_SIZE, "%s", text);
}

// sel_dir is read only after the browser reports a choice; otherwise the edit keeps what it had.
void browse(HWND dlg, int edit, const char *word)
{
    if (dirbrowser_run(dlg, word)) pl_set_dlg_item_name(dlg, edit, sel_dir);
}

// Changes the controls only. The settings stay as they are until OK stores them, so Cancel after
// this button still keeps the old folders.
void default_rows(HWND dlg)
{
    char folder[PATH_SIZE + 1];
    snprintf(folder, sizeof folder, "%s", prog_dir);
    set_trailslash(folder, sizeof folder, 0);
    // Each row gets the program folder and is switched off, which also greys its edit and Browse
    // button.
    for (const DIRROW &r : dir_rows) show_row(dlg, r, 0, folder);
    pl_set_dlg_item_text(dlg, 117, "PLN");
    pl_set_dlg_item_name(dlg, 109, default_backup_folder());
}

void store_extension(HWND dlg)
{
    char text[256] = "";
    pl_get_dlg_item_text(dlg, 117, text, sizeof text);
    // An empty text or one with a wildcard is refused, and the return comes before the copy, so
    // plan_userextension keeps its former value.
    if (!text[0] || strchr(text, '*') || strchr(text, '?')) {
        error_box("WARNING: Bad user-defined plan file extension was reset.");
        return;
    }
    // Typed "pln" is stored as "PLN". The cast matters: toupper is undefined for the negative
    // values a plain char can take.
    for (char *p = text; *p; p++) *p = (char)toupper((unsigned char)*p);
    snprintf(plan_userextension, sizeof plan_userextension, "%s", text);
}
}  // namespace

// The controls hold the working state and the globals change only on OK. The dialog ends with 1
// for OK and 0 for Cancel or Esc.
intptr_t DirectoriesDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        for (const DIRROW &r : dir_rows) {
            pl_send_message(pl_get_dlg_item(dlg, r.edit), EM_LIMITTEXT, PATH_SIZE, 0);
            show_row(dlg, r, *r.use, r.path);
        }
        pl_send_message(pl_get_dlg_item(dlg, 117), EM_LIMITTEXT, 255, 0);
        pl_set_dlg_item_text(dlg, 117, plan_userextension);
        pl_send_message(pl_get_dlg_item(dlg, 109), EM_LIMITTEXT, PATH_SIZE, 0);
        pl_set_dlg_item_name(dlg, 109, kvbkup);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp);
        // Row controls are matched by table before the fixed ids. Notifications from a row's edit
        // match neither id and fall through to FALSE.
        for (const DIRROW &r : dir_rows) {
            if (id == r.check) {
                enable_row(dlg, r, pl_is_dlg_button_checked(dlg, r.check));
                return TRUE;
            }
            if (id == r.browse) {
                browse(dlg, r.edit, r.word);
                return TRUE;
            }
        }
        switch (id) {
        case 110: browse(dlg, 109, "Backup"); return TRUE;
        case 113: default_rows(dlg); return TRUE;
        case 111:
            // Paths of unchecked rows are stored too, so a folder is remembered while its use is
            // off.
            for (const DIRROW &r : dir_rows) {
                *r.use = pl_is_dlg_button_checked(dlg, r.check) ? 1 : 0;
                store_path(dlg, r.edit, r.path);
            }
            store_path(dlg, 109, kvbkup);
            // A refused extension only warns: the folders above are already stored and the dialog
            // still ends with 1.
            store_extension(dlg);
            pl_end_dialog(dlg, 1);
            return TRUE;
        case 112:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    }
    default: return FALSE;
    }
}

namespace {
const char *const report_patterns[] = {"yyyy/MM/dd HH:mm.ss", "d/M/yy h:mm z", "dd/MM/yy hh:mm z", "d/M/yy H:mm",
                                       "d/M/yy HH:mm"};
const char *const time_patterns[] = {"h:mm z", "hh:mm z", "h:mm:ss z", "hh:mm:ss z", "H:mm",
                                     "HH:mm",  "H:mm:ss", "HH:mm:ss",   "HH:mm.ss"};
const char *const date_patterns[] = {"yyyy/MM/dd", "d/M/yy", "dd/MM/yy", "dd/MM/yyyy", "yyyy-MM-dd", "yy-MM-dd",
                                     "M/dd/yy"};

// n must equal the length of texts, which the callers pass as a literal. The current pattern is
// set last, as window text, so one that is not in the list is shown as well.
void fill_patterns(HWND dlg, int id, const char *const *texts, int n, const char *current)
{
    HWND c = pl_get_dlg_item(dlg, id);
    for (int i = 0; i < n; i++) pl_send_message(c, CB_ADDSTRING, 0, (LPARAM)texts[i]);
    pl_send_message(c, CB_LIMITTEXT, 80, 0);
    pl_set_window_text(c, current);
}

// The box's text, or the entry just chosen (the text follows the choice
// only after the notification).
void pattern_of(HWND dlg, int id, int chosen, char *out, int size)
{
    HWND c = pl_get_dlg_item(dlg, id);
    // CB_GETCURSEL gives a negative number when no entry is selected, and then the box's text is
    // read instead. CB_GETLBTEXT takes no buffer size, so each list entry must fit the caller's 81
    // bytes.
    int sel = (int)pl_send_message(c, CB_GETCURSEL, 0, 0);
    out[0] = 0;
    if (chosen && sel >= 0)
        pl_send_message(c, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)out);
    else
        pl_get_window_text(c, out, size);
}

// chosen_id names the box whose list choice was just made; 0 means that all three are read from
// their text.
void show_samples(HWND dlg, int chosen_id)
{
    char report[81], date[81], time[81], a[81], b[81], line[170];
    pattern_of(dlg, 102, chosen_id == 102, report, sizeof report);
    pattern_of(dlg, 104, chosen_id == 104, date, sizeof date);
    pattern_of(dlg, 103, chosen_id == 103, time, sizeof time);
    expand_tdformat(report, a, 81);
    pl_set_dlg_item_text(dlg, 105, a);
    expand_tdformat(date, a, 81);
    expand_tdformat(time, b, 81);
    // Two expansions of at most 80 characters, a blank and the NUL need 162 bytes, which line
    // holds. Buffer a can be used again here because the report sample has already gone to its
    // control.
    snprintf(line, sizeof line, "%s %s", a, b);
    pl_set_dlg_item_text(dlg, 106, line);
}
}  // namespace

intptr_t TimeDateSettingsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        init_timedate();
        fill_patterns(dlg, 102, report_patterns, 5, tdformat_report);
        fill_patterns(dlg, 103, time_patterns, 9, tdformat_plot_time);
        fill_patterns(dlg, 104, date_patterns, 7, tdformat_plot_date);
        show_samples(dlg, 0);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        if (id >= 102 && id <= 104) {
            // Only a list choice passes its id on. After CBN_EDITCHANGE the box's text is already
            // the new one and is read directly.
            if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) show_samples(dlg, code == CBN_SELCHANGE ? id : 0);
            return TRUE;
        }
        if (id == 100) {
            // The patterns are stored as typed, without a check against the lists.
            pl_get_window_text(pl_get_dlg_item(dlg, 102), tdformat_report, sizeof tdformat_report);
            pl_get_window_text(pl_get_dlg_item(dlg, 103), tdformat_plot_time, sizeof tdformat_plot_time);
            pl_get_window_text(pl_get_dlg_item(dlg, 104), tdformat_plot_date, sizeof tdformat_plot_date);
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        if (id == 101 || id == IDCANCEL) {
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    default: return FALSE;
    }
}
