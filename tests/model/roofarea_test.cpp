// Roof area by strips: the polygon list of a section (outline, children,
// cut-out openings, rectangles summed aside) and the strip measurement,
// checked on small sections and against an independent polygon library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/roofarea.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

const int16_t SKYLIGHT = 20;  // standard item, cut from the roof
const int16_t DRAIN = 2;      // not a polygon
const int16_t USERVENT = 1000;

// A new project with 100 drawing units to the foot and the item tables of
// a fresh program folder, with one user-defined item that is cut from the
// roof written to "PLNR.MAT" and read back.
void fresh_project(const char *tag)
{
    sectfix_newproject(tag);
    dpsqr = 100.0;
    pick_tol = 8.0;
    free_plnrmat();
    free_stditems();
    init_stditems();
    readin_plnrmat();
    ITEMDEF *u = (ITEMDEF *)calloc(1, sizeof(ITEMDEF));
    u->id = USERVENT;
    snprintf(u->name, sizeof u->name, "Vent Box");
    snprintf(u->abbrev, sizeof u->abbrev, "VB");
    u->geom = ITEMGEOM_POLYGON_SUBTRACT;
    ITEMDEF **end = &userdefitem_list;
    while (*end) end = &(*end)->next;
    *end = u;
    ASSERT_EQ(write_plnrmat(), 1);
    free_plnrmat();
    ASSERT_EQ(readin_plnrmat(), 1);
    ITEMDEF def;
    ASSERT_EQ(find_itemdef(USERVENT, &def), 1);
    ASSERT_EQ(def.geom, ITEMGEOM_POLYGON_SUBTRACT);
}

std::vector<pnt> box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

struct MEASURE {
    int ok = 0, result = 0, nodes = 0;
    double rect = -1, sqft = -1;
};

// Both calls on the current section, as the report makes them.
MEASURE measure()
{
    MEASURE m;
    ROOFPOLY *list = area_getroofpnts(&m.ok, &m.rect);
    for (ROOFPOLY *p = list; p; p = p->next) m.nodes++;
    m.result = area_roof(list, &m.sqft);
    free_roofpnts(list);
    return m;
}

struct OBJ {
    std::vector<pnt> pts;
    int16_t type;
};

struct CASE {
    const char *name;
    std::vector<pnt> outline;
    std::vector<std::vector<pnt>> children;
    std::vector<OBJ> objects;
    double sqft, rect, tol;
    int nodes;
};

// A 10 ft square from (100, 100).
const std::vector<pnt> SQUARE = box(100, 100, 1100, 1100);
// Half disc of radius 5 ft below the chord y = 700 (the arc turns through
// y = 200), closed by the chord.
const std::vector<pnt> HALFDISC = {{1200, 700}, {-2.0, 3.0}, {700, 700}, {200, 700}};
// A diamond from y = 100 to 246 with its side corners at y = 128: strip
// centres at 112.5, 137.5 ... and the thin last strip [225, 246] at 235.5.
// Every corner lies more than the pick tolerance off every centre line.
const std::vector<pnt> DIAMOND = {{500, 100}, {900, 128}, {500, 246}, {100, 128}};

// Width of a convex outline on the line y, found edge by edge.
double convex_width(const std::vector<pnt> &o, double y)
{
    double lo = INFINITY, hi = -INFINITY;
    for (size_t i = 0; i < o.size(); i++) {
        pnt a = o[i], b = o[(i + 1) % o.size()];
        if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
        double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    return hi > lo ? hi - lo : 0.0;
}

// The strip sum of a convex outline with strips from its lowest point, in
// square feet at 100 units to the foot.
double strips_from_ymin(const std::vector<pnt> &o, double ymin, double ymax)
{
    double sum = 0;
    for (double y = ymin; y < ymax; y += 25) {
        double t = std::min(25.0, ymax - y);
        sum += convex_width(o, y + t / 2) * t;
    }
    return sum / 1e4;
}

// The strip sum of HALFDISC with its crossings exact: on each centre line
// the circle's chord.
double halfdisc_strips()
{
    double sum = 0;
    for (double y = 212.5; y < 700; y += 25) sum += 2 * std::sqrt(500.0 * 500.0 - (700 - y) * (700 - y)) * 25;
    return sum / 1e4;
}

}  // namespace

TEST(RoofArea, PartCases)
{
    ensure_gui_app();
    const std::vector<pnt> tri = {{300, 300}, {700, 300}, {300, 700}}; // 8 sq ft
    // The strips meet the triangle's corners on their edges: exact.
    const double tip = 1e-9;
    const std::vector<CASE> cases = {
        {"plain square", SQUARE, {}, {}, 100, 0, 1e-9, 1},
        {"square with a 2 ft child", SQUARE, {box(400, 400, 600, 600)}, {}, 96, 0, 1e-9, 2},
        {"rectangular opening summed aside", SQUARE, {}, {{box(300, 300, 400, 500), SKYLIGHT}}, 100, 2, 1e-9, 1},
        {"triangular opening cut", SQUARE, {}, {{tri, SKYLIGHT}}, 92, 0, tip, 2},
        {"user item cut like a standard one", SQUARE, {}, {{tri, USERVENT}, {box(700, 700, 800, 800), USERVENT}}, 92,
         1, tip, 2},
        {"drain and open objects skipped", SQUARE, {}, {{{{500, 500}}, DRAIN}, {tri, 4}}, 100, 0, 1e-9, 1},
        {"first strip from ymin", DIAMOND, {}, {}, strips_from_ymin(DIAMOND, 100, 246), 0, 1e-9, 1},
        {"half-circle edge", HALFDISC, {}, {}, M_PI * 25 / 2, 0, 0.05, 1},
        {"half-circle edge, its strips", HALFDISC, {}, {}, halfdisc_strips(), 0, 0.01, 1},
    };
    for (const CASE &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_project("roofarea-cases");
        SECREC sec = sectfix_addsection("ROOF", '0', c.outline);
        for (const auto &child : c.children) sectfix_addsection("CHILD", '1', child);
        sectfix_enter(sec.file);
        for (const OBJ &o : c.objects) sectfix_addobject(2, o.pts, o.type, -2.0);
        MEASURE m = measure();
        EXPECT_EQ(m.ok, 1);
        EXPECT_EQ(m.result, 1);
        EXPECT_EQ(m.nodes, c.nodes);
        EXPECT_NEAR(m.rect, c.rect, 1e-9);
        EXPECT_NEAR(m.sqft, c.sqft, c.tol);
        EXPECT_EQ(sectfix_messages(), "");
        EXPECT_STREQ(cur_section, sec.file);
    }
}

TEST(RoofArea, OnlyDirectChildrenAreCut)
{
    ensure_gui_app();
    fresh_project("roofarea-grandchild");
    SECREC sec = sectfix_addsection("ROOF", '0', SQUARE);
    SECREC child = sectfix_addsection("CHILD", '1', box(200, 200, 600, 600));
    sectfix_addsection("GRANDCHILD", '1', box(300, 300, 400, 400));
    SECREC rec;
    ASSERT_EQ(find_sect(child.file, &rec, 1), 1);
    ASSERT_NE(rec.child, -1) << "the fixture must nest the third section in the second";
    sectfix_enter(sec.file);
    MEASURE m = measure();
    EXPECT_EQ(m.nodes, 2);
    EXPECT_NEAR(m.sqft, 84, 1e-9);
}

TEST(RoofArea, FailuresAndEmptyList)
{
    ensure_gui_app();
    fresh_project("roofarea-fail");
    SECREC sec = sectfix_addsection("ROOF", '0', SQUARE);
    sectfix_addsection("CHILD", '1', box(400, 400, 600, 600));
    sectfix_enter(sec.file);
    sectfix_addobject(2, {{300, 300}, {700, 300}, {300, 700}}, SKYLIGHT, -2.0);

    double sqft = -1;
    EXPECT_EQ(area_roof(nullptr, &sqft), 1);
    EXPECT_EQ(sqft, 0.0);

    int ok = -1;
    double rect = -1;
    ROOFPOLY *list = area_getroofpnts(&ok, &rect);
    ASSERT_TRUE(list);
    dpsqr = 0.0;
    EXPECT_EQ(area_roof(list, &sqft), 0);
    EXPECT_EQ(sqft, 0.0);
    EXPECT_EQ(sectfix_messages(), "ERROR(area_roof): Divide By Zero.\n");
    dpsqr = 100.0;

    // Each failing allocation of the list: the message, ok 0, and a list
    // that frees cleanly (the sanitizer build checks the freeing).
    const char *nomem = "ERROR(area_getroofpnts): Could not allocate memory!\n";
    for (int left = 0; left < 6; left++) {
        SCOPED_TRACE(left);
        td_msgbox_clear();
        roofarea_allocs_left = left;
        int pok = -1;
        double prect = -1;
        ROOFPOLY *part = area_getroofpnts(&pok, &prect);
        roofarea_allocs_left = -1;
        EXPECT_EQ(pok, 0);
        EXPECT_EQ(sectfix_messages(), nomem);
        EXPECT_EQ(part != nullptr, left >= 2);
        EXPECT_STREQ(cur_section, sec.file);
        free_roofpnts(part);
    }
    for (int left = 0; left < 2; left++) {
        td_msgbox_clear();
        roofarea_allocs_left = left;
        sqft = -1;
        EXPECT_EQ(area_roof(list, &sqft), 0);
        roofarea_allocs_left = -1;
        EXPECT_EQ(sqft, 0.0);
        EXPECT_EQ(sectfix_messages(), "ERROR(area_roof): Could not allocate memory!\n");
    }
    // The child overlaps half of the triangle: 100 - 8 - 4 + 2.
    EXPECT_EQ(area_roof(list, &sqft), 1);
    EXPECT_NEAR(sqft, 90, 1e-9);
    free_roofpnts(list);
}

TEST(RoofArea, BadExtentsAreRefused)
{
    ensure_gui_app();
    const double bad[] = {INFINITY, NAN, 1e300};
    for (double ymax : bad) {
        SCOPED_TRACE(ymax);
        fresh_project("roofarea-extents");
        SECREC sec = sectfix_addsection("ROOF", '0', SQUARE);
        sec.ymax = ymax;
        s_put_rec(sec.index, &sec);
        int ok = 0;
        double rect = 0, sqft = -1;
        ROOFPOLY *list = area_getroofpnts(&ok, &rect);
        EXPECT_EQ(area_roof(list, &sqft), 0);
        EXPECT_EQ(sqft, 0.0);
        EXPECT_EQ(sectfix_messages(), "ERROR(area_roof): Bad section extents.\n");
        free_roofpnts(list);
    }
}

namespace {

// One generated section: its outline entries for the store and the same
// outline with the arc as a fine polyline for the reference library.
struct GENSECT {
    std::vector<pnt> outline, fine;
    std::vector<std::vector<pnt>> holes;
    double arc_r = 0;   // radius of the half disc, 0 for none
    size_t arc_pts = 0; // the arc's points at the start of fine
};

// A star-shaped polygon about c: k corners at sorted random angles.
std::vector<pnt> star(std::mt19937 &rng, pnt c, int k, double rmin, double rmax)
{
    std::uniform_real_distribution<double> ang(0, 2 * M_PI), rad(rmin, rmax);
    std::vector<double> a(k);
    for (double &t : a) t = ang(rng);
    std::sort(a.begin(), a.end());
    std::vector<pnt> o;
    for (double t : a) {
        double r = rad(rng);
        o.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    return o;
}

GENSECT generate(std::mt19937 &rng, pnt c)
{
    GENSECT g;
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng) < 0.5) {
        g.outline = star(rng, c, 5 + (int)(u(rng) * 20), 600, 1000);
        g.fine = g.outline;
    } else {
        // A half disc below the chord (the arc turns through c.y - r), and
        // above it a polyline with x rising.
        double r = 300 + 600 * u(rng);
        g.outline = {{c.x + r, c.y}, {-2.0, 3.0}, {c.x, c.y}, {c.x - r, c.y}};
        g.arc_r = r;
        g.arc_pts = 2001;
        for (int i = 0; i <= 2000; i++) {
            double t = M_PI * i / 2000;
            g.fine.push_back({c.x + r * std::cos(t), c.y - r * std::sin(t)});
        }
        int k = 1 + (int)(u(rng) * 8);
        std::vector<pnt> top = {{c.x - r, c.y + 100 + 800 * u(rng)}};
        for (int i = 1; i <= k; i++) top.push_back({c.x - r + 2 * r * i / (k + 1), c.y + 100 + 800 * u(rng)});
        top.push_back({c.x + r, c.y + 100 + 800 * u(rng)});
        for (const pnt &p : top) g.outline.push_back(p);
        for (const pnt &p : top) g.fine.push_back(p);
    }
    int holes = (int)(u(rng) * 5);
    for (int h = 0; h < holes; h++) {
        pnt hc = {c.x + 800 * (u(rng) - 0.5), c.y + 800 * (u(rng) - 0.5)};
        g.holes.push_back(star(rng, hc, 3 + (int)(u(rng) * 4), 50, 300));
    }
    return g;
}

// The strip error bound in square feet. Inside a strip the width is linear
// except where a corner lies; a corner's two edges change the width there
// by at most their x extent within one strip, min(|dx|, h |dx / dy|), and
// the strip's centre line misses at most h times that; so 2 h sum over
// all edges of min(|dx|, h |dx / dy|). A half disc of radius
// r is curved in every strip: in its lowest strip the width grows by at
// most 2 sqrt(2 r h), and the midpoint misses the others by at most
// h^3 / 24 times the width's curvature, which sums to below h^2 sqrt(r / h).
double strip_bound(const GENSECT &g)
{
    const double h = 25;
    double sum = 0;
    auto edges = [&](const std::vector<pnt> &o, size_t skip) {
        for (size_t i = skip; i < o.size(); i++) {
            pnt a = o[i], b = o[(i + 1) % o.size()];
            double dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
            sum += dy > 0 ? std::min(dx, h * dx / dy) : dx;
        }
    };
    edges(g.fine, g.arc_pts ? g.arc_pts - 1 : 0);
    for (const auto &hole : g.holes) edges(hole, 0);
    double arc = g.arc_r > 0 ? 4 * h * std::sqrt(2 * g.arc_r * h) + h * h * std::sqrt(g.arc_r / h) : 0;
    return (2 * h * sum + arc) / 1e4;
}

// Area of a simple polygon in square feet (shoelace formula).
double shoelace_sqft(const std::vector<pnt> &o)
{
    double a = 0;
    for (size_t i = 0; i < o.size(); i++) {
        const pnt &p = o[i], &q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2 / 1e4;
}

void put_ring(std::ostream &out, const char *what, const std::vector<pnt> &o)
{
    out << what << ' ' << o.size();
    char buf[64];
    for (const pnt &p : o) {
        snprintf(buf, sizeof buf, " %.17g %.17g", p.x, p.y);
        out << buf;
    }
    out << '\n';
}

// Area in square feet of each outline less the union of its holes, by the
// polygon library.
std::vector<double> reference_areas(const std::string &dir, const std::vector<GENSECT> &gens)
{
    std::string in = dir + "/sections.txt", script = dir + "/areas.py";
    {
        std::ofstream o(in);
        for (const GENSECT &g : gens) {
            o << "section\n";
            put_ring(o, "outer", g.fine);
            for (const auto &h : g.holes) put_ring(o, "hole", h);
        }
        std::ofstream s(script);
        s << "import sys\n"
             "from shapely.geometry import Polygon\n"
             "from shapely.ops import unary_union\n"
             "def ring(f):\n"
             "    v = [float(x) for x in f[2:]]\n"
             "    return Polygon(list(zip(v[0::2], v[1::2])))\n"
             "secs = []\n"
             "for line in open(sys.argv[1]):\n"
             "    f = line.split()\n"
             "    if f[0] == 'section': secs.append([None, []])\n"
             "    elif f[0] == 'outer': secs[-1][0] = ring(f)\n"
             "    else: secs[-1][1].append(ring(f))\n"
             "for outer, holes in secs:\n"
             "    holes = unary_union([h.buffer(0) for h in holes])\n"
             "    print('%.10f' % (outer.difference(holes).area / 1e4))\n";
    }
    std::vector<double> areas;
    std::string cmd = "/usr/bin/python3 " + script + " " + in;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return areas;
    double a;
    while (fscanf(p, "%lf", &a) == 1) areas.push_back(a);
    if (pclose(p) != 0) areas.clear();
    return areas;
}

}  // namespace

TEST(RoofArea, AgreesWithPolygonLibrary)
{
    ensure_gui_app();
    std::mt19937 rng(20261214);
    std::vector<GENSECT> gens;
    std::vector<double> ours;
    const int per_project = 150, projects = 2;
    for (int pj = 0; pj < projects; pj++) {
        fresh_project("roofarea-library");
        for (int i = 0; i < per_project; i++) {
            // Apart from each other, so that none encloses another.
            pnt c = {2000.0 + 2500.0 * (i % 15), 2000.0 + 2500.0 * (i / 15)};
            GENSECT g = generate(rng, c);
            sectfix_addsection("GEN", '0', g.outline);
            for (const auto &h : g.holes) sectfix_addobject(2, h, SKYLIGHT, -2.0);
            MEASURE m = measure();
            ASSERT_EQ(m.ok, 1);
            ASSERT_EQ(m.result, 1);
            ASSERT_EQ(m.rect, 0.0);
            ASSERT_EQ(m.nodes, 1 + (int)g.holes.size());
            gens.push_back(g);
            ours.push_back(m.sqft);
        }
        EXPECT_EQ(sectfix_messages(), "");
    }
    if (system("/usr/bin/python3 -c 'import shapely' 2>/dev/null") != 0) GTEST_SKIP() << "skipped: needs python3-shapely";
    std::vector<double> ref = reference_areas(test_tempdir("roofarea-shapely"), gens);
    ASSERT_EQ(ref.size(), gens.size());
    double worst = 0;
    std::vector<double> share;
    for (size_t i = 0; i < gens.size(); i++) {
        double bound = strip_bound(gens[i]);
        share.push_back(bound / shoelace_sqft(gens[i].fine));
        EXPECT_NEAR(ours[i], ref[i], bound) << "section " << i;
        worst = std::max(worst, std::fabs(ours[i] - ref[i]) / bound);
    }
    // The bound is a small part of a usual section, or it would prove
    // nothing (thin generated sections with large holes have wider ones).
    std::sort(share.begin(), share.end());
    double median = share[share.size() / 2];
    EXPECT_LT(median, 0.1);
    printf("worst error %.3f of the bound; median bound %.3f of the section\n", worst, median);
}

namespace {

// The strip sum of a polygon with every crossing exact: on each strip's
// centre line the edges with exactly one end above it, their crossings
// sorted and taken in pairs. Square feet at 100 units to the foot.
double exact_strip_sum(const std::vector<pnt> &o)
{
    double ymin = INFINITY, ymax = -INFINITY;
    for (const pnt &p : o) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    double sum = 0;
    for (double y = ymin; y < ymax; y += 25) {
        double t = std::min(25.0, ymax - y), yc = y + t / 2;
        std::vector<double> xs;
        for (size_t i = 0; i < o.size(); i++) {
            pnt a = o[i], b = o[(i + 1) % o.size()];
            if ((a.y > yc) != (b.y > yc)) xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) sum += (xs[i + 1] - xs[i]) * t;
    }
    return sum / 1e4;
}

}  // namespace

// Sections of 10 to 20 ft with nearly level edges (corners within the pick
// tolerance of a neighbour's y, and of strip centre lines): the strips are
// measured between exact crossings, so the area is the exact strip sum, and
// near the polygon's own area. The seven-corner section is a digitised one.
TEST(RoofArea, NearlyLevelEdgesGiveTheExactStripSum)
{
    ensure_gui_app();
    fresh_project("roofarea-nearlylevel");
    const std::vector<pnt> seven = {{2324.9, 1646.1}, {1273.9, 2179.3}, {1081.4, 2171.6}, {524.4, 1534.2},
                                    {1064.3, 1150.9}, {1401.2, 851.3},  {2220.7, 1217.9}};
    sectfix_addsection("SEVEN", '0', seven);
    MEASURE m = measure();
    EXPECT_NEAR(m.sqft, 140.23, 0.01);
    EXPECT_NEAR(m.sqft, exact_strip_sum(seven), 0.01);
    EXPECT_NEAR(m.sqft, shoelace_sqft(seven), 0.05);

    std::mt19937 rng(2026130);
    std::uniform_real_distribution<double> u(0, 1);
    int over = 0;
    for (int i = 0; i < 300; i++) {
        if (i % 100 == 0) fresh_project("roofarea-nearlylevel");
        pnt c = {3000.0 + 2500.0 * (i % 10), 3000.0 + 2500.0 * (i / 10 % 10)};
        int corners = 5 + (int)(u(rng) * 12);
        std::vector<double> ang(corners);
        for (double &a : ang) a = u(rng) * 2 * M_PI;
        std::sort(ang.begin(), ang.end());
        double size = 500 + 500 * u(rng);
        std::vector<pnt> o;
        for (double a : ang) {
            double r = size * (0.6 + 0.4 * u(rng));
            pnt p = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
            if (!o.empty() && u(rng) < 0.4) p.y = o.back().y + (u(rng) * 2 - 1) * pick_tol;
            o.push_back(p);
        }
        sectfix_addsection("GEN", '0', o);
        MEASURE g = measure();
        ASSERT_EQ(g.result, 1);
        EXPECT_NEAR(g.sqft, exact_strip_sum(o), 0.01) << "section " << i;
        over += std::fabs(g.sqft - exact_strip_sum(o)) > 0.01;
    }
    EXPECT_EQ(over, 0);
    EXPECT_EQ(sectfix_messages(), "");
}
