// Ordered point list, line pieces against outlines and the split line
// spans of the current section.
#include <gtest/gtest.h>
#include <vector>

#include "model/section.h"
#include "model/split.h"
#include "services/scale.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/sectdraw.h"
#include "view/transform.h"

namespace {

// Checks the search for the pieces of a line inside an outline, from the sorted point list up to
// the spans of a section. A DL2ENTRY list is ordered by key, the distance from its first point,
// and has a separate count that the calls update. find_linepieces fills such a list with pairs of
// start and end points; find_splitlines gives the spans of the current section in a SPLITREC. The
// global pick_tol decides when two points count as the same, so each test sets it before those
// calls.
std::vector<pnt> keys_of(const DL2ENTRY *list, int count)
{
    std::vector<pnt> v;
    for (int i = 0; i < count; i++) v.push_back(list[i].p);
    return v;
}

// World coordinates are positive. A U open toward larger y: two prongs
// x 100..200 and 300..400.
const std::vector<pnt> U = {{100, 100}, {400, 100}, {400, 400}, {300, 400},
                            {300, 200}, {200, 200}, {200, 400}, {100, 400}};

// 25 teeth x 100+20k .. 110+20k from y 0 to 100 on a base down to y 120.
std::vector<pnt> comb()
{
    std::vector<pnt> o = {{100, 120}};
    for (int k = 0; k < 25; k++) {
        o.push_back({100 + 20.0 * k, 0});
        o.push_back({110 + 20.0 * k, 0});
        // The last tooth has no gap behind it, so the outline goes straight to the base corner at
        // 110 + 20 * 24 = 590.
        if (k < 24) {
            o.push_back({110 + 20.0 * k, 100});
            o.push_back({120 + 20.0 * k, 100});
        }
    }
    o.push_back({590, 120});
    return o;
}

}  // namespace

TEST(SplitList, InsertKeepsOrderAndRefusesDuplicates)
{
    pick_tol = 1.0;
    static DL2ENTRY list[DL2_MAX];
    int count = 0;
    // Keys are distances from a: far has 100, mid 40, near 10. dup lies 0.5 from mid in x and y,
    // within pick_tol, and is refused; tie shares the key 40 but lies well away from mid and is
    // accepted.
    pnt a = {0, 0}, far = {100, 0}, mid = {40, 0}, near = {10, 0}, dup = {40.5, 0.5}, tie = {0, 40};
    EXPECT_EQ(dl2_insertpoint(list, &count, &a), 1);
    EXPECT_EQ(dl2_insertpoint(list, &count, &far), 1);
    EXPECT_EQ(dl2_insertpoint(list, &count, &mid), 1);
    EXPECT_EQ(dl2_insertpoint(list, &count, &near), 1);
    EXPECT_EQ(dl2_insertpoint(list, &count, &dup), 0);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(list[1].key, 10.0);
    EXPECT_EQ(list[2].p.x, 40.0);
    EXPECT_EQ(list[3].p.x, 100.0);
    // Equal keys: the newer goes first.
    EXPECT_EQ(dl2_insertpoint(list, &count, &tie), 1);
    EXPECT_EQ(list[2].p.y, 40.0);
    EXPECT_EQ(list[3].p.x, 40.0);

    EXPECT_EQ(dl2_deletepoint(list, &count, 0), 1);
    EXPECT_EQ(count, 4);
    int empty = 0;
    // Deleting from an empty list counts as done and must not take the count below 0.
    EXPECT_EQ(dl2_deletepoint(list, &empty, 0), 1);
    EXPECT_EQ(empty, 0);
}

TEST(SplitList, FullListRefusesWithItsMessage)
{
    pick_tol = 1.0;
    sectfix_newproject("split-full");
    static DL2ENTRY list[DL2_MAX + 1];
    list[DL2_MAX].key = -99.0; // one past the end: must stay untouched
    int count = 0;
    for (int i = 0; i < DL2_MAX; i++) {
        pnt p = {10.0 * i, 0};
        ASSERT_EQ(dl2_insertpoint(list, &count, &p), 1);
    }
    // 5 away from its neighbours, more than pick_tol, so this is no duplicate and only the lack of
    // room can refuse it.
    pnt extra = {5, 0};
    EXPECT_EQ(dl2_insertpoint(list, &count, &extra), 0);
    EXPECT_EQ(dl2_addpoint(list, &count, 3, 1.0, extra), 0);
    EXPECT_EQ(count, DL2_MAX);
    EXPECT_EQ(list[DL2_MAX].key, -99.0);
    EXPECT_EQ(sectfix_messages(), "ERROR(dl2_insertpoint): Maximum number of points reached.\n"
                                  "ERROR(dl2_addpoint): Maximum number of points reached.\n");

    // Replacing two entries by three would overflow as well.
    static DL2ENTRY three[3];
    // Two entries would leave and three come in, making DL2_MAX + 1.
    int n3 = 3;
    EXPECT_EQ(dl2_replacepoints(list, &count, three, &n3, 0), 0);
    EXPECT_EQ(count, DL2_MAX);
}

TEST(SplitList, ReplaceAndJoin)
{
    pick_tol = 1.0;
    DL2ENTRY list[DL2_MAX], repl[3] = {{1, {1, 0}}, {2, {2, 0}}, {3, {3, 0}}};
    int count = 0;
    for (double x : {0.0, 10.0, 20.0, 30.0}) {
        pnt p = {x, 0};
        dl2_insertpoint(list, &count, &p);
    }
    int n = 3;
    // The two entries from position 1 on, 10 and 20, give way to three: 4 - 2 + 3 = 5.
    ASSERT_EQ(dl2_replacepoints(list, &count, repl, &n, 1), 1);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(list[1].p.x, 1);
    EXPECT_EQ(list[3].p.x, 3);
    EXPECT_EQ(list[4].p.x, 30);
    // With nothing to put in, the call just removes two entries, here 0 and 1.
    n = 0;
    ASSERT_EQ(dl2_replacepoints(list, &count, repl, &n, 0), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list[0].p.x, 2);

    // Spans (0,10) (10,20) touch and join; (30,30) is empty and goes;
    // the last one is kept.
    DL2ENTRY spans[DL2_MAX];
    // Entries go in pairs of start and end, and sc counts entries, not spans: eight become four.
    const double xs[] = {0, 10, 10, 20, 30, 30, 40, 50};
    int sc = 0;
    for (double x : xs) spans[sc++] = {x, {x, 0}};
    dl2_joinpieces(spans, &sc);
    ASSERT_EQ(sc, 4);
    EXPECT_EQ(spans[0].p.x, 0);
    EXPECT_EQ(spans[1].p.x, 20);
    EXPECT_EQ(spans[2].p.x, 40);
    EXPECT_EQ(spans[3].p.x, 50);
}

TEST(SplitPieces, InsideAndOutsideSpans)
{
    pick_tol = 1.0;
    static DL2ENTRY list[DL2_MAX];
    int count = 0;
    pnt a = {50, 300}, b = {450, 300};
    find_linepieces(U.data(), (int)U.size(), list, &count, &a, &b, 1, 0);
    std::vector<pnt> got = keys_of(list, count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(got[0].x, 100);
    EXPECT_EQ(got[1].x, 200);
    EXPECT_EQ(got[2].x, 300);
    EXPECT_EQ(got[3].x, 400);
    // The outside pieces are 50 to 100, 200 to 300 and 400 to 450, six entries in all. The count
    // starts anew and does not add to the four from before.
    find_linepieces(U.data(), (int)U.size(), list, &count, &a, &b, 0, 0);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(list[0].p.x, 50);
    EXPECT_EQ(list[1].p.x, 100);
    EXPECT_EQ(list[5].p.x, 450);

    // An arc: the line through the half disc's middle is cut at the circle.
    std::vector<pnt> disc = {{300, 250}, {-2.0, 3.0}, {250, 250}, {200, 250}};
    // The half circle of radius 50 round (250, 250) lies toward smaller y, so the line enters at
    // 250 - 50 = 200 and leaves through the straight side at 250.
    pnt c = {250, 100}, d = {250, 400};
    find_linepieces(disc.data(), 4, list, &count, &c, &d, 1, 0);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(list[0].p.y, 200, 1e-6);
    EXPECT_NEAR(list[1].p.y, 250, 1e-6);
}

namespace {
// Finding split lines draws the section first: it needs a view to draw in.
void split_view()
{
    draw_left = draw_top = 0;
    draw_right = 400;
    draw_bottom = 300;
    // 1000 by 750 world units on an area of 400 by 300 gives the same scale, 2.5, in both
    // directions.
    view_xmax = 1000;
    view_ymax = 750;
    view_xmin = view_ymin = 0;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

struct SplitCase {
    const char *what;
    pnt a, b;
    int result, count;
    // The first and last spans expected, the same one when count is 1. Only their x values are
    // compared.
    pnt start0, end0, startlast, endlast;
};
}  // namespace

TEST(SplitLines, SpansOfTheCurrentSection)
{
    ensure_gui_app();
    pick_tol = 1.0;
    sectfix_newproject("split-lines");
    split_view();
    sectfix_addsection("U", '0', U);
    const SplitCase cases[] = {
        {"crosses both prongs", {50, 300}, {450, 300}, 1, 2, {100, 0}, {200, 0}, {300, 0}, {400, 0}},
        {"from the other side", {450, 300}, {50, 300}, 1, 2, {400, 0}, {300, 0}, {200, 0}, {100, 0}},
        {"touches a vertex only", {50, 150}, {150, 50}, 0, 0, {}, {}, {}, {}},
        {"misses", {500, 100}, {600, 200}, 0, 0, {}, {}, {}, {}},
        {"across the base", {50, 150}, {450, 150}, 1, 1, {100, 0}, {400, 0}, {100, 0}, {400, 0}},
    };
    for (const SplitCase &c : cases) {
        SPLITREC rec = {};
        rec.line[0] = c.a;
        rec.line[1] = c.b;
        draw_outlinecache(nullptr);
        EXPECT_EQ(find_splitlines(&rec), c.result) << c.what;
        ASSERT_EQ(rec.count, c.count) << c.what;
        // With no spans, c.count - 1 would index before the start of the arrays.
        if (!c.count) continue;
        EXPECT_NEAR(rec.start[0].x, c.start0.x, 1e-6) << c.what;
        EXPECT_NEAR(rec.end[0].x, c.end0.x, 1e-6) << c.what;
        EXPECT_NEAR(rec.start[c.count - 1].x, c.startlast.x, 1e-6) << c.what;
        EXPECT_NEAR(rec.end[c.count - 1].x, c.endlast.x, 1e-6) << c.what;
    }
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(SplitLines, AtMostTwentySpansFromTheLineStart)
{
    ensure_gui_app();
    pick_tol = 1.0;
    sectfix_newproject("split-comb");
    split_view();
    std::vector<pnt> o = comb();
    sectfix_addsection("COMB", '0', o);
    SPLITREC rec = {};
    // The line runs against the order of the teeth, so the last tooth comes first: span i goes
    // from 590 - 20i to 580 - 20i, and i = 19 gives 210 to 200. The five teeth beyond that,
    // nearest the line's end, are left out.
    rec.line[0] = {600, 50};
    rec.line[1] = {90, 50};
    draw_outlinecache(nullptr);
    EXPECT_EQ(find_splitlines(&rec), 1);
    ASSERT_EQ(rec.count, SPLIT_MAXSPANS);
    EXPECT_NEAR(rec.start[0].x, 590, 1e-6);
    EXPECT_NEAR(rec.end[0].x, 580, 1e-6);
    EXPECT_NEAR(rec.start[19].x, 210, 1e-6);
    EXPECT_NEAR(rec.end[19].x, 200, 1e-6);
}
