// Picking over one small project: the pick box, the searches of the
// current section, of other sections, of sections and of items, and the
// outline test of the current object.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <strings.h>
#include <vector>

#include "estimate/setuptables.h"
#include "model/records.h"
#include "model/section.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/hit.h"
#include "view/pick.h"
#include "view/transform.h"

namespace {

std::vector<pnt> square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// One pixel is one world unit: pixel x = 1000 - world x, pixel y = world y.
void unit_view()
{
    draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
    double xmax = 1000, ymax = 1000, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}
int px(double x) { return (int)(1000 - x); }

std::set<std::string> opened;
void note_open(const char *name, int type)
{
    if (type == 0) opened.insert(name);
}

struct Project {
    SECREC a, v, b, c, far;
};

// A: a square with its right side an arc bulging out to x 550, a curb,
// an open joint and a drain item. V: a void inside A. B: a square with a
// triangle and an open joint. C: touching A at (400,400). FAR: far away.
Project build(const char *tag)
{
    Project p;
    ensure_gui_app();
    // The geometry kinds of the joints come from the item table.
    if (!stditem_list) init_stditems();
    sectfix_newproject(tag);
    pick_tol = 1.0;
    dpsqr = 10.0;
    draw_pointobjectsize = 2.0;
    selectboxsize = 3;
    unit_view();
    p.a = sectfix_addsection("A", '0', {{100, 100}, {400, 100}, {-2.0, 2.0}, {400, 250}, {400, 400}, {100, 400}});
    sectfix_addobject(2, square(150, 150, 200, 200), 17, -2.0);
    sectfix_addobject(2, {{250, 150}, {350, 150}, {350, 200}}, 24, -3.0);
    sectfix_addobject(2, {{300, 300}}, 2, -2.0);
    sectfix_addobject(1, {{120, 380}}, 0, -2.0);
    p.v = sectfix_addsection("V", '1', square(220, 220, 280, 280));
    p.b = sectfix_addsection("B", '0', square(600, 100, 800, 300));
    sectfix_addobject(2, {{620, 120}, {700, 120}, {620, 250}}, 17, -2.0);
    sectfix_addobject(2, {{640, 280}, {700, 280}, {700, 200}}, 24, -3.0);
    p.c = sectfix_addsection("C", '0', square(400, 400, 500, 500));
    p.far = sectfix_addsection("FAR", '0', square(5000, 5000, 5100, 5100));
    return p;
}

enum Search { OBJECT, SECTION, ITEM };

struct PickCase {
    const char *what;
    const char *current; // section name
    Search search;
    double x, y;         // world point clicked
    int mode;            // OBJECT: 0 points, 1 edges; ITEM: the list
    std::vector<int> kinds;
    int others, arcs;
    int result;
    pnt r1, r2;          // OBJECT hits
    int index;           // OBJECT and ITEM hits; OBJECT: r1's record index when >= 0 with mode 0
    const char *name;    // SECTION
};

}  // namespace

TEST(PickBox, HalfSizeBySetting)
{
    unit_view();
    const int half[] = {4, 6, 8, 10, 12};
    for (int s = 0; s <= 4; s++) {
        selectboxsize = s;
        pnt min, max;
        calc_pickbox(px(500), 300, &min, &max);
        EXPECT_DOUBLE_EQ(min.x, 500 - half[s]) << s;
        EXPECT_DOUBLE_EQ(max.x, 500 + half[s]) << s;
        EXPECT_DOUBLE_EQ(min.y, 300 - half[s]) << s;
        EXPECT_DOUBLE_EQ(max.y, 300 + half[s]) << s;
    }
    selectboxsize = 3;
}

TEST(Pick, CasesOverOneProject)
{
    Project p = build("pick-cases");
    const PickCase cases[] = {
        {"edge mode, click on a vertex: the edge ending there", "A", OBJECT, 400, 100, 1, {0}, 0, 1, 1,
         {100, 100}, {400, 100}, 0, nullptr},
        {"edge mode, middle of an edge", "A", OBJECT, 250, 100, 1, {0}, 0, 1, 1, {100, 100}, {400, 100}, 0, nullptr},
        {"edge mode, the arc's outer point", "A", OBJECT, 550, 250, 1, {0}, 0, 1, 1, {400, 100}, {400, 400}, 0,
         nullptr},
        {"edge mode, the arc without arcs", "A", OBJECT, 550, 250, 1, {0}, 0, 0, 0, {}, {}, 0, nullptr},
        {"edge mode, the closing edge", "A", OBJECT, 100, 250, 1, {0}, 0, 1, 1, {100, 400}, {100, 100}, 0, nullptr},
        {"points mode, an arc's centre", "A", OBJECT, 403, 252, 0, {0}, 0, 0, 1, {400, 250}, {}, 3, nullptr},
        {"points mode, a vertex", "A", OBJECT, 100, 400, 0, {0}, 0, 0, 1, {100, 400}, {}, 5, nullptr},
        {"points mode, a drain", "A", OBJECT, 120, 380, 0, {2, 1}, 0, 0, 1, {120, 380}, {}, -1, nullptr},
        {"closed area, its closing edge", "A", OBJECT, 150, 175, 1, {2}, 0, 0, 1, {150, 200}, {150, 150}, 0, nullptr},
        {"open joint, an edge", "A", OBJECT, 300, 150, 1, {2}, 0, 0, 1, {250, 150}, {350, 150}, 1, nullptr},
        {"open joint, no closing edge", "A", OBJECT, 300, 175, 1, {2}, 0, 0, 0, {}, {}, 0, nullptr},
        {"current section's point wins over another's", "A", OBJECT, 400, 400, 0, {0}, 1, 0, 1, {400, 400}, {}, 4,
         nullptr},
        {"another section's point", "A", OBJECT, 500, 500, 0, {0}, 1, 0, 1, {500, 500}, {}, 2, nullptr},
        {"another section's point, not searched", "A", OBJECT, 500, 500, 0, {0}, 0, 0, 0, {}, {}, 0, nullptr},
        {"a point of a sub-section", "A", OBJECT, 220, 220, 0, {0}, 1, 0, 1, {220, 220}, {}, 0, nullptr},
        {"from elsewhere, a void under another section", "B", OBJECT, 280, 280, 0, {0}, 1, 0, 1, {280, 280}, {}, 2,
         nullptr},
        {"nothing there", "A", OBJECT, 900, 800, 0, {0, 1, 2, 3, 4}, 1, 1, 0, {}, {}, 0, nullptr},
        {"inside a section", "A", SECTION, 150, 300, 0, {}, 0, 0, 1, {}, {}, 0, "A"},
        {"inside its void", "B", SECTION, 250, 250, 0, {}, 0, 0, 1, {}, {}, 0, "V"},
        {"inside the arc's bulge", "B", SECTION, 500, 250, 0, {}, 0, 0, 1, {}, {}, 0, "A"},
        {"another section", "A", SECTION, 700, 200, 0, {}, 0, 0, 1, {}, {}, 0, "B"},
        {"a miss", "A", SECTION, 900, 800, 0, {}, 0, 0, 0, {}, {}, 0, "PROJECT"},
        {"inside a curb", "A", ITEM, 175, 175, 2, {}, 0, 0, 1, {}, {}, 0, nullptr},
        {"a drain item's square", "A", ITEM, 308, 292, 2, {}, 0, 0, 1, {}, {}, 2, nullptr},
        {"on a joint", "A", ITEM, 300, 150, 2, {}, 0, 0, 1, {}, {}, 1, nullptr},
        {"inside an open joint's bend", "A", ITEM, 320, 170, 2, {}, 0, 0, 0, {}, {}, 0, nullptr},
        {"a drain of list 1", "A", ITEM, 121, 379, 1, {}, 0, 0, 1, {}, {}, 0, nullptr},
    };
    opened.clear();
    open_storefile_hook = note_open;
    for (const PickCase &c : cases) {
        SECREC cur;
        ASSERT_TRUE(ret_sect(c.current, &cur)) << c.what;
        sectfix_enter(cur.file);
        if (c.search == OBJECT) {
            SHPREC r1 = {}, r2 = {}, marker = {}, centre = {};
            int index = -7;
            int got = find_pickobject(px(c.x), (int)c.y, c.kinds.data(), (int)c.kinds.size(), &r1, &r2, c.mode, &index,
                                      c.others, 1, 1, c.arcs, &marker, &centre);
            EXPECT_EQ(got, c.result) << c.what;
            if (got && c.result) {
                EXPECT_EQ(r1.x, c.r1.x) << c.what;
                EXPECT_EQ(r1.y, c.r1.y) << c.what;
                if (c.mode == 1) {
                    EXPECT_EQ(r2.x, c.r2.x) << c.what;
                    EXPECT_EQ(r2.y, c.r2.y) << c.what;
                    if (c.kinds[0] == 2) {
                        EXPECT_EQ(index, c.index) << c.what;
                    }
                } else if (c.index >= 0) {
                    EXPECT_EQ(r1.index, c.index) << c.what;
                }
                if (c.arcs && c.x == 550) {
                    EXPECT_EQ(marker.x, -2.0);
                    EXPECT_EQ(centre.y, 250.0);
                }
            }
        } else if (c.search == SECTION) {
            char name[SEC_NAMELEN + 1] = "?";
            EXPECT_EQ(find_picksection(px(c.x), (int)c.y, 0, name), c.result) << c.what;
            EXPECT_STREQ(name, c.name) << c.what;
        } else {
            int index = -7;
            EXPECT_EQ(find_pickitem(px(c.x), (int)c.y, c.mode, &index), c.result) << c.what;
            if (c.result) {
                EXPECT_EQ(index, c.index) << c.what;
            }
        }
        // Every search returns to the section it started from.
        EXPECT_STREQ(cur_section, cur.file) << c.what;
        EXPECT_EQ(sect_stack_top, -1) << c.what;
    }
    open_storefile_hook = nullptr;
    // The far section's shape file is never read by any of these picks.
    EXPECT_EQ(opened.count(p.far.file), 0u);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(Pick, OtherSectionsReadOnlyNearTheBox)
{
    Project p = build("pick-prune");
    sectfix_enter(p.a.file);
    opened.clear();
    open_storefile_hook = note_open;
    const int kinds[] = {0, 1, 2, 3, 4};
    SHPREC r1, r2, m, c;
    int index;
    // Next to C's far corner: only C (and the sections the search returns
    // to) are opened, never B or FAR.
    EXPECT_EQ(find_pickobject(px(500), 500, kinds, 5, &r1, &r2, 0, &index, 1, 0, 0, 0, &m, &c), 1);
    open_storefile_hook = nullptr;
    EXPECT_EQ(opened.count(p.c.file), 1u);
    EXPECT_EQ(opened.count(p.b.file), 0u);
    EXPECT_EQ(opened.count(p.far.file), 0u);
}

TEST(Pick, ObjectOutlineAndEnds)
{
    Project p = build("pick-hit");
    sectfix_enter(p.b.file);
    SHPREC first, last, r1, r2;
    ASSERT_EQ(ret_endpnts(0, &first, &last), 0);
    EXPECT_EQ(first.x, 600);
    EXPECT_EQ(first.y, 100);
    EXPECT_EQ(last.y, 300);
    cur_area = -1;
    EXPECT_EQ(ret_endpnts(2, &first, &last), -1);
    cur_cricket = -1;
    EXPECT_EQ(ret_endpnts(4, &first, &last), -1);

    // The closed triangle: the closing edge from the last point to the first.
    cur_area = 0;
    ASSERT_EQ(ret_endpnts(2, &first, &last), 0);
    EXPECT_EQ(last.y, 250);
    EXPECT_EQ(hit_objectoutline(px(620), 185, 2, &r1, &r2, 0, &first, &last), 1);
    EXPECT_EQ(r1.index, first.index);
    EXPECT_EQ(r2.index, last.index);
    EXPECT_EQ(hit_objectoutline(px(660), 120, 2, &r1, &r2, 0, &first, &last), 1);
    EXPECT_EQ(r1.x, 700);
    EXPECT_EQ(r2.x, 620);
    EXPECT_EQ(hit_objectoutline(px(700), 121, 2, &r1, &r2, 1, &first, &last), 1);
    EXPECT_EQ(r1.x, 700);
    EXPECT_EQ(hit_objectoutline(px(660), 180, 2, &r1, &r2, 1, &first, &last), 0);

    // The open joint has no closing edge; its first edge comes first.
    cur_area = 1;
    ASSERT_EQ(ret_endpnts(2, &first, &last), 0);
    EXPECT_EQ(first.x, 640);
    EXPECT_EQ(last.y, 200);
    EXPECT_EQ(hit_objectoutline(px(670), 240, 2, &r1, &r2, 0, &first, &last), 0);
    EXPECT_EQ(hit_objectoutline(px(670), 280, 2, &r1, &r2, 0, &first, &last), 1);
    EXPECT_EQ(r1.x, 700);
    EXPECT_EQ(r2.x, 640);
    cur_area = -1;

    // An outline arc is tried as its two chords through the centre.
    sectfix_enter(p.a.file);
    ASSERT_EQ(ret_endpnts(0, &first, &last), 0);
    EXPECT_EQ(hit_objectoutline(px(400), 175, 0, &r1, &r2, 0, &first, &last), 1);
    EXPECT_EQ(r1.y, 250);
    EXPECT_EQ(r2.y, 100);
    EXPECT_EQ(hit_objectoutline(px(403), 252, 0, &r1, &r2, 1, &first, &last), 1);
    EXPECT_EQ(r1.y, 250);
    EXPECT_EQ(sectfix_messages(), "");
}

TEST(Pick, PointListTests)
{
    unit_view();
    selectboxsize = 3;
    pick_tol = 1.0;
    const std::vector<pnt> sq = square(100, 100, 300, 300);
    EXPECT_EQ(hit_pointlist(px(200), 200, sq.data(), 4, 1), 1);  // inside, closed
    EXPECT_EQ(hit_pointlist(px(200), 200, sq.data(), 4, 0), 0);  // inside, open
    EXPECT_EQ(hit_pointlist(px(100), 200, sq.data(), 4, 1), 1);  // the closing edge
    EXPECT_EQ(hit_pointlist(px(100), 200, sq.data(), 4, 0), 0);  // no closing edge when open
    EXPECT_EQ(hit_pointlist(px(305), 305, sq.data(), 4, 0), 1);  // near a vertex
    EXPECT_EQ(hit_pointlist(px(200), 200, sq.data(), 0, 1), 0);
    EXPECT_EQ(hit_pointlist(px(105), 95, sq.data(), 1, 1), 1);
    pnt lo = {0, 0}, hi = {10, 10}, a = {-5, 5}, b = {-3, 5}, c = {-5, 5}, d = {20, 5};
    EXPECT_EQ(seg_inbox(&a, &b, &lo, &hi, 1), 0);  // ends short of the box and its tolerance
    EXPECT_EQ(seg_inbox(&c, &d, &lo, &hi, 0), 1);  // crosses it
    EXPECT_EQ(pnt_inbox(10, 10, 0, 0, 10, 10), 1);
    EXPECT_EQ(pnt_inbox(10.5, 10, 0, 0, 10, 10), 0);
}
