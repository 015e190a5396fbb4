/*
 * Runs the plot preview's child window: its back buffer, its painting and the moving of one
 * element with the mouse. Drawing is bracketed by plotpreview_getdc and plotpreview_releasedc,
 * which open the window and the stored bitmap as the shared contexts draw_hdc and back_hdc;
 * painting just copies the bitmap. A redraw blanks the bitmap and replays the recorded lists with
 * their offsets. A move draws an XOR outline that follows the mouse, and changes the element's
 * offset only when it is dropped. The window procedure ties these together and holds the view
 * target from creation to destruction.
 */
#include <cmath>

#include "model/geometry.h"
#include "output/plotclass.h"
#include "output/plotcmd.h"
#include "output/plotsetup.h"
#include "output/pvlist.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "modes/keystep.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"
#include "view/viewtarget.h"

// Set by WM_CREATE and cleared by WM_DESTROY, so null means there is no preview to draw on.
HWND plotpreview_hwnd = nullptr;
// Where the cursor takes hold when a move starts: 0 at the element's first recorded point, 1 at
// the sheet's centre, 2 to 5 at its corners clockwise from the top left. The J key steps through
// them.
int plotpreview_startpos = 0;
// 1 from plotpreview_startmove to plotpreview_endmove; the mouse, key and focus messages test it.
int plotpreview_moving = 0;

namespace {

// The lasting picture of the preview, replaced at each resize. A bitmap can be selected into only
// one memory context at a time, which is why it is taken out of pv_memdc for painting.
HBITMAP pv_bitmap = nullptr;
// Not null just between plotpreview_getdc and plotpreview_releasedc; WM_PAINT reads this as the
// sign that the bitmap is in use.
HDC pv_memdc = nullptr;
HGDIOBJ pv_oldbitmap = nullptr;
VIEWTARGET pv_kept;
POINT pv_centre = {0, 0};
// Keeps its value after a move ends, so that the J key can start the same element again.
int move_element = 0;
// Window pixels: where the move took hold, and where the outline now on the screen was drawn for.
POINT move_start = {0, 0}, move_last = {0, 0};

void set_classcursor(const char *name)
{
    HCURSOR c = name ? pl_load_cursor(name) : pl_load_system_cursor(IDC_ARROW);
    if (plotpreview_hwnd && c) pl_set_class_long(plotpreview_hwnd, GCLP_HCURSOR, (uintptr_t)c);
}

// The cursor onto a pixel of the preview, as the program's cursor moves go.
void put_cursor(POINT p)
{
    double x, y;
    screentoworld(p.x, p.y, &x, &y);
    place_cursor(plotpreview_hwnd, x, y);
}

// The sheet keeps its proportions: the drawing rectangle is the largest of
// the sheet's shape centred in the window; around it is no paper.
void fit_sheet()
{
    RECT r;
    pl_get_client_rect(plotpreview_hwnd, &r);
    double sw = sheet_size[cur_size()][0], sh = sheet_size[cur_size()][1];
    int w = r.right, h = r.bottom;
    if (sw > 0 && sh > 0) {
        // Comparing cross products tells whether the window is wider than the sheet's shape. A
        // sheet of 36 by 24 in a window of 900 by 400 gives 21600 against 14400, so the width
        // shrinks to 400 * 36 / 24 = 600 and draw_left becomes 150. A sheet without a positive
        // size takes the whole window.
        if (w * sh > h * sw) w = (int)std::lround(h * sw / sh);
        else h = (int)std::lround(w * sh / sw);
    }
    draw_left = (r.right - w) / 2, draw_top = (r.bottom - h) / 2;
    draw_right = draw_left + w, draw_bottom = draw_top + h;
    pv_centre = {(draw_left + draw_right) / 2, (draw_top + draw_bottom) / 2};
}

// The window's picture before anything is drawn: the sheet white, no paper
// in the dialog's face colour.
void blank_sheet(HDC dc)
{
    // FillRect leaves out the right and bottom edges, so the + 1 brings draw_right and draw_bottom
    // themselves into the white sheet.
    RECT all, sheet = {draw_left, draw_top, draw_right + 1, draw_bottom + 1};
    pl_get_client_rect(plotpreview_hwnd, &all);
    pl_fill_rect(dc, &all, btnface_brush ? btnface_brush : (HBRUSH)pl_get_stock_object(LTGRAY_BRUSH));
    pl_fill_rect(dc, &sheet, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
}

// A back buffer of the client size, the sheet fitted into it and blank.
void new_backbuffer(int w, int h)
{
    if (pv_bitmap) pl_delete_object(pv_bitmap);
    // A window without area still gets a bitmap of one pixel, so there is something to select and
    // paint from.
    pv_bitmap = pl_create_compatible_bitmap(nullptr, w > 0 ? w : 1, h > 0 ? h : 1);
    fit_sheet();
    HDC mem = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(mem, pv_bitmap);
    blank_sheet(mem);
    // The bitmap is taken out before the context goes, so that plotpreview_getdc can select it
    // into its own. It is blank at this point; the recorded strokes return with the next redraw.
    pl_select_object(mem, old);
    pl_delete_dc(mem);
}

// Drawing the same outline twice in XOR mode at the same offset restores the pixels, so this both
// shows and removes it. Each call must therefore be matched by a second one at an equal offset, or
// by a full redraw.
void xor_outline(int element)
{
    plotpreview_getdc();
    scr_settextalign(TA_BOTTOM);
    set_drawclass(DRAW_CONTRAST, 0);
    int was = scr_xormode(1);
    plotpreview_drawelement(element, 1, 2);
    scr_xormode(was);
    plotpreview_releasedc();
}

// The world distance between two pixels.
void world_delta(POINT a, POINT b, double *dx, double *dy)
{
    double ax, ay, bx, by;
    screentoworld(a.x, a.y, &ax, &ay);
    screentoworld(b.x, b.y, &bx, &by);
    *dx = bx - ax;
    *dy = by - ay;
}

// The first point of an element's first record, offset included.
bool first_point(int e, double *x, double *y)
{
    // On false, x and y are left unset, so the caller must test the result before using them.
    PVITEM *i = pv_head[e];
    if (!i) return false;
    switch (i->kind) {
    case PVI_LINE: *x = ((PVI_LINEREC *)i->data)->x1, *y = ((PVI_LINEREC *)i->data)->y1; break;
    case PVI_ARC: *x = ((PVI_ARCREC *)i->data)->cx, *y = ((PVI_ARCREC *)i->data)->cy; break;
    case PVI_CIRCLE: *x = ((PVI_CIRCLEREC *)i->data)->cx, *y = ((PVI_CIRCLEREC *)i->data)->cy; break;
    case PVI_TEXT: *x = ((PVI_TEXTREC *)i->data)->x, *y = ((PVI_TEXTREC *)i->data)->y; break;
    case PVI_BITMAP: *x = ((PVI_BITMAPREC *)i->data)->x, *y = ((PVI_BITMAPREC *)i->data)->y; break;
    case PVI_POLYGON: *x = ((PVI_POLYGONREC *)i->data)->x[0], *y = ((PVI_POLYGONREC *)i->data)->y[0]; break;
    default: return false;
    }
    *x += element_xoffset[e];
    *y += element_yoffset[e];
    return true;
}

// The edges themselves count as outside.
bool inside_drawrect(int x, int y) { return x > draw_left && x < draw_right && y > draw_top && y < draw_bottom; }

}  // namespace

void plotpreview_register()
{
    static bool done = false;
    // A window class is registered once per process, so later calls return at once.
    if (done) return;
    done = true;
    WNDCLASS wc{};
    wc.lpfnWndProc = PlotPreviewWndProc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.lpszClassName = "PLNR:PLOTPREVIEW";
    pl_register_class(&wc);
}

void plotpreview_create(HWND dlg)
{
    plotpreview_register();
    RECT client, frame;
    pl_get_client_rect(dlg, &client);
    HWND f = pl_get_dlg_item(dlg, 205);
    pl_window_rect_in(f, dlg, &frame);
    // The window fills the space to the right of control 205 and takes that control's left
    // distance as its margin. With the control from 10 to 210 in a client area 800 wide, x is 220
    // and the width 800 - 10 - 220 = 570.
    int m = frame.left, x = frame.right + m, y = frame.top;
    // The returned handle isn't needed: WM_CREATE has stored it by the time this call returns.
    pl_create_window(0, "PLNR:PLOTPREVIEW", "", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, client.right - m - x,
                     client.bottom - m - y, dlg, nullptr, nullptr);
}

void plotpreview_destroy()
{
    if (plotpreview_hwnd) pl_destroy_window(plotpreview_hwnd);
    plotpreview_hwnd = nullptr;
}

// Must be paired with plotpreview_releasedc. A second call in between would overwrite the contexts
// and the old bitmap that have to be given back.
void plotpreview_getdc()
{
    draw_hdc = pl_get_dc(plotpreview_hwnd);
    pv_memdc = pl_create_compatible_dc(draw_hdc);
    pv_oldbitmap = pl_select_object(pv_memdc, pv_bitmap);
    back_hdc = pv_memdc;
    HDC both[2] = {draw_hdc, back_hdc};
    // Both contexts start from the same state, black pen, no fill and transparent text, so the
    // window and the bitmap show the same strokes.
    for (HDC dc : both) {
        if (!dc) continue;
        pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
        pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
        if (ui_font) pl_select_object(dc, ui_font);
        pl_set_bk_mode(dc, TRANSPARENT);
    }
}

void plotpreview_releasedc()
{
    HDC both[2] = {draw_hdc, back_hdc};
    for (HDC dc : both) {
        if (!dc) continue;
        // Stock objects replace whatever pen and brush the drawing left selected, so those can be
        // deleted later.
        pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
        pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
    }
    if (draw_hdc) pl_release_dc(plotpreview_hwnd, draw_hdc);
    if (pv_memdc) {
        // The context gets its first bitmap back before it is deleted, which leaves pv_bitmap free
        // to be selected again.
        pl_select_object(pv_memdc, pv_oldbitmap);
        pl_delete_dc(pv_memdc);
    }
    pv_memdc = nullptr;
    draw_hdc = back_hdc = nullptr;
}

void plotpreview_clear()
{
    // A run may plot another sheet size than the last.
    fit_sheet();
    plotpreview_getdc();
    HDC both[2] = {draw_hdc, back_hdc};
    for (HDC dc : both)
        if (dc) blank_sheet(dc);
    plotpreview_releasedc();
}

void plotpreview_redraw()
{
    if (!plotpreview_hwnd) return;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    plotpreview_getdc();
    // The margin too: what stood over the sheet's edge before it moved
    // (an arc of a section centred anew) goes with the rest.
    blank_sheet(back_hdc);
    scr_selectpen(0, 0);
    scr_settextcolor(RGB(0, 0, 0));
    scr_settextalign(TA_BOTTOM);
    // Until the matching call below, the strokes go to the bitmap alone. The window changes in one
    // step when it is painted, without showing the elements being drawn one by one.
    backbuffer_only(1, 1);
    plotpreview_drawframe();
    // The frame is already there, so the strokes lie over it, and elements with a higher id lie
    // over lower ones.
    for (int e = 0; e < PVE_COUNT; e++) plotpreview_drawelement(e, 0, 0);
    backbuffer_only(1, 0);
    plotpreview_releasedc();
    // FALSE leaves the background unerased; the paint copies the finished bitmap over it.
    pl_invalidate_rect(plotpreview_hwnd, nullptr, FALSE);
    pl_set_cursor(cursor);
}

void plotpreview_startmove(int e)
{
    // An element with no records can't be moved: there would be no outline to drag.
    if (e < 0 || e >= PVE_COUNT || !pv_head[e]) return;
    plotpreview_moving = 1;
    move_element = e;
    pl_set_focus(plotpreview_hwnd);
    set_classcursor(dichromatic_cursor == 1 ? "CrossCursor+" : "CrossCursor");
    plotpreview_getdc();
    scr_selectpen(2, 0);
    scr_settextcolor(RGB(192, 192, 192));
    scr_settextalign(TA_BOTTOM);
    // The element is greyed where it stands, in the window and in the bitmap alike. The redraw in
    // plotpreview_endmove brings its normal look back.
    plotpreview_drawelement(e, 0, 3);
    plotpreview_releasedc();
    // The first outline is drawn at the unchanged offset. Start and last pixel are set equal
    // below, so the first drag step removes it with a distance of zero.
    xor_outline(e);
    POINT p = pv_centre;
    switch (plotpreview_startpos) {
    case 1: p = pv_centre; break;
    case 2: p = {draw_left + 5, draw_top + 5}; break;
    case 3: p = {draw_right - 5, draw_top + 5}; break;
    case 4: p = {draw_right - 5, draw_bottom - 5}; break;
    case 5: p = {draw_left + 5, draw_bottom - 5}; break;
    default: {
        double x, y;
        int px = 0, py = 0;
        // Without a usable first point the pixel stays 0,0. That fails the test below, because
        // draw_left and draw_top are never negative, and the move starts at the centre.
        if (first_point(e, &x, &y)) worldtoscreen(x, y, &px, &py);
        p = inside_drawrect(px, py) ? POINT{px, py} : pv_centre;
    }
    }
    move_start = move_last = p;
    put_cursor(p);
}

void plotpreview_dragmove(int x, int y)
{
    if (!plotpreview_moving) return;
    int e = move_element;
    double kx = element_xoffset[e], ky = element_yoffset[e], dx, dy;
    // The first call removes the outline at the last position, the second draws it at the new one.
    // With the start at x 100, the last at 120 and the mouse now at 130, the outline goes at 20
    // pixels' distance and comes back at 30, both counted from the start.
    world_delta(move_start, move_last, &dx, &dy);
    element_xoffset[e] = kx + dx, element_yoffset[e] = ky + dy;
    xor_outline(e);
    move_last = {x, y};
    world_delta(move_start, move_last, &dx, &dy);
    element_xoffset[e] = kx + dx, element_yoffset[e] = ky + dy;
    xor_outline(e);
    // The stored offset goes back to its value from before the move, so cancelling needs no undo
    // and the distances don't add up from step to step.
    element_xoffset[e] = kx, element_yoffset[e] = ky;
}

void plotpreview_endmove(int drop, int x, int y)
{
    // Cleared before anything else, so that a loss of focus or a mouse message arriving meanwhile
    // doesn't end or continue the move again.
    plotpreview_moving = 0;
    // Only a drop adds the distance from the start to the offset. The redraw removes the last
    // outline and the greyed element either way.
    if (drop == 1) {
        double dx, dy;
        world_delta(move_start, POINT{x, y}, &dx, &dy);
        element_xoffset[move_element] += dx;
        element_yoffset[move_element] += dy;
    }
    plotpreview_redraw();
    set_classcursor(nullptr);
    POINT at;
    if (pl_get_cursor_pos(&at)) pl_set_cursor_pos(at.x, at.y);
}

void plotpreview_autocenter()
{
    if (!pv_head[PVE_SHAPE]) return;
    // The extremes start inverted, so the first point taken replaces all four.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](double x, double y) {
        x0 = std::fmin(x0, x), y0 = std::fmin(y0, y), x1 = std::fmax(x1, x), y1 = std::fmax(y1, y);
    };
    for (PVITEM *i = pv_head[PVE_SHAPE]; i; i = i->next) {
        switch (i->kind) {
        case PVI_LINE: {
            auto *l = (PVI_LINEREC *)i->data;
            take(l->x1, l->y1), take(l->x2, l->y2);
            break;
        }
        case PVI_ARC: {
            auto *a = (PVI_ARCREC *)i->data;
            pnt c = {a->cx, a->cy}, s, t;
            // The arc's ends lie in its start and end directions from the
            // centre, in the program's angles as the arc was drawn.
            ma_polarpnt(&s, &c, a->radius, a->start);
            ma_polarpnt(&t, &c, a->radius, a->end);
            double ax0, ay0, ax1, ay1;
            ma_arcextent(s, c, t, 2, &ax0, &ay0, &ax1, &ay1, 1);
            take(ax0, ay0), take(ax1, ay1);
            break;
        }
        case PVI_CIRCLE: take(((PVI_CIRCLEREC *)i->data)->cx, ((PVI_CIRCLEREC *)i->data)->cy); break;
        case PVI_POLYGON: {
            auto *p = (PVI_POLYGONREC *)i->data;
            int n = p->shape == 1 ? 3 : 2;
            for (int k = 0; k < n; k++) take(p->x[k], p->y[k]);
            break;
        }
        default: break;
        }
    }
    // Still inverted when the list held nothing that counts, such as texts alone; the offset then
    // stays as it is.
    if (x0 > x1) return;
    // The records hold no offset, so the new one replaces the old and a repeated call gives the
    // same result. A shape from x 2 to 10 with the plot centre at 18 gets 18 - 6 = 12.
    element_xoffset[PVE_SHAPE] = plot_centre.x - (x0 + x1) / 2;
    element_yoffset[PVE_SHAPE] = plot_centre.y - (y0 + y1) / 2;
    plotpreview_redraw();
}

LRESULT PlotPreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        plotpreview_hwnd = hwnd;
        // A small bitmap stands in until WM_SIZE brings the real client size.
        new_backbuffer(10, 10);
        borrow_viewtarget(&pv_kept);
        return 0;
    case WM_SIZE: {
        RECT r;
        pl_get_client_rect(hwnd, &r);
        new_backbuffer(r.right, r.bottom);
        return 0;
    }
    case WM_PAINT: {
        // A run or a move may hold the bitmap in the back context: it is
        // lent back for the copy.
        bool held = pv_memdc != nullptr;
        if (held) pl_select_object(pv_memdc, pv_oldbitmap);
        paint_frombitmap(hwnd, pv_bitmap);
        if (held) pl_select_object(pv_memdc, pv_bitmap);
        return 0;
    }
    case WM_MOUSEMOVE:
        // The casts to short keep the sign of the coordinates: a low word of 0xFFFF is x -1, left
        // of the window, not 65535.
        if (plotpreview_moving) plotpreview_dragmove((short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_LBUTTONDOWN:
        if (plotpreview_moving) plotpreview_endmove(1, (short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_RBUTTONDOWN:
        if (plotpreview_moving) {
            plotpreview_endmove(0, 0, 0);
        } else {
            POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
            pl_client_to_screen(hwnd, &p);
            // Outside a move the parent gets command 115 with code 1 and the click's screen
            // position.
            pl_send_message(pl_get_parent(hwnd), WM_COMMAND, MAKEWPARAM(115, 1), MAKELPARAM(p.x, p.y));
        }
        return 0;
    case WM_KEYDOWN:
        if (plotpreview_moving && wp == 'J') {
            // The running move is cancelled first, which clears its outline and leaves the offset
            // alone. The same element then starts again with the next hold point, 0 following 5.
            plotpreview_endmove(0, 0, 0);
            plotpreview_startpos = plotpreview_startpos >= 5 ? 0 : plotpreview_startpos + 1;
            plotpreview_startmove(move_element);
        }
        return 0;
    case WM_KILLFOCUS:
        if (plotpreview_moving) plotpreview_endmove(0, 0, 0);
        return 0;
    case WM_DESTROY:
        // The move is dropped without plotpreview_endmove, as there is no window left to redraw.
        plotpreview_moving = 0;
        if (pv_bitmap) pl_delete_object(pv_bitmap);
        pv_bitmap = nullptr;
        return_viewtarget(&pv_kept);
        if (plotpreview_hwnd == hwnd) plotpreview_hwnd = nullptr;
        return 0;
    default: break;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}
