// Shared set-up of the view drawing tests: the palette objects, a back
// buffer of a given size opened with begin_drawing, a second memory context
// standing in for the window, and pixel reading.
#pragma once
#include <vector>

#include "model/project.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "view/screen.h"
#include "view/transform.h"

inline void view_objects_once()
{
    static bool done = false;
    if (done) return;
    ensure_gui_app();
    line_thickness = 3;
    create_brushes();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    done = true;
}

struct SURFACE {
    HDC dc;
    HBITMAP bmp, old;
    int w, h;
};

inline void surface_fill(HDC dc, int w, int h, COLORREF c)
{
    HBRUSH b = pl_create_solid_brush(c);
    RECT r = {0, 0, w, h};
    pl_fill_rect(dc, &r, b);
    pl_delete_object(b);
}

inline SURFACE surface_make(int w, int h, COLORREF fill)
{
    SURFACE s;
    s.dc = pl_create_compatible_dc(nullptr);
    s.bmp = pl_create_compatible_bitmap(nullptr, w, h);
    s.old = pl_select_object(s.dc, s.bmp);
    s.w = w;
    s.h = h;
    surface_fill(s.dc, w, h, fill);
    return s;
}

inline void surface_free(SURFACE &s)
{
    pl_select_object(s.dc, s.old);
    pl_delete_dc(s.dc);
    pl_delete_object(s.bmp);
}

inline std::vector<COLORREF> pixels_of(HDC dc, int w, int h)
{
    std::vector<COLORREF> px(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px[size_t(y) * w + x] = pl_get_pixel(dc, x, y) & 0xFFFFFF;
    return px;
}

inline void noise(HDC dc, int w, int h, unsigned seed)
{
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            seed = seed * 1103515245u + 12345u;
            pl_set_pixel(dc, x, y, (seed >> 8) & 0xFFFFFF);
        }
}

// A back buffer of w x h opened for drawing, with one world unit per pixel:
// the drawing rectangle is the whole buffer and world (x, y) lands on pixel
// (w - x, y).
class ViewDrawing : public ::testing::Test {
protected:
    int W = 400, H = 300;
    void SetUp() override
    {
        view_objects_once();
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        backbuffer_only(1, 0);
        screen = 1;
        proj_open = 0;
        back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
        begin_drawing(nullptr);
        surface_fill(back_hdc, W, H, RGB(255, 255, 255));
        set_view(0, 0, W, H, W, H, 0, 0);
    }
    void TearDown() override
    {
        draw_hdc = nullptr;
        end_drawing(nullptr);
        pl_delete_object(back_bitmap);
        back_bitmap = nullptr;
        backbuffer_only(1, 0);
        EXPECT_TRUE(td_msgbox_log().empty());
    }
    void set_view(int l, int t, int r, int b, double xmax, double ymax, double xmin, double ymin)
    {
        draw_left = l;
        draw_top = t;
        draw_right = r;
        draw_bottom = b;
        view_xmax = xmax;
        view_ymax = ymax;
        view_xmin = xmin;
        view_ymin = ymin;
        set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    }
    std::vector<COLORREF> back() { return pixels_of(back_hdc, W, H); }
    COLORREF at(int x, int y) { return pl_get_pixel(back_hdc, x, y) & 0xFFFFFF; }
};
