// The "Plan Image" viewer in the running program: what it paints around the
// cursor's image pixel, its Close and docking commands, its place kept in
// the settings, the bracket of modal dialogs, and the tail that shows a
// newly placed image.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "import/planbracket.h"
#include "import/planimage.h"
#include "import/planplace.h"
#include "import/planwindow.h"
#include "import/tiff.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/drawopts.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/import/tiff_pbm.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "view/scroll.h"
#include "view/transform.h"

namespace {

typedef std::vector<std::function<void()>> STEPS;

std::string prog;
PBM master;
RECT last;

std::string fx(const std::string &name) { return fixture_path(("planimage/" + name).c_str()); }

void load_plan()
{
    // A program run in this process frees the trees as it ends.
    if (!mode_tree) {
        ASSERT_EQ(generate_huffmantree(), 1);
    }
    ASSERT_EQ(load_tiff(fx("plan_g4.tif").c_str(), &plan_image), 1);
    place_planimage();
}

// The viewer's client made 130 x 130.
void client_130()
{
    RECT w, c;
    pl_get_window_rect(hwnd_plan, &w);
    pl_get_client_rect(hwnd_plan, &c);
    int fw = (w.right - w.left) - c.right, fh = (w.bottom - w.top) - c.bottom;
    pl_set_window_pos(hwnd_plan, nullptr, w.left, w.top, 130 + fw, 130 + fh, SWP_NOZORDER | SWP_NOACTIVATE);
    pl_get_client_rect(hwnd_plan, &c);
    ASSERT_EQ(c.right, 130);
    ASSERT_EQ(c.bottom, 130);
}

COLORREF px(int x, int y) { return td_pixel(hwnd_plan, x, y) & 0xFFFFFF; }

// Outside the crosshair: image pixel (x - 64 + cx0, y - 64 + cy0) or the
// background.
void expect_picture(int cx0, int cy0)
{
    COLORREF bg = palette_rgb[screen] & 0xFFFFFF;
    int bad = 0;
    for (int y = 0; y < 130; y++)
        for (int x = 0; x < 130; x++) {
            if (x == 64 || y == 64) continue;
            int ix = x - 64 + cx0, iy = y - 64 + cy0;
            COLORREF want = bg;
            if (ix >= 0 && iy >= 0 && ix < master.w && iy < master.h)
                want = master.black(ix, iy) ? RGB(0, 0, 0) : RGB(255, 255, 255);
            if (px(x, y) != want && bad++ < 3) ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(bad, 0);
}

void expect_crosshair()
{
    COLORREF bg = palette_rgb[screen] & 0xFFFFFF;
    for (int i = 0; i < 130; i += 13) {
        EXPECT_NE(px(i, 64), bg) << i;
        EXPECT_NE(px(64, i), bg) << i;
    }
    EXPECT_EQ(px(63, 63), bg);
}

STEPS setup(const char *tag)
{
    std::string dir = viewrun_progdir(tag, {}, &prog);
    master = read_pbm(fx("plan.pbm"));
    return {open_project_step(dir, "ROOF1")};
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

}  // namespace

TEST(PlanWindowRun, PaintsTheImageAroundTheCursorPixel)
{
    STEPS s = setup("planwin-paint");
    s.push_back([] {
        ASSERT_NE(hwnd_plan, nullptr);
        EXPECT_FALSE(pl_is_window_visible(hwnd_plan));
        EXPECT_EQ(show_planwindow(1), 0);  // no image yet
        // Shown first: the frame of a shown window is the one it keeps.
        pl_show_window(hwnd_plan, SW_SHOWNOACTIVATE);
    });
    s.push_back([] {
        client_130();
        track_planwindow(500.0, 500.0);  // no image: background and crosshair
    });
    s.push_back([] {
        RECT c;
        pl_get_client_rect(hwnd_plan, &c);
        ASSERT_EQ(c.right, 130);
        expect_crosshair();
        expect_picture(-1000, -1000);
        load_plan();
        track_planwindow(plan_place.xmax, plan_place.ymin);
    });
    s.push_back([] {
        EXPECT_EQ(planwin_cx, 0);
        EXPECT_EQ(planwin_cy, 0);
        expect_crosshair();
        expect_picture(0, 0);
        // Further in: the pixel under a world point inside the image.
        pnt p = plan_pixelworld(300.5, 200.5);
        track_planwindow(p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(planwin_cx, 300);
        EXPECT_EQ(planwin_cy, 200);
        expect_picture(300, 200);
        track_planwindow(plan_place.xmax + 5000.0, plan_place.ymin - 5000.0);  // far off the image
    });
    s.push_back([] {
        EXPECT_LT(planwin_cx, 0);
        EXPECT_LT(planwin_cy, 0);
        expect_crosshair();
        expect_picture(planwin_cx, planwin_cy);
        unload_planimage();
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(PlanWindowRun, ShowCloseDockAndModalDialogs)
{
    STEPS s = setup("planwin-cmds");
    s.push_back([] {
        ASSERT_NE(hwnd_plan, nullptr);
        load_plan();
        planwindow_show = 1;
        show_placedplan(hwnd_main, 1);
    });
    s.push_back([] {
        ASSERT_NE(hwnd_plan, nullptr);
        // The view around the image with its margin, the plan switch, the
        // button and the viewer.
        double v[4] = {plan_place.xmax + dpsqr * 3.2, plan_place.ymax + dpsqr * 3.2, plan_place.xmin - dpsqr * 3.2,
                       plan_place.ymin - dpsqr * 3.2};
        fixaspect(&v[0], &v[1], &v[2], &v[3]);
        EXPECT_DOUBLE_EQ(view_xmax, v[0]);
        EXPECT_DOUBLE_EQ(view_ymax, v[1]);
        EXPECT_DOUBLE_EQ(view_xmin, v[2]);
        EXPECT_DOUBLE_EQ(view_ymin, v[3]);
        EXPECT_EQ(plan_shown, 1);
        EXPECT_EQ(scroll_state.plan_disabled, 0);
        EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        // A modal dialog greys the viewer and leaves it shown.
        td_dialog_queue_answer("DrawDlg", [](HWND dlg, int, void *) {
            EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
            EXPECT_FALSE(pl_is_window_enabled(hwnd_plan));
            td_dlg_press(dlg, DRAWDLG_CANCEL);
            return 0;
        });
        pl_post_message(hwnd_main, WM_COMMAND, 6000, 0);  // Drawing Options
    });
    s.push_back([] {
        ASSERT_NE(hwnd_plan, nullptr);
        EXPECT_TRUE(pl_is_window_enabled(hwnd_plan));
        // Its menu as a user opens it: a right click, Lower-Left.
        td_popup_clear();
        td_popup_queue_choice(103);
        td_right_click(hwnd_plan, 10, 10);
    });
    s.push_back([] {
        RECT r, bar;
        pl_get_window_rect(hwnd_plan, &r);
        pl_get_window_rect(hwnd_hscrollback, &bar);
        EXPECT_EQ(r.left, bar.left);
        EXPECT_EQ(r.bottom, bar.top);
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        EXPECT_EQ(td_popup_log().size(), 1u);
        // Docking at the corners of the view.
        for (int corner = 0; corner < 4; corner++) {
            pl_send_message(hwnd_plan, WM_COMMAND, 100 + corner, 0);
            RECT r, bar;
            pl_get_window_rect(hwnd_plan, &r);
            pl_get_window_rect(corner < 2 ? hwnd_vscrollback : corner == 2 ? hwnd_toolbar : hwnd_hscrollback, &bar);
            SCOPED_TRACE(corner);
            // The edge of the window that meets the bar, and its other side.
            int want[4][4] = {{r.right, bar.left, r.top, bar.top},
                              {r.right, bar.left, r.bottom, bar.bottom},
                              {r.left, bar.right, r.top, bar.top + 1},
                              {r.left, bar.left, r.bottom, bar.top}};
            EXPECT_EQ(want[corner][0], want[corner][1]);
            EXPECT_EQ(want[corner][2], want[corner][3]);
        }
        // Close hides it and keeps it.
        pl_send_message(hwnd_plan, WM_COMMAND, 104, 0);
        EXPECT_EQ(planwindow_show, 0);
        EXPECT_FALSE(pl_is_window_visible(hwnd_plan));
        EXPECT_TRUE(pl_is_window(hwnd_plan));
        EXPECT_EQ(show_planwindow(1), 0);  // no longer wanted
        EXPECT_FALSE(pl_is_window_visible(hwnd_plan));
        planwindow_show = 1;
        show_planwindow(1);
        EXPECT_TRUE(pl_is_window_visible(hwnd_plan));
        pl_send_message(hwnd_plan, WM_CLOSE, 0, 0);
        EXPECT_EQ(planwindow_show, 0);
        EXPECT_TRUE(pl_is_window(hwnd_plan));
        // Unloading hides it and turns the plan off.
        planwindow_show = 1;
        show_planwindow(1);
        unload_planimage();
        EXPECT_FALSE(pl_is_window_visible(hwnd_plan));
        EXPECT_EQ(plan_shown, 0);
        EXPECT_EQ(scroll_state.plan_disabled, 1);
        pl_show_window(hwnd_plan, SW_SHOWNOACTIVATE);
        pl_move_window(hwnd_plan, 111, 122, 140, 150, TRUE);
    });
    s.push_back([] { pl_get_window_rect(hwnd_plan, &last); });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    // Destroyed at exit: its rectangle went into the settings.
    EXPECT_EQ(last.right - last.left, 140);
    EXPECT_EQ(ini_value(prog, "planwindow_x"), std::to_string(last.left));
    EXPECT_EQ(ini_value(prog, "planwindow_y"), std::to_string(last.top));
    EXPECT_EQ(ini_value(prog, "planwindow_width"), "140");
    EXPECT_EQ(ini_value(prog, "planwindow_height"), "150");
    EXPECT_EQ(hwnd_plan, nullptr);
    EXPECT_EQ(show_planwindow(1), 0);
    EXPECT_EQ(show_planwindow(0), 0);
    track_planwindow(0.0, 0.0);  // nothing without a window
}

TEST(PlanWindowRun, SavedPlaceIsKeptInsideTheWorkArea)
{
    std::string dir = viewrun_progdir("planwin-clamp",
                                      {"planwindow_x=5000", "planwindow_y=-300", "planwindow_width=130",
                                       "planwindow_height=130"},
                                      &prog);
    (void)dir;
    STEPS s;
    s.push_back([] {
        RECT r, wa;
        pl_get_window_rect(hwnd_plan, &r);
        pl_get_work_area(&wa);
        EXPECT_EQ(r.right, wa.right);
        EXPECT_EQ(r.top, wa.top);
    });
    EXPECT_EQ(run(s), 0);
}

namespace {

// Real events of the display handled for a while.
void pump(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        MSG m;
        while (pl_peek_message(&m, nullptr, 0, 0, PM_REMOVE)) {
            pl_translate_message(&m);
            pl_dispatch_message(&m);
        }
        usleep(20000);
    }
}

std::string shell_out(const char *cmd)
{
    std::string out;
    if (FILE *f = popen(cmd, "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

bool real_display()
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    return env && *env;
}

}  // namespace

// On an X display with xdotool (PLNR_REAL_DISPLAY=1, QT_QPA_PLATFORM=xcb;
// tests/scripts/planwindow_xvfb.sh runs it on Xvfb): a real click on the
// shown viewer leaves the main window active with the keyboard, and a saved
// place off the screen comes back inside the work area at the next start.
TEST(PlanWindowReal, ClickOnTheViewerLeavesTheMainWindowActive)
{
    if (!real_display()) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    STEPS s = setup("planwin-real");
    s.push_back([] {
        load_plan();
        planwindow_show = 1;
        show_placedplan(hwnd_main, 1);
        pump(1500);
        ASSERT_TRUE(pl_is_window_visible(hwnd_plan));
        EXPECT_EQ(shell_out("xdotool getwindowfocus getwindowname").rfind("PLANORA", 0), 0u);
        RECT r;
        pl_get_window_rect(hwnd_plan, &r);
        RECT c;
        pl_get_client_rect(hwnd_plan, &c);
        POINT p{c.right / 3, c.bottom / 3};
        pl_client_to_screen(hwnd_plan, &p);
        char cmd[128];
        snprintf(cmd, sizeof cmd, "xdotool mousemove --sync %d %d click 1", (int)p.x, (int)p.y);
        EXPECT_EQ(std::system(cmd), 0);
        pump(1500);
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        EXPECT_EQ(shell_out("xdotool getwindowfocus getwindowname").rfind("PLANORA", 0), 0u);
        unload_planimage();
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});

    viewrun_progdir("planwin-real-clamp",
                    {"planwindow_x=5000", "planwindow_y=-300", "planwindow_width=130", "planwindow_height=130"}, &prog);
    STEPS t;
    t.push_back([] {
        pump(500);
        RECT r, wa;
        pl_get_window_rect(hwnd_plan, &r);
        pl_get_work_area(&wa);
        EXPECT_GE(r.left, wa.left);
        EXPECT_GE(r.top, wa.top);
        EXPECT_LE(r.right, wa.right);
        EXPECT_LE(r.bottom, wa.bottom);
        EXPECT_EQ(r.right - r.left, 130);
    });
    EXPECT_EQ(run(t), 0);
}
