/*
 * Runs the dialog that creates, edits and deletes roof-property templates, the ".I80" files of the
 * program folder, and that sets the default template and default scale. templates_fn makes sure a
 * DEFAULT template exists before the dialog opens. The commands put the typed name into
 * cur_template, and open_template and delete_template then work on that global. The default choice
 * lives in a stored setting, so code that refills its list must first save what the dialog shows.
 */
#include "estimate/templates.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "estimate/dlgnum.h"
#include "estimate/roofprops.h"
#include "estimate/title.h"
#include "model/folderlist.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "services/progdir.h"
#include "services/settings.h"

namespace {

enum { TP_NAME = 100, TP_OPEN = 102, TP_DELETE = 103, TP_DEFAULT = 104, TP_CLOSE = 105, TP_SCALE = 106,
       TP_SCALEPREFIX = 501 };

LRESULT name_msg(HWND dlg, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, TP_NAME, msg, wp, lp);
}

int find_name(HWND dlg, const char *name)
{
    int n = (int)name_msg(dlg, CB_GETCOUNT);
    for (int i = 0; i < n; i++) {
        char text[256] = "";
        // CB_GETLBTEXT takes no buffer size, so an entry of 256 or more characters is passed over
        // before it could overrun text.
        if ((int)name_msg(dlg, CB_GETLBTEXTLEN, (WPARAM)i) >= (int)sizeof text) continue;
        name_msg(dlg, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        if (strcasecmp(text, name) == 0) return i;
    }
    return -1;
}

void close_templatedlg(HWND dlg)
{
    // OK, Close and Cancel all come here, so leaving the dialog stores the default template and
    // scale whichever way it is left.
    save_defaulttemplate(dlg);
    char text[32] = "";
    // The size of 9 admits 8 characters and the terminator.
    pl_get_dlg_item_text(dlg, TP_SCALE, text, 9);
    double v = dlgnum_value(text, 9);
    // 0 or less would give new projects no scale or a mirrored one.
    if (v > 0.0) default_scale = v;
    else {
        error_box("WARNING: Bad Default Scale was reset.");
        default_scale = 0.125;
    }
    pl_end_dialog(dlg, 0);
}

void open_or_delete(HWND dlg, bool open)
{
    char text[256] = "";
    pl_get_dlg_item_text(dlg, TP_NAME, text, sizeof text);
    trim_blanks(text);
    // Names are stored in upper case; the list search ignores case anyway.
    for (char *c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
    bool found = text[0] && find_name(dlg, text) >= 0;
    // An empty name counts as not found, so deleting it gives this message, and the unnamed
    // warning below is reached when opening.
    if (!found && !open) {
        error_box("WARNING: Can't delete non-existent template.");
        return;
    }
    if (!text[0]) {
        error_box("WARNING: Can't create unnamed template.");
        return;
    }
    // Set before the branches, because both functions take the template from cur_template and not
    // from an argument.
    snprintf(cur_template, sizeof cur_template, "%s", text);
    if (found && open) open_template(dlg, 0);
    else if (found) delete_template(dlg);
    else open_template(dlg, 1);
}

// The template's file as it is found in the folder (any case of its name).
int template_file(const char *name, std::string *found)
{
    char file[300], path[STORE_PATHLEN];
    snprintf(file, sizeof file, "%.255s.I80", name);
    // The name is checked before a path is built from it. A refused name gives 0, the same answer
    // as a missing file.
    if (!progfile_name_ok(name, ".I80") || !prog_filepath(file, path, sizeof path)) return 0;
    return pl_find_path(path, found);
}

}  // namespace

void fill_defaulttemplate(HWND combo)
{
    fill_templatelist(combo, 1);
    select_templatename(combo);
}

void save_defaulttemplate(HWND dlg)
{
    char text[256] = "";
    pl_get_dlg_item_text(dlg, TP_DEFAULT, text, sizeof text);
    put_templatename(text);
}

void init_templatedlg(HWND dlg)
{
    HWND combo = pl_get_dlg_item(dlg, TP_NAME);
    subclass_namefield(combo, 0);
    // Matches the 256-byte buffers that read the field, terminator included.
    name_msg(dlg, CB_LIMITTEXT, 255);
    fill_templatelist(combo, 1);
    fill_defaulttemplate(pl_get_dlg_item(dlg, TP_DEFAULT));
    set_dlgnum(dlg, TP_SCALE, default_scale, 8, 6, 0);
    pl_set_dlg_item_text(dlg, TP_SCALEPREFIX, "");
    pl_set_focus(combo);
}

void open_template(HWND dlg, int isnew)
{
    roofprops_fn(dlg, 1);
    if (isnew != 1) return;
    std::string found;
    // Only a name whose file the sheet could make joins the lists.
    if (!template_file(cur_template, &found)) return;
    if (find_name(dlg, cur_template) < 0) name_msg(dlg, CB_ADDSTRING, 0, (LPARAM)cur_template);
    // Refilling selects by the stored setting, so the choice now shown is stored first; otherwise
    // the refill would drop it.
    save_defaulttemplate(dlg);
    fill_defaulttemplate(pl_get_dlg_item(dlg, TP_DEFAULT));
}

void delete_template(HWND dlg)
{
    // templates_fn and the fallback below count on a template of this name.
    if (strcasecmp(cur_template, "DEFAULT") == 0) {
        error_box("WARNING: Can't delete DEFAULT template.");
        return;
    }
    char text[300];
    snprintf(text, sizeof text, "About to Delete Template: %s", cur_template);
    int answer = pl_message_box(nullptr, text, "Delete Template", MB_OKCANCEL | MB_TASKMODAL);
    pl_update_window(dlg);
    if (answer != IDOK) return;
    std::string found;
    if (template_file(cur_template, &found) && pl_write_point()) pl_unlink(found.c_str());
    int i = find_name(dlg, cur_template);
    if (i >= 0) name_msg(dlg, CB_DELETESTRING, (WPARAM)i);
    // Clears the name field, which still shows the deleted template.
    name_msg(dlg, CB_SETCURSEL, (WPARAM)-1);
    char setting[256];
    get_templatename(setting);
    // If the deleted template was the stored default, DEFAULT takes its place; otherwise the
    // choice shown is stored. Should that name no longer be listed, the refill below selects the
    // first entry and stores it.
    if (strcasecmp(setting, cur_template) == 0) put_templatename("DEFAULT");
    else save_defaulttemplate(dlg);
    fill_defaulttemplate(pl_get_dlg_item(dlg, TP_DEFAULT));
}

intptr_t TemplateDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, init_templatedlg, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        switch (LOWORD(w)) {
        case TP_NAME:
            // A double click on a name acts like the Open button; other notifications of the box
            // need no action.
            if (HIWORD(w) == CBN_DBLCLK) open_or_delete(d, true);
            return TRUE;
        case TP_OPEN: open_or_delete(d, true); return TRUE;
        case TP_DELETE: open_or_delete(d, false); return TRUE;
        case TP_CLOSE:
        case IDOK:
        case IDCANCEL: close_templatedlg(d); return TRUE;
        default: return FALSE;
        }
    });
}

int templates_fn(HWND hwnd)
{
    std::string found;
    // Made only when missing: an edited default template is kept.
    if (!template_file("DEFAULT", &found)) {
        int fd = crt_defaultinf("DEFAULT");
        // Creating the file was the whole purpose, so the descriptor is closed at once.
        if (fd >= 0) rec_close(fd);
    }
    modal_dialog("TemplateDlg", hwnd, TemplateDlgProc, 0);
    if (hwnd) pl_update_window(hwnd);
    return 1;
}
