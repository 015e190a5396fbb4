// The Pan/Zoom strip along the map's bottom edge.
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/panel.h"
#include "services/settings.h"
#include "view/worldmap.h"

namespace {

// Draws and runs the two-button strip that sets worldmap_mode, 0 for Pan and 1 for Zoom, which the
// map's mouse handling reads. A press picks the half under the pointer, repaints the strip at once
// and gives activation back to the main window. The map creates the strip by its class name, so
// register_worldmapbuttons has to run first.
void paint_strip(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    RECT c;
    pl_get_client_rect(hwnd, &c);
    int mid = c.right / 2;
    draw_3dbutton(dc, 0, 0, mid, c.bottom, worldmap_mode == 0);
    draw_3dbutton(dc, mid, 0, c.right, c.bottom, worldmap_mode == 1);
    HGDIOBJ oldfont = ui_font ? pl_select_object(dc, ui_font) : nullptr;
    pl_set_bk_mode(dc, TRANSPARENT);
    pl_set_text_color(dc, RGB(0, 0, 0));
    const char *labels[2] = {"Pan", "Zoom"};
    int lefts[2] = {0, mid}, rights[2] = {mid, c.right};
    for (int i = 0; i < 2; i++) {
        SIZE sz{0, 0};
        int n = i == 0 ? 3 : 4;
        pl_get_text_extent(dc, labels[i], n, &sz);
        pl_text_out(dc, (lefts[i] + rights[i] - sz.cx) / 2, (c.bottom - sz.cy) / 2, labels[i], n);
    }
    // ui_font is shared, so it is taken out of the DC before painting ends.
    if (oldfont) pl_select_object(dc, oldfont);
    pl_end_paint(hwnd, &ps);
}

}  // namespace

LRESULT WorldMapButtonsWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_PAINT: paint_strip(hwnd); return 0;
    case WM_MOUSEMOVE: panel_mousemove(hwnd, lp); return 0;
    case WM_LBUTTONDOWN: {
        giline_endedit(0);
        RECT c;
        pl_get_client_rect(hwnd, &c);
        // The split matches the painted one: at width 301 the middle is 150, so x 149 picks Pan
        // and x 150 picks Zoom.
        worldmap_mode = GET_X_LPARAM(lp) < c.right / 2 ? 0 : 1;
        pl_invalidate_rect(hwnd, nullptr, 0);
        pl_update_window(hwnd);
        if (hwnd_main && pl_is_window(hwnd_main)) pl_set_active_window(hwnd_main);
        return 0;
    }
    case WM_RBUTTONDOWN: giline_endedit(1); return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

void register_worldmapbuttons()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = WorldMapButtonsWndProc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.hbrBackground = (HBRUSH)pl_get_stock_object(LTGRAY_BRUSH);
    wc.lpszClassName = "PLNR:WORLDMAPBUTTONS";
    pl_register_class(&wc);
}
