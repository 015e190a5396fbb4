// The prompt confirming a plot output: its text, its answers, and its
// place at the lower left corner of its owner.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

#include "output/plotprompt.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// Drives the plot confirmation prompt inside a running program and checks what it shows, where it
// sits and what it returns. Each queued step sets plot_plottype, gives the dialog driver a
// callback and calls plotprompt_show; the callback writes its readings into a record, which the
// test compares after run_plnr has returned. The first test answers through the driver's buttons
// and keys, while the second, on a real display, moves and answers the prompt with xdotool.
struct Seen {
    int how;  // 0 Yes, 1 No, 2 Esc, 3 Enter
    std::string text;
    int fits = 0;
    RECT before{}, after{}, owner{};
};

int answer(HWND dlg, int step, void *ctx)
{
    Seen *s = (Seen *)ctx;
    if (step == 0) {
        s->text = td_dlg_text(dlg, 99);
        s->fits = td_control_text_fits(td_dlg_item(dlg, 99));
        pl_get_window_rect(dlg, &s->before);
        pl_get_window_rect(pl_get_parent(dlg), &s->owner);
        // Pushes the prompt 40 to the right and 30 up. The test wants after to equal before, so
        // the prompt must have undone the move by the time its rectangle is read again.
        pl_set_window_pos(dlg, nullptr, s->before.left + 40, s->before.top - 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pl_get_window_rect(dlg, &s->after);
        return 1;
    }
    switch (s->how) {
    case 0: td_dlg_press(dlg, 100); break;
    case 1: td_dlg_press(dlg, 101); break;
    case 2: td_key(VK_ESCAPE); break;
    default: td_key(VK_RETURN); break;
    }
    return 0;
}

TEST(PlotPrompt, TextFollowsTheOutputAndTheAnswerIsYesOrNo)
{
    std::string prog = test_tempdir("plotprompt") + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600"});
    td_dialog_clear();
    struct Case {
        int plottype, how, result;
        const char *text;
    } cases[] = {
        {0, 0, 1, "OK to Print?"},      {1, 1, 0, "OK to Export DXF?"},
        {4, 2, 0, "OK to Export Plan?"}, {0, 3, 1, "OK to Print?"},
    };
    // Sized before the steps are built, because the driver is given pointers to the elements and
    // growing the vector would move them.
    std::vector<Seen> seen(4);
    std::vector<int> results;
    std::vector<std::function<void()>> s;
    // The steps run later, inside run_plnr, so i is captured by value; a reference would be dead
    // by then.
    for (int i = 0; i < 4; i++)
        s.push_back([&, i] {
            plot_plottype = cases[i].plottype;
            seen[i].how = cases[i].how;
            td_dialog_queue_answer("PlotPromptDlg", answer, &seen[i]);
            results.push_back(plotprompt_show(hwnd_main));
        });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    // A step that never ran would leave results short, so the size is settled before the loop
    // indexes it.
    ASSERT_EQ(results.size(), 4u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(results[i], cases[i].result) << i;
        EXPECT_EQ(seen[i].text, cases[i].text) << i;
        EXPECT_EQ(seen[i].fits, 1) << i;
        EXPECT_EQ(seen[i].before.left, seen[i].owner.left) << i;
        EXPECT_EQ(seen[i].before.bottom, seen[i].owner.bottom) << i;
        EXPECT_EQ(seen[i].after.left, seen[i].before.left) << i;
        EXPECT_EQ(seen[i].after.top, seen[i].before.top) << i;
    }
}

}  // namespace

namespace {

bool real_display()
{
    const char *env = std::getenv("PLNR_REAL_DISPLAY");
    // A non-empty value is enough, so even "0" turns the test on.
    return env && *env;
}

struct RealSeen {
    const char *key;  // typed once the prompt is back in place
    RECT owner{}, back{};
    int typed = 0;
};

// Moves the prompt away from outside the program, as a window manager
// would, then waits for it to come back and answers with a real key.
int real_answer(HWND dlg, int step, void *ctx)
{
    RealSeen *s = (RealSeen *)ctx;
    usleep(20000);
    if (step == 0) {
        pl_get_window_rect(pl_get_parent(dlg), &s->owner);
        EXPECT_EQ(std::system("xdotool getwindowfocus windowmove --sync 7 9"), 0);
        return 1;
    }
    pl_get_window_rect(dlg, &s->back);
    // Steps 1 to 5 just wait for the prompt to return, and step 6 types the key. The typed flag
    // keeps later steps from sending it again.
    if (!s->typed && step > 5) {
        std::string cmd = std::string("xdotool key ") + s->key;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        s->typed = 1;
    }
    // Asks for further steps up to step 300, about 6 seconds of pauses, so a prompt that ignores
    // its key cannot hold the run for ever.
    return step < 300;
}

}  // namespace

// On an X display with xdotool (PLNR_REAL_DISPLAY=1, QT_QPA_PLATFORM=xcb;
// tests/scripts/plotprompt_xvfb.sh runs it on Xvfb).
TEST(PlotPromptReal, KeysAnswerAndTheMovedPromptComesBack)
{
    if (!real_display()) GTEST_SKIP() << "set PLNR_REAL_DISPLAY=1 on an X display with xdotool";
    std::string prog = test_tempdir("plotprompt-real") + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_x=100", "window_y=80", "window_width=800", "window_height=600"});
    td_dialog_clear();
    static RealSeen yes{"Return"}, no{"n"}, esc{"Escape"};
    std::vector<int> results;
    std::vector<std::function<void()>> s;
    for (RealSeen *r : {&yes, &no, &esc})
        s.push_back([&, r] {
            plot_plottype = 4;
            td_dialog_queue_answer("PlotPromptDlg", real_answer, r);
            results.push_back(plotprompt_show(hwnd_main));
        });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0}));
    for (RealSeen *r : {&yes, &no, &esc}) {
        EXPECT_EQ(r->typed, 1);
        EXPECT_EQ(r->back.left, r->owner.left) << r->key;
        EXPECT_EQ(r->back.bottom, r->owner.bottom) << r->key;
    }
}
