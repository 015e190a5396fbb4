// Erasing roof sections: the current one, or several chosen ones, each
// with every section inside it, as one undo step.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "edit/erase.h"
#include "edit/sectguards.h"
#include "edit/secttype.h"
#include "edit/undodraw.h"
#include "model/hlplist.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/multisect.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/redraw.h"

namespace {

// The step being gathered by the running command; null outside one.
UNDO_SECTS *erase_rec;

// Only names the program makes: "FILE" and two or three digits.
bool sectfile_nameok(const char *file)
{
    size_t n = strlen(file);
    // FILE07 and file123 pass; FILE1 is too short and FILE12A has a letter among the digits. The
    // test matters because the name goes into the paths of files that are removed.
    if ((n != 6 && n != 7) || strncasecmp(file, "FILE", 4) != 0) return false;
    for (size_t i = 4; i < n; i++)
        if (!isdigit((unsigned char)file[i])) return false;
    return true;
}

// The section's own files, found whatever their case; missing ones are
// no failure.
void remove_sectfiles(const char *file)
{
    for (const char *ext : {".R80", ".T80", ".C80"}) {
        char fname[40], path[STORE_PATHLEN];
        snprintf(fname, sizeof fname, "%s%s", file, ext);
        for (char *c = fname; *c; c++) *c = (char)toupper((unsigned char)*c);
        std::string found;
        if (!proj_filepath(fname, path, sizeof path) || !pl_find_path(path, &found)) continue;
        rec_remove(found.c_str());
    }
}

// Makes the first record, the root, the current section. Item and cricket numbers belong to the
// section just left, so they are cleared after the switch; with no record to read nothing changes.
void root_current()
{
    SECREC root;
    if (s_first_rec(&root) == -1) return;
    enter_sect(1, root.file);
    cur_area = -1;
    cur_cricket = -1;
    crik_cache_valid = 0;
    giline_setsection(root.name);
}

// The live section carrying the name (case ignored): 1 with its record,
// -1 when it is the root, 0 when no section carries it.
int named_section(const char *name, SECREC *out)
{
    SECREC r;
    if (s_first_rec(&r) == -1) return 0;
    // The first record is the root and is compared before the others, so a name it shares with
    // another section is taken as the root's.
    if (strcasecmp(r.name, name) == 0) {
        *out = r;
        return -1;
    }
    for (int ok = s_next_rec(&r); ok != -1; ok = s_next_rec(&r))
        if (strcasecmp(r.name, name) == 0) {
            *out = r;
            return 1;
        }
    return 0;
}

// Takes the record by value, as the walk overwrites it with each child. Names alone are returned,
// so callers may delete records while going through them, and sec_count() bounds the walk if
// sibling links form a ring.
std::vector<std::string> children_of(SECREC rec)
{
    std::vector<std::string> out;
    for (int r = s_first_child(&rec); r == SECREC_SIZE && (int)out.size() < sec_count(); r = s_next_sibling(&rec))
        out.push_back(rec.name);
    return out;
}

bool shape_exists(const char *file)
{
    char fname[40], path[STORE_PATHLEN];
    snprintf(fname, sizeof fname, "%s.R80", file);
    for (char *c = fname; *c; c++) *c = (char)toupper((unsigned char)*c);
    return proj_filepath(fname, path, sizeof path) && pl_file_exists(path);
}

// Before anything is erased, the shape files of the named section and of
// every section inside it go into the gathered step, parent first, each
// once; 0 when a copy failed (after its message).
int snap_erased(const char *name, int *budget)
{
    SECREC rec;
    // The budget is shared by the whole recursion and falls by one a visit: with sec_count() at 5
    // it starts at 6, and a section with two childless children uses 3. A spent budget, an unknown
    // name or the root is no failure here and gives 1.
    if ((*budget)-- <= 0 || named_section(name, &rec) != 1) return 1;
    UNDO_SECTS *u = erase_rec;
    bool listed = false;
    for (int k = 0; k < u->n; k++) listed = listed || strcmp(u->files[k], rec.file) == 0;
    if (!listed && u->n < UNDO_MAXSECTS && sectfile_nameok(rec.file) && shape_exists(rec.file)) {
        int k = u->n;
        if (!snap_sectshape(rec.file, u->shp[k])) return 0;
        snprintf(u->files[k], UNDO_FILELEN, "%s", rec.file);
        snprintf(u->names[k], UNDO_FILELEN, "%s", rec.name);
        u->n++;
    }
    for (const std::string &c : children_of(rec))
        if (!snap_erased(c.c_str(), budget)) return 0;
    return 1;
}

// delete_undofiles takes the step in encoded form, so erase_rec is encoded first with the files
// gathered so far; erase_rec must be set.
void drop_step()
{
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_SECTS_SIZE]);
    undo_sects_encode(erase_rec, bytes.get());
    delete_undofiles(34, bytes.get(), UNDO_SECTS_SIZE);
}

// The snapshots the step needs from before the erase: the section list and
// every shape file the named sections take with them. A copy that fails
// refuses the erase (its message was shown); the copies taken go.
int snap_before(const std::vector<std::string> &names)
{
    if (!undo_enabled) return 1;
    int ok = snap_secfile(erase_rec->sec_before);
    for (const std::string &n : names) {
        // Each name gets its own budget; after a failed copy ok stays 0 and && skips the rest.
        int budget = sec_count() + 1;
        ok = ok && snap_erased(n.c_str(), &budget);
    }
    if (!ok) drop_step();
    return ok;
}

// Erases the section first and its children after it, each through this same method. The result is
// 1 once the section itself is gone, whatever the children return. A spent budget ends the
// descent, which keeps ring-shaped links from looping.
int del_section_bounded(const char *name, int *budget)
{
    if ((*budget)-- <= 0) return 0;
    SECREC rec;
    int found = named_section(name, &rec);
    if (found == -1) {
        error_box("WARNING: Cannot delete the main section.");
        return 0;
    }
    if (!found) {
        char text[100];
        snprintf(text, sizeof text, "ERROR(del_section): Section %.40s does not exist.", name);
        error_box(text);
        return 0;
    }
    int nameok = sectfile_nameok(rec.file);
    // The outline is blanked while the section is entered for a moment, so this comes before its
    // record and files are removed. A bad file name skips the drawing and the file removal, but
    // not the erase of the record.
    if (nameok && enter_sect(0, rec.file)) {
        mark_parent_changed();
        undo_draw_contents(PART_OUTLINE, 0);
        leave_sect(0);
    } else if (!nameok) {
        char text[100];
        snprintf(text, sizeof text, "ERROR(del_section): Invalid section file name %.40s.", rec.file);
        error_box(text);
    }
    unlist_section(rec.name);
    SECREC cur;
    // The root takes over before the files go, as the current section would otherwise stay current
    // with its files removed. rec is read again afterwards, so the steps below use what is stored
    // after the switch.
    if (find_sect(cur_section, &cur, 0) && cur.index == rec.index) {
        root_current();
        s_get_rec(rec.index, &rec);
    }
    s_del_rec(rec.file);
    if (nameok) remove_sectfiles(rec.file);
    sect_unlink(rec.index);
    // rec is still the local copy, and children_of lists the names before the first child is
    // erased. A child that is the current section switches to the root in its own call.
    for (const std::string &c : children_of(rec)) del_section_bounded(c.c_str(), budget);
    return 1;
}

// The gathered step handed to the undo list; its snapshots are dropped
// when nothing was erased or the last one failed.
void record_step(int what, int recording, int erased)
{
    if (!recording) return;
    erase_rec->what = what;
    if (!erased || !snap_secfile(erase_rec->sec_after)) {
        drop_step();
        return;
    }
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_SECTS_SIZE]);
    undo_sects_encode(erase_rec, bytes.get());
    addto_undo(34, bytes.get(), UNDO_SECTS_SIZE);
}

void marker_back(HWND hwnd)
{
    reset_refpnt();
    begin_drawing(hwnd);
    draw_refpnt();
    end_drawing(hwnd);
}

}  // namespace

int del_section(const char *name)
{
    int budget = sec_count() + 1;
    return del_section_bounded(name, &budget);
}

int erase_currentroof(HWND hwnd)
{
    if (!need_project()) return 0;
    if (!need_current_section()) return 0;
    SECREC cur;
    if (!find_sect(cur_section, &cur, 1)) return 0;
    char text[120];
    snprintf(text, sizeof text, "About to Erase Roof Section: %s (including all internal sections)", cur.name);
    int answer = pl_message_box(nullptr, text, "Erase Roof Section", MB_OKCANCEL | MB_TASKMODAL);
    pl_update_window(hwnd);
    if (answer != IDOK) return 1;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::unique_ptr<UNDO_SECTS> rec(new UNDO_SECTS());
    erase_rec = rec.get();
    // A refused copy leaves the sections untouched: snap_before has dropped its files already, so
    // just the pointer and the cursor are put back.
    if (!snap_before({cur.name})) {
        erase_rec = nullptr;
        pl_set_cursor(old);
        return 1;
    }
    int recording = undo_enabled;
    begin_drawing(hwnd);
    draw_refpnt();
    int erased = del_section(cur.name);
    end_drawing(hwnd);
    reopen_cursect(0);
    giline_refill();
    marker_back(hwnd);
    calc_helplinepnts(0);
    record_step(0, recording, erased);
    // rec owns the step and frees it on return, so the shared pointer must not outlive it.
    erase_rec = nullptr;
    pl_set_cursor(old);
    request_redraw(0, 0);
    return 1;
}

namespace {

enum { ID_LIST = 100, ID_OK = 101, ID_CANCEL = 102, ID_MARKALL = 103, ID_UNMARKALL = 104 };

void init_erasemsdlg(HWND dlg)
{
    center_dialog(dlg);
    HWND list = pl_get_dlg_item(dlg, ID_LIST);
    subclass_shiftlist(list);
    list_sections(list);
    pl_set_focus(list);
}

void mark_all(HWND dlg, int on)
{
    HWND list = pl_get_dlg_item(dlg, ID_LIST);
    pl_send_message(list, LB_SETSEL, (WPARAM)on, (LPARAM)-1);
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
}

// The marked lines erased; 1 when anything was.
int erase_marked(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, ID_LIST);
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    begin_drawing(hwnd_main);
    draw_refpnt();
    end_drawing(hwnd_main);
    int n = (int)pl_send_message(list, LB_GETSELCOUNT, 0, 0);
    std::vector<int> lines((size_t)(n > 0 ? n : 0));
    // The count is replaced by the number of lines really copied; an error value of -1 from either
    // message is stopped by the n > 0 tests.
    if (n > 0) n = (int)pl_send_message(list, LB_GETSELITEMS, (WPARAM)n, (LPARAM)lines.data());
    int go = 0;
    if (n > 0) {
        go = pl_message_box(dlg, "WARNING: About to erase all marked roof sections (including all internal sections).",
                            "Erase Multiple Roof Sections", MB_OKCANCEL | MB_TASKMODAL) == IDOK;
        pl_update_window(dlg);
        pl_update_window(hwnd_main);
    }
    std::unique_ptr<UNDO_SECTS> rec(new UNDO_SECTS());
    int erased = 0, recording = 0;
    std::vector<std::string> marked;
    for (int i = 0; go && i < n; i++) {
        char buf[80] = "";
        // The text and its ending zero must fit in buf: 79 characters pass, 80 are skipped.
        if (pl_send_message(list, LB_GETTEXTLEN, (WPARAM)lines[(size_t)i], 0) >= (LRESULT)sizeof buf) continue;
        pl_send_message(list, LB_GETTEXT, (WPARAM)lines[(size_t)i], (LPARAM)buf);
        SECREC r;
        // Names are gathered before any erase. named_section gives -1 for the root, so the root
        // would pass too, and del_section then refuses it with its warning.
        if (named_section(buf, &r)) marked.push_back(buf);
    }
    if (!marked.empty()) {
        erase_rec = rec.get();
        // Emptying the list after a refusal skips the erase loop and also record_step, as the
        // step's files are already dropped.
        if (!snap_before(marked)) marked.clear();
        recording = undo_enabled;
    }
    for (const std::string &name : marked) {
        SECREC r;
        // Already gone with a section marked before it.
        if (!named_section(name.c_str(), &r)) continue;
        begin_drawing(hwnd_main);
        // One success is enough: with two sections erased and one refused the result stays 1 and
        // the step is recorded.
        erased |= del_section(name.c_str());
        end_drawing(hwnd_main);
        reopen_cursect(0);
    }
    marker_back(hwnd_main);
    giline_refill();
    if (erased) calc_helplinepnts(0);
    if (erase_rec && !marked.empty()) record_step(1, recording, erased);
    erase_rec = nullptr;
    pl_set_cursor(old);
    return erased;
}

}  // namespace

intptr_t EraseMSDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: init_erasemsdlg(dlg); return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_MARKALL: mark_all(dlg, 1); break;
        case ID_UNMARKALL: mark_all(dlg, 0); break;
        case IDCANCEL:
        case ID_CANCEL: pl_end_dialog(dlg, 0); break;
        // The dialog closes even when the question was cancelled. Its result is 1 when something
        // was erased, which erasems_fn tests for the redraw.
        case ID_OK: pl_end_dialog(dlg, erase_marked(dlg)); break;
        default: break;
        }
        return TRUE;
    default: return FALSE;
    }
}

int erasems_fn(HWND hwnd)
{
    if (!need_project()) return 0;
    intptr_t r = modal_dialog("EraseMSDlg", hwnd, EraseMSDlgProc, 0);
    pl_update_window(hwnd);
    if (r == 1) request_redraw(0, 0);
    return 1;
}
