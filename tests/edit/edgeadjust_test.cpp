// Edge Adjust and Dual Adjust of areas through the real main window: the
// shapes they make from points, lines and larger areas, the references,
// the refusals and the undo steps. Expected points are worked out here
// from the fixture's feet, and the stored records are read back from the
// section file.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "edit/edgeadjust.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/message.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/edit/addroof_support.h"
#include "tests/edit/arearun.h"

namespace {

// Twice the signed area of the points before the first separator.
double turning(const std::vector<SHPREC> &recs)
{
    // This is the shoelace sum, whose sign tells which way the points turn. The rectangle (2,1),
    // (6,1), (6,3), (2,3) gives -4 + 12 + 12 - 4 = 16, twice its area of 8. A dot or a line gives
    // 0 and so has no direction to compare.
    double s = 0;
    // Counting stops at the first separator or at the end of the list, so later objects stay out
    // of the sum. With no points the loop below doesn't run, and its modulo by n can't divide by
    // zero.
    size_t n = 0;
    while (n < recs.size() && recs[n].x != -2.0) n++;
    for (size_t i = 0; i < n; i++) {
        const SHPREC &a = recs[i], &b = recs[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

// Records (list, index in list order) for the adjust called directly.
struct Pick {
    // The index counts separators too: after a dot and its separator, the second dot is {2, 2}. A
    // list number other than 0 is looked up in list 2.
    int list, i;
};

}  // namespace

// The picks go straight to edgeadjustarea, without clicks. a1 and a2 name the edge to move, r1 and
// r2 the reference, and the same record given twice stands for a point. In "flip" the side at y =
// 1 goes 12.5 from the outline's y = 16, to 3.5, which is past the opposite side at 3. In "rect"
// the side at x = 6 goes to 4, measured from x = 0.
TEST(EdgeAdjust, ShapesFromPointsLinesAndAreas)
{
    using F = std::vector<std::pair<double, double>>;
    const double S = -2.0;
    struct Case {
        const char *name;
        F area;
        Pick a1, a2, r1, r2;  // list 0 is the outline: 0 (0,0), 1 (24,0), 2 (24,16), 3 (0,16)
        const char *strips;
        F want;
    } cases[] = {
        // A dot grows into the line from the typed distance to the old point.
        {"dot", {{2, 2}}, {2, 0}, {2, 0}, {0, 0}, {0, 1}, "num:3", {{2, 3}, {2, 2}, {S, S}}},
        // A line becomes the rectangle with its new side at the distance.
        {"line", {{2, 1}, {6, 1}}, {2, 0}, {2, 1}, {0, 0}, {0, 1}, "num:2",
         {{2, 1}, {6, 1}, {6, 2}, {2, 2}, {S, S}}},
        // The same picked the other way round.
        {"reversed", {{2, 1}, {6, 1}}, {2, 1}, {2, 0}, {0, 1}, {0, 0}, "num:2",
         {{2, 1}, {6, 1}, {6, 2}, {2, 2}, {S, S}}},
        // On the reference line: 90 degrees from the edge's direction.
        {"online", {{2, 0}, {6, 0}}, {2, 0}, {2, 1}, {0, 0}, {0, 1}, "num:1",
         {{2, 0}, {6, 0}, {6, 1}, {2, 1}, {S, S}}},
        // Past its opposite side: the area keeps its turning.
        {"flip", {{2, 1}, {6, 1}, {6, 3}, {2, 3}}, {2, 0}, {2, 1}, {0, 2}, {0, 3}, "num:12.5",
         {{2, 3}, {6, 3}, {6, 3.5}, {2, 3.5}, {S, S}}},
        // A larger area moved without turning over keeps its order.
        {"rect", {{2, 1}, {6, 1}, {6, 3}, {2, 3}}, {2, 1}, {2, 2}, {0, 3}, {0, 0}, "num:4",
         {{2, 1}, {4, 1}, {4, 3}, {2, 3}, {S, S}}},
        // Point against point: only the x difference, or only the y one.
        {"horizontal", {{2, 2}, {S, S}, {5, 3}}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, "choose:&Horizontal;num:1",
         {{4, 2}, {2, 2}, {S, S}, {5, 3}}},
        {"vertical", {{2, 2}, {S, S}, {5, 3}}, {2, 0}, {2, 0}, {2, 2}, {2, 2}, "choose:&Vertical;num:2",
         {{2, 1}, {2, 2}, {S, S}, {5, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AreaEditRun t("edgeadjust_shapes");
        // Objects are split at the separators the case lists.
        std::vector<F> objs(1);
        for (auto &p : c.area) {
            if (p.first == S) objs.emplace_back();
            else objs.back().push_back(p);
        }
        t.areas({objs.begin(), objs.end()});
        double before = 0;
        int result = -1, kind = -1;
        // The records and the turning are taken inside the step, before the adjust rewrites list
        // 2; after it the old direction could no longer be worked out from the list.
        t.step([&] {
            std::vector<SHPREC> l2 = records(2), l0 = records(0);
            auto rec = [&](Pick p) { return (p.list == 0 ? l0 : l2)[p.i]; };
            before = turning(l2);
            EDGEADJREC st{};
            st.list = 2;
            st.stage = 1;
            st.a1 = rec(c.a1), st.a2 = rec(c.a2), st.r1 = rec(c.r1), st.r2 = rec(c.r2);
            // Object 0 is made current because a1 and a2 lie in the first object in every row.
            cur_area = 0;
            std::string s = c.strips;
            // The answers are queued before the call, in the order the adjust asks for them:
            // "choose:&Horizontal;num:1" gives the choice first and then the number. The last
            // piece has no semicolon, so semi becomes the length and at moves past it, which ends
            // the loop.
            for (size_t at = 0, semi; at < s.size(); at = semi + 1) {
                semi = s.find(';', at);
                if (semi == std::string::npos) semi = s.size();
                ar_queue_strip(s.substr(at, semi - at));
            }
            result = edgeadjustarea(hwnd_main, &st);
            kind = undo_newest ? undo_newest->kind : -1;
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(result, 1);
        EXPECT_EQ(kind, 21);
        std::vector<SHPREC> got = t.list2();
        std::vector<pnt> want = t.feet(c.want);
        // The "horizontal" and "vertical" rows end on the point (5, 3), so their closing separator
        // is added here; the other rows list theirs.
        if (want.back().x != -2.0) want.push_back(SEP);
        expect_points(got, want);
        // Only "flip" and "rect" have four entries, and only they start as areas with a direction.
        // The sign alone is compared, since the adjust changes the size: "rect" shrinks from 8 to
        // 4 square feet.
        if (c.area.size() == 4) {
            EXPECT_EQ(turning(got) > 0, before > 0);
        }
    }
}

// Here the real command takes its edges from clicks. (4, 1) is the middle of the line and (12, 0)
// the middle of the outline's lower side, so a distance of 5 puts the new side at y = 5.
TEST(EdgeAdjust, ClicksPromptsAndUndoRedoByteForByte)
{
    AreaEditRun t("edgeadjust_clicks");
    t.areas({{{2, 1}, {6, 1}}});
    std::string before, p1, p2;
    size_t pressed_running = 0;
    AreaEditRun::Done done;
    t.command(3101);
    t.step([&] {
        before = t.bytes();
        // Read while the command waits for its first click: one toolbar button is down then, and
        // none once the command has ended.
        pressed_running = tb_pressed.size();
        p1 = prompt_text;
        ar_click(t.at(4, 1));
    });
    t.step([&] {
        p2 = prompt_text;
        // The distance is queued before the click, because picking the reference edge is what
        // brings up the question.
        ar_queue_strip("num:5");
        ar_click(t.at(12, 0));
    });
    t.undo_redo(&done);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(p1, "SELECT LOW AREA EDGE TO ADJUST (F2 to walk thru list)");
    EXPECT_EQ(p2, "SELECT REFERENCE EDGE (F2 to walk thru list)");
    ASSERT_FALSE(ar_strips_seen.empty());
    // rfind from position 0 tests only the start of the text, so whatever follows the label is
    // left open.
    EXPECT_EQ(ar_strips_seen.back().rfind("DISTANCE BETWEEN EDGES:", 0), 0u);
    EXPECT_EQ(done.mode, 0) << "the repeat switch is off";
    EXPECT_EQ(pressed_running, 1u);
    EXPECT_EQ(done.pressed, 0u);
    EXPECT_STREQ(done.label, "&Undo: Edge Adjust Low/High Area");
    EXPECT_NE(done.stored, before);
    EXPECT_TRUE(done.undone == before);
    EXPECT_TRUE(done.redone == done.stored);
    expect_points(t.list2(), t.feet({{2, 1}, {6, 1}, {6, 5}, {2, 5}, {-2, -2}}));
}

// One row for each way out without a change: edges that aren't parallel, a result with a negative
// coordinate, a distance the line already has (it lies at y = 1 and 1 is typed), and Escape at the
// question. The last two end without a message.
TEST(EdgeAdjust, RefusalsStoreNothing)
{
    struct Case {
        const char *name;
        std::vector<std::pair<double, double>> area;
        const char *strip;
        const char *message;  // null: no message
    } cases[] = {
        {"notparallel", {{2, 1}, {6, 2}}, nullptr, "ERROR(edgeadjustarea): Sorry, the two edges must be parallel."},
        {"negative", {{2, 1}}, "num:1000000", "Sorry, negative point not accepted."},
        {"samedistance", {{2, 1}, {6, 1}}, "num:1", nullptr},
        {"cancel", {{2, 1}, {6, 1}}, "esc", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AreaEditRun t("edgeadjust_refused");
        t.areas({c.area});
        std::string before;
        int mode = -1;
        UNDOENTRY *newest = nullptr;
        t.command(3101);
        t.step([&] {
            before = t.bytes();
            // The address of the newest undo step is kept; finding the same one after the command
            // shows that no step was pushed on top of it.
            newest = undo_newest;
            // (2, 1) is an end of the line in three rows and the dot itself in the other, so the
            // same click picks the area in each row.
            ar_click(t.at(2, 1));
        });
        t.step([&] {
            if (c.strip) ar_queue_strip(c.strip);
            ar_click(t.at(12, 0));
        });
        t.step([&] {
            mode = cur_mode;
            EXPECT_EQ(undo_newest, newest);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        if (c.message) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{c.message});
        } else {
            EXPECT_TRUE(ar_messages().empty());
        }
        EXPECT_EQ(mode, 0);
        EXPECT_TRUE(t.bytes() == before);
    }
}

// The typed distance is the new gap between the two lines, and the change is shared. From 2 and 12
// the gap is 10; asking for 6 takes off 4, so each line moves 2 inwards, to 4 and 10. From 2 and 8
// a gap of 10 adds 4, so they move outwards to 0 and 10.
TEST(DualAdjust, EachEdgeMovesHalfTheChange)
{
    struct Case {
        double x1, x2;  // the two vertical lines
        const char *distance;
        double new1, new2;
    } cases[] = {
        {2, 12, "num:6", 4, 10},
        {2, 8, "num:10", 0, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        AreaEditRun t("dualadjust_half");
        t.areas({{{c.x1, 2}, {c.x1, 6}}, {{c.x2, 2}, {c.x2, 6}}});
        std::string before, p1, p2;
        size_t pressed_running = 0;
        AreaEditRun::Done done;
        t.command(3109);
        t.step([&] {
            before = t.bytes();
            pressed_running = tb_pressed.size();
            p1 = prompt_text;
            ar_click(t.at(c.x1, 4));
        });
        t.step([&] {
            p2 = prompt_text;
            ar_queue_strip(c.distance);
            ar_click(t.at(c.x2, 4));
        });
        t.undo_redo(&done);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(p1, "SELECT FIRST LOW AREA EDGE (F2 to walk thru list)");
        EXPECT_EQ(p2, "SELECT SECOND LOW AREA EDGE (F2 to walk thru list)");
        EXPECT_EQ(done.mode, 0);
        EXPECT_EQ(pressed_running, 1u);
        EXPECT_EQ(done.pressed, 0u);
        EXPECT_STREQ(done.label, "&Undo: Dual Adjust Low/High Area Edges");
        EXPECT_TRUE(done.undone == before);
        EXPECT_TRUE(done.redone == done.stored);
        // Each line keeps its two old points and gains the two new ones in reverse order, so the
        // four go round a rectangle without crossing.
        expect_points(t.list2(), t.feet({{c.x1, 2}, {c.x1, 6}, {c.new1, 6}, {c.new1, 2}, {-2, -2},
                                         {c.x2, 2}, {c.x2, 6}, {c.new2, 6}, {c.new2, 2}, {-2, -2}}));
    }
}

// The clicks fall on the lower and upper sides of one rectangle. They are parallel, so the refusal
// can only come from both edges belonging to the same area.
TEST(DualAdjust, TwoEdgesOfOneAreaAreRefused)
{
    AreaEditRun t("dualadjust_same");
    t.areas({{{2, 2}, {8, 2}, {8, 6}, {2, 6}}});
    std::string before;
    int mode = -1;
    t.command(3109);
    t.step([&] {
        before = t.bytes();
        ar_click(t.at(5, 2));
    });
    t.step([&] { ar_click(t.at(5, 6)); });
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(),
              std::vector<std::string>{"ERROR(dualadjustareas): Sorry, the low/high areas must be different."});
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(t.bytes() == before);
}

TEST(EdgeAdjust, RepeatsWhileTheSwitchIsOn)
{
    for (int cmd : {3101, 3109}) {
        SCOPED_TRACE(cmd);
        AreaEditRun t("edgeadjust_repeat");
        t.areas({{{2, 1}, {6, 1}}, {{2, 12}, {6, 12}}});
        int mode = -1, area = 0;
        std::string prompt;
        // Both switches are turned on before the command starts, so the same steps serve either
        // command in the loop.
        t.step([] { repeat_flags[42] = repeat_flags[37] = 1; });
        t.command(cmd);
        t.step([&] { ar_click(t.at(4, 1)); });
        t.step([&] {
            ar_queue_strip("num:2");
            ar_click(cmd == 3101 ? t.at(12, 0) : t.at(4, 12));
        });
        t.step([&] {
            mode = cur_mode;
            prompt = prompt_text;
            area = cur_area;
            // Mode, prompt and current area are read first, while the command waits for its next
            // edge; Escape comes after them because it would end that state.
            pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{});
        EXPECT_EQ(mode, cmd == 3101 ? MODE_EAAREA : MODE_DUALAREA);
        EXPECT_EQ(prompt, cmd == 3101 ? "SELECT LOW AREA EDGE TO ADJUST (F2 to walk thru list)"
                                      : "SELECT FIRST LOW AREA EDGE (F2 to walk thru list)");
        if (cmd == 3109) {
            EXPECT_EQ(area, -1);
        }
        // An adjusted line takes five records, four points and a separator, and an untouched one
        // three. Edge Adjust changes one line, 5 + 3 = 8; Dual Adjust changes both, 5 + 5 = 10.
        EXPECT_EQ(t.list2().size(), cmd == 3101 ? 8u : 10u);
    }
}
