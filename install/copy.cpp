/*
 * Copies a folder tree from the medium to the disk and asks before replacing what is already
 * there. copy_component runs one step: it clears the answer and the count, has copy_folder walk
 * the tree, then reports failures. copy_folder and update_project call each other, the second for
 * project folders already on the disk. Files go through copy_file, which counts a failure and lets
 * the walk go on. The answer and the counters are globals, so two copies cannot run at once.
 */
#include "install/copy.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "install/statuspanel.h"
#include "install/product.h"
#include "model/folderlist.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/window.h"
#include "platform/writegate.h"

int confirm_answer;
int copy_failures;
int install_failures;

static int has_ext(const std::string &name, const char *ext)
{
    size_t dot = name.rfind('.');
    return dot != std::string::npos && strcasecmp(name.c_str() + dot, ext) == 0;
}

// mode: of a folder made new. A folder that is there but that this user may
// not write in (another's, or on a disk mounted read-only) is refused as one
// that cannot be made: nothing could be copied into it.
static int make_dir(const char *path, mode_t mode)
{
    struct stat st;
    if (pl_stat(path, &st) != 0) {
        if (!pl_write_point() || mkdir(path, mode) != 0) return 0;
    } else if (!S_ISDIR(st.st_mode)) {
        return 0;
    } else if (!(st.st_mode & S_IWUSR)) {
        // Adds the owner's write bit and keeps the others: 0555 becomes 0755. The result is not
        // checked because the test below decides.
        chmod(path, (st.st_mode & 07777) | S_IWUSR);
    }
    // Making an entry in a folder takes both write and search permission, hence W_OK with X_OK.
    // AT_EACCESS asks for the effective user, under whom the files are created.
    return pl_stat(path, &st) == 0 && S_ISDIR(st.st_mode) && faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

int make_folder(const char *path) { return make_dir(path, 0755); }

// priv: the copy is its owner's only, as the program keeps project files.
static int copy_file(const char *src, const char *dst, int clear_readonly, int priv)
{
    struct stat st;
    int in = pl_open_plain(src, O_RDONLY, PL_MAX_CHOSEN);
    if (in < 0 || fstat(in, &st) != 0) {
        if (in >= 0) close(in);
        copy_failures++;
        return 0;
    }
    std::string d = dst, dir = ".", tmpname;
    size_t slash = d.rfind('/');
    // The temporary has to lie in dst's own folder, since rename cannot cross file systems. A name
    // without a slash gives ".", and "/a" gives "/" instead of an empty string.
    if (slash != std::string::npos) dir = slash == 0 ? "/" : d.substr(0, slash);
    int ok = pl_temp_file(dir, "INS", &tmpname);
    std::string tmp = dir + "/" + tmpname;
    int out = ok ? pl_open_plain(tmp, O_WRONLY) : -1;
    // The data is flushed before the rename below, so the old file is not given up for one whose
    // contents are not yet written out.
    ok = out >= 0 && pl_copy_fd(in, out) && pl_flush_fd(out);
    mode_t mode = st.st_mode & 0777;
    // With both flags 0444 on the medium becomes 0644 here and 0600 after the mask below.
    if (clear_readonly) mode |= S_IWUSR;
    if (priv) mode &= 0700;
    if (ok && fchmod(out, mode) != 0) ok = 0;
    // Some write errors show up only at close, so a failed close counts as a failed copy.
    if (out >= 0 && close(out) != 0) ok = 0;
    close(in);
    if (ok) ok = pl_write_point() && rename(tmp.c_str(), dst) == 0;
    if (!ok) {
        // Without a temporary's name tmp would be just the folder and a slash, so nothing is
        // removed then.
        if (!tmpname.empty()) pl_unlink(tmp.c_str());
        copy_failures++;
    }
    return ok;
}

int install_file(const char *src, const char *dst, int clear_readonly) { return copy_file(src, dst, clear_readonly, 0); }

// The plain files below a folder (links not followed).
static int count_files(const std::string &dir)
{
    std::vector<PL_DIRENT> entries;
    if (!pl_list_dir(dir, "*", &entries)) return 0;
    int n = 0;
    for (const PL_DIRENT &e : entries) {
        std::string path = dir + "/" + e.name;
        struct stat st;
        if (pl_lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) n += count_files(path);
        else if (S_ISREG(st.st_mode)) n++;
    }
    return n;
}

static int copy_folder(const char *src, const char *dst, int clear_readonly, int confirm, int priv);

// An existing project gets the medium's files first, then loses the plain
// files the medium does not have; its sub-folders stay.
static void update_project(const std::string &s, const std::string &d, int clear_readonly)
{
    // Any question was about the project as a whole, so confirm is 0 and its files are not asked
    // about one by one.
    copy_folder(s.c_str(), d.c_str(), clear_readonly, 0, 1);
    std::vector<PL_DIRENT> have, want;
    pl_list_dir(d, "*", &have);
    pl_list_dir(s, "*", &want);
    std::set<std::string> keep;
    for (const PL_DIRENT &e : want) keep.insert(e.name);
    for (const PL_DIRENT &e : have) {
        // keep holds what the medium offers, not what was copied, so a file whose copy failed
        // keeps its old version. Names are compared exactly, case included.
        if (e.is_dir || keep.count(e.name)) continue;
        std::string path = d + "/" + e.name;
        struct stat st;
        if (pl_lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (pl_write_point()) pl_unlink(path.c_str());
    }
}

// A project folder and all below it are made private, as the program makes
// them; a folder that cannot be made counts every file it would have held.
static int copy_folder(const char *src, const char *dst, int clear_readonly, int confirm, int priv)
{
    if (!make_dir(dst, priv ? 0700 : 0755)) {
        copy_failures += count_files(src);
        return 0;
    }
    std::vector<PL_DIRENT> entries;
    if (!pl_list_dir(src, "*", &entries)) return 1;
    for (const PL_DIRENT &e : entries) {
        std::string s = std::string(src) + "/" + e.name, d = std::string(dst) + "/" + e.name;
        struct stat st;
        // The medium's links are not followed: only its own files are copied.
        if (pl_lstat(s.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
        // Paths are held to 259 characters: with a src of 250, a slash and a 9-letter name make
        // 260 and the entry is counted as failed.
        if (s.size() >= 260 || d.size() >= 260) {
            copy_failures += S_ISDIR(st.st_mode) ? count_files(s) : 1;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            int project = has_ext(e.name, ".DIR");
            struct stat ds;
            int exists = pl_lstat(d.c_str(), &ds) == 0;
            // Without the last four characters HOUSE.DIR is asked about as HOUSE. A No skips the
            // whole project and is not counted as a failure.
            if (confirm == 1 && project && exists &&
                !confirm_overwrite(e.name.substr(0, e.name.size() - 4).c_str(), 1))
                continue;
            // Only a real folder is updated. If a plain file bears the name, make_dir refuses it
            // in copy_folder and the project's files are counted as failed. Below a project
            // confirm is 0 and priv stays 1.
            if (project && exists && S_ISDIR(ds.st_mode))
                update_project(s, d, clear_readonly);
            else
                copy_folder(s.c_str(), d.c_str(), clear_readonly, project ? 0 : confirm, priv || project);
        } else if (S_ISREG(st.st_mode)) {
            struct stat ds;
            if (confirm == 1 && pl_lstat(d.c_str(), &ds) == 0 && !confirm_overwrite(e.name.c_str(), 0)) continue;
            copy_file(s.c_str(), d.c_str(), clear_readonly, priv);
        }
    }
    return 1;
}

int copy_tree(const char *src, const char *dst, int clear_readonly, int confirm)
{
    return copy_folder(src, dst, clear_readonly, confirm, 0);
}

void reset_confirm() { confirm_answer = 0; }

void overwrite_description(const char *name, int is_project, char *out, int size)
{
    out[0] = '\0';
    if (is_project) {
        snprintf(out, size, "DESCRIPTION: %s Project.", product.col[PC_NAME]);
        return;
    }
    std::string n = name;
    // The lengths are tested first: five characters fit A.B80, twelve fit HDRNOTE3.TXT with its
    // digit at index 7. This also keeps strchr from matching the terminator of an empty name.
    const char *text = nullptr;
    if (strcasecmp(name, "PLNR.MAT") == 0)
        text = "DESCRIPTION: Materials.";
    else if (has_ext(n, ".I80"))
        text = "DESCRIPTION: Default Project Template.";
    else if (strcasecmp(name, "DEFMULT.H80") == 0)
        text = "DESCRIPTION: Default Header Layout.";
    else if (strlen(name) == 5 && strchr("ABCDEabcde", name[0]) && strcasecmp(name + 1, ".B80") == 0)
        text = "DESCRIPTION: Border.";
    else if (strlen(name) == 12 && strncasecmp(name, "HDRNOTE", 7) == 0 && name[7] >= '1' && name[7] <= '5' &&
             strcasecmp(name + 8, ".TXT") == 0)
        text = "DESCRIPTION: Default Header Note.";
    else if (strcasecmp(name, "PLNR.INI") == 0)
        text = "DESCRIPTION: Settings.";
    if (text) snprintf(out, size, "%s", text);
}

namespace {
struct CONFIRMQ {
    char name[260];
    int is_project;
};
}  // namespace

// Buttons 101 to 104 end the dialog with 0 to 3, the values of confirm_answer; IDCANCEL counts as
// a plain No.
intptr_t ConfirmDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const CONFIRMQ *q = (const CONFIRMQ *)lp;
        center_window(dlg);
        pl_set_window_text(dlg, product.col[PC_TITLE]);
        char text[400], desc[128];
        snprintf(text, sizeof text,
                 q->is_project ? "WARNING: Project %s already exists.  Overwrite?"
                               : "WARNING: File %s already exists.  Overwrite?",
                 pl_shown_name(q->name).c_str());
        pl_set_dlg_item_text(dlg, 100, text);
        overwrite_description(q->name, q->is_project, desc, sizeof desc);
        pl_set_dlg_item_text(dlg, 105, desc);
        pl_set_focus(pl_get_dlg_item(dlg, 101));
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case 101: pl_end_dialog(dlg, 0); return TRUE;
        case 102: pl_end_dialog(dlg, 1); return TRUE;
        case 103:
        case IDCANCEL: pl_end_dialog(dlg, 2); return TRUE;
        case 104: pl_end_dialog(dlg, 3); return TRUE;
        }
        break;
    }
    return FALSE;
}

int confirm_overwrite(const char *name, int is_project)
{
    // Only the two "All" answers are reused; after 0 or 2 the next name is asked about again.
    if (confirm_answer == 1) return 1;
    if (confirm_answer == 3) return 0;
    CONFIRMQ q;
    strcpy_max(upper_name(name).c_str(), q.name, (int)sizeof q.name - 1);
    q.is_project = is_project;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_ARROW));
    intptr_t r = pl_dialog_box("ConfirmDlg", install_frame, ConfirmDlgProc, (LPARAM)&q);
    pl_set_cursor(old);
    if (install_frame) pl_update_window(install_frame);
    // A dialog that could not be shown answers No: nothing is overwritten.
    confirm_answer = r >= 0 && r <= 3 ? (int)r : 2;
    return confirm_answer <= 1;
}

int copy_component(HWND owner, const char *src, const char *dst, int clear_readonly, int confirm)
{
    reset_confirm();
    copy_failures = 0;
    int r = copy_tree(src, dst, clear_readonly, confirm);
    // Added before the count is cleared below: 3 failures in one component and 2 in the next give
    // two warnings and an install_failures of 5.
    install_failures += copy_failures;
    if (copy_failures > 0) {
        char text[96];
        snprintf(text, sizeof text, "WARNING: %d files could not be installed.", copy_failures);
        install_box(owner, text);
    }
    copy_failures = 0;
    return r;
}
