// Width Adjust Cricket and Valley/Hip Adjust run from their command
// numbers in the real program: the Tandem refusals, a typed width through
// the strip, the walk with F2, and the buttons released at the end.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/support/freshstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// Passed as the context pointer to answer_strip: typed goes in, and shown brings back what the
// strip held when it opened.
struct Strip {
    std::string shown, typed;
};

int answer_strip(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Strip *s = static_cast<Strip *>(ctx);
    // Read before the next line overwrites the box, or the test would see its own "15" instead of
    // the width offered.
    s->shown = td_dlg_text(dlg, STRIP_EDIT);
    pl_set_dlg_item_text(dlg, STRIP_EDIT, s->typed.c_str());
    td_key(VK_RETURN);
    return 1;
}

// Returns the corners of cricket n, cut to the count shp_getpoly gives. A count of zero or less
// yields an empty vector, so callers check the size before indexing.
std::vector<pnt> crik_points(int n)
{
    std::vector<pnt> p(7);
    int k = shp_getpoly(SHP_CRICKETS, p.data(), n);
    p.resize(k > 0 ? k : 0);
    return p;
}

// Sends the command instead of posting it, so an answer for a dialog it opens has to be queued
// beforehand.
void command(int cmd) { pl_send_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0); }

}  // namespace

TEST(CrikAdjustRun, FromTheirCommandNumbers)
{
    fresh_state();
    std::string dir = test_tempdir("crikadjust-run");
    std::vector<std::string> seen;
    Strip strip;
    strip.typed = "15";
    std::vector<pnt> adjusted, c1, c2;
    int mode_after_tandem = -1, mode_after_width = -1, mode_after_ridge = -1, kind = -1, current = -2;
    // Each step acts on the program and a later one reads the outcome, so the order matters. The
    // lambdas capture the locals above by reference, which lets the checks after run_plnr see the
    // results.
    std::vector<std::function<void()>> steps = {
        open_project_step(dir, "CRIKADJ"),
        [&] {
            sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
            cur_cricket = -1;
            // Added first, so it is cricket 0 and the adjustable ones are 1, 2 and 3. Its corners
            // equal those of cricket 1; only the last argument differs, -54 against -4, so the
            // refusal can't come from the shape.
            sectfix_addobject(4, {{200, 600}, {300, 500}, {400, 600}}, 0, -54.0);  // Tandem Long
            sectfix_addobject(4, {{200, 600}, {300, 500}, {400, 600}}, 0, -4.0);
            sectfix_addobject(4, {{500, 500}, {650, 550}, {700, 500}}, 0, -4.0);
            sectfix_addobject(4, {{500, 500}, {500, 700}, {550, 650}}, 0, -4.0);
            crik_cache_valid = 0;
            crik_widthtype = 0;
            dpsqr = 10.0;
            // Emptied so that seen collects only messages raised from here on.
            td_msgbox_clear();
            cur_cricket = 0;
            command(3302);
        },
        [&] {
            mode_after_tandem = cur_mode;
            seen = msgbox_texts();
            td_msgbox_clear();
            cur_cricket = 1;
            // Queued before the command that opens the strip, and only for cricket 1, since the
            // refused cricket 0 should never get that far.
            td_dialog_queue_answer("CMDLINEDLG", answer_strip, &strip);
            command(3302);
        },
        [&] {
            mode_after_width = cur_mode;
            adjusted = crik_points(1);
            // With no undo record the result is -1, which fails the check for 18 instead of
            // dereferencing null.
            kind = undo_newest ? undo_newest->kind : -1;
            // Messages are added to the list, not replaced, so an unexpected one after a
            // successful adjustment also breaks the final comparison.
            for (auto &t : msgbox_texts()) seen.push_back(t);
            td_msgbox_clear();
            cur_cricket = 0;
            command(3301);
        },
        [&] { td_key(VK_F2); },
        [&] {
            // Both the command and an F2 have gone in by now with the tandem cricket current; the
            // refusal must appear once and the mode must be back at 0.
            for (auto &t : msgbox_texts()) seen.push_back(t);
            td_msgbox_clear();
            mode_after_ridge = cur_mode;
            // the two edges walked: Tab to the edge, Enter takes it
            cur_cricket = 2;
            command(3301);
        },
        [&] { td_key(VK_F2); },
        [&] { td_key(VK_TAB); },
        [&] { td_key(VK_TAB); },
        [&] { td_key(VK_RETURN); },
        [&] { cur_cricket = 3; },
        [&] { td_key(VK_F2); },
        [&] { td_key(VK_RETURN); },
        [&] {
            // Read after both walks, so this also shows that the second adjustment left the first
            // cricket's corner in place.
            c1 = crik_points(2);
            c2 = crik_points(3);
            current = cur_cricket;
            for (auto &t : msgbox_texts()) seen.push_back(t);
        },
    };
    ASSERT_EQ(run_plnr(dir, steps), 0);
    EXPECT_EQ(mode_after_tandem, 0);
    EXPECT_EQ(mode_after_width, 0);
    EXPECT_EQ(mode_after_ridge, 0);
    const std::vector<std::string> want = {"Can't Width Adjust a Tandem Pre-Cut Cricket.",
                                           "Can't Valley/Hip Adjust a Tandem Pre-Cut Cricket."};
    EXPECT_EQ(seen, want);
    // The tip at y 500 is 100 units from the base at y 600, and 100 / dpsqr 10 gives the offered
    // width 10. Typing 15 makes it 150 units, hence 450 below.
    EXPECT_EQ(strip.shown, "10");
    ASSERT_EQ(adjusted.size(), 3u);
    EXPECT_NEAR(adjusted[1].y, 450, 1e-9);
    EXPECT_EQ(kind, 18);
    ASSERT_EQ(c1.size(), 3u);
    ASSERT_EQ(c2.size(), 3u);
    // The corner slides from (650,550) along its edge towards (700,500), where x + y = 1200, until
    // it meets the 45 degree line from (500,500), at (600,600). The other cricket's corner starts
    // at (550,650) on the same line and ends at the same point, so the two meet.
    EXPECT_NEAR(c1[1].x, 600, 1e-6);
    EXPECT_NEAR(c1[1].y, 600, 1e-6);
    EXPECT_NEAR(c2[2].x, 600, 1e-6);
    EXPECT_NEAR(c2[2].y, 600, 1e-6);
    EXPECT_EQ(current, -1);
}

TEST(CrikAdjustRun, MultipleWidthAdjustKeepsTheWidthTypeAfterExit)
{
    fresh_state();
    std::string dir = test_tempdir("multwa-run");
    std::vector<std::string> shown;
    // The queued handler is a plain function without captures, so the vector reaches it through
    // this struct as the context pointer.
    struct Ans {
        std::vector<std::string> *shown;
    } ans{&shown};
    ASSERT_EQ(run_plnr(dir, {open_project_step(dir, "MULTWA"),
                             [&] {
                                 sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
                                 cur_cricket = -1;
                                 sectfix_addobject(4, {{200, 600}, {300, 500}, {400, 600}}, 0, -4.0);
                                 crik_cache_valid = 0;
                                 // Starts at 0, so the "1" found at the end must come from the
                                 // choice made in the dialog.
                                 crik_widthtype = 0;
                                 td_dialog_queue_answer(
                                     "MultWACrikDlg",
                                     [](HWND dlg, int step, void *ctx) -> int {
                                         // Acts on the first step only, so the list text is
                                         // recorded once and the button pressed once.
                                         if (step > 0) return 0;
                                         char buf[64] = "";
                                         pl_send_dlg_item_message(dlg, 102, LB_GETTEXT, 0, (LPARAM)buf);
                                         static_cast<Ans *>(ctx)->shown->push_back(buf);
                                         pl_send_dlg_item_message(dlg, 105, CB_SETCURSEL, 1, 0);
                                         td_dlg_press(dlg, 100);  // nothing marked
                                         return 0;
                                     },
                                     &ans);
                                 command(3308);
                             }}),
              0);
    // Exactly one entry shows that the dialog opened once and listed the cricket added above.
    EXPECT_EQ(shown, std::vector<std::string>{"A   0 Long"});
    // Checked after run_plnr has returned, so it proves the choice reached the ini file although
    // no cricket was marked for adjusting.
    EXPECT_EQ(ini_value(dir, "crik_widthtype"), "1");
    EXPECT_TRUE(msgbox_texts().empty());
}
