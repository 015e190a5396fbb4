/*
 * Flushes the open project to disk, and copies it to a backup folder. A backup runs in a fixed
 * order: question, checks on the target, lock on the target, close, copy, unlock, reopen. A
 * refusal before the close leaves the project open as it was. The target's lock is held in local
 * variables, apart from lock_handle and lock_name, which belong to the open project.
 */
#include "shell/filecmds.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

#include "project/lock.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/settings.h"
#include "view/helplines.h"
#include "view/redraw.h"
#include "view/worldmap.h"

namespace {

const char no_project[] = "No Project is Currently Open.";

std::string project_folder()
{
    std::string found;
    pl_find_path(std::string(proj_dir) + proj_name + ".DIR", &found);
    return found;
}

int ask_backup(HWND hwnd, const char *text)
{
    return pl_message_box(hwnd, text, "Backup Project", MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}

}  // namespace

void save_cmd()
{
    if (!proj_open) {
        error_box(no_project);
        return;
    }
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // The help lines live in memory until they are saved.
    write_helplines(0);
    // Every file of the folder and the folder itself, whoever wrote them:
    // after Save the project is whole on disk.
    std::string folder = project_folder();
    std::vector<PL_DIRENT> ents;
    std::string failed;
    if (!pl_list_dir(folder, "*", &ents)) failed = folder;
    // A failure does not end the loop: the remaining files are still flushed, and the message
    // names the last one that failed.
    for (const PL_DIRENT &e : ents)
        if (!e.is_dir && !pl_flush_path(folder + "/" + e.name)) failed = e.name;
    if (!pl_flush_path(folder)) failed = folder;
    pl_set_cursor(cursor);
    if (!failed.empty()) {
        // The name is cut at 500 bytes so that the words after it still fit in the buffer.
        char text[600];
        snprintf(text, sizeof text, "ERROR(save_cmd): Could not write %.500s to disk.", pl_shown_name(failed).c_str());
        error_box(text);
    }
}

std::string default_backup_folder()
{
    const char *home = getenv("HOME");
    // An unset HOME and an empty one both fall back to prog_dir. Trailing slashes are then
    // dropped, so "/data/" and "/data" give the same folder.
    std::string f = std::string(home && *home ? home : prog_dir);
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f + "/PLANORA-BACKUP";
}

std::string backup_folder()
{
    std::string f = kvbkup;
    // A relative setting is replaced as a whole, not resolved against some folder.
    if (f.empty() || f[0] != '/') f = default_backup_folder();
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    std::string found;
    pl_find_path(f, &found);
    return found;
}

int backup_project(HWND hwnd)
{
    if (!proj_open) {
        error_box(no_project);
        return 0;
    }
    std::string folder = backup_folder();
    std::string shown = pl_shown_name(folder + "/" + proj_name);
    char text[700];
    snprintf(text, sizeof text, "Backing up to %.600s.", shown.c_str());
    int ok = ask_backup(hwnd, text);
    pl_update_window(hwnd_main);
    if (!ok) {
        prompt_set("");
        return 1;
    }
    std::string src = project_folder(), target;
    pl_find_path(folder + "/" + proj_name + ".DIR", &target);
    // The project folder under any spelling, a folder inside it, or one
    // that holds it would be copied onto itself.
    if (same_folder(src.c_str(), target.c_str()) || folder_within(target.c_str(), src.c_str()) ||
        folder_within(src.c_str(), target.c_str())) {
        error_box("ERROR: Can't Backup Current Project to Itself!");
        return 0;
    }
    if (pl_folder_exists(target)) {
        snprintf(text, sizeof text, "WARNING: Project %.600s already exists.  Overwrite?", shown.c_str());
        // Declining to overwrite returns 0, whereas declining the first question returns 1.
        if (!ask_backup(hwnd, text)) return 0;
    }
    // mkdir makes only the last level, so the parent must exist. EEXIST is accepted because the
    // folder may appear between the test and the call.
    if (!pl_folder_exists(folder) && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        snprintf(text, sizeof text, "ERROR(backup_project): Could not create %.600s.", pl_shown_name(folder).c_str());
        error_box(text);
        return 0;
    }
    int handle = -1;
    char name[260];
    // The lock is taken while the project is still open, so a refused lock needs no reopening.
    int locked = lock_project(target.c_str(), &handle, name, sizeof name);
    if (locked != 1) {
        lock_refused(hwnd, target.c_str(), locked);
        return 0;
    }
    prompt_set("Backing Up Project...");
    // From here on there must be no early return: the target has to be unlocked and the project
    // opened again on every path.
    close_project();
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // saveas reports its own failure; the project opens again either way.
    int copied = saveas(src.c_str(), target.c_str(), proj_name);
    pl_set_cursor(cursor);
    unlock_project(&handle, name);
    // The undo list is freed before the project opens anew, so steps from before the backup do not
    // carry over.
    free_undolist();
    if (!openproj(hwnd)) {
        // With no project open, its own lock has nothing left to guard and is given up.
        unlock_project(&lock_handle, lock_name);
    } else {
        full_redraw(hwnd);
        ensure_worldmap();
        reset_refpnt();
    }
    prompt_set("");
    // The result tells of the copy alone, even when the project did not open again.
    return copied ? 1 : 0;
}
