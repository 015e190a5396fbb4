/*
 * Round trips through the clipboard: a drawn canvas is put there whole, then in part, and each
 * time the bitmap fetched back is checked by size and by sample pixels.
 */
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "tests/platform/gdi_support.h"

TEST(clipboard_Image, DrawingAreaGoesOnTheClipboard)
{
    CANVAS c = canvas_make(40, 30);
    HBRUSH red = pl_create_solid_brush(RGB(255, 0, 0));
    RECT r = {10, 5, 20, 15};
    pl_fill_rect(c.dc, &r, red);

    ASSERT_EQ(pl_clipboard_put_bitmap(c.bmp), 1);
    HBITMAP got = pl_clipboard_get_bitmap();
    ASSERT_NE(got, nullptr);
    int w = 0, h = 0, bpp = 0;
    ASSERT_EQ(pl_get_bitmap_size(got, &w, &h, &bpp), 1);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    HDC check = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(check, got);
    // The fill leaves out its right and bottom edges, so red covers x 10 to 19 and y 5 to 14: (12,
    // 7) is inside, (5, 5) is left of it.
    EXPECT_EQ(pl_get_pixel(check, 12, 7), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(check, 5, 5), RGB(255, 255, 255));
    pl_select_object(check, old);
    pl_delete_object(got);

    // A part of the surface, clipped to it.
    RECT part = {10, 5, 100, 100};
    ASSERT_EQ(pl_clipboard_put_dc(c.dc, &part), 1);
    got = pl_clipboard_get_bitmap();
    ASSERT_NE(got, nullptr);
    ASSERT_EQ(pl_get_bitmap_size(got, &w, &h, &bpp), 1);
    // Clipping to the 40 x 30 surface leaves 40 - 10 by 30 - 5. Pixel (10, 10) here is (20, 15) on
    // the canvas, just past the red.
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 25);
    old = pl_select_object(check, got);
    EXPECT_EQ(pl_get_pixel(check, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(pl_get_pixel(check, 10, 10), RGB(255, 255, 255));
    pl_select_object(check, old);
    pl_delete_object(got);
    pl_delete_dc(check);

    RECT outside = {100, 100, 200, 200};
    EXPECT_EQ(pl_clipboard_put_dc(c.dc, &outside), 0);
    EXPECT_EQ(pl_clipboard_put_bitmap(red), 0);  // not a bitmap
    EXPECT_EQ(pl_clipboard_put_bitmap(nullptr), 0);
    pl_delete_object(red);
    canvas_free(c);
}
