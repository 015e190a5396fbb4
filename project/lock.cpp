#include "project/lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>

#include "model/commitmark.h"
#include "model/folderlist.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/msgbox.h"

int lock_handle = -1;
char lock_name[260];


namespace {

// The lock inside the project folder that goes with each lock beside it:
// every path to the folder, links and bind mounts included, meets it.
struct INSIDE {
    int fd;
    std::string path;
};
std::map<int, INSIDE> inside;

// The folder with every link resolved and each part spelled as it exists;
// a folder not made yet by its resolved parent.
std::string resolved_folder(const std::string &given)
{
    std::string path;
    pl_find_path(given, &path);
    if (char *r = realpath(path.c_str(), nullptr)) {
        std::string out = r;
        free(r);
        return out;
    }
    size_t slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (char *r = realpath(parent.c_str(), nullptr)) {
        std::string out = std::string(r) + (strcmp(r, "/") == 0 ? "" : "/") + path.substr(slash + 1);
        free(r);
        return out;
    }
    return path;
}

// Takes the lock inside an existing folder: 1, 0 held elsewhere, -1 when
// it cannot be made (errno kept).
int lock_inside(const std::string &folder, INSIDE *out)
{
    out->fd = -1;
    out->path = folder + "/" + lock_inside_name;
    return pl_lock_file(out->path, &out->fd);
}

void release_inside(int handle)
{
    auto it = inside.find(handle);
    if (it == inside.end()) return;
    pl_unlock_file(it->second.fd, it->second.path, 1);
    inside.erase(it);
}

}  // namespace

int lock_project(const char *folder, int *handle, char *name, int size)
{
    *handle = -1;
    name[0] = '\0';
    std::string path = norm_dirslash(folder);
    errno = EINVAL;
    if (path.size() < 4) return -1;
    std::string real = resolved_folder(path);
    // The folder part keeps its case; the name the program creates is upper case.
    size_t slash = real.rfind('/');
    std::string base = upper_name(real.substr(slash + 1));
    if (base.size() < 4) {
        errno = EINVAL;
        return -1;
    }
    std::string lock = real.substr(0, slash + 1) + base.substr(0, base.size() - 3) + "LOK";
    std::string found;
    pl_find_path(lock, &found);
    if ((int)found.size() >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    INSIDE in = {-1, std::string()};
    if (pl_folder_exists(real)) {
        int r = lock_inside(real, &in);
        if (r != 1) return r;
    }
    int fd;
    int r = pl_lock_file(found, &fd);
    if (r != 1) {
        int err = errno;
        pl_unlock_file(in.fd, in.path, 1);
        errno = err;
        return r;
    }
    if (in.fd != -1) inside[fd] = in;
    *handle = fd;
    snprintf(name, size, "%s", found.c_str());
    return 1;
}

int lock_project_inside(int handle, const char *folder)
{
    if (handle == -1) return 0;
    std::string real = resolved_folder(norm_dirslash(folder));
    auto it = inside.find(handle);
    if (it != inside.end()) {
        struct stat held, now;
        // Still the file inside this folder: a folder swapped in since
        // (Save As over a project) needs its own.
        if (it->second.path == real + "/" + lock_inside_name && fstat(it->second.fd, &held) == 0 &&
            pl_stat(it->second.path.c_str(), &now) == 0 && held.st_dev == now.st_dev && held.st_ino == now.st_ino)
            return 1;
        release_inside(handle);
    }
    INSIDE in;
    int r = lock_inside(real, &in);
    if (r == 1) inside[handle] = in;
    return r;
}

void unlock_project(int *handle, char *name)
{
    if (*handle != -1) {
        release_inside(*handle);
        pl_unlock_file(*handle, name, 1);
    }
    *handle = -1;
    name[0] = '\0';
}

namespace {

struct SHAREWARN {
    std::string name;
    const char *description;
};

intptr_t ShareWarningDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: {
        const SHAREWARN *w = (const SHAREWARN *)lp;
        pl_set_dlg_item_text(dlg, SHAREWARN_NAME, w->name.c_str());
        pl_set_dlg_item_text(dlg, SHAREWARN_DESCRIPTION, w->description);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            pl_end_dialog(dlg, IDOK);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

const char *share_warning_description(int kind) { return kind == 1 ? "Planora Project" : ""; }

}  // namespace

void share_warning(HWND owner, const char *path, int kind)
{
    // The path as the user gave it: another case may name no folder here.
    SHAREWARN w = {pl_shown_name(path ? path : ""), share_warning_description(kind)};
    // The tool windows would otherwise still take clicks behind the warning.
    enable_toolwindows(0, 1);
    pl_dialog_box("ShareWarningDlg", owner, ShareWarningDlgProc, (LPARAM)&w);
    enable_toolwindows(1, 1);
    if (owner && pl_is_window(owner)) {
        pl_invalidate_rect(owner, nullptr, TRUE);
        pl_update_window(owner);
    }
}

void lock_refused(HWND owner, const char *path, int r)
{
    if (r == 0) {
        share_warning(owner, path, 1);
        return;
    }
    int err = errno;
    char text[700];
    snprintf(text, sizeof text, "ERROR(lock_project): Could not make the lock of %.500s (%s).", pl_shown_name(path).c_str(),
             err == ENAMETOOLONG ? "path too long" : write_cause(err));
    error_box(text);
}
