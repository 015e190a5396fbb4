// Add Full Cricket on a real X display (PLNR_REAL_DISPLAY=1,
// QT_QPA_PLATFORM=xcb; tests/scripts/addcrik_xvfb.sh runs it on Xvfb): the
// command reached by its number, the base clicked, V, 6 and Enter typed and
// Escape pressed with xdotool, then Ctrl+Z. The cricket must be stored with
// its tip 3 ft from the base's middle and the undo must give the file back.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "shell/modes.h"
#include "shell/runstate.h"
#include "tests/crickets/crikrun_support.h"
#include "view/transform.h"

namespace {

void pump(int ms)
{
    for (int t = 0; t < ms; t += 20) {
        MSG m;
        while (pl_peek_message(&m, nullptr, 0, 0, PM_REMOVE)) {
            // as the program's own loop: its accelerators first (Ctrl+Z)
            if (accel_combined && pl_translate_accelerator(hwnd_main, accel_combined, &m)) continue;
            pl_translate_message(&m);
            pl_dispatch_message(&m);
        }
        usleep(20000);
    }
}

// The strips run loops of their own: while the keys typed from the side
// are on their way, an empty queue is waited on, not given up.
int waits_left;
int wait_for_input()
{
    if (waits_left <= 0) return 0;
    waits_left--;
    usleep(10000);
    return 1;
}

POINT screen_of(pnt w)
{
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    POINT p{px, py};
    pl_client_to_screen(hwnd_main, &p);
    return p;
}

}  // namespace

TEST(AddCricketReal, FullByRealClicksAndKeys)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    CrikRun t("addcrik-real", {"window_show=1", "window_x=0", "window_y=0", "window_width=900",
                               "window_height=650", "worldmap_show=0"});
    std::string before, stored, undone;
    int mode_running = -1, mode_after = -1;
    t.step([&] {
        pump(800);
        before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 2400, 0);
        pump(500);
        mode_running = cur_mode;
        POINT a = screen_of(t.at(-5, 0)), b = screen_of(t.at(5, 0));
        char cmd[600];
        // Typed from the side while the loop runs: the width strip is modal.
        snprintf(cmd, sizeof cmd,
                 "(xdotool search --name '^PLANORA' windowfocus --sync; xdotool mousemove --sync %d %d click 1;"
                 " sleep 0.6; xdotool mousemove --sync %d %d click 1; sleep 0.6; xdotool key v; sleep 1;"
                 " xdotool key ctrl+a; xdotool type 6; xdotool key Return; sleep 1; xdotool key Escape)"
                 " >/dev/null 2>&1 &",
                 (int)a.x, (int)a.y, (int)b.x, (int)b.y);
        waits_left = 800;
        td_set_idle_hook(wait_for_input);
        ASSERT_EQ(std::system(cmd), 0);
        for (int i = 0; i < 100 && cur_mode == MODE_ADDCRIK; i++) pump(100);
        mode_after = cur_mode;
        stored = t.bytes();
        ASSERT_EQ(std::system("xdotool key ctrl+z"), 0);
        for (int i = 0; i < 50 && t.bytes() == stored; i++) pump(100);
        td_set_idle_hook(nullptr);
        undone = t.bytes();
        // kept for the script's independent reader
        if (const char *keep = std::getenv("ADDCRIK_KEEP")) {
            std::string k(keep);
            std::system(("cp '" + t.proj + "FILE00.I80' '" + k + "/FILE00.I80'").c_str());
            if (FILE *f = std::fopen((k + "/stored.R80").c_str(), "wb")) {
                std::fwrite(stored.data(), 1, stored.size(), f);
                std::fclose(f);
            }
        }
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(mode_running, MODE_ADDCRIK);
    EXPECT_EQ(mode_after, 0) << "Escape ends the repeat";
    EXPECT_TRUE(crikrun_messages().empty());
    EXPECT_EQ(undone, before) << "Ctrl+Z gives the file back";
    EXPECT_NE(stored, before);
}
