/*
 * Runs the open dialog from its set-up to OK or Cancel. WM_INITDIALOG fits the controls to the
 * mode; after that a folder or drive choice changes sel_dir and refills the controls from it,
 * until OK hands the typed text and the listed names to opendlg_accept. The boxes show code-page
 * text, while the names for the file system sit in vectors beside them, found through each entry's
 * item data. Those vectors, sel_dir and sel_name are shared by the whole program's dialogs, so the
 * last fill decides what an item's data refers to.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "import/opendlg.h"
#include "import/previewwnd.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "modes/panes.h"
#include "services/progdir.h"
#include "services/settings.h"

namespace {
enum {
    ID_NAMELABEL = 100, ID_NAMEBOX = 101, ID_DIRLABEL = 103, ID_DIRLIST = 104, ID_OK = 105, ID_CANCEL = 106,
    ID_DRIVEBOX = 108, ID_DRIVELABEL = 109, ID_PATH = 107, ID_PREVIEW = 150, ID_SCALELABEL = 200, ID_DXFSCALE = 201,
    ID_TYPEBOX = 202, ID_PLANSCALELABEL = 203, ID_PLANSCALE = 204, ID_ONE1 = 300, ID_DXFUNIT = 301, ID_ONE2 = 400,
    ID_PLANUNIT = 401
};

// The mode reaches the dialog procedure only with WM_INITDIALOG, so init_opendlg keeps it here for
// the commands that follow.
int open_mode;
// Roots of the drive box's entries, by item data (the box is sorted).
std::vector<std::string> drive_roots;
// The name box's and the folder list's entries as the file system names
// them, by item data.
std::vector<std::string> listed_names, listed_folders;
// The stored name the name box was last filled with (what it shows).
std::string namebox_was;

const char *const titles[5] = {"Open Project", "Save Project As...", "Delete Project", "Import DXF Image",
                               "Import Plan Image"};
const char *const namelabels[5] = {"Project &Name:", "Project &Name:", "Project &Name:", "D&XF File:",
                                   "Pla&n File:"};

int list_type(int mode) { return mode == OPENDLG_DXF ? 1 : mode == OPENDLG_PLAN ? 2 : 0; }

std::string item_text(HWND dlg, int id)
{
    char buf[260];
    buf[0] = '\0';
    pl_get_dlg_item_text(dlg, id, buf, sizeof buf);
    return buf;
}

// The typed name kept in sel_name as the file system would name it.
void keep_typed(HWND dlg, int namebox_id)
{
    // namebox_was is the stored form of what the box was given. Comparing with it lets an
    // untouched name keep its bytes even where the box shows '?'.
    std::string typed = pl_stored_name(item_text(dlg, namebox_id), namebox_was);
    snprintf(sel_name, sizeof sel_name, "%s", typed.c_str());
}

// The stored name of a name-box entry.
std::string listed_name(HWND box, int i)
{
    // An error result of -1 becomes the largest size_t and fails the range test, so an entry
    // without valid data gives an empty name.
    size_t k = (size_t)pl_send_message(box, CB_GETITEMDATA, i, 0);
    return k < listed_names.size() ? listed_names[k] : std::string();
}

void show(HWND dlg, int id, int on) { pl_show_window(pl_get_dlg_item(dlg, id), on ? SW_SHOW : SW_HIDE); }

void start_folder(int mode)
{
    char dir[260];
    projects_folder(dir, sizeof dir);
    // Only the two imports can have a start folder of their own. For the project modes usepath is
    // 0, and the path picked on the next line is not looked at.
    int usepath = mode == OPENDLG_DXF ? import_usepath : mode == OPENDLG_PLAN ? plan_usepath : 0;
    const char *path = mode == OPENDLG_DXF ? import_path : plan_path;
    std::string found;
    // The 2 leaves room for the trailing '/' and the terminator: a path of 257 characters passes
    // and fills 259 of the 260 bytes, one of 258 keeps the projects folder.
    if (usepath == 1 && path[0] && pl_find_path(path, &found) && pl_folder_exists(found) && found.size() + 2 < 260)
        snprintf(dir, sizeof dir, "%s", found.c_str());
    snprintf(sel_dir, sizeof sel_dir, "%s", dir);
    set_trailslash(sel_dir, sizeof sel_dir, 1);
}

// After sel_dir changed: every control showing the folder follows it.
void refill(HWND dlg, int namebox_id, int list_id, int path_id, int mode)
{
    fill_dirlist(pl_get_dlg_item(dlg, list_id), sel_dir);
    pl_send_dlg_item_message(dlg, list_id, LB_SETCURSEL, 0, 0);
    shorten_path(pl_get_dlg_item(dlg, path_id), sel_dir);
    if (namebox_id) {
        // The typed name has to reach sel_name before set_namebox, which writes the box from
        // sel_name; the other way round, a folder change would lose what was typed.
        keep_typed(dlg, namebox_id);
        fill_filelist(pl_get_dlg_item(dlg, namebox_id), sel_dir, list_type(mode));
        set_namebox(pl_get_dlg_item(dlg, namebox_id), 0);
    }
}

}  // namespace

int step_selected(HWND dlg, int namebox_id, int list_id, int path_id, int mode)
{
    HWND list = pl_get_dlg_item(dlg, list_id);
    int i = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
    if (i < 0) return 0;
    std::string dir = sel_dir;
    // The entry is looked up while listed_folders still describes the list on screen; refill
    // replaces that vector.
    dir_step(&dir, folderlist_entry(list, i, listed_folders));
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    set_trailslash(sel_dir, sizeof sel_dir, 1);
    refill(dlg, namebox_id, list_id, path_id, mode);
    return 1;
}

void drive_changed(HWND dlg, int box_id, int namebox_id, int list_id, int path_id, int mode)
{
    HWND box = pl_get_dlg_item(dlg, box_id);
    int i = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
    if (i < 0) return;
    size_t r = (size_t)pl_send_message(box, CB_GETITEMDATA, i, 0);
    if (r >= drive_roots.size()) return;
    // This refers into drive_roots. The drive list asked for below goes into a local vector, so
    // the reference stays valid until refill.
    const std::string &root = drive_roots[r];
    char proj[260];
    projects_folder(proj, sizeof proj);
    std::vector<std::string> roots;
    int sel = 0;
    // Finds the root of the projects folder's own drive in the same form as drive_roots, so that
    // the two can be compared as text.
    folder_drivelist(proj, &roots, &sel);
    bool same = sel >= 0 && (size_t)sel < roots.size() && roots[sel] == root;
    snprintf(sel_dir, sizeof sel_dir, "%s", same ? proj : root.c_str());
    set_trailslash(sel_dir, sizeof sel_dir, 1);
    refill(dlg, namebox_id, list_id, path_id, mode);
}

namespace {
void fill_plantypes(HWND dlg)
{
    HWND box = pl_get_dlg_item(dlg, ID_TYPEBOX);
    pl_send_message(box, CB_RESETCONTENT, 0, 0);
    // These entries are addressed by position, not by item data: plan_type_entry gives the
    // position to select and plan_type_value takes it back, so the box must keep them in this
    // order.
    for (int e = 0; e < 7; e++) {
        char text[300];
        plan_type_text(e, text, sizeof text);
        pl_send_message(box, CB_ADDSTRING, 0, (LPARAM)text);
    }
    pl_send_message(box, CB_SETCURSEL, plan_type_entry(plan_extension), 0);
}

// The project modes and the DXF import show a preview of the selected name.
bool has_preview() { return open_mode != OPENDLG_PLAN; }

void preview_name(HWND dlg)
{
    if (!previewwindow()) return;
    HWND box = pl_get_dlg_item(dlg, ID_NAMEBOX);
    int i = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
    // The string listed_name returns lives until the call ends, which keeps its c_str() valid for
    // preview_load. With nothing selected the name passed is empty.
    preview_load(sel_dir, i >= 0 ? listed_name(box, i).c_str() : "");
}

void init_opendlg(HWND dlg, int mode)
{
    open_mode = mode;
    // Decided before set_namebox shows it further down: empty, except that Save As starts with the
    // open project's name.
    sel_name[0] = '\0';
    if (mode == OPENDLG_SAVEAS && proj_open) snprintf(sel_name, sizeof sel_name, "%s", proj_name);
    pl_set_window_text(dlg, titles[mode]);
    pl_set_dlg_item_text(dlg, ID_NAMELABEL, namelabels[mode]);
    if (mode == OPENDLG_DXF) pl_set_dlg_item_text(dlg, ID_PREVIEW, "Show DXF &Preview");
    pl_check_dlg_button(dlg, ID_PREVIEW, preview_show ? BST_CHECKED : BST_UNCHECKED);
    char text[64];
    if (mode == OPENDLG_PLAN) {
        widen_plandlg(dlg);
        pl_set_dlg_item_text(dlg, ID_SCALELABEL, "File&s of Type:");
        fill_plantypes(dlg);
        // A scale of 0.125 shows as 0.125000.
        snprintf(text, sizeof text, "%8.6f", importplan_scale);
        pl_set_dlg_item_text(dlg, ID_PLANSCALE, text);
        show(dlg, ID_PREVIEW, 0);
    }
    // The scale label serves two modes: it stands by the DXF scale, and for a plan it was renamed
    // above to head the file types. Only the project modes hide it.
    if (mode != OPENDLG_DXF) {
        show(dlg, ID_DXFSCALE, 0);
        show(dlg, ID_DXFUNIT, 0);
        if (mode != OPENDLG_PLAN) show(dlg, ID_SCALELABEL, 0);
    }
    if (mode != OPENDLG_PLAN) {
        show(dlg, ID_TYPEBOX, 0);
        show(dlg, ID_PLANSCALELABEL, 0);
        show(dlg, ID_PLANSCALE, 0);
        show(dlg, ID_PLANUNIT, 0);
    }
    show(dlg, ID_ONE1, 0);
    show(dlg, ID_ONE2, 0);

    HWND namebox = pl_get_dlg_item(dlg, ID_NAMEBOX);
    subclass_namefield(namebox, mode == OPENDLG_PLAN);
    // Keeps the typed text within the 260-byte buffer item_text reads it into.
    pl_send_message(namebox, CB_LIMITTEXT, 255, 0);

    // Sets sel_dir, which the fills below read, so it comes before them.
    start_folder(mode);
    fill_filelist(namebox, sel_dir, list_type(mode));
    set_namebox(namebox, 1);
    fill_dirlist(pl_get_dlg_item(dlg, ID_DIRLIST), sel_dir);
    shorten_path(pl_get_dlg_item(dlg, ID_PATH), sel_dir);
    fill_drivelist(pl_get_dlg_item(dlg, ID_DRIVEBOX), sel_dir);
    if (mode == OPENDLG_DXF) {
        snprintf(text, sizeof text, "%.6g", importdxf_scale);
        pl_set_dlg_item_text(dlg, ID_DXFSCALE, text);
    }
    // Comes last because the preview reads sel_dir and the name box, which must both be filled by
    // then.
    if (preview_show && has_preview()) {
        create_previewwindow(dlg, ID_PREVIEW, open_mode == OPENDLG_DXF);
        preview_name(dlg);
    }
}

void ok_opendlg(HWND dlg)
{
    // With the focus in the folder list, OK opens the selected folder and the dialog stays up.
    // When no folder is selected, step_selected gives 0 and OK goes on to the name.
    if (pl_get_focus() == pl_get_dlg_item(dlg, ID_DIRLIST) &&
        step_selected(dlg, ID_NAMEBOX, ID_DIRLIST, ID_PATH, open_mode))
        return;
    HWND namebox = pl_get_dlg_item(dlg, ID_NAMEBOX);
    int n = (int)pl_send_message(namebox, CB_GETCOUNT, 0, 0);
    std::vector<std::string> names, stored;
    // The entry chosen in the list comes first: names the code page cannot
    // show alike ('?') are told apart by the choice.
    int chosen = (int)pl_send_message(namebox, CB_GETCURSEL, 0, 0);
    std::vector<int> order;
    // With entry 2 of four chosen the order is 2, 0, 1, 3. opendlg_accept stops at its first
    // match, so being first is what gives the choice its priority.
    if (chosen >= 0 && chosen < n) order.push_back(chosen);
    for (int i = 0; i < n; i++)
        if (i != chosen) order.push_back(i);
    for (int i : order) {
        char buf[300];
        buf[0] = '\0';
        // A text of 299 characters still fits with its terminator. A longer one is added as an
        // empty name, so that names and stored keep the same positions.
        if (pl_send_message(namebox, CB_GETLBTEXTLEN, i, 0) < (LRESULT)sizeof buf)
            pl_send_message(namebox, CB_GETLBTEXT, i, (LPARAM)buf);
        names.push_back(buf);
        stored.push_back(listed_name(namebox, i));
    }
    // The pointers reach into names and stored, so both vectors must be complete here and stay
    // unchanged until opendlg_accept returns.
    std::vector<const char *> listed, listed_stored;
    for (const std::string &s : names) listed.push_back(s.c_str());
    for (const std::string &s : stored) listed_stored.push_back(s.c_str());
    std::string typed = item_text(dlg, ID_NAMEBOX);
    // In the project modes this reads the hidden DXF field, and opendlg_accept ignores the text.
    std::string scale = item_text(dlg, open_mode == OPENDLG_PLAN ? ID_PLANSCALE : ID_DXFSCALE);
    // Stays 0 when no project is open or its record cannot be read; opendlg_accept then sets
    // import_planfactor to 1.0.
    double project_scale = 0.0;
    INFREC info;
    if (open_mode == OPENDLG_PLAN && proj_open && i_get_rec(0, &info)) project_scale = info.scale;
    // The preview puts back the scale it set aside when it goes: it goes
    // first, so that the typed scale is the one that stays.
    destroy_previewwindow();
    int r = opendlg_accept(open_mode, typed.c_str(), listed.data(), (int)listed.size(), scale.c_str(),
                           project_scale, listed_stored.data(), namebox_was.c_str());
    // importdxf_scale is what init_opendlg shows the next time, so it follows the typed scale only
    // when the name was accepted.
    if (r && open_mode == OPENDLG_DXF) importdxf_scale = import_scale;
    pl_end_dialog(dlg, r);
}
}  // namespace

void projects_folder(char *out, int size)
{
    std::string found;
    // Any failed condition, a path too long for out included, falls back to the program's folder.
    if (projects_usepath == 1 && projects_path[0] && pl_find_path(projects_path, &found) &&
        pl_folder_exists(found) && (int)found.size() + 2 < size)
        snprintf(out, size, "%s", found.c_str());
    else snprintf(out, size, "%s", prog_dir);
    set_trailslash(out, size, 1);
}

void fill_filelist(HWND namebox, const char *folder, int type)
{
    // Stays empty for projects and DXF files; only the plan list is filtered by the chosen type.
    char ext[64] = "";
    if (type == 2) plan_type_ext(plan_extension, ext, sizeof ext);
    pl_send_message(namebox, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> shown = folder_filelist(folder, type, ext, &listed_names);
    for (size_t i = 0; i < shown.size(); i++) {
        // The position returned can differ from i in a sorted box, and later entries can shift it.
        // The item data moves with its entry, so it holds i, the index into listed_names.
        int at = (int)pl_send_message(namebox, CB_ADDSTRING, 0, (LPARAM)shown[i].c_str());
        if (at >= 0) pl_send_message(namebox, CB_SETITEMDATA, at, (LPARAM)i);
    }
}

void fill_dirlist(HWND list, const char *folder) { fill_folderlist(list, folder, &listed_folders); }

void fill_drivelist(HWND drivebox, const char *path)
{
    int sel = 0;
    // sel counts in the order of entries, which is also that of drive_roots, and not in the order
    // the box shows.
    std::vector<std::string> entries = folder_drivelist(path, &drive_roots, &sel);
    pl_send_message(drivebox, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < entries.size(); i++) {
        int at = (int)pl_send_message(drivebox, CB_ADDSTRING, 0, (LPARAM)entries[i].c_str());
        if (at >= 0) pl_send_message(drivebox, CB_SETITEMDATA, at, (LPARAM)i);
    }
    // The box is sorted: find the path's drive by its data once all are in.
    int n = (int)pl_send_message(drivebox, CB_GETCOUNT, 0, 0), pick = -1;
    for (int k = 0; k < n; k++)
        if ((int)pl_send_message(drivebox, CB_GETITEMDATA, k, 0) == sel) pick = k;
    // When no entry carries sel, the first drive is selected rather than none.
    if (n > 0) pl_send_message(drivebox, CB_SETCURSEL, pick >= 0 ? pick : 0, 0);
}

void set_namebox(HWND namebox, int caret_at_end)
{
    // Remembers the stored name before its shown form goes into the box, since that form may have
    // lost characters. keep_typed and ok_opendlg pass it on to get them back.
    namebox_was = sel_name;
    std::string shown = pl_shown_name(sel_name);
    pl_set_window_text(namebox, shown.c_str());
    if (caret_at_end) {
        int n = (int)shown.size();
        // Start and end are equal, so nothing is selected and the caret stands behind the last
        // character.
        pl_send_message(namebox, CB_SETEDITSEL, 0, MAKELPARAM(n, n));
    }
}

// Works from the sizes it finds, so it may run only once per dialog: a second call would add
// another 150 pixels.
void widen_plandlg(HWND dlg)
{
    const int dx = 150;
    RECT r;
    pl_get_window_rect(dlg, &r);
    pl_move_window(dlg, r.left, r.top, r.right - r.left + dx, r.bottom - r.top, TRUE);
    HWND box = pl_get_dlg_item(dlg, ID_NAMEBOX);
    pl_window_rect_in(box, dlg, &r);
    pl_move_window(box, r.left, r.top, r.right - r.left + dx, r.bottom - r.top, TRUE);
    // the file types keep their place under the name and show their longest entry
    HWND types = pl_get_dlg_item(dlg, ID_TYPEBOX);
    pl_window_rect_in(types, dlg, &r);
    pl_move_window(types, r.left, r.top, r.right - r.left + dx / 2, r.bottom - r.top, TRUE);
    // These move right by as much as the name box grew, which keeps their distance from its right
    // edge: one at x 200 goes to 350 with its size unchanged.
    const int moved[] = {ID_DIRLABEL,   ID_PATH,           ID_DIRLIST,   ID_DRIVELABEL, ID_DRIVEBOX, ID_SCALELABEL,
                         ID_PLANSCALELABEL, ID_PLANSCALE, ID_ONE2,       ID_PLANUNIT};
    for (int id : moved) {
        HWND c = pl_get_dlg_item(dlg, id);
        if (!c) continue;
        pl_get_window_rect(c, &r);
        POINT q = {r.left, r.top};
        // pl_get_window_rect gives screen coordinates, but a child window is placed in those of
        // the dialog.
        pl_screen_to_client(dlg, &q);
        pl_move_window(c, q.x + dx, q.y, r.right - r.left, r.bottom - r.top, TRUE);
    }
}

intptr_t OpenDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // The mode indexes titles and namelabels, which have five entries each, so a value outside
        // 0 to 4 is taken as Open.
        init_opendlg(dlg, lp >= 0 && lp <= OPENDLG_PLAN ? (int)lp : OPENDLG_OPEN);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case ID_OK:
        case IDOK:
            ok_opendlg(dlg);
            return TRUE;
        case ID_CANCEL:
        case IDCANCEL:
            // As with OK, the preview goes before the dialog ends and puts back the scale it set
            // aside.
            destroy_previewwindow();
            pl_end_dialog(dlg, 0);
            return TRUE;
        case ID_NAMEBOX:
            if (code == CBN_DBLCLK) ok_opendlg(dlg);
            if (code == CBN_SELCHANGE) preview_name(dlg);
            return TRUE;
        case ID_DIRLIST:
            if (code == LBN_DBLCLK) step_selected(dlg, ID_NAMEBOX, ID_DIRLIST, ID_PATH, open_mode);
            return TRUE;
        case ID_DRIVEBOX:
            if (code == CBN_SELCHANGE) drive_changed(dlg, ID_DRIVEBOX, ID_NAMEBOX, ID_DIRLIST, ID_PATH, open_mode);
            return TRUE;
        case ID_PREVIEW:
            if (code != BN_CLICKED) return TRUE;
            // Outlives the dialog: init_opendlg reads it to decide whether the next one starts
            // with a preview.
            preview_show = pl_is_dlg_button_checked(dlg, ID_PREVIEW) == BST_CHECKED;
            if (!has_preview()) return TRUE;
            if (preview_show) {
                create_previewwindow(dlg, ID_PREVIEW, open_mode == OPENDLG_DXF);
                preview_name(dlg);
            } else {
                destroy_previewwindow();
            }
            return TRUE;
        case ID_TYPEBOX:
            if (code == CBN_SELCHANGE) {
                int e = (int)pl_send_dlg_item_message(dlg, ID_TYPEBOX, CB_GETCURSEL, 0, 0);
                // Must be set before fill_filelist, which takes its filter from plan_extension.
                plan_extension = plan_type_value(e);
                keep_typed(dlg, ID_NAMEBOX);
                fill_filelist(pl_get_dlg_item(dlg, ID_NAMEBOX), sel_dir, 2);
                set_namebox(pl_get_dlg_item(dlg, ID_NAMEBOX), 0);
            }
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

int opendlg_run(HWND owner, int mode)
{
    // The mode travels as the creation parameter and arrives as lp in WM_INITDIALOG. Any result
    // other than 1, a dialog that could not be opened included, counts as cancelled.
    return pl_dialog_box("OpenDlg", owner, OpenDlgProc, mode) == 1 ? 1 : 0;
}
