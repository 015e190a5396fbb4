// The Cricket Diagram on a real X display (PLNR_REAL_DISPLAY=1,
// QT_QPA_PLATFORM=xcb; tests/scripts/crikhelp_xvfb.sh runs it on Xvfb):
// shown, clicked and dragged, it leaves the main window active with the
// keyboard; a screenshot of the screen is left where CRIKHELP_SHOT says.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "crickets/crikhelp.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// Handles messages in rounds of 20 ms sleep, so pump(800) makes 40 rounds. Time spent in the
// handlers comes on top, which makes ms a lower bound for the wait.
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

// Returns what the command prints, without its trailing line ends. If popen fails the result is
// empty, and the focus check then reads as false.
std::string shell_out(const std::string &cmd)
{
    std::string out;
    if (FILE *f = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// rfind with position 0 can match only at the very start, so this is a prefix test and the rest of
// the title may vary.
bool focus_on_main() { return shell_out("xdotool getwindowfocus getwindowname").rfind("PLANORA", 0) == 0; }

}  // namespace

TEST(CrikHelpReal, ClickAndDragLeaveTheMainWindowActive)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    std::string dir = test_tempdir("crikhelp-real");
    write_ini(dir, {"[SETTINGS]", "window_show=1", "window_x=0", "window_y=0", "window_width=900",
                    "window_height=650", "worldmap_show=0"});
    // Filled in while the program runs and checked after it ends. The starting values all fail
    // their checks, so a run that never reaches the steps cannot pass.
    bool shown = false, before = false, after_click = false, after_drag = false, active = false;
    double turned = -1;
    EXPECT_EQ(run_plnr(dir, {[&] {
                  pump(800);
                  crikhelp_setkind('F', 0.0);
                  show_crikhelp_window(1);
                  crikhelp_setstep(5);
                  pump(1200);
                  shown = pl_is_window_visible(hwnd_crikhelp);
                  // Taken before the first click, so that a focus lost later can be put down to
                  // the click or the drag.
                  before = focus_on_main();
                  RECT c;
                  pl_get_client_rect(hwnd_crikhelp, &c);
                  // Seen from the middle of the client area, a lies to the right (0 degrees) and b
                  // straight up (90 degrees).
                  POINT a{c.right - 10, c.bottom / 2}, b{c.right / 2, 8};
                  pl_client_to_screen(hwnd_crikhelp, &a);
                  pl_client_to_screen(hwnd_crikhelp, &b);
                  char cmd[200];
                  snprintf(cmd, sizeof cmd, "xdotool mousemove --sync %d %d click 1", (int)a.x, (int)a.y);
                  EXPECT_EQ(std::system(cmd), 0);
                  // std::system blocks this thread until xdotool ends, so the window gets to
                  // handle the click only in this pump.
                  pump(800);
                  after_click = focus_on_main();
                  // A quarter turn by dragging from the right to the top.
                  snprintf(cmd, sizeof cmd,
                           "xdotool mousemove --sync %d %d mousedown 1 mousemove --sync %d %d mouseup 1", (int)a.x,
                           (int)a.y, (int)b.x, (int)b.y);
                  EXPECT_EQ(std::system(cmd), 0);
                  pump(800);
                  turned = crikhelp_rotation;
                  after_drag = focus_on_main();
                  active = pl_get_active_window() == hwnd_main;
                  if (const char *shot = std::getenv("CRIKHELP_SHOT"))
                      std::system((std::string("import -window root ") + shot).c_str());
                  show_crikhelp_window(0);
              }}),
              0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(before);
    EXPECT_TRUE(after_click);
    EXPECT_TRUE(after_drag);
    EXPECT_TRUE(active);
    // The 3 degrees leave room for whole-pixel mouse positions.
    EXPECT_NEAR(turned, 90.0, 3.0);
}
