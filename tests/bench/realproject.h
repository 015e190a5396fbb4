// Projects for the store's benchmarks built as the program builds them:
// opened and closed by the program's own open and close, each section made
// by Add Roof Section (its dialog answered with the automatic name it
// offers, then its commit). A figure counts only when no message box was
// raised and the project is whole: every section listed once with its
// shape file holding its outline.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "edit/addroof.h"
#include "project/lock.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/recfile.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

struct REALPROJECT {
    std::string dir;  // the projects folder, ending in '/'
    std::string proj; // its "ROOF1.DIR"
};

// A projects folder with a program folder of its own, on a memory file
// system when there is one (syncs then cost nothing beside what is timed).
inline REALPROJECT real_setup(const char *tag)
{
    if (!getenv("TMPDIR")) {
        struct stat st;
        if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)) setenv("TMPDIR", "/dev/shm", 1);
    }
    ensure_gui_app();
    sectfix_newproject(tag);  // driver mode and the store's caches
    close_storefile(0);
    proj_open = 0;
    td_msgbox_autoanswer(1);
    std::string base = test_tempdir(tag);
    mkdir((base + "/PROG").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", base.c_str());
    undo_enabled = 1;
    init_undodir();
    // A drawing surface, so that section names can be placed.
    draw_left = draw_top = 0;
    draw_right = 1000;
    draw_bottom = 800;
    autoredraw = 0;
    return {base + "/", base + "/ROOF1.DIR"};
}

inline int real_open(const REALPROJECT &p)
{
    snprintf(sel_dir, sizeof sel_dir, "%s", p.dir.c_str());
    snprintf(sel_name, sizeof sel_name, "ROOF1");
    return open_project(nullptr, 0);
}

inline void real_close()
{
    if (proj_open) close_project();
    unlock_project(&lock_handle, lock_name);
}

namespace realproject_detail {
inline int press_ok(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 106);
    return 0;
}
}  // namespace realproject_detail

// One section by Add Roof Section: the dialog's offered name, then the
// commit of the outline (closed by its first point, as the mode leaves it).
inline void real_addroof(std::vector<pnt> outline)
{
    td_dialog_queue_answer("AddRoofDlg", realproject_detail::press_ok, nullptr);
    if (pl_dialog_box("AddRoofDlg", nullptr, AddRoofDlgProc, 0) != 1) return;
    INFREC inf;
    if (i_get_rec(0, &inf) == INFREC_SIZE) newsect_inf = inf;
    outline.push_back(outline[0]);
    ADDROOFSTATE st{};
    st.pts = outline.data();
    st.count = (int)outline.size() - 1;
    edgeprops_default(&st.defedge);
    addroof_commit(nullptr, &st);
    sectfix_enter("FILE00");
}

// Sections in rows of 20 squares, 300 units apart.
inline void real_squares(int n)
{
    for (int i = 0; i < n; i++) {
        double x = 500 + 300.0 * (i % 20), y = 500 + 300.0 * (i / 20);
        real_addroof({{x, y}, {x + 250, y}, {x + 250, y + 250}, {x, y + 250}});
    }
}

// "" when no message box was raised and the open project holds sections
// live sections besides the root, each with its shape file and outline;
// else what is wrong.
inline std::string real_check(int sections)
{
    for (const TD_MSGBOX &m : td_msgbox_log()) return "message box: " + m.text;
    if (sec_livecount() != sections + 1) return "sections: " + std::to_string(sec_livecount() - 1);
    SECREC rec;
    std::vector<std::string> files;
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec))
        if (rec.index != 0) files.push_back(rec.file);
    for (const std::string &f : files) {
        char path[STORE_PATHLEN];
        std::string shape = f + ".R80";
        struct stat st;
        if (!proj_filepath(shape.c_str(), path, sizeof path) || stat(path, &st) != 0) return "no shape file " + shape;
        if (!enter_sect(0, f.c_str())) return "cannot enter " + f;
        int head = f_ret_head(SHP_OUTLINE);
        leave_sect(0);
        if (head == -1) return "no outline in " + shape;
    }
    return "";
}
