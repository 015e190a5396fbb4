// Low and high areas and sumps added through the real main window and
// loop: the records stored, the automatic placements and their question,
// the refusals, the arc runs and the undo steps.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/addarea.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

// A new project with one section, FILE01, current: an 8 by 4 ft rectangle,
// or 40 ft right, a half circle of radius 20 ft up to (40, 40) bulging into
// (or with out, out of) the section, and back left.
struct AreaRun : ArRun {
    explicit AreaRun(const char *tag, int arc = 0) : ArRun(tag)
    {
        start();
        if (arc) {
            key('R', "num:40");
            click(40, 40, true);
            if (arc == 2) key('I');
            key('A', "num:20");
            key('L', "num:40");
        } else {
            key('R', "num:8");
            key('U', "num:4");
            key('L', "num:8");
        }
        key('Q', "choose:&Sloped");
    }
    // Steps are queued here and run later inside ar_run, in the order pushed. A local that a step
    // captures by reference must therefore be declared before the step and live until ar_run
    // returns, and its value means nothing before that.
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    // The command is posted, not called, so it is handled by the message loop after this step has
    // returned. A test reads its effect in a later step.
    void command(int cmd)
    {
        step([cmd] { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0); });
    }
    std::vector<SHPREC> list(int n) { return ar_list(r.proj, "FILE01", n); }
    std::string bytes() { return read_file_bytes(r.proj + "FILE01.R80"); }
    // Drains at points in feet from the start.
    void drains(std::vector<std::pair<double, double>> at_ft)
    {
        // The points are captured by value, because the caller's braced list is gone by the time
        // the step runs. Drains are single records with attribute 2 and no separator between them.
        step([this, at_ft] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (auto &p : at_ft) {
                pnt w = at(p.first, p.second);
                addto_shplist_full(SHP_DRAINS, w.x, w.y, 2, e, shp_lastrec(SHP_DRAINS), -1);
            }
        });
    }
};

// Appends n stored objects without going through a command. With the default sep an object is a
// point (100 + i, 100) followed by the separator (-2, -2). With another sep the point is left out,
// so put_objects(3, 1, -3.0) leaves the single record (-2, -3) and a list that is not empty but
// holds no point. n = 0 adds nothing.
void put_objects(int list, int n, double sep = -2.0)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    for (int i = 0; i < n; i++) {
        if (sep == -2.0) addto_shplist_full(list, 100.0 + i, 100.0, 0, e, shp_lastrec(list), -1);
        addto_shplist_full(list, -2.0, sep, 0, e, shp_lastrec(list), -1);
    }
}

// Compares coordinates in list order and ignores attributes, so separators have to be listed in
// want as well. A wrong size leaves this function but not the calling test.
void expect_points(const std::vector<SHPREC> &got, const std::vector<pnt> &want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "entry " << i;
    }
}

// The record that ends a stored area. The arc run further down ends with y -3 instead.
const pnt SEP{-2.0, -2.0};

}  // namespace

// Runs three times: answer 0 starts with no area and expects no question, while IDNO and IDYES
// first store an area equal to the one the command would add. With one drain in the section the
// command needs no click.
TEST(AddArea, OneDrainIsTakenAtOnceAndAnEqualAreaAsksFirst)
{
    for (int answer : {0, (int)IDNO, (int)IDYES}) {
        SCOPED_TRACE(answer);
        AreaRun t(answer == 0 ? "addarea_drain" : answer == IDNO ? "addarea_drainno" : "addarea_drainyes");
        t.drains({{2, 2}});
        std::string before;
        int mode = -1, kind = -1;
        t.step([&] {
            if (answer) {
                put_objects(2, 0);
                pnt d = t.at(2, 2);
                EDGEPROPS e;
                edgeprops_default(&e);
                // This pair of records is exactly what the command would store for the drain at
                // (2, 2), which is what brings up the question.
                addto_shplist_full(2, d.x, d.y, 0, e, shp_lastrec(2), -1);
                addto_shplist_full(2, -2.0, -2.0, 0, e, shp_lastrec(2), -1);
                // The answer has to be waiting before the command is posted, since the box opens
                // while the command runs.
                td_msgbox_queue_answer(answer);
            }
            // Taken after the area was put in, so that the No case compares against a file that
            // already holds it.
            before = t.bytes();
        });
        t.command(2100);
        t.step([&] {
            mode = cur_mode;
            // -1 stands for no undo record at all, which keeps a missing record apart from a real
            // kind.
            kind = undo_newest ? undo_newest->kind : -1;
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(mode, 0) << "the command ends without a prompt";
        pnt d = t.at(2, 2);
        std::vector<pnt> one{d, SEP};
        std::vector<SHPREC> l2 = t.list(2);
        if (answer == 0) {
            expect_points(l2, one);
            EXPECT_EQ(l2[0].attr, 0);
            EXPECT_EQ(kind, 2);
            EXPECT_TRUE(td_msgbox_log().empty());
            continue;
        }
        const auto &log = td_msgbox_log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].caption, "Add Low Area on Drain");
        EXPECT_EQ(log[0].text, "WARNING: Low Area already exists on drain.  Still want to add?");
        // The mask checks that both bits are set and lets other flags vary. The second button, No,
        // is the default, so a plain Enter adds nothing.
        EXPECT_EQ(log[0].flags & (MB_YESNO | MB_DEFBUTTON2), (UINT)(MB_YESNO | MB_DEFBUTTON2));
        if (answer == IDNO) {
            EXPECT_EQ(t.bytes(), before);
        } else {
            // Yes appends a second, equal object behind the first; the two are not merged.
            expect_points(l2, {d, SEP, d, SEP});
        }
    }
}

// With exactly two drains there is nothing to choose and the area is stored without a click. With
// three the command asks for the first and then the second, and the area holds the two picked
// drains in click order; the drain at (4, 2) stays out.
TEST(AddArea, TwoDrainsAreJoinedAtOnceThreeAreAskedFor)
{
    for (int three : {0, 1}) {
        SCOPED_TRACE(three);
        AreaRun t(three ? "addarea_three" : "addarea_two");
        // Far apart: the pick box of the zoomed-out view is wide.
        if (three) t.drains({{1, 1}, {7, 3}, {4, 2}});
        else t.drains({{1, 1}, {5, 1}});
        std::string prompt, prompt2;
        int mode = -1;
        t.command(2101);
        t.step([&] {
            // Read before the click of this step: 0 shows that the two-drain command has already
            // ended by itself, MODE_ADDAREA that the three-drain one is waiting.
            mode = cur_mode;
            prompt = prompt_text;
            if (three) ar_click(t.at(1, 1));
        });
        t.step([&] {
            prompt2 = prompt_text;
            if (three) ar_click(t.at(7, 3));
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        if (!three) {
            EXPECT_EQ(mode, 0);
            expect_points(t.list(2), {t.at(1, 1), t.at(5, 1), SEP});
        } else {
            EXPECT_EQ(mode, MODE_ADDAREA);
            EXPECT_EQ(prompt, "SELECT FIRST DRAIN (F2 to walk thru list)");
            EXPECT_EQ(prompt2, "SELECT SECOND DRAIN (F2 to walk thru list)");
            expect_points(t.list(2), {t.at(1, 1), t.at(7, 3), SEP});
        }
    }
}

// With an empty drain list the command neither ends nor reports an error. A click that finds no
// drain leaves the same prompt up and stores nothing in list 3, the list of the high areas.
TEST(AddArea, WithoutDrainsTheCommandWaitsAndNoClickFindsOne)
{
    AreaRun t("addarea_nodrain");
    int mode = -1;
    std::string prompt;
    t.command(2200);
    t.step([&] { ar_click(t.at(2, 2)); });
    t.step([&] {
        mode = cur_mode;
        prompt = prompt_text;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_ADDAREA);
    EXPECT_EQ(prompt, "SELECT DRAIN (F2 to walk thru list)");
    EXPECT_TRUE(t.list(3).empty());
}

TEST(AddArea, SumpSizesGiveFourTwoTwoOrOnePointsAndTheirUndoRecord)
{
    // w and h are the full sump size in feet, centred on the drain at (4, 2). 4 by 4 gives x 4 - 2
    // to 4 + 2 and y 2 - 2 to 2 + 2, so four corners. A zero size folds that direction together,
    // which leaves two points, or one when both are zero.
    struct Case {
        double w, h;
        std::vector<std::pair<double, double>> ft;  // expected corners in feet from the start
    } cases[] = {
        {4, 4, {{2, 0}, {6, 0}, {6, 4}, {2, 4}}},
        {4, 0, {{2, 2}, {6, 2}}},
        {0, 4, {{4, 0}, {4, 4}}},
        {0, 0, {{4, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.w * 10 + c.h);
        AreaRun t("addarea_sump");
        t.drains({{4, 2}});
        UNDO_ADDAREA u{};
        t.step([&] {
            sumpwidth = c.w;
            sumpheight = c.h;
            // Off, the sizes set above are used as they are; on, the command asks for them, as the
            // cancel test below relies on.
            sumpprompt = 0;
        });
        t.command(2105);
        t.step([&] {
            // An ASSERT inside a step leaves just that step. u then stays all zero and the checks
            // on it after ar_run fail.
            ASSERT_TRUE(undo_newest);
            ASSERT_EQ(undo_newest->kind, 2);
            undo_addarea_decode((const unsigned char *)undo_newest->rec, &u);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        std::vector<SHPREC> got = t.list(2);
        ASSERT_EQ(got.size(), c.ft.size() + 1);
        // The corners in any orientation of the rectangle: each expected one present.
        for (auto &p : c.ft) {
            pnt w = t.at(p.first, p.second);
            bool found = false;
            // i + 1 < size leaves out the last record, the separator, so it cannot count as a
            // corner.
            for (size_t i = 0; i + 1 < got.size(); i++)
                found |= fabs(got[i].x - w.x) < 1e-6 && fabs(got[i].y - w.y) < 1e-6;
            EXPECT_TRUE(found) << p.first << "," << p.second;
        }
        EXPECT_EQ(u.what, 20);
        // shape carries the number of points stored, without the separator: 4, 2, 2 and 1 for the
        // four cases.
        EXPECT_EQ(u.shape, (int)c.ft.size());
    }
}

TEST(AddArea, CancelOfTheSumpSizeStoresNothing)
{
    AreaRun t("addarea_sumpcancel");
    // Two drains make the command wait for a click. A single one would be taken at once, before
    // the cancel could be lined up.
    t.drains({{1, 1}, {5, 1}});
    std::string before;
    int mode = -1;
    t.step([&] {
        sumpprompt = 1;
        before = t.bytes();
    });
    t.command(2105);
    t.step([&] {
        // Queued before the click, because the click on the drain is what opens the size input
        // that this answer cancels. The cancel ends the whole command, so the mode is 0
        // afterwards.
        ar_queue_strip("esc");
        ar_click(t.at(1, 1));
    });
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(t.bytes(), before);
}

// The area is stored at the second click. With repeat_flags[0] on the command then goes back to
// its first prompt and stays in its mode instead of ending.
TEST(AddArea, HighAreaBetweenPointsRepeatsWithTheSwitchOn)
{
    AreaRun t("addarea_points");
    std::string prompt1, prompt2;
    int mode = -1;
    t.step([] { repeat_flags[0] = 1; });
    t.command(2205);
    t.step([&] { ar_click(t.at(1, 1)); });
    t.step([&] {
        prompt1 = prompt_text;
        ar_click(t.at(3, 1));
    });
    t.step([&] {
        prompt2 = prompt_text;
        mode = cur_mode;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(prompt1, "INPUT SECOND POINT     A (Adjust)     R (Reference)");
    EXPECT_EQ(prompt2, "INPUT FIRST POINT     A (Adjust)     R (Reference)");
    EXPECT_EQ(mode, MODE_ADDAREA);
    expect_points(t.list(3), {t.at(1, 1), t.at(3, 1), SEP}, 1e-6);
}

// Low areas live in list 2 and high areas in list 3, and a section may hold points in one of them.
// A point in the other list refuses the command before any click. Records that are all separators
// do not count as an area: the command goes on, and the other list is empty once the new area is
// stored.
TEST(AddArea, OtherListHoldingPointsRefusesSeparatorsOnlyAreDropped)
{
    struct Case {
        int cmd, fill, seps_only;
        const char *message;
    } cases[] = {
        {2102, 3, 0, "WARNING: Only high areas may be defined for this section."},
        {2202, 2, 0, "WARNING: Only low areas may be defined for this section."},
        {2102, 3, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cmd * 10 + c.seps_only);
        AreaRun t("addarea_exclusive");
        std::string before;
        int mode = -1;
        t.step([&] {
            put_objects(c.fill, 1, c.seps_only ? -3.0 : -2.0);
            before = t.bytes();
        });
        t.command(c.cmd);
        t.step([&] {
            // The mode is read before the click, so 0 in the refused cases means that the command
            // ended on its own. The click is still made there and must change nothing in the file.
            mode = cur_mode;
            ar_click(t.at(8, 4));
        });
        EXPECT_EQ(ar_run(t.r), 0);
        if (c.message) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(mode, 0);
            EXPECT_EQ(t.bytes(), before);
        } else {
            EXPECT_TRUE(ar_messages().empty());
            expect_points(t.list(2), {t.at(8, 4), SEP}, 1e-6);
            EXPECT_TRUE(t.list(3).empty());
        }
    }
}

// 249 objects are stored beforehand, so the one click makes the 250th. Reaching the limit ends the
// command in spite of the repeat switch and gives the first message; starting it again at 250
// gives the second.
TEST(AddArea, LimitEndsTheRepeatingCommand)
{
    AreaRun t("addarea_limit");
    int mode = -1;
    t.step([] {
        repeat_flags[0] = 1;
        put_objects(2, 249);
    });
    t.command(2102);
    t.step([&] { ar_click(t.at(0, 0)); });
    t.step([&] { mode = cur_mode; });
    t.command(2102);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), (std::vector<std::string>{"WARNING: Only 250 Areas Allowed.",
                                                      "WARNING: Only 250 Areas Allowed."}));
}

TEST(AddArea, EdgeStoresItsEndsAndUndoRedoAreByteForByte)
{
    AreaRun t("addarea_edge");
    std::string before, stored, undone, redone;
    // With repeating on, the command is still active after the edge is stored, so the Escape below
    // has to end it before undo is posted.
    t.step([] { repeat_flags[0] = 1; });
    t.command(2103);
    t.step([&] { before = t.bytes(); });
    t.step([&] { ar_click(t.at(4, 0)); });
    t.step([&] {
        stored = t.bytes();
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    // 3500 is undo and 3600 redo. Each is posted in one step and its result read in the next,
    // since the file changes only when the loop handles the message.
    t.step([&] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
    t.step([&] {
        undone = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { redone = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_NE(stored, before);
    EXPECT_EQ(undone.size(), before.size());
    // Compared as a plain truth value, so a failure does not print the binary contents; the size
    // check above gives the first hint.
    EXPECT_TRUE(undone == before);
    EXPECT_TRUE(redone == stored);
    // The click was in the middle of the bottom side, at (4, 0), yet the ends of the side are what
    // is stored. The list is read after the redo.
    expect_points(t.list(2), {t.at(0, 0), t.at(8, 0), SEP});
}

// Half the width is s.x / dpsqr + 5 ft, so for a drain 1 ft from the start one side of the sump
// lies at least 4 ft below x 0. The refusal stores nothing and returns to the drain prompt, and
// the second drain is there so that the command waits for a click at all.
TEST(AddArea, NegativeSumpCornerIsRefusedAndTheCommandWaits)
{
    AreaRun t("addarea_negsump");
    t.drains({{1, 1}, {7, 3}});
    std::string before;
    int mode = -1;
    std::string prompt;
    t.step([&] {
        sumpprompt = 0;
        // So wide that it reaches past the drawing's edge at x 0.
        sumpwidth = 2.0 * t.s.x / dpsqr + 10.0;
        sumpheight = 4;
        before = t.bytes();
    });
    t.command(2105);
    t.step([&] { ar_click(t.at(1, 1)); });
    t.step([&] {
        mode = cur_mode;
        prompt = prompt_text;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(mode, MODE_ADDAREA);
    EXPECT_EQ(prompt, "SELECT DRAIN (F2 to walk thru list)");
    EXPECT_EQ(t.bytes(), before);
}

namespace {

// Drawing units per foot for the computations outside a project.
struct ScaleGuard {
    // Member initialisers run before the constructor body, so this keeps the old value before 12.5
    // is set. The destructor puts it back even when an ASSERT returns early, which matters because
    // dpsqr is global and shared with other tests.
    double was = dpsqr;
    ScaleGuard() { dpsqr = 12.5; }
    ~ScaleGuard() { dpsqr = was; }
};

// number 1 chooses the count of segments, 0 the segment length; value is the text typed for it.
// The strings are filled in by the dialog callback and checked after the run.
struct ArcAnswer {
    int number;
    const char *value;
    std::string caption, label_after, unit_after;
};

int answer_lowarc(HWND dlg, int, void *ctx)
{
    ArcAnswer *a = (ArcAnswer *)ctx;
    char cap[80] = "";
    pl_get_window_text(dlg, cap, sizeof cap);
    a->caption = cap;
    HWND combo = td_dlg_item(dlg, 100);
    pl_send_message(combo, CB_SETCURSEL, a->number ? 0 : 1, 0);
    // CB_SETCURSEL does not notify the parent window, so the change message is sent by hand. The
    // labels are read after it, to see what the dialog made of the choice.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, CBN_SELCHANGE), (LPARAM)combo);
    a->label_after = td_dlg_text(dlg, 101);
    a->unit_after = td_dlg_text(dlg, 103);
    pl_set_window_text(td_dlg_item(dlg, 102), a->value);
    td_dlg_press(dlg, 104);
    return 0;
}

}  // namespace

TEST(AddArea, ArcEdgeRunFollowsTheArcOrItsOuterCircle)
{
    for (int arc : {1, 2}) {
        SCOPED_TRACE(arc);
        AreaRun t(arc == 1 ? "addarea_arcin" : "addarea_arcout", arc);
        ArcAnswer a{1, "8", "", "", ""};
        int kind = -1;
        // The queue keeps the address of a, so a has to outlive ar_run.
        t.step([&] { td_dialog_queue_answer("LowArcDlg", answer_lowarc, &a); });
        t.command(2203);
        t.step([&] { ar_click(arc == 1 ? t.at(20, 20) : t.at(60, 20)); });
        t.step([&] { kind = undo_newest ? undo_newest->kind : -1; });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(a.caption, "Add High Area on Arc");
        EXPECT_EQ(a.label_after, "Number of Se&gments:");
        EXPECT_EQ(a.unit_after, "");
        EXPECT_EQ(lowarc_knownumsegments, 1);
        EXPECT_EQ(lowarc_numberorlength, 8.0);
        EXPECT_EQ(kind, 9);
        // The half circle of radius 20 ft about (40, 20) from (40, 0) to
        // (40, 40) through (20, 20) or (60, 20): 8 steps of 22.5 degrees; outside, the
        // points lie on the circle of radius r / cos(11.25 degrees).
        std::vector<SHPREC> got = t.list(3);
        // 8 segments have 9 points, and the separator makes 10.
        ASSERT_EQ(got.size(), 10u);
        EXPECT_EQ(got[9].x, -2.0);
        EXPECT_EQ(got[9].y, -3.0);
        const double pi = std::acos(-1.0);
        // Outside, R is 20 / cos(11.25 degrees), about 20.39 ft. The middle of a segment is then R
        // * cos(11.25 degrees) = 20 ft from the centre, so the segments touch the arc from outside
        // and do not cut into it.
        double R = arc == 1 ? 20.0 : 20.0 / std::cos(11.25 * pi / 180.0);
        double side = arc == 1 ? -1.0 : 1.0;
        // phi runs from the bottom of the circle. At i = 4 the point is (20, 20) inside and about
        // (60.39, 20) outside. The outer run starts at about (40, -0.39), not at the end of the
        // arc.
        for (int i = 0; i <= 8; i++) {
            double phi = i * 22.5 * pi / 180.0;
            pnt want = t.at(40 + side * R * std::sin(phi), 20 - R * std::cos(phi));
            EXPECT_NEAR(got[i].x, want.x, 1e-5) << i;
            EXPECT_NEAR(got[i].y, want.y, 1e-5) << i;
        }
    }
}

TEST(AddArea, ArcRunLimitsAndRefusals)
{
    ScaleGuard scale;
    // The radius is 50 units, 4 ft at the guarded scale. From s to e it is a quarter turn one way
    // and three quarters the other, so the two directions cover a short and a long arc.
    pnt c{100, 100}, s{100, 50}, e{150, 100};
    pnt pts[LOWARC_MAXPOINTS];
    int n = -1;
    for (int dir : {0, 1}) {
        ASSERT_EQ(lowarc_points(s, c, e, dir, 0, 1, 1000, pts, &n), nullptr);
        // The request for 1000 segments is cut to 100 points, which are 99 segments. They are
        // spread again over the whole arc, not broken off at the hundredth, hence the check for
        // even spacing.
        ASSERT_EQ(n, 100);
        double step = 0;
        for (int i = 1; i < n; i++) {
            double d = hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
            if (i == 1) step = d;
            EXPECT_NEAR(d, step, 1e-6) << "evenly spread, " << i;
            EXPECT_NEAR(hypot(pts[i].x - c.x, pts[i].y - c.y), 50.0, 1e-9);
        }
    }
    ASSERT_EQ(lowarc_points(s, c, e, 0, 0, 0, 1e-9, pts, &n), nullptr) << "a tiny length";
    EXPECT_EQ(n, 100);
    // The function returns null on success and a message otherwise. Zero is refused although a
    // tiny positive length is accepted and capped. NAN needs its own case because every ordered
    // comparison with it is false, and s passed as the centre gives radius 0.
    EXPECT_STREQ(lowarc_points(s, c, e, 0, 0, 0, 0.0, pts, &n), "ERROR(addarea_lowarc): Improper segment length.");
    EXPECT_STREQ(lowarc_points(s, c, e, 0, 0, 1, 0.0, pts, &n), "ERROR(addarea_lowarc): Bad number of segments.");
    EXPECT_STREQ(lowarc_points(s, c, e, 0, 0, 1, NAN, pts, &n), "ERROR(addarea_lowarc): Bad number of segments.");
    EXPECT_STREQ(lowarc_points(s, s, e, 0, 0, 1, 8, pts, &n), "ERROR(addarea_lowarc): Bad radius.");
    // A length of the diameter or more: one segment.
    ASSERT_EQ(lowarc_points(s, c, e, 0, 0, 0, 1000.0, pts, &n), nullptr);
    // One segment is stored as its two ends.
    EXPECT_EQ(n, 2);
}
