/*
 * Runs a project in folders of its own and replays one change, stopped one write later each time.
 * fp_setup has to come first, since it sets the paths that open and the kill runs use. A kill run
 * puts the start folder back, runs the change in a child process, looks for the commit marker,
 * reopens the project and compares its folder with the states before and after.
 */
#include "tests/edit/fault_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/commitmark.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

void FaultProject::open()
{
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "ROOF1");
    ASSERT_EQ(open_project(nullptr, 0), 1);
}

void FaultProject::close()
{
    if (proj_open) close_project();
    // Done even when no project is open, so a lock left by an open that failed is released too.
    unlock_project(&lock_handle, lock_name);
}

void fp_setup(FaultProject *p, const char *tag, const std::string &projects)
{
    ensure_gui_app();
    sectfix_newproject(tag);  // driver mode and the store's caches
    // The fixture's own project is closed here, so that open starts with none open.
    close_storefile(0);
    proj_open = 0;
    td_msgbox_autoanswer(1);
    std::string base = test_tempdir(tag);
    mkdir((base + "/PROG").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", base.c_str());
    init_undodir();
    p->dir = (projects.empty() ? base : projects) + "/";
    p->proj = p->dir + "ROOF1.DIR";
}

std::string fp_messages()
{
    std::string m;
    // Position 0 means the text must begin with the prefix; a message that merely contains it is
    // kept.
    for (auto &b : td_msgbox_log())
        if (b.text.rfind("ERROR(centertext)", 0) != 0) m += b.text + "\n";
    return m;
}

FPKILLS fp_kill_each_write(const FaultProject &p, const FPFOLDER &start, const FPFOLDER &before,
                           const FPFOLDER &after, const std::function<void()> &setup,
                           const std::function<void()> &act, const std::function<std::string()> &reopen,
                           long limit, const std::string &what)
{
    static const char recovered[] = "The last change to this project was interrupted and has been undone.\n";
    FPKILLS k;
    for (long n = 1; n <= limit; n++) {
        wf_put_folder(p.proj, start);
        // Negative means the run failed, 0 that the change finished before write n, and anything
        // else that it was killed there.
        int r = wf_child(setup, act, n);
        if (r < 0) {
            ADD_FAILURE() << what << " write " << n << ": the run failed";
            return k;
        }
        if (r == 0) {
            k.ended = true;
            break;
        }
        k.kills++;
        struct stat s;
        bool marker = stat((p.proj + "/" + commit_marker_name).c_str(), &s) == 0;
        k.recovered += marker;
        // Read before the check opens it again: the open puts back.
        std::string msgs = reopen();
        EXPECT_EQ(msgs, marker ? recovered : "") << what << " write " << n;
        auto now = wf_folder(p.proj);
        // Either whole state passes, but a mix of old and new files does not.
        EXPECT_TRUE(now == before || now == after) << what << " write " << n << ": " << now.size() << " files";
    }
    return k;
}
