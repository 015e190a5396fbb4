// The whole program run over a new project "ROOF1" for the dimension
// tests: snapping off, dpsqr 1, the working angle 0.
#pragma once
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "model/opendlg.h"
#include "model/projopen.h"
#include "model/workangle.h"
#include "platform/testdrv.h"
#include "shell/giline.h"
#include "shell/handles.h"
#include "shell/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

typedef std::vector<std::function<void()>> STEPS;

inline std::string &dimen_prog()
{
    static std::string prog;
    return prog;
}

// The project opened, then build() makes its sections.
inline STEPS dimen_setup(const char *tag, std::function<void()> build)
{
    std::string dir = test_tempdir(tag);
    dimen_prog() = dir + "/PROG";
    mkdir(dimen_prog().c_str(), 0700);
    write_ini(dimen_prog(), {"[SETTINGS]", "window_show=0", "window_x=20", "window_y=30", "window_width=800",
                             "window_height=600", "snapval=0"});
    td_dialog_clear();
    td_msgbox_clear();
    STEPS s;
    s.push_back([dir] {
        snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "ROOF1");
        open_project(hwnd_main, 0);
    });
    s.push_back([build] {
        dpsqr = 1.0;
        pick_tol = 1.0;
        set_workingangle(0.0);
        build();
        giline_fillsections();
    });
    return s;
}

inline int dimen_run(const STEPS &steps) { return run_plnr(dimen_prog() + "/", steps); }

inline std::vector<std::string> dimen_messages()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

inline std::string file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
