// Inverting and exclusive-or drawing undoes itself: every figure drawn twice
// leaves the picture byte for byte as it was.
#include <functional>
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"

namespace {
// Couples a label for failure messages with a drawing that takes only the device context. Brush,
// background mode and mixing mode come from the caller, and so does the pen unless the figure
// selects its own. A figure that changes the context must put it back, because the test draws it a
// second time on the same one.
struct FIGURE {
    const char *name;
    std::function<void(HDC)> draw;
};

// Starting with a move matters: the first pass ends at (-20, 70), and without it the second would
// set out from there and draw different lines.
void lines(HDC dc)
{
    pl_move_to(dc, 3, 3, nullptr);
    pl_line_to(dc, 90, 50);
    pl_line_to(dc, 10, 55);   // right to left, shallow
    pl_line_to(dc, 12, 2);    // steep, upwards
    pl_line_to(dc, 12, 2);    // zero length
    pl_line_to(dc, -20, 70);  // leaves the picture
}

const FIGURE figures[] = {
    {"lines", lines},
    {"polyline", [](HDC dc) {
         // The first five points close a frame and the sixth runs a diagonal from (5, 5) into it,
         // so three segments meet in that corner.
         POINT p[] = {{5, 5}, {80, 5}, {80, 50}, {5, 50}, {5, 5}, {60, 40}};
         pl_polyline(dc, p, 6);
     }},
    {"rectangle", [](HDC dc) { pl_rectangle(dc, 10, 8, 70, 45); }},
    {"thin rectangle", [](HDC dc) { pl_rectangle(dc, 10, 8, 11, 45); }},
    {"ellipse", [](HDC dc) { pl_ellipse(dc, 6, 4, 88, 52); }},
    {"arc", [](HDC dc) { pl_arc(dc, 10, 5, 71, 56, 80, 30, 20, 60); }},
    {"full arc", [](HDC dc) { pl_arc(dc, 10, 5, 71, 56, 5, 5, 5, 5); }},
    {"polygon", [](HDC dc) {
         // The tip at (50, 10) pokes through the first edge, which is at about y = 12.9 there, so
         // the outline crosses itself.
         POINT p[] = {{5, 5}, {90, 20}, {30, 55}, {50, 10}, {8, 40}};
         pl_polygon(dc, p, 5);
     }},
    {"dashed", [](HDC dc) {
         // This pen replaces the one the test selected. The old pen goes back in before the new
         // one is deleted, since a pen must not be deleted while it is selected.
         HPEN pen = pl_create_pen(PS_DASH, 1, RGB(0, 90, 200));
         HPEN old = pl_select_object(dc, pen);
         lines(dc);
         pl_rectangle(dc, 20, 20, 60, 50);
         pl_select_object(dc, old);
         pl_delete_object(pen);
     }},
    {"wide", [](HDC dc) {
         HPEN pen = pl_create_pen(PS_SOLID, 3, RGB(200, 10, 0));
         HPEN old = pl_select_object(dc, pen);
         lines(dc);
         pl_arc(dc, 10, 5, 71, 56, 80, 30, 20, 60);
         pl_select_object(dc, old);
         pl_delete_object(pen);
     }},
};
}  // namespace

TEST(GdiXor, EveryFigureDrawnTwiceRestoresThePicture)
{
    // Each of these modes is its own inverse for a fixed pen: 0x0F xor 0xFF gives 0xF0, and 0xF0
    // xor 0xFF gives 0x0F again. A mode such as R2_COPYPEN loses the old pixel and could not pass.
    const int modes[] = {R2_XORPEN, R2_NOT, R2_NOTXORPEN};
    HBRUSH brush = pl_create_solid_brush(RGB(30, 200, 90));
    HBRUSH hatch = pl_create_hatch_brush(HS_DIAGCROSS, RGB(200, 0, 200));
    HPEN pen = pl_create_pen(PS_SOLID, 1, RGB(255, 128, 0));
    for (int mode : modes) {
        for (HBRUSH b : {pl_get_stock_object(NULL_BRUSH), brush, hatch}) {
            for (const FIGURE &f : figures) {
                CANVAS c = canvas_make(96, 64);
                canvas_noise(c, 7);
                std::vector<COLORREF> before = canvas_pixels(c);
                pl_select_object(c.dc, pen);
                pl_select_object(c.dc, b);
                pl_set_bk_mode(c.dc, TRANSPARENT);
                pl_set_rop2(c.dc, mode);
                f.draw(c.dc);
                std::vector<COLORREF> once = canvas_pixels(c);
                // Without this check a figure that paints nothing would pass the comparison below.
                EXPECT_NE(once, before) << f.name << " drew nothing, mode " << mode;
                f.draw(c.dc);
                EXPECT_EQ(canvas_pixels(c), before) << f.name << ", mode " << mode;
                // The pen and brushes serve every round, so they are swapped for stock objects
                // before this context goes away. That also leaves them unselected when they are
                // deleted after the loops.
                pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
                pl_select_object(c.dc, pl_get_stock_object(WHITE_BRUSH));
                canvas_free(c);
            }
        }
    }
    pl_delete_object(brush);
    pl_delete_object(hatch);
    pl_delete_object(pen);
}

TEST(GdiXor, MixingModesActAsNamed)
{
    // Modes work on each channel's bits. For R2_XORPEN, 0x0F with 0xFF gives 0xF0, 0xF0 with 0x0F
    // gives 0xFF, and 0x55 with 0x50 gives 0x05; R2_NOTXORPEN wants the complement of each. R2_NOT
    // ignores the pen colour.
    struct {
        int mode;
        COLORREF dst, pen, want;
    } cases[] = {
        {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50)},
        {R2_XORPEN, RGB(0x0F, 0xF0, 0x55), RGB(0xFF, 0x0F, 0x50), RGB(0xF0, 0xFF, 0x05)},
        {R2_NOTXORPEN, RGB(0x0F, 0xF0, 0x55), RGB(0xFF, 0x0F, 0x50), RGB(0x0F, 0x00, 0xFA)},
        {R2_NOT, RGB(0x0F, 0xF0, 0x55), RGB(1, 2, 3), RGB(0xF0, 0x0F, 0xAA)},
        {R2_MASKPEN, RGB(0x0F, 0xF0, 0x55), RGB(0xFF, 0x0F, 0x50), RGB(0x0F, 0x00, 0x50)},
        {R2_MERGEPEN, RGB(0x0F, 0xF0, 0x55), RGB(0xFF, 0x0F, 0x50), RGB(0xFF, 0xFF, 0x55)},
        {R2_NOP, RGB(9, 9, 9), RGB(1, 2, 3), RGB(9, 9, 9)},
        {R2_BLACK, RGB(9, 9, 9), RGB(1, 2, 3), RGB(0, 0, 0)},
        {R2_WHITE, RGB(9, 9, 9), RGB(1, 2, 3), RGB(255, 255, 255)},
    };
    for (auto &k : cases) {
        // Through the line rasteriser and through the painter (a wide pen
        // and a brush fill) alike.
        CANVAS c = canvas_make(20, 20, k.dst);
        HPEN thin = pl_create_pen(PS_SOLID, 1, k.pen);
        HPEN wide = pl_create_pen(PS_SOLID, 4, k.pen);
        HBRUSH brush = pl_create_solid_brush(k.pen);
        pl_set_rop2(c.dc, k.mode);
        pl_select_object(c.dc, thin);
        pl_move_to(c.dc, 0, 1, nullptr);
        pl_line_to(c.dc, 10, 1);
        pl_select_object(c.dc, wide);
        pl_move_to(c.dc, 2, 8, nullptr);
        pl_line_to(c.dc, 12, 8);
        // With no outline, the polygon's pixels come from the brush alone.
        pl_select_object(c.dc, pl_get_stock_object(NULL_PEN));
        pl_select_object(c.dc, brush);
        POINT tri[] = {{1, 12}, {19, 12}, {10, 19}};
        pl_polygon(c.dc, tri, 3);
        // The probes lie well inside their figures: at y = 14 the triangle spans roughly x = 4 to
        // 16. The last probe, (15, 4), lies between the thin line at y = 1 and the wide one around
        // y = 8.
        EXPECT_EQ(pl_get_pixel(c.dc, 5, 1), k.want) << "line, mode " << k.mode;
        EXPECT_EQ(pl_get_pixel(c.dc, 7, 8), k.want) << "wide line, mode " << k.mode;
        EXPECT_EQ(pl_get_pixel(c.dc, 10, 14), k.want) << "polygon, mode " << k.mode;
        EXPECT_EQ(pl_get_pixel(c.dc, 15, 4), k.dst) << "untouched, mode " << k.mode;
        pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
        pl_select_object(c.dc, pl_get_stock_object(WHITE_BRUSH));
        pl_delete_object(thin);
        pl_delete_object(wide);
        pl_delete_object(brush);
        canvas_free(c);
    }
}
