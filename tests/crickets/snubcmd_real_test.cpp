// Add Full Snub Nosed Cricket on a real X display (PLNR_REAL_DISPLAY=1,
// QT_QPA_PLATFORM=xcb; tests/scripts/snubcmd_xvfb.sh runs it on Xvfb):
// SnubDlg, the drain walk, the typed boundaries and width answered with
// real keys; the cricket is stored.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "shell/prompt.h"
#include "shell/runstate.h"
#include "shell/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// Runs the program on a real display and adds one cricket with keys sent by xdotool from a
// background shell. The test's second step sets up the section and drains, starts the keys, posts
// the command and then calls pump(), which keeps handling messages while the keys arrive. Each
// pass empties the queue, offers each message to the accelerators first and sleeps 20 ms. Only
// passes count towards ms, so time spent inside a modal loop comes on top. The stored result is
// copied to locals before the window is closed and checked after the run.
void pump(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        MSG m;
        while (pl_peek_message(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (accel_combined && pl_translate_accelerator(hwnd_main, accel_combined, &m)) continue;
            pl_translate_message(&m);
            pl_dispatch_message(&m);
        }
        usleep(20000);
    }
}

// Keys typed by xdotool while the program waits in its loops.
void keys_later(const char *keys)
{
    // The trailing & lets std::system return at once, and the leading second gives the caller time
    // to post its command and start pumping. A zero result therefore shows only that the shell
    // started, not that the keys arrived.
    std::string cmd = std::string("(sleep 1; ") + keys + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The modal loops wait for the display's events instead of ending.
int wait_for_display()
{
    // Keeps a waiting loop from spinning at full speed.
    usleep(10000);
    return 1;
}

}  // namespace

TEST(SnubCmdReal, FullByKeys)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    std::string dir = test_tempdir("snubcmd-real");
    write_ini(dir, {"[SETTINGS]", "window_show=1", "window_x=0", "window_y=0", "window_width=900",
                    "window_height=650", "worldmap_show=0", "crikhelpwindow_show=0"});
    // Starting values that no passing run leaves behind, so a step that never ran shows up in the
    // checks.
    int open = -1, count = -2, mode = -1;
    double sep = 0, d = 0;
    std::string prompt;
    EXPECT_EQ(run_plnr(dir, {open_project_step(dir, "REAL"),
                             [&] {
                                 td_set_idle_hook(wait_for_display);
                                 pump(1500);
                                 open = proj_open;
                                 d = dpsqr;
                                 working_angle = 0.0;
                                 sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
                                 sectfix_addobject(1, {{800, 500}}, 2, -2.0);
                                 // The second drain lies 40 ft to the left of the first at the
                                 // same y, so the line between them is horizontal, which suits the
                                 // orientation that Enter accepts in SnubDlg.
                                 sectfix_addobject(1, {{800 - 40 * dpsqr, 500}}, 2, -2.0);
                                 pump(500);
                                 // SnubDlg: Enter takes Horizontal and 0; the drains walked;
                                 // the boundaries and the width typed; Esc at the repeat
                                 keys_later("xdotool key Return; sleep 1; xdotool key --delay 300 F2 Return F2 Tab Return;"
                                            " sleep 0.5; xdotool key a; sleep 1; xdotool type -- -10; xdotool key Return;"
                                            " sleep 1; xdotool key a; sleep 1; xdotool type 10; xdotool key Return;"
                                            " sleep 1; xdotool key v; sleep 1; xdotool key ctrl+a; xdotool type 30;"
                                            " xdotool key Return; sleep 1; xdotool key Escape");
                                 // Posted rather than sent, so the command starts inside pump()
                                 // and not before it.
                                 pl_post_message(hwnd_main, WM_COMMAND, 2408, 0);
                                 // Must outlast the key script, whose sleeps alone come to 8.5
                                 // seconds; lengthen this if the script grows.
                                 pump(14000);
                                 count = shp_polycount(SHP_CRICKETS);
                                 mode = cur_mode;
                                 prompt = prompt_text;
                                 SHPREC r;
                                 for (int at = shp_polystart(SHP_CRICKETS, 0);
                                      at != -1 && f_get_rec(SHP_CRICKETS, at, &r) != -1; at = r.next)
                                     if (r.x == -2.0) {
                                         // The record with x -2 ends the cricket's points, and its
                                         // y holds the cricket's kind.
                                         sep = r.y;
                                         break;
                                     }
                                 // Comes last, once everything the checks need has been copied
                                 // out.
                                 pl_post_message(hwnd_main, WM_CLOSE, 0, 0);
                             }},
                       false),
              0);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(count, 1) << "mode " << mode << " prompt " << prompt;
    EXPECT_EQ(sep, -10.0);
    EXPECT_EQ(mode, 0);
}
