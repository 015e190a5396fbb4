// The cricket commands and dialogs on a real X display with real keys
// (tests/scripts/crickets_xvfb.sh runs them on Xvfb with PLNR_REAL_DISPLAY=1
// and PLNR_REAL_KEYS=1, QT_QPA_PLATFORM=xcb): SnubDlg and the Multiple
// Width Adjust dialog answered by arrows, Tab, typed numbers, Enter and Esc;
// Width Adjust and Valley/Hip Adjust, and Add Full Snub Nosed Cricket,
// started from their command numbers (none has a menu item or a button)
// and answered with real keys in the program's own loops.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "crickets/multwacrik.h"
#include "crickets/snubdlg.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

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

// Keys typed by xdotool a second later, while the program waits in its
// loops.
void keys_later(const char *keys)
{
    std::string cmd = std::string("(sleep 1; ") + keys + ") >/dev/null 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The modal loops wait for the display's events instead of ending.
int wait_for_display()
{
    usleep(10000);
    return 1;
}

pnt point(int crik, int k)
{
    pnt p[7] = {};
    shp_getpoly(SHP_CRICKETS, p, crik);
    return p[k];
}

// Keys for the dialog once it is up and active.
void keys(const char *name, const char *cmd)
{
    td_dialog_queue_answer(
        name,
        [](HWND dlg, int step, void *ctx) -> int {
            if (step == 0) {
                pl_set_active_window(dlg);
                EXPECT_EQ(std::system((const char *)ctx), 0);
            }
            return 0;
        },
        (void *)cmd);
}

}  // namespace

TEST(CrikDlgsReal, AnsweredByKeys)
{
    const char *env = std::getenv("PLNR_REAL_KEYS");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_KEYS=1 on an X display with xdotool";
    ensure_gui_app();
    td_init();
    td_set_idle_hook(wait_for_display);
    // Down moves from Horizontal to Vertical; Tab goes on to the offset.
    snubdlg_orient = 100;
    snubdlg_offset = 0.0;
    keys("SnubDlg", "sleep 0.5; xdotool key Down; xdotool key Tab; xdotool key ctrl+a; "
                    "xdotool type --delay 40 1.5; xdotool key Return &");
    EXPECT_EQ(pl_dialog_box("SnubDlg", nullptr, SnubDlgProc, 1), 1);
    EXPECT_EQ(snubdlg_orient, 101);
    EXPECT_EQ(snubdlg_offset, 1.5);
    // Esc leaves the values
    keys("SnubDlg", "sleep 0.5; xdotool key Up; xdotool key Escape &");
    EXPECT_EQ(pl_dialog_box("SnubDlg", nullptr, SnubDlgProc, 2), 0);
    EXPECT_EQ(snubdlg_orient, 101);
    // The multiple dialog (no section: an empty list): Tab to the width
    // type, Down to Perpendicular, Tab to the width, Enter.
    crik_widthtype = 0;
    keys("MultWACrikDlg", "sleep 0.5; xdotool key Tab Tab Tab; xdotool key Down; xdotool key Tab; "
                          "xdotool key ctrl+a; xdotool type --delay 40 7; xdotool key Return &");
    EXPECT_EQ(pl_dialog_box("MultWACrikDlg", nullptr, MultWACrikDlgProc, 0), 1);
    EXPECT_EQ(crik_widthtype, 1);
    EXPECT_EQ(multwa_width, 7.0);
    EXPECT_EQ(multwa_count, 0);
    td_set_idle_hook(nullptr);
    crik_widthtype = 0;
}

TEST(CrikAdjustReal, WidthAndValleyByKeys)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    std::string dir = test_tempdir("crikadjust-real");
    write_ini(dir, {"[SETTINGS]", "window_show=1", "window_x=0", "window_y=0", "window_width=900",
                    "window_height=650", "worldmap_show=0", "crik_widthtype=0"});
    pnt tip = {}, v1 = {}, v2 = {};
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
                            keys_later("xdotool key ctrl+a; xdotool type 15; xdotool key Return");
                            pl_post_message(hwnd_main, WM_COMMAND, 3302, 0);
                            pump(4000);
                            tip = point(0, 1);
                            // F2 and the walk to each cricket's edge
                            cur_cricket = 1;
                            pl_post_message(hwnd_main, WM_COMMAND, 3301, 0);
                            pump(1000);
                            keys_later("xdotool key --delay 300 F2 Tab Tab Return");
                            pump(4000);
                            cur_cricket = 2;
                            keys_later("xdotool key --delay 300 F2 Return");
                            pump(4000);
                            v1 = point(1, 1);
                            v2 = point(2, 2);
                            mode = cur_mode;
                            current = cur_cricket;
                            pl_post_message(hwnd_main, WM_CLOSE, 0, 0);
                        }},
                       false),
              0);
    EXPECT_NEAR(tip.y, 450, 1e-9);
    EXPECT_NEAR(v1.x, 600, 1e-6);
    EXPECT_NEAR(v1.y, 600, 1e-6);
    EXPECT_NEAR(v2.x, 600, 1e-6);
    EXPECT_NEAR(v2.y, 600, 1e-6);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(current, -1);
}

TEST(SnubCmdReal, FullByKeys)
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    if (!env || !*env) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    // SnubDlg as at program start
    snubdlg_orient = 100;
    snubdlg_offset = 0.0;
    std::string dir = test_tempdir("snubcmd-real");
    write_ini(dir, {"[SETTINGS]", "window_show=1", "window_x=0", "window_y=0", "window_width=900",
                    "window_height=650", "worldmap_show=0", "crikhelpwindow_show=0"});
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
                                 sectfix_addobject(1, {{800 - 40 * dpsqr, 500}}, 2, -2.0);
                                 pump(500);
                                 // SnubDlg: Enter takes Horizontal and 0; the drains walked;
                                 // the boundaries and the width typed; Esc at the repeat
                                 keys_later("xdotool key Return; sleep 1; xdotool key --delay 300 F2 Return F2 Tab Return;"
                                            " sleep 0.5; xdotool key a; sleep 1; xdotool type -- -10; xdotool key Return;"
                                            " sleep 1; xdotool key a; sleep 1; xdotool type 10; xdotool key Return;"
                                            " sleep 1; xdotool key v; sleep 1; xdotool key ctrl+a; xdotool type 30;"
                                            " xdotool key Return; sleep 1; xdotool key Escape");
                                 pl_post_message(hwnd_main, WM_COMMAND, 2408, 0);
                                 pump(14000);
                                 count = shp_polycount(SHP_CRICKETS);
                                 mode = cur_mode;
                                 prompt = prompt_text;
                                 SHPREC r;
                                 for (int at = shp_polystart(SHP_CRICKETS, 0);
                                      at != -1 && f_get_rec(SHP_CRICKETS, at, &r) != -1; at = r.next)
                                     if (r.x == -2.0) {
                                         sep = r.y;
                                         break;
                                     }
                                 pl_post_message(hwnd_main, WM_CLOSE, 0, 0);
                             }},
                       false),
              0);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(count, 1) << "mode " << mode << " prompt " << prompt;
    EXPECT_EQ(sep, -10.0);
    EXPECT_EQ(mode, 0);
}
