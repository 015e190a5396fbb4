/*
 * Sets the main view from a dragged box or from the extents of the drawing, and stores a new home
 * window. Zoom and Window Adjust are modes driven by messages: both pass them to box_common first,
 * which handles moves, keys, the first corner and taking it back, and then act on the rest
 * themselves. The band is drawn in XOR, so it has to be drawn again with the same corners before
 * they change. zoom_current needs no mode and does its work in one call.
 */
#include "view/zoom.h"

#include <algorithm>
#include <cstdlib>

#include "model/project.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/clearview.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/scroll.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/underlay.h"
#include "view/unzoom.h"
#include "view/worldmap.h"
#include "view/xor.h"

namespace {

const char ZOOM_FIRST[] = "ENTER FIRST ZOOM CORNER";
const char ZOOM_SECOND[] = "ENTER SECOND ZOOM CORNER";
const char WINDOW_FIRST[] = "ENTER FIRST WINDOW CORNER";
const char WINDOW_SECOND[] = "ENTER SECOND WINDOW CORNER";

// What Zoom and Window Adjust share: the dragged box.
struct BOXSTATE {
    int phase;  // 0 waiting for the first corner, 1 dragging
    // While dragging, second is the corner last drawn, which the next erase relies on.
    pnt first, second;
};

struct ZOOMSTATE {
    BOXSTATE box;
};

struct WINADJSTATE {
    BOXSTATE box;
    double kept[4];  // the view in force when the mode started
    int pushed;      // 1 while the root is entered
};

// Set through the pointer given to mode_prologue, freed and nulled on WM_ENDMODE. The mode
// procedures ignore later messages while it is null.
ZOOMSTATE *zoom_state;
WINADJSTATE *winadj_state;

// The order is xmax, ymax, xmin, ymin; put_view reads it back the same way.
void keep_view(double kept[4])
{
    kept[0] = view_xmax;
    kept[1] = view_ymax;
    kept[2] = view_xmin;
    kept[3] = view_ymin;
}

// Sets the four values only. The caller still has to see to the world window or a redraw where one
// is needed.
void put_view(const double v[4])
{
    view_xmax = v[0];
    view_ymax = v[1];
    view_xmin = v[2];
    view_ymin = v[3];
}

// The box as the view window, the larger corner values as the maxima.
void box_to_view(const BOXSTATE &b)
{
    // The corners may come in any order: (50, 10) and (20, 40) give x 20 to 50 and y 10 to 40.
    view_xmax = std::max(b.first.x, b.second.x);
    view_xmin = std::min(b.first.x, b.second.x);
    view_ymax = std::max(b.first.y, b.second.y);
    view_ymin = std::min(b.first.y, b.second.y);
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Draws the band or, called again with the same corners, removes it.
void draw_box(HWND hwnd, const BOXSTATE &b)
{
    draw_band(hwnd, [&b] { xor_box(b.first, b.second); });
}

void box_move(HWND hwnd, BOXSTATE *b, LPARAM lp)
{
    pnt w = mouse_world(lp);
    if (b->phase == 0) {
        follow_planwindow(w.x, w.y);
        return;
    }
    // The old band goes and the new one appears within one draw_band call; second changes exactly
    // between the two.
    draw_band(hwnd, [b, w] {
        xor_box(b->first, b->second);
        b->second = w;
        xor_box(b->first, b->second);
    });
    follow_planwindow(b->second.x, b->second.y);
}

void box_start(BOXSTATE *b, LPARAM lp, const char *prompt)
{
    // Both corners start at the same point, so the box has no size until the mouse moves.
    b->first = b->second = mouse_world(lp);
    b->phase = 1;
    prompt_set(prompt);
}

// The second corner taken: the band gone, the box complete.
void box_finish(HWND hwnd, BOXSTATE *b, LPARAM lp)
{
    prompt_set("");
    // The band is erased with the old second corner, before the clicked point replaces it.
    draw_box(hwnd, *b);
    set_drawcursor(1);
    b->second = mouse_world(lp);
}

void box_back(HWND hwnd, BOXSTATE *b, const char *prompt)
{
    draw_box(hwnd, *b);
    // The mode goes on and waits for a first corner again.
    b->phase = 0;
    prompt_set(prompt);
}

// What both modes do alike: mouse moves, keys, the first corner (then the
// prompt second) and the right button taking it back (then first); 1 when
// msg was one of them.
int box_common(HWND hwnd, BOXSTATE *b, UINT msg, WPARAM wp, LPARAM lp, const char *first, const char *second)
{
    switch (msg) {
    case WM_MOUSEMOVE: box_move(hwnd, b, lp); return 1;
    case WM_KEYDOWN: do_cmdkey(hwnd, (int)wp, 0.0, 0.0); return 1;
    case WM_LBUTTONDOWN:
        // In phase 1 the click is the second corner, and 0 leaves it to the calling mode.
        if (b->phase != 0) return 0;
        box_start(b, lp, second);
        return 1;
    case WM_RBUTTONDOWN:
        // With no corner taken, 0 leaves the right click to the caller, which then ends its mode.
        if (b->phase != 1) return 0;
        box_back(hwnd, b, first);
        return 1;
    default: return 0;
    }
}

// The box becomes the view; a redraw that declines puts the old one back,
// so the view never changes without being shown.
void zoom_tobox(HWND hwnd, BOXSTATE *b, LPARAM lp)
{
    box_finish(hwnd, b, lp);
    double old[4];
    keep_view(old);
    box_to_view(*b);
    output_device = OUT_SCREEN;
    if (!full_redraw(hwnd)) put_view(old);
}

// ---- Window Adjust ----

// The stored home window on the whole-drawing picture: over a plan image
// a filled rectangle that leaves the image visible, otherwise a dotted
// outline that shows on the background.
void draw_homewindow(HWND hwnd)
{
    double p0[2] = {0.0, 0.0}, p1[2] = {0.0, 0.0};
    // Entry 0 holds the maximum corner and entry 1 the minimum, as winadj_store writes them.
    f_get_view(0, p0);
    f_get_view(1, p1);
    int x0, y0, x1, y1;
    worldtoscreen(p0[0], p0[1], &x0, &y0);
    worldtoscreen(p1[0], p1[1], &x1, &y1);
    begin_drawing(hwnd);
    HPEN pen = plan_shown ? pl_create_pen(PS_SOLID, 1, ret_colorref(14))
                          : pl_create_pen(PS_DOT, 1, ret_colorref(screen == 0 ? 1 : 0));
    HBRUSH brush = plan_shown ? pl_create_solid_brush(ret_colorref(8)) : nullptr;
    // The window's DC is left out while only the back buffer is drawn; null entries are skipped in
    // the loop.
    HDC targets[2] = {backbuffer_only(0, 0) ? nullptr : draw_hdc, back_hdc};
    for (HDC dc : targets) {
        if (!dc) continue;
        HGDIOBJ oldpen = pl_select_object(dc, pen);
        HGDIOBJ oldbrush = pl_select_object(dc, brush ? (HGDIOBJ)brush : pl_get_stock_object(NULL_BRUSH));
        int oldrop = pl_set_rop2(dc, plan_shown ? R2_NOTXORPEN : R2_COPYPEN);
        // Sorted because the larger world value need not be the larger pixel; the added 1 makes up
        // for the edges GDI leaves out.
        pl_rectangle(dc, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
        pl_set_rop2(dc, oldrop);
        pl_select_object(dc, oldbrush);
        pl_select_object(dc, oldpen);
    }
    end_drawing(hwnd);
    pl_delete_object(pen);
    if (brush) pl_delete_object(brush);
}

// The whole drawing area, stretched to the view, with the home window.
void show_wholedrawing(HWND hwnd, WINADJSTATE *st)
{
    double maxx, maxy, tabx, taby, home0[2] = {0.0, 0.0};
    sections_reach(&maxx, &maxy);
    tablet_area(&tabx, &taby);
    f_get_view(0, home0);
    // Kept before the lines below widen the view, as cancelling or a failed store returns to it.
    keep_view(st->kept);
    // The largest candidate wins: a reach of 900 plus 100, a view of 800, a home window of 1200
    // and a tablet of 600 give 1200.
    view_xmax = std::max({maxx + 100.0, view_xmax, home0[0], tabx});
    view_ymax = std::max({maxy + 100.0, view_ymax, home0[1], taby});
    double pxmax = 0.0, pymax = 0.0, pxmin = 0.0, pymin = 0.0;
    if (planextents_hook && planextents_hook(&pxmax, &pymax, &pxmin, &pymin)) {
        view_xmax = std::max(view_xmax, pxmax);
        view_ymax = std::max(view_ymax, pymax);
    }
    view_xmin = view_ymin = 100.0;
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    begin_drawing(hwnd);
    clear_view();
    if (dxf_shown && draw_dxfimage_hook) draw_dxfimage_hook(0, 0, 0, 1);
    draw_sectiontree(0, 0, 3, 0, 5, 0, 0);
    end_drawing(hwnd);
    // Comes after end_drawing, because it opens and closes a drawing of its own, and it lies on
    // top of the sections.
    draw_homewindow(hwnd);
}

// Hides the map for the length of the command; WM_ENDMODE shows it again and updates the scroll
// bars.
int winadj_checks(HWND, void *)
{
    update_scrollbars(0, 0);
    show_worldmap(0);
    return 1;
}

int winadj_start(HWND hwnd)
{
    static const MODESTART ms = {"mp_winadj", sizeof(WINADJSTATE), -2, 8, nullptr, winadj_checks, 2, nullptr};
    // The state may be used only when the mode is running. Either way the start message counts as
    // handled.
    if (mode_prologue(hwnd, &ms, (void **)&winadj_state) != MODE_RUNNING) return 1;
    WINADJSTATE *st = winadj_state;
    // The result is remembered so that WM_ENDMODE leaves the root only if it was entered here.
    st->pushed = enter_sect(0, "FILE00");
    show_wholedrawing(hwnd, st);
    st->box.phase = 0;
    prompt_set(WINDOW_FIRST);
    return 1;
}

// The view the command ends with, shown from the project.
void winadj_leave(HWND hwnd)
{
    // Expects the final view in the globals already: WM_ENDMODE frees the state, so callers copy
    // st->kept out first.
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    output_device = OUT_SCREEN;
    mode_end();
    full_redraw(hwnd);
    repaint_worldmap();
}

// The dragged box becomes the home window. When the root's file refuses
// it (the store has said why), the old home window is written back and
// the view returns to the one before the command.
void winadj_store(HWND hwnd, WINADJSTATE *st, LPARAM lp)
{
    box_finish(hwnd, &st->box, lp);
    double old0[2] = {0.0, 0.0};
    // Read before the write below, which replaces it.
    int had0 = f_get_view(0, old0);
    box_to_view(st->box);
    int put0 = f_put_view(0, view_xmax, view_ymax);
    // The minimum corner is written only after the maximum went in.
    int put1 = put0 && f_put_view(1, view_xmin, view_ymin);
    if (!put1) {
        // Only the maximum corner can need undoing, since the minimum is the last write. It is put
        // back only if the old value was read.
        if (put0 && had0) f_put_view(0, old0[0], old0[1]);
        put_view(st->kept);
        fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    }
    winadj_leave(hwnd);
}

}  // namespace

int mp_zoom(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) {
        static const MODESTART ms = {"mp_zoom", sizeof(ZOOMSTATE), -2, 6, nullptr, nullptr, 2, ZOOM_FIRST};
        mode_prologue(hwnd, &ms, (void **)&zoom_state);
        return 1;
    }
    ZOOMSTATE *st = zoom_state;
    if (msg == WM_ENDMODE) {
        mode_free(st);
        zoom_state = nullptr;
        mode_finish(-2, 6);
        update_scrollbars(1, 1);
        return 1;
    }
    // Without a state there is no box to work on, so the message is swallowed.
    if (!st) return 1;
    BOXSTATE &b = st->box;
    if (box_common(hwnd, &b, msg, wp, lp, ZOOM_FIRST, ZOOM_SECOND)) return 1;
    switch (msg) {
    // Only the second corner gets here, as box_common has taken the first.
    case WM_LBUTTONDOWN:
        zoom_tobox(hwnd, &b, lp);
        mode_end();
        break;
    case WM_RBUTTONDOWN: mode_end(); break;
    case WM_REDRAWMODE:
        // The redraw has wiped the band, so it is drawn again; otherwise the next move would draw
        // the old box instead of erasing it.
        if (b.phase == 1) draw_box(hwnd, b);
        break;
    }
    return 1;
}

int mp_winadj(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return winadj_start(hwnd);
    WINADJSTATE *st = winadj_state;
    if (msg == WM_ENDMODE) {
        // Read before mode_free, since the state is gone afterwards.
        int pushed = st && st->pushed;
        mode_free(st);
        winadj_state = nullptr;
        // The root is left only while a project is still open.
        if (pushed && proj_open) leave_sect(0);
        mode_finish(-2, 8);
        update_scrollbars(1, 1);
        show_worldmap(1);
        return 1;
    }
    if (!st) return 1;
    BOXSTATE &b = st->box;
    if (box_common(hwnd, &b, msg, wp, lp, WINDOW_FIRST, WINDOW_SECOND)) return 1;
    switch (msg) {
    case WM_LBUTTONDOWN: winadj_store(hwnd, st, lp); break;
    // Reached only with no corner taken: the command is given up and the view from before it
    // returns.
    case WM_RBUTTONDOWN:
        set_drawcursor(1);
        put_view(st->kept);
        fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
        winadj_leave(hwnd);
        break;
    case WM_REDRAWMODE: {
        int was = backbuffer_only(0, 0);
        // Home window and band go to the back buffer alone, and the window then shows them in one
        // update. The earlier setting is put back before that.
        backbuffer_only(1, 1);
        draw_homewindow(hwnd);
        if (b.phase == 1) draw_box(hwnd, b);
        backbuffer_only(1, was);
        pl_invalidate_rect(hwnd, nullptr, FALSE);
        pl_update_window(hwnd);
        break;
    }
    }
    return 1;
}

int zoom_current(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    double old[4];
    // Taken first, because read_homewindow below may already replace the view.
    keep_view(old);
    double m = 3.2 * dpsqr;
    double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0, margin = m;
    SECREC cur, rec;
    // Any section but the root is fitted by its own extents; index 0 goes on to the union of its
    // children.
    if (find_sect(cur_section, &cur, 0) && cur.index != 0) {
        xmin = cur.xmin;
        ymin = cur.ymin;
        xmax = cur.xmax;
        ymax = cur.ymax;
    } else {
        s_get_rec(0, &rec);
        double dx[4];
        int have = 0;
        // have turns 1 only after the first pass, so the first child sets the extents and later
        // ones widen them: 10 to 50 and 30 to 90 give 10 to 90.
        for (int r = s_first_child(&rec); r != -1; r = s_next_sibling(&rec), have = 1) {
            xmin = have ? std::min(xmin, rec.xmin) : rec.xmin;
            ymin = have ? std::min(ymin, rec.ymin) : rec.ymin;
            xmax = have ? std::max(xmax, rec.xmax) : rec.xmax;
            ymax = have ? std::max(ymax, rec.ymax) : rec.ymax;
        }
        // The hook's extents widen those of the children, or stand alone when there are none.
        if (calc_dxfextents_hook && calc_dxfextents_hook(&dx[0], &dx[1], &dx[2], &dx[3])) {
            xmin = have ? std::min(xmin, dx[0]) : dx[0];
            ymin = have ? std::min(ymin, dx[1]) : dx[1];
            xmax = have ? std::max(xmax, dx[2]) : dx[2];
            ymax = have ? std::max(ymax, dx[3]) : dx[3];
        } else if (!have) {
            // The home window itself, without the margin.
            read_homewindow();
            xmax = view_xmax, ymax = view_ymax, xmin = view_xmin, ymin = view_ymin;
            margin = 0.0;
        }
    }
    // The margin goes on every side: with m at 32, x 100 to 500 becomes 68 to 532.
    view_xmax = xmax + margin;
    view_xmin = xmin - margin;
    view_ymax = ymax + margin;
    view_ymin = ymin - margin;
    fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    output_device = OUT_SCREEN;
    if (full_redraw(hwnd))
        update_scrollbars(1, 1);
    else
        put_view(old);
    // Also 1 when the redraw declined and the old view was put back; 0 means only that no project
    // is open.
    return 1;
}
