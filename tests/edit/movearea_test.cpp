// Move Item and Copy Item through the real main window and loop: the
// records rewritten or appended, the locator, point snap, the repeat rule,
// the undo steps and the refusals.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "tests/edit/item_support.h"
#include "view/transform.h"

namespace {

// The tests compare prompt_text with this after a locator pick or a cancelled pick, which shows
// that the command has gone back to placing the item.
const char POSITION_PROMPT[] = "POSITION ITEM    A (Adjust)    R (Reference)    L (Locator Point)";

// An ItemRun with objects written straight into list 2 of its section.
struct MoveRun : ItemRun {
    // These two switches are globals that outlive one test;
    // RepeatedCopiesFollowOneAnotherUpToTheLimit sets slot 52 itself. The constructor queues this
    // step ahead of the test's own, so a test that wants repeat or snap has to set it in a later
    // step.
    explicit MoveRun(const char *tag) : ItemRun(tag)
    {
        step([] {
            repeat_flags[52] = 0;
            pointsnap_on = 0;
        });
    }
    // One object of the points (feet from the start), type and separator y.
    void object(std::vector<std::pair<double, double>> pts, int16_t type, double sep)
    {
        // The arguments are captured by value because the step runs inside ar_run, long after
        // object() has returned. The captured this means the MoveRun must stay where it is until
        // the run is over.
        step([this, pts, type, sep] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (const auto &p : pts) {
                pnt w = at(p.first, p.second);
                // shp_lastrec is asked again before each append, so the points are stored in the
                // order given. The points carry type 0; the type goes on the separator.
                addto_shplist_full(2, w.x, w.y, 0, e, shp_lastrec(2), -1);
            }
            // The separator ends the object: x is -2.0, and y holds sep, which is a closing mark
            // such as -2.0 or -3.0 or, for a one-point area, an angle such as 45.0. An object of n
            // points therefore takes n + 1 records.
            addto_shplist_full(2, -2.0, sep, type, e, shp_lastrec(2), -1);
        });
    }
    // Four points and a separator make five records. Record 0 is the corner (2, 1) and record 2
    // the opposite corner (4, 3), the pair the tests check to see that the whole shape moved.
    void square(int16_t type = 0) { object({{2, 1}, {4, 1}, {4, 3}, {2, 3}}, type, -2.0); }
    void current(int n)
    {
        // Set in a step so that it takes effect after the objects queued before it exist. The
        // number counts objects from 0, not records.
        step([n] { cur_area = n; });
    }
    void hover(double right, double up)
    {
        // The pixel position is worked out when the step runs, since it depends on the view at
        // that moment. Tests hover before typing a distance because the side the cursor is on
        // decides the sign of that distance.
        step([this, right, up] {
            int px, py;
            pnt c = at(right, up);
            worldtoscreen(c.x, c.y, &px, &py);
            td_mouse_move(hwnd_main, px, py);
        });
    }
};

void expect_at(const SHPREC &r, pnt p)
{
    EXPECT_NEAR(r.x, p.x, 1e-6);
    EXPECT_NEAR(r.y, p.y, 1e-6);
}

}  // namespace

// The whole file is compared before and after, so a stray write to any other record, or to a field
// beside the coordinates, fails the test as surely as a wrong position.
TEST(MoveItem, TypedDistanceRewritesOnlyTheCoordinates)
{
    MoveRun t("moveitem_typed");
    std::string before, moved, undone, label;
    std::vector<SHPREC> l2_before;
    // This one-point item takes records 0 and 1, so the square is object 1 with its points at list
    // positions 2 to 5 and its separator at 6. That gives the 7 records expected below, and
    // something that must not move.
    t.object({{6, 2}}, 5, -2.0);
    t.square();
    t.current(1);
    t.step([&] {
        // Taken after the objects are written and before the command starts, so that any
        // difference comes from the command alone.
        before = t.bytes();
        l2_before = t.list(2);
    });
    t.command(3104);
    // The cursor is 3 ft to the right of the first point (2, 1) and level with it, so the typed 10
    // counts to the right and the point should land on (12, 1).
    t.hover(5, 1);
    t.key('A', "two:10|0");
    t.step([&] {
        label = newest_label();
        moved = t.bytes();
        // The undo command is only posted here and is handled after this step returns, so its
        // result is read in the next step.
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] { undone = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(label, "&Undo: Move Item");
    ASSERT_EQ(moved.size(), before.size());
    // Only the coordinates (+8 to +23) of the square's four records differ.
    std::vector<int> square = {l2_before[2].index, l2_before[3].index, l2_before[4].index, l2_before[5].index};
    for (size_t i = 0; i < before.size(); i++) {
        if (before[i] == moved[i]) continue;
        bool inside = false;
        for (int idx : square) {
            // A record lies at 512 + 232 times its stored index, which need not equal its place in
            // the list. For index 3 it starts at 1208, and its coordinates fill bytes 1216 to
            // 1231.
            size_t off = 512 + 232 * (size_t)idx;
            inside = inside || (i >= off + 8 && i < off + 24);
        }
        ASSERT_TRUE(inside) << "byte " << i << " changed";
    }
    std::vector<SHPREC> l2 = ar_list(t.r.proj, "FILE01", 2);
    EXPECT_EQ(undone, before) << "undo brings the file back byte for byte";
    ASSERT_EQ(l2.size(), 7u);
    // The square's first point as the move left it.
    SHPREC first{};
    // The file on disk has been undone by now, so the moved point has to come from the snapshot.
    // memcpy reads the double without relying on the string's alignment.
    memcpy(&first.x, moved.data() + 512 + 232 * square[0] + 8, 8);
    memcpy(&first.y, moved.data() + 512 + 232 * square[0] + 16, 8);
    expect_at(first, t.at(12, 1));
}

// The first point starts at (2, 1). For moveitem_leftdown the cursor at (1, 0) is left of and
// below it, so 2|1 becomes -2 and -1 and gives (0, 0). For moveitem_rightup the cursor at (6, 3)
// gives +3 and +2, hence (5, 3).
TEST(MoveItem, TypedDistancesTakeTheirSignsFromWhereTheObjectIs)
{
    struct Case {
        const char *tag;
        double hx, hy;
        const char *typed;
        double wx, wy;  // where the first point goes
    } cases[] = {
        {"moveitem_zero", 5, 5, "two:0|0", 2, 1},
        {"moveitem_leftdown", 1, 0, "two:2|1", 0, 0},
        {"moveitem_rightup", 6, 3, "two:3|2", 5, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        MoveRun t(c.tag);
        t.square();
        t.current(0);
        t.command(3104);
        t.hover(c.hx, c.hy);
        t.key('A', c.typed);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        std::vector<SHPREC> l2 = t.list(2);
        ASSERT_EQ(l2.size(), 5u);
        expect_at(l2[0], t.at(c.wx, c.wy));
        // The opposite corner must keep its distance of 2 ft both ways, which shows that the
        // square was shifted and not stretched.
        expect_at(l2[2], t.at(c.wx + 2, c.wy + 2));
    }
}

TEST(MoveItem, PointSnapDropsOnlyOntoAPoint)
{
    MoveRun t("moveitem_snap");
    int mode = -1;
    std::string before, after_miss;
    t.square();
    t.current(0);
    t.step([&] {
        pointsnap_on = 1;
        before = t.bytes();
    });
    t.command(3104);
    // Away from every point: nothing happens.
    t.step([&] {
        // The miss is laid out in pixels, 40 to the right and 40 up from (6, 2), and then turned
        // back into world units for the click, so the added distance on the screen is the same at
        // any zoom.
        int px, py;
        pnt c = t.at(6, 2);
        worldtoscreen(c.x, c.y, &px, &py);
        pnt w;
        screentoworld(px + 40, py - 40, &w.x, &w.y);
        ar_click(w);
    });
    t.step([&] {
        // An unchanged file alone could also mean that the command had quit. The mode shows that
        // it is still waiting for a usable click.
        mode = cur_mode;
        after_miss = t.bytes();
    });
    // The section's far corner takes the first point exactly.
    t.step([&] { ar_click(t.at(8, 4)); });
    // Point snap is a global, so it is switched off again before the run ends.
    t.step([] { pointsnap_on = 0; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_MOVEAREA);
    EXPECT_EQ(after_miss, before);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 5u);
    // From (2, 1) to (8, 4) is 6 right and 3 up, so the opposite corner goes from (4, 3) to (10,
    // 6), even though that lies outside the section.
    expect_at(l2[0], t.at(8, 4));
    expect_at(l2[2], t.at(10, 6));
}

TEST(MoveItem, AnotherVertexBecomesTheGrabPoint)
{
    MoveRun t("moveitem_locator");
    std::string prompt_locator, prompt_back;
    // Large enough for its corners to lie apart on the screen.
    t.object({{2, 1}, {22, 1}, {22, 21}, {2, 21}}, 0, -2.0);
    t.current(0);
    t.command(3104);
    t.key('L');
    t.step([&] {
        // The prompt is saved before the click, because picking the vertex ends the locator stage
        // and brings the positioning prompt back.
        prompt_locator = prompt_text;
        ar_click(t.at(22, 21));
    });
    t.step([&] {
        prompt_back = prompt_text;
        ar_click(t.at(30, 25));
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(prompt_locator, "SELECT LOCATOR POINT (F2 to walk thru list)");
    EXPECT_EQ(prompt_back, POSITION_PROMPT);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 5u);
    // The picked third point lands on the click. It moved from (22, 21) to (30, 25), 8 right and 4
    // up, which takes the first point from (2, 1) to (10, 5).
    expect_at(l2[2], t.at(30, 25));
    expect_at(l2[0], t.at(10, 5));
}

// Two right clicks are needed: the first leaves the locator stage and returns to positioning, the
// second ends the command. The item stays where it was throughout.
TEST(MoveItem, RightClicksLeaveTheObjectWithoutAnUndoStep)
{
    MoveRun t("moveitem_rclick");
    std::string before, prompt;
    int mode_between = -1, mode_after = -1;
    UNDOENTRY *newest = nullptr, *newest_after = nullptr;
    t.square();
    t.current(0);
    t.step([&] {
        before = t.bytes();
        // The newest undo entry is remembered by its address; finding the same address afterwards
        // shows that no entry was put on top of it.
        newest = undo_newest;
    });
    t.command(3104);
    t.hover(6, 2);
    t.key('L');
    t.step([] { ar_rclick(); });
    t.step([&] {
        mode_between = cur_mode;
        prompt = prompt_text;
        ar_rclick();
    });
    t.step([&] {
        mode_after = cur_mode;
        newest_after = undo_newest;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode_between, MODE_MOVEAREA);
    EXPECT_EQ(prompt, POSITION_PROMPT);
    EXPECT_EQ(mode_after, 0);
    EXPECT_EQ(newest_after, newest);
    EXPECT_EQ(t.bytes(), before);
}

TEST(MoveItem, ObjectThatCannotBeReadEndsTheCommand)
{
    MoveRun t("moveitem_notfound");
    int mode = -1;
    t.square();
    // The list holds one object, number 0, so number 7 cannot be found, and the command must
    // report that and return to mode 0.
    t.current(7);
    t.command(3104);
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"ERROR(mp_movearea): Item not found."});
}

TEST(MoveItem, NegativeDropIsRefusedAndPositioningGoesOn)
{
    MoveRun t("moveitem_negative");
    int mode = -1;
    std::string before;
    t.square();
    t.current(0);
    t.step([&] { before = t.bytes(); });
    t.command(3104);
    t.hover(6, 1);
    // Far to the right of the start: x below 0.
    t.step([&] {
        char v[64];
        // The distance can be worked out only while running, from the reference point. If refpnt.x
        // is worth 50 ft, 60 ft is typed, and with the cursor to the right the drop falls beyond
        // world x 0.
        snprintf(v, sizeof v, "two:%.6f|0", refpnt.x / dpsqr + 10.0);
        ar_queue_strip(v);
        ar_key('A');
    });
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(mode, MODE_MOVEAREA);
    EXPECT_EQ(t.bytes(), before);
}

// The source is object 1, behind a one-point item, so the appended copy must be object 2. In the
// cases only the type 24 polyline changes its separator, from -2.0 to -3.0; the others carry
// theirs over, including the 45.0 of the one-point area.
TEST(CopyItem, CopyIsAppendedWithItsSeparatorAndBecomesCurrent)
{
    struct Case {
        const char *tag;
        std::vector<std::pair<double, double>> pts;
        int16_t type;
        double sep, want;
    } cases[] = {
        {"copyitem_area", {{2, 1}, {4, 1}, {4, 3}, {2, 3}}, 20, -2.0, -2.0},
        {"copyitem_oriented", {{2, 1}}, 0, 45.0, 45.0},
        {"copyitem_polyline", {{2, 1}, {4, 1}, {4, 3}}, 24, -2.0, -3.0},
        {"copyitem_openarea", {{2, 1}, {4, 1}, {4, 3}}, 0, -3.0, -3.0},
        {"copyitem_closedarea", {{2, 1}, {4, 1}, {4, 3}}, 0, -2.0, -2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        MoveRun t(c.tag);
        int current = -2;
        std::string label, stored;
        t.object({{6, 2}}, 5, -2.0);
        t.object(c.pts, c.type, c.sep);
        t.current(1);
        t.command(3110);
        t.hover(c.pts[0].first + 1, c.pts[0].second + 2);
        t.step([&] { ar_click(t.at(c.pts[0].first + 1, c.pts[0].second + 2)); });
        t.step([&] {
            current = cur_area;
            label = newest_label();
            stored = t.bytes();
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(label, "&Undo: Copy Item");
        EXPECT_EQ(current, 2);
        std::vector<SHPREC> l2 = t.list(2);
        size_t n = c.pts.size();
        // Two records for the item in front, then n + 1 each for source and copy. The four-point
        // area gives 12: source points at 2 to 5, copy points at 7 to 10.
        ASSERT_EQ(l2.size(), 2 + 2 * (n + 1));
        for (size_t i = 0; i < n; i++) {
            const SHPREC &src = l2[2 + i], &copy = l2[2 + n + 1 + i];
            // The item is dropped 1 ft right and 2 ft up, and both world coordinates fall in those
            // directions, hence the two subtractions.
            expect_at(copy, pnt{src.x - t.d, src.y - 2 * t.d});
            expect_defaultsides(raw_at(stored, copy.index));
        }
        // The copy is appended at the end, so the last record of the list is its separator.
        RawRec sep = raw_at(stored, l2.back().index);
        EXPECT_EQ(sep.x, -2.0);
        EXPECT_EQ(sep.y, c.want);
        EXPECT_EQ(sep.attr, c.type);
        expect_defaultsides(sep);
    }
}

TEST(CopyItem, DroppedInPlaceWarnsAndLiesOnTheSource)
{
    MoveRun t("copyitem_inplace");
    t.square();
    t.current(0);
    t.command(3110);
    t.step([] { ar_key(VK_RETURN); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Copy of item now exists in same place as original."});
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 10u);
    // Records 0 to 4 are the source and 5 to 9 the copy, so a point and its twin are five places
    // apart.
    for (int i = 0; i < 4; i++) expect_at(l2[5 + i], pnt{l2[i].x, l2[i].y});
}

TEST(CopyItem, RepeatedCopiesFollowOneAnotherUpToTheLimit)
{
    MoveRun t("copyitem_repeat");
    int mode = -1;
    t.step([&] {
        // With the object added next there are 248 items. Two copies bring them to 250, so the
        // repeat after the second meets the limit, prints the message and ends the command.
        put_objects(2, 247, 6);
        repeat_flags[52] = 1;
    });
    t.object({{2, 1}}, 0, -2.0);
    t.current(247);
    t.command(3110);
    t.key('A', "two:1|0");  // from the cursor on the source: 1 ft across
    t.hover(0, 0);
    t.key('A', "two:3|0");
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Only 250 items allowed."});
    std::vector<SHPREC> l2 = t.list(2);
    // 250 one-point items of two records each. The source, object 247, has its point at 494, and
    // the copies have theirs at 496 and 498.
    ASSERT_EQ(l2.size(), 500u);
    // The second copy was measured from the first, which became the reference.
    pnt first{l2[496].x, l2[496].y}, second{l2[498].x, l2[498].y};
    // fabs leaves the direction out, since the test is about which point a distance is measured
    // from: 1 ft from the source, then 3 ft from the first copy.
    EXPECT_NEAR(fabs(first.x - l2[494].x), 1 * t.d, 1e-6);
    EXPECT_NEAR(fabs(second.x - first.x), 3 * t.d, 1e-6);
}

// Here the limit is already reached when the command starts, so the refusal must come before any
// positioning, and the mode is 0 straight away.
TEST(CopyItem, FullListRefusesAtTheStart)
{
    MoveRun t("copyitem_full");
    int mode = -1;
    t.step([&] {
        put_objects(2, 250, 6);
        cur_area = 0;
    });
    t.command(3110);
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Only 250 items allowed."});
}
