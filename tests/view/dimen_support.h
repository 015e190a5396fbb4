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

#include <gtest/gtest.h>

#include "import/opendlg.h"
#include "project/projopen.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "tests/view/annot_support.h"
#include "view/transform.h"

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

// The main view centred on world point c at s units a pixel, so that the
// middle pixel of the drawing area is c itself; that pixel.
inline POINT centre_on(pnt c, double s = 0.25)
{
    int px = (draw_left + draw_right) / 2, py = (draw_top + draw_bottom) / 2;
    view_xmax = c.x + (px - draw_left) * s;
    view_xmin = view_xmax - (draw_right - draw_left) * s;
    view_ymin = c.y - (py - draw_top) * s;
    view_ymax = view_ymin + (draw_bottom - draw_top) * s;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    return POINT{px, py};
}

inline POINT pixel(pnt w)
{
    int x = 0, y = 0;
    worldtoscreen(w.x, w.y, &x, &y);
    return POINT{x, y};
}

inline void click(pnt w)
{
    POINT p = pixel(w);
    td_mouse_move(hwnd_main, p.x, p.y);
    td_click(hwnd_main, p.x, p.y);
}

inline void click_px(POINT p)
{
    td_mouse_move(hwnd_main, p.x, p.y);
    td_click(hwnd_main, p.x, p.y);
}



// One record line of the reader's dump: slot kind state index reserved
// x1 y1 x2 y2 text-hex.
inline std::string dump_line(int slot)
{
    std::istringstream in(dimen_dump());
    std::string line;
    std::string want = std::to_string(slot) + " ";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0) return line;
    return "";
}

// The reader's line of a slot against the record wanted, the coordinates
// within a millionth (the geometry's pi is not the exact one).
inline void expect_slot(int slot, int kind, int state, std::vector<double> xy, const std::string &text)
{
    std::istringstream in(dump_line(slot));
    int s = -1, k = -1, st = -1, index = -1;
    std::string reserved, texthex;
    double v[4] = {0, 0, 0, 0};
    in >> s >> k >> st >> index >> reserved >> v[0] >> v[1] >> v[2] >> v[3] >> texthex;
    ASSERT_FALSE(in.fail()) << "slot " << slot << ": " << dump_line(slot);
    EXPECT_EQ(k, kind);
    EXPECT_EQ(st, state);
    EXPECT_EQ(index, slot);
    EXPECT_EQ(reserved, "0000");
    for (int i = 0; i < 4; i++) EXPECT_NEAR(v[i], xy[i], 1e-6) << "slot " << slot << " value " << i;
    std::string want;
    char b[3];
    for (int i = 0; i < 24; i++) {
        snprintf(b, sizeof b, "%02x", i < (int)text.size() ? (unsigned char)text[i] : 0);
        want += b;
    }
    EXPECT_EQ(texthex, want);
}

inline const UNDOENTRY *newest() { return undo_newest; }

inline int32_t rec_what(const UNDOENTRY *e)
{
    const unsigned char *r = e->rec + 520;
    return (int32_t)(r[0] | r[1] << 8 | r[2] << 16 | (uint32_t)r[3] << 24);
}

