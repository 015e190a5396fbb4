// The snap points a pick finds among help lines are those of the list that
// was once built whole after every change: every line crossed with every
// section edge and with every other line, then each line's ends, each new
// point at the head. That list is built here the same way, beside random
// lines, and a table of picks asks both.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "model/arcs.h"
#include "model/inside.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/scale.h"
#include "tests/support/sectfixture.h"
#include "tests/support/undo_fixture.h"
#include "view/helplines.h"

namespace {

// The whole list, newest first, as every rebuild (all lines) or every added
// line (the newest only) once put it together.
struct OLDLIST {
    std::vector<HLPPNT> pnts;

    void build(bool newest)
    {
        if (!newest) pnts.clear();
        if (!helpline_list) return;
        std::vector<const HLPNODE *> considered;
        for (const HLPNODE *h = helpline_list; h; h = newest ? nullptr : h->next) considered.push_back(h);
        std::vector<HLPPNT> made;
        auto add = [&](int16_t s, pnt p) { made.push_back({s, p}); };
        SECREC rec;
        for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
            if (!enter_sect(0, rec.file)) continue;
            pnt buf[200];
            int n = 0;
            SHPREC r;
            int head = f_ret_head(SHP_OUTLINE);
            if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
                do {
                    buf[n++] = pnt{r.x, r.y};
                } while (n < 200 && f_next_rec(SHP_OUTLINE, &r) != -1);
            }
            for (int i = 0; n >= 2 && i < n;) {
                if (is_arcmarker(buf[i].x)) {
                    i++;
                    continue;
                }
                if (is_arcmarker(buf[(i + 1) % n].x)) {
                    const pnt &st = buf[i], &mk = buf[(i + 1) % n], &ce = buf[(i + 2) % n], &en = buf[(i + 3) % n];
                    for (const HLPNODE *h : considered) {
                        pnt a{0, 0}, b{0, 0};
                        if (!ma_arccross(&a, &h->p1, &h->p2, &st, &ce, &en, &mk)) continue;
                        add(rec.index, a);
                        if (ma_arccross(&b, &h->p2, &h->p1, &st, &ce, &en, &mk) && !ma_ptequal(&a, &b)) add(rec.index, b);
                    }
                    i += 3;
                } else {
                    for (const HLPNODE *h : considered) {
                        pnt hit{0, 0};
                        if (ma_dcross(&hit, &buf[i], &buf[(i + 1) % n], &h->p1, &h->p2) == 1) add(rec.index, hit);
                    }
                    i++;
                }
            }
            int objs[SHP_MAXOBJECTS];
            pnt pts[SHP_MAXOBJPOINTS];
            int count = shp_polylist(SHP_AREAS, objs);
            for (int k = 0; k < count; k++) {
                int m = shp_getpoly(SHP_AREAS, pts, objs[k]);
                auto seg = [&](const pnt &a, const pnt &b) {
                    for (const HLPNODE *h : considered) {
                        pnt hit{0, 0};
                        if (ma_dcross(&hit, &a, &b, &h->p1, &h->p2) == 1) add(rec.index, hit);
                    }
                };
                for (int i = 0; i + 1 < m; i++) seg(pts[i], pts[i + 1]);
                if (m > 2 && shp_isnotpolyline(SHP_AREAS, objs[k])) seg(pts[m - 1], pts[0]);
            }
            leave_sect(0);
        }
        for (const HLPNODE *h : considered)
            for (const HLPNODE *o = helpline_list; o; o = o->next) {
                pnt hit{0, 0};
                if (o->id != h->id && ma_dcross(&hit, &h->p1, &h->p2, &o->p1, &o->p2) == 1) add(-1, hit);
            }
        for (const HLPNODE *h : considered) {
            add(-1, h->p1);
            add(-1, h->p2);
        }
        std::vector<HLPPNT> out(made.rbegin(), made.rend());
        out.insert(out.end(), pnts.begin(), pnts.end());
        pnts = out;
    }

    int find(pnt min, pnt max, pnt *out, int mode, int16_t section) const
    {
        for (const HLPPNT &s : pnts) {
            int own = s.section == section || s.section == -1;
            if (own != (mode == 1)) continue;
            if (min.x <= s.p.x && s.p.x <= max.x && min.y <= s.p.y && s.p.y <= max.y) {
                *out = s.p;
                return 1;
            }
        }
        return 0;
    }
};

bool same_pnt(pnt a, pnt b) { return memcmp(&a, &b, sizeof a) == 0; }

class HelplineSnaps : public UndoTest {
protected:
    std::vector<int16_t> sections;
    void SetUp() override
    {
        proj = undo_test_project("helpsnaps");
        show_helplines = 1;
        pick_tol = 1.0;
        // Squares with items, a half disc, a square turned a little.
        for (int k = 0; k < 4; k++) {
            double x = 1000 + 2500 * k, y = 1500 + 1200 * k;
            char name[16];
            snprintf(name, sizeof name, "S%d", k);
            sections.push_back(sectfix_addsection(name, '0', {{x, y}, {x + 2000, y}, {x + 2000, y + 1500}, {x, y + 1500}}).index);
            sectfix_addobject(SHP_AREAS, {{x + 200, y + 200}, {x + 900, y + 300}, {x + 600, y + 1100}}, 17, -2.0);
            sectfix_addobject(SHP_AREAS, {{x + 1000, y + 200}, {x + 1900, y + 1400}}, 2, -3.0);
        }
        sections.push_back(sectfix_addsection("DISC", '0', {{6000, 800}, {9000, 800}, {-2.0, 3.0}, {7500, 800}}).index);
        sections.push_back(
            sectfix_addsection("TURNED", '0', {{11000, 6000}, {12999.7, 6031.4}, {12968.3, 8031.2}, {10968.6, 7999.8}}).index);
        sectfix_enter("FILE00");
    }

    // A line across the drawing through p at angle a, newest first.
    void add_line(int id, pnt p, double a)
    {
        pnt end, start;
        ma_rayend(&p, a, &end);
        ma_rayend(&p, a + 180.0, &start);
        helpline_list = new HLPNODE{id, start, end, helpline_list};
    }

    // Random lines, parallel families, one line laid twice from two of its
    // points, lines along section edges and lines through corners.
    void random_lines(std::mt19937 &rng, int n)
    {
        std::uniform_real_distribution<double> x(0, 15000), y(0, 10000), a(0, 360);
        int id = 0;
        for (int k = 0; k < n; k++) add_line(id++, {x(rng), y(rng)}, a(rng));
        for (int k = 0; k < 6; k++) add_line(id++, {x(rng), y(rng)}, 30.0);
        for (int k = 0; k < 4; k++) add_line(id++, {x(rng), y(rng)}, 0.0);
        for (int k = 0; k < 4; k++) add_line(id++, {x(rng), y(rng)}, 90.0);
        pnt p{3000, 2000};
        add_line(id++, p, 37.0);
        pnt q;
        ma_polarpnt(&q, &p, 1234.5, 37.0);
        add_line(id++, q, 37.0);
        pnt e1{11000, 6000}, e2{12999.7, 6031.4};
        add_line(id++, e1, ma_angle(&e1, &e2));
        add_line(id++, e2, ma_angle(&e1, &e2));
        add_line(id++, {1000, 1500}, 45.0);
        add_line(id++, {7500, 800}, 90.0);
        // Nearly level and nearly plumb lines, whose crossings the geometry
        // computes along level or plumb, and lines of about no length.
        for (int k = 0; k < 4; k++) add_line(id++, {x(rng), y(rng)}, 0.3 * (k + 1));
        for (int k = 0; k < 4; k++) add_line(id++, {x(rng), y(rng)}, 90.0 - 0.2 * (k + 1));
        helpline_list = new HLPNODE{id++, {14999.8, 5000.0}, {15000.0, 5000.3}, helpline_list};
        helpline_list = new HLPNODE{id++, {2500, 1500}, {2500.4, 1500.1}, helpline_list};
    }

    void picks_on_random_lines(int seed);

    // Boxes about every point of the list and about random points, in both
    // modes for every section: each finds what the whole list finds.
    void compare_picks(const OLDLIST &old, std::mt19937 &rng, const char *when)
    {
        SCOPED_TRACE(when);
        std::vector<HLPPNT> listed = helpline_snaplist();
        ASSERT_EQ(listed.size(), old.pnts.size());
        for (size_t i = 0; i < listed.size(); i++) {
            ASSERT_EQ(listed[i].section, old.pnts[i].section) << i;
            ASSERT_TRUE(same_pnt(listed[i].p, old.pnts[i].p)) << i;
        }
        std::uniform_real_distribution<double> half(0.0, 3.0), x(0, 15000), y(0, 10000);
        std::vector<pnt> centres;
        for (size_t i = 0; i < old.pnts.size(); i += 1 + old.pnts.size() / 400) centres.push_back(old.pnts[i].p);
        for (int k = 0; k < 200; k++) centres.push_back({x(rng), y(rng)});
        std::vector<int16_t> asked = sections;
        asked.push_back(0);
        int hits = 0;
        for (const pnt &c : centres) {
            double w = half(rng), h = half(rng);
            pnt min{c.x - w, c.y - h}, max{c.x + w, c.y + h};
            for (int mode = 0; mode <= 1; mode++)
                for (int16_t s : asked) {
                    pnt want{0, 0}, got{0, 0};
                    int a = old.find(min, max, &want, mode, s);
                    int b = find_helplinepnt(&min, &max, &got, mode, s);
                    ASSERT_EQ(b, a) << "box about " << c.x << "," << c.y << " mode " << mode << " section " << s << " want " << want.x << "," << want.y << " w " << w << " h " << h;
                    if (a) {
                        hits++;
                        ASSERT_TRUE(same_pnt(got, want)) << "box about " << c.x << "," << c.y << " mode " << mode;
                    }
                }
        }
        EXPECT_GT(hits, 100);
    }
};

}  // namespace

TEST_F(HelplineSnaps, PicksFindWhatTheWholeListFound)
{
    for (int seed = 7; seed < 10; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        free_helplines();
        picks_on_random_lines(seed);
        if (HasFatalFailure()) return;
    }
}

void HelplineSnaps::picks_on_random_lines(int seed)
{
    std::mt19937 rng(seed);
    OLDLIST old;
    random_lines(rng, 60);
    calc_helplinepnts(0);
    old.build(false);
    compare_picks(old, rng, "after a rebuild");

    // Lines added one by one only add their own points.
    for (int k = 0; k < 4; k++) {
        std::uniform_real_distribution<double> x(0, 15000), y(0, 10000), a(0, 360);
        ASSERT_EQ(add_helpline({x(rng), y(rng)}, a(rng)), 1);
        old.build(true);
    }
    ASSERT_EQ(add_helpline({3000, 2000}, 37.0), 1);
    old.build(true);
    compare_picks(old, rng, "after lines were added");

    // A section changed: all is built again, with the tolerance of a new scale.
    double late = 500 + 100 * seed;
    sectfix_addsection("LATE", '0', {{late, 8000}, {late + 2000, 8000}, {late + 2000, 9500}, {late, 9500}});
    sectfix_enter("FILE00");
    pick_tol = 2.5;
    calc_helplinepnts(0);
    old.build(false);
    pick_tol = 1.0;
    sections.push_back((int16_t)(sec_count() - 1));
    // Picked before the next rebuild: the points are those of the rebuild.
    compare_picks(old, rng, "after a rebuild at another scale");
}
