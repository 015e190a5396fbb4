// SnubDlg and the Multiple Width Adjust dialog on a real X display
// (PLNR_REAL_KEYS=1, QT_QPA_PLATFORM=xcb; tests/scripts/crikdlgs_xvfb.sh
// runs it on Xvfb): answered with real keys, arrows in the orientation
// group, Tab to the boxes, Enter for OK.
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

#include "crickets/multwacrik.h"
#include "crickets/snubdlg.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "tests/support/qtapp.h"

namespace {

int waited;

int wait_for_display()
{
    if (++waited > 400) return 0;
    usleep(10000);
    return 1;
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
    waited = 0;
    keys("SnubDlg", "sleep 0.5; xdotool key Down; xdotool key Tab; xdotool key ctrl+a; "
                    "xdotool type --delay 40 1.5; xdotool key Return &");
    EXPECT_EQ(pl_dialog_box("SnubDlg", nullptr, SnubDlgProc, 1), 1);
    EXPECT_EQ(snubdlg_orient, 101);
    EXPECT_EQ(snubdlg_offset, 1.5);
    // Esc leaves the values
    waited = 0;
    keys("SnubDlg", "sleep 0.5; xdotool key Up; xdotool key Escape &");
    EXPECT_EQ(pl_dialog_box("SnubDlg", nullptr, SnubDlgProc, 2), 0);
    EXPECT_EQ(snubdlg_orient, 101);
    // The multiple dialog (no section: an empty list): Tab to the width
    // type, Down to Perpendicular, Tab to the width, Enter.
    crik_widthtype = 0;
    waited = 0;
    keys("MultWACrikDlg", "sleep 0.5; xdotool key Tab Tab Tab; xdotool key Down; xdotool key Tab; "
                          "xdotool key ctrl+a; xdotool type --delay 40 7; xdotool key Return &");
    EXPECT_EQ(pl_dialog_box("MultWACrikDlg", nullptr, MultWACrikDlgProc, 0), 1);
    EXPECT_EQ(crik_widthtype, 1);
    EXPECT_EQ(multwa_width, 7.0);
    EXPECT_EQ(multwa_count, 0);
    td_set_idle_hook(nullptr);
    crik_widthtype = 0;
}
