// Arcs and circles of Add Roof Section, the closing choices and the
// refusals, each a whole run of the program.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/addroof.h"
#include "model/arcs.h"
#include "project/projopen.h"
#include "model/section.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "shell/mainwnd.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

// The ASSERT on the size comes first because the loop indexes got by the length of want. A failed
// ASSERT leaves only this helper, so the calling test carries on after it.
void expect_points(const std::vector<SHPREC> &got, const std::vector<pnt> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "entry " << i;
    }
}

// An arc takes three entries after its starting point: this marker, the centre, then the end
// point. The tests know a marker by its x of -2; the y tells the side the arc bulges to.
const pnt MARK_LEFT{-2.0, 3.0};

}  // namespace

TEST(AddRoofArcs, ShiftClickAndTypedHeightStoreMarkerCentreAndEnd)
{
    ArRun t("addroof_arc");
    t.start();
    t.key('R', "num:4");
    t.click(4, 4, true);
    std::string prompt;
    // Queued between the click and the A key, this step reads the prompt while the arc still waits
    // for its mid-point.
    t.r.steps.push_back([&] { prompt = prompt_text; });
    // The chord is 4 feet long, so a height of 2 is exactly half of it and puts the centre on the
    // chord's middle, (4, 2).
    t.key('A', "num:2");
    t.key('Q', "choose:&Sloped");
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(prompt, "ENTER MID-POINT OF ARC    I (Invert)    A (Adjust)");
    EXPECT_TRUE(ar_messages().empty());
    // Up 4 feet from (4, 0) with its middle 2 feet to the left: a half
    // circle about the chord's middle.
    expect_points(ar_outline(t.r.proj, "FILE01"), {t.at(0, 0), t.at(4, 0), MARK_LEFT, t.at(4, 2), t.at(4, 4)});
}

// A circle is stored as two half arcs with the same marker and centre: start to (4, 0), then (4,
// 0) back to the start. The second half has no end entry because the outline closes on its first
// point, hence six entries. No Q is sent, since C finishes the section by itself.
TEST(AddRoofArcs, CircleIsSixEntries)
{
    ArRun t("addroof_circle");
    t.start();
    t.click(4, 0, true);
    std::string prompt;
    t.r.steps.push_back([&] { prompt = prompt_text; });
    t.key('C');
    EXPECT_EQ(ar_run(t.r), 0);
    // Circle is offered here, where the arc is the first edge; after an R edge, as in the test
    // above, the prompt lacks it.
    EXPECT_EQ(prompt, "ENTER MID-POINT OF ARC    I (Invert)    A (Adjust)    C (Circle)");
    pnt c = t.at(2, 0);
    expect_points(ar_outline(t.r.proj, "FILE01"), {t.at(0, 0), MARK_LEFT, c, t.at(4, 0), MARK_LEFT, c});
}

TEST(AddRoofArcs, BackKeyTakesAWholeArcBack)
{
    ArRun t("addroof_back");
    t.start();
    t.key('R', "num:4");
    t.click(4, 4, true);
    t.key('A', "num:2");
    // This has to drop marker, centre and end together, back to (4, 0). Anything left of the arc
    // would show up in the stored list, which must hold just four plain points. The second B then
    // takes back the plain edge to (4, 3).
    t.key('B');
    t.key('U', "num:3");
    t.key('B');
    t.key('U', "num:1");
    t.key('L', "num:4");
    t.key('Q', "choose:&Sloped");
    EXPECT_EQ(ar_run(t.r), 0);
    expect_points(ar_outline(t.r.proj, "FILE01"), {t.at(0, 0), t.at(4, 0), t.at(4, 1), t.at(0, 1)});
}

// Each closing choice on the same typed outline.
TEST(AddRoofArcs, ClosingChoices)
{
    struct Case {
        const char *name;
        int steps;  // 2: R4; 3: R4 U2; 4: R4 U2 L3
        const char *choice;
        const char *offered;
        std::vector<pnt> want;  // in feet right and up of the start
        bool arc;               // the closing arc's marker and centre follow
    } cases[] = {
        {"sloped", 4, "&Sloped", "CLOSE: &Sloped &Horizontal &Vertical &Arc", {{0, 0}, {4, 0}, {4, 2}, {1, 2}}, false},
        {"horizontal", 4, "&Horizontal", "CLOSE: &Sloped &Horizontal &Vertical &Arc",
         {{0, 2}, {4, 0}, {4, 2}, {1, 2}}, false},
        {"vertical", 4, "&Vertical", "CLOSE: &Sloped &Horizontal &Vertical &Arc",
         {{1, 0}, {4, 0}, {4, 2}, {1, 2}}, false},
        {"rightangle", 3, "&Right Angle", "CLOSE: &Sloped &Horizontal &Vertical &Arc &Right Angle",
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}}, false},
        {"arc", 4, "&Arc", "CLOSE: &Sloped &Horizontal &Vertical &Arc", {{0, 0}, {4, 0}, {4, 2}, {1, 2}}, true},
        {"twopoints", 2, "&Arc", "CLOSE: &Arc", {{0, 0}, {4, 0}}, true},
    };
    // The outline ends at (1, 2). Sloped joins that to the start as it is; Horizontal lifts the
    // start to (0, 2) and Vertical shifts it to (1, 0), so that the last edge is square. Right
    // Angle keeps both ends and adds the corner (0, 2).
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArRun t((std::string("addroof_close_") + c.name).c_str());
        t.start();
        t.key('R', "num:4");
        if (c.steps >= 3) t.key('U', "num:2");
        if (c.steps >= 4) t.key('L', "num:3");
        t.key('Q', std::string("choose:") + c.choice);
        // Choosing Arc does not finish the section: the closing arc still needs its mid-point,
        // here given as a height of 1 foot.
        if (c.arc) t.key('A', "num:1");
        EXPECT_EQ(ar_run(t.r), 0);
        ASSERT_FALSE(ar_strips_seen.empty());
        // The steps count doubles as the index of the closing strip. Strip 0 is the one for the
        // start point and each edge adds one, so R4 U2 L3 uses strips 0 to 3 and the closing
        // choice is strip 4.
        EXPECT_EQ(ar_strips_seen[c.steps], c.offered);
        std::vector<pnt> want;
        for (const pnt &p : c.want) want.push_back(t.at(p.x, p.y));
        std::vector<SHPREC> got = ar_outline(t.r.proj, "FILE01");
        if (!c.arc) {
            expect_points(got, want);
            continue;
        }
        // A closing arc adds only marker and centre, as its end is the first entry.
        ASSERT_EQ(got.size(), want.size() + 2);
        // The two arc entries are cut off so that the plain points can be compared; the outline is
        // read again below to get at them.
        got.resize(want.size());
        expect_points(got, want);
        std::vector<SHPREC> all = ar_outline(t.r.proj, "FILE01");
        const SHPREC &mk = all[want.size()], &ce = all[want.size() + 1];
        EXPECT_EQ(mk.x, -2.0);
        pnt centre{ce.x, ce.y}, first = want.front(), last = want.back();
        // Equal distance to both ends of the closing edge shows that the centre belongs to that
        // chord, whichever side it lies on.
        EXPECT_NEAR(ma_dist(&centre, &first), ma_dist(&centre, &last), 1e-3);
    }
}

// A first edge that is an arc, closed square: the first point moves and the
// arc's centre with it, so that the arc spans its new chord with its
// height kept and bulges to the same side.
TEST(AddRoofArcs, SquareClosingMovesTheFirstArcWithItsStart)
{
    // The typed path runs (0, 0), arc to (4, 0), (4, 4), (-1, 4), (-1, 0.5). Horizontal therefore
    // moves the start to (0, 0.5) and Vertical to (-1, 0).
    struct Case {
        const char *choice;
        pnt first;  // feet right and up of the start
    } cases[] = {{"&Horizontal", {0, 0.5}}, {"&Vertical", {-1, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        // The + 1 skips the ampersand of the choice, so that it stays out of the project's name.
        ArRun t((std::string("addroof_firstarc_") + (c.choice + 1)).c_str());
        t.start();
        t.click(4, 0, true);
        t.key('A', "num:1");
        t.key('U', "num:4");
        t.key('L', "num:5");
        t.key('D', "num:3.5");
        t.key('Q', std::string("choose:") + c.choice);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        std::vector<SHPREC> got = ar_outline(t.r.proj, "FILE01");
        // Start, marker, centre and end of the arc, then the three points typed after it.
        ASSERT_EQ(got.size(), 7u);
        EXPECT_EQ(got[1].x, -2.0);
        EXPECT_EQ(got[1].y, MARK_LEFT.y);
        pnt first{got[0].x, got[0].y}, centre{got[2].x, got[2].y}, end{got[3].x, got[3].y};
        pnt want = t.at(c.first.x, c.first.y);
        EXPECT_NEAR(first.x, want.x, 1e-6);
        EXPECT_NEAR(first.y, want.y, 1e-6);
        double tol = 0.01 * t.d;
        // With the height kept at 1 foot, a longer chord needs a larger radius: (half chord
        // squared + 1) / 2. That is 2.5 feet for the 4 foot chord as drawn and 3.625 for the 5
        // foot chord after Vertical, so a centre left in place would fail here.
        EXPECT_NEAR(ma_dist(&centre, &first), ma_dist(&centre, &end), tol);
        // The height: from the chord's middle to the arc's middle, on the
        // side the marker gives, 1 foot as typed.
        pnt mid, chord{(first.x + end.x) / 2.0, (first.y + end.y) / 2.0};
        arc_midpnt(&mid, first, centre, end, 1);
        EXPECT_NEAR(ma_dist(&chord, &mid), 1.0 * t.d, tol);
        EXPECT_NEAR(ma_dist(&centre, &mid), ma_dist(&centre, &first), tol);
    }
}

TEST(AddRoofArcs, PresetClosingChoiceClosesWithoutAsking)
{
    ArRun t("addroof_preset");
    t.start();
    t.key('R', "num:4");
    t.key('U', "num:2");
    int preset_was = 0;
    // The preset is set while the command waits for the next point and before the right click that
    // closes the outline. The ASSERT leaves only this step, not the test.
    t.r.steps.push_back([&] {
        ASSERT_NE(addroof_state, nullptr);
        preset_was = addroof_state->preset;
        EXPECT_EQ(addroof_state->state, AR_NEXT);
        addroof_state->preset = CLOSE_RIGHTANGLE;
        ar_rclick();
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(preset_was, CLOSE_ASK);
    // A fourth strip would be the closing choice, which the preset must suppress.
    EXPECT_EQ(ar_strips_seen.size(), 3u);  // A, R and U only
    expect_points(ar_outline(t.r.proj, "FILE01"), {t.at(0, 0), t.at(4, 0), t.at(4, 2), t.at(0, 2)});
}

TEST(AddRoofArcs, RefusalsStoreNothing)
{
    struct Case {
        const char *name;
        std::function<void(ArRun &)> steps;
        std::vector<std::string> messages;
    } cases[] = {
        {"taken name",
         [](ArRun &t) {
             // The name is trimmed and put in capitals before it is compared, so " project "
             // collides with the root section.
             t.r.steps.push_back([] {
                 ar_queue_addroofdlg(" project ");
                 ar_command();
             });
         },
         {"Roof section PROJECT already exists!"}},
        {"cancelled properties",
         [](ArRun &t) {
             t.r.steps.push_back([] {
                 ar_sheet_ok = false;
                 ar_queue_addroofdlg(nullptr);
                 ar_command();
             });
         },
         {}},
        {"negative step",
         [](ArRun &t) {
             t.start();
             t.key('R', "num:1000");
             // The refused point was not added, so the outline has only its start. Q then leaves
             // the command without a closing strip.
             t.key('Q');
         },
         {"Sorry, negative point not accepted."}},
        {"negative start",
         [](ArRun &t) {
             t.r.steps.push_back([] {
                 ar_queue_addroofdlg(nullptr);
                 ar_command();
             });
             // The start point itself is refused, so the command still waits for one and Escape is
             // needed to leave it.
             t.key('A', "two:1000|0");
             t.key(VK_ESCAPE);
         },
         {"Sorry, negative point not accepted."}},
        // A very flat arc has its centre far beyond the left of the plan.
        {"negative centre",
         [](ArRun &t) {
             t.start();
             t.click(0, 20, true);
             // Over a 20 foot chord a height of 0.16 gives a radius of (10 * 10 + 0.16 * 0.16) /
             // 0.32, about 312.6 feet.
             t.key('A', "num:0.16");
             t.r.steps.push_back([] { ar_rclick(); });
         },
         {"Sorry, negative point not accepted."}},
        {"cancelled strip",
         [](ArRun &t) {
             t.start();
             t.key('R', "num:4");
             t.key('U', "esc");
         },
         {}},
        {"cancelled closing",
         [](ArRun &t) {
             t.start();
             t.key('R', "num:4");
             t.key('U', "num:4");
             t.key('Q', "esc");
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ArRun t((std::string("addroof_refuse_") + c.name).c_str());
        c.steps(t);
        int mode_after = -1;
        // Runs after the case's own steps, while the program is still up. The -1 it starts from
        // makes the check fail if this step is never reached.
        t.r.steps.push_back([&] { mode_after = cur_mode; });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), c.messages);
        EXPECT_EQ(mode_after, 0);
        // Only the root section's record may be left.
        EXPECT_EQ(ar_secrecs(t.r.proj).size(), 1u);
        EXPECT_EQ(read_file_bytes(t.r.proj + "FILE01.R80"), "");
    }
}

TEST(AddRoofArcs, TwoHundredEntriesCloseAtOnce)
{
    ArRun t("addroof_max");
    t.start();
    // 197 clicks make 198 entries: no room for an arc any more.
    t.r.steps.push_back([&t] {
        // The x alternates between 0 and 1, so no click lands on the point before it: (1, 0), (0,
        // 1), (1, 1), (0, 0) and so on.
        for (int i = 1; i <= 197; i++) ar_click(t.at(i % 2, (i / 2) % 2));
    });
    // An arc needs three entries and 198 + 3 is over 200. The refusal must leave the count at 198
    // for the next two clicks to reach exactly 200.
    t.click(9, 9, true);
    // The answer has to be queued before the click that fills the list, because that click brings
    // up the closing strip by itself.
    t.r.steps.push_back([&t] { ar_queue_strip("choose:&Sloped"); });
    t.click(5, 2);
    t.click(6, 2);
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<std::string> want = {"Adding an arc would exceed the maximum number of points.",
                                     "Maximum number of points has been reached."};
    EXPECT_EQ(ar_messages(), want);
    ASSERT_EQ(ar_strips_seen.size(), 2u);
    // Arc is not offered, since a closing arc would need two more entries.
    EXPECT_EQ(ar_strips_seen[1], "CLOSE: &Sloped &Horizontal &Vertical");
    EXPECT_EQ(ar_outline(t.r.proj, "FILE01").size(), 200u);
}

TEST(AddRoofArcs, SectionLimit)
{
    struct Case {
        int besides_root;
        bool refused;
    } cases[] = {{499, true}, {498, false}};
    // The root counts towards the limit: 499 others make 500 and are refused, 498 make 499 and
    // leave room for one more.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.besides_root);
        ArRun t("addroof_limit");
        int n = c.besides_root;
        // The section list is written whole and the project opened again.
        std::string proj = t.r.proj;
        t.r.steps.push_back([n, proj] { ar_fill_sections(proj, n); });
        t.r.steps.push_back([] {
            ar_queue_addroofdlg(nullptr, 0, false);
            ar_command();
        });
        EXPECT_EQ(ar_run(t.r), 0);
        // This setting is a global that outlives the run, so it is set for the next case.
        autoredraw = 1;
        if (c.refused) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Maximum Number of Sections Already Exist!"});
        } else {
            EXPECT_TRUE(ar_messages().empty());
            EXPECT_EQ(ar_proposed_name, "A");
        }
        bool shown = false;
        for (const std::string &d : td_dialog_log()) shown |= d == "AddRoofDlg";
        // The limit must be checked before the name is asked for: a refused run never shows the
        // dialog.
        EXPECT_EQ(shown, !c.refused);
    }
}
