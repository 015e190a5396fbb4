/*
 * Checks the conversions between world units and device pixels, the fitting of a world window to
 * the device's shape, and the moving of a window by whole pixels. The device rectangle and the
 * world window are global state: a test sets them through set_rect and set_world, then calls the
 * conversions, and the fixture puts a known pair back before each test. Conversions that would
 * divide by zero report through a message box, whose log the tests read. A second way of computing
 * a pixel, quotient_pixel, serves as the reference for exact rounding.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "import/planimage.h"
#include "import/planplace.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "view/transform.h"

namespace {

// The rectangle goes straight into the globals with no check, which lets tests set up zero widths
// and heights.
void set_rect(int l, int t, int r, int b)
{
    draw_left = l;
    draw_top = t;
    draw_right = r;
    draw_bottom = b;
}

// set_worldwindow takes addresses, so this wrapper allows plain numbers. The maxima come before
// the minima, in the same order as the four-value window arrays below.
void set_world(double xmax, double ymax, double xmin, double ymin)
{
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}

class Transform : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes are answered automatically so that no test waits for a user, and the log
        // is cleared so that a test sees only its own messages.
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        set_rect(52, 10, 852, 610);
        // 1000 by 750 units on 800 by 600 pixels makes 1.25 units per pixel in both directions.
        set_world(1100, 850, 100, 100);
        dpsqr = 100.0;
    }
};

TEST_F(Transform, WorldToPixelAndBack)
{
    // World x grows to the left on the device and y grows downwards. For x = 600 the pixel is 852
    // - 500 / 1000 * 800 = 452, and for y = 475 it is 10 + 375 / 750 * 600 = 310.
    struct { double x, y; int px, py; } rows[] = {
        {100, 100, 852, 10},   // xmin on the right edge, ymin on top
        {1100, 850, 52, 610},  // xmax on the left edge, ymax at the bottom
        {600, 475, 452, 310},
        {1100, 100, 52, 10},
    };
    for (auto &r : rows) {
        // The starting values of -1 match no expected result, so an output left unwritten would
        // fail.
        int px = -1, py = -1;
        worldtoscreen(r.x, r.y, &px, &py);
        EXPECT_EQ(px, r.px) << r.x;
        EXPECT_EQ(py, r.py) << r.y;
        double x = -1, y = -1;
        screentoworld(r.px, r.py, &x, &y);
        EXPECT_DOUBLE_EQ(x, r.x);
        EXPECT_DOUBLE_EQ(y, r.y);
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Transform, PixelsRoundHalvesAwayFromZero)
{
    // one world unit per pixel, px = 1000 - x
    set_rect(0, 0, 1000, 1000);
    set_world(1000, 1000, 0, 0);
    // 799.5 falls at 200.5 and goes up to 201, while 1003.5 falls at -3.5 and goes down to -4. A
    // rounding that adds a half and takes the floor would give -3.
    struct { double x; int px; } rows[] = {
        {799.5, 201}, {1003.5, -4}, {799.51, 200}, {800.6, 199}, {1000.6, -1}, {1000.4, 0},
    };
    for (auto &r : rows) {
        int px = 0, py = 0;
        worldtoscreen(r.x, 0, &px, &py);
        EXPECT_EQ(px, r.px) << r.x;
    }
    // the largest double below a half, and whole numbers past 2^52
    double v[] = {2.5, -2.5, -0.6, 2.49, 0.0, -0.5, 0.49999, 0.49999999999999994, -0.49999999999999994,
                  4503599627370497.0, -4503599627370497.0, 1e300};
    // Adding 0.5 before cutting off fails at both extremes: 0.49999999999999994 + 0.5 becomes 1,
    // and past 2^52 a double has no room for the half, so 4503599627370497 would turn into the
    // next even number.
    double want[] = {3, -3, -1, 2, 0, -1, 0, 0, 0, 4503599627370497.0, -4503599627370497.0, 1e300};
    for (size_t i = 0; i < sizeof v / sizeof v[0]; i++) {
        double d = v[i];
        // round_double works in place, so it gets a copy and v[i] stays available for the failure
        // message.
        round_double(&d);
        EXPECT_EQ(d, want[i]) << v[i];
    }
}

// The quotient form every pixel used to come from: the product form the
// transform takes must give the same pixel for every point.
void quotient_pixel(double x, double y, const double w[4], int *px, int *py)
{
    double L = draw_left, T = draw_top, R = draw_right, B = draw_bottom;
    // w holds xmax, ymax, xmin, ymin. x is measured back from the right edge because it is
    // mirrored; y runs down from the top.
    double fx = std::round(R - (x - w[2]) / (w[0] - w[2]) * (R - L));
    double fy = std::round(T + (y - w[3]) / (w[1] - w[3]) * (B - T));
    // NaN is tested first because every comparison with it is false, so it would pass both limits
    // and reach the cast. Converting NaN or an out-of-range double to int is undefined in C++.
    auto clamp = [](double v) {
        if (std::isnan(v)) return -(int)PIXEL_LIMIT;
        if (v > PIXEL_LIMIT) return (int)PIXEL_LIMIT;
        if (v < -PIXEL_LIMIT) return -(int)PIXEL_LIMIT;
        return (int)v;
    };
    *px = clamp(fx);
    *py = clamp(fy);
}

TEST_F(Transform, ProductFormRoundsAsTheQuotientForm)
{
    unsigned seed = 7;
    // A fixed seed gives the same points on every run, so a failure can be repeated. Sixteen bits
    // of the state are scaled to a value from 0 up to but not including 1.
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (double)((seed >> 8) & 0xFFFF) / 65536.0;
    };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // The windows range from a thousandth of a unit to about twenty million units wide, with
    // uneven scales and a device of a single pixel, so that rounding errors differ in size from
    // case to case.
    struct { int l, t, r, b; double w[4]; } cases[] = {
        {52, 10, 852, 610, {1100, 850, 100, 100}},
        {0, 0, 1920, 1003, {4200, 2194.0625, 0, 0}},
        {3, 7, 1021, 744, {4200.3, 3100.7, 100.1, 96.9}},
        {0, 0, 160, 126, {4200, 3307.5, 0, 0}},
        {0, 0, 1919, 1001, {1e-3, 7e-4, 0, 0}},
        {0, 0, 777, 555, {1e7 + 333.3, 5e6 + 0.1, -1e7, -5e6}},
        {10, 10, 11, 11, {2, 2, 1, 1}},
    };
    long compared = 0, halves = 0;
    for (auto &c : cases) {
        set_rect(c.l, c.t, c.r, c.b);
        set_world(c.w[0], c.w[1], c.w[2], c.w[3]);
        double sx = c.w[0] - c.w[2], sy = c.w[1] - c.w[3];
        // Window corners come first, then values that must end at the pixel limits: NaN,
        // infinities and points up to 1e12 spans away.
        std::vector<std::pair<double, double>> pts = {
            {c.w[2], c.w[3]}, {c.w[0], c.w[1]}, {c.w[2], c.w[1]}, {nan, 0}, {0, nan}, {inf, -inf},
            {-inf, inf}, {1e300, -1e300}, {c.w[2] - 1e12 * sx, c.w[3] + 1e12 * sy}, {0, 0},
        };
        // The world points of every pixel's edges and half-way points, and
        // the doubles either side of them, where the rounding turns.
        for (int k = -5; k <= c.r - c.l + 5; k++)
            for (double f : {0.0, 0.5}) {
                // This is the quotient form solved for the world point: it gives the x that lands
                // on pixel position k + f. With f at 0.5 the result sits right where the rounding
                // turns.
                double x = c.w[2] + ((double)c.r - (k + f)) / (c.r - c.l) * sx;
                double y = c.w[3] + ((double)(k + f) - c.t) / (c.b - c.t) * sy;
                for (double d : {-1.0, 0.0, 1.0}) {
                    // nextafter towards minus or plus infinity gives the neighbouring double. d =
                    // 0 is handled apart because 0 * inf is NaN.
                    double xx = d == 0 ? x : std::nextafter(x, d * inf), yy = d == 0 ? y : std::nextafter(y, d * inf);
                    pts.push_back({xx, yy});
                }
                halves += f != 0.0;
            }
        // rnd() * 3 - 1 runs from -1 to 2, so the points reach one full span beyond the window on
        // either side.
        for (int i = 0; i < 20000; i++)
            pts.push_back({c.w[2] + (rnd() * 3 - 1) * sx, c.w[3] + (rnd() * 3 - 1) * sy});
        for (auto &p : pts) {
            int px = 0, py = 0, qx = 1, qy = 1;
            worldtoscreen(p.first, p.second, &px, &py);
            quotient_pixel(p.first, p.second, c.w, &qx, &qy);
            // The pointer difference gives the index of the failing case. ASSERT stops at the
            // first mismatch and avoids a flood of failures from so many points.
            ASSERT_EQ(px, qx) << p.first << " in case " << (&c - cases);
            ASSERT_EQ(py, qy) << p.second << " in case " << (&c - cases);
            compared++;
        }
    }
    // The random points make 7 * 20000 = 140000, so this limit also requires the edge and half-way
    // points to have been compared.
    EXPECT_GT(compared, 150000);
    EXPECT_GT(halves, 1000);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Transform, LengthsUseTheHorizontalScale)
{
    // 2.5 world units per pixel across, a different scale down
    set_rect(0, 0, 400, 100);
    // Across, 1000 units on 400 pixels make 2.5 units per pixel; down, it is 4900 on 100, or 49.
    // Using the vertical scale would give clearly different lengths.
    set_world(1100, 5000, 100, 100);
    int p = -7;
    // Lengths are cut towards zero and not rounded like positions: 2.99 pixels become 2, and -2.99
    // become -2.
    convert_topixels(2.99 * 2.5, &p);
    EXPECT_EQ(p, 2);
    convert_topixels(-2.99 * 2.5, &p);
    EXPECT_EQ(p, -2);
    double w = -7;
    convert_toworld(0, &w);
    EXPECT_EQ(w, 0.0);
    // The sign of a length is kept, and x being mirrored does not turn it: -4 * 2.5 = -10.
    convert_toworld(-4, &w);
    EXPECT_DOUBLE_EQ(w, -10.0);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Transform, PixelSurvivesTheRoundTrip)
{
    set_rect(52, 31, 1177, 702);
    set_world(14873.25, 9031.5, 2210.125, 1517.75);
    // The range goes well past the rectangle on all sides, since positions outside the device must
    // survive as well. The uneven window, about 11.26 units per pixel across, makes most world
    // values inexact.
    for (int px = -200; px < 1400; px += 7)
        for (int py = -100; py < 900; py += 13) {
            double x = 0, y = 0;
            screentoworld(px, py, &x, &y);
            int qx = 0, qy = 0;
            worldtoscreen(x, y, &qx, &qy);
            ASSERT_EQ(qx, px);
            ASSERT_EQ(qy, py);
        }
}

TEST_F(Transform, FarAndDamagedPointsAreClamped)
{
    int px = 0, py = 0;
    // x is mirrored, so a far negative x ends at the positive limit, while y keeps its direction.
    // NaN goes to the negative limit on both axes.
    worldtoscreen(-1e300, 1e300, &px, &py);
    EXPECT_EQ(px, PIXEL_LIMIT);
    EXPECT_EQ(py, PIXEL_LIMIT);
    worldtoscreen(1e300, -1e300, &px, &py);
    EXPECT_EQ(px, -PIXEL_LIMIT);
    EXPECT_EQ(py, -PIXEL_LIMIT);
    double nan = std::numeric_limits<double>::quiet_NaN();
    worldtoscreen(nan, nan, &px, &py);
    EXPECT_EQ(px, -PIXEL_LIMIT);
    EXPECT_EQ(py, -PIXEL_LIMIT);
    convert_topixels(1e300, &px);
    EXPECT_EQ(px, PIXEL_LIMIT);
    // Clamping is normal behaviour and shows no message, unlike a zero span.
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Transform, ZeroSpansShowTheirMessageAndLeaveOutputs)
{
    // With no pixel width or height, each of the next four calls fails and logs one message.
    set_rect(52, 10, 52, 10);
    // The odd starting values are compared at the end to show that a failed conversion leaves its
    // outputs alone.
    int px = 11, py = 22;
    double x = 3.5, y = 4.5, len = 5.5;
    screentoworld(400, 300, &x, &y);
    convert_toworld(10, &len);
    convert_topixels(10.0, &px);
    double xmax = 1100, ymax = 850, xmin = 100, ymin = 100;
    EXPECT_EQ(fixaspect(&xmax, &ymax, &xmin, &ymin), 0);
    // a zero world span breaks the forward conversion
    set_rect(52, 10, 852, 610);
    // xmax equals xmin here, and in the next window ymax equals ymin: either zero span is enough
    // to make worldtoscreen give up on both outputs.
    set_world(100, 850, 100, 100);
    worldtoscreen(500, 500, &px, &py);
    set_world(1100, 850, 100, 850);
    worldtoscreen(500, 500, &px, &py);
    // and a zero world width the pixel length
    set_world(100, 850, 100, 100);
    convert_topixels(10.0, &px);

    EXPECT_EQ(px, 11);
    EXPECT_EQ(py, 22);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, 4.5);
    EXPECT_EQ(len, 5.5);
    std::vector<std::string> want = {
        "ERROR(screentoworld): Divide By Zero.",  "ERROR(convert_toworld): Divide By Zero.",
        "ERROR(convert_topixels): Divide By Zero.", "ERROR(fixaspect): Divide By Zero.",
        "ERROR(worldtoscreen): Divide By Zero.",  "ERROR(worldtoscreen): Divide By Zero.",
        "ERROR(convert_topixels): Divide By Zero.",
    };
    // The size is asserted first because the loop indexes the log by the expected count. The
    // messages must also appear in the order of the calls.
    ASSERT_EQ(td_msgbox_log().size(), want.size());
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(td_msgbox_log()[i].text, want[i]);
}

TEST_F(Transform, FixaspectWidensMatchesAndLifts)
{
    // The steps build on each other. In the last row 300 units widen to 1000 about the centre 250,
    // giving -250 to 750; that slides to 0 to 1000 and is lifted to 100 to 1100. On the 200 by 100
    // device a width of 3000 needs a height of 1500, so 1200 grows by 150 at each end.
    struct Row {
        int l, t, r, b;
        double in[4];   // xmax, ymax, xmin, ymin
        double out[4];
        const char *what;
    } rows[] = {
        {0, 0, 100, 100, {1500, 2000, 1000, 1000}, {1750, 2000, 750, 1000},
         "5 x dpsqr wide grows to 10 x dpsqr about its centre"},
        {0, 0, 100, 100, {1040, 2000, 40, 1000}, {1100, 2000, 100, 1000},
         "xmin 40 slides by 60"},
        {0, 0, 100, 100, {1100, 2000, 100, 1000}, {1100, 2000, 100, 1000},
         "xmin exactly 100 stays"},
        {0, 0, 200, 100, {4000, 2200, 1000, 1000}, {4000, 2350, 1000, 850},
         "y span too small for a wide device grows about the centre"},
        {0, 0, 100, 200, {3000, 6000, 1000, 1000}, {3250, 6000, 750, 1000},
         "x span too small for a tall device grows about the centre"},
        {0, 0, 100, 200, {2200, 6000, 200, 1000}, {2600, 6000, 100, 1000},
         "x span grows, then the lift keeps xmin at 100"},
        {0, 0, 100, 100, {400, 300, 100, 100}, {1100, 1100, 100, 100},
         "small window near the origin: widened, slid to 0, lifted to 100"},
    };
    for (auto &r : rows) {
        set_rect(r.l, r.t, r.r, r.b);
        // fixaspect changes the window in place, so it works on a copy of the row.
        double w[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
        EXPECT_EQ(fixaspect(&w[0], &w[1], &w[2], &w[3]), 1) << r.what;
        for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(w[i], r.out[i]) << r.what << " field " << i;
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

// A plan image moved below the lower bounds of 100 lowers them as far as its
// frame of 3.2 ft needs (320 units here), never below 0; without an image,
// or with one above them, they stay 100.
TEST_F(Transform, FixaspectLiftsOnlyToWhereAPlanImageNeedsRoom)
{
    // The lower bound is the image's minimum less 320, held between 0 and 100, and is found for x
    // and y separately. For 380 it is 60, so an xmin of 40 slides by 20 and the width stays 1000;
    // for 200 it is 0, so an xmin of 20 stays.
    struct Row {
        int loaded;
        double plan_xmin, plan_ymin;
        double in[4], out[4];
        const char *what;
    } rows[] = {
        {0, 0, 0, {1040, 2000, 40, 1000}, {1100, 2000, 100, 1000}, "no image: lifted to 100"},
        {1, 500, 500, {1040, 2000, 40, 1000}, {1100, 2000, 100, 1000}, "an image above 100: lifted to 100"},
        {1, 380, 100, {1040, 2000, 40, 1000}, {1060, 2000, 60, 1000}, "an image at 380: its frame reaches 60"},
        {1, 200, 300, {1020, 1000, 20, 0}, {1020, 1000, 20, 0}, "an image at 200, 300: down to 0"},
        {1, -50, 150, {900, 1200, -100, 200}, {1000, 1200, 0, 200}, "an image below 0: lifted to 0"},
    };
    // The image state is global and the fixture does not reset it, so it is kept here and put back
    // below. The loop uses EXPECT, which carries on after a failure, so the restoring lines are
    // still reached.
    PLANPLACE kept = plan_place;
    int was = plan_image.loaded;
    set_rect(0, 0, 100, 100);
    for (auto &r : rows) {
        plan_image.loaded = r.loaded;
        plan_place.xmin = r.plan_xmin, plan_place.ymin = r.plan_ymin;
        plan_place.xmax = r.plan_xmin + 1000, plan_place.ymax = r.plan_ymin + 1000;
        double w[4] = {r.in[0], r.in[1], r.in[2], r.in[3]};
        EXPECT_EQ(fixaspect(&w[0], &w[1], &w[2], &w[3]), 1) << r.what;
        for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(w[i], r.out[i]) << r.what << " field " << i;
    }
    plan_image.loaded = was;
    plan_place = kept;
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(Transform, FixaspectFlatDeviceReportsAfterWidening)
{
    // zero height: the aspect is 0 and the y span is never too small
    set_rect(0, 0, 100, 0);
    double w[4] = {1500, 2000, 1000, 1000};
    EXPECT_EQ(fixaspect(&w[0], &w[1], &w[2], &w[3]), 0);
    // Unlike the other failing conversions, this one has already changed its arguments: 500 units
    // were widened to 1000 about the centre 1250 before the division was refused.
    EXPECT_DOUBLE_EQ(w[0], 1750);
    EXPECT_DOUBLE_EQ(w[2], 750);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(fixaspect): Divide By Zero.");
}


// A window moved by whole pixels: every point lands exactly that many
// pixels on, halves included, step after step and back, and while another
// window used the transform in between; a window not reached by moving is
// transformed as ever.
TEST_F(Transform, AWindowMovedByWholePixelsMovesEveryPixelExactly)
{
    set_rect(0, 0, 400, 300);
    std::vector<std::pair<double, double>> pts;
    // Whole and half units at a scale of 1/2 and 3/7: halves and near-halves.
    for (int i = -60; i < 1700; i++) pts.push_back({i * 0.5 + 11, i * 0.25 + 8.25});
    for (int i = 0; i < 4000; i++) pts.push_back({i * (7.0 / 3) + 0.5, i * (7.0 / 6) + 0.5});
    // The first window has 2 units per pixel, so points half a unit apart fall on quarter pixels
    // and every fourth one on an exact half. The second has about 7/3 units per pixel, where the
    // halves are only nearly met.
    struct { double w[4]; } windows[] = {{{811, 608.25, 11, 8.25}}, {{1033.3333333, 775, 100, 75}}};
    long differed = 0;
    for (auto &c : windows) {
        set_world(c.w[0], c.w[1], c.w[2], c.w[3]);
        // These are the pixels before any move; every later position is checked against them and
        // not against the previous step, so errors cannot creep in.
        std::vector<std::pair<int, int>> base;
        for (auto &p : pts) {
            int x = 0, y = 0;
            worldtoscreen(p.first, p.second, &x, &y);
            base.push_back({x, y});
        }
        int ox = 0, oy = 0;
        // The first five steps add up to zero in both directions, so the window comes back to its
        // start. The last one is a move by nothing.
        const int steps[][2] = {{37, 0}, {0, -23}, {-5, 0}, {0, 211}, {-32, -188}, {0, 0}};
        for (auto &st : steps) {
            VIEWWIN moved, peek;
            // With a last argument of 0 the call only reports the window a move would give; with 1
            // it makes the move. Equal results from both show that the first left the window where
            // it was.
            ASSERT_EQ(shift_worldwindow(st[0], st[1], &peek, 0), 1);
            ASSERT_EQ(shift_worldwindow(st[0], st[1], &moved, 1), 1);
            EXPECT_EQ(peek.xmax, moved.xmax);
            EXPECT_EQ(peek.ymin, moved.ymin);
            ox += st[0], oy += st[1];
            // Another output in between, then this window set again.
            set_world(5000, 4000, 0, 0);
            int sx = 0, sy = 0;
            worldtoscreen(100, 100, &sx, &sy);
            // The window is set again with the very values the move returned, which is how it is
            // known as a moved one after another window was in use.
            set_world(moved.xmax, moved.ymax, moved.xmin, moved.ymin);
            for (size_t i = 0; i < pts.size(); i++) {
                int x = 0, y = 0;
                worldtoscreen(pts[i].first, pts[i].second, &x, &y);
                ASSERT_EQ(x, base[i].first + ox) << pts[i].first;
                ASSERT_EQ(y, base[i].second + oy) << pts[i].second;
                double wx = 0, wy = 0;
                screentoworld(x, y, &wx, &wy);
                // Going to a pixel and back loses the fraction of a pixel, so the tolerance is
                // about the width of one pixel in world units.
                EXPECT_NEAR(wx, pts[i].first, 1.01 * (c.w[0] - c.w[2]) / 400);
            }
            // The same window reached afresh rounds as the quotient form.
            for (auto &p : pts) {
                int x = 0, y = 0, qx = 0, qy = 0;
                double w[4] = {moved.xmax, moved.ymax, moved.xmin, moved.ymin};
                quotient_pixel(p.first, p.second, w, &qx, &qy);
                worldtoscreen(p.first, p.second, &x, &y);
                // A point at -0.5 rounds to -1, so moved by one pixel it belongs at 0. Computed
                // afresh it lies at 0.5 and rounds to 1. Such differences are counted here.
                differed += x != qx || y != qy;
            }
        }
    }
    // Moving is what keeps the pixels: drawn afresh, some halves turn.
    EXPECT_GT(differed, 0);
    EXPECT_TRUE(td_msgbox_log().empty());
}

}  // namespace
