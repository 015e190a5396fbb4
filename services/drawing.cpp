#include "services/drawing.h"

#include "platform/window.h"
#include "services/gdiobjs.h"

int output_device = OUT_SCREEN;
int border_mode = 0;
HDC draw_hdc = nullptr;
HDC back_hdc = nullptr;
HBITMAP back_bitmap = nullptr;
HBITMAP back_oldbitmap = nullptr;

namespace {

// A drawing begun while one is open (a tracking step inside a redraw) joins
// it: opening a second back DC would lose the first and close it under the
// outer drawer's feet.
int drawing_depth = 0;

// The back buffer a resize asked for, not made yet.
bool renew_pending = false;
int renew_w, renew_h, renew_bg;
int made_count = 0;


void prepare(HDC dc)
{
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    if (ui_font) pl_select_object(dc, ui_font);
    pl_set_bk_mode(dc, TRANSPARENT);
}

}  // namespace

void renew_backbuffer(int w, int h, int bg)
{
    renew_pending = true;
    renew_w = w > 0 ? w : 1;
    renew_h = h > 0 ? h : 1;
    renew_bg = bg >= 0 && bg < PALETTE_COLORS ? bg : 1;
}

namespace {
// The picture of a renewed back buffer: white, then covered with the
// background colour.
void paint_blank(HDC dc)
{
    RECT all{0, 0, renew_w, renew_h};
    pl_fill_rect(dc, &all, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
    int bg = renew_bg;
    // The thin pen has the brush's colour: its outline adds nothing to a
    // fill, and a window not drawn on yet keeps one colour, not a picture.
    if (palette_pen[0][bg] && palette_brush[bg]) {
        pl_fill_rect(dc, &all, palette_brush[bg]);
        return;
    }
    HGDIOBJ oldpen = pl_select_object(dc, palette_pen[0][bg] ? (HGDIOBJ)palette_pen[0][bg] : pl_get_stock_object(BLACK_PEN));
    HGDIOBJ oldbrush = pl_select_object(dc, palette_brush[bg] ? (HGDIOBJ)palette_brush[bg] : pl_get_stock_object(WHITE_BRUSH));
    pl_rectangle(dc, 0, 0, renew_w, renew_h);
    pl_select_object(dc, oldpen);
    pl_select_object(dc, oldbrush);
}
}  // namespace

// The old picture is lost.
void need_backbuffer(void)
{
    if (!renew_pending) return;
    renew_pending = false;
    int w = 0, h = 0, bpp = 0;
    // An open drawing holds the old buffer in back_hdc: it keeps it.
    bool reuse = back_bitmap && !back_hdc && pl_get_bitmap_size(back_bitmap, &w, &h, &bpp) && w == renew_w &&
                 h == renew_h;
    if (!reuse) {
        if (back_bitmap) pl_delete_object(back_bitmap);
        back_bitmap = pl_create_compatible_bitmap(nullptr, renew_w, renew_h);
        made_count++;
    }
    HDC mdc = pl_create_compatible_dc(nullptr);
    if (!mdc || !back_bitmap) {
        if (mdc) pl_delete_dc(mdc);
        return;
    }
    HGDIOBJ oldbmp = pl_select_object(mdc, back_bitmap);
    paint_blank(mdc);
    pl_select_object(mdc, oldbmp);
    pl_delete_dc(mdc);
}

int paint_unmade_backbuffer(HDC dc)
{
    if (!renew_pending || back_hdc) return 0;
    paint_blank(dc);
    return 1;
}

void drop_backbuffer(void)
{
    renew_pending = false;
    if (back_bitmap) pl_delete_object(back_bitmap);
    back_bitmap = nullptr;
}

int backbuffers_made(void) { return made_count; }

void begin_drawing(HWND hwnd)
{
    if (drawing_depth > 0 && back_hdc) {
        drawing_depth++;
        return;
    }
    drawing_depth = 1;
    need_backbuffer();
    // without a window (headless drawing) the back buffer alone is drawn
    draw_hdc = hwnd ? pl_get_dc(hwnd) : nullptr;
    if (draw_hdc) prepare(draw_hdc);
    back_hdc = pl_create_compatible_dc(draw_hdc);
    back_oldbitmap = back_bitmap ? pl_select_object(back_hdc, back_bitmap) : nullptr;
    prepare(back_hdc);
}

void end_drawing(HWND hwnd)
{
    if (drawing_depth > 1 && back_hdc) {
        drawing_depth--;
        return;
    }
    drawing_depth = 0;
    if (draw_hdc) {
        pl_select_object(draw_hdc, pl_get_stock_object(BLACK_PEN));
        pl_select_object(draw_hdc, pl_get_stock_object(NULL_BRUSH));
        pl_release_dc(hwnd, draw_hdc);
        draw_hdc = nullptr;
    }
    if (back_hdc) {
        pl_select_object(back_hdc, pl_get_stock_object(BLACK_PEN));
        pl_select_object(back_hdc, pl_get_stock_object(NULL_BRUSH));
        if (back_oldbitmap) pl_select_object(back_hdc, back_oldbitmap);
        pl_delete_dc(back_hdc);
        back_hdc = nullptr;
    }
}

void paint_frombitmap(HWND hwnd, HBITMAP bitmap)
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    if (bitmap) {
        HDC mem = pl_create_compatible_dc(dc);
        HGDIOBJ old = pl_select_object(mem, bitmap);
        const RECT &r = ps.rcPaint;
        pl_bit_blt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top, SRCCOPY);
        pl_select_object(mem, old);
        pl_delete_dc(mem);
    }
    pl_end_paint(hwnd, &ps);
}
