#include "shell/drawing.h"

#include "platform/window.h"
#include "shell/gdiobjs.h"

HDC draw_hdc = nullptr;
HDC back_hdc = nullptr;
HBITMAP back_bitmap = nullptr;
HBITMAP back_oldbitmap = nullptr;

namespace {

// A drawing begun while one is open (a tracking step inside a redraw) joins
// it: opening a second back DC would lose the first and close it under the
// outer drawer's feet.
int drawing_depth = 0;

void prepare(HDC dc)
{
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    if (ui_font) pl_select_object(dc, ui_font);
    pl_set_bk_mode(dc, TRANSPARENT);
}

}  // namespace

void begin_drawing(HWND hwnd)
{
    if (drawing_depth > 0 && back_hdc) {
        drawing_depth++;
        return;
    }
    drawing_depth = 1;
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
