#include <algorithm>
#include <cmath>
#include <string>
#include <gtest/gtest.h>

#include "view/xor.h"
#include "view_support.h"

namespace {

using Screen = ViewDrawing;

TEST(ScreenColours, PaletteAndOutOfRange)
{
    const COLORREF want[16] = {0x000000, 0xFFFFFF, 0xC0C0C0, 0x909090, 0x0000FF, 0x000080,
                               0x00FF00, 0x008000, 0xFF0000, 0x800000, 0xFF00FF, 0x800080,
                               0xFFFF00, 0x808000, 0x00FFFF, 0x008080};  // as 0x00BBGGRR
    for (int i = 0; i < 16; i++) EXPECT_EQ(ret_colorref(i), want[i]) << i;
    EXPECT_EQ(ret_colorref(16), RGB(0, 0, 0));
    EXPECT_EQ(ret_colorref(-1), RGB(0, 0, 0));
}

TEST_F(Screen, BackBufferOnlyLeavesTheWindowButMovesItsPosition)
{
    SURFACE win = surface_make(W, H, RGB(255, 255, 255));
    draw_hdc = win.dc;
    scr_selectpen(0, 0);
    auto before = pixels_of(win.dc, W, H);

    backbuffer_only(1, 1);
    EXPECT_EQ(backbuffer_only(0, 0), 1);
    scr_wline(390, 10, 300, 100);  // pixels (10, 10) to (100, 100)
    EXPECT_EQ(pixels_of(win.dc, W, H), before);
    EXPECT_EQ(at(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(at(50, 50), RGB(0, 0, 0));
    // the move reaches the window, the stroke does not
    POINT p = {0, 0};
    pl_get_current_position(win.dc, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
    pl_get_current_position(back_hdc, &p);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 100);

    backbuffer_only(1, 0);
    scr_wline(390, 200, 300, 200);
    EXPECT_EQ(pl_get_pixel(win.dc, 10, 200) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(at(10, 200), RGB(0, 0, 0));
    draw_hdc = nullptr;
    surface_free(win);
}

TEST_F(Screen, XorModeReportsAndRestores)
{
    SURFACE win = surface_make(W, H, RGB(255, 255, 255));
    draw_hdc = win.dc;
    EXPECT_EQ(scr_xormode(1), 0);
    EXPECT_EQ(pl_get_rop2(win.dc), R2_NOT);
    EXPECT_EQ(pl_get_rop2(back_hdc), R2_NOT);
    int prev = scr_xormode(1);
    EXPECT_EQ(prev, 1);
    EXPECT_EQ(scr_xormode(0), 1);
    EXPECT_EQ(pl_get_rop2(win.dc), R2_COPYPEN);
    EXPECT_EQ(pl_get_rop2(back_hdc), R2_COPYPEN);
    draw_hdc = nullptr;
    surface_free(win);
}

TEST_F(Screen, RectangleInclusiveCoversTheFarCorner)
{
    scr_selectpen(0, 0);
    scr_nullbrush();
    scr_wrectangle(390, 10, 300, 100, 0);  // pixels (10, 10) to (100, 100)
    EXPECT_EQ(at(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(at(99, 99), RGB(0, 0, 0));
    EXPECT_EQ(at(100, 100), RGB(255, 255, 255));
    EXPECT_EQ(at(50, 50), RGB(255, 255, 255));  // null brush: outline only
    scr_wrectangle(390, 110, 300, 200, 1);
    EXPECT_EQ(at(100, 200), RGB(0, 0, 0));
    EXPECT_EQ(at(101, 201), RGB(255, 255, 255));
}

TEST_F(Screen, DotIsOnePixel)
{
    scr_selectpen(4, 0);
    scr_wdot(300, 100);
    auto px = back();
    int n = 0;
    for (COLORREF c : px) n += c != RGB(255, 255, 255);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(at(100, 100), RGB(255, 0, 0));
}

// Pixels that differ from white.
int count_marked(const std::vector<COLORREF> &px)
{
    int n = 0;
    for (COLORREF c : px) n += c != RGB(255, 255, 255);
    return n;
}

TEST_F(Screen, ArcRuleAtTheThreshold)
{
    // centre far below the buffer: only the top of the circle shows
    struct Row {
        double cx, r;
        int chords;
    } rows[] = {
        {200, 1024, 0},     // box 2048 wide
        {200.25, 1024.5, 0}, // box 2049 wide: half-width 1024, still one system arc
        {200, 1025, 1},     // box 2050 wide: chords
        {200, 3000, 1},
    };
    for (auto &r : rows) {
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        scr_selectpen(0, 0);
        scr_moveto(5, 5);
        double cy = 176 + r.r;  // the top of the circle on row 176
        scr_warc(r.cx, cy, r.r, 60, 120);
        POINT p = {0, 0};
        pl_get_current_position(back_hdc, &p);
        if (r.chords) {
            // chords leave the position at the arc's end point
            pnt c = {r.cx, cy}, e;
            ma_polarpnt(&e, &c, r.r, 120);
            int ex = 0, ey = 0;
            worldtoscreen(e.x, e.y, &ex, &ey);
            EXPECT_EQ(p.x, ex) << r.r;
            EXPECT_EQ(p.y, ey) << r.r;
        } else {
            EXPECT_EQ(p.x, 5) << r.r;
            EXPECT_EQ(p.y, 5) << r.r;
        }
        // every marked pixel lies on the circle, and the top is drawn
        auto px = back();
        int n = 0;
        double ccx = W - r.cx;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                if (px[size_t(y) * W + x] == RGB(255, 255, 255)) continue;
                n++;
                double d = std::hypot(x - ccx, y - cy);
                ASSERT_NEAR(d, r.r, 1.5) << "r " << r.r << " at " << x << "," << y;
            }
        EXPECT_GT(n, W / 2) << r.r;
        EXPECT_NE(at(200, 176), RGB(255, 255, 255)) << r.r;

        // the other way round the arc misses the top
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        scr_warc(r.cx, cy, r.r, 120, 60);
        EXPECT_EQ(count_marked(back()), 0) << r.r;
    }
}

TEST_F(Screen, CircleAtPosition)
{
    scr_selectpen(0, 0);
    scr_nullbrush();
    scr_wmoveto(200, 150);  // pixel (200, 150)
    scr_circleatpos(20.0);
    EXPECT_EQ(at(200, 130), RGB(0, 0, 0));
    EXPECT_EQ(at(180, 150), RGB(0, 0, 0));
    EXPECT_EQ(at(200, 150), RGB(255, 255, 255));
    EXPECT_EQ(at(200, 128), RGB(255, 255, 255));
}

TEST_F(Screen, CentertextMovesHalfATextBox)
{
    pl_select_object(back_hdc, ui_font);
    SIZE sz;
    pl_get_text_extent(back_hdc, "ROOF 12", -1, &sz);
    TEXTMETRIC tm;
    pl_get_text_metrics(back_hdc, &tm);
    // two world units per pixel across and three down
    set_view(0, 0, W, H, 2 * W, 3 * H, 0, 0);
    double x = 500, y = 400;
    centertext(&x, &y, "ROOF 12");
    EXPECT_DOUBLE_EQ(x, 500 + sz.cx / 2.0 * 2);
    EXPECT_DOUBLE_EQ(y, 400 - tm.tmHeight / 2.0 * 3);
    ASSERT_GT(sz.cx, 0);

    set_view(0, 0, 0, H, 2 * W, 3 * H, 0, 0);
    centertext(&x, &y, "ROOF 12");
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(centertext): Divide By Zero.");
    td_msgbox_clear();
}

TEST_F(Screen, XorFiguresEraseThemselves)
{
    line_thickness = 3;
    struct Fig {
        const char *what;
        void (*draw)();
    } figs[] = {
        {"line", [] { xor_line(390.5, 10.25, 37.75, 283.5, 0); }},
        {"wide line", [] { xor_line(350, 20, 20, 250, 1); }},
        {"clipped line", [] { xor_clippedline(-500, -200, 900, 700); }},
        {"box", [] { xor_box(pnt{380, 20}, pnt{40, 260}); }},
        {"quad", [] { xor_quad(pnt{380, 20}, pnt{120, 60}, pnt{30, 280}, pnt{300, 200}); }},
        {"system arc", [] {
             int prev = scr_xormode(1);
             scr_warc(200, 150, 90, 30, 300);
             scr_xormode(prev);
         }},
        {"chord arc", [] {
             int prev = scr_xormode(1);
             scr_warc(200, 1400, 1300, 40, 140);
             scr_xormode(prev);
         }},
    };
    int seed = 1;
    for (auto &f : figs) {
        for (int scr : {0, 1}) {
            screen = scr;
            noise(back_hdc, W, H, seed++);
            auto before = back();
            f.draw();
            auto once = back();
            EXPECT_NE(once, before) << f.what;
            f.draw();
            EXPECT_EQ(back(), before) << f.what << " on background " << scr;
            EXPECT_EQ(pl_get_rop2(back_hdc), R2_COPYPEN) << f.what;
        }
    }
}

TEST_F(Screen, ClippedLineMissingTheViewDrawsNothing)
{
    xor_clippedline(-100, -50, 1000, -10);
    EXPECT_EQ(count_marked(back()), 0);
}

}  // namespace

namespace {

TEST_F(Screen, TextGoesToBothContextsWithTheirSetters)
{
    SURFACE win = surface_make(W, H, RGB(255, 255, 255));
    draw_hdc = win.dc;
    pl_select_object(win.dc, ui_font);
    pl_select_object(back_hdc, ui_font);
    pl_set_text_color(win.dc, RGB(1, 1, 1));
    EXPECT_EQ(scr_settextcolor(RGB(0, 0, 255)), RGB(1, 1, 1));
    EXPECT_EQ(pl_get_text_color(back_hdc), RGB(0, 0, 255));
    UINT old = scr_settextalign(TA_LEFT | TA_TOP);
    EXPECT_EQ(scr_settextalign(old), UINT(TA_LEFT | TA_TOP));
    // the answer comes from the window context, a fresh one here
    EXPECT_EQ(scr_setbkmode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(pl_get_bk_mode(win.dc), TRANSPARENT);
    scr_settextalign(TA_LEFT | TA_TOP);
    scr_textout(20, 20, "SECTION A", 9);
    scr_moveto(20, 120);
    scr_textatpos("SECTION B");
    auto w = pixels_of(win.dc, W, H);
    EXPECT_EQ(w, back());
    int blue = 0, blue_b = 0;
    for (int y = 20; y < 40; y++)
        for (int x = 20; x < 120; x++) blue += at(x, y) == RGB(0, 0, 255);
    for (int y = 120; y < 140; y++)
        for (int x = 20; x < 120; x++) blue_b += at(x, y) == RGB(0, 0, 255);
    EXPECT_GT(blue, 20);
    EXPECT_GT(blue_b, 20);
    draw_hdc = nullptr;
    surface_free(win);
}

}  // namespace

namespace {

// Arcs far larger than the view, as a zoomed underlay's bulges make them,
// each drawn with every chord and with those out of sight left out: the
// same pixels in both contexts and the same current positions, at a cost
// that follows what shows.
TEST_F(Screen, LargeArcsOutOfSightCostNothingAndChangeNoPixel)
{
    SURFACE win = surface_make(W + 60, H + 40, RGB(255, 255, 255));
    draw_hdc = win.dc;
    // the view a quarter of the back buffer, off its corner: strokes
    // beyond the drawing rectangle still show on the surfaces
    set_view(40, 30, 240, 180, 200, 150, 0, 0);
    struct Arc {
        double cx, cy, r, a1, a2;
    } arcs[] = {
        {100, 75 - 2e5, 2e5, 200, 340},           // sagging through the view
        {100, 75 + 2e5, 2e5, 20, 160},            // bulging through it from below
        {100 - 2e5, 75, 2e5, 100, 260},           // its left half through the view
        {100, 75, 2e5, 10, 350},                  // all round, never in the view
        {100, 80 - 2.2e8, 2.2e8, 269.99, 270.01}, // a nearly straight bulge
        {100, 75 - 2e5, 2e5, 340, 200},           // the long way round, beside it
        {-6e4, 1e5, 1.2e5, 0, 359},               // passing beside the view
    };
    int showing = 0;
    std::vector<COLORREF> blank(size_t(W) * H, RGB(255, 255, 255));
    for (int thick : {0, 1})
        for (int bbonly : {0, 1})
            for (const Arc &a : arcs) {
                std::vector<COLORREF> pics[2][2];
                POINT pos[2][2];
                long lines[2];
                backbuffer_only(1, bbonly);
                for (int skip : {0, 1}) {
                    skip_unseen = skip;
                    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
                    surface_fill(win.dc, W + 60, H + 40, RGB(255, 255, 255));
                    scr_selectpen(4, thick);
                    scr_moveto(7, 7);
                    long before = scr_lines_drawn;
                    scr_warc(a.cx, a.cy, a.r, a.a1, a.a2);
                    lines[skip] = scr_lines_drawn - before;
                    pics[skip][0] = back();
                    pics[skip][1] = pixels_of(win.dc, W + 60, H + 40);
                    pl_get_current_position(back_hdc, &pos[skip][0]);
                    pl_get_current_position(win.dc, &pos[skip][1]);
                }
                std::string what = std::to_string(a.cx) + "," + std::to_string(a.cy) + " r " +
                                   std::to_string(a.r) + " thick " + std::to_string(thick) + " bbonly " +
                                   std::to_string(bbonly);
                for (int c : {0, 1}) {
                    EXPECT_EQ(pics[0][c], pics[1][c]) << what << " context " << c;
                    EXPECT_EQ(pos[0][c].x, pos[1][c].x) << what;
                    EXPECT_EQ(pos[0][c].y, pos[1][c].y) << what;
                }
                EXPECT_LT(lines[1], 2000) << what << ", all chords: " << lines[0];
                showing += pics[1][0] != blank;
            }
    EXPECT_EQ(showing, 4 * 4);  // the first three and the fifth cross the surfaces
    backbuffer_only(1, 0);
    skip_unseen = 1;
    draw_hdc = nullptr;
    surface_free(win);
}

// Inside a whole drawing, strokes, circles and texts wholly out of sight
// are left out before they are transformed: the same pixels on both
// contexts as drawing them all, with pens of one and of several pixels,
// and what reaches into the view by its pen's width is drawn. A dotted
// pen's pattern runs on through lines out of sight: those are drawn.
TEST_F(Screen, AWholeDrawingLeavesOutWhatCannotShowWithTheSamePixels)
{
    SURFACE win = surface_make(W, H, RGB(255, 255, 255));
    draw_hdc = win.dc;
    set_view(0, 0, W, H, 300, 225, 100, 75);  // twice, world x runs right to left
    struct Stroke {
        double x1, y1, x2, y2;
        bool drawn;  // handed to the drawing layer with a solid pen
    } strokes[] = {
        {200, 150, 250, 200, true},    // inside
        {99.2, 60, 99.2, 240, true},   // beside the right edge, within a wide pen's reach
        {350, 150, 50, 150, true},     // through the view, both ends outside
        {90, 60, 80, 240, false},      // right of the view
        {200, 230, 280, 260, false},   // below it
        {400, 400, 500, 500, false},   // far off
        {300.4, 100, 300.4, 200, true}, // on the left edge
    };
    long lines_out = 0;
    HPEN dots = pl_create_pen(PS_DOT, 1, RGB(0, 0, 0));
    for (int bbonly : {0, 1})
        for (int pen : {0, 1, 2}) {
            std::vector<COLORREF> pics[2][2];
            long lines[2];
            backbuffer_only(1, bbonly);
            for (int cull : {0, 1}) {
                surface_fill(back_hdc, W, H, RGB(255, 255, 255));
                surface_fill(win.dc, W, H, RGB(255, 255, 255));
                scr_cull(cull);
                long before = scr_lines_drawn;
                for (const Stroke &k : strokes) {
                    scr_selectpen(4, pen == 1);
                    if (pen == 2) pl_select_object(draw_hdc, dots), pl_select_object(back_hdc, dots);
                    scr_wline(k.x1, k.y1, k.x2, k.y2);
                }
                scr_selectpen(8, 1);
                pnt c = {95, 150};  // a circle reaching in by its pen
                scr_wmoveto(c.x, c.y);
                if (!scr_wbox_unseen(c.x - 4, c.y - 4, c.x + 4, c.y + 4)) scr_circleatpos(4);
                lines[cull] = scr_lines_drawn - before;
                if (cull) {
                    EXPECT_EQ(scr_wbox_unseen(c.x - 4, c.y - 4, c.x + 4, c.y + 4), 0);
                    EXPECT_EQ(scr_wbox_unseen(40, 40, 50, 50), 1);
                    EXPECT_EQ(scr_text_unseen(600, 150, "FAR"), 1);
                    EXPECT_EQ(scr_text_unseen(96, 150, "NEAR"), 0);
                }
                scr_cull(0);
                pics[cull][0] = back();
                pics[cull][1] = pixels_of(win.dc, W, H);
            }
            std::string what = "pen " + std::to_string(pen) + " bbonly " + std::to_string(bbonly);
            EXPECT_EQ(pics[0][0], pics[1][0]) << what;
            EXPECT_EQ(pics[0][1], pics[1][1]) << what;
            if (pen == 2) EXPECT_EQ(lines[1], lines[0]) << what;
            else EXPECT_EQ(lines[1], std::count_if(std::begin(strokes), std::end(strokes),
                                                   [](const Stroke &k) { return k.drawn; }))
                     << what;
            lines_out += lines[0] - lines[1];
        }
    EXPECT_GT(lines_out, 0);
    // Outside a whole drawing nothing is left out before the transform.
    scr_selectpen(4, 0);
    EXPECT_EQ(scr_wbox_unseen(400, 400, 500, 500), 0);
    pl_delete_object(dots);
    backbuffer_only(1, 0);
    draw_hdc = nullptr;
    surface_free(win);
}

}  // namespace
