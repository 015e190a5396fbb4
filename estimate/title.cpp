/*
 * Shows and applies the title dialog: scale, three header values and comments, for a new project
 * or the open one. title_fn checks for an open project or presets the new-project values, then
 * runs the dialog. init_titledlg fills the fields and remembers what it read, and apply_titledlg
 * compares with that to leave untouched values alone. For an open project the scale goes into its
 * record, while for a new one the scale and template are left in newproj_scale and cur_template.
 */
#include "estimate/title.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "estimate/dlgnum.h"
#include "estimate/progfiles.h"
#include "estimate/roofprops.h"
#include "estimate/rpttext.h"
#include "estimate/summrep.h"
#include "model/header.h"
#include "model/lengthtext.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/redraw.h"

// Inches per foot as text, for the project about to be made.
char newproj_scale[32] = "0.125";

// Optional hooks, tested for null before use.
int (*title_rescaleplan_hook)(HWND owner, double old_inverse) = nullptr;
int (*title_defheader_hook)() = nullptr;

namespace {

enum {
    TD_SCALE = 100, TD_PROJECT = 101, TD_ADDRESS = 102, TD_ARCHITECT = 103, TD_OK = 104, TD_CANCEL = 105,
    TD_TPLLABEL = 106, TD_TEMPLATE = 107, TD_COMMENTS = 110, TD_PRINT = 111, TD_SCALEPREFIX = 501
};
enum { TITLE_VALUELEN = 29, NEWPROJ_SCALELEN = 11 };

// The dialog is modal: one of it at a time.
int title_existing = 1;
// Negative when the comments could not be read, 0 when there is no file, positive when they were
// loaded.
int comments_state = 0;      // what load_comments gave
char title_values[3][40];    // as read, to leave unedited long values alone

// Inches per foot of the open project; 0 for a stored 0.
double project_inperft()
{
    INFREC rec;
    // An unreadable record also gives 0. The record holds the inverse of the value shown: a stored
    // 8 is 0.125 inches per foot.
    if (i_get_rec(0, &rec) != INFREC_SIZE || rec.scale == 0.0f) return 0.0;
    return 1.0 / rec.scale;
}

// The scale a new project gets without a dialog answer: the default scale.
void preset_newproject()
{
    if (default_scale > 0.0) ini_realtext(default_scale, newproj_scale, NEWPROJ_SCALELEN + 1);
    else snprintf(newproj_scale, sizeof newproj_scale, "0.125");
    char name[256];
    get_templatename(name);
    // A name that cannot be a template file leaves cur_template as it was.
    if (progfile_name_ok(name, ".I80")) snprintf(cur_template, sizeof cur_template, "%s", name);
}

void init_titleheader()
{
    if (open_storefile(proj_name, 4, 0) < 0) return;
    // An index of -1 marks a header without entries; the hook, if set, gets to supply defaults
    // while the file is open.
    if (hdr_lastindex == -1 && title_defheader_hook) title_defheader_hook();
    close_storefile(4);
}

std::string dlg_text(HWND dlg, int id)
{
    HWND c = pl_get_dlg_item(dlg, id);
    int n = c ? pl_get_window_text_length(c) : 0;
    // One character more than the text, for the terminator; the resize below cuts back to what was
    // really copied. A missing control gives an empty string.
    std::string s((size_t)n + 1, '\0');
    n = c ? pl_get_window_text(c, &s[0], n + 1) : 0;
    s.resize((size_t)(n > 0 ? n : 0));
    return s;
}

}  // namespace

void fill_templatelist(HWND box, int combo) { fill_namebox(box, combo, progfile_names(".I80")); }

void select_templatename(HWND combo)
{
    char name[256];
    get_templatename(name);
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[256] = "";
        // The message copies without a size limit, so entries too long for text are skipped.
        if ((int)pl_send_message(combo, CB_GETLBTEXTLEN, (WPARAM)i, 0) >= (int)sizeof text) continue;
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        if (strcasecmp(text, name) == 0) {
            pl_send_message(combo, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    // An empty box leaves the stored setting alone.
    if (n <= 0) return;
    // The stored name is not listed, so the first entry is selected and also written to the
    // setting. Filling a list can therefore change the default template.
    pl_send_message(combo, CB_SETCURSEL, 0, 0);
    char first[256] = "";
    if ((int)pl_send_message(combo, CB_GETLBTEXTLEN, 0, 0) < (int)sizeof first) {
        pl_send_message(combo, CB_GETLBTEXT, 0, (LPARAM)first);
        put_templatename(first);
    }
}

void init_titledlg(HWND dlg, int existing)
{
    pl_set_dlg_item_text(dlg, TD_SCALEPREFIX, "");
    // Has to come before the header values are read below, so that supplied defaults show.
    init_titleheader();
    double value;
    if (existing == 1) {
        pl_show_window(pl_get_dlg_item(dlg, TD_TPLLABEL), SW_HIDE);
        pl_show_window(pl_get_dlg_item(dlg, TD_TEMPLATE), SW_HIDE);
        value = project_inperft();
    } else {
        // A new project has to be answered with OK or Print; TitleDlgProc ignores Cancel for it as
        // well.
        pl_enable_window(pl_get_dlg_item(dlg, TD_CANCEL), FALSE);
        value = default_scale;
        HWND list = pl_get_dlg_item(dlg, TD_TEMPLATE);
        fill_templatelist(list, 1);
        select_templatename(list);
    }
    set_dlgnum(dlg, TD_SCALE, value, 8, 6, 1);
    for (int i = 0; i < 3; i++) {
        // The three fields have consecutive ids, in the order of header values 0 to 2.
        pl_send_dlg_item_message(dlg, TD_PROJECT + i, EM_LIMITTEXT, TITLE_VALUELEN, 0);
        get_hdrvalue(i, title_values[i]);
        pl_set_dlg_item_text(dlg, TD_PROJECT + i, title_values[i]);
    }
    std::string comments;
    comments_state = load_comments(&comments);
    pl_set_dlg_item_text(dlg, TD_COMMENTS, comments.c_str());
}

void apply_titledlg(HWND dlg, int existing)
{
    char text[32] = "";
    // Reads at most 8 characters; the rest of the buffer is room for the evaluated text.
    pl_get_dlg_item_text(dlg, TD_SCALE, text, 9);
    eval_lengthtext(text, 29);
    double value = parse_length(text);
    // A scale of 0 or less would divide by zero or mirror the drawing.
    if (existing == 1) {
        INFREC rec;
        if (i_get_rec(0, &rec) == INFREC_SIZE) {
            // Stored as the inverse: 0.125 inches per foot becomes 8.0, which is also the value
            // used after a bad entry.
            if (value > 0.0) rec.scale = (float)(1.0 / value);
            else {
                error_box("WARNING: Bad Scale was reset.");
                rec.scale = 8.0f;
            }
            i_put_rec(0, &rec);
            set_dpsqr();
        }
    } else {
        if (value > 0.0) snprintf(newproj_scale, NEWPROJ_SCALELEN + 1, "%s", text);
        else {
            error_box("WARNING: Bad Scale was reset.");
            snprintf(newproj_scale, sizeof newproj_scale, "0.125");
        }
        // An empty or unusable name keeps the template set by preset_newproject.
        std::string name = dlg_text(dlg, TD_TEMPLATE);
        if (!name.empty() && progfile_name_ok(name.c_str(), ".I80"))
            snprintf(cur_template, sizeof cur_template, "%s", name.c_str());
    }
    for (int i = 0; i < 3; i++) {
        std::string v = dlg_text(dlg, TD_PROJECT + i);
        // A longer value the field cut on showing stays as it is unless edited.
        std::string was = title_values[i];
        // For a stored value of 35 characters, both the full text and its first 29 count as
        // unedited.
        if (v == was || v == was.substr(0, TITLE_VALUELEN)) continue;
        put_hdrvalue(i, v.substr(0, TITLE_VALUELEN).c_str());
    }
    // A comments file that is there but could not be read is not overwritten.
    // No comments and no file: nothing to save, no empty file made.
    std::string comments = dlg_text(dlg, TD_COMMENTS);
    // Where a file was loaded, emptied comments are saved too, so that clearing them takes effect.
    if (comments_state > 0 || (comments_state == 0 && !comments.empty())) save_comments(comments);
}

intptr_t TitleDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Kept because later messages do not bring the parameter again.
        title_existing = (int)lp;
        center_dialog(dlg);
        init_titledlg(dlg, title_existing);
        pl_set_focus(pl_get_dlg_item(dlg, TD_SCALE));
        // FALSE keeps the focus just set; TRUE would let the system choose the first control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case TD_CANCEL:
        case IDCANCEL:
            if (title_existing == 1) pl_end_dialog(dlg, 0);
            return TRUE;
        case TD_OK:
        case IDOK:
            apply_titledlg(dlg, title_existing);
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case TD_PRINT:
            // Applied before printing, so that the printout shows what was just entered.
            apply_titledlg(dlg, title_existing);
            print_titleinfo(title_existing);
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int title_fn(HWND owner, int existing)
{
    if (existing == 1 && !proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    // Must come before the dialog, whose answers replace these values where they are usable.
    if (existing != 1) preset_newproject();
    // Taken before the dialog can change the record, for the hook and the comparison below.
    double old = existing == 1 ? project_inperft() : 0.0;
    modal_dialog("TitleDlg", owner, TitleDlgProc, (LPARAM)existing);
    if (owner) pl_update_window(owner);
    if (existing != 1) return 1;
    // A nonzero answer from the hook ends the work here, without the redraw below.
    if (title_rescaleplan_hook && title_rescaleplan_hook(owner, old)) return 1;
    // Both values derive from the same stored number, so an unchanged scale compares equal and
    // causes no redraw.
    if (project_inperft() != old) request_redraw(0, 0);
    return 1;
}
