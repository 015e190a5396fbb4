// The cricket commands on a real X display (PLNR_REAL_DISPLAY=1,
// QT_QPA_PLATFORM=xcb; tests/scripts/addcrik_xvfb.sh runs them on Xvfb),
// each reached by its number, with keys and clicks from xdotool:
// - Add Full Cricket: the base clicked, V, 6 and Enter, Escape, Ctrl+Z; the
//   cricket is stored with its tip 3 ft from the base's middle and the undo
//   gives the file back;
// - Add Sequence of Full Crickets over three drains: Enter, then G in the
//   width strip; a Full and a Tandem Full cricket, one Ctrl+Z removes both;
// - Copy Cricket by a click, Mirror Cricket by the Right arrow (Escape in
//   the Move that follows), Move Cricket by A with 10 and 0 typed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <utility>

#include "crickets/crikhelp.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/runstate.h"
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

// The strips run loops of their own: the keys meant for a strip are typed
// from its loop once it waits for input, one command each time it runs
// empty; meanwhile an empty queue is waited on, not given up.
std::vector<std::string> strip_keys;
int waits_left;
int type_into_strip()
{
    if (!strip_keys.empty()) {
        std::string cmd = "xdotool " + strip_keys.front() + " >/dev/null 2>&1";
        strip_keys.erase(strip_keys.begin());
        if (std::system(cmd.c_str()) != 0) return 0;
        usleep(300000);
        return 1;
    }
    if (waits_left <= 0) return 0;
    waits_left--;
    usleep(10000);
    return 1;
}

// A real key or click, then the loop until done() holds (or 10 s).
template <class Done> void real_input(const std::string &what, Done done)
{
    std::string cmd = "xdotool " + what + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << what;
    for (int i = 0; i < 100 && !done(); i++) pump(100);
}

std::string click_at(pnt w)
{
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    POINT p{px, py};
    pl_client_to_screen(hwnd_main, &p);
    return "mousemove --sync " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1";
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
        waits_left = 300;
        td_set_idle_hook(type_into_strip);
        real_input("search --name '^PLANORA' windowfocus --sync", [] { return true; });
        real_input(click_at(t.at(-5, 0)), [] { return crikhelp_step == 1; });
        real_input(click_at(t.at(5, 0)), [] { return crikhelp_step == 5; });
        strip_keys = {"key ctrl+a", "type 6", "key Return"};
        waits_left = 300;
        real_input("key v", [&] { return t.bytes() != before; });
        real_input("key Escape", [] { return cur_mode != MODE_ADDCRIK; });
        mode_after = cur_mode;
        stored = t.bytes();
        real_input("key ctrl+z", [&] { return t.bytes() != stored; });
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

TEST(AddCricketReal, FullSequenceByRealKeysInTheStrip)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    CrikRun t("fullseq-real", {"window_show=1", "window_x=0", "window_y=0", "window_width=900",
                               "window_height=650", "worldmap_show=0"});
    crikrun_writescheme(t.prog, "CRIK4", 4.0f, 8.0f);
    std::string before, undone;
    std::vector<std::vector<pnt>> stored;
    t.step([&] {
        crikrun_setscheme(t.file, "CRIK4", 0);
        EDGEPROPS e;
        edgeprops_default(&e);
        for (double x : {-20.0, 0.0, 20.0}) {
            pnt d = t.at(x, 0);
            addto_shplist_full(SHP_DRAINS, d.x, d.y, 2, e, shp_lastrec(SHP_DRAINS), -1);
        }
        store_sync_changed();
        pump(800);
        before = t.bytes();
        waits_left = 300;
        td_set_idle_hook(type_into_strip);
        real_input("search --name '^PLANORA' windowfocus --sync", [] { return true; });
        strip_keys = {"key Return", "key g"};
        waits_left = 300;
        pl_post_message(hwnd_main, WM_COMMAND, 2412, 0);
        pump(500);
        stored = t.objects(4);
        real_input("key ctrl+z", [&] { return t.bytes() == before; });
        td_set_idle_hook(nullptr);
        undone = t.bytes();
    });
    EXPECT_EQ(t.run(), 0);
    for (auto &m : crikrun_messages()) ADD_FAILURE() << m;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].back().y, -6.0);
    EXPECT_EQ(stored[1].back().y, -56.0);
    EXPECT_EQ(undone, before) << "one Ctrl+Z removes the walk";
}

TEST(AddCricketReal, CopyMirrorAndMoveByRealInput)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    CrikRun t("movecrik-real", {"window_show=1", "window_x=0", "window_y=0", "window_width=900",
                                "window_height=650", "worldmap_show=0", "repeat_cmds=" + std::string(55, '0')});
    std::vector<std::vector<pnt>> copied, mirrored, moved;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        for (auto f : {std::make_pair(-10.0, 0.0), {0.0, 8.0}, {10.0, 0.0}, {0.0, -8.0}}) {
            pnt p = t.at(f.first, f.second);
            addto_shplist_full(SHP_CRICKETS, p.x, p.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
        }
        addto_shplist_full(SHP_CRICKETS, -2.0, -6.0, 0, e, shp_lastrec(SHP_CRICKETS), -1);
        store_sync_changed();
        crik_cache_valid = 0;
        cur_cricket = 0;
        pump(800);
        waits_left = 300;
        td_set_idle_hook(type_into_strip);
        real_input("search --name '^PLANORA' windowfocus --sync", [] { return true; });
        pl_post_message(hwnd_main, WM_COMMAND, 3305, 0);
        pump(300);
        real_input(click_at(t.at(-30, 20)), [] { return cur_mode == 0; });
        copied = t.objects(4);
        pl_post_message(hwnd_main, WM_COMMAND, 3306, 0);
        pump(300);
        real_input("key Right", [] { return cur_mode == MODE_MOVECRIK; });
        real_input("key Escape", [] { return cur_mode == 0; });
        mirrored = t.objects(4);
        pl_post_message(hwnd_main, WM_COMMAND, 3304, 0);
        pump(300);
        std::string at = click_at(t.at(25, 20));
        real_input(at.substr(0, at.rfind(" click 1")), [] { return true; });  // the mouse only
        strip_keys = {"key ctrl+a", "type 10", "key Tab", "key ctrl+a", "type 0", "key Return"};
        waits_left = 300;
        real_input("key a", [] { return cur_mode == 0; });
        moved = t.objects(4);
        td_set_idle_hook(nullptr);
    });
    EXPECT_EQ(t.run(), 0);
    for (auto &m : crikrun_messages()) ADD_FAILURE() << m;
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_NEAR(copied[1][0].x, t.at(-30, 20).x, 1e-6) << "the copy's locator where clicked";
    ASSERT_EQ(mirrored.size(), 3u);
    // the copy is current: the image touches it at its right-most point
    EXPECT_NEAR(mirrored[2][2].x, copied[1][2].x, 1e-3);
    EXPECT_NEAR(mirrored[2][2].y, copied[1][2].y, 1e-3);
    ASSERT_EQ(moved.size(), 3u);
    // the mirrored cricket was current: moved 10 ft along from its first point
    EXPECT_NEAR(std::fabs(moved[2][0].x - mirrored[2][0].x), 10 * t.d, 1e-6);
    EXPECT_NEAR(moved[2][0].y, mirrored[2][0].y, 1e-6);
}
