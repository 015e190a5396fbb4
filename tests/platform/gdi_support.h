// Small helpers of the drawing tests: a memory DC on a colour bitmap, and
// reading its pixels back.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tests/support/qtapp.h"

struct CANVAS {
    HDC dc;
    HBITMAP bmp;
    HBITMAP old;
    int w, h;
};

inline CANVAS canvas_make(int w, int h, COLORREF fill = RGB(255, 255, 255))
{
    ensure_gui_app();
    CANVAS c;
    c.dc = pl_create_compatible_dc(nullptr);
    c.bmp = pl_create_compatible_bitmap(nullptr, w, h);
    c.old = pl_select_object(c.dc, c.bmp);
    c.w = w;
    c.h = h;
    HBRUSH b = pl_create_solid_brush(fill);
    RECT r = {0, 0, w, h};
    pl_fill_rect(c.dc, &r, b);
    pl_delete_object(b);
    return c;
}

inline void canvas_free(CANVAS &c)
{
    pl_select_object(c.dc, c.old);
    pl_delete_dc(c.dc);
    pl_delete_object(c.bmp);
}

inline std::vector<COLORREF> canvas_pixels(const CANVAS &c)
{
    std::vector<COLORREF> px(size_t(c.w) * c.h);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) px[size_t(y) * c.w + x] = pl_get_pixel(c.dc, x, y);
    return px;
}

// Pseudo-random colours everywhere, so mixing modes meet every kind of
// destination.
inline void canvas_noise(CANVAS &c, unsigned seed)
{
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            seed = seed * 1103515245u + 12345u;
            pl_set_pixel(c.dc, x, y, (seed >> 8) & 0xFFFFFF);
        }
}

// The rectangle holding every pixel that differs from the colour bg;
// empty (right <= left) when there is none.
inline RECT canvas_ink(const CANVAS &c, COLORREF bg = RGB(255, 255, 255))
{
    RECT r = {c.w, c.h, 0, 0};
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            if (pl_get_pixel(c.dc, x, y) != bg) {
                if (x < r.left) r.left = x;
                if (y < r.top) r.top = y;
                if (x + 1 > r.right) r.right = x + 1;
                if (y + 1 > r.bottom) r.bottom = y + 1;
            }
    return r;
}

// Rows of the canvas as text, '#' for black, '.' for white, 'o' else: for
// failure messages.
inline std::string canvas_text(const CANVAS &c, int x0, int y0, int x1, int y1)
{
    std::string s;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            COLORREF p = pl_get_pixel(c.dc, x, y);
            s += p == RGB(0, 0, 0) ? '#' : p == RGB(255, 255, 255) ? '.' : 'o';
        }
        s += '\n';
    }
    return s;
}
