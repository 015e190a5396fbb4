/*
 * Gives project tests an empty projects folder and opens projects in it without a dialog.
 * proj_scratch closes what an earlier test left, then points the program's folder globals at a new
 * temporary directory; proj_open_named fills the selection globals that open_project works from.
 */
#include "tests/support/project_testutil.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "tests/support/qtapp.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

void proj_shutdown()
{
    // Must come before store_close, which zeroes proj_open and would make this test skip
    // close_project.
    if (proj_open) close_project();
    unlock_project(&lock_handle, lock_name);
    store_close();
}

std::string proj_scratch(const char *tag)
{
    // Opening a project draws it.
    ensure_gui_app();
    // A project being created asks for its title: the driver answers it.
    td_init();
    proj_shutdown();
    store_caches();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    std::string dir = test_tempdir(tag);
    mkdir((dir + "/PROG").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    proj_name[0] = '\0';
    memset(recent_projects, 0, sizeof recent_projects);
    return dir + "/";
}

int proj_open_named(const std::string &folder, const char *name)
{
    // The folder is copied as it stands, so pass it with its trailing '/', as proj_scratch returns
    // it.
    snprintf(sel_dir, sizeof sel_dir, "%s", folder.c_str());
    snprintf(sel_name, sizeof sel_name, "%s", name);
    return open_project(nullptr, 0);
}

std::map<std::string, std::string> folder_snapshot(const std::string &dir)
{
    std::map<std::string, std::string> out;
    std::vector<PL_DIRENT> ents;
    pl_list_dir(dir, "*", &ents);
    // Subfolders are skipped, not descended into; the map orders files by name, so two snapshots
    // compare directly.
    for (auto &e : ents)
        if (!e.is_dir) out[e.name] = read_file_bytes(dir + "/" + e.name);
    return out;
}

std::string proj_messages()
{
    std::string s;
    for (auto &m : td_msgbox_log()) s += m.caption + ": " + m.text + "\n";
    return s;
}
