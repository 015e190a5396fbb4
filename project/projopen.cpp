#include "project/projopen.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/roofprops.h"
#include "estimate/title.h"
#include "import/digitizer.h"
#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/planimport.h"
#include "import/planplace.h"
#include "model/commitmark.h"
#include "model/folderlist.h"
#include "model/header.h"
#include "project/lock.h"
#include "model/multisect.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "model/projsettings.h"
#include "project/workanglecmd.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/viewstate.h"
#include "model/workangle.h"
#include "output/hdrdefault.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "platform/menu.h"
#include "platform/messagebox.h"
#include "services/drawing.h"
#include "shell/filecmds.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/ini.h"
#include "shell/mainwnd.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "view/clearview.h"
#include "view/redraw.h"
#include "view/helplines.h"
#include "view/transform.h"
#include "view/unzoom.h"
#include "view/scroll.h"

int newproject_flag;

namespace {

HWND recent_wnd = nullptr;  // window whose File menu shows the recent list
int recent_seppos = -1;     // position of the separator before the items

std::string folder_of(const char *dir, const char *name)
{
    std::string d = dir;
    if (d.empty() || d.back() != '/') d += '/';
    std::string path = d + name + ".DIR", found;
    pl_find_path(path, &found);
    return found;
}

int file_size(const std::string &path, long *size)
{
    struct stat st;
    if (pl_lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    *size = (long)st.st_size;
    return 1;
}

// Drops the project that failed to load; the caller releases its lock.
void fail_open(const char *text)
{
    if (text) error_box(text);
    close_project();
    proj_name[0] = '\0';
}

HMENU file_menu()
{
    HMENU bar = recent_wnd ? pl_get_menu(recent_wnd) : nullptr;
    return bar ? pl_get_sub_menu(bar, 0) : nullptr;
}

void recent_itemtext(int i, char *out, int size)
{
    char esc[560];
    menu_escape_amp(pl_shown_name(recent_projects[i]).c_str(), esc, sizeof esc);
    snprintf(out, size, "&%d %s", i + 1, esc);
}

// Brings the menu items in line with the list: one item per non-empty
// entry after the separator, no separator when the list is empty.
void sync_recentmenu()
{
    HMENU m = file_menu();
    if (!m) return;
    int n = 0;
    while (n < RECENT_COUNT && recent_projects[n][0]) n++;
    if (n > 0 && recent_seppos < 0) {
        recent_seppos = pl_get_menu_item_count(m);
        pl_append_menu(m, MF_SEPARATOR, 0, nullptr);
    }
    char text[600];
    for (int i = 0; i < n; i++) {
        recent_itemtext(i, text, sizeof text);
        if (pl_get_menu_state(m, RECENT_FIRSTID + i, MF_BYCOMMAND) == -1)
            pl_append_menu(m, MF_STRING, RECENT_FIRSTID + i, text);
        else
            pl_modify_menu(m, RECENT_FIRSTID + i, MF_BYCOMMAND | MF_STRING, RECENT_FIRSTID + i, text);
    }
    for (int i = n; i < RECENT_COUNT; i++)
        if (pl_get_menu_state(m, RECENT_FIRSTID + i, MF_BYCOMMAND) != -1)
            pl_delete_menu(m, RECENT_FIRSTID + i, MF_BYCOMMAND);
    if (n == 0 && recent_seppos >= 0) {
        pl_delete_menu(m, recent_seppos, MF_BYPOSITION);
        recent_seppos = -1;
    }
}

// The selector bar's boxes filled from the project as it now stands (empty
// without one).
void show_sections()
{
    giline_fillsections();
    giline_selsection();
    giline_fillitems();
    giline_selitem();
}

// A project just loaded (its reference point already reset) drawn whole,
// the marker included.
void show_opened(HWND owner) { full_redraw(owner); }

// Frees what belongs to the project being left: everything the next
// project must not see.
void leave_project_state()
{
    cur_area = cur_cricket = -1;
    // Snapshots of the old project must never be restored over the new one.
    free_undolist();
    // The DXF underlay belongs to the project it was laid under.
    free_dxflist();
    dxf_shown = 0;
}

// Widens the view to the drawing rectangle once there is one: before the
// main window has a size there is no ratio to match.
void view_fixaspect()
{
    if (draw_right > draw_left && draw_bottom > draw_top) fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Why an existing project folder cannot be opened as it is; null when it can.
const char *project_damage(const std::string &folder)
{
    long rsize = 0, ssize = 0, isize = 0;
    int has_root = file_size(folder + "/FILE00.R80", &rsize);
    int has_sec = file_size(folder + "/FILE00.S80", &ssize);
    int has_inf = file_size(folder + "/FILE00.I80", &isize);
    // A folder that lost only its root still holds a project: creating it
    // anew would truncate its section list and roof properties.
    if (!has_root && (has_sec || has_inf))
        return "ERROR(openproj): Could not open FILE00.R80; the project was not opened.";
    // Lists shorter than one record would be overwritten by the next edit.
    if (has_root && (!has_inf || isize < INFREC_SIZE)) return "ERROR(openproj): Could not open INF file.";
    if (has_root && (!has_sec || ssize < SECREC_SIZE)) return "ERROR(openproj): Could not open SEC file.";
    return nullptr;
}

// 1 when the program may write the project folder and its list files.
int folder_writable(const std::string &folder)
{
    if (!pl_write_point() || access(folder.c_str(), W_OK) != 0) return 0;
    for (const char *f : {"/FILE00.R80", "/FILE00.S80", "/FILE00.I80"}) {
        std::string path = folder + f;
        if (access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0) return 0;
    }
    return 1;
}

void readonly_message(const std::string &folder)
{
    char text[PROJ_PATHLEN + 96];
    snprintf(text, sizeof text, "Sorry, the project folder %s is read-only; the project was not opened.",
             pl_shown_name(folder).c_str());
    error_box(text);
}

// A listed section whose shape file is missing or empty is reported, by
// name and file, before it is given an empty file again.
void check_shapefiles(const std::string &folder)
{
    std::string lines;
    std::vector<std::string> lost;
    SECREC rec;
    for (int r = s_first_rec(&rec); r != -1; r = s_next_rec(&rec)) {
        if (rec.index == 0) continue;
        char name[SEC_NAMELEN + 1];
        snprintf(name, sizeof name, "%s", rec.name);
        trim_blanks(name);
        // A damaged name is never made into a file: it could name anything.
        if (!sect_filename_ok(rec.file, name)) continue;
        std::string file = upper_name(rec.file) + ".R80";
        long size = 0;
        int present = file_size(folder + "/" + file, &size);
        if (present && size > 0) continue;
        lines += std::string("\n") + name + ": " + file + (present ? " is empty" : " is missing");
        lost.push_back(file);
    }
    if (lost.empty()) return;
    error_box(("WARNING: These sections have lost their shapes and stay listed without them:" + lines).c_str());
    for (const std::string &f : lost) f_crt_empty(f.c_str());
}

// The project's extents: every section's box that is a window within the
// view's limit, with a margin. 0 when no section has one.
int project_extents(double *xmin, double *ymin, double *xmax, double *ymax)
{
    int have = 0;
    SECREC rec;
    for (int r = s_first_rec(&rec); r != -1; r = s_next_rec(&rec)) {
        if (!view_window_ok(rec.xmax, rec.ymax, rec.xmin, rec.ymin) || rec.xmin < 0) continue;
        if (!have || rec.xmin < *xmin) *xmin = rec.xmin;
        if (!have || rec.ymin < *ymin) *ymin = rec.ymin;
        if (!have || rec.xmax > *xmax) *xmax = rec.xmax;
        if (!have || rec.ymax > *ymax) *ymax = rec.ymax;
        have = 1;
    }
    if (!have) return 0;
    double mx = (*xmax - *xmin) * 0.05, my = (*ymax - *ymin) * 0.05;
    *xmin -= mx;
    *xmax += mx;
    *ymin -= my;
    *ymax += my;
    return 1;
}

// A saved view that is not a window of finite numbers within the limit is
// damage: the view becomes the project's extents, stored, and the user is
// told.
void check_view()
{
    if (view_window_ok(view_xmax, view_ymax, view_xmin, view_ymin)) return;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (project_extents(&x0, &y0, &x1, &y1)) {
        view_xmin = x0;
        view_ymin = y0;
        view_xmax = x1;
        view_ymax = y1;
        f_put_view(0, view_xmax, view_ymax);
        f_put_view(1, view_xmin, view_ymin);
    } else {
        set_defaultview();
    }
    error_box("WARNING: The saved view of FILE00.R80 is damaged; the view was reset to the project's extents.");
}

// Begins the change that makes a new project: every file the making may
// write before the project counts as open is named (the rest are journaled
// as they are written). 1, or 0 after a message.
int begin_newproject()
{
    static const char *const named[] = {"FILE00.R80",   "FILE00.I80",   "FILE00.S80",   "MULT.H80",
                                        "COMMENTS.TXT", "SETTINGS.G80", "HELPLINE.E80", "DIMEN.D80",
                                        "HDRNOTE1.TXT", "HDRNOTE2.TXT", "HDRNOTE3.TXT", "HDRNOTE4.TXT",
                                        "HDRNOTE5.TXT"};
    std::string link = upper_name(proj_name) + ".PLK";
    std::string folder = folder_of(proj_dir, proj_name);
    std::vector<COMMITFILE> files;
    for (const char *n : named) files.push_back({n, COMMIT_WHOLE});
    files.push_back({link.c_str(), COMMIT_WHOLE});
    // What stands under such a name and is no plain file (a folder) is never
    // written: the store refuses it, and says so where it matters.
    struct stat st;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const COMMITFILE &f) {
                                   return pl_lstat((folder + "/" + f.name).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
                               }),
                files.end());
    return commit_begin(COMMIT_NEWPROJECT, files.data(), (int)files.size());
}

// A project just made gets its own roof properties at once, whichever way
// it was made.
void newproject_roofprops(HWND owner)
{
    int prev = help_context;
    help_context = 352;
    enable_toolwindows(0);
    int r = roofprops_fn(owner, 0);
    enable_toolwindows(1);
    help_context = prev;
    if (r == 1) request_redraw(0, 0);
}

// The project folder as openproj's steps find it.
struct OPENING {
    std::string folder;
    int existed = 0;   // there before this open, so never removed on a failure
    int creating = 0;  // no root file: the project is made as one change
};

// The store and the window take the project as open before anything is read.
void open_begin()
{
    f_forget_kept();
    crik_cache_valid = 0;
    proj_open = 1;
    giline_setsection("PROJECT");
    cur_area = cur_cricket = -1;
    set_titlebar();
    store_forget_reports();
}

// What a killed Save As or Backup left beside this folder, under the
// lock of each project it was for. The folder is named again after: a
// project set aside and never replaced is put back under its name.
OPENING sweep_leftovers()
{
    OPENING op;
    std::string folder = folder_of(proj_dir, proj_name);
    sweep_staging_folders(folder.substr(0, folder.rfind('/')).c_str(), folder.c_str());
    op.folder = folder_of(proj_dir, proj_name);
    op.existed = pl_folder_exists(op.folder);
    return op;
}

// Under the lock: a change a program that died left half done. 0 once the
// project is dropped (the recovery said why).
int recover_change(const OPENING &op)
{
    if (!op.existed) return 1;
    remove_stale_temps(op.folder.c_str());
    if (commit_recover() < 0) {
        fail_open(nullptr);
        return 0;
    }
    return 1;
}

// A damaged folder refused, a missing one made. 0 once the project is
// dropped, after a message.
int ready_folder(const OPENING &op)
{
    const char *damage = project_damage(op.folder);
    if (damage) {
        fail_open(damage);
        return 0;
    }
    if (!op.existed && mkdir(op.folder.c_str(), 0700) != 0) {
        char text[PROJ_PATHLEN + 64];
        snprintf(text, sizeof text, "ERROR(openproj): Could not create %s.", pl_shown_name(op.folder).c_str());
        fail_open(text);
        return 0;
    }
    return 1;
}

// A folder made for a project that was not made goes too: its files
// were taken back, and with the locks let go it is empty. Removing an
// empty folder takes no room, so a full disk never refuses it.
void drop_made_folder(const OPENING &op)
{
    if (op.existed) return;
    unlock_project(&lock_handle, lock_name);
    rmdir(op.folder.c_str());
}

// Put back with no project open: the root's file is not made again. A
// failed write is named once, as the refused change.
int creation_failed(const OPENING &op)
{
    proj_open = 0;
    if (op.creating && !commit_ok()) commit_end();
    else if (op.creating) commit_cancel();
    proj_open = 1;
    fail_open(nullptr);
    drop_made_folder(op);
    return 0;
}

// A root record file just made gets the rest of a new project: title,
// lists, scale, view, header and its notes. 0 when the lists could not be
// made.
int make_newproject(HWND owner)
{
    newproject_flag = 1;
    // Its lists are made once it has a title: the window (laid out for
    // the first time when the project is named at start-up) sees no
    // project until then.
    proj_open = 0;
    title_fn(owner, 0);
    proj_open = 1;
    if (!i_crt() || !s_crt()) return 0;
    INFREC rec;
    if (i_get_rec(0, &rec) == INFREC_SIZE) {
        double s = atof(newproj_scale);
        rec.scale = s != 0.0 ? (float)(1.0 / s) : 0.0f;
        i_put_rec(0, &rec);
    }
    set_defaultview();
    f_commit();
    if (open_storefile(proj_name, 4, 0) >= 0) {
        if (hdr_lastindex == -1) copy_defheader();
        close_storefile(4);
    }
    copy_defhdrnotes();
    return 1;
}

// The root record file opened, the project made first when it has none.
// A new project is made as one change: killed part way, the next open
// takes back what was made and makes it anew. 0 once the project is
// dropped.
int open_root(HWND owner, OPENING *op)
{
    op->creating = !pl_file_exists(op->folder + "/FILE00.R80");
    if (op->creating && !begin_newproject()) {
        fail_open(nullptr);
        drop_made_folder(*op);
        return 0;
    }
    create_linkfile(proj_dir, proj_name);

    snprintf(cur_section, sizeof cur_section, "FILE00");
    sect_stack_top = -1;
    if (open_storefile("FILE00", 0, 0) < 0) return creation_failed(*op);
    if (newroot_flag && !make_newproject(owner)) return creation_failed(*op);
    // Ended with no project open: a creation put back leaves nothing to reload.
    if (op->creating) {
        proj_open = 0;
        int made = commit_end();
        proj_open = 1;
        if (!made) {
            fail_open(nullptr);
            return 0;
        }
    }
    return 1;
}

// The information and section lists of a project that had a root read
// whole; its lost shapes reported. 0 once the project is dropped, after a
// message.
int read_lists(const OPENING &op)
{
    int fd = i_open();
    int ok = fd >= 0 && readin_inf(fd) && inf_count() > 0;
    if (fd >= 0) rec_close(fd);
    if (!ok) {
        fail_open("ERROR(openproj): Could not open INF file.");
        return 0;
    }
    fd = s_open();
    ok = fd >= 0 && readin_sec(fd) && sec_count() > 0;
    if (fd >= 0) rec_close(fd);
    if (!ok) {
        fail_open("ERROR(openproj): Could not open SEC file.");
        return 0;
    }
    check_shapefiles(op.folder);
    return 1;
}

// The opened project's view, working angle, help lines and reference
// point taken up, the selector bar filled, and a full redraw asked for.
void show_project()
{
    read_homewindow();
    check_view();
    // Drawing units per foot come from the project's scale.
    set_dpsqr();
    view_fixaspect();
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    load_workingangle();
    multisect_count = 0;
    read_helplines();
    show_helplines = helpline_list != nullptr;
    reset_refpnt();
    show_sections();
    update_scrollbars(1, 0);
    set_fullredraw(1);
}

// Opens sel_dir/sel_name once the dialog or the recent list chose it.
int open_selected(HWND owner)
{
    char dir[260];
    snprintf(dir, sizeof dir, "%s", sel_dir);
    plain_folder(dir, sizeof dir);
    // An existing folder is named as it is; a new one upper case.
    std::string folder = folder_of(dir, sel_name);
    if (pl_folder_exists(folder) && folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".DIR") == 0) {
        size_t cut = folder.rfind('/');
        snprintf(sel_name, sizeof sel_name, "%s", folder.substr(cut + 1, folder.size() - cut - 5).c_str());
    } else {
        // A new project's name must make a folder of its own.
        if (const char *fault = project_name_fault(dir, sel_name)) {
            error_box(fault);
            return 0;
        }
        snprintf(sel_name, sizeof sel_name, "%s", upper_name(sel_name).c_str());
        folder = folder_of(dir, sel_name);
    }
    // The projects folder as it exists: typed in another case it is the
    // same folder, and the lock and every project file are named from it.
    snprintf(dir, sizeof dir, "%s", folder.substr(0, folder.rfind('/') + 1).c_str());
    if (is_oldproject(folder.c_str())) return 0;
    if (pl_folder_exists(folder) && !folder_writable(folder)) {
        readonly_message(folder);
        return 0;
    }
    // A damaged folder is refused before the open project is given up; one
    // with a change to undo is judged once that is undone.
    const char *damage =
        pl_folder_exists(folder) && !pl_file_exists(folder + "/" + commit_marker_name) ? project_damage(folder)
                                                                                      : nullptr;
    if (damage) {
        error_box(damage);
        return 0;
    }
    std::string open_folder = proj_open ? folder_of(proj_dir, proj_name) : std::string();
    int same = proj_open && same_folder(folder.c_str(), open_folder.c_str());
    int handle = -1;
    char name[260];
    // The new lock comes first: a refused one leaves the open project as it was.
    int locked = same ? 1 : lock_project(folder.c_str(), &handle, name, sizeof name);
    if (locked != 1) {
        lock_refused(owner, folder.c_str(), locked);
        return 0;
    }
    if (proj_open) {
        close_project();
        if (!same) unlock_project(&lock_handle, lock_name);
    }
    if (!same) {
        lock_handle = handle;
        snprintf(lock_name, sizeof lock_name, "%s", name);
    }
    leave_project_state();
    unload_planimage();
    snprintf(proj_dir, PROJ_PATHLEN, "%s", dir);
    snprintf(proj_name, PROJ_PATHLEN, "%s", sel_name);
    newproject_flag = 0;
    if (!openproj(owner)) {
        unlock_project(&lock_handle, lock_name);
        return 0;
    }
    show_opened(owner);
    addto_recent();
    autoimportplan_fn(owner, plan_reminder);
    if (newproject_flag) newproject_roofprops(owner);
    return 1;
}

}  // namespace

// The folder spelled plainly: no "." or ".." steps, no doubled '/', one
// trailing '/'. The same folder then gives the same recent entry.
void plain_folder(char *dir, int size)
{
    std::vector<std::string> parts;
    std::string d = dir, cur;
    int absolute = !d.empty() && d[0] == '/';
    d += '/';
    for (char c : d) {
        if (c != '/') {
            cur += c;
            continue;
        }
        if (cur == "..") {
            if (!parts.empty() && parts.back() != "..") parts.pop_back();
            else if (!absolute) parts.push_back(cur);
        } else if (!cur.empty() && cur != ".") {
            parts.push_back(cur);
        }
        cur.clear();
    }
    std::string out = absolute ? "/" : "";
    for (const std::string &p : parts) out += p + "/";
    if ((int)out.size() < size) snprintf(dir, size, "%s", out.c_str());
}

int same_folder(const char *a, const char *b)
{
    struct stat sa, sb;
    if (pl_stat(a, &sa) == 0 && pl_stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::string x = norm_dirslash(a), y = norm_dirslash(b);
    return strcasecmp(x.c_str(), y.c_str()) == 0;
}

int folder_within(const char *inner, const char *outer)
{
    // The nearest existing folder resolved, the missing rest appended.
    auto resolved = [](std::string p) {
        std::string rest;
        p = norm_dirslash(p);
        while (!p.empty()) {
            char *r = realpath(p.c_str(), nullptr);
            if (r) {
                std::string out = std::string(r) == "/" ? rest : r + rest;
                free(r);
                return out.empty() ? std::string("/") : out;
            }
            size_t cut = p.rfind('/');
            if (cut == std::string::npos) break;
            rest = p.substr(cut) + rest;
            p = cut ? p.substr(0, cut) : std::string("/");
        }
        return std::string();
    };
    std::string in = resolved(inner), out = resolved(outer);
    if (in.empty() || out.empty()) return 0;
    if (out.back() != '/') out += '/';
    return (in + "/").compare(0, out.size(), out) == 0;
}

int is_oldproject(const char *folder)
{
    static const char *patterns[] = {"*.SEC", "*.S70", "*.INF", "*.I70"};
    for (const char *p : patterns) {
        std::vector<PL_DIRENT> ents;
        pl_list_dir(folder, p, &ents);
        for (const PL_DIRENT &e : ents)
            if (!e.is_dir) {
                error_box("WARNING: Old Planora projects cannot be opened with this version.");
                return 1;
            }
    }
    return 0;
}

int open_project(HWND owner, int ask)
{
    if (ask && opendlg_run(owner, OPENDLG_OPEN) != 1) return 0;
    return open_selected(owner);
}

void set_defaultview()
{
    double W = tablet_width, H = tablet_height;
    view_xmin = 0.1 * W;
    view_xmax = 0.9 * W;
    view_ymin = 0.1 * H;
    view_ymax = 0.9 * H;
    view_fixaspect();
    f_put_view(0, view_xmax, view_ymax);
    f_put_view(1, view_xmin, view_ymin);
}

int openproj(HWND owner)
{
    open_begin();
    OPENING op = sweep_leftovers();
    if (!recover_change(op)) return 0;
    if (!ready_folder(op)) return 0;
    // A folder made just now, or swapped in by Save As, gets its lock inside.
    lock_project_inside(lock_handle, op.folder.c_str());
    if (!open_root(owner, &op)) return 0;
    if (!newroot_flag && !read_lists(op)) return 0;
    show_project();
    return 1;
}

void close_project()
{
    save_plansettings();
    write_helplines(1);
    proj_open = 0;
    close_storefile(0);
    for (int slot = 0; slot < SHP_PARKSLOTS; slot++) f_unpark(slot, 0);
    f_forget_kept();
    store_sync_changed();
    free_inflist();
    free_seclist();
    sect_stack_top = -1;
    cur_area = cur_cricket = -1;
    cur_sectname[0] = '\0';
    refpnt = {-1.0, -1.0};
    show_sections();
    update_scrollbars(1, 0);
    set_titlebar();
}

int saveas_project(HWND owner, int ask)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (ask && opendlg_run(owner, OPENDLG_SAVEAS) != 1) return 0;
    char dir[260];
    snprintf(dir, sizeof dir, "%s", sel_dir);
    plain_folder(dir, sizeof dir);
    if (const char *fault = project_name_fault(dir, sel_name)) {
        error_box(fault);
        return 0;
    }
    std::string src = folder_of(proj_dir, proj_name);
    // An existing folder is taken as it is spelled; a new one is made upper
    // case, the name the copy is opened under.
    std::string dst = folder_of(dir, sel_name);
    if (!pl_folder_exists(dst)) dst = folder_of(dir, upper_name(sel_name).c_str());
    // The same folder under another spelling is the same project; one
    // inside it would be copied into itself.
    if (same_folder(src.c_str(), dst.c_str())) {
        error_box("ERROR: Can't Save Project As Self.");
        return 0;
    }
    if (folder_within(dst.c_str(), src.c_str())) {
        error_box("Sorry, a project cannot be saved inside its own folder.");
        return 0;
    }
    char text[700];
    std::string shown_dir = pl_shown_name(dir);
    snprintf(text, sizeof text, "About to Save Project As: %s%s", shown_dir.c_str(), upper_name(sel_name).c_str());
    if (pl_message_box(owner, text, "Save Project As...", MB_OKCANCEL | MB_TASKMODAL) != IDOK) return 0;
    if (pl_folder_exists(dst)) {
        snprintf(text, sizeof text, "WARNING: Project %s%s already exists.  Overwrite?", shown_dir.c_str(),
                 pl_shown_name(sel_name).c_str());
        if (pl_message_box(owner, text, "Save Project As...", MB_OKCANCEL | MB_TASKMODAL) != IDOK) return 0;
    }
    int handle = -1;
    char name[260];
    int locked = lock_project(dst.c_str(), &handle, name, sizeof name);
    if (locked != 1) {
        lock_refused(owner, dst.c_str(), locked);
        return 0;
    }
    std::string newname = dst.substr(dst.rfind('/') + 1, dst.size() - dst.rfind('/') - 5);
    close_project();
    if (!saveas(src.c_str(), dst.c_str(), newname.c_str())) {
        // The original is untouched: it opens again under its own lock.
        unlock_project(&handle, name);
        snprintf(text, sizeof text, "ERROR(saveas_project): The project could not be saved as %s; %s was reopened.",
                 pl_shown_name(dst).c_str(), pl_shown_name(std::string(proj_dir) + proj_name).c_str());
        error_box(text);
        if (!openproj(owner)) unlock_project(&lock_handle, lock_name);
        else show_opened(owner);
        return 0;
    }
    unlock_project(&lock_handle, lock_name);
    lock_handle = handle;
    snprintf(lock_name, sizeof lock_name, "%s", name);
    // Named from the folder as it exists, whatever case the path was typed in.
    snprintf(proj_dir, PROJ_PATHLEN, "%s", dst.substr(0, dst.rfind('/') + 1).c_str());
    snprintf(proj_name, PROJ_PATHLEN, "%s", newname.c_str());
    leave_project_state();
    unload_planimage();
    if (!openproj(owner)) {
        unlock_project(&lock_handle, lock_name);
        return 0;
    }
    show_opened(owner);
    addto_recent();
    autoimportplan_fn(owner, 0);
    return 1;
}

int delete_project(HWND owner, int ask)
{
    if (ask && opendlg_run(owner, OPENDLG_DELETE) != 1) return 0;
    char dir[260], text[700];
    snprintf(dir, sizeof dir, "%s", sel_dir);
    plain_folder(dir, sizeof dir);
    snprintf(text, sizeof text, "About to Delete Project: %s%s", pl_shown_name(dir).c_str(),
             shown_upper_name(sel_name).c_str());
    if (pl_message_box(owner, text, "Delete Project", MB_OKCANCEL | MB_TASKMODAL) != IDOK) return 0;
    std::string folder = folder_of(dir, sel_name);
    int is_open = proj_open && same_folder(folder.c_str(), folder_of(proj_dir, proj_name).c_str());
    int handle = -1;
    char name[260];
    if (is_open) {
        handle = lock_handle;
        snprintf(name, sizeof name, "%s", lock_name);
        lock_handle = -1;
        lock_name[0] = '\0';
        leave_project_state();
        close_project();
        unload_planimage();
        proj_name[0] = '\0';
        if (owner) {
            begin_drawing(owner);
            clear_view();
            end_drawing(owner);
        }
    } else if (int locked = lock_project(folder.c_str(), &handle, name, sizeof name); locked != 1) {
        lock_refused(owner, folder.c_str(), locked);
        return 0;
    }
    std::string found = folder;
    size_t cut = found.rfind('/');
    std::string fdir = found.substr(0, cut + 1), fname = found.substr(cut + 1, found.size() - cut - 5);
    int ok = delete_projectdir(fdir.c_str(), fname.c_str());
    std::string entry = std::string(dir) + sel_name;
    if (ok) {
        remove_recent(entry.c_str());
    } else {
        snprintf(text, sizeof text, "ERROR(delete_project): Could not delete %s; the project was left as it was.",
                 pl_shown_name(found).c_str());
        error_box(text);
    }
    unlock_project(&handle, name);
    return ok;
}

void menu_escape_amp(const char *path, char *out, int size)
{
    int n = 0;
    for (; *path && n + 2 < size; path++) {
        if (*path == '&') out[n++] = '&';
        out[n++] = *path;
    }
    out[n] = '\0';
}

void compact_recent()
{
    int k = 0;
    for (int i = 0; i < RECENT_COUNT; i++)
        if (recent_projects[i][0]) {
            if (k != i) memcpy(recent_projects[k], recent_projects[i], sizeof recent_projects[k]);
            k++;
        }
    for (; k < RECENT_COUNT; k++) recent_projects[k][0] = '\0';
}

void build_recentmenu(HWND main)
{
    recent_wnd = main;
    recent_seppos = -1;
    compact_recent();
    sync_recentmenu();
}

void addto_recent()
{
    std::string joined = std::string(proj_dir) + proj_name;
    if (joined.size() >= sizeof recent_projects[0]) return;
    const char *path = joined.c_str();
    int k = RECENT_COUNT - 1;
    for (int i = 0; i < RECENT_COUNT; i++)
        if (strcasecmp(recent_projects[i], path) == 0) {
            k = i;
            break;
        }
    for (int i = k; i > 0; i--) memcpy(recent_projects[i], recent_projects[i - 1], sizeof recent_projects[i]);
    memcpy(recent_projects[0], path, joined.size() + 1);
    sync_recentmenu();
}

void remove_recent(const char *path)
{
    for (int i = 0; i < RECENT_COUNT; i++)
        if (recent_projects[i][0] && strcasecmp(recent_projects[i], path) == 0) {
            recent_projects[i][0] = '\0';
            compact_recent();
            sync_recentmenu();
            return;
        }
}

int open_pp(HWND owner, int n)
{
    if (n < 1 || n > RECENT_COUNT || !recent_projects[n - 1][0]) return 0;
    char entry[260];
    snprintf(entry, sizeof entry, "%s", recent_projects[n - 1]);
    std::string found;
    if (!pl_find_path(std::string(entry) + ".DIR", &found) || !pl_folder_exists(found)) {
        error_box("ERROR(open_pp): Project does not exist.");
        remove_recent(entry);
        return 0;
    }
    if (is_oldproject(found.c_str())) {
        remove_recent(entry);
        return 0;
    }
    char *slash = strrchr(entry, '/');
    if (!slash) {
        error_box("ERROR(open_pp): Improper project name.");
        return 0;
    }
    snprintf(sel_name, sizeof sel_name, "%s", slash + 1);
    slash[1] = '\0';
    snprintf(sel_dir, sizeof sel_dir, "%s", entry);
    return open_selected(owner);
}
