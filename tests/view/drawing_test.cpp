/*
 * Checks that strokes reach the window and the back buffer alike. The test pairs a plain window
 * with a bitmap of its client size, at one world unit a pixel. Between begin_drawing and
 * end_drawing it draws a line and an xor box, then compares pixel dumps of both surfaces.
 */
#include <gtest/gtest.h>

#include "platform/window.h"
#include "view/xor.h"
#include "view_support.h"

namespace {

LRESULT plain_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return pl_def_window_proc(hwnd, msg, wp, lp); }

HWND make_window(int w, int h)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = plain_proc;
        wc.hbrBackground = (HBRUSH)pl_get_stock_object(WHITE_BRUSH);
        wc.lpszClassName = "T:VIEW";
        registered = pl_register_class(&wc) != 0;
    }
    // A borderless popup has a client area of the full w by h, the size the bitmap gets.
    return pl_create_window(0, "T:VIEW", "view", WS_POPUP | WS_VISIBLE, 50, 50, w, h, nullptr, nullptr,
                            nullptr);
}

TEST(Drawing, WindowAndBackBufferGetTheSameStrokes)
{
    td_init();
    view_objects_once();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    const int W = 200, H = 150;
    HWND hwnd = make_window(W, H);
    ASSERT_TRUE(hwnd);
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    ASSERT_EQ(rc.right, W);
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    draw_left = 0, draw_top = 0, draw_right = W, draw_bottom = H;
    double xmax = W, ymax = H, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
    backbuffer_only(1, 0);

    begin_drawing(hwnd);
    ASSERT_TRUE(draw_hdc);
    ASSERT_TRUE(back_hdc);
    EXPECT_EQ(pl_get_bk_mode(draw_hdc), TRANSPARENT);
    EXPECT_EQ(pl_get_bk_mode(back_hdc), TRANSPARENT);
    EXPECT_EQ(pl_get_current_object(back_hdc, OBJ_FONT), ui_font);
    surface_fill(draw_hdc, W, H, RGB(255, 255, 255));
    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
    scr_selectpen(8, 0);
    // World x grows to the left: x 190 in a view 200 wide lands on pixel 200 - 190 = 10.
    scr_wline(190, 20, 20, 130);  // pixels (10, 20) to (180, 130)
    EXPECT_EQ(pl_get_pixel(draw_hdc, 10, 20) & 0xFFFFFF, RGB(0, 0, 255));
    auto line_only = pixels_of(back_hdc, W, H);
    xor_box(pnt{150, 30}, pnt{60, 100});
    EXPECT_NE(pixels_of(back_hdc, W, H), line_only);
    EXPECT_EQ(pixels_of(draw_hdc, W, H), pixels_of(back_hdc, W, H));
    // The box spans pixels (50, 30) to (140, 100) and so crosses the line; drawn again, it must
    // give back the line's pixels too.
    xor_box(pnt{150, 30}, pnt{60, 100});
    EXPECT_EQ(pixels_of(back_hdc, W, H), line_only);
    EXPECT_EQ(pixels_of(draw_hdc, W, H), line_only);
    end_drawing(hwnd);
    EXPECT_EQ(draw_hdc, nullptr);
    EXPECT_EQ(back_hdc, nullptr);

    // the back buffer keeps the picture for the next pair
    begin_drawing(hwnd);
    EXPECT_EQ(pixels_of(back_hdc, W, H), line_only);
    end_drawing(hwnd);

    // Deleted outside a drawing pair, and the global cleared so that no later test finds a dead
    // handle.
    pl_delete_object(back_bitmap);
    back_bitmap = nullptr;
    pl_destroy_window(hwnd);
    EXPECT_TRUE(td_msgbox_log().empty());
}

}  // namespace
