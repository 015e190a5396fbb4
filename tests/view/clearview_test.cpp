#include <cstring>
#include <gtest/gtest.h>

#include "import/plandraw.h"
#include "output/device.h"
#include "view/clearview.h"
#include "view_support.h"

namespace {

const COLORREF OUTSIDE = RGB(1, 2, 3);  // never painted by the view
const char LABEL[] = "DRAWING LIMIT: DO NOT ENCROACH!";

class ClearView : public ViewDrawing {
protected:
    void SetUp() override
    {
        W = 420;
        H = 320;
        ViewDrawing::SetUp();
        surface_fill(back_hdc, W, H, OUTSIDE);
        proj_open = 1;
        border_mode = 0;
        plan_shown = 0;
        // about 22.6 world units per pixel; x = 15000 on column 143,
        // y = 10000 on row 271
        set_view(10, 5, 409, 304, 18000, 10750, 9000, 4000);
    }
    void TearDown() override
    {
        proj_open = 0;
        screen = 1;
        ViewDrawing::TearDown();
    }
    SIZE label_size(int escapement)
    {
        LOGFONT lf;
        std::memset(&lf, 0, sizeof lf);
        lf.lfHeight = 14;
        lf.lfWidth = 7;
        lf.lfEscapement = lf.lfOrientation = escapement;
        lf.lfWeight = 100;
        std::strcpy(lf.lfFaceName, "Courier New");
        HFONT f = pl_create_font_indirect(&lf);
        HGDIOBJ old = pl_select_object(back_hdc, f);
        SIZE sz;
        pl_get_text_extent(back_hdc, LABEL, -1, &sz);
        pl_select_object(back_hdc, old);
        pl_delete_object(f);
        return sz;
    }
    int count(COLORREF c, int l, int t, int r, int b)  // inclusive box
    {
        int n = 0;
        for (int y = t; y <= b; y++)
            for (int x = l; x <= r; x++) n += at(x, y) == c;
        return n;
    }
};

TEST_F(ClearView, FrameShadingAndLabelsWhereTheyBelong)
{
    clear_view();
    const COLORREF bg = RGB(255, 255, 255), shade = RGB(168, 168, 168), red = RGB(255, 0, 0);
    // the rectangle is filled to its right and bottom pixels inclusive, and
    // nothing outside it
    EXPECT_EQ(at(409, 100), bg);
    EXPECT_EQ(at(300, 304), shade);
    EXPECT_EQ(at(410, 100), OUTSIDE);
    EXPECT_EQ(at(300, 305), OUTSIDE);
    EXPECT_EQ(at(9, 100), OUTSIDE);
    EXPECT_EQ(at(300, 4), OUTSIDE);
    // inside the limits the background; beyond x (left) and y (below) the shade
    EXPECT_EQ(at(300, 100), bg);
    EXPECT_EQ(at(145, 100), bg);
    EXPECT_EQ(at(50, 100), shade);
    EXPECT_EQ(at(143, 100), shade);
    EXPECT_EQ(at(300, 290), shade);
    EXPECT_EQ(at(300, 271), shade);
    EXPECT_EQ(at(50, 300), shade);

    SIZE v = label_size(900), h = label_size(0);
    ASSERT_GT(v.cx, 150);
    const int m = 10;

    // vertical limit at column 143 from row 5 to 271, broken around its label
    int mid = (5 + 271) / 2;
    int gap0 = mid - v.cx / 2 - m, gap1 = mid + v.cx / 2 + m;
    for (int y : {6, gap0 - 1, gap1 + 1, 269}) {
        EXPECT_EQ(at(142, y), red) << y;
        EXPECT_EQ(at(144, y), red) << y;
        EXPECT_NE(at(143, y), red) << y;  // one-pixel gap between the two
    }
    // the margins around the label stay clear, the label is red ink
    EXPECT_EQ(count(red, 130, gap0 + 1, 156, mid - v.cx / 2 - 2), 0);
    EXPECT_EQ(count(red, 130, mid + v.cx / 2 + 2, 156, gap1 - 1), 0);
    EXPECT_GT(count(red, 143 - v.cy / 2, mid - v.cx / 2, 143 + v.cy / 2, mid + v.cx / 2), 100);

    // horizontal limit at row 271 from column 409 to 143
    int hmid = (409 + 143) / 2;
    int hg0 = hmid - h.cx / 2 - m, hg1 = hmid + h.cx / 2 + m;
    for (int x : {408, hg1 + 1, hg0 - 1, 146}) {
        EXPECT_EQ(at(x, 270), red) << x;
        EXPECT_EQ(at(x, 272), red) << x;
        EXPECT_NE(at(x, 271), red) << x;
    }
    EXPECT_EQ(count(red, hg0 + 1, 258, hmid - h.cx / 2 - 2, 284), 0);
    EXPECT_EQ(count(red, hmid + h.cx / 2 + 2, 258, hg1 - 1, 284), 0);
    EXPECT_GT(count(red, hmid - h.cx / 2, 271 - h.cy / 2, hmid + h.cx / 2, 271 + h.cy / 2), 100);

    // red nowhere else: not beyond the frame's ends, not in the areas
    int stray = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            if (at(x, y) != red) continue;
            bool vline = (x == 142 || x == 144) && y >= 5 && y <= 271;
            bool vlabel = x >= 143 - v.cy / 2 - 1 && x <= 143 + v.cy / 2 + 1 &&
                          y >= mid - v.cx / 2 - 1 && y <= mid + v.cx / 2 + 1;
            bool hline = (y == 270 || y == 272) && x >= 143 && x <= 409;
            bool hlabel = y >= 271 - h.cy / 2 - 1 && y <= 271 + h.cy / 2 + 1 &&
                          x >= hmid - h.cx / 2 - 1 && x <= hmid + h.cx / 2 + 1;
            stray += !(vline || vlabel || hline || hlabel);
        }
    EXPECT_EQ(stray, 0);
}

TEST_F(ClearView, ColoursFollowTheBackground)
{
    struct Row {
        int screen;
        COLORREF bg, shade, frame;
    } rows[] = {
        {1, RGB(255, 255, 255), RGB(168, 168, 168), RGB(255, 0, 0)},
        {4, RGB(255, 0, 0), RGB(168, 168, 168), RGB(255, 255, 0)},
        {2, RGB(192, 192, 192), RGB(120, 120, 120), RGB(255, 0, 0)},
        {0, RGB(0, 0, 0), RGB(168, 168, 168), RGB(255, 0, 0)},
    };
    for (auto &r : rows) {
        screen = r.screen;
        clear_view();
        EXPECT_EQ(at(300, 100), r.bg) << r.screen;
        EXPECT_EQ(at(50, 100), r.shade) << r.screen;
        EXPECT_EQ(at(144, 10), r.frame) << r.screen;
        EXPECT_EQ(at(400, 270), r.frame) << r.screen;
    }
}

TEST_F(ClearView, NothingOfTheLimitsWithoutProjectOrInBorderMode)
{
    for (int which : {0, 1}) {
        proj_open = which == 0 ? 0 : 1;
        border_mode = which == 1 ? 1 : 0;
        surface_fill(back_hdc, W, H, OUTSIDE);
        clear_view();
        EXPECT_EQ(count(RGB(255, 255, 255), 10, 5, 409, 304), 400 * 300) << which;
    }
    border_mode = 0;
}

TEST_F(ClearView, ViewsWhollyOnOneSide)
{
    // all of it beyond x = 15000: shaded whole, no line
    set_view(10, 5, 409, 304, 25000, 9000, 16000, 2250);
    clear_view();
    EXPECT_EQ(count(RGB(168, 168, 168), 10, 5, 409, 304), 400 * 300);

    // all of it inside the limits: neither shading nor lines
    set_view(10, 5, 409, 304, 14000, 9000, 5000, 2250);
    clear_view();
    EXPECT_EQ(count(RGB(255, 255, 255), 10, 5, 409, 304), 400 * 300);
}

TEST_F(ClearView, ShortLimitLineIsWholeAndUnlabelled)
{
    // the vertical limit runs only from y 9500 to 10000, about 22 pixels
    set_view(10, 5, 409, 304, 18000, 16250, 9000, 9500);
    clear_view();
    int top = 5, bottom = 0, px = 0;
    worldtoscreen(15000, 10000, &px, &bottom);
    ASSERT_EQ(px, 143);
    ASSERT_LT(bottom - top, label_size(900).cx + 20);
    for (int y = top; y < bottom; y++) {
        EXPECT_EQ(at(142, y), RGB(255, 0, 0)) << y;
        EXPECT_EQ(at(144, y), RGB(255, 0, 0)) << y;
    }
    // no red beside the double line above the horizontal limit and its label
    EXPECT_EQ(count(RGB(255, 0, 0), 10, 5, 141, bottom - 3), 0);
    EXPECT_EQ(count(RGB(255, 0, 0), 145, 5, 409, bottom - 3 - label_size(0).cy / 2), 0);
}

TEST_F(ClearView, WindowContextGetsTheSamePictureUnlessBackBufferOnly)
{
    SURFACE win = surface_make(W, H, OUTSIDE);
    draw_hdc = win.dc;
    backbuffer_only(1, 1);
    clear_view();
    EXPECT_EQ(pixels_of(win.dc, W, H), std::vector<COLORREF>(size_t(W) * H, OUTSIDE));
    backbuffer_only(1, 0);
    clear_view();
    EXPECT_EQ(pixels_of(win.dc, W, H), back());
    draw_hdc = nullptr;
    surface_free(win);
}

}  // namespace
