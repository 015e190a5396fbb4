// Stretch through the real main window and loop, read back from the files:
// corners, arcs, sub-sections, crickets, items, refusals, the undo step and
// a box of 30,000 points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "tests/edit/pointedit_support.h"

namespace {

// Drags the stretch box between two points given in feet.
void box(PtRun &t, pnt a, pnt b)
{
    // Two steps rather than one, so the loop has dealt with the first corner before the second
    // click arrives. t.at turns feet right and up of the start corner into world units.
    t.step([&t, a] { ar_click(t.at(a.x, a.y)); });
    t.step([&t, b] { ar_click(t.at(b.x, b.y)); });
}

// The mouse to the right of the locator, then A with 1 ft and 0: the
// caught points go 1 ft to the right.
void locator_right(PtRun &t)
{
    // The place is worked out when the step runs, not when the test queues it, because refpnt is
    // set by the box clicks handled just before. That lets the helper serve whichever caught point
    // became the locator.
    t.step([&t] {
        // World x and y fall as one goes right and up, so the feet are start minus reference. A
        // reference at s.x - 6 * d gives fx = 6, and the mouse then goes to 7.3 ft.
        double fx = (t.s.x - refpnt.x) / t.d, fy = (t.s.y - refpnt.y) / t.d;
        int px, py;
        pnt m = t.at(fx + 1.3, fy + 0.3);
        worldtoscreen(m.x, m.y, &px, &py);
        td_mouse_move(hwnd_main, px, py);
        // The answer is queued before A is pressed, so 1 and 0 are waiting when the strip asks for
        // them.
        ar_queue_strip("two:1|0");
    });
    t.step([] { ar_key('A'); });
}

// Gives the extents stored in the section list, in the order xmin, ymin, xmax, ymax. A file with
// no record gives an empty vector, which compares unequal to a box that was found.
std::vector<double> sect_box(PtRun &t, const char *file)
{
    for (const SECREC &s : ar_secrecs(t.r.proj))
        if (strcmp(s.file, file) == 0) return {s.xmin, s.ymin, s.xmax, s.ymax};
    return {};
}

}  // namespace

// The steps are queued first and run inside ar_run, which fills the captured variables, so the
// checks have to stand after it. A result is read one step after the click or command that causes
// it, once the loop has handled that input.
TEST(Stretch, BoxAroundOneCornerMovesItAloneAndUndoRestoresIt)
{
    PtRun t("stretch_corner", false);
    std::vector<SHPREC> was, now;
    std::string r80, r80_undone, label, prompt1, prompt2, prompt3, prompt_after;
    std::vector<double> box0, box1, box_undone;
    pnt ref_after{};
    t.step([&] {
        was = t.outline();
        r80 = t.file("FILE01.R80");
        box0 = sect_box(t, "FILE01");
        td_menu_choose(hwnd_main, 3400);
    });
    t.step([&] {
        prompt1 = prompt_text;
        // The box from (5.5, 1) to (6.5, 2) has B inside and the other three corners outside.
        ar_click(t.at(5.5, 1));
    });
    t.step([&] {
        prompt2 = prompt_text;
        ar_click(t.at(6.5, 2));
    });
    // B at (6, 1.5) is caught and the locator; the click snaps about it.
    t.step([&] {
        prompt3 = prompt_text;
        ar_click(t.at(7.1, 2.4));
    });
    t.step([&] {
        now = t.outline();
        box1 = sect_box(t, "FILE01");
        label = newest_label();
        prompt_after = prompt_text;
        // Read after the move: B has gone to a new place, but the reference point is expected to
        // stay where B was.
        ref_after = refpnt;
        // The repeat has left the command waiting for another first corner, so the right click
        // comes before undo is posted.
        ar_rclick();
    });
    t.step([&] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
    t.step([&] {
        r80_undone = t.file("FILE01.R80");
        box_undone = sect_box(t, "FILE01");
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(prompt1, "SELECT FIRST STRETCH CORNER");
    EXPECT_EQ(prompt2, "SELECT SECOND STRETCH CORNER");
    EXPECT_EQ(prompt3, "STRETCH    A (Adjust)    R (Reference)    L (Locator Point)");
    EXPECT_EQ(prompt_after, "SELECT FIRST STRETCH CORNER") << "the repeat switch is on";
    expect_at(ref_after, t.B);
    EXPECT_EQ(label, "&Undo: Stretch");
    ASSERT_EQ(now.size(), 4u);
    expect_at(xy(now[0]), t.A);
    // The click lies 1.1 ft right and 0.9 ft up of B at (6, 1.5). Both distances snap to 1 ft,
    // which gives (7, 2.5).
    expect_at(xy(now[1]), t.at(7, 2.5));
    expect_at(xy(now[2]), t.C);
    expect_at(xy(now[3]), t.D);
    // The stored extents have to follow the moved corner, and one undo has to bring back both them
    // and the exact bytes of the shape file.
    EXPECT_NE(box1, box0);
    EXPECT_EQ(r80_undone, r80);
    EXPECT_EQ(box_undone, box0);
}

TEST(Stretch, ArcWithOneEndInsideKeepsItsBulgeAndBothEndsInsideMovesWhole)
{
    // With B alone, the first arc has one end in the box. With B and C the first arc is wholly
    // inside while the second, which starts at C, has one end inside, so the second pass covers
    // both behaviours at once.
    for (int both : {0, 1}) {
        SCOPED_TRACE(both);
        PtRun t(both ? "stretch_arcwhole" : "stretch_arcone");
        std::vector<SHPREC> was, now;
        t.step([&] {
            was = t.outline();
            td_menu_choose(hwnd_main, 3400);
        });
        // B alone, or B and C (the first arc's two ends).
        box(t, {5.2, 0.8}, both ? pnt{7.2, 6.8} : pnt{6.8, 2.2});
        t.step([&] { ar_click(t.at(6.9, 2.1)); });
        t.step([&] {
            now = t.outline();
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        ASSERT_EQ(now.size(), 8u);
        // The locator B moved by the click snapped about it: (1, 1) ft.
        double dx = now[1].x - was[1].x, dy = now[1].y - was[1].y;
        EXPECT_NE(dx, 0.0);
        std::vector<ARC> a0 = arcs_of(was), a1 = arcs_of(now);
        ASSERT_EQ(a1.size(), 2u);
        EXPECT_EQ(a1[0].marker.y, a0[0].marker.y);
        // Moving one end changes the chord, so the centre must be worked out again. An unchanged
        // height and a centre equally far from both ends show that the result is still a proper
        // arc with its old bulge. The tolerance grows with the radius, as the rounding errors do.
        EXPECT_NEAR(height(a1[0]), height(a0[0]), 1e-6 * radius(a1[0]));
        EXPECT_NEAR(ma_dist(&a1[0].c, &a1[0].s), ma_dist(&a1[0].c, &a1[0].e), 1e-6 * radius(a1[0]));
        if (both) {
            // An arc caught by both ends is shifted as it stands, so its centre and its end move
            // by the same amount as B.
            expect_at(a1[0].c, pnt{a0[0].c.x + dx, a0[0].c.y + dy});
            expect_at(a1[0].e, pnt{a0[0].e.x + dx, a0[0].e.y + dy});
            // The second arc starts at the moved C and ends at D, outside.
            EXPECT_NEAR(height(a1[1]), height(a0[1]), 1e-6 * radius(a1[1]));
            expect_at(a1[1].e, a0[1].e);
        } else {
            // C is outside the box here, so the first arc keeps its far end and the second arc is
            // not touched.
            expect_at(a1[0].e, a0[0].e);
            expect_at(a1[1].c, a0[1].c);
        }
    }
}

TEST(Stretch, VoidAndEnclosingPointsMoveTogetherInOneUndoStep)
{
    PtRun t("stretch_void", false);
    std::vector<SHPREC> void0, void1, out0, out1;
    std::string r01, r02, r01_undone, r02_undone, current_undone;
    std::vector<double> b01, b02, b01_after, b02_after;
    // The start values lie beyond any real coordinate, so the first point replaces both of them.
    pnt vmin{1e300, 1e300}, vmax{-1e300, -1e300};
    // Command 3013 starts the sequence of voids. One click stores a void as FILE02, and the right
    // click ends the command before Stretch begins.
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3013, 0); });
    t.click(1.5, 4.5);
    t.step([] { ar_rclick(); });
    t.step([&] {
        void0 = ar_outline(t.r.proj, "FILE02");
        out0 = t.outline();
        r01 = t.file("FILE01.R80");
        r02 = t.file("FILE02.R80");
        b01 = sect_box(t, "FILE01");
        b02 = sect_box(t, "FILE02");
        for (const SHPREC &r : void0) {
            // In feet from the start corner.
            double fx = (t.s.x - r.x) / t.d, fy = (t.s.y - r.y) / t.d;
            vmin = {std::min(vmin.x, fx), std::min(vmin.y, fy)};
            vmax = {std::max(vmax.x, fx), std::max(vmax.y, fy)};
        }
        td_menu_choose(hwnd_main, 3400);
    });
    // Round the void and the section's corner A at (1, 1), corners snapped
    // to whole feet clear of every point.
    pnt bmin{}, bmax{};
    t.step([&] {
        // The half foot keeps the box clear of the points before it is widened to whole feet. With
        // the void starting at 1 ft or more, the low side is floor(1 - 0.5) = 0; with its far side
        // at 5 ft, the high side is ceil(5.5) = 6.
        bmin = {std::floor(std::min(vmin.x, 1.0) - 0.5), std::floor(std::min(vmin.y, 1.0) - 0.5)};
        bmax = {std::ceil(vmax.x + 0.5), std::ceil(vmax.y + 0.5)};
        // Clicking 0.1 ft inside the wanted corner lets the snap pull it back to the whole foot,
        // so the real box equals bmin to bmax, which the checks below rely on.
        ar_click(t.at(bmin.x + 0.1, bmin.y + 0.1));
    });
    t.step([&] { ar_click(t.at(bmax.x - 0.1, bmax.y - 0.1)); });
    locator_right(t);
    t.step([&] {
        void1 = ar_outline(t.r.proj, "FILE02");
        out1 = t.outline();
        b01_after = sect_box(t, "FILE01");
        b02_after = sect_box(t, "FILE02");
        ar_rclick();
    });
    t.step([&] {
        // Undo with the void current leaves it current.
        enter_sect(1, "FILE02");
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        current_undone = cur_section;
        r01_undone = t.file("FILE01.R80");
        r02_undone = t.file("FILE02.R80");
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    ASSERT_GE(void0.size(), 4u);
    ASSERT_EQ(void1.size(), void0.size());
    // One foot to the right is one t.d less in x, with y unchanged.
    for (size_t i = 0; i < void0.size(); i++) expect_at(xy(void1[i]), pnt{void0[i].x - t.d, void0[i].y});
    ASSERT_EQ(out1.size(), out0.size());
    for (size_t i = 0; i < out0.size(); i++) {
        double fx = (t.s.x - out0[i].x) / t.d, fy = (t.s.y - out0[i].y) / t.d;
        // Works out again which section points the box held, as its size depends on where the void
        // was put. Points outside must not have moved.
        bool in = fx >= bmin.x && fx <= bmax.x && fy >= bmin.y && fy <= bmax.y;
        expect_at(xy(out1[i]), in ? pnt{out0[i].x - t.d, out0[i].y} : xy(out0[i]));
    }
    // Pins down that corner A was caught, so the section took part in the move along with the
    // void.
    expect_at(xy(out1[0]), pnt{out0[0].x - t.d, out0[0].y});
    EXPECT_NE(b01_after, b01);
    EXPECT_NE(b02_after, b02);
    // A single undo command restores both shape files, which shows that the two sections share one
    // undo step.
    EXPECT_EQ(r01_undone, r01);
    EXPECT_EQ(r02_undone, r02);
    EXPECT_EQ(current_undone, "FILE02");
}

TEST(Stretch, CricketsDrainsAndPointItemsInsideMove)
{
    PtRun t("stretch_objects", false);
    std::vector<SHPREC> crik0, crik1, drains0, drains1, items0, items1;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        // A Tandem cricket wholly inside, one partly inside, a normal one
        // partly inside.
        auto crik = [&](std::vector<pnt> pts, double code) {
            for (pnt p : pts) addto_shplist_full(4, t.at(p.x, p.y).x, t.at(p.x, p.y).y, 0, e, shp_lastrec(4), -1);
            addto_shplist_full(4, -2.0, code, 0, e, shp_lastrec(4), -1);
        };
        crik({{2, 2}, {3, 2}, {2.5, 3}}, -56);
        crik({{3.5, 2}, {5.5, 2}, {4.5, 3}}, -56);
        crik({{3.6, 4}, {5.5, 4}, {4.5, 5}}, -6);
        // The first drain has no record to follow and passes -1; the second is chained to the last
        // record of list 1.
        addto_shplist_full(1, t.at(2.5, 4).x, t.at(2.5, 4).y, 2, e, -1, -1);
        addto_shplist_full(1, t.at(6, 5).x, t.at(6, 5).y, 2, e, shp_lastrec(1), -1);
        addto_shplist_full(2, t.at(2, 5).x, t.at(2, 5).y, 4, e, -1, -1);
        addto_shplist_full(2, -2.0, -2.0, 4, e, shp_lastrec(2), -1);
        // ar_list reads the project's files, so the new records have to be written out before the
        // starting lists are taken.
        store_sync_changed();
        crik0 = ar_list(t.r.proj, "FILE01", 4);
        drains0 = ar_list(t.r.proj, "FILE01", 1);
        items0 = ar_list(t.r.proj, "FILE01", 2);
        td_menu_choose(hwnd_main, 3400);
    });
    // Snapped to whole feet, (1, 1) to (4, 6): no point lies on its edges.
    box(t, {1.4, 1.4}, {4.4, 5.6});
    locator_right(t);
    t.step([&] {
        crik1 = ar_list(t.r.proj, "FILE01", 4);
        drains1 = ar_list(t.r.proj, "FILE01", 1);
        items1 = ar_list(t.r.proj, "FILE01", 2);
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    ASSERT_EQ(crik1.size(), crik0.size());
    auto moved = [&t](const SHPREC &r) { return pnt{r.x - t.d, r.y}; };
    for (int i : {0, 1, 2}) expect_at(xy(crik1[(size_t)i]), moved(crik0[(size_t)i]));
    // The second Tandem cricket has its point at 3.5 ft in the box and two outside. It stays put
    // as a whole, since this kind moves complete or not at all.
    for (int i : {4, 5, 6}) expect_at(xy(crik1[(size_t)i]), xy(crik0[(size_t)i]));
    // The normal cricket is stretched point by point: the one at 3.6 ft moves and the one at 5.5
    // ft stays.
    expect_at(xy(crik1[8]), moved(crik0[8]));
    expect_at(xy(crik1[9]), xy(crik0[9]));
    expect_at(xy(drains1[0]), moved(drains0[0]));
    expect_at(xy(drains1[1]), xy(drains0[1]));
    expect_at(xy(items1[0]), moved(items0[0]));
}

TEST(Stretch, EmptyBoxNegativeMoveAndBoxCancel)
{
    {
        PtRun t("stretch_empty", false);
        int mode_after = -1;
        t.step([&] { td_menu_choose(hwnd_main, 3400); });
        // No point lies between (3, 3) and (4, 4), so the second corner brings the message and
        // ends the command without a right click.
        box(t, {3, 3}, {4, 4});
        t.step([&] { mode_after = cur_mode; });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"No Points could be found in Stretch Box!"});
        EXPECT_EQ(mode_after, 0);
    }
    {
        PtRun t("stretch_negative", false);
        std::string r80, r80_after, s80, s80_after, prompt_back;
        // The two counts start out different, so they cannot compare equal unless both steps ran.
        int undo_before = -1, undo_after = -2, mode_after = -1;
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            addto_shplist_full(2, t.at(2, 5).x, t.at(2, 5).y, 4, e, -1, -1);
            addto_shplist_full(2, -2.0, -2.0, 4, e, shp_lastrec(2), -1);
            store_sync_changed();
            r80 = t.file("FILE01.R80");
            s80 = t.file("FILE00.S80");
            undo_before = undo_count;
            td_menu_choose(hwnd_main, 3400);
        });
        // A right click on the open box goes back to the first corner.
        t.step([&] { ar_click(t.at(1.5, 4.5)); });
        t.step([&] { ar_rclick(); });
        t.step([&] {
            prompt_back = prompt_text;
            ar_click(t.at(1.5, 4.5));
        });
        t.step([&] { ar_click(t.at(2.5, 5.5)); });
        // The item far to the right of the start corner: world x below 0.
        t.step([&] {
            int px, py;
            pnt m = t.at(3, 5.2);
            worldtoscreen(m.x, m.y, &px, &py);
            td_mouse_move(hwnd_main, px, py);
            char a[64];
            // The locator is the item 2 ft right of the start corner. Moving it s.x / d + 5 ft
            // further gives x = s.x - 2d - s.x - 5d = -7d, which is below 0 wherever the start
            // corner lies.
            snprintf(a, sizeof a, "two:%.9f|5", t.s.x / t.d + 5);
            ar_queue_strip(a);
            ar_key('A');
        });
        t.step([&] {
            r80_after = t.file("FILE01.R80");
            s80_after = t.file("FILE00.S80");
            undo_after = undo_count;
            mode_after = cur_mode;
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(prompt_back, "SELECT FIRST STRETCH CORNER");
        EXPECT_EQ(ar_messages(), std::vector<std::string>{NEGATIVE});
        // The refusal must come before anything is stored: the shape file and the section list
        // keep their bytes, no undo step is added, and the command ends.
        EXPECT_EQ(r80_after, r80);
        EXPECT_EQ(s80_after, s80);
        EXPECT_EQ(undo_after, undo_before);
        EXPECT_EQ(mode_after, 0);
    }
}

TEST(Stretch, LocatorPickedWithL)
{
    PtRun t("stretch_locator", false);
    std::vector<SHPREC> now;
    pnt ref{};
    t.step([&] { td_menu_choose(hwnd_main, 3400); });
    box(t, {5.2, 0.8}, {7.2, 6.8});  // B and C
    // B is the locator after the box. L asks for another one, and the click on C makes C the point
    // that later clicks place.
    t.step([&] { ar_key('L'); });
    t.step([&] { ar_click(t.C); });
    t.step([&] {
        ref = refpnt;
        ar_click(t.at(7.4, 5.6));
    });
    t.step([&] {
        now = t.outline();
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    // The reference point stays at the first locator; C lands on the
    // clicked point snapped about it, B moves with it.
    expect_at(ref, t.B);
    expect_at(xy(now[2]), t.at(7, 5.5));
    // B is shifted by the distance from the old C to the new one, which keeps the caught points in
    // the same position to each other.
    expect_at(xy(now[1]), pnt{t.B.x + t.at(7, 5.5).x - t.C.x, t.B.y + t.at(7, 5.5).y - t.C.y});
}

TEST(Stretch, BoxOf30000PointsMovesThemAll)
{
    PtRun t("stretch_30000", false);
    const int N = 30000;
    size_t moved = 0, total = 0;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        int last = -1;
        for (int i = 0; i < N; i++) {
            // A grid of 200 columns and 150 rows, 0.02 ft apart across, starting at (2, 2) and
            // staying below 6 ft both ways. Point 201 is column 1 of row 1, at about (2.02,
            // 2.027).
            pnt p = t.at(2 + 4.0 * (i % 200) / 200, 2 + 4.0 * (i / 200) / 150);
            addto_shplist_full(1, p.x, p.y, 2, e, last, -1);
            last = shp_count - 1;  // appended as the file's last record
        }
        store_sync_changed();
        td_menu_choose(hwnd_main, 3400);
    });
    // The corners snap to (1, 1) and (7, 7), which leaves a clear margin round the grid.
    box(t, {1.4, 1.4}, {6.6, 6.6});
    locator_right(t);
    t.step([&] {
        std::vector<SHPREC> d = ar_list(t.r.proj, "FILE01", 1);
        total = d.size();
        for (size_t i = 0; i < d.size(); i++) {
            // The list keeps the order in which the points were added, so the index alone gives
            // the expected place: the same grid formula plus 1 ft to the right.
            pnt want = t.at(2 + 4.0 * (i % 200) / 200 + 1, 2 + 4.0 * (i / 200) / 150);
            if (std::fabs(d[i].x - want.x) < 1e-6 && std::fabs(d[i].y - want.y) < 1e-6) moved++;
        }
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(total, (size_t)N);
    EXPECT_EQ(moved, (size_t)N);
}
