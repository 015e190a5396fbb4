// The preview window: its own bitmap, drawn with the view's transform and
// screen primitives, which are borrowed for each drawing and given back.
#include <cstdio>
#include <cstring>
#include <string>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "import/previewwnd.h"
#include "model/arcs.h"
#include "model/preview.h"
#include "output/device.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/transform.h"
#include "view/viewtarget.h"

namespace {

HWND preview_hwnd;
HWND preview_owner;
int preview_box;  // the owner's check box
// The finished picture. Painting only copies it, so it has to be redrawn whenever the size or the
// contents change.
HBITMAP preview_bitmap;
int bitmap_w, bitmap_h;
// A DXF preview reads into the underlay's list: the project's underlay and
// import scale are set aside while it is up.
int preview_dxf;
// While preview_dxf is set, this holds the project's only hold on its underlay list, and dxf_list
// belongs to the preview.
DXFLIST kept_list;
double kept_scale;

// The new bitmap has no defined contents until preview_draw fills it. Sides are kept at 1 or more,
// because a window can shrink to an empty client area.
void new_bitmap(int w, int h)
{
    if (preview_bitmap) pl_delete_object(preview_bitmap);
    bitmap_w = w > 0 ? w : 1;
    bitmap_h = h > 0 ? h : 1;
    preview_bitmap = pl_create_compatible_bitmap(nullptr, bitmap_w, bitmap_h);
}

void fill(HDC dc, RECT r, COLORREF c)
{
    HBRUSH b = pl_create_solid_brush(c);
    pl_fill_rect(dc, &r, b);
    pl_delete_object(b);
}

// The header band at the bottom; returns its top.
int draw_band(HDC dc, int w, int h)
{
    int n = 0;
    for (const char *t : preview.header) n += t[0] ? 1 : 0;
    // Without header text the drawing gets the full height.
    if (!n) return h;
    HGDIOBJ oldfont = pl_select_object(dc, ui_font);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    // Empty lines take no room. With a font height of 16 and 3 lines used, step is 21 and the band
    // is 68 high, so in a height of 300 its top is 232.
    int step = tm.tmHeight + 5, top = h - (n * step + 5);
    fill(dc, RECT{0, top, w, h}, screen == 2 ? RGB(255, 255, 255) : RGB(192, 192, 192));
    pl_set_bk_mode(dc, TRANSPARENT);
    pl_set_text_color(dc, RGB(0, 0, 0));
    int i = 0;
    for (const char *t : preview.header)
        if (t[0]) pl_text_out(dc, 5, top + i++ * step + 5, t, (int)strlen(t));
    pl_select_object(dc, oldfont);
    return top;
}

void draw_entries()
{
    for (const PREVIEWENT &e : preview.entries) {
        set_colorpen(e.colour, 0);
        switch (e.kind) {
        case PREVIEW_LINE: scr_wline(e.pts[0].x, e.pts[0].y, e.pts[1].x, e.pts[1].y); break;
        case PREVIEW_MARK: {
            int px, py;
            // The cross is drawn in pixels around the converted point, so it keeps its size at any
            // scale.
            worldtoscreen(e.pts[0].x, e.pts[0].y, &px, &py);
            scr_moveto(px - 2, py);
            scr_lineto(px + 3, py);
            scr_moveto(px, py - 2);
            scr_lineto(px, py + 3);
            break;
        }
        case PREVIEW_ARC: {
            const pnt &s = e.pts[0], &end = e.pts[1], &c = e.pts[2];
            double r1, r2;
            // an arc with two of its points together is skipped
            if (!arc_radius(&s, &c, &end, &r1, &r2)) break;
            // scr_warc is given no direction, so an arc of direction 3 is passed with its ends
            // exchanged. The radius is measured from whichever end comes first.
            const pnt &from = e.direction == 3 ? end : s, &to = e.direction == 3 ? s : end;
            scr_warc(c.x, c.y, ma_dist(&c, &from), ma_angle(&c, &from), ma_angle(&c, &to));
            break;
        }
        }
    }
}

void preview_draw()
{
    if (!preview_bitmap) return;
    HDC mem = pl_create_compatible_dc(nullptr);
    HGDIOBJ oldbitmap = pl_select_object(mem, preview_bitmap);
    // A screen colour outside the palette falls back to entry 0.
    int c = screen >= 0 && screen < PALETTE_COLORS ? screen : 0;
    RECT all{0, 0, bitmap_w, bitmap_h};
    pl_fill_rect(mem, &all, palette_brush[c]);
    // The band comes first, because its top is the lower limit of the drawing area.
    int bottom = draw_band(mem, bitmap_w, bitmap_h);
    int any = preview_dxf ? dxf_list.head != nullptr : !preview.entries.empty();
    if (bitmap_w > 0 && bottom > 0 && preview.have_extents && any) {
        VIEWTARGET kept;
        // The transform and the drawing targets are globals shared with the main view. Nothing may
        // leave this block before they are given back, or the main view would go on drawing into
        // the preview.
        borrow_viewtarget(&kept);
        int device = output_device, bbonly = backbuffer_only(0, 0);
        // With no window DC and the bitmap's DC as back buffer, the screen primitives draw into
        // the bitmap alone.
        draw_hdc = nullptr;
        back_hdc = mem;
        backbuffer_only(1, 1);
        output_device = OUT_SCREEN;
        draw_left = 0, draw_top = 0, draw_right = bitmap_w, draw_bottom = bottom;
        double w = preview.xmax - preview.xmin, h = preview.ymax - preview.ymin;
        // A margin of a tenth of the larger side goes on all four sides: a drawing of 200 by 100
        // gets 20 each way, a window of 240 by 140 before its aspect is fitted.
        double m = (w > h ? w : h) * 0.1;
        double xmax = preview.xmax + m + PREVIEW_SHIFT, ymax = preview.ymax + m + PREVIEW_SHIFT;
        double xmin = preview.xmin - m + PREVIEW_SHIFT, ymin = preview.ymin - m + PREVIEW_SHIFT;
        // If the window can't be fitted, only the background and header band are shown.
        if (fixaspect(&xmax, &ymax, &xmin, &ymin)) {
            set_worldwindow(&xmax, &ymax, &xmin, &ymin);
            // Without a brush, closed shapes come out as outlines and don't cover what was drawn
            // before them.
            pl_select_object(mem, pl_get_stock_object(NULL_BRUSH));
            if (preview_dxf) {
                // Text heights are taken from the view window.
                view_xmax = xmax, view_ymax = ymax, view_xmin = xmin, view_ymin = ymin;
                draw_dxfimage(0, 0, 0, 0);
            } else {
                draw_entries();
            }
            // A stock pen replaces the last drawing pen, so that none stays selected when the DC
            // goes.
            pl_select_object(mem, pl_get_stock_object(BLACK_PEN));
        }
        return_viewtarget(&kept);
        output_device = device;
        backbuffer_only(1, bbonly);
    }
    // The bitmap has to leave this DC before it can be painted from another one or deleted.
    pl_select_object(mem, oldbitmap);
    pl_delete_dc(mem);
}

void redraw(HWND hwnd)
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    preview_draw();
    // No erase, as the bitmap covers the whole client area. The update paints at once, while the
    // wait cursor is still up.
    pl_invalidate_rect(hwnd, nullptr, 0);
    pl_update_window(hwnd);
    pl_set_cursor(cursor);
}

}  // namespace

void register_previewwindow() { register_ownwindow_class("PLNR:PREVIEW", PreviewWndProc, nullptr); }

HWND previewwindow() { return preview_hwnd; }

// The project's underlay back, the preview's freed.
void give_back_dxf()
{
    // Does nothing when no underlay is set aside, so both a failed creation and WM_DESTROY can
    // call it.
    if (!preview_dxf) return;
    // The preview's list has to be freed before the project's returns; the other way round the
    // underlay itself would be freed.
    free_dxflist();
    dxf_list = kept_list;
    kept_list = DXFLIST{nullptr, nullptr};
    import_scale = kept_scale;
    preview_dxf = 0;
}

HWND create_previewwindow(HWND owner, int box, int dxf)
{
    // The old window goes first, since its WM_DESTROY gives back any underlay it had set aside.
    // Otherwise kept_list would be overwritten with the preview's list and the project's underlay
    // lost.
    if (preview_hwnd) destroy_previewwindow();
    if (dxf) {
        kept_list = dxf_list;
        // Emptied without freeing, because kept_list now holds those entries.
        dxf_list = DXFLIST{nullptr, nullptr};
        kept_scale = import_scale;
        import_scale = 12.0;
        preview_dxf = 1;
    }
    preview_owner = owner;
    preview_box = box;
    free_previewlist();
    memset(preview.header, 0, sizeof preview.header);
    // Gives redraw something to draw into until WM_SIZE brings the real client size.
    new_bitmap(10, 10);
    // Copies are clamped, so the saved position changes only when a window is destroyed.
    int x = preview_x, y = preview_y;
    clamp_toworkarea(&x, &y, preview_width, preview_height);
    preview_hwnd = pl_create_window(0, "PLNR:PREVIEW", "Preview:", WS_POPUP | WS_THICKFRAME | WS_DLGFRAME, x, y,
                                    preview_width, preview_height, owner, nullptr, nullptr);
    if (!preview_hwnd) {
        give_back_dxf();
        return nullptr;
    }
    // shown without taking the keys from the dialog beside it
    pl_show_window(preview_hwnd, SW_SHOWNOACTIVATE);
    redraw(preview_hwnd);
    return preview_hwnd;
}

void destroy_previewwindow()
{
    // WM_DESTROY does the cleaning up and clears preview_hwnd.
    if (preview_hwnd) pl_destroy_window(preview_hwnd);
}

// The drawing of folder/name".DXF", fitted into the square of side 10000.
static void load_dxf(const char *folder, const char *name)
{
    // Emptied before anything can fail, so each early return below leaves a blank preview instead
    // of the last drawing.
    free_dxflist();
    preview.have_extents = false;
    std::string path = name && name[0] ? dxf_path(folder ? folder : "", name) : std::string();
    if (path.empty() || !pl_file_exists(path)) {
        pl_set_window_text(preview_hwnd, "Preview:");
        return;
    }
    char title[300];
    snprintf(title, sizeof title, "Preview: %s", name);
    pl_set_window_text(preview_hwnd, title);
    int truncated = 0;
    // On a failed or empty read the extents stay unset, and preview_draw then skips the drawing.
    if (readin_dxffile(path.c_str(), 1, &truncated) != 1 || !dxf_list.head) return;
    double o[4];
    position_dxfimage(nullptr, 1, &o[0], &o[1], &o[2], &o[3], PREVIEW_SHIFT);
    // position_dxfimage fills o in the order xmin, ymin, xmax, ymax.
    preview.xmin = o[0], preview.ymin = o[1], preview.xmax = o[2], preview.ymax = o[3];
    preview.have_extents = true;
}

void preview_load(const char *folder, const char *name)
{
    if (!preview_hwnd) return;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    memset(preview.header, 0, sizeof preview.header);
    free_previewlist();
    if (preview_dxf) {
        load_dxf(folder, name);
        redraw(preview_hwnd);
        pl_set_cursor(cursor);
        return;
    }
    // The folder is joined as it stands, so it must end in its separator: "JOBS/" and "A" give
    // "JOBS/A.DIR".
    std::string dir = std::string(folder ? folder : "") + (name ? name : "") + ".DIR";
    if (!name || !name[0] || !pl_folder_exists(dir)) {
        pl_set_window_text(preview_hwnd, "Preview:");
    } else {
        char title[300];
        snprintf(title, sizeof title, "Preview: %s", name);
        pl_set_window_text(preview_hwnd, title);
        preview_readheader(dir.c_str());
        preview_readsections(dir.c_str());
    }
    // Redrawn even when nothing was found, so that the previous picture disappears.
    redraw(preview_hwnd);
    pl_set_cursor(cursor);
}

LRESULT PreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE: {
        RECT r;
        pl_get_client_rect(hwnd, &r);
        // Uses hwnd because this message can arrive during creation, before preview_hwnd is set.
        new_bitmap(r.right - r.left, r.bottom - r.top);
        redraw(hwnd);
        return 0;
    }
    case WM_PAINT: paint_frombitmap(hwnd, preview_bitmap); return 0;
    case WM_ACTIVATE:
        // It takes no keys: a window manager that gives it the focus anyway
        // (a busy one, as it shows beside its dialog) has them go back to
        // the dialog, where the user types.
        if (LOWORD(wp) != WA_INACTIVE && preview_owner && pl_is_window(preview_owner) &&
            pl_is_window_enabled(preview_owner))
            pl_set_active_window(preview_owner);
        return 0;
    case WM_CLOSE:
        // closed by the user: the owner's box follows
        if (preview_owner && preview_box) pl_check_dlg_button(preview_owner, preview_box, BST_UNCHECKED);
        // Only closing by the user clears the setting; destroy_previewwindow leaves it, so the
        // preview stays wanted for next time.
        preview_show = 0;
        pl_destroy_window(hwnd);
        return 0;
    // Both ways of closing end here, so the window's place is saved and its bitmap, entries and
    // borrowed underlay are released in one spot.
    case WM_DESTROY: {
        RECT r;
        if (pl_get_window_rect(hwnd, &r)) {
            preview_x = r.left, preview_y = r.top;
            preview_width = r.right - r.left, preview_height = r.bottom - r.top;
        }
        if (preview_bitmap) pl_delete_object(preview_bitmap);
        // Cleared so that a later preview_draw finds no bitmap and returns.
        preview_bitmap = nullptr;
        free_previewlist();
        give_back_dxf();
        if (hwnd == preview_hwnd) preview_hwnd = nullptr;
        return 0;
    }
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
