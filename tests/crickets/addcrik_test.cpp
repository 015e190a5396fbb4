// Add Cricket through the real main window and loop: the points of each
// kind, the tip by width, Tandem shape and click, the wall edge of a To
// Wall cricket, the repeat, the diagram, point snap and the undo step.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "crickets/crikhelp.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/cursor.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "modes/toolbar.h"
#include "tests/crickets/crikrun_support.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

namespace {

// Drives the Add Cricket commands through the program's message loop and checks what they store.
// Each test queues commands, clicks, keys and steps on a CrikRun, and run() then plays them in
// order. Steps copy prompts, modes and file bytes into locals while the command is live, and the
// expectations read those locals after run(). A message posted inside a step takes effect only
// after that step returns, so its result is read in the next one. Stored crickets come back as
// point lists whose last entry is a separator, its y telling the kind.
const char *const FIRST = "ENTER FIRST CRICKET POINT     A (Adjust)     F2 (walk thru list)";
const char *const SECOND = "ENTER SECOND CRICKET POINT     A (Adjust)     F2 (walk thru list)";
const char *const THIRD = "ENTER THIRD CRICKET POINT     A (Adjust)     F2 (walk thru list)";
const char *const WALL = "SELECT EDGE     E (Enter Points Individually)     F2 (walk thru list)";
const char *const TIP = "CRICKET TIP     V (Value)     A (Adjust)     R (Reference)     G (Tandem)";

double dist(pnt a, pnt b) { return std::hypot(a.x - b.x, a.y - b.y); }
pnt mid(pnt a, pnt b) { return pnt{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// Compares both coordinates within 1e-6; the text names the point in a failure.
void expect_at(pnt got, pnt want, const char *what)
{
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
}

// Signed side of p against the line a-b.
double side(pnt p, pnt a, pnt b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The number in the box of a strip seen ("CRICKET WIDTH: [6]").
double boxed(const std::string &seen)
{
    // Reading stops at the closing bracket, so "[6]" gives 6. Without a bracket the result is -1,
    // which matches no width expected here.
    size_t at = seen.find('[');
    return at == std::string::npos ? -1.0 : std::atof(seen.c_str() + at + 1);
}

}  // namespace

// Follows one Full cricket from the first click to redo. The file's bytes are taken before and
// after storing, so undo and redo are compared with the whole file and not just the cricket's
// points.
TEST(AddCricket, FullByTypedWidthIsStoredDrawnUndoneAndAsksForTheNext)
{
    CrikRun t("addcrik_full");
    std::string before, after, undone, redone, label, prompts, seen_kind;
    int shown_running = -1, shown_after = -1, mode_after_store = -1, mode_end = -1, step_two = -1;
    t.step([&] { before = t.bytes(); });
    t.command(2400);
    t.step([&] {
        // The prompts are joined with bars, so one comparison at the end checks both their wording
        // and their order.
        prompts += prompt_text + std::string("|");
        shown_running = crikhelp_shown;
        seen_kind = std::string(1, crikhelp_kind);
        crikrun_clickworld(t.at(-5, 0));
    });
    t.step([&] {
        prompts += prompt_text + std::string("|");
        step_two = crikhelp_step;
        crikrun_clickworld(t.at(5, 0));
    });
    t.step([&] { prompts += prompt_text + std::string("|"); });
    // The second argument is the answer for the strip the key opens: 6 is typed as the width.
    t.key('V', "num:6");
    t.step([&] {
        label = crikrun_undolabel();
        mode_after_store = cur_mode;
        prompts += prompt_text;
        after = t.bytes();
        // The command has restarted by itself after storing, so it takes an Escape to end it.
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    t.step([&] {
        mode_end = cur_mode;
        shown_after = crikhelp_shown;
        // 3500 undoes the step and 3600 below redoes it.
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { redone = t.bytes(); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_TRUE(crikrun_messages().empty());
    EXPECT_EQ(prompts, std::string(FIRST) + "|" + SECOND + "|" + TIP + "|" + FIRST);
    EXPECT_EQ(shown_running, 1);
    EXPECT_EQ(seen_kind, "F");
    // Steps count from 0, so 1 is the wait for the second point.
    EXPECT_EQ(step_two, 1) << "the diagram circles the second point";
    // Fatal on a mismatch, since the next line indexes the first strip.
    ASSERT_EQ(crikrun_strips_seen.size(), 1u);
    EXPECT_EQ(crikrun_strips_seen[0].rfind("CRICKET WIDTH:", 0), 0u) << crikrun_strips_seen[0];
    EXPECT_EQ(mode_after_store, MODE_ADDCRIK) << "the repeat switch is on";
    EXPECT_EQ(mode_end, 0);
    EXPECT_EQ(shown_after, 0) << "the diagram is hidden when the command ends";
    EXPECT_EQ(label, "&Undo: Add Full Cricket");

    auto objs = t.objects(4);
    ASSERT_EQ(objs.size(), 1u);
    // Base point, tip, other base point, opposite tip and the separator.
    ASSERT_EQ(objs[0].size(), 5u);
    expect_at(objs[0][0], t.at(-5, 0), "p1");
    expect_at(objs[0][2], t.at(5, 0), "p2");
    pnt m = mid(objs[0][0], objs[0][2]);
    // t.d turns feet into drawing units. A typed width of 6 puts each tip 3 ft from the middle of
    // the base.
    EXPECT_NEAR(dist(objs[0][1], m), 3 * t.d, 1e-6) << "half the typed width from the base's middle";
    EXPECT_NEAR(dist(objs[0][3], m), 3 * t.d, 1e-6);
    // The base is level, so a tip square to it shares the x of its middle.
    EXPECT_NEAR(objs[0][1].x, m.x, 1e-6) << "square to the base";
    EXPECT_EQ(objs[0][4].x, -2.0);
    EXPECT_EQ(objs[0][4].y, -6.0);
    EXPECT_EQ(undone, before) << "undo restores the file byte for byte";
    EXPECT_EQ(redone, after) << "redo too";
}

// A corner takes its tip from a third click instead of a typed width. It is stored starting from
// the first click, with the tip second and the second click third, which differs from the order of
// entry.
TEST(AddCricket, CornerIsStoredAsQuarterFromItsSecondPointAndRepeatsAsCorner)
{
    CrikRun t("addcrik_corner");
    std::string label, prompt;
    char kind_again = 0;
    int pressed_running = -1, pressed_after = -1;
    t.command(2406);
    t.step([&] {
        // Read while the command waits for its first point; the matching read after Escape shows
        // the button come up again.
        pressed_running = toolbar_ispressed(1, 6);
        crikrun_clickworld(t.at(-5, 0));
    });
    t.click(5, 0);
    t.click(5, 4);
    t.step([&] {
        label = crikrun_undolabel();
        prompt = prompt_text;
        // Taken after the store but before Escape, so it shows the kind the repeat starts with.
        kind_again = crikhelp_kind;
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    t.step([&] { pressed_after = toolbar_ispressed(1, 6); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(label, "&Undo: Add Corner Cricket");
    EXPECT_EQ(prompt, FIRST);
    EXPECT_EQ(kind_again, 'C');
    EXPECT_EQ(pressed_running, 1);
    EXPECT_EQ(pressed_after, 0) << "the group button is released";
    auto objs = t.objects(4);
    ASSERT_EQ(objs.size(), 1u);
    ASSERT_EQ(objs[0].size(), 4u);
    expect_at(objs[0][0], t.at(-5, 0), "p2 = the first click");
    expect_at(objs[0][1], t.at(5, 4), "the tip");
    expect_at(objs[0][2], t.at(5, 0), "p1 = the second click");
    EXPECT_EQ(objs[0][3].y, -2.0);
}

// Runs the same base twice, answering Yes and then No to the side question. Which side is offered
// first is not assumed: the Yes run records it and the No run must land opposite.
TEST(AddCricket, TandemLongBuildsOnTheSideTheAnswerChooses)
{
    struct CASE {
        const char *answer;
        double sign;  // side of the tip against the side answered Yes
    };
    double yes_side = 0;
    // Yes must come first. With yes_side still 0 the product in the No run would be 0 and the
    // check would fail.
    for (const CASE &c : {CASE{"choose:&Yes", 1.0}, CASE{"choose:&No", -1.0}}) {
        CrikRun t("addcrik_tandem");
        t.command(2401);
        t.click(-5, 0);
        t.click(5, 0);
        t.key('G', c.answer);
        EXPECT_EQ(t.run(), 0);
        ASSERT_EQ(crikrun_strips_seen.size(), 1u);
        EXPECT_EQ(crikrun_strips_seen[0], "IS THIS THE CORRECT SIDE? &Yes &No");
        auto objs = t.objects(4);
        ASSERT_EQ(objs.size(), 1u);
        // One tip only: two base points, the tip and the separator.
        ASSERT_EQ(objs[0].size(), 4u);
        pnt tip = objs[0][1];
        // A slope of 1 in 3 from both ends: the tip a third of the half base
        // off the base's middle.
        pnt a = t.at(-5, 0), b = t.at(5, 0);
        // The half base is 5 ft and a third of it is 1.67 ft, which equals the 10 ft base divided
        // by 6.
        EXPECT_NEAR(dist(tip, mid(a, b)), dist(a, b) / 6.0, 1e-6) << c.answer;
        EXPECT_EQ(objs[0][3].y, -54.0);
        double s = side(tip, t.at(-5, 0), t.at(5, 0));
        // The signs of the two cross products differ when the tips lie on opposite sides of the
        // base, making their product negative.
        if (c.sign > 0) yes_side = s;
        else EXPECT_LT(s * yes_side, 0.0) << "No builds it on the other side";
    }
}

// Both commands ask for a third point before the tip. 2407 stores one object and 2403 stores two,
// each with four points and a separator of -7.
TEST(AddCricket, FourSidedAndVShapeTakeAThirdPoint)
{
    struct CASE {
        int cmd;
        size_t objects, points;
        double sep;
    };
    for (const CASE &c : {CASE{2407, 1, 5, -7.0}, CASE{2403, 2, 5, -7.0}}) {
        CrikRun t("addcrik_third");
        std::string prompt;
        t.command(c.cmd);
        t.click(-5, 0);
        t.click(5, 0);
        // The prompt is copied before the click, because the click moves the command on to its tip
        // step.
        t.step([&] {
            prompt = prompt_text;
            crikrun_clickworld(t.at(0, 4));
        });
        t.key('V', "num:3");
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(prompt, THIRD) << c.cmd;
        auto objs = t.objects(4);
        ASSERT_EQ(objs.size(), c.objects) << c.cmd;
        for (auto &o : objs) {
            ASSERT_EQ(o.size(), c.points);
            EXPECT_EQ(o.back().y, c.sep);
        }
    }
}

// The click picks an edge, not a point. Perpendiculars to the base from (-5, 0) and (5, 0) meet
// the top edge at y 30, giving wall points (-5, 30) and (5, 30), although the click was at x 0.
TEST(AddCricket, ToWallTakesItsWallPointsFromAnEdgeBothPerpendicularsMeet)
{
    CrikRun t("addcrik_wall");
    std::string prompt;
    t.command(2404);
    t.click(-5, 0);
    t.click(5, 0);
    t.step([&] {
        prompt = prompt_text;
        crikrun_clickworld(t.at(0, 30));  // the top edge of the section
    });
    t.key('V', "num:10");
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(prompt, WALL);
    EXPECT_TRUE(crikrun_messages().empty());
    auto objs = t.objects(4);
    // The cricket is stored as two objects, one holding each wall point.
    ASSERT_EQ(objs.size(), 2u);
    ASSERT_EQ(objs[0].size(), 5u);
    expect_at(objs[0][1], t.at(-5, 30), "p5, from p1");
    expect_at(objs[1][1], t.at(5, 30), "p4, from p2");
    expect_at(objs[0][2], t.at(-5, 0), "p1");
    EXPECT_EQ(objs[1][4].y, -7.0);
}

// Reaches point-by-point entry in two ways: by an edge the perpendiculars cannot meet, which
// warns, and by key E, which does not. From there both runs must behave alike.
TEST(AddCricket, AnEdgeNotMetOrKeyEAsksForTheWallPointsFromTheSecondPoint)
{
    for (bool by_key : {false, true}) {
        CrikRun t("addcrik_walle");
        std::string prompt;
        pnt ref{};
        t.command(2404);
        t.click(-5, 0);
        t.click(5, 0);
        if (by_key)
            t.key('E');
        else
            t.click(30, 0);  // the right edge, parallel to both perpendiculars
        t.step([&] {
            prompt = prompt_text;
            // Read before the next click, while the reference point still marks where entry
            // resumes.
            ref = refpnt;
        });
        // The first wall point entered belongs to p2 and the second to p1, so the stored objects
        // hold them in the reverse of the click order.
        t.click(5, 8);
        t.click(-5, 8);
        t.key('V', "num:10");
        EXPECT_EQ(t.run(), 0);
        std::vector<std::string> want;
        if (!by_key) want.push_back("WARNING: Invalid edge.  Enter points individually.");
        EXPECT_EQ(crikrun_messages(), want);
        EXPECT_EQ(prompt, THIRD);
        expect_at(ref, t.at(5, 0), "reference point on p2");
        auto objs = t.objects(4);
        ASSERT_EQ(objs.size(), 2u);
        expect_at(objs[0][1], t.at(-5, 8), "p5 as entered");
        expect_at(objs[1][1], t.at(5, 8), "p4 as entered");
    }
}

// Each case presses one button of the list dialog. 102 turns on choosing a current item first, 100
// starts the walk at once, and 110 does neither and ends the command.
TEST(AddCricket, WalkOffersTheListKindsAndItemsWithoutACurrentOneChooseFirst)
{
    struct CASE {
        int button;  // of "Select List Type"
        int selectcur, walking, mode;
    };
    for (const CASE &c : {CASE{102, 1, 0, MODE_ADDCRIK}, CASE{100, 0, 1, MODE_ADDCRIK}, CASE{110, 0, 0, 0}}) {
        CrikRun t("addcrik_walk");
        int selcur = -1, walking = -1, mode = -1;
        // two items, so that one must be chosen
        t.step([&] {
            sectfix_addobject(2, {t.at(10, 10)}, 4, -2.0);
            sectfix_addobject(2, {t.at(12, 10)}, 4, -2.0);
            store_sync_changed();
        });
        t.command(2400);
        t.step([&] {
            // The answer is queued before F2 is posted, so it is ready when the dialog opens. The
            // button number is passed by pointer and stays valid, as the case outlives run().
            td_dialog_queue_answer("SELECTDLG", [](HWND dlg, int, void *ctx) -> int {
                td_dlg_press(dlg, *(const int *)ctx);
                return 0;
            }, (void *)&c.button);
            pl_post_message(hwnd_main, WM_KEYDOWN, VK_F2, 0);
        });
        t.step([&] {
            // These must be read before the Escape below, which is there to leave the chosen mode.
            selcur = selectcur_on;
            walking = selectmode_on;
            mode = cur_mode;
            pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(selcur, c.selectcur) << c.button;
        EXPECT_EQ(walking, c.walking) << c.button;
        EXPECT_EQ(mode, c.mode) << c.button;
        // The list dialog opens just once per run.
        EXPECT_EQ(td_dialog_log().size(), 1u);
    }
}

// Two refusals share one run: Escape in the width strip, then a snapping click with no point near
// it. The object list is read once at the end, so it covers both.
TEST(AddCricket, CancelledWidthAndMissedSnapClickStoreNothing)
{
    CrikRun t("addcrik_cancel");
    int mode = -1, step_after_miss = -1;
    t.command(2400);
    t.click(-5, 0);
    t.click(5, 0);
    t.key('V', "esc");
    t.step([&] {
        mode = cur_mode;
        // Snap is turned on only after the first command has ended, so the earlier clicks are free
        // ones.
        pointsnap_on = 1;
        pl_post_message(hwnd_main, WM_COMMAND, 2400, 0);
    });
    t.click(-7, 3);  // on no point
    t.step([&] {
        // Still 0 means the command goes on waiting for its first point.
        step_after_miss = crikhelp_step;
        // The switch is a global, so it is put back for whatever runs next.
        pointsnap_on = 0;
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(mode, 0) << "a cancelled width ends the command";
    EXPECT_EQ(step_after_miss, 0) << "a click on nothing is ignored";
    EXPECT_TRUE(t.objects(4).empty());
}

// Works in window pixels, since the limit tested is the edge of the drawing area. A base 8 pixels
// below the top leaves no room for the default tip above it, and the cursor must stop at draw_top.
TEST(AddCricket, ADefaultTipOffTheDrawingIsPulledToItsEdge)
{
    CrikRun t("addcrik_clamp");
    POINT cur{};
    int top = 0;
    t.command(2400);
    // Across the top of the drawing, left to right: the tip rises above it.
    t.step([&] {
        td_mouse_move(hwnd_main, draw_left + 60, draw_top + 8);
        td_click(hwnd_main, draw_left + 60, draw_top + 8, TD_LEFT, 0);
    });
    t.step([&] {
        td_mouse_move(hwnd_main, draw_right - 60, draw_top + 8);
        td_click(hwnd_main, draw_right - 60, draw_top + 8, TD_LEFT, 0);
    });
    t.step([&] {
        pl_get_cursor_pos(&cur);
        // The cursor position comes in screen coordinates and draw_top is in the window's own, so
        // it is converted before comparing.
        pl_screen_to_client(hwnd_main, &cur);
        top = draw_top;
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(cur.y, top);
}

TEST(AddCricket, PanelSizeOfTheSchemeRoundsTheDefaultWidth)
{
    struct CASE {
        const char *scheme;
        int opts;
        // A quarter of 26 ft is 6.5 ft. Panels of 4 ft round it to 8 ft and a width of 16; steps
        // of 2 ft round it to 6 ft and a width of 12.
        double width;  // default of a 26 ft base: a quarter of it in panels, doubled
        const char *message;
    };
    const CASE cases[] = {
        {"CRIK4", 0, 16.0, nullptr},   // 6.5 ft is 1.6 panels of 4 ft: 2 panels
        {"CRIK4", 4, 12.0, nullptr},   // half panels of 2 ft: 3
        {"MISSING", 0, 12.0, nullptr}, // 2 ft without a scheme
        {"../X", 0, 12.0, "ERROR(open_storefile): Bad file name ../X."},
    };
    for (const CASE &c : cases) {
        CrikRun t("addcrik_panel", {"crik_widthround=1"});
        // Only CRIK4 is written, so the MISSING case finds no scheme and falls back to 2 ft
        // without a message.
        crikrun_writescheme(t.prog, "CRIK4", 4.0f, 8.0f);
        t.step([&] { crikrun_setscheme(t.file, c.scheme, c.opts); });
        t.command(2400);
        t.click(-13, 0);
        t.click(13, 0);
        // Escape leaves the strip's text as first shown, so the box holds the default width and
        // nothing is stored.
        t.key('V', "esc");
        EXPECT_EQ(t.run(), 0);
        ASSERT_EQ(crikrun_strips_seen.size(), 1u) << c.scheme;
        EXPECT_NEAR(boxed(crikrun_strips_seen[0]), c.width, 1e-9) << c.scheme << " " << c.opts;
        std::vector<std::string> want;
        if (c.message) want.push_back(c.message);
        EXPECT_EQ(crikrun_messages(), want);
    }
}

// With this setting the command switches snap itself: on for the first point, off for the second
// and the tip. Both starting states are tried, because restoring can be told from plain switching
// off only when the user had snap on.
TEST(AddCricket, ResetAttachFollowsTheStepsAndRestoresTheUsersPointSnap)
{
    for (int user : {0, 1}) {
        CrikRun t("addcrik_attach", {"crik_resetattach=1"});
        int first = -1, first_button = -1, second = -1, tip = -1, after = -1, after_button = -1;
        t.step([&] {
            pointsnap_on = user;
            // Setting the variable does not press the button, so the test does it to make the two
            // agree at the start.
            if (user) toolbar_press(0, 3);
            pl_post_message(hwnd_main, WM_COMMAND, 2400, 0);
        });
        t.step([&] {
            first = pointsnap_on;
            first_button = toolbar_ispressed(0, 3);
            crikrun_clickworld(t.at(-30, -30));  // a corner of the section
        });
        t.step([&] {
            second = pointsnap_on;
            // No point lies here; with snap still on, the click would be ignored and the tip step
            // not reached.
            crikrun_clickworld(t.at(0, -20));
        });
        t.step([&] {
            tip = pointsnap_on;
            pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        t.step([&] {
            after = pointsnap_on;
            after_button = toolbar_ispressed(0, 3);
        });
        EXPECT_EQ(t.run(), 0);
        // On in both runs, whatever the user had set.
        EXPECT_EQ(first, 1);
        EXPECT_EQ(first_button, 1);
        EXPECT_EQ(second, 0) << "off for the second point of a Full cricket";
        EXPECT_EQ(tip, 0);
        EXPECT_EQ(after, user);
        EXPECT_EQ(after_button, user);
    }
}

// A width of 100000 ft puts the tips 50000 ft to either side of the base, so one falls below zero.
// The command must refuse it once, store nothing and keep its two base points.
TEST(AddCricket, ATipBelowZeroIsRefusedAndTheTipStepGoesOn)
{
    CrikRun t("addcrik_negative");
    std::string prompt;
    int mode = -1;
    t.command(2400);
    t.click(-5, 0);
    t.click(5, 0);
    t.key('V', "num:100000");
    t.step([&] {
        // The tip prompt still showing, with the mode unchanged, means another tip can be given
        // without starting over.
        prompt = prompt_text;
        mode = cur_mode;
    });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(crikrun_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(prompt, TIP);
    EXPECT_EQ(mode, MODE_ADDCRIK);
    EXPECT_TRUE(t.objects(4).empty());
}
