// The program's logo, the bitmap resource "ZELLOGO".
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "platform/gdi.h"
#include "tests/support/qtapp.h"

namespace {

std::vector<COLORREF> pixels(HBITMAP bmp, int w, int h)
{
    HDC dc = pl_create_compatible_dc(nullptr);
    HBITMAP old = pl_select_object(dc, bmp);
    std::vector<COLORREF> px(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px[size_t(y) * w + x] = pl_get_pixel(dc, x, y) & 0xFFFFFF;
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    return px;
}

}  // namespace

TEST(Logo, LoadsAsBitmapResourceAndShowsRoofAndName)
{
    ensure_gui_app();
    HBITMAP logo = pl_load_bitmap("ZELLOGO");
    ASSERT_TRUE(logo);
    int w = 0, h = 0, bpp = 0;
    ASSERT_TRUE(pl_get_bitmap_size(logo, &w, &h, &bpp));
    EXPECT_EQ(w, 280);
    EXPECT_EQ(h, 165);
    EXPECT_EQ(bpp, 32);
    std::vector<COLORREF> px = pixels(logo, w, h);
    // PLNR_LOGO_SHOT=file.ppm keeps the picture as loaded, for looking at.
    if (const char *shot = getenv("PLNR_LOGO_SHOT")) {
        if (FILE *f = fopen(shot, "wb")) {
            fprintf(f, "P6 %d %d 255\n", w, h);
            for (COLORREF c : px) {
                unsigned char rgb[3] = {(unsigned char)GetRValue(c), (unsigned char)GetGValue(c),
                                        (unsigned char)GetBValue(c)};
                fwrite(rgb, 1, 3, f);
            }
            fclose(f);
        }
    }
    pl_delete_object(logo);
    // Not blank: many colours, and the roof above the word and the word below
    // each cover a good part of their band.
    std::set<COLORREF> colours(px.begin(), px.end());
    EXPECT_GE(colours.size(), 16u);
    const COLORREF white = RGB(255, 255, 255), navy = RGB(31, 58, 95), foam = RGB(244, 190, 80);
    int foam_up = 0, navy_down = 0, ink_down = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            COLORREF c = px[size_t(y) * w + x];
            if (y < 100 && c == foam) foam_up++;
            if (y >= 110) {
                navy_down += c == navy;
                ink_down += c != white;
            }
        }
    EXPECT_GT(foam_up, 1000);
    EXPECT_GT(navy_down, 1500);
    EXPECT_LT(ink_down, (h - 110) * w / 2);
    // Names compare without case; an unknown one gives nothing.
    HBITMAP lower = pl_load_bitmap("zellogo");
    EXPECT_TRUE(lower);
    pl_delete_object(lower);
    EXPECT_FALSE(pl_load_bitmap("NOSUCHPICTURE"));
    EXPECT_FALSE(pl_load_bitmap(""));
}
