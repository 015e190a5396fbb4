#include "view/redraw.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/project.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/settings.h"
#include "view/annot.h"
#include "view/clearview.h"
#include "view/helpgrid.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/underlay.h"
#include "view/worldmap.h"

namespace {

int draw_mode = 0, draw_a1 = 0, draw_a2 = 0, draw_a3 = 0;
int notes_on = 0, dims_on = 0, arrows_on = 0;

}  // namespace

void set_redrawlayers(int mode, int a1, int a2, int a3, int notes, int dims, int arrows)
{
    draw_mode = mode;
    draw_a1 = a1;
    draw_a2 = a2;
    draw_a3 = a3;
    notes_on = notes;
    dims_on = dims;
    arrows_on = arrows;
}

void set_annotationlayers(int notes, int dims, int arrows)
{
    if (notes == 0 || notes == 1) notes_on = notes;
    if (dims == 0 || dims == 1) dims_on = dims;
    if (arrows == 0 || arrows == 1) arrows_on = arrows;
}

void get_annotationlayers(int *notes, int *dims, int *arrows)
{
    *notes = notes_on;
    *dims = dims_on;
    *arrows = arrows_on;
}

int request_redraw(int force, int post)
{
    if (force != 1 && autoredraw != 1) return 0;
    if (!proj_open) {
        begin_drawing(hwnd_main);
        clear_view();
        end_drawing(hwnd_main);
        return 1;
    }
    int mode, a1, a2, a3, n, d, a;
    get_drawoptions(&mode, &a1, &a2, &a3, &n, &d, &a);
    set_redrawlayers(mode, a1, a2, a3, n, d, a);
    set_fullredraw(1);
    redraw_view(post);
    if (force == 1) repaint_worldmap();
    return 1;
}

namespace {

// The drawing of a full redraw by the remembered layers.
void draw_layers()
{
    draw_project('1', draw_mode, draw_a1, draw_a2, draw_a3, 0);
    if (notes_on == 1) draw_notes();
    if (dims_on == 1) draw_dimensions();
    if (arrows_on == 1) draw_arrows();
}

// The back buffer's picture as a whole replay of the display list draws
// it, reference-point marker included, and what it was drawn from. While
// nothing has drawn on the buffer since, nor changed the list, the window
// or the layers, a scroll moves this picture instead of drawing it again.
struct CLEAN {
    bool valid;
    HBITMAP bitmap;
    uint64_t drawn;
    unsigned long changes;
    VIEWWIN window;
    int l, t, r, b;
    int grid;
    // The copy of the old picture a move is made from, kept from one move
    // to the next while the buffer keeps its size.
    HBITMAP kept;
} clean = {};

void note_clean()
{
    clean = {back_bitmap != nullptr, back_bitmap, pl_bitmap_drawn(back_bitmap), scrolllist_changes, {}, draw_left,
             draw_top, draw_right, draw_bottom, helpgrid_visible, clean.kept};
    get_worldwindow(&clean.window);
}

bool still_clean(const VIEWWIN &w)
{
    return clean.valid && clean.bitmap == back_bitmap && clean.drawn == pl_bitmap_drawn(back_bitmap) &&
           clean.changes == scrolllist_changes && same_window(clean.window, w) && clean.l == draw_left &&
           clean.t == draw_top && clean.r == draw_right && clean.b == draw_bottom && clean.grid == helpgrid_visible &&
           get_fullredraw() == 0 && !border_mode && plan_shown != 1 && output_device == OUT_SCREEN;
}

// A picture moved by whole pixels: (dx, dy), and the kept copy it comes from.
struct MOVE {
    int dx, dy;
    HDC from;
};

void replay_view(const MOVE *move)
{
    clear_view();
    if (helpgrid_visible) draw_helpgrid();
    if (!move) {
        replay_scrolllist();
        draw_refpnt();
        return;
    }
    // Only what reaches the pixels that come into view is replayed; the
    // rest is the old picture moved, the marker drawn once over both.
    RECT in = {draw_left, draw_top, draw_right, draw_bottom};
    if (move->dx > 0) in.right = draw_left + move->dx;
    if (move->dx < 0) in.left = draw_right + move->dx;
    if (move->dy > 0) in.bottom = draw_top + move->dy;
    if (move->dy < 0) in.top = draw_bottom + move->dy;
    scr_seen_limit(&in);
    replay_scrolllist();
    scr_seen_limit(nullptr);
    int x = draw_left + std::max(0, move->dx), y = draw_top + std::max(0, move->dy);
    int w = draw_right - draw_left - std::abs(move->dx), h = draw_bottom - draw_top - std::abs(move->dy);
    pl_bit_blt(back_hdc, x, y, w, h, move->from, x - move->dx, y - move->dy, SRCCOPY);
    draw_refpnt();
}

// Draws into the back buffer and shows it: a rebuild through draw (recorded
// into the display list), or without draw a replay of the list, the old
// picture moved where move says.
void show_view(void (*draw)(), int post, const MOVE *move = nullptr)
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    backbuffer_only(1, 1);
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    output_device = OUT_SCREEN;
    if (draw) {
        clean.valid = false;
        begin_drawing(hwnd_main);
        set_scrollrecording(1);
        f_keep_closed(1);
        draw();
        f_keep_closed(0);
        set_scrollrecording(0);
        draw_refpnt();
        end_drawing(hwnd_main);
        prompt_set("");
    } else {
        begin_drawing(hwnd_main);
        replay_view(move);
        end_drawing(hwnd_main);
        note_clean();
    }
    // The mode in progress draws its rubber band into the back buffer again;
    // under the reference-point selection that is the interrupted command.
    if (post == 1 && hwnd_main) mode_redrawband(hwnd_main);
    repaint_worldmap();
    if (hwnd_main) {
        pl_invalidate_rect(hwnd_main, nullptr, 0);
        pl_update_window(hwnd_main);
    }
    backbuffer_only(1, 0);
    pl_set_cursor(cursor);
}

// The whole pixels (*move) the picture moves when the window goes from
// was to to, rounded so that the moved window (*moved, not yet the
// transform's) stands where the bars count the same step (on the far side
// of the one asked); 0 when to is not a move of was by less than the
// picture.
int whole_pixel_move(const VIEWWIN &was, const VIEWWIN &to, VIEWWIN *moved, MOVE *move)
{
    double W = (double)draw_right - draw_left, H = (double)draw_bottom - draw_top;
    // The same span, to the rounding of the sums that moved it.
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::fabs(b); };
    if (W <= 0 || H <= 0 || !same(to.xmax - to.xmin, was.xmax - was.xmin) ||
        !same(to.ymax - to.ymin, was.ymax - was.ymin))
        return 0;
    double kx = W / (was.xmax - was.xmin), ky = H / (was.ymax - was.ymin);
    double fx = (to.xmax - was.xmax) * kx, fy = (was.ymin - to.ymin) * ky;
    if (!(std::fabs(fx) < W - 1 && std::fabs(fy) < H - 1)) return 0;
    int dx = (int)std::ceil(fx - 1e-6), dy = (int)std::floor(fy + 1e-6);
    // A scroll moves along one axis; what comes into view is then one band.
    if ((dx == 0) == (dy == 0)) return 0;
    set_worldwindow(&was.xmax, &was.ymax, &was.xmin, &was.ymin);
    for (int tries = 0; tries < 3; tries++) {
        if (!shift_worldwindow(dx, dy, moved, 0)) return 0;
        bool right = to.xmax == was.xmax || moved->xmax >= to.xmax;
        bool below = to.ymin == was.ymin || moved->ymin >= to.ymin;
        if (right && below) {
            if (moved->xmin < 0.0 && to.xmin >= 0.0) return 0;
            *move = {dx, dy, nullptr};
            return 1;
        }
        if (!right) dx++;
        if (!below) dy--;
    }
    return 0;
}

}  // namespace

void redraw_view(int post) { show_view(get_fullredraw() == 1 ? draw_layers : nullptr, post); }

long view_moves = 0;

void redraw_moved(const VIEWWIN &was, int post)
{
    VIEWWIN to = {view_xmax, view_ymax, view_xmin, view_ymin}, moved;
    MOVE move;
    int w = 0, h = 0, bpp = 0;
    if (!still_clean(was) || !pl_get_bitmap_size(back_bitmap, &w, &h, &bpp) ||
        !whole_pixel_move(was, to, &moved, &move)) {
        redraw_view(post);
        return;
    }
    int kw = 0, kh = 0;
    if (clean.kept && (!pl_get_bitmap_size(clean.kept, &kw, &kh, &bpp) || kw != w || kh != h)) drop_movedpicture();
    if (!clean.kept) clean.kept = pl_create_compatible_bitmap(nullptr, w, h);
    HDC from = clean.kept ? pl_create_compatible_dc(nullptr) : nullptr;
    HGDIOBJ was_bitmap = from ? pl_select_object(from, clean.kept) : nullptr;
    if (!was_bitmap) {
        if (from) pl_delete_dc(from);
        redraw_view(post);
        return;
    }
    // The old picture is kept without the marker (drawn again it is gone),
    // which is drawn once over the moved one; through the transform it was
    // drawn with, before that moves on.
    view_xmax = was.xmax, view_ymax = was.ymax, view_xmin = was.xmin, view_ymin = was.ymin;
    set_worldwindow(&was.xmax, &was.ymax, &was.xmin, &was.ymin);
    backbuffer_only(1, 1);
    begin_drawing(hwnd_main);
    draw_refpnt();
    pl_bit_blt(from, 0, 0, w, h, back_hdc, 0, 0, SRCCOPY);
    end_drawing(hwnd_main);
    backbuffer_only(1, 0);
    if (shift_worldwindow(move.dx, move.dy, &moved, 1)) {
        view_xmax = moved.xmax, view_ymax = moved.ymax, view_xmin = moved.xmin, view_ymin = moved.ymin;
        move.from = from;
        show_view(nullptr, post, &move);
        view_moves++;
    } else {
        view_xmax = to.xmax, view_ymax = to.ymax, view_xmin = to.xmin, view_ymin = to.ymin;
        redraw_view(post);
    }
    pl_select_object(from, was_bitmap);
    pl_delete_dc(from);
}

void drop_movedpicture()
{
    if (clean.kept) pl_delete_object(clean.kept);
    clean.kept = nullptr;
}

void rebuild_view(void (*draw)(), int post)
{
    if (draw) show_view(draw, post);
}

void get_redrawlayers(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows)
{
    *mode = draw_mode;
    *a1 = draw_a1;
    *a2 = draw_a2;
    *a3 = draw_a3;
    get_annotationlayers(notes, dims, arrows);
}

void set_showannot(int notes, int dims, int arrows)
{
    if (notes == 0 || notes == 1) show_notes = notes;
    if (dims == 0 || dims == 1) show_dimensions = dims;
    if (arrows == 0 || arrows == 1) show_arrows = arrows;
    set_annotationlayers(notes, dims, arrows);
}

void get_drawoptions(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows)
{
    *mode = 3;
    *a1 = 0;
    *a2 = 5;
    *a3 = 0;
    *notes = show_notes;
    *dims = show_dimensions;
    *arrows = show_arrows;
}

int full_redraw(HWND)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    int mode, a1, a2, a3, notes, dims, arrows;
    get_drawoptions(&mode, &a1, &a2, &a3, &notes, &dims, &arrows);
    set_redrawlayers(mode, a1, a2, a3, notes, dims, arrows);
    set_fullredraw(1);
    redraw_view(0);
    return 1;
}
