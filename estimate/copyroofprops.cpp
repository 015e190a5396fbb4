/*
 * Copies the roof properties of one section or template to the sections marked in a dialog.
 * copyroofprops_fn opens the dialog, whose procedure fills both lists and, on OK, calls
 * do_copyroofprops. The source list holds the sections first and the templates after them, so
 * copyroof_sections, the number of section lines, tells which kind a chosen line is. Lines are
 * turned back into records by name, and all targets change in one commit.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "estimate/marklist.h"
#include "estimate/progfiles.h"
#include "estimate/roofprops.h"
#include "estimate/templates.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "services/progdir.h"
#include "modes/prompt.h"
#include "view/redraw.h"

namespace {

enum { CR_TO = 100, CR_MARKALL = 101, CR_UNMARKALL = 102, CR_FROM = 103, CR_OK = 104, CR_CANCEL = 105 };

int copyroof_sections = 0;

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

std::string line_text(HWND dlg, int id, int i)
{
    int n = (int)send(dlg, id, LB_GETTEXTLEN, (WPARAM)i);
    // A bad index gives LB_ERR, which is negative, and so an empty string.
    if (n < 0) return std::string();
    // One extra byte takes the terminator that LB_GETTEXT writes; the resize below cuts it off
    // again.
    std::string s((size_t)n + 1, '\0');
    send(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)&s[0]);
    s.resize(strlen(s.c_str()));
    return s;
}

// A line of the lists as the section name it stands for: the root's
// display name is the PROJECT.
std::string section_of(const char *line)
{
    char label[32];
    project_label(label, sizeof label);
    return strcasecmp(line, label) == 0 ? std::string("PROJECT") : std::string(line);
}

// The first live section of that name (case ignored).
int find_live(const std::string &name, SECREC *out)
{
    for (int w = s_first_rec(out); w != -1; w = s_next_rec(out)) {
        if (out->flags & SEC_DELETED) continue;
        char shown[SEC_NAMELEN + 1];
        // Compared in the form marklist_name gives, which is also the form the lists show.
        marklist_name(out->name, shown, sizeof shown);
        if (strcasecmp(shown, name.c_str()) == 0) return 1;
    }
    return 0;
}

// The template's record; a missing file is made with the default record.
int read_template(const char *name, INFREC *out)
{
    char file[300], path[STORE_PATHLEN];
    snprintf(file, sizeof file, "%.255s.I80", name);
    std::string found;
    if (!progfile_name_ok(name, ".I80") || !prog_filepath(file, path, sizeof path)) return 0;
    int fd = pl_find_path(path, &found) ? rec_open(found.c_str()) : -1;
    // Only a missing file is replaced by a default one. A file that exists but can't be opened
    // goes on to the error message below.
    if (fd < 0 && (errno == ENOENT || !pl_file_exists(found))) {
        fd = crt_defaultinf(name);
        if (fd < 0) return 0;
        rec_close(fd);
        infrec_default(out);
        return 1;
    }
    unsigned char buf[INFREC_SIZE];
    // Anything short of a full record counts as a failure, so out is never decoded from a partial
    // read.
    int ok = fd >= 0 && rec_read_at(fd, 0, buf, INFREC_SIZE) == INFREC_SIZE;
    if (fd >= 0) rec_close(fd);
    if (ok) infrec_decode(buf, out);
    else {
        char text[400];
        snprintf(text, sizeof text, "ERROR(do_copyroofprops): Can't open %.255s.I80.", name);
        error_box(text);
    }
    return ok;
}

// An index of -1 makes LB_SETSEL act on every line.
void mark_all(HWND dlg, int on) { send(dlg, CR_TO, LB_SETSEL, (WPARAM)on, (LPARAM)-1); }

}  // namespace

int fill_copyrooflists(HWND dlg)
{
    subclass_shiftlist(pl_get_dlg_item(dlg, CR_TO));
    send(dlg, CR_TO, LB_RESETCONTENT);
    send(dlg, CR_FROM, LB_RESETCONTENT);
    int count = 0, root = 0;
    SECREC r;
    for (int w = s_first_rec(&r); w != -1; w = s_next_rec(&r)) {
        if (r.flags & SEC_DELETED) continue;
        count++;
        char name[SEC_NAMELEN + 1];
        marklist_name(r.name, name, sizeof name);
        // The first PROJECT record is held back from the sorting, to stand at the top under its
        // display label.
        if (strcmp(name, "PROJECT") == 0 && !root) {
            root = 1;
            continue;
        }
        // Finds the sorted place, ignoring case; equal names go after those already there. The
        // same index serves both lists, which keeps their section lines parallel.
        int n = (int)send(dlg, CR_TO, LB_GETCOUNT), at = 0;
        while (at < n && strcasecmp(line_text(dlg, CR_TO, at).c_str(), name) <= 0) at++;
        send(dlg, CR_TO, LB_INSERTSTRING, (WPARAM)at, (LPARAM)name);
        send(dlg, CR_FROM, LB_INSERTSTRING, (WPARAM)at, (LPARAM)name);
    }
    if (root) {
        char label[32];
        project_label(label, sizeof label);
        send(dlg, CR_TO, LB_INSERTSTRING, 0, (LPARAM)label);
        send(dlg, CR_FROM, LB_INSERTSTRING, 0, (LPARAM)label);
    }
    send(dlg, CR_TO, LB_SETCARETINDEX, 0, 0);
    // Added after all sections, so that an index below count is always a section. LB_ADDSTRING
    // appends only in a list box without the LBS_SORT style.
    for (const std::string &t : progfile_names(".I80")) {
        std::string line = "(T) " + t;
        send(dlg, CR_FROM, LB_ADDSTRING, 0, (LPARAM)line.c_str());
    }
    send(dlg, CR_FROM, LB_SETCURSEL, 0);
    return count;
}

void do_copyroofprops(HWND dlg, int nsections)
{
    int i = (int)send(dlg, CR_FROM, LB_GETCURSEL);
    if (i < 0) return;
    std::string line = line_text(dlg, CR_FROM, i);
    bool section = i < nsections;
    // Cuts the four characters of "(T) ", so "(T) Flat" gives "Flat"; a shorter line gives an
    // empty name.
    std::string name = section ? section_of(line.c_str()) : line.substr(line.size() > 4 ? 4 : line.size());
    char text[400];
    snprintf(text, sizeof text, section ? "About to copy Section %.255s Roof Properties to selected sections."
                                        : "About to copy Template %.255s Roof Properties to selected sections.",
             section ? line.c_str() : name.c_str());
    if (pl_message_box(nullptr, text, "Copy Roof Properties", MB_OKCANCEL | MB_TASKMODAL) != IDOK) return;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    INFREC source;
    SECREC rec;
    // The source is read once, before the commit begins, so a source that is also marked as a
    // target doesn't affect the others.
    int have = section ? find_live(name, &rec) && i_get_rec(rec.infindex, &source) == INFREC_SIZE
                       : read_template(name.c_str(), &source);
    int n = (int)send(dlg, CR_TO, LB_GETSELCOUNT);
    if (have && n > 0) {
        std::vector<int> marked((size_t)n);
        // LB_GETSELITEMS returns how many indexes it stored, and the loop below goes by that
        // number.
        n = (int)send(dlg, CR_TO, LB_GETSELITEMS, (WPARAM)n, (LPARAM)marked.data());
        static const COMMITFILE files[] = {{"FILE00.I80", COMMIT_RECORDS}, {"FILE00.S80", COMMIT_RECORDS}};
        if (commit_begin("Copy Roof Properties", files, 2)) {
            int ok = 1;
            // The first failed copy stops the loop and cancels the commit for all targets. A line
            // whose section is no longer found is passed over without failing.
            for (int k = 0; ok && k < n; k++)
                if (find_live(section_of(line_text(dlg, CR_TO, marked[(size_t)k]).c_str()), &rec))
                    ok = copy_roofprops_to(&source, &rec);
            if (ok) commit_end();
            else commit_cancel();
        }
    }
    pl_set_cursor(cursor);
}

intptr_t ChngDfltsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        center_dialog(dlg);
        copyroof_sections = fill_copyrooflists(dlg);
        pl_set_focus(pl_get_dlg_item(dlg, CR_TO));
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case CR_MARKALL: mark_all(dlg, 1); return TRUE;
        case CR_UNMARKALL: mark_all(dlg, 0); return TRUE;
        case CR_OK:
        case IDOK:
            do_copyroofprops(dlg, copyroof_sections);
            // The dialog closes with IDOK even when the user declines the confirmation or the copy
            // fails, so the caller's redraw follows in those cases too.
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        case CR_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

int copyroofprops_fn(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    intptr_t r = modal_dialog("ChngDfltsDlg", hwnd, ChngDfltsDlgProc, 0);
    if (hwnd) pl_update_window(hwnd);
    prompt_set("");
    if (r == IDOK) request_redraw(0, 0);
    return 1;
}
