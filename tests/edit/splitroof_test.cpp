// Split Section through the real main window and loop: the two outlines,
// the edges along the cut, the objects on both sides, the tree and the
// undo step.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/secttype.h"
#include "edit/splitroof.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {


// Empty when there is no step to undo.
std::string newest_label()
{
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

// A new project with an 8 by 4 ft section "A" keyed in (or a U of that
// size, open at the top between 2 and 6 ft), current.
struct SplitRun : ArRun {
    // Only queues the keys; nothing is drawn until ar_run. The plain outline is (0,0), (8,0),
    // (8,4), (0,4). The U goes on from (8,4) through (6,4), (6,2), (2,2), (2,4) to (0,4), which
    // leaves two arms 2 ft wide above a base 2 ft high. Q closes the outline in both.
    explicit SplitRun(const char *tag, bool ushape = false) : ArRun(tag)
    {
        start("A");
        key('R', "num:8");
        key('U', "num:4");
        if (ushape) {
            key('L', "num:2");
            key('D', "num:2");
            key('L', "num:4");
            key('U', "num:2");
            key('L', "num:2");
        } else {
            key('L', "num:8");
        }
        key('Q', "choose:&Sloped");
        // Drops what drawing the section may have reported, so the tests see only the messages of
        // what follows.
        r.steps.push_back([] { td_msgbox_clear(); });
    }
    // The function runs later, inside ar_run. Locals that it captures by reference must be
    // declared outside the step and still exist then.
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    // Objects put straight into the section's lists.
    void objects()
    {
        step([this] {
            EDGEPROPS e;
            edgeprops_default(&e);
            // Stores an object the way the lists hold it: one record per point, then a closing
            // record with x = -2.0, the separator value in y and the type in attr. Each record is
            // added after the current last one, so the order is kept.
            auto obj = [&](int list, std::vector<pnt> pts, int16_t type, double sep) {
                for (pnt p : pts) addto_shplist_full(list, p.x, p.y, 0, e, shp_lastrec(list), -1);
                addto_shplist_full(list, -2.0, sep, type, e, shp_lastrec(list), -1);
            };
            // 0: across the cut, open; 1: on the right; 2: one point on the
            // right at 30 degrees; 3: on the left.
            obj(SHP_AREAS, {at(3, 1), at(5, 1), at(5, 2)}, 17, -3.0);
            obj(SHP_AREAS, {at(6, 1), at(7, 1), at(7, 2)}, 0, -2.0);
            obj(SHP_AREAS, {at(6, 3)}, 0, 30.0);
            obj(SHP_AREAS, {at(1, 1), at(2, 1), at(2, 2)}, 0, -2.0);
            // A drain is a single record with no closing one, so the list length is the number of
            // drains.
            addto_shplist_full(SHP_DRAINS, at(7, 3).x, at(7, 3).y, 2, e, shp_lastrec(SHP_DRAINS), -1);
        });
    }
    // Split along the vertical through 4 ft on the bottom edge.
    void split(const char *name, const char *piece = "choose:&Yes")
    {
        // The command has to be running before the click, which gives the point the cut passes
        // through.
        step([] { pl_post_message(hwnd_main, WM_COMMAND, 3005, 0); });
        click(4, 0);
        step([name, piece] {
            // All answers are queued before the key, because V sets off the questions. Strip
            // answers are used in the order queued: first the bisect question, then the piece.
            ar_queue_roofname(name);
            ar_queue_strip("choose:&No");  // no bisect
            ar_queue_strip(piece);
            ar_key('V');
        });
    }
};

// Shoelace sum, with the last point joined to the first; fabs makes the direction of the outline
// irrelevant. In feet, (0,0), (4,0), (4,4), (0,4) gives 0 + 16 + 16 + 0 = 32, halved to 16.
double area_of(const std::vector<SHPREC> &o)
{
    double a = 0;
    for (size_t i = 0; i < o.size(); i++) {
        const SHPREC &p = o[i], &q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

// The sep value is -2.0 for a closed object and -3.0 for an open one; a one-point area keeps its
// angle there, such as 30.
struct Obj {
    std::vector<pnt> pts;
    double sep;
    int type;
};
// Undoes what obj wrote: points are collected until a record with x = -2.0 closes the object. The
// exact comparison works because -2.0 is stored as a constant and not computed. Points after the
// last closing record would be dropped.
std::vector<Obj> objects_of(const std::vector<SHPREC> &l)
{
    std::vector<Obj> out;
    Obj cur;
    for (const SHPREC &r : l) {
        if (r.x == -2.0) {
            cur.sep = r.y;
            cur.type = r.attr;
            out.push_back(cur);
            cur = Obj();
        } else {
            cur.pts.push_back({r.x, r.y});
        }
    }
    return out;
}

}  // namespace

// Goes through split, Undo and Redo. Each command is posted at the end of a step, so the step
// after it sees the result: first the label, then the files after Undo, then the two sections
// after Redo, on which the checks of outlines and objects are made.
TEST(SplitRoof, VerticalCutGivesTwoSectionsSharingTheCutEdgeAndObjectsOnTheirSides)
{
    SplitRun t("split_vertical");
    t.objects();
    std::string before_sec, before_shp, label, undone_sec, undone_shp;
    std::vector<SHPREC> before_outline;
    // Holds whether the new shape file exists; the -1 shows if the step never ran.
    int sects_after_undo = -1;
    t.step([&] {
        before_sec = read_file_bytes(t.r.proj + "FILE00.S80");
        before_shp = read_file_bytes(t.r.proj + "FILE01.R80");
        before_outline = ar_outline(t.r.proj, "FILE01");
    });
    t.split("B");
    t.step([&] {
        label = newest_label();
        EXPECT_STREQ(cur_section, "FILE01") << "the split section stays current";
        EXPECT_EQ(cur_mode, 0);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    std::vector<SHPREC> a, b, al2, bl2, bl1, al1;
    std::vector<SECREC> secs;
    t.step([&] {
        undone_sec = read_file_bytes(t.r.proj + "FILE00.S80");
        undone_shp = read_file_bytes(t.r.proj + "FILE01.R80");
        sects_after_undo = pl_file_exists(t.r.proj + "FILE02.R80");
        // Redo, so that everything checked below was rebuilt from the undo record and not left by
        // the first split.
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] {
        a = ar_outline(t.r.proj, "FILE01");
        b = ar_outline(t.r.proj, "FILE02");
        al2 = ar_list(t.r.proj, "FILE01", 2);
        bl2 = ar_list(t.r.proj, "FILE02", 2);
        al1 = ar_list(t.r.proj, "FILE01", 1);
        bl1 = ar_list(t.r.proj, "FILE02", 1);
        secs = ar_secrecs(t.r.proj);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    for (const std::string &m : ar_messages()) ADD_FAILURE() << m;
    EXPECT_EQ(label, "&Undo: Split Section");
    EXPECT_EQ(undone_sec, before_sec);
    EXPECT_EQ(undone_shp, before_shp);
    EXPECT_EQ(sects_after_undo, 0) << "Undo deletes the new shape file";

    // The root, A and the new B, in the order they were added.
    ASSERT_EQ(secs.size(), 3u);
    EXPECT_STREQ(secs[2].name, "B");
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    // Nothing may be lost or covered twice: the halves together make up the old outline, and a cut
    // at 4 of 8 ft makes them equal.
    EXPECT_NEAR(area_of(a) + area_of(b), area_of(before_outline), 1e-6);
    EXPECT_NEAR(area_of(a), area_of(b), 1e-6) << "cut in the middle";
    EXPECT_EQ(a[0].x, before_outline[0].x) << "the section keeps its first point";
    EXPECT_EQ(a[0].y, before_outline[0].y);
    // The cut edge: both sections hold (4, 0) and (4, 4).
    SplitRun &r = t;
    for (pnt p : {r.at(4, 0), r.at(4, 4)}) {
        // Counted instead of merely found, so a cut point stored twice in one outline also fails.
        int in_a = 0, in_b = 0;
        for (const SHPREC &s : a) in_a += std::fabs(s.x - p.x) < 1e-6 && std::fabs(s.y - p.y) < 1e-6;
        for (const SHPREC &s : b) in_b += std::fabs(s.x - p.x) < 1e-6 && std::fabs(s.y - p.y) < 1e-6;
        EXPECT_EQ(in_a, 1);
        EXPECT_EQ(in_b, 1);
    }
    // Objects: the open one in both, unclipped and still open; the right
    // ones and the drain only in B; the left one only in A.
    std::vector<Obj> oa = objects_of(al2), ob = objects_of(bl2);
    // A keeps the object across the cut and the left one; B gets its own copy of the first, then
    // the right one and the one-point area. The original order is kept, which is why ob[2] is the
    // single point.
    ASSERT_EQ(oa.size(), 2u);
    ASSERT_EQ(ob.size(), 3u);
    EXPECT_EQ(oa[0].pts.size(), 3u);
    EXPECT_EQ(oa[0].sep, -3.0);
    EXPECT_EQ(oa[0].type, 17);
    EXPECT_EQ(ob[0].pts.size(), 3u);
    EXPECT_EQ(ob[0].sep, -3.0);
    EXPECT_EQ(ob[2].pts.size(), 1u);
    EXPECT_EQ(ob[2].sep, 30.0) << "the one-point area keeps its orientation";
    EXPECT_EQ(bl1.size(), 1u);
    EXPECT_TRUE(al1.empty());
}

// Round 0 answers No to the only piece; round 1 accepts it, but an empty name stands for a
// cancelled dialog. Both must leave the shape file and the section list alone and end in mode 0.
TEST(SplitRoof, NoOnTheOnlyPieceAndACancelledNameSplitNothing)
{
    for (int cancel_name : {0, 1}) {
        SplitRun t(cancel_name ? "split_cancelname" : "split_nopiece");
        std::string before;
        UNDOENTRY *newest = nullptr;
        t.step([&] {
            before = read_file_bytes(t.r.proj + "FILE01.R80");
            // Drawing the section may have left a step of its own, so the test compares the newest
            // entry instead of expecting none.
            newest = undo_newest;
        });
        t.split(cancel_name ? "" : "B", cancel_name ? "choose:&Yes" : "choose:&No");
        std::string after;
        t.step([&] {
            after = read_file_bytes(t.r.proj + "FILE01.R80");
            EXPECT_EQ(undo_newest, newest);
            EXPECT_EQ(cur_mode, 0);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(after, before);
        // The root and A only.
        EXPECT_EQ(ar_secrecs(t.r.proj).size(), 2u);
    }
}

TEST(SplitRoof, AVoidOnTheNewSideMovesUnderItAndOneAcrossStaysWithTheWarning)
{
    SplitRun t("split_voids");
    t.step([&] {
        // V1 wholly right of the cut, V2 across it; both voids of A.
        for (int k = 0; k < 2; k++) {
            // The cut is at x = 4: V1 spans 5 to 7 and lies wholly to the right, V2 spans 3 to 5
            // and is crossed by it.
            std::vector<pnt> sq = k == 0 ? std::vector<pnt>{t.at(5, 1), t.at(7, 1), t.at(7, 3), t.at(5, 3)}
                                         : std::vector<pnt>{t.at(3, 1), t.at(5, 1), t.at(5, 2), t.at(3, 2)};
            SECREC v = sectfix_addsection(k == 0 ? "V1" : "V2", '0', sq);
            SECREC a;
            ASSERT_TRUE(sect_unlink(v.index));
            // Read again after the unlink, since writing back the older copy could restore links
            // that no longer hold.
            s_get_rec(v.index, &v);
            v.kind = SECT_VOID;
            // Appended as the last child, so it must not carry a sibling from its former place.
            v.next = -1;
            s_put_rec(v.index, &v);
            // Read in each round, because appending V1 changes the children of A before V2 is
            // added.
            s_get_rec(1, &a);
            s_append_child(&a, &v);
        }
        // The voids were added after A, so A is made current again before the split.
        sectfix_enter("FILE01");
        td_msgbox_clear();
    });
    t.split("B");
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<std::string> msgs = ar_messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "WARNING: Interior/Void sections themselves will not be split.");
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    ASSERT_EQ(secs.size(), 5u);
    EXPECT_STREQ(secs[4].name, "B");
    // The indexes are root 0, A 1, V1 2, V2 3 and B 4. A's first child was 2 and is 3 after the
    // split, as V1 has moved to B; V2 is then alone, with no next sibling.
    EXPECT_EQ(secs[4].child, 2) << "V1 hangs under B";
    EXPECT_EQ(secs[1].child, 3) << "V2 stays under A";
    EXPECT_EQ(secs[3].next, -1);
}


namespace {

// Both outlines hold the point once each.
void expect_shared(const ArRun &t, pnt p)
{
    // Reads both outlines from disk, so it is to be called after ar_run. The tolerance of 1e-6
    // allows for points that were computed.
    int in_a = 0, in_b = 0;
    for (const SHPREC &s : ar_outline(t.r.proj, "FILE01")) in_a += std::fabs(s.x - p.x) < 1e-6 && std::fabs(s.y - p.y) < 1e-6;
    for (const SHPREC &s : ar_outline(t.r.proj, "FILE02")) in_b += std::fabs(s.x - p.x) < 1e-6 && std::fabs(s.y - p.y) < 1e-6;
    EXPECT_EQ(in_a, 1);
    EXPECT_EQ(in_b, 1);
}

}  // namespace

// The first click is at x = 2 and the last at x = 6, so the vertical cut ends up at (2 + 6) / 2 =
// 4 and meets the outline at (4,0) and (4,4).
TEST(SplitRoof, BisectMovesTheCutMidwayToTheThirdPoint)
{
    SplitRun t("split_bisect");
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3005, 0); });
    t.click(2, 0);
    t.step([] {
        // Yes makes the command wait for another point, so the question about the piece comes only
        // after the next click.
        ar_queue_strip("choose:&Yes");  // bisect
        ar_key('V');
    });
    t.step([] {
        // Queued before the click at (6, 2), because that click leads to the questions they
        // answer.
        ar_queue_roofname("B");
        ar_queue_strip("choose:&Yes");
    });
    t.click(6, 2);
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    ASSERT_EQ(ar_secrecs(t.r.proj).size(), 3u);
    expect_shared(t, t.at(4, 0));
    expect_shared(t, t.at(4, 4));
}

TEST(SplitRoof, AConcaveSectionOffersBothPiecesInTurn)
{
    // A U shape: the horizontal through 3 ft crosses both arms.
    SplitRun t("split_concave", true);
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3005, 0); });
    t.click(0, 3);
    t.step([] {
        ar_queue_roofname("B");
        // Strips seen while drawing the section would otherwise be in the list that is searched
        // below.
        ar_strips_seen.clear();
        ar_queue_strip("choose:&No");   // no bisect
        ar_queue_strip("choose:&No");   // not the first piece
        ar_queue_strip("choose:&Yes");  // the second
        ar_key('H');
    });
    EXPECT_EQ(ar_run(t.r), 0);
    int offered = 0;
    // rfind with position 0 matches only at the start of the text, and the comparison adds 1 for
    // each strip that begins with the question.
    for (const std::string &s : ar_strips_seen) offered += s.rfind("SPLIT USING THIS LINE?", 0) == 0;
    EXPECT_EQ(offered, 2);
    ASSERT_EQ(ar_secrecs(t.r.proj).size(), 3u);
    // The cut runs across the right arm only.
    expect_shared(t, t.at(6, 3));
    // The left arm, from x = 0 to 2, was the piece turned down; the cut at y = 3 therefore ends on
    // both sides of the right arm, at x = 6 and x = 8.
    expect_shared(t, t.at(8, 3));
}

namespace {

// Compares records in their stored form, which covers all that is written to disk and leaves out
// padding bytes in the struct.
std::string infrec_bytes(const INFREC &r)
{
    unsigned char b[INFREC_SIZE];
    infrec_encode(&r, b);
    return std::string((const char *)b, sizeof b);
}

}  // namespace

TEST(SplitRoof, TheNewSectionHasTheProjectsRoofPropertiesAndHighAreasStayWhole)
{
    SplitRun t("split_props_high");
    t.step([&] {
        // A's own roof properties differ from the project's.
        SECREC a;
        ASSERT_TRUE(find_sect("FILE01", &a, 1));
        INFREC inf;
        ASSERT_EQ(i_get_rec(a.infindex, &inf), INFREC_SIZE);
        // Both values are exact in binary, so the checks below can use plain equality.
        inf.tap_thick = 3.5f;
        inf.area_depth = 1.25f;
        ASSERT_EQ(i_put_rec(a.infindex, &inf), INFREC_SIZE);
        // High areas only: one right of the cut, one left, one across.
        EDGEPROPS e;
        edgeprops_default(&e);
        for (std::vector<pnt> pts : {std::vector<pnt>{t.at(5, 1), t.at(7, 1), t.at(7, 3)},
                                     std::vector<pnt>{t.at(1, 1), t.at(2, 1), t.at(2, 2)},
                                     std::vector<pnt>{t.at(3, 3), t.at(5, 3)}}) {
            for (pnt p : pts) addto_shplist_full(SHP_HIGHAREAS, p.x, p.y, 0, e, shp_lastrec(SHP_HIGHAREAS), -1);
            addto_shplist_full(SHP_HIGHAREAS, -2.0, -2.0, 0, e, shp_lastrec(SHP_HIGHAREAS), -1);
        }
    });
    std::vector<SHPREC> high_before;
    // A step of its own after the one that adds the areas, and before the split, so the copy holds
    // all three.
    t.step([&] { high_before = ar_list(t.r.proj, "FILE01", SHP_HIGHAREAS); });
    t.split("B");
    EXPECT_EQ(ar_run(t.r), 0);
    for (const std::string &m : ar_messages()) ADD_FAILURE() << m;
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    ASSERT_EQ(secs.size(), 3u);
    ASSERT_STREQ(secs[2].name, "B");
    INFREC project = ar_infrec(t.r.proj, 0), a = ar_infrec(t.r.proj, secs[1].infindex),
           b = ar_infrec(t.r.proj, secs[2].infindex);
    EXPECT_NE(secs[2].infindex, secs[1].infindex);
    // Record 0 is the project's. B must have a record of its own with the same content, so that
    // changing one later does not change the other.
    EXPECT_EQ(infrec_bytes(b), infrec_bytes(project)) << "B starts with the project's roof properties";
    EXPECT_EQ(a.tap_thick, 3.5f) << "A keeps its own";
    EXPECT_EQ(a.area_depth, 1.25f);
    // Makes sure that the project did not itself have 3.5, in which case a copy of A's properties
    // would look the same in this field.
    EXPECT_NE(b.tap_thick, 3.5f);
    // All three high areas, points and separators, stay with A as they were.
    std::vector<SHPREC> ha = ar_list(t.r.proj, "FILE01", SHP_HIGHAREAS);
    // 3 + 3 + 2 points and three closing records make 11.
    ASSERT_EQ(high_before.size(), 11u);
    ASSERT_EQ(ha.size(), high_before.size());
    for (size_t i = 0; i < ha.size(); i++) {
        EXPECT_EQ(ha[i].x, high_before[i].x) << i;
        EXPECT_EQ(ha[i].y, high_before[i].y) << i;
    }
    // Unlike ordinary areas, even the one wholly to the right of the cut does not move to B.
    EXPECT_TRUE(ar_list(t.r.proj, "FILE02", SHP_HIGHAREAS).empty());
}
