// Selecting objects into DCs, deleting them, and what a DC reports.
#include <gtest/gtest.h>

#include "tests/platform/gdi_support.h"

// Checks how handles move in and out of memory DCs and what a DC reports about its state. A
// selection hands back the object it displaces, and the tests use that handle both as evidence and
// to put a DC back before its objects are deleted. Results are read from return values, from
// queries on the DC and from pixels, since some rules, such as two DCs sharing one surface, show
// only in what was drawn.
TEST(GdiObjects, SelectReturnsThePreviousObjectOfTheSameKind)
{
    CANVAS c = canvas_make(10, 10);
    HPEN red = pl_create_pen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN blue = pl_create_pen(PS_DOT, 1, RGB(0, 0, 255));
    HBRUSH hatch = pl_create_hatch_brush(HS_CROSS, RGB(0, 0, 0));
    EXPECT_EQ(pl_get_object_type(red), OBJ_PEN);
    EXPECT_EQ(pl_get_object_type(hatch), OBJ_BRUSH);

    HPEN first = pl_select_object(c.dc, red);
    EXPECT_EQ(first, pl_get_stock_object(BLACK_PEN));  // a new DC's pen
    EXPECT_EQ(pl_select_object(c.dc, blue), red);
    HBRUSH first_brush = pl_select_object(c.dc, hatch);
    EXPECT_EQ(first_brush, pl_get_stock_object(WHITE_BRUSH));
    EXPECT_EQ(pl_get_current_object(c.dc, OBJ_PEN), blue);  // brushes leave pens alone
    EXPECT_EQ(pl_select_object(c.dc, first), blue);
    EXPECT_EQ(pl_select_object(c.dc, first_brush), hatch);
    // Null is answered with null, not with one of the objects in the DC.
    EXPECT_EQ(pl_select_object(c.dc, nullptr), nullptr);

    // Deleting an object still selected waits until it is released.
    pl_select_object(c.dc, red);
    // Reports success although red is still the DC's pen. The line below must therefore still come
    // out red; the pen is released only when the black one displaces it.
    EXPECT_TRUE(pl_delete_object(red));
    pl_move_to(c.dc, 0, 0, nullptr);
    pl_line_to(c.dc, 5, 0);
    EXPECT_EQ(pl_get_pixel(c.dc, 1, 0), RGB(255, 0, 0));
    pl_select_object(c.dc, pl_get_stock_object(BLACK_PEN));
    // Stock objects are never deleted.
    EXPECT_TRUE(pl_delete_object(pl_get_stock_object(BLACK_PEN)));
    EXPECT_EQ(pl_get_object_type(pl_get_stock_object(BLACK_PEN)), OBJ_PEN);

    pl_delete_object(blue);
    pl_delete_object(hatch);
    canvas_free(c);
}

TEST(GdiObjects, ABitmapLivesInOneDcAtATime)
{
    ensure_gui_app();
    HDC a = pl_create_compatible_dc(nullptr), b = pl_create_compatible_dc(nullptr);
    HBITMAP bmp = pl_create_compatible_bitmap(nullptr, 8, 8);
    HBITMAP a_first = pl_select_object(a, bmp);
    ASSERT_TRUE(a_first);
    EXPECT_EQ(pl_select_object(b, bmp), nullptr);  // held by a
    EXPECT_NE(pl_get_current_object(b, OBJ_BITMAP), bmp);
    // Handed back, it can move.
    EXPECT_EQ(pl_select_object(a, a_first), bmp);
    HBITMAP b_first = pl_select_object(b, bmp);
    EXPECT_TRUE(b_first);
    // The size comes from the selected bitmap: bmp is 8 by 8, so b reports 8 both ways.
    EXPECT_EQ(pl_get_device_caps(b, HORZRES), 8);
    EXPECT_EQ(pl_get_device_caps(b, VERTRES), 8);
    EXPECT_EQ(pl_get_device_caps(b, LOGPIXELSX), 96);
    EXPECT_EQ(pl_get_device_caps(b, BITSPIXEL), 32);
    EXPECT_EQ(pl_get_device_caps(a, BITSPIXEL), 1);  // the initial monochrome bitmap
    // Takes bmp out of b, so that no DC holds it when it is deleted.
    pl_select_object(b, b_first);
    pl_delete_dc(a);
    pl_delete_dc(b);
    pl_delete_object(bmp);
}

TEST(GdiObjects, DcStateSettersReturnThePreviousValue)
{
    CANVAS c = canvas_make(4, 4);
    EXPECT_EQ(pl_set_text_color(c.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(pl_set_text_color(c.dc, RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(pl_set_bk_color(c.dc, RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(pl_set_bk_mode(c.dc, TRANSPARENT), OPAQUE);
    // Zero means the unknown mode was refused; the query below shows TRANSPARENT still in force.
    EXPECT_EQ(pl_set_bk_mode(c.dc, 99), 0);
    EXPECT_EQ(pl_get_bk_mode(c.dc), TRANSPARENT);
    EXPECT_EQ(pl_set_text_align(c.dc, TA_CENTER | TA_BOTTOM), UINT(TA_LEFT | TA_TOP));
    EXPECT_EQ(pl_set_rop2(c.dc, R2_NOT), R2_COPYPEN);
    EXPECT_EQ(pl_set_rop2(c.dc, 3), 0);  // not supported: unchanged
    // Getting R2_NOT back here proves that the refused 3 changed nothing.
    EXPECT_EQ(pl_set_rop2(c.dc, R2_COPYPEN), R2_NOT);
    POINT prev;
    pl_move_to(c.dc, 3, 2, nullptr);
    pl_move_to(c.dc, 1, 1, &prev);
    EXPECT_EQ(prev.x, 3);
    EXPECT_EQ(prev.y, 2);
    canvas_free(c);
}

TEST(GdiObjects, TwoDcsTakeTurnsOnOneSurface)
{
    // New memory DCs share their initial 1 x 1 bitmap: drawing through one
    // and then the other must see one picture.
    ensure_gui_app();
    HDC a = pl_create_compatible_dc(nullptr), b = pl_create_compatible_dc(nullptr);
    pl_set_pixel(a, 0, 0, RGB(255, 255, 255));
    EXPECT_EQ(pl_get_pixel(b, 0, 0), RGB(255, 255, 255));
    RECT r = {0, 0, 1, 1};
    pl_fill_rect(b, &r, pl_get_stock_object(BLACK_BRUSH));
    EXPECT_EQ(pl_get_pixel(a, 0, 0), RGB(0, 0, 0));
    // Leaves white as the last thing drawn through a. Once a is gone b must still find it, so
    // deleting one DC neither loses its drawing nor takes the shared bitmap along.
    pl_set_pixel(a, 0, 0, RGB(255, 255, 255));
    pl_delete_dc(a);
    EXPECT_EQ(pl_get_pixel(b, 0, 0), RGB(255, 255, 255));
    pl_delete_dc(b);
}
