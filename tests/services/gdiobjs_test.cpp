/*
 * Checks the font, pen and 3-D frame helpers by drawing on small surfaces and reading single
 * pixels back. Each drawing test calls view_objects_once before it makes a surface and frees that
 * surface at its end. A test that selects an object puts the former one back first, because the
 * pens are shared by the whole process.
 */
#include <cstring>
#include <gtest/gtest.h>

#include "tests/view/view_support.h"

namespace {

const COLORREF WHITE = RGB(255, 255, 255), BLACK = RGB(0, 0, 0), LTGRAY = RGB(192, 192, 192),
               DKGRAY = RGB(144, 144, 144), CYAN = RGB(0, 255, 255);

TEST(GdiObjects, UiFontsStartFromTheThinCourierLogfont)
{
    LOGFONT lf;
    // A nonzero fill shows that init_logfont itself sets the zero fields checked below, rather
    // than finding them zero by chance.
    std::memset(&lf, 0x5A, sizeof lf);
    init_logfont(&lf, 0);
    EXPECT_EQ(lf.lfWeight, 100);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(lf.lfHeight, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, 0);
    init_logfont(&lf, 1);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
}

TEST(GdiObjects, ThickPensFollowTheSetting)
{
    view_objects_once();
    SURFACE s = surface_make(20, 20, WHITE);
    int saved = line_thickness;
    line_thickness = 5;
    // The pens take their width when they are created, so a new line_thickness shows only after
    // they are deleted and made again.
    delete_thickpens();
    create_thickpens();
    HGDIOBJ old = pl_select_object(s.dc, palette_pen[1][8]);
    pl_move_to(s.dc, 2, 10, nullptr);
    pl_line_to(s.dc, 18, 10);
    int n = 0;
    // Column 10 crosses the horizontal line at a right angle, so its count of blue pixels is the
    // width of the pen.
    for (int y = 0; y < 20; y++) n += pl_get_pixel(s.dc, 10, y) == RGB(0, 0, 255);
    EXPECT_EQ(n, 5);
    pl_select_object(s.dc, old);
    // The old width goes back before the pens are rebuilt, or later tests would draw with pens of
    // width 5.
    line_thickness = saved;
    delete_thickpens();
    create_thickpens();
    surface_free(s);
}

TEST(GdiObjects, PressedAndRaisedButtons)
{
    view_objects_once();
    SURFACE s = surface_make(30, 30, WHITE);
    draw_3dbutton(s.dc, 0, 0, 20, 20, 1);
    // The mask keeps the three colour bytes of the COLORREF and drops the top one.
    auto px = [&](int x, int y) { return pl_get_pixel(s.dc, x, y) & 0xFFFFFF; };
    EXPECT_EQ(px(0, 0), BLACK);     // black outline
    EXPECT_EQ(px(19, 19), BLACK);
    EXPECT_EQ(px(20, 20), WHITE);   // right and bottom exclusive
    EXPECT_EQ(px(10, 10), CYAN);    // cyan face
    EXPECT_EQ(px(1, 10), DKGRAY);   // dark inner left edge
    EXPECT_EQ(px(10, 1), DKGRAY);   // and top edge
    EXPECT_EQ(px(18, 10), CYAN);    // nothing on the right

    draw_3dbutton(s.dc, 0, 0, 20, 20, 0);
    EXPECT_EQ(px(10, 10), LTGRAY);
    EXPECT_EQ(px(1, 10), WHITE);    // light upper-left
    EXPECT_EQ(px(10, 1), WHITE);
    EXPECT_EQ(px(10, 18), DKGRAY);  // two dark lines lower-right
    EXPECT_EQ(px(10, 17), DKGRAY);
    EXPECT_EQ(px(18, 10), DKGRAY);
    EXPECT_EQ(px(17, 10), DKGRAY);
    surface_free(s);
}

TEST(GdiObjects, SunkenFrame)
{
    view_objects_once();
    SURFACE s = surface_make(40, 20, RGB(9, 9, 9));
    HGDIOBJ old = pl_select_object(s.dc, pl_get_stock_object(NULL_PEN));
    draw_3dsunken(s.dc, 0, 0, 30, 15, 2, 2);
    auto px = [&](int x, int y) { return pl_get_pixel(s.dc, x, y) & 0xFFFFFF; };
    EXPECT_EQ(px(15, 8), LTGRAY);
    EXPECT_EQ(px(2, 8), DKGRAY);   // left inner edge
    EXPECT_EQ(px(15, 2), DKGRAY);  // top inner edge
    EXPECT_EQ(px(15, 13), WHITE);  // bottom inner edge
    EXPECT_EQ(px(28, 8), WHITE);   // right inner edge
    // Column 35 lies outside the 30 wide frame and must keep the surface's own colour.
    EXPECT_EQ(px(35, 8), RGB(9, 9, 9));
    pl_select_object(s.dc, old);
    surface_free(s);
}

}  // namespace
