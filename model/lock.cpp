/*
 * Claims a project by holding a locked file beside its folder, and warns when the claim fails.
 * lock_project gives back a descriptor and the path it locked; the caller keeps both together,
 * because unlock_project needs the pair to close and delete. share_warning is separate and shows
 * only the box, so the caller decides when a failed lock calls for it.
 */
#include "model/lock.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/folderlist.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/mainwnd.h"

int lock_handle = -1;
char lock_name[260];

int lock_project(const char *folder, int *handle, char *name, int size)
{
    *handle = -1;
    name[0] = '\0';
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.size() < 4) return 0;
    // The folder part keeps its case; the name the program creates is upper case.
    size_t slash = path.rfind('/');
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the base
    // name.
    std::string base = upper_name(path.substr(slash + 1));
    // The last three characters give way to LOK: jobs/roof1.dir becomes jobs/ROOF1.LOK.
    std::string lock = path.substr(0, slash + 1) + base.substr(0, base.size() - 3) + "LOK";
    std::string found;
    pl_find_path(lock, &found);
    // Tested before locking: unlock_project deletes by this name, so a cut one would miss the
    // file.
    if ((int)found.size() >= size) return 0;
    int fd;
    if (pl_lock_file(found, &fd) != 1) return 0;
    *handle = fd;
    snprintf(name, size, "%s", found.c_str());
    return 1;
}

void unlock_project(int *handle, char *name)
{
    if (*handle != -1) pl_unlock_file(*handle, name, 1);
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
            // OK and Cancel end alike, as share_warning ignores the result.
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
    SHAREWARN w = {upper_name(path ? path : ""), share_warning_description(kind)};
    // The tool windows would otherwise still take clicks behind the warning.
    enable_toolwindows(0, 1);
    pl_dialog_box("ShareWarningDlg", owner, ShareWarningDlgProc, (LPARAM)&w);
    enable_toolwindows(1, 1);
    if (owner && pl_is_window(owner)) {
        pl_invalidate_rect(owner, nullptr, TRUE);
        pl_update_window(owner);
    }
}
