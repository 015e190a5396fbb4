// Change Cricket Type through the real main window and loop: the codes and
// points stored, the question, Cancel and the undo step. (Kept beside the
// editing tests for their whole-program fixture.)
#include <cmath>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

// A new project with an 8 by 4 ft section and three crickets: a normal
// Full (0), a normal Wide (1) and a Tandem Full (2).
struct TypeRun : ArRun {
    explicit TypeRun(const char *tag) : ArRun(tag)
    {
        start("A");
        key('R', "num:8");
        key('U', "num:4");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
        // The crickets are added by a step because the section exists only once the keys above
        // have run. The step holds this, so the object must stay where it was built until ar_run
        // is done.
        r.steps.push_back([this] {
            EDGEPROPS e;
            edgeprops_default(&e);
            auto crik = [&](std::vector<pnt> pts, double code) {
                // The last record is looked up anew for each point, so each one goes behind the
                // one before it and the order is kept.
                for (pnt p : pts) addto_shplist_full(SHP_CRICKETS, p.x, p.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
                // The separator stores the code negated: 6 becomes -6.0. The change of type moves
                // between a code and that code plus 50, so 6 pairs with 56 and 5 with 55.
                addto_shplist_full(SHP_CRICKETS, -2.0, -code, 0, e, shp_lastrec(SHP_CRICKETS), -1);
            };
            crik({at(1, 2), at(2, 3), at(3, 2), at(2, 1)}, 6);
            crik({at(4, 1), at(5, 3), at(6, 1)}, 5);
            crik({at(6, 2), at(7, 2.1), at(8, 2), at(7, 1.9)}, 56);
            td_msgbox_clear();
        });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    void change(int n, int answer)
    {
        // n and answer are captured by value, since the step runs long after change has returned.
        // The answer is queued before the command is posted, so it is waiting when the question
        // comes up.
        step([n, answer] {
            cur_cricket = n;
            td_msgbox_queue_answer(answer);
            pl_post_message(hwnd_main, WM_COMMAND, 3307, 0);
        });
    }
};

// The crickets of list 4: points, then the separator's y.
std::vector<std::vector<SHPREC>> crickets(const ArRun &t)
{
    // Starts with one empty cricket; each separator is kept as the last record of its cricket and
    // opens the next. The empty one left after the final separator is dropped at the end.
    std::vector<std::vector<SHPREC>> out(1);
    for (const SHPREC &r : ar_list(t.r.proj, "FILE01", 4)) {
        out.back().push_back(r);
        if (r.x == -2.0) out.emplace_back();
    }
    out.pop_back();
    return out;
}

std::string newest_label()
{
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

}  // namespace

TEST(ChangeCricketType, FullToTandemRebuildsItsSidesAndBackKeepsThem)
{
    TypeRun t("criktype_full");
    std::string before, undone, label;
    std::vector<std::vector<SHPREC>> tandem, normal;
    t.step([&] { before = read_file_bytes(t.r.proj + "FILE01.R80"); });
    t.change(0, IDOK);
    t.step([&] {
        tandem = crickets(t);
        label = newest_label();
    });
    t.change(0, IDOK);
    t.step([&] {
        normal = crickets(t);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    // The second Undo has its own step, so the loop has handled the first by then, and the file is
    // read only in the step after both.
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
    t.step([&] { undone = read_file_bytes(t.r.proj + "FILE01.R80"); });
    EXPECT_EQ(ar_run(t.r), 0);
    const auto &log = td_msgbox_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].caption, "Change Cricket Type");
    EXPECT_EQ(log[0].text, "About to change normal cricket 0 to a Tandem Pre-Cut cricket.");
    EXPECT_EQ(log[1].text, "About to change Tandem Pre-Cut cricket 0 to a normal cricket.");
    EXPECT_EQ(label, "&Undo: Change Cricket Type");
    ASSERT_EQ(tandem.size(), 3u);
    ASSERT_EQ(tandem[0].size(), 5u);
    EXPECT_EQ(tandem[0][4].y, -56.0);
    // Points 0 and 2 are the ends of the base, 1 and 3 the sides. The sides began half a base
    // length from the middle and must now lie a sixth of it away.
    pnt a = {tandem[0][0].x, tandem[0][0].y}, b = {tandem[0][2].x, tandem[0][2].y};
    EXPECT_EQ(a.x, t.at(1, 2).x) << "the base stays";
    double d = std::hypot(b.x - a.x, b.y - a.y);
    pnt m = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    for (int side : {1, 3})
        EXPECT_NEAR(std::hypot(tandem[0][side].x - m.x, tandem[0][side].y - m.y), d / 6, 1e-6) << side;
    ASSERT_EQ(normal[0].size(), 5u);
    EXPECT_EQ(normal[0][4].y, -6.0);
    // Compared exactly: the way back changes the code alone and does not restore the sides of the
    // first shape.
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(normal[0][k].x, tandem[0][k].x) << "the way back keeps the rebuilt points";
        EXPECT_EQ(normal[0][k].y, tandem[0][k].y);
    }
    EXPECT_EQ(undone, before) << "two Undos give the file back byte for byte";
}

TEST(ChangeCricketType, WideKeepsItsTipAndCancelChangesNothing)
{
    TypeRun t("criktype_wide");
    std::string before, cancelled;
    std::vector<std::vector<SHPREC>> after;
    // The same cricket is asked about twice, first with Cancel and then with OK, which gives the
    // two entries in the message log.
    t.change(1, IDCANCEL);
    t.step([&] { before = read_file_bytes(t.r.proj + "FILE01.R80"); });
    t.change(1, IDOK);
    t.step([&] { after = crickets(t); });
    EXPECT_EQ(ar_run(t.r), 0);
    ASSERT_EQ(after.size(), 3u);
    ASSERT_EQ(after[1].size(), 4u);
    EXPECT_EQ(after[1][1].x, t.at(5, 3).x) << "the tip stays";
    EXPECT_EQ(after[1][1].y, t.at(5, 3).y);
    // This also covers the Cancel: had it changed the type, the OK after it would have turned the
    // cricket back to -5.
    EXPECT_EQ(after[1][3].y, -55.0);
    EXPECT_NE(after[1][0].x, t.at(4, 1).x) << "the base ends are rebuilt";
    ASSERT_EQ(td_msgbox_log().size(), 2u);
    EXPECT_EQ(td_msgbox_log()[0].text, "About to change normal cricket 1 to a Tandem Pre-Cut cricket.");
}
