// The section outline cache.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/outline.h"
#include "model/reclist.h"
#include "model/section.h"
#include "tests/support/records_testutil.h"

namespace {

// Only the upper edge type differs from the defaults; it serves as a tag that shows which point an
// edge came with.
EDGEPROPS edge(int type)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    e.upper.edgetype = (int16_t)type;
    return e;
}

// Fills one slot: the first point starts the outline and the rest are appended, point i carrying
// edge type i. pts must not be empty.
void load(int slot, const std::vector<pnt> &pts)
{
    store_caches();
    cache_start(pts[0], edge(0), slot);
    for (size_t i = 1; i < pts.size(); i++) cache_addpnt(pts[i], edge((int)i), slot);
}

}  // namespace

// Three points give four steps, x 100, 200, 150 and 100 again with edge type 0. The next call
// returns -1 and sets x to -1, and further calls keep returning -1.
TEST(Outline, WalkerClosesOnTheFirstPointOnce)
{
    load(3, {{100, 100}, {200, 100}, {150, 200}});
    pnt p;
    EDGEPROPS e;
    cache_firstpnt(&p, &e, 3);
    std::vector<double> xs = {p.x};
    std::vector<int> types = {e.upper.edgetype};
    int r;
    // The size limit ends the loop even if the walker never reports the end.
    while ((r = cache_nextpnt(&p, &e, 3)) == 1 && xs.size() < 10) {
        xs.push_back(p.x);
        types.push_back(e.upper.edgetype);
    }
    EXPECT_EQ(xs, (std::vector<double>{100, 200, 150, 100}));
    EXPECT_EQ(types, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(p.x, -1.0);
    EXPECT_EQ(cache_nextpnt(&p, &e, 3), -1);
    pnt all[SH_MAXPOINTS];
    int n = 0;
    // The stored points come without the closing repeat.
    cache_getpnts(3, all, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(all[2].y, 200.0);
    // Slot numbers out of range end the walk at once.
    EXPECT_EQ(cache_nextpnt(&p, &e, 500), -1);
    EXPECT_EQ(cache_nextpnt(&p, &e, -1), -1);
}

// The codes -1, -2, -3 and -4 ask for lowest y, highest y, largest x and smallest x. An arc is a
// start point, a marker entry with kind and direction, the centre and the end point; the marker
// must not count as a point. With centre (200,150) and radius 50, direction 2 reaches x 250, and
// kind -3 reaches both 150 and 250.
TEST(Outline, ExtentCountsArcsOnTheirSide)
{
    struct Case {
        const char *name;
        std::vector<pnt> entries;
        double miny, maxy, maxx, minx;
    } cases[] = {
        {"box", {{100, 150}, {200, 150}, {200, 180}, {100, 180}}, 150, 180, 200, 100},
        // Chord (200,100)-(200,200) about (200,150): direction 3 bulges to x 150.
        {"arc -2 dir 3", {{220, 100}, {200, 100}, {-2.0, 3.0}, {200, 150}, {200, 200}, {220, 200}}, 100, 200, 220, 150},
        {"arc -2 dir 2", {{220, 100}, {200, 100}, {-2.0, 2.0}, {200, 150}, {200, 200}, {220, 200}}, 100, 200, 250, 200},
        {"arc -3", {{220, 100}, {200, 100}, {-3.0, 3.0}, {200, 150}, {200, 200}, {220, 200}}, 100, 200, 250, 150},
        // The centre is the last entry: the arc ends on the first point.
        {"closing arc", {{200, 100}, {300, 100}, {300, 200}, {200, 200}, {-2.0, 2.0}, {200, 150}}, 100, 200, 300, 150},
        // Start, centre and end not distinct: only its end points count.
        {"degenerate arc", {{120, 100}, {150, 100}, {-2.0, 3.0}, {150, 100}, {180, 130}}, 100, 130, 180, 120},
    };
    for (auto &c : cases) {
        load(0, c.entries);
        EXPECT_DOUBLE_EQ(outline_extent(-1, 0), c.miny) << c.name;
        EXPECT_DOUBLE_EQ(outline_extent(-2, 0), c.maxy) << c.name;
        EXPECT_DOUBLE_EQ(outline_extent(-3, 0), c.maxx) << c.name;
        EXPECT_DOUBLE_EQ(outline_extent(-4, 0), c.minx) << c.name;
    }
}

TEST(Outline, CacheSectionLoadsAtMostTwoHundredRecords)
{
    store_newproject("ol-load");
    ASSERT_EQ(create_section("A", '0'), 1);
    // A section without outline records loads nothing and returns 0.
    EXPECT_EQ(cache_section(1), 0);
    // x runs from 100 to 304, so the 200th record has x 299 and the last five must not reach the
    // cache.
    for (int i = 0; i < 205; i++) addto_shplist(0, 100 + i, 100 + (i % 7), shp_lastrec(0), -1);
    ASSERT_EQ(cache_section(1), 1);
    pnt all[SH_MAXPOINTS];
    int n = 0;
    cache_getpnts(1, all, &n);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(all[199].x, 299.0);
    EXPECT_DOUBLE_EQ(outline_extent(-3, 1), 299.0);
    // An emptied outline leaves the slot as it was.
    shp_clearlist(0);
    EXPECT_EQ(cache_section(1), 0);
    cache_getpnts(1, all, &n);
    EXPECT_EQ(n, 200);
    EXPECT_EQ(store_messages(), "");
}
