// The five record lists: inserts, unlinks, objects, walks, the cricket
// cache and the section box.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/geometry.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/runstate.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

namespace {

std::string g_pdir;

// A new project with section "A" (FILE01) current.
void section_a(const char *tag)
{
    // The geometry kinds of the joints come from the item table.
    if (!stditem_list) init_stditems();
    g_pdir = store_newproject(tag);
    ASSERT_EQ(create_section("A", '0'), 1);
    cur_area = cur_cricket = -1;
}

std::string file01() { return read_file_bytes(g_pdir + "/FILE01.R80"); }

int16_t word(const std::string &b, size_t off)
{
    if (off + 2 > b.size()) return -32768;
    return (int16_t)(uint16_t)((unsigned char)b[off] | ((unsigned char)b[off + 1] << 8));
}

int16_t disk_head(int list) { return word(file01(), 2 + 2 * list); }
int16_t disk_next(int i) { return word(file01(), 512 + 232 * i + 224); }
int16_t disk_prev(int i) { return word(file01(), 512 + 232 * i + 226); }
int16_t disk_count() { return word(file01(), 0); }

// x values of a list in link order, read from the file.
std::vector<double> order(int list)
{
    std::vector<double> xs;
    std::string b = file01();
    int i = word(b, 2 + 2 * list);
    while (i != -1 && xs.size() < 100) {
        SHPREC r;
        shprec_decode((const unsigned char *)b.data() + 512 + 232 * i, &r);
        xs.push_back(r.x);
        i = r.next;
    }
    return xs;
}

// Appends points (x) and separators (y given as code) to a list.
void fill(int list, std::initializer_list<double> xs, double sepcode = SEP_CLOSED)
{
    for (double x : xs) addto_shplist(list, x, x == SEP_X ? sepcode : x + 1000, shp_lastrec(list), -1);
}

}  // namespace

TEST(Reclist, InsertsLinkAndCountAtOnce)
{
    section_a("rl-insert");
    int n = 0;
    struct Step { int prev, next; double x; std::vector<double> expect; } steps[] = {
        {-1, -1, 10, {10}},                 // empty list: the only record
        {0, -1, 20, {10, 20}},              // after the last
        {7, 0, 5, {5, 10, 20}},             // next is the head: first, whatever prev says
        {0, 1, 15, {5, 10, 15, 20}},        // between two
    };
    for (auto &s : steps) {
        addto_shplist(2, s.x, 0.0, s.prev, s.next);
        n++;
        EXPECT_EQ(disk_count(), n) << s.x;   // the true count after every append
        EXPECT_EQ(order(2), s.expect) << s.x;
    }
    EXPECT_EQ(disk_head(2), 2);
    EXPECT_EQ(disk_prev(2), -1);
    EXPECT_EQ(disk_next(2), 0);
    EXPECT_EQ(disk_prev(0), 2);
    EXPECT_EQ(disk_next(0), 3);
    EXPECT_EQ(disk_prev(3), 0);
    EXPECT_EQ(disk_next(3), 1);
    EXPECT_EQ(disk_prev(1), 3);
    EXPECT_EQ(disk_next(1), -1);
    for (int l : {0, 1, 3, 4}) EXPECT_EQ(disk_head(l), -1);
    close_storefile(0);
    EXPECT_EQ(disk_count(), 4);
    EXPECT_EQ(file01().size(), 512u + 4 * 232);
    EXPECT_EQ(store_messages(), "");
}

TEST(Reclist, AppendAfterACrashDoesNotOverwrite)
{
    section_a("rl-crash");
    addto_shplist(1, 1, 1, -1, -1);
    addto_shplist(1, 2, 2, 0, -1);
    // The program dies here: the file was never closed.
    std::string b = file01();
    ASSERT_EQ(word(b, 0), 2);
    shp_fd = -1; // forget the descriptor without closing it properly
    ASSERT_EQ(enter_sect(1, "FILE01"), 1);
    EXPECT_EQ(shp_count, 2);
    addto_shplist(1, 3, 3, 1, -1);
    EXPECT_EQ(order(1), (std::vector<double>{1, 2, 3}));
}

TEST(Reclist, NewRecordsGetDefaultOrResetEdgeBlocks)
{
    section_a("rl-edges");
    EDGEPROPS e;
    edgeprops_default(&e);
    e.upper.edgetype = 5;
    e.upper.height = 4.0;
    e.upper.nprops = 1;
    e.upper.props[0] = 33;
    strcpy(e.lower.restext, "junk");
    e.lower.resval1 = 9.0;
    e.upper.resval2 = 7.0;
    addto_shplist_full(2, 1, 2, 19, e, -1, -1);
    addto_shplist(2, 3, 4, 0, -1);
    SHPREC r;
    ASSERT_EQ(f_get_rec(2, 0, &r), 0);
    EXPECT_EQ(r.attr, 19);
    EXPECT_EQ(r.edge.upper.edgetype, 5);
    EXPECT_EQ(r.edge.upper.props[0], 33);
    EXPECT_EQ(r.edge.lower.restext[0], 0);
    EXPECT_EQ(r.edge.lower.resval1, -31.0);
    EXPECT_EQ(r.edge.upper.resval2, -31.0);
    ASSERT_EQ(f_get_rec(2, 1, &r), 1);
    EXPECT_EQ(r.attr, 0);
    EXPECT_EQ(r.edge.upper.edgetype, -1);
    EXPECT_EQ(r.edge.lower.edgetype, -1);
    EXPECT_EQ(r.edge.upper.height, 0.0);
    EXPECT_EQ(r.edge.upper.nprops, 0);
    EXPECT_EQ(r.edge.lower.resval2, -31.0);
}

TEST(Reclist, DeletesUnlink)
{
    struct Case { const char *name; int del; std::vector<double> expect; int head; } cases[] = {
        {"head", 0, {2, 3}, 1}, {"middle", 1, {1, 3}, 0}, {"last", 2, {1, 2}, 0},
    };
    for (auto &c : cases) {
        section_a("rl-delete");
        fill(3, {1, 2, 3});
        shp_delete(3, c.del);
        EXPECT_EQ(order(3), c.expect) << c.name;
        EXPECT_EQ(disk_head(3), c.head) << c.name;
        EXPECT_EQ(disk_prev(c.head), -1) << c.name;
        EXPECT_EQ(file01().size(), 512u + 3 * 232) << c.name; // records stay in the file
        // Deleting it again changes nothing and says so.
        std::string before = file01();
        store_clearmessages();
        shp_delete(3, c.del);
        if (c.del != 0) {
            EXPECT_EQ(file01(), before) << c.name;
            EXPECT_NE(store_messages().find("is not in the list"), std::string::npos) << c.name;
        }
    }
    section_a("rl-delete-one");
    fill(3, {1});
    shp_delete(3, 0);
    EXPECT_EQ(disk_head(3), -1);
    store_clearmessages();
    shp_delete(3, 0);
    EXPECT_EQ(store_messages(), "WARNING(delete): Attempt to delete from empty list.\n");
    fill(4, {1, 2, SEP_X, 3});
    EXPECT_EQ(shp_clearlist(4), 1);
    EXPECT_EQ(disk_head(4), -1);
}

TEST(Reclist, ObjectsAreCountedBySeparators)
{
    section_a("rl-objects");
    fill(2, {1, 2, SEP_X, 3, 4, SEP_X});
    fill(3, {SEP_X, 5, 6, SEP_X});
    EXPECT_EQ(shp_polystart(2, 0), 0);
    EXPECT_EQ(shp_polystart(2, 1), 3);
    EXPECT_EQ(shp_polystart(2, 2), -1);
    EXPECT_EQ(shp_polycount(2), 2);
    int objs[SHP_MAXOBJECTS];
    ASSERT_EQ(shp_polylist(2, objs), 2);
    EXPECT_EQ(objs[0], 0);
    EXPECT_EQ(objs[1], 1);
    EXPECT_EQ(shp_polystart(3, 0), -1);
    EXPECT_EQ(shp_polystart(3, 1), 7);
    ASSERT_EQ(shp_polylist(3, objs), 1);
    EXPECT_EQ(objs[0], 1);
    EXPECT_EQ(shp_polycount(1), -1);
    EXPECT_EQ(shp_polylist(1, objs), -1);

    pnt pts[SHP_MAXOBJPOINTS];
    EXPECT_EQ(shp_getpoly(2, pts, 1), 2);
    EXPECT_EQ(pts[1].x, 4.0);
    EXPECT_EQ(shp_getpoly(3, pts, 0), 0);
    EXPECT_EQ(shp_getpoly(3, pts, 2), -1);
    EXPECT_EQ(shp_getpoly(1, pts, 0), -1);

    EXPECT_EQ(shp_listempty(2), 0);
    EXPECT_EQ(shp_listempty(1), 1);
    fill(1, {SEP_X});
    EXPECT_EQ(shp_listempty(1), 1);

    // The last point of the current object.
    cur_area = 0;
    EXPECT_EQ(shp_lastrec(2), 1);
    cur_area = 1;
    EXPECT_EQ(shp_lastrec(2), 4);
    cur_area = 5;
    EXPECT_EQ(shp_lastrec(2), -1);
    cur_area = -1;
    EXPECT_EQ(shp_lastrec(2), 5);
    EXPECT_EQ(shp_lastrec(0), -1);
    EXPECT_EQ(ret_itemlist(), 2);
}

TEST(Reclist, WalksAroundAnObject)
{
    section_a("rl-walk");
    fill(2, {1, 2, 3, SEP_X, 4, 5, SEP_X});
    SHPREC r;
    f_get_rec(2, 2, &r);
    shp_nextpnt(2, &r);
    EXPECT_EQ(r.x, 1.0);   // the closing edge
    shp_prevpnt(2, &r);
    EXPECT_EQ(r.x, 3.0);
    f_get_rec(2, 4, &r);
    shp_prevpnt(2, &r);
    EXPECT_EQ(r.x, 5.0);
    shp_nextpnt(2, &r);
    EXPECT_EQ(r.x, 4.0);
    // The outline wraps only at the list's ends; x = -2.0 there is an arc marker.
    fill(0, {300, 400, SEP_X, 500});
    f_get_rec(0, f_ret_head(0), &r);
    shp_prevpnt(0, &r);
    EXPECT_EQ(r.x, 500.0);
    shp_nextpnt(0, &r);
    EXPECT_EQ(r.x, 300.0);
    shp_nextpnt(0, &r);
    shp_nextpnt(0, &r);
    EXPECT_EQ(r.x, -2.0);
}

TEST(Reclist, SeparatorsCarryTypeAndClosure)
{
    section_a("rl-sep");
    fill(2, {1, 2, SEP_X}, SEP_OPEN);
    SHPREC sep;
    f_get_rec(2, 2, &sep);
    sep.attr = 24;  // a polyline item
    f_put_rec(2, 2, &sep);
    fill(2, {3, SEP_X});
    EXPECT_EQ(shp_polyitemtype(0), 24);
    EXPECT_EQ(shp_polyitemtype(7), 0);
    EXPECT_EQ(shp_isnotpolyline(2, 0), 0);
    EXPECT_EQ(shp_isnotpolyline(2, 1), 1);
    EXPECT_EQ(shp_isnotpolyline(2, 9), 1);
    struct Step { int value; int result; double y; } steps[] = {
        {0, -2, -2.0}, {0, -3, -3.0}, {-3, -3, -3.0}, {-2, -2, -2.0}, {5, -3, -3.0},
    };
    for (auto &s : steps) {
        EXPECT_EQ(shp_toggleclosed(2, 0, s.value), s.result) << s.value;
        f_get_rec(2, 2, &sep);
        EXPECT_EQ(sep.y, s.y) << s.value;
    }
    EXPECT_EQ(shp_toggleclosed(2, 4, 0), -2);
}

TEST(Reclist, CricketCacheAndTandemCodes)
{
    section_a("rl-crik");
    fill(4, {1, 2, 3, SEP_X}, -4.0);
    fill(4, {4, 5, SEP_X}, -54.0);
    fill(4, {11, 12, 13, 14, 15, 16, 17, 18, SEP_X}, -60.0); // damaged: eight points
    pnt pts[CRIK_MAXPOINTS + 1];
    crik_cache_valid = 0;
    EXPECT_EQ(shp_getcrikpoly(pts, 0), 3);
    EXPECT_EQ(pts[3].x, -2.0);
    EXPECT_EQ(pts[3].y, -4.0);
    EXPECT_EQ(crik_cache_valid, 1);
    EXPECT_EQ(shp_getpoly(4, pts, 1), 2);
    EXPECT_EQ(shp_getcrikpoly(pts, 2), 6);
    EXPECT_EQ(pts[6].y, -60.0);
    EXPECT_EQ(shp_getcrikpoly(pts, 3), -1);
    EXPECT_EQ(is_tandemcrik(0), 0);
    EXPECT_EQ(is_tandemcrik(1), 1);
    EXPECT_EQ(is_tandemcrik(2), 1);
    EXPECT_EQ(is_tandemcrik(3), 0);
    // Entering a section invalidates the cache.
    enter_sect(1, "FILE01");
    EXPECT_EQ(crik_cache_valid, 0);
    shp_clearlist(4);
    EXPECT_EQ(readin_cr_abv(), -1);
    EXPECT_EQ(shp_getcrikpoly(pts, 0), -1);
}

TEST(Reclist, SectionBoxFollowsTheOutline)
{
    section_a("rl-box");
    struct Case {
        const char *name;
        std::vector<pnt> recs;  // outline records as stored
        double xmin, ymin, xmax, ymax;
    } cases[] = {
        {"polygon", {{100, 100}, {300, 120}, {250, 400}}, 100, 100, 300, 400},
        // The arc from (200,100) to (200,200) about (200,150) bulges away
        // from the rest of the outline: its far extreme is in the box.
        {"arc", {{220, 100}, {200, 100}, {-2.0, 3.0}, {200, 150}, {200, 200}, {220, 200}}, 150, 100, 220, 200},
        // The same arc turning the other way reaches the other extreme only.
        {"arc other side", {{220, 100}, {200, 100}, {-2.0, 2.0}, {200, 150}, {200, 200}, {220, 200}}, 200, 100, 250, 200},
        // A -3.0 marker is an arc too, never a point.
        {"arc -3 marker", {{220, 100}, {200, 100}, {-3.0, 3.0}, {200, 150}, {200, 200}, {220, 200}}, 150, 100, 220, 200},
        // An arc whose centre is the last record closes on the first point.
        {"closing arc", {{200, 100}, {300, 100}, {300, 200}, {200, 200}, {-2.0, 2.0}, {200, 150}}, 150, 100, 300, 200},
        // Points left of zero are points, not markers.
        {"negative point", {{-5, 10}, {40, 60}, {30, 90}}, -5, 10, 40, 90},
    };
    for (auto &c : cases) {
        shp_clearlist(0);
        for (const pnt &p : c.recs) addto_shplist(0, p.x, p.y, shp_lastrec(0), -1);
        SECREC s;
        ASSERT_EQ(find_sect("FILE01", &s, 0), 1);
        EXPECT_DOUBLE_EQ(s.xmin, c.xmin) << c.name;
        EXPECT_DOUBLE_EQ(s.ymin, c.ymin) << c.name;
        EXPECT_DOUBLE_EQ(s.xmax, c.xmax) << c.name;
        EXPECT_DOUBLE_EQ(s.ymax, c.ymax) << c.name;
    }
    EXPECT_EQ(store_messages(), "");
}

TEST(Reclist, EmptiedOutlineGoesBackToStaging)
{
    g_pdir = store_newproject("rl-restage");
    // Tree: root -> A (FILE01) -> void V (FILE02); B (FILE03) after A.
    create_section("A", '0');
    create_section("V", '1');
    create_section("B", '0');
    SECREC root, a, v, b;
    s_get_rec(0, &root);
    s_get_rec(1, &a);
    s_get_rec(2, &v);
    s_get_rec(3, &b);
    root.next = -1;
    root.child = 1;
    a.next = 3;
    a.child = 2;
    v.next = -1;
    b.next = -1;
    s_put_rec(0, &root);
    s_put_rec(1, &a);
    s_put_rec(2, &v);
    s_put_rec(3, &b);
    INFREC inf;
    i_get_rec(a.infindex, &inf);
    inf.scale = 99.0f;
    i_put_rec(a.infindex, &inf);
    int infs = inf_count();

    enter_sect(1, "FILE01");
    addto_shplist(0, 100, 100, -1, -1);
    s_get_rec(1, &a);
    EXPECT_EQ(a.xmin, 100.0);
    shp_delete(0, 0);

    SECREC old, now, r;
    s_get_rec(1, &old);
    EXPECT_TRUE(old.flags & SEC_DELETED);
    ASSERT_EQ(find_sect("FILE01", &now, 0), 1);
    EXPECT_EQ(now.index, 4);
    EXPECT_EQ(now.xmin, -1.0);
    EXPECT_EQ(now.flags, SEC_CHANGED);
    EXPECT_EQ(now.infindex, a.infindex);  // its own roof properties stay
    EXPECT_EQ(inf_count(), infs);
    // Its child and its following sibling take its place under the root.
    s_get_rec(0, &root);
    EXPECT_EQ(root.child, 2);
    EXPECT_EQ(root.next, 4);
    s_get_rec(2, &r);
    EXPECT_EQ(r.next, 3);
    EXPECT_STREQ(cur_section, "FILE01");
}

TEST(Reclist, DamagedListsAreWalkedWithoutHanging)
{
    section_a("rl-damaged");
    fill(2, {1, 2, SEP_X, 3, SEP_X});
    // Close the list into a loop: the last separator points back at the head.
    SHPREC r;
    f_get_rec(2, 4, &r);
    r.next = 0;
    f_put_rec(2, 4, &r);
    store_clearmessages();
    EXPECT_EQ(shp_polycount(2), 2);
    int objs[SHP_MAXOBJECTS];
    EXPECT_LE(shp_polylist(2, objs), 3);
    EXPECT_EQ(shp_polystart(2, 5), -1);
    EXPECT_EQ(shp_lastrec(2), 4);
    EXPECT_NE(store_messages().find("damaged"), std::string::npos);
    // A link past the end of the file.
    f_get_rec(2, 1, &r);
    r.next = 3000;
    f_put_rec(2, 1, &r);
    EXPECT_EQ(shp_polycount(2), 0);
    f_get_rec(2, 0, &r);
    shp_nextpnt(2, &r);
    EXPECT_EQ(r.x, 2.0);
    shp_nextpnt(2, &r);
    EXPECT_EQ(r.x, 1.0);
}

TEST(Reclist, Dmod)
{
    EXPECT_DOUBLE_EQ(dmod(7.5, 2.0), 1.5);
    EXPECT_DOUBLE_EQ(dmod(-7.5, 2.0), -1.5);
    store_scratch("rl-dmod");
    EXPECT_EQ(dmod(3.0, 0.0), 0.0);
    EXPECT_EQ(store_messages(), "ERROR(dmod): Divide By Zero.\n");
    EXPECT_EQ(ma_near01(1.0, 1.05), 1);
    EXPECT_EQ(ma_near01(1.0, 1.2), 0);
}
