#include "tests/edit/fault_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "model/lock.h"
#include "model/project.h"
#include "model/projopen.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

void FaultProject::open()
{
    snprintf(sel_dir, sizeof sel_dir, "%s", dir.c_str());
    snprintf(sel_name, sizeof sel_name, "ROOF1");
    ASSERT_EQ(open_project(nullptr, 0), 1);
}

void FaultProject::close()
{
    if (proj_open) close_project();
    unlock_project(&lock_handle, lock_name);
}

void fp_setup(FaultProject *p, const char *tag, const std::string &projects)
{
    ensure_gui_app();
    sectfix_newproject(tag);  // driver mode and the store's caches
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
    for (auto &b : td_msgbox_log())
        if (b.text.rfind("ERROR(centertext)", 0) != 0) m += b.text + "\n";
    return m;
}
