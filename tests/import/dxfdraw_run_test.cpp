// The DXF underlay drawn into the running program's view: a circle too
// small to draw as one, a text of no height, and the rubber band that two
// draws take away again.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/backstore.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

typedef std::vector<std::function<void()>> STEPS;

// The middle of the view and the pixels of one world unit there.
pnt mid;
double ppw;

// Empties the underlay and measures the view; world = DXF negated.
void fresh_list()
{
    free_dxflist();
    import_scale = dpsqr;
    dxf_shown = 1;
    mid = pnt{std::round((view_xmin + view_xmax) / 2), std::round((view_ymin + view_ymax) / 2)};
    ppw = std::abs(world_pixel(pnt{mid.x + 100, mid.y}).x - world_pixel(mid).x) / 100.0;
}

void add_circle(pnt c, double r)
{
    double xs[2] = {-c.x, r}, ys[2] = {-c.y, 0};
    ASSERT_EQ(addto_dxflist(DXF_CIRCLE, xs, ys, 1, nullptr, nullptr), 1);
}

void add_text(pnt at, double h, const char *text)
{
    double xs[2] = {-at.x, h}, ys[2] = {-at.y, 0};
    ASSERT_EQ(addto_dxflist(DXF_TEXT, xs, ys, 1, nullptr, text), 1);
}

void draw(double dx, double dy, int mode)
{
    begin_drawing(hwnd_main);
    draw_dxfimage(dx, dy, mode, 0);
    end_drawing(hwnd_main);
}

bool painted(int x, int y) { return (td_pixel(hwnd_main, x, y) & 0xFFFFFF) == (palette_rgb[importdxf] & 0xFFFFFF); }

// Pixels in the underlay colour in a box of the view.
int painted_in(int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) n += painted(x, y);
    return n;
}

// A project open and the view on a window of 200 world units: close
// enough that a few pixels are well under a foot.
STEPS setup(const char *tag, std::string *prog)
{
    std::string dir = viewrun_progdir(tag, {}, prog);
    return {open_project_step(dir, "ROOF1"), [] {
                double cx = (view_xmin + view_xmax) / 2, cy = (view_ymin + view_ymax) / 2;
                view_xmax = cx + 100, view_xmin = cx - 100, view_ymax = cy + 100, view_ymin = cy - 100;
                fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
                set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
                request_redraw(1, 0);
            }};
}

}  // namespace

TEST(DxfDrawRun, ACircleFourPixelsWideIsASmallSquareWithItsCentreCross)
{
    std::string prog;
    STEPS s = setup("dxfdraw-circle", &prog);
    s.push_back([] {
        fresh_list();
        ASSERT_GT(ppw * dpsqr, 8);       // a foot takes more than 8 pixels
        add_circle(mid, 2.2 / ppw);  // 4 pixels across
        draw(0, 0, 0);
        POINT c = world_pixel(mid);
        // The square's corners and the cross's ends.
        for (POINT p : {POINT{-1, -1}, POINT{1, -1}, POINT{1, 1}, POINT{-1, 1}, POINT{-2, 0}, POINT{2, 0},
                        POINT{0, -2}, POINT{0, 2}})
            EXPECT_TRUE(painted(c.x + p.x, c.y + p.y)) << p.x << "," << p.y;
        // Where a circle of that size would run, and past the cross.
        for (POINT p : {POINT{2, 1}, POINT{1, 2}, POINT{-2, -1}, POINT{-1, -2}, POINT{2, 2}, POINT{-2, -2},
                        POINT{3, 0}, POINT{0, 3}, POINT{-3, 0}})
            EXPECT_FALSE(painted(c.x + p.x, c.y + p.y)) << p.x << "," << p.y;
    });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
}

TEST(DxfDrawRun, ATextOfNoHeightIsWrittenInTheSmallestFont)
{
    std::string prog;
    STEPS s = setup("dxfdraw-text", &prog);
    static int none = -1, tall = -1;
    s.push_back([] {
        fresh_list();
        pnt low = {mid.x - 40 / ppw, mid.y - 60 / ppw}, high = {mid.x - 40 / ppw, mid.y + 60 / ppw};
        add_text(low, 0, "WWWWWWWWWW");
        add_text(high, 20 / ppw, "WWWWWWWWWW");  // 20 pixels high
        draw(0, 0, 0);
        POINT a = world_pixel(low), b = world_pixel(high);
        none = painted_in(a.x - 2, a.y - 30, a.x + 200, a.y + 2);
        tall = painted_in(b.x - 2, b.y - 30, b.x + 200, b.y + 2);
    });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_GT(tall, 100);
    EXPECT_LE(none, 20);
}

TEST(DxfDrawRun, TheRubberBandDrawnTwiceLeavesTheBackStoreAsItWas)
{
    std::string prog;
    STEPS s = setup("dxfdraw-xor", &prog);
    s.push_back([] {
        fresh_list();
        double u = 1 / ppw;  // a pixel
        double xs[2] = {-(mid.x - 200 * u), -(mid.x + 200 * u)}, ys[2] = {-mid.y, -(mid.y + 50 * u)}, b[2] = {};
        ASSERT_EQ(addto_dxflist(DXF_LINE, xs, ys, 2, b, nullptr), 1);
        add_circle(pnt{mid.x + 60 * u, mid.y}, 40 * u);
        add_circle(pnt{mid.x - 60 * u, mid.y}, 2 * u);
        double ax[3] = {-mid.x, 80 * u, 350}, ay[3] = {-(mid.y - 60 * u), 0, 10};
        ASSERT_EQ(addto_dxflist(DXF_ARC, ax, ay, 1, nullptr, nullptr), 1);
        double px[1] = {-(mid.x + 10 * u)}, py[1] = {-(mid.y + 10 * u)};
        ASSERT_EQ(addto_dxflist(DXF_POINT, px, py, 1, nullptr, nullptr), 1);
        add_text(pnt{mid.x - 100 * u, mid.y + 30 * u}, 20 * u, "NOTE");
        draw(0, 0, 0);
        std::vector<COLORREF> before = backstore_of(hwnd_main);
        ASSERT_FALSE(before.empty());
        draw(30 * u, 20 * u, 1);
        EXPECT_NE(backstore_of(hwnd_main), before);
        draw(30 * u, 20 * u, 1);
        EXPECT_TRUE(backstore_of(hwnd_main) == before);
    });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
}
