// Width Adjust and Valley/Hip Adjust on a real X display (PLNR_REAL_DISPLAY=1,
// QT_QPA_PLATFORM=xcb; tests/scripts/crikadjust_xvfb.sh runs it on Xvfb):
// each started from its command number (neither has a menu item or a
// button) and answered with real keys.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "shell/runstate.h"
#include "shell/scale.h"
#include "shell/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// Handles waiting messages in rounds 20 ms apart, so pump(1500) makes 75 rounds. The count covers
// only the sleeps: time spent inside a dispatched message comes on top, so the real wait can be
// longer than ms.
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

void keys_later(const char *keys)
{
    // The trailing & puts the subshell in the background, so system() returns at once and the
    // caller can go on to pump messages while the keys are still to come. The assert therefore
    // covers only the launch; a failing xdotool shows up later as wrong coordinates.
    std::string cmd = std::string("(sleep 1; ") + keys + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The modal loops wait for the display's events instead of ending.
int wait_for_display()
{
    // The short sleep keeps a waiting loop from spinning at full speed.
    usleep(10000);
    return 1;
}

// Reads corner k of a cricket, with k from 0 to 6. The buffer starts zeroed and the returned count
// is not looked at.
pnt point(int crik, int k)
{
    pnt p[7] = {};
    shp_getpoly(SHP_CRICKETS, p, crik);
    return p[k];
}

}  // namespace

TEST(CrikAdjustReal, WidthAndValleyByKeys)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    std::string dir = test_tempdir("crikadjust-real");
    write_ini(dir, {"[SETTINGS]", "window_show=1", "window_x=0", "window_y=0", "window_width=900",
                    "window_height=650", "worldmap_show=0", "crik_widthtype=0"});
    pnt tip = {}, v1 = {}, v2 = {};
    // Start values differ from the expected 0 and -1, so a step that never ran can't pass.
    int mode = -1, current = -2;
    EXPECT_EQ(run_plnr(dir,
                       {open_project_step(dir, "REAL"),
                        [&] {
                            td_set_idle_hook(wait_for_display);
                            pump(1500);
                            sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
                            cur_cricket = -1;
                            sectfix_addobject(4, {{200, 600}, {300, 500}, {400, 600}}, 0, -4.0);
                            sectfix_addobject(4, {{500, 500}, {650, 550}, {700, 500}}, 0, -4.0);
                            sectfix_addobject(4, {{500, 500}, {500, 700}, {550, 650}}, 0, -4.0);
                            crik_cache_valid = 0;
                            dpsqr = 10.0;
                            // the width strip: a new width and Enter
                            cur_cricket = 0;
                            // Scheduled before the command is posted, because the pump below may
                            // stay inside the strip's loop until these keys arrive. ctrl+a selects
                            // the old width so that 15 replaces it.
                            keys_later("xdotool key ctrl+a; xdotool type 15; xdotool key Return");
                            pl_post_message(hwnd_main, WM_COMMAND, 3302, 0);
                            pump(4000);
                            tip = point(0, 1);
                            // F2 and the walk to each cricket's edge
                            cur_cricket = 1;
                            pl_post_message(hwnd_main, WM_COMMAND, 3301, 0);
                            // Gives the posted command time to start before F2 is scheduled.
                            pump(1000);
                            keys_later("xdotool key --delay 300 F2 Tab Tab Return");
                            pump(4000);
                            // The command is not posted again: the second cricket is handled in
                            // the same run, and one Return after F2 takes its edge without any
                            // Tab.
                            cur_cricket = 2;
                            keys_later("xdotool key --delay 300 F2 Return");
                            pump(4000);
                            v1 = point(1, 1);
                            v2 = point(2, 2);
                            mode = cur_mode;
                            current = cur_cricket;
                            // Results are copied out above, before the close ends the program and
                            // lets run_plnr return.
                            pl_post_message(hwnd_main, WM_CLOSE, 0, 0);
                        }},
                       false),
              0);
    // Width 15 times dpsqr 10 is 150 units, so the tip lies at 600 - 150 = 450.
    EXPECT_NEAR(tip.y, 450, 1e-9);
    EXPECT_NEAR(v1.x, 600, 1e-6);
    EXPECT_NEAR(v1.y, 600, 1e-6);
    EXPECT_NEAR(v2.x, 600, 1e-6);
    EXPECT_NEAR(v2.y, 600, 1e-6);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(current, -1);
}
