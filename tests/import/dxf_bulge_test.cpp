/*
 * Checks the arcs made from polyline bulges against those ezdxf computes for the same chords. Each
 * chord is written twice, as a two-vertex LWPOLYLINE for dxf_read and as a line of numbers for a
 * Python script. The resulting list and the script's output are then walked side by side, so both
 * must keep the order of the chords. Without ezdxf the test is skipped.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "tests/import/dxf_testutil.h"

namespace {

struct Chord {
    double x1, y1, x2, y2, b;
};

// Distance between two directions in degrees, 0 to 180, so that angles on either side of zero
// compare as near: 359 and 1 give 358, then -2, then 2.
double angle_diff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d < -180.0) d += 360.0;
    if (d > 180.0) d -= 360.0;
    return std::fabs(d);
}

// Our arcs, turned back into the DXF plane, are the arcs ezdxf makes of the
// same bulges: the centre mirrored through the origin and scaled, the angles
// and the counter-clockwise run unchanged.
TEST(DxfBulge, ArcsAgreeWithEzdxf)
{
    std::string py = ezdxf_python();
    if (py.empty()) GTEST_SKIP() << "skipped: needs python3-ezdxf";

    std::vector<Chord> chords = {{0, 0, 2, 0, 1},   {2, 0, 4, 0, -0.5}, {0, 0, 0, 5, 1},     {0, 0, 3, 4, -1},
                                 {1, 1, 1, 1.5, 3}, {5, 5, -5, 5, -7},  {0, 0, 10, 0, 0.01}, {0, 0, 10, 0, -0.01}};
    // A fixed seed gives the same chords on every run. The top 24 bits divided by 2^24 give a
    // number from 0 up to but not including 1.
    uint32_t seed = 2024;
    auto rnd = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    while (chords.size() < 400) {
        Chord c{rnd() * 1000, rnd() * 1000, rnd() * 1000, rnd() * 1000, (rnd() - 0.5) * 8};
        // A bulge of 0 is a straight segment and would give no arc to compare.
        if (c.b == 0.0) continue;
        chords.push_back(c);
    }

    std::string dxf = "  0\nSECTION\n  2\nENTITIES\n";
    std::ostringstream ref;
    // 17 digits carry a double through text unchanged, so both sides start from equal numbers.
    ref.precision(17);
    for (const Chord &c : chords) {
        std::ostringstream e;
        e.precision(17);
        e << "  0\nLWPOLYLINE\n 10\n" << c.x1 << "\n 20\n" << c.y1 << "\n 42\n" << c.b << "\n 10\n" << c.x2
          << "\n 20\n" << c.y2 << "\n";
        dxf += e.str();
        ref << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2 << " " << c.b << "\n";
    }
    dxf += "  0\nENDSEC\n";
    std::string in = dxf_writetemp("bulges_in.txt", ref.str());
    std::string out = in + ".out";
    std::string cmd = py + " " + PLNR_SOURCE_DIR + "/tests/scripts/dxf_bulge_ref.py " + in + " " + out;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    DXFTESTSET set;
    set.dpsqr = 12.5;
    set.import_scale = 0.25;  // 50 world units per drawing inch
    dxf_setup(set);
    const double k = 50.0;
    ASSERT_EQ(dxf_read(dxf_writetemp("bulges.dxf", dxf), 1, nullptr), 1);

    std::ifstream want(out);
    const DXFENT *e = dxf_list.head;
    for (size_t i = 0; i < chords.size(); i++, e = e->next) {
        SCOPED_TRACE(i);
        ASSERT_NE(e, nullptr);
        double cx, cy, a1, a2, r;
        ASSERT_TRUE(want >> cx >> cy >> a1 >> a2 >> r);
        ASSERT_EQ(e->type, DXF_ARC);
        // The tolerance grows with the radius, because a flat arc has its centre far away: bulge
        // 0.01 on a chord of 10 has a radius of about 250.
        double tol = 1e-7 * k * (1.0 + r);
        EXPECT_NEAR(e->x1, -cx * k, tol);
        EXPECT_NEAR(e->y1, -cy * k, tol);
        EXPECT_NEAR(e->x2, r * k, tol);
        EXPECT_LT(angle_diff(e->angle1, a1), 1e-6);
        EXPECT_LT(angle_diff(e->angle2, a2), 1e-6);
    }
    EXPECT_EQ(e, nullptr);
    free_dxflist();
}

}  // namespace
