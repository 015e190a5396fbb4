// Extend, Open/Close and Set Orientation of low/high areas, and Low All
// Drains, Low All Edges and High All Edges, through the real main window
// and loop: the records written, the refusals and the undo steps.
#include <cstdio>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/edit/item_support.h"

namespace {

// The steps queued here run only inside ar_run, so strings and counters a test captures by
// reference hold nothing until it returns, and they must outlive it.
struct AreaCmdRun : ItemRun {
    explicit AreaCmdRun(const char *tag) : ItemRun(tag)
    {
        step([] { pointsnap_on = 0; });
    }
    // One object of list (points in feet from the start), type and
    // separator y.
    void object(std::vector<std::pair<double, double>> pts, double sep = -2.0, int list = 2)
    {
        // The conversion to world points waits for the step, because at() uses the start point and
        // scale that an earlier step reads from the running program. The points are captured by
        // value, since the caller's list is gone by then.
        step([this, pts, sep, list] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (const auto &p : pts) {
                pnt w = at(p.first, p.second);
                // Linking each record behind the current last one keeps the list in the order of
                // pts, which the tests rely on when they index it.
                addto_shplist_full(list, w.x, w.y, 0, e, shp_lastrec(list), -1);
            }
            // An x of -2.0 ends the object. The y of this separator carries its state: -2.0 as
            // drawn, -3.0 after Open/Close, or an angle on a one-point area.
            addto_shplist_full(list, -2.0, sep, 0, e, shp_lastrec(list), -1);
        });
    }
    void drains(std::vector<std::pair<double, double>> pts)
    {
        // List 1 gets no separators: each record is a drain of its own, so three pairs make three
        // drains.
        step([this, pts] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (const auto &p : pts) {
                pnt w = at(p.first, p.second);
                addto_shplist_full(1, w.x, w.y, 2, e, shp_lastrec(1), -1);
            }
        });
    }
    void current(int n)
    {
        // Counts objects from 0, not records: with a dot, a triangle and a dot queued, 2 means the
        // last dot.
        step([n] { cur_area = n; });
    }
    // Undo and redo of the newest step: the file before, after undo, after redo.
    void undo_redo(std::string *undone, std::string *redone)
    {
        // The command is posted, so it is handled only after this step has returned. That is why
        // each result is read at the start of the following step.
        step([] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
        step([this, undone] {
            *undone = bytes();
            pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
        });
        step([this, redone] { *redone = bytes(); });
    }
};

void expect_at(const SHPREC &r, pnt p)
{
    EXPECT_NEAR(r.x, p.x, 1e-6);
    EXPECT_NEAR(r.y, p.y, 1e-6);
}

// The ANGLE strip: its prefilled text is kept, then the value typed.
struct AngleAnswer {
    // typed is filled in by the test beforehand, shown by answer_angle while the strip is up.
    std::string typed, shown;
};
// A deque, because the dialog driver is handed a pointer to the newest element and push_back on a
// deque leaves references to older elements valid.
std::deque<AngleAnswer> angle_answers;
int answer_angle(HWND dlg, int step, void *ctx)
{
    // Answers on the first call only; on later calls the text has already been read and entered.
    if (step != 0) return 0;
    AngleAnswer *a = (AngleAnswer *)ctx;
    // The offered text has to be read before the next line overwrites it.
    a->shown = td_dlg_text(dlg, STRIP_EDIT);
    pl_set_dlg_item_text(dlg, STRIP_EDIT, a->typed.c_str());
    td_key(VK_RETURN);
    return 0;
}

}  // namespace

// The section is 8 ft wide and 4 ft high. A dot at 3,2 extended horizontally becomes the line from
// 0,2 to 8,2, so its two records (point and separator) grow to three.
TEST(ExtendArea, DotBecomesTheFullWidthLineAndUndoRestoresIt)
{
    AreaCmdRun t("extend_dot");
    std::string before, stored, undone, redone, label;
    t.object({{3, 2}});
    t.current(0);
    t.step([&] {
        before = t.bytes();
        ar_queue_strip("choose:&Horizontal");
        pl_post_message(hwnd_main, WM_COMMAND, 3111, 0);
    });
    t.step([&] {
        stored = t.bytes();
        label = newest_label();
    });
    t.undo_redo(&undone, &redone);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(ar_strips_seen.back(), "EXTEND DIRECTION: &Horizontal &Vertical");
    EXPECT_EQ(label, "&Undo: Extend Low/High Area");
    EXPECT_EQ(undone, before);
    EXPECT_EQ(redone, stored);
    // The run ended on the redo, so the file holds the extended area again and can be checked
    // record by record.
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 3u);
    // Ordered by world x, which grows to the left on the screen.
    expect_at(l2[0], t.at(8, 2));
    expect_at(l2[1], t.at(0, 2));
    EXPECT_EQ(l2[2].y, -2.0);
}

// The line from 3,1 to 3,3 becomes 3,0 to 3,4, lower end still first. It takes three records and
// the rectangle five, which puts the separators at 2 and 7.
TEST(ExtendArea, VerticalLineKeepsItsSenseAndARectangleSpansTheSection)
{
    AreaCmdRun t("extend_line");
    t.object({{3, 1}, {3, 3}});
    t.object({{5, 1}, {6, 1}, {6, 3}, {5, 3}});
    t.current(0);
    // No strip answer is queued here: a line already has a direction, so only the dot and the
    // rectangle are asked for one.
    t.command(3111);
    t.step([] {
        cur_area = 1;
        ar_queue_strip("choose:&Horizontal");
        pl_post_message(hwnd_main, WM_COMMAND, 3111, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 8u);
    expect_at(l2[0], t.at(3, 0));
    expect_at(l2[1], t.at(3, 4));
    // Corners keep their order: 5,1 -> 0,1; 6,1 -> 8,1; 6,3 -> 8,3; 5,3 -> 0,3.
    expect_at(l2[3], t.at(0, 1));
    expect_at(l2[4], t.at(8, 1));
    expect_at(l2[5], t.at(8, 3));
    expect_at(l2[6], t.at(0, 3));
}

// One case for each refusal: three points, a slanted line, and four points whose sides are not
// square to each other. No strip is answered, as the message comes before the direction is asked.
TEST(ExtendArea, ShapesThatCannotBeExtendedAreRefused)
{
    struct Case {
        std::vector<std::pair<double, double>> pts;
        const char *message;
    } cases[] = {
        {{{1, 1}, {2, 1}, {2, 2}}, "ERROR(extendarea_start): Area is not a point, line or rectangle."},
        {{{1, 1}, {2, 2}}, "ERROR(extendarea_start): Area is not Horizontal or Vertical."},
        {{{1, 1}, {3, 2}, {2, 3}, {0.5, 2}}, "ERROR(extendarea_start): Area must be a rectangle."},
    };
    int k = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        char tag[32];
        snprintf(tag, sizeof tag, "extend_refused%d", k++);
        AreaCmdRun t(tag);
        std::string before;
        t.object(c.pts);
        t.current(0);
        t.step([&] { before = t.bytes(); });
        t.command(3111);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(t.bytes(), before);
    }
}

TEST(ExtendArea, NoExtendPointsWritesNothing)
{
    AreaCmdRun t("extend_nopoints");
    std::string before;
    UNDOENTRY *newest = nullptr, *after = nullptr;
    t.object({{3, 2}});
    t.current(0);
    // An outline of two records that the dot does not lie on.
    t.step([&] {
        // The replaced outline is just the bottom edge, from 0,0 to 8,0. A horizontal line through
        // the dot at height 2 never meets it, so the search for end points fails after the
        // direction was chosen.
        pnt a = t.at(0, 0), b = t.at(8, 0);
        shp_clearlist(0);
        addto_shplist(0, a.x, a.y, -1, -1);
        addto_shplist(0, b.x, b.y, shp_lastrec(0), -1);
        before = t.bytes();
        // Comparing the newest undo entry before and after shows that the failed command added no
        // undo step, which the file bytes alone would not tell.
        newest = undo_newest;
        ar_queue_strip("choose:&Horizontal");
        pl_post_message(hwnd_main, WM_COMMAND, 3111, 0);
    });
    t.step([&] { after = undo_newest; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"ERROR(extendarea_end): Could not find extend points."});
    EXPECT_EQ(after, newest);
    EXPECT_EQ(t.bytes(), before);
}

// Records 0-3 are the square and 4 its separator, 5 is the dot and 6 its separator. The first
// command turns the y of record 4 from -2.0 to -3.0, the second turns it back.
TEST(OpenCloseArea, SeparatorTogglesAndUndoBringsItBack)
{
    AreaCmdRun t("openclose_toggle");
    std::string before, opened, closed, undone, redone, label;
    t.object({{1, 1}, {3, 1}, {3, 3}, {1, 3}});
    t.object({{5, 2}}, 45.0);
    t.current(0);
    t.step([&] { before = t.bytes(); });
    t.command(3112);
    t.step([&] {
        opened = t.bytes();
        label = newest_label();
    });
    t.command(3112);
    t.step([&] { closed = t.bytes(); });
    t.undo_redo(&undone, &redone);
    // A one-point area is never touched.
    std::string dot_before, dot_after;
    t.step([&] {
        cur_area = 1;
        dot_before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3112, 0);
    });
    t.step([&] { dot_after = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(label, "&Undo: Open/Close Low/High Area");
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 7u);
    EXPECT_EQ(raw_at(opened, l2[4].index).y, -3.0);
    EXPECT_EQ(raw_at(closed, l2[4].index).y, -2.0);
    // Undo takes back only the second toggle, so the file matches the opened state and not the one
    // before both commands.
    EXPECT_EQ(undone, opened);
    EXPECT_EQ(redone, closed);
    EXPECT_EQ(dot_after, dot_before);
    // On a one-point area this y is an orientation, here 45 degrees; a toggle would have
    // overwritten it.
    EXPECT_EQ(raw_at(dot_after, l2[6].index).y, 45.0);
}

// Angles run counter-clockwise from the right of the screen: right is 0, up 90, left 180. Swapping
// the two clicks turns the result by 180, as the first and last cases show.
TEST(OrientArea, LineDirectionsGiveTheirAngles)
{
    struct Case {
        const char *tag;
        double x1, y1, x2, y2;
        double want;
    } cases[] = {
        // Long lines: the clicks' pixels must not turn them by half a degree.
        {"orient_right", 1, 2, 41, 2, 0.0},
        {"orient_up", 3, 0, 3, 40, 90.0},
        {"orient_left", 41, 2, 1, 2, 180.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        AreaCmdRun t(c.tag);
        std::string label;
        t.object({{2, 2}});
        t.current(0);
        t.command(3113);
        t.step([&] { ar_click(t.at(c.x1, c.y1)); });
        // The choice of All or Current comes up on the second click, so its answer is queued just
        // before that click.
        t.step([&] {
            ar_queue_strip("choose:&Current");
            ar_click(t.at(c.x2, c.y2));
        });
        t.step([&] { label = newest_label(); });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(ar_strips_seen.back(), "SET ORIENTATION ON LOW/HIGH AREAS: &All &Current");
        EXPECT_EQ(label, "&Undo: Set Low/High Area Orientation");
        std::vector<SHPREC> l2 = t.list(2);
        ASSERT_EQ(l2.size(), 2u);
        EXPECT_NEAR(l2[1].y, c.want, 1e-9);
    }
}

// The typed angle is added to the working angle and brought into the range from 0 up to but not
// including 360: 30 + 45 gives 75, 0 - 90 gives 270, and 360 gives 0.
TEST(OrientArea, TypedAnglesAreRelativeToTheWorkingAngleAndNormalised)
{
    struct Case {
        const char *tag;
        double wa;
        const char *typed;
        double want;
    } cases[] = {
        {"orient_typed45", 30.0, "45", 75.0},
        {"orient_typedneg", 0.0, "-90", 270.0},
        {"orient_typed360", 0.0, "360", 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        AreaCmdRun t(c.tag);
        angle_answers.clear();
        t.object({{2, 2}});
        t.current(0);
        t.step([&] {
            working_angle = c.wa;
            angle_answers.push_back({c.typed, ""});
            // The key A brings up the angle strip first and the choice follows, so both answers
            // must be waiting before the key is sent.
            td_dialog_queue_answer("CMDLINEDLG", answer_angle, &angle_answers.back());
            ar_queue_strip("choose:&Current");
            pl_post_message(hwnd_main, WM_COMMAND, 3113, 0);
        });
        t.key('A');
        // working_angle is a global, so the 30.0 of the first case is put back before the run
        // ends.
        t.step([] { working_angle = 0.0; });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        ASSERT_EQ(angle_answers.size(), 1u);
        // The offered angle is relative too: with the working angle at 30, a stored 0 is shown as
        // 0 - 30, brought into range as 330.
        EXPECT_EQ(angle_answers[0].shown, c.wa == 0.0 ? "0" : "330") << "a separator of -2.0 is offered as 0";
        std::vector<SHPREC> l2 = t.list(2);
        ASSERT_EQ(l2.size(), 2u);
        EXPECT_NEAR(l2[1].y, c.want, 1e-9);
    }
}

// The objects take 2, 4 and 2 records, so their separators are 1, 5 and 7. The line drawn from 1,2
// to 1,42 points up: both dots get 90, even the one that had 10, while the triangle keeps -2.0.
TEST(OrientArea, AllChangesEveryOnePointAreaAndNoOther)
{
    AreaCmdRun t("orient_all");
    t.object({{2, 2}});
    t.object({{1, 1}, {3, 1}, {3, 3}});
    t.object({{6, 2}}, 10.0);
    t.current(2);
    t.command(3113);
    t.step([&] { ar_click(t.at(1, 2)); });
    t.step([&] {
        ar_queue_strip("choose:&All");
        ar_click(t.at(1, 42));
    });
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 8u);
    EXPECT_NEAR(l2[1].y, 90.0, 1e-9);
    EXPECT_EQ(l2[5].y, -2.0);
    EXPECT_NEAR(l2[7].y, 90.0, 1e-9);
}

TEST(OrientArea, AreaOfSeveralPointsIsRefused)
{
    AreaCmdRun t("orient_several");
    int mode = -1;
    t.object({{1, 1}, {3, 1}});
    t.current(0);
    t.command(3113);
    // mode starts at -1, so the 0 checked below can only come from this step: the refusal leaves
    // no mode running.
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Can only set orientation on point low/high areas!"});
}

TEST(LowAll, DrainsGetOnePointAreasInListOrder)
{
    AreaCmdRun t("lowall_drains");
    std::string nodrains_before, nodrains_after, stored, undone, redone, label;
    UNDOENTRY *newest = nullptr, *after = nullptr;
    // List 1 is still empty here. The command must leave both the file and the newest undo entry
    // as they were.
    t.step([&] {
        nodrains_before = t.bytes();
        newest = undo_newest;
        pl_post_message(hwnd_main, WM_COMMAND, 2500, 0);
    });
    t.step([&] {
        nodrains_after = t.bytes();
        after = undo_newest;
    });
    t.drains({{2, 1}, {6, 3}, {4, 2}});
    t.command(2500);
    t.step([&] {
        stored = t.bytes();
        label = newest_label();
    });
    t.undo_redo(&undone, &redone);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(nodrains_after, nodrains_before) << "no drains: nothing happens";
    EXPECT_EQ(after, newest);
    EXPECT_EQ(label, "&Undo: Low All Drains");
    EXPECT_EQ(redone, stored);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 6u);
    // The areas follow the order in which the drains were added (2, 6, 4 ft across), not their
    // position. Points sit at 0, 2 and 4, with a separator after each.
    expect_at(l2[0], t.at(2, 1));
    expect_at(l2[2], t.at(6, 3));
    expect_at(l2[4], t.at(4, 2));
    EXPECT_EQ(l2[5].x, -2.0);
    EXPECT_EQ(l2[5].y, -2.0);
}

// Four edges give two points and a separator each, 12 records. Areas already there are not looked
// for, so the second command adds the same 12 again.
TEST(LowAll, EdgesOfARectangleTwiceDoubleTheAreas)
{
    AreaCmdRun t("lowall_edges");
    std::string stored, undone, redone;
    size_t once = 0;
    t.command(2600);
    t.step([&] { once = t.list(2).size(); });
    t.command(2600);
    t.step([&] { stored = t.bytes(); });
    t.undo_redo(&undone, &redone);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(once, 12u);
    EXPECT_EQ(redone, stored);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 24u);
    // The first corner is repeated at the end so that corner[i + 1] also works for the closing
    // edge.
    const double corner[5][2] = {{0, 0}, {8, 0}, {8, 4}, {0, 4}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        expect_at(l2[3 * i], t.at(corner[i][0], corner[i][1]));
        expect_at(l2[3 * i + 1], t.at(corner[i + 1][0], corner[i + 1][1]));
        EXPECT_EQ(l2[3 * i + 2].x, -2.0);
    }
}

// A single dot in list 2 is enough for High All Edges to be refused with nothing written.
TEST(LowAll, HighEdgesRefusedWhileListTwoHoldsPoints)
{
    AreaCmdRun t("lowall_highrefused");
    std::string before;
    t.object({{2, 2}});
    t.step([&] {
        before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 2700, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Only low areas may be defined for this section."});
    EXPECT_EQ(t.bytes(), before);
}

TEST(LowAll, TheLimitStopsTheRunAfterItsUndoStep)
{
    AreaCmdRun t("lowall_limit");
    std::string before, undone;
    // 248 objects of two records each make the 496 records subtracted below. With a limit of 250
    // only two of the five drains can still get an area, which is four records.
    t.step([] { put_objects(2, 248, 0); });
    t.drains({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    t.step([&] {
        before = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 2500, 0);
    });
    size_t added = 0;
    t.step([&] {
        added = t.list(2).size() - 496;
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] { undone = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Only 250 Areas Allowed."});
    EXPECT_EQ(added, 4u) << "two areas";
    EXPECT_EQ(undone, before) << "one undo step removes both";
}

// Of the four edges three are straight, so 9 records are expected. The arc from 40,0 to 40,40 is
// skipped and the area after the first edge starts at 40,40.
TEST(LowAll, ArcEdgesGetNoArea)
{
    // 40 ft right, a half circle up to (40, 40), back left, closed.
    ArRun t("lowall_arc");
    t.start();
    t.key('R', "num:40");
    t.click(40, 40, true);
    t.key('A', "num:20");
    t.key('L', "num:40");
    t.key('Q', "choose:&Sloped");
    t.r.steps.push_back([] { pl_post_message(hwnd_main, WM_COMMAND, 2600, 0); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    std::vector<SHPREC> l2 = ar_list(t.r.proj, "FILE01", 2);
    ASSERT_EQ(l2.size(), 9u);
    expect_at(l2[0], t.at(0, 0));
    expect_at(l2[1], t.at(40, 0));
    expect_at(l2[3], t.at(40, 40));
    expect_at(l2[4], t.at(0, 40));
    expect_at(l2[6], t.at(0, 40));
    expect_at(l2[7], t.at(0, 0));
}
