// Point Adjust and Add Point through the real main window and loop, read
// back from the files: arcs keep their height and side, the limits, the
// insert positions, the refusals and the undo steps.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "tests/edit/pointedit_support.h"


// Drives point adjusting and point adding by queued steps, then checks copies of the stored
// records. PtRun's constructor queues the steps that build the outline, and a test then queues
// menu choices, clicks, keys and reads. Nothing queued runs until ar_run, so the step lambdas
// capture locals by reference and those locals must outlive that call. Results are copied into the
// locals inside the steps, since later steps may change the files again, and the main checks
// follow once the loop has returned 0.
TEST(PointAdjust, ArcEndsMovedKeepEachArcsHeightAndSide)
{
    struct CASE {
        const char *name;
        int which;       // 1 B (arc start), 2 C (joint), 3 D (arc end)
        double h, v;     // the new place in feet from the start corner
    };
    // B starts at (6, 1.5), C at (6.8, 6.2) and D at (1.5, 7), so these are small moves of about
    // half a foot. Moving B or D touches one arc, while moving C, the shared joint, must refit
    // both.
    const CASE cases[] = {{"start", 1, 6.3, 1.2}, {"joint", 2, 7.2, 5.8}, {"end", 3, 1.8, 7.3}};
    for (const CASE &k : cases) {
        SCOPED_TRACE(k.name);
        PtRun t((std::string("ptadj_arc_") + k.name).c_str());
        std::vector<SHPREC> was, now, undone;
        std::string r80, s80, r80_undone, label, prompt;
        std::vector<double> box0, box1, box_undone;
        // Reads the section's stored box from the project's records, not from the list in memory.
        // If FILE01 is missing the result is empty, and two empty results would fail the EXPECT_NE
        // further down.
        auto box = [&t] {
            for (const SECREC &s : ar_secrecs(t.r.proj))
                if (strcmp(s.file, "FILE01") == 0) return std::vector<double>{s.xmin, s.ymin, s.xmax, s.ymax};
            return std::vector<double>{};
        };
        int running = 0;
        t.step([&] {
            was = t.outline();
            r80 = t.file("FILE01.R80");
            box0 = box();
            td_menu_choose(hwnd_main, 3000);
        });
        // The mode is read one step after the menu choice and before the click, so it shows what
        // the command alone started.
        t.step([&] {
            running = cur_mode;
            pnt p = k.which == 1 ? t.B : k.which == 2 ? t.C : t.D;
            ar_click(p);
        });
        // The prompt is copied before the typed distances go in. They are counted from refpnt,
        // which PtRun's setup step puts at the start corner, so they can be compared with t.at(h,
        // v) later.
        t.step([&] {
            prompt = prompt_text;
            type_two(k.h, k.v);
        });
        // The moved outline, its box and the undo label have to be taken here, before the right
        // click and the undo command of the next step change the state.
        t.step([&] {
            now = t.outline();
            box1 = box();
            label = newest_label();
            ar_rclick();
        });
        // The undo is posted as a command, and its effect is read in a separate step so that the
        // loop can handle the message first.
        t.step([&] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
        t.step([&] {
            r80_undone = t.file("FILE01.R80");
            box_undone = box();
            undone = t.outline();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        // The streamed [0] is evaluated only if the check fails, which means the list has at least
        // one entry; on a pass the empty list is not indexed.
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(running, MODE_ADJUST);
        EXPECT_EQ(prompt, "ADJUST POINT     A (Adjust)     R (Reference)");
        EXPECT_EQ(label, "&Undo: Point Adjust Section");
        ASSERT_EQ(now.size(), was.size());
        ASSERT_EQ(now.size(), 8u);

        // The eight records are A, B, marker, centre, C, marker, centre, D, because an arc stores
        // two records between its end points. That puts B at 1, C at 4 and D at 7.
        int idx = k.which == 1 ? 1 : k.which == 2 ? 4 : 7;
        expect_at(xy(now[idx]), t.at(k.h, k.v));
        std::vector<ARC> a0 = arcs_of(was), a1 = arcs_of(now);
        ASSERT_EQ(a1.size(), 2u);
        for (int i = 0; i < 2; i++) {
            SCOPED_TRACE(i);
            // The marker's y is 2.0 or 3.0 and tells the side on which the arc bulges. It is a
            // stored code and not a measurement, so it is compared exactly.
            EXPECT_EQ(a1[i].marker.y, a0[i].marker.y);
            EXPECT_NEAR(height(a1[i]), height(a0[i]), 1e-6 * radius(a1[i]));
            // A centre must be equally far from both ends, or the three points describe no circle.
            // The tolerance grows with the radius because the coordinates come from typed text and
            // computed centres.
            EXPECT_NEAR(ma_dist(&a1[i].c, &a1[i].s), ma_dist(&a1[i].c, &a1[i].e), 1e-6 * radius(a1[i]));
        }
        EXPECT_NE(box1, box0) << "the box follows the outline";
        EXPECT_EQ(r80_undone, r80) << "undo restores the shape file";
        EXPECT_EQ(box_undone, box0);
    }
}

// Dragging a centre must refit the arc through its two fixed ends. The pointer need not be on the
// bisector: the arc's height is what gets snapped, and the centre follows from it.
TEST(PointAdjust, DraggedCentreChangesOnlyTheSnappedHeight)
{
    PtRun t("ptadj_centre");
    std::vector<SHPREC> was, now;
    t.step([&] {
        was = t.outline();
        td_menu_choose(hwnd_main, 3000);
    });
    t.step([&] { ar_click(t.C1); });
    t.step([&] {
        // 1.5 ft toward the chord, a little off the bisector: height 1.69 ft.
        pnt q{t.C1.x - 1.5 * t.d, t.C1.y + 0.2 * t.d};
        // The chord B-C is about 4.77 ft and the height 1 ft, so the centre starts 2.34 ft inside
        // the chord. The drag brings it about 1.51 ft nearer, to 0.83 ft. The radius is then about
        // 2.52 ft and the height 2.52 - 0.83 = 1.69 ft, which rounds to 2.
        ar_click(q);
    });
    t.step([&] {
        now = t.outline();
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    ASSERT_EQ(now.size(), was.size());
    std::vector<ARC> a0 = arcs_of(was), a1 = arcs_of(now);
    ASSERT_EQ(a1.size(), 2u);
    expect_at(a1[0].s, a0[0].s);
    expect_at(a1[0].e, a0[0].e);
    EXPECT_EQ(a1[0].marker.y, a0[0].marker.y);
    double h = height(a1[0]) / t.d;
    EXPECT_NEAR(h, 2.0, 1e-6) << "snapped to the 1 ft step";
    pnt m;
    arc_midpnt(&m, a1[0].s, a1[0].c, a1[0].e, a1[0].marker.y == 3.0);
    // height() returns a distance without a sign, so it can't tell a bulge to one side from a
    // bulge to the other. The rebuilt middle is tested against the marker for that.
    EXPECT_EQ(arc_sameside(a1[0].s, a1[0].e, (int)a1[0].marker.y, m), 1) << "the side never flips";
    EXPECT_NE(a1[0].c.x, a0[0].c.x);
    expect_at(a1[1].c, a0[1].c);
}

TEST(PointAdjust, DrainMovesAloneWithAFullRedrawAndNoChangedMark)
{
    PtRun t("ptadj_drain", false);
    std::vector<SHPREC> drains;
    // With all bits set, the SEC_CHANGED test at the end fails if no record for FILE01 is found,
    // instead of passing by accident.
    int flags = -1;
    std::string label;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        addto_shplist_full(1, t.at(3, 3).x, t.at(3, 3).y, 2, e, -1, -1);
        addto_shplist_full(1, t.at(5, 3).x, t.at(5, 3).y, 2, e, shp_lastrec(1), -1);
        // Clears the changed mark on every section first, since building the outline may have set
        // it. A mark found after the move can then only have been set later.
        for (SEC_LIST *n = sec_list; n; n = n->next) {
            SECREC rec = n->rec;
            rec.flags &= (uint8_t)~SEC_CHANGED;
            s_put_rec(rec.index, &rec);
        }
        store_sync_changed();
        pl_post_message(hwnd_main, WM_COMMAND, 3200, 0);
    });
    t.step([&] { ar_click(t.at(5, 3)); });
    t.step([&] { type_two(4, 4); });
    t.step([&] {
        drains = ar_list(t.r.proj, "FILE01", 1);
        label = newest_label();
        for (const SECREC &s : ar_secrecs(t.r.proj))
            if (strcmp(s.file, "FILE01") == 0) flags = s.flags;
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    ASSERT_EQ(drains.size(), 2u);
    expect_at(xy(drains[0]), t.at(3, 3));
    expect_at(xy(drains[1]), t.at(4, 4));
    EXPECT_EQ(label, "&Undo: Change Drain");
    EXPECT_EQ(flags & SEC_CHANGED, 0);
}

TEST(PointAdjust, PointItemIsRefusedAndTypedNegativeItemPointToo)
{
    {
        // The item has a single point and its end record. The refusal is expected straight from
        // the menu command, so no click is queued.
        PtRun t("ptadj_pointitem", false);
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            addto_shplist_full(2, t.at(3, 3).x, t.at(3, 3).y, 4, e, -1, -1);
            addto_shplist_full(2, -2.0, -2.0, 4, e, shp_lastrec(2), -1);
            cur_area = 0;
            td_menu_choose(hwnd_main, 3100);
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, Point Adjust can't be used on Scupper."});
    }
    {
        PtRun t("ptadj_itemneg", false);
        std::string before, after;
        // The two start values differ, so the final comparison fails if the steps that fill them
        // never run.
        int undo_before = -1, undo_after = -2;
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (pnt p : {t.at(2, 2), t.at(4, 2), t.at(4, 4)}) addto_shplist_full(2, p.x, p.y, 16, e, shp_lastrec(2), -1);
            addto_shplist_full(2, -2.0, -2.0, 16, e, shp_lastrec(2), -1);
            store_sync_changed();
            cur_area = 0;
            // The file is read after store_sync_changed, so the copy already holds the new item
            // and any later difference comes from the adjust command.
            before = t.file("FILE01.R80");
            undo_before = undo_count;
            td_menu_choose(hwnd_main, 3100);
        });
        t.step([&] { ar_click(t.at(4, 4)); });
        // Far to the right of the start corner: world x below 0.
        t.step([&] { type_two(t.s.x / t.d + 5, 4); });
        // World x falls to the right, so the typed distance gives s.x - (s.x / d + 5) * d = -5 *
        // d. The refusal must leave both the file bytes and the undo count as they were.
        t.step([&] {
            after = t.file("FILE01.R80");
            undo_after = undo_count;
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{NEGATIVE});
        EXPECT_EQ(after, before);
        EXPECT_EQ(undo_after, undo_before);
    }
}

TEST(AddPoint, StraightPointGoesIntoTheEdgeWithTheSectionsDefaultProperties)
{
    PtRun t("addpnt_straight", false);
    std::vector<SHPREC> now;
    std::string label, prompt;
    INFREC inf{};
    t.step([&] { td_menu_choose(hwnd_main, 3001); });
    // The first click picks the edge to split: A-B runs from (1, 1) to (6, 1.5) and is at height
    // 1.25 when x is 3.5. The second click, in the next step, places the point.
    t.step([&] { ar_click(t.at(3.5, 1.2)); });
    t.step([&] {
        prompt = prompt_text;
        ar_click(t.at(3.6, 1.8));
    });
    t.step([&] {
        now = t.outline();
        label = newest_label();
        inf = ar_infrec(t.r.proj, 1);
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(prompt, "ADD POINT     A (Adjust)     R (Reference)     C (Arc)");
    EXPECT_EQ(label, "&Undo: Add Point to Section");
    // From A at (1, 1) the second click is 2.6 ft right and 0.8 ft up. These round to 3 and 1,
    // which gives (4, 2).
    ASSERT_EQ(now.size(), 5u);
    // Snapped to the foot grid about the edge's start, the reference point.
    expect_at(xy(now[1]), t.at(4, 2));
    // Type 5 was put on B's record alone, so the new record must carry the section default and B,
    // now at index 2, must still have 5.
    EXPECT_EQ(now[1].edge.upper.edgetype, inf.defedge.upper.edgetype);
    EXPECT_NE(now[1].edge.upper.edgetype, 5);
    EXPECT_EQ(now[2].edge.upper.edgetype, 5) << "the split edge keeps its own";
}

// The closing edge has no record after its start, so the insert position depends on what is added.
// A point becomes the new first record and A moves to index 1; an arc's marker and centre go after
// D, and its end is the first record again.
TEST(AddPoint, ClosingEdgeOfTheOutlinePutsAPointInFrontAndAnArcAtTheEnd)
{
    for (int arc : {0, 1}) {
        SCOPED_TRACE(arc);
        PtRun t(arc ? "addpnt_closearc" : "addpnt_closept", false);
        std::vector<SHPREC> now;
        t.step([&] { td_menu_choose(hwnd_main, 3001); });
        // The closing edge D-A.
        t.step([&] { ar_click(t.at(1.25, 4)); });
        // This branch chooses which steps to queue; neither path acts until ar_run. The height is
        // queued for the strip before the A key that asks for it.
        if (arc) {
            t.step([&] { ar_key('C'); });
            t.step([&] {
                ar_queue_strip("num:1");
                ar_key('A');
            });
        } else {
            t.step([&] { ar_click(t.at(0.5, 4)); });
        }
        t.step([&] {
            now = t.outline();
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        if (!arc) {
            ASSERT_EQ(now.size(), 5u);
            expect_at(xy(now[1]), t.A);
            // Height 4 is a whole 3 ft from both D at 7 and A at 1, so the foot grid gives the
            // same y about either corner. Only the y of at(0, 4) is used.
            EXPECT_NEAR(now[0].y, t.at(0, 4).y, 1e-9);
        } else {
            ASSERT_EQ(now.size(), 6u);
            expect_at(xy(now[0]), t.A);
            expect_at(xy(now[3]), t.D);
            EXPECT_EQ(now[4].x, -2.0);
            // Marker and centre are the last two of six records, so arcs_of finds nothing after
            // them and takes record 0, which is A, as the arc's end.
            ARC a = arcs_of(now)[0];
            EXPECT_NEAR(height(a), t.d, 1e-6 * radius(a));
        }
    }
}

TEST(AddPoint, ArcMiddleDraggedAcrossTheChordFlipsTheSideAndTypedHeightKeepsIt)
{
    for (int typed : {0, 1}) {
        SCOPED_TRACE(typed);
        PtRun t(typed ? "addpnt_arctyped" : "addpnt_arcdrag", false);
        std::vector<SHPREC> base, out_side, in_side;
        // Edge A-B, 5 ft long at a small slant.
        auto mid_off = [&t](double up) { return t.at(3.5, 1.25 + up); };
        t.step([&] {
            base = t.outline();
            td_menu_choose(hwnd_main, 3001);
        });
        t.step([&] { ar_click(mid_off(0)); });
        t.step([&] { ar_key('C'); });
        // Moves the pointer outside first and then inside, so the arc has to cross the chord. The
        // mouse call takes screen pixels, hence the conversion from world units.
        t.step([&] {
            pnt p = mid_off(-1.6);
            int px, py;
            worldtoscreen(p.x, p.y, &px, &py);
            td_mouse_move(hwnd_main, px, py);
        });
        t.step([&] {
            pnt p = mid_off(2.1);
            int px, py;
            worldtoscreen(p.x, p.y, &px, &py);
            td_mouse_move(hwnd_main, px, py);
        });
        // Both ways of finishing follow the same pointer path. A typed height has no side of its
        // own, so it must take the side where the pointer last was.
        if (typed) {
            t.step([&] {
                ar_queue_strip("num:1.5");
                ar_key('A');
            });
        } else {
            t.step([&] { ar_click(mid_off(2.1)); });
        }
        t.step([&] {
            in_side = t.outline();
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        ASSERT_EQ(in_side.size(), 6u);
        ARC a = arcs_of(in_side)[0];
        expect_at(a.s, t.A);
        expect_at(a.e, t.B);
        pnt m;
        arc_midpnt(&m, a.s, a.c, a.e, a.marker.y == 3.0);
        // The middle lies up, into the section, where the mouse was last.
        pnt mid{(t.A.x + t.B.x) / 2, (t.A.y + t.B.y) / 2};
        // World y gets smaller going up, so a smaller y means the arc's middle lies above the
        // chord, inside the section.
        EXPECT_LT(m.y, mid.y);
        // The drag ends 2.1 ft above a slightly slanted edge, about 2.09 ft measured square to it,
        // and snaps to 2. The typed 1.5 is kept as it is, without snapping to the foot.
        EXPECT_NEAR(height(a), (typed ? 1.5 : 2.0) * t.d, 1e-6 * radius(a));
    }
}

// Covers input that must store nothing, and the upper limit on outline records from both sides.
TEST(AddPoint, RefusalsArcChordZeroHeightAndTheLimits)
{
    {
        PtRun t("addpnt_onarc");
        std::string before, after;
        int mode_after = -1;
        t.step([&] {
            before = t.file("FILE01.R80");
            td_menu_choose(hwnd_main, 3001);
        });
        // Between B and the first arc's centre: the chord S-C.
        t.step([&] { ar_click(pnt{(t.B.x + t.C1.x) / 2, (t.B.y + t.C1.y) / 2}); });
        t.step([&] {
            after = t.file("FILE01.R80");
            mode_after = cur_mode;
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Can't add point to an arc."});
        EXPECT_EQ(after, before);
        EXPECT_EQ(mode_after, 0);
    }
    {
        PtRun t("addpnt_zero", false);
        std::string before, after;
        t.step([&] {
            before = t.file("FILE01.R80");
            td_menu_choose(hwnd_main, 3001);
        });
        t.step([&] { ar_click(t.at(3.5, 1.25)); });
        t.step([&] { ar_key('C'); });
        // The click is 0.3 ft above the edge, which rounds to a height of 0. An arc without height
        // would be the chord itself, so nothing is stored and no message is expected.
        t.step([&] { ar_click(t.at(3.5, 1.55)); });
        t.step([&] {
            after = t.file("FILE01.R80");
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(after, before) << "a height snapped to 0 writes nothing";
    }
    // 199 outline records refuse; 198 take one point.
    for (int n : {198, 199}) {
        SCOPED_TRACE(n);
        PtRun t(n == 198 ? "addpnt_198" : "addpnt_199", false);
        int count = 0;
        // The loop adds n - 4 points to the four corners, giving n records. The fraction runs from
        // 1 / (n - 3) to (n - 4) / (n - 3), never 0 or 1, so no added point falls on D or A.
        t.step([&, n] {
            EDGEPROPS e;
            edgeprops_default(&e);
            SHPREC last;
            f_get_rec(0, shp_lastrec(0), &last);
            // More points along the closing edge D-A, A to D upward.
            for (int i = 4; i < n; i++) {
                pnt p = t.at(1.5 - 0.5 * (i - 3) / (n - 3), 7 - 6.0 * (i - 3) / (n - 3));
                addto_shplist_full(0, p.x, p.y, 0, e, shp_lastrec(0), -1);
            }
            store_sync_changed();
            td_menu_choose(hwnd_main, 3001);
        });
        t.step([&] { ar_click(t.at(3.5, 1.25)); });
        t.step([&] { ar_click(t.at(3.6, 2)); });
        t.step([&] {
            count = (int)t.outline().size();
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        // With 199 records the same two clicks must add nothing. With 198 they add one point, and
        // the message then comes from the attempt to go on adding.
        if (n == 199) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{"Maximum number of points has been reached."});
            EXPECT_EQ(count, 199);
        } else {
            // The store reaches 199: the repeat ends at the limit.
            EXPECT_EQ(ar_messages(), std::vector<std::string>{"Maximum number of points has been reached."});
            EXPECT_EQ(count, 199);
        }
    }
}

TEST(AddPoint, ItemsOnePointAreaClosesAndClosingEdgeInsertsBeforeTheFirstPoint)
{
    {
        PtRun t("addpnt_onepoint", false);
        std::vector<SHPREC> items;
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            addto_shplist_full(2, t.at(3, 3).x, t.at(3, 3).y, 0, e, -1, -1);
            // The end record's y tells what kind of area it closes. It starts at 45.0 here and
            // must read -2.0 once a second point has been added.
            addto_shplist_full(2, -2.0, 45.0, 0, e, shp_lastrec(2), -1);
            store_sync_changed();
            cur_area = 0;
            td_menu_choose(hwnd_main, 3107);
        });
        t.step([&] { ar_click(t.at(3, 3)); });
        t.step([&] { ar_click(t.at(5, 3)); });
        t.step([&] {
            items = ar_list(t.r.proj, "FILE01", 2);
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[2].x, -2.0);
        EXPECT_EQ(items[2].y, -2.0) << "a closed polygon now";
    }
    {
        PtRun t("addpnt_itemclose", false);
        std::vector<SHPREC> items;
        std::string label;
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (pnt p : {t.at(2, 2), t.at(3, 2)}) addto_shplist_full(2, p.x, p.y, 16, e, shp_lastrec(2), -1);
            addto_shplist_full(2, -2.0, -2.0, 16, e, shp_lastrec(2), -1);
            for (pnt p : {t.at(4, 3), t.at(6, 3), t.at(6, 5)}) addto_shplist_full(2, p.x, p.y, 16, e, shp_lastrec(2), -1);
            addto_shplist_full(2, -2.0, -2.0, 16, e, shp_lastrec(2), -1);
            store_sync_changed();
            // Areas are counted from 0, so 1 selects the second polygon. The first one checks that
            // the insert stays within the chosen area.
            cur_area = 1;
            td_menu_choose(hwnd_main, 3107);
        });
        // The closing edge from (6, 5) back to (4, 3).
        t.step([&] { ar_click(t.at(5, 4)); });
        t.step([&] { ar_click(t.at(4.2, 4.6)); });
        t.step([&] {
            items = ar_list(t.r.proj, "FILE01", 2);
            label = newest_label();
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(label, "&Undo: Add Point to Item");
        // The areas hold 3 and 4 records, and the new point makes 8. Index 2 must still be the
        // first area's end record, so the second area starts at index 3.
        ASSERT_EQ(items.size(), 8u);
        EXPECT_EQ(items[2].x, -2.0);
        // Snapped to the foot grid about (6, 5).
        expect_at(xy(items[3]), t.at(4, 5));
        // The second click lies 1.8 ft left of (6, 5) and 0.4 ft below it, which rounds to 2 and 0
        // and gives (4, 5). The former first point moves one place back.
        expect_at(xy(items[4]), t.at(4, 3));
    }
}

TEST(PointAdjust, CricketPointMovesAloneAndTandemPreCutIsRefused)
{
    for (double code : {-6.0, -56.0}) {
        SCOPED_TRACE(code);
        PtRun t(code == -6.0 ? "ptadj_crik" : "ptadj_tandem", false);
        std::vector<SHPREC> was, now;
        std::string label;
        int cache = -1;
        t.step([&, code] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (pnt p : {t.at(2, 2), t.at(5, 2), t.at(3.5, 4)}) addto_shplist_full(4, p.x, p.y, 0, e, shp_lastrec(4), -1);
            addto_shplist_full(4, -2.0, code, 0, e, shp_lastrec(4), -1);
            store_sync_changed();
            cur_cricket = 0;
            // Set to valid by hand, so that the 0 expected later can only come from the adjust
            // command.
            crik_cache_valid = 1;
            was = ar_list(t.r.proj, "FILE01", 4);
            // No menu item: reached by its number.
            pl_post_message(hwnd_main, WM_COMMAND, 3300, 0);
        });
        t.step([&] {
            ar_click(t.at(3.5, 4));
        });
        t.step([&] { type_two(3, 5); });
        t.step([&] {
            now = ar_list(t.r.proj, "FILE01", 4);
            label = newest_label();
            cache = crik_cache_valid;
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        ASSERT_EQ(now.size(), 4u);
        // The queued click and typed distances still run after the refusal, so comparing every
        // record shows that they had no effect. The label and cache checks apply to the other
        // cricket only.
        if (code == -56.0) {
            EXPECT_EQ(ar_messages(), std::vector<std::string>{"Can't Point Adjust a Tandem Pre-Cut Cricket."});
            for (size_t i = 0; i < now.size(); i++) expect_at(xy(now[i]), xy(was[i]));
            continue;
        }
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(label, "&Undo: Point Adjust Cricket");
        EXPECT_EQ(cache, 0);
        expect_at(xy(now[2]), t.at(3, 5));
        // Record 3 is the end record with its code, so this also checks that the cricket's kind is
        // unchanged.
        for (int i : {0, 1, 3}) expect_at(xy(now[i]), xy(was[i]));
    }
}

TEST(PointAdjust, PolylineItemsEndPointHasOneNeighbour)
{
    PtRun t("ptadj_polyline", false);
    std::vector<SHPREC> now;
    std::string label;
    t.polyline_step(3100);
    t.step([&] { ar_click(t.at(6, 2)); });
    t.step([&] { type_two(7, 1); });
    UNDO_ADJPNT u{};
    t.step([&] {
        now = ar_list(t.r.proj, "FILE01", 2);
        label = newest_label();
        // The record is decoded only when its length is that of a point adjust. Otherwise u keeps
        // its zeros and the pcase check below fails.
        if (undo_newest && undo_newest->len == UNDO_ADJPNT_SIZE)
            undo_adjpnt_decode((const unsigned char *)undo_newest->rec, &u);
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(label, "&Undo: Point Adjust Item");
    ASSERT_EQ(now.size(), 4u);
    expect_at(xy(now[2]), t.at(7, 1));
    // The moved point ends an open line, so there is no edge back to (2, 2). Case 1 goes with a
    // single neighbour, stored in a: the middle point (4, 3).
    EXPECT_EQ(u.pcase, 1);
    expect_at(u.a, t.at(4, 3));
}
