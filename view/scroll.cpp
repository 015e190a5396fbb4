/*
 * Turns scroll, zoom and key requests into a new view window and keeps two bars, scaled in
 * percent, in step with it. update_scrollbars measures the drawing into scroll_state, and
 * place_scrollthumbs then derives the bar sizes, pages and positions from the view globals.
 * Scrolling runs the other way: the stored position changes first and the view is computed back
 * from it. Zooming edits the view first and then measures again. A scroll needs the sizes already
 * set, so scroll_bar refuses while disabled is set.
 */
#include "view/scroll.h"

#include <algorithm>

#include "model/project.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/settings.h"
#include "view/redraw.h"
#include "view/transform.h"
#include "view/underlay.h"
#include "view/worldmap.h"

// Starts disabled, without a plan and with pages of 1, until place_scrollthumbs has real sizes to
// scroll by.
SCROLLSTATE scroll_state = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
HWND hwnd_hscrollbar, hwnd_vscrollbar;

namespace {

// The zoom and map buttons are drawn grey or black from scroll_state, so a change of disabled
// shows only after a repaint.
void repaint_bars()
{
    if (hwnd_hscrollback) pl_invalidate_rect(hwnd_hscrollback, nullptr, TRUE);
    if (hwnd_vscrollback) pl_invalidate_rect(hwnd_vscrollback, nullptr, TRUE);
}

void set_bar(HWND bar, int page, int pos)
{
    if (!bar) return;
    // Range 0-99 with the page: the thumb reaches 0 .. 100 - page.
    SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, 99, (UINT)page, pos, 0};
    // SIF_DISABLENOSCROLL greys a bar whose page fills the range instead of hiding it; the enable
    // call that follows makes it usable again.
    pl_set_scroll_info(bar, SB_CTL, &si, TRUE);
    pl_enable_scroll_bar(bar, SB_CTL, ESB_ENABLE_BOTH);
}

// One step's new position; p unchanged when the request is not one.
int stepped(int code, int thumb, int p, int g)
{
    // With a page of 20 the last position is 80: a page down from 75 stops at 80, and one from 90
    // stays at 90. Codes not listed, such as SB_ENDSCROLL, leave p alone.
    switch (code) {
    case SB_LINEUP: return std::max(0, p - 1);
    // never backwards when the view already reaches past the end
    case SB_LINEDOWN: return std::max(p, std::min(100 - g, p + 1));
    case SB_PAGEUP: return std::max(0, p - g);
    case SB_PAGEDOWN: return std::max(p, std::min(100 - g, p + g));
    case SB_THUMBPOSITION: return dragthumb_update == 0 ? thumb : p;
    case SB_THUMBTRACK: return dragthumb_update == 1 ? thumb : p;
    }
    return p;
}

// The cursor put on its own place again: the mouse move that follows
// makes the coordinate panes show the new view.
void cursor_again()
{
    POINT pt;
    if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
}

}  // namespace

// Settings of 36 by 30 give 3600 by 3000 units.
void tablet_area(double *x, double *y)
{
    int w = 36, h = 30;
    ini_getint("digwidth", 36, &w);
    ini_getint("digheight", 30, &h);
    *x = w * 100.0;
    *y = h * 100.0;
}

void sections_reach(double *maxx, double *maxy)
{
    *maxx = *maxy = 0.0;
    SECREC rec;
    for (int r = s_first_rec(&rec); r != -1; r = s_next_rec(&rec)) {
        if (rec.index == 0) continue;
        *maxx = std::max(*maxx, rec.xmax);
        *maxy = std::max(*maxy, rec.ymax);
    }
}

void update_scrollbars(int project, int map)
{
    SCROLLSTATE &s = scroll_state;
    if (!proj_open || project != 1) {
        for (HWND bar : {hwnd_hscrollbar, hwnd_vscrollbar})
            if (bar) pl_enable_scroll_bar(bar, SB_CTL, ESB_DISABLE_BOTH);
        s.disabled = 1;
        repaint_bars();
        return;
    }
    double maxx = 0.0, maxy = 0.0, home0[2] = {0.0, 0.0}, tabx, taby;
    if (enter_sect(0, "FILE00")) {
        sections_reach(&maxx, &maxy);
        f_get_view(0, home0);
        leave_sect(0);
    }
    tablet_area(&tabx, &taby);
    // The 100 leaves room past the outermost section, so a reach of 5000 gives 5100. When the
    // section file cannot be entered the reach stays 0.
    s.worldx = std::max(tabx, std::max(maxx + 100.0, home0[0]));
    s.worldy = std::max(taby, std::max(maxy + 100.0, home0[1]));
    double pxmax = 0.0, pymax = 0.0, pxmin = 0.0, pymin = 0.0;
    if (planextents_hook && planextents_hook(&pxmax, &pymax, &pxmin, &pymin)) {
        s.worldx = std::max(s.worldx, pxmax);
        s.worldy = std::max(s.worldy, pymax);
    }
    place_scrollthumbs();
    if (hwnd_worldmap) {
        if (map == 1) repaint_worldmap();
    } else if (worldmap_show == 1) {
        create_worldmap();
    }
}

namespace {

// part as a share of whole in percent, as the bars count; a window far
// outside the drawing gives the bars' far ends, never a number an int
// cannot hold.
int percent_of(double part, double whole)
{
    // The cast below truncates, 20.25 becoming 20. A zero whole gives infinity or NaN, which the
    // two tests catch first.
    double p = part / whole * 100.0;
    if (!(p >= -1e6)) return -1000000;  // NaN too
    return p > 1e6 ? 1000000 : (int)p;
}

}  // namespace

void place_scrollthumbs()
{
    SCROLLSTATE &s = scroll_state;
    if (!proj_open) return;
    // Taking the larger of view and world keeps view_xmax within 100 percent, so hpos cannot fall
    // below 0.
    s.sizex = std::max(view_xmax, s.worldx);
    s.sizey = std::max(view_ymax, s.worldy);
    s.hpage = std::max(1, percent_of(view_xmax - view_xmin, s.sizex));
    s.vpage = std::max(1, percent_of(view_ymax - view_ymin, s.sizey));
    // x runs against the bar: position 0 shows the largest x. With sizex 2000 and a view from 1100
    // to 1500, hpage is 20 and hpos is 100 - 75 = 25.
    s.hpos = 100 - percent_of(view_xmax, s.sizex);
    s.vpos = percent_of(view_ymin, s.sizey);
    set_bar(hwnd_hscrollbar, s.hpage, s.hpos);
    set_bar(hwnd_vscrollbar, s.vpage, s.vpos);
    s.disabled = 0;
    repaint_bars();
}

namespace {

void scroll_bar(bool horz, int code, int thumb)
{
    SCROLLSTATE &s = scroll_state;
    if (s.disabled) return;
    HWND bar = horz ? hwnd_hscrollbar : hwnd_vscrollbar;
    int &p = horz ? s.hpos : s.vpos;
    int np = stepped(code, thumb, p, horz ? s.hpage : s.vpage);
    if (np == p) return;
    p = np;
    // Copied before the globals change, because redraw_moved is handed the old window.
    VIEWWIN was = {view_xmax, view_ymax, view_xmin, view_ymin};
    if (horz) {
        double span = view_xmax - view_xmin;
        view_xmax = (100 - p) * s.sizex / 100.0;
        view_xmin = view_xmax - span;
        // Truncated percents can push the view below 0: a span of 405 in 2000 has page 20, so
        // position 80 gives -5 to 400, which becomes 0 to 405.
        if (view_xmin < 0.0) {
            view_xmin = 0.0;
            view_xmax = span;
        }
    } else {
        double span = view_ymax - view_ymin;
        view_ymin = p * s.sizey / 100.0;
        view_ymax = view_ymin + span;
    }
    if (bar) pl_set_scroll_pos(bar, SB_CTL, p, TRUE);
    redraw_moved(was, 1);
}

}  // namespace

void scroll_view(int code, int thumb, HWND bar)
{
    if (bar == hwnd_hscrollbar || bar == hwnd_vscrollbar) scroll_bar(bar == hwnd_hscrollbar, code, thumb);
}

void zoom_step(int zoomin)
{
    SCROLLSTATE &s = scroll_state;
    int w = draw_right - draw_left, h = draw_bottom - draw_top;
    double dx = 150.0, dy = 150.0;
    // The longer side of the drawing area moves 150 units at each edge and the other in
    // proportion: 800 by 400 pixels gives dx 150 and dy 75.
    if (w > h) {
        if (w != 0) dy = 150.0 * h / w;
    } else if (h != 0) {
        dx = 150.0 * w / h;
    }
    double old[4] = {view_xmax, view_ymax, view_xmin, view_ymin};
    // References to the globals, so update_scrollbars below already reads the zoomed view.
    double &xmax = view_xmax, &ymax = view_ymax, &xmin = view_xmin, &ymin = view_ymin;
    if (zoomin) {
        xmax -= dx;
        xmin += dx;
        ymax -= dy;
        ymin += dy;
        // The edges met or crossed: 0 to 250 became 150 to 100. A window of 20 units about the old
        // centre, here 115 to 135, takes its place.
        if (xmax <= xmin || ymax <= ymin) {
            double cx = (old[0] + old[2]) / 2.0, cy = (old[1] + old[3]) / 2.0;
            xmax = cx + 10.0;
            xmin = cx - 10.0;
            ymax = cy + 10.0;
            ymin = cy - 10.0;
        }
    } else {
        xmax += dx;
        xmin -= dx;
        ymax += dy;
        ymin -= dy;
        // The view is pushed back inside, not cut: 100 to 500 widens to -50 to 650 and becomes 0
        // to 700. If the push from the far side leaves it below 0, it is larger than the bar's
        // size and the whole world is shown.
        if (xmin < 0.0) xmax -= xmin, xmin = 0.0;
        if (ymin < 0.0) ymax -= ymin, ymin = 0.0;
        if (xmax > s.sizex) xmin -= xmax - s.sizex, xmax = s.sizex;
        if (ymax > s.sizey) ymin -= ymax - s.sizey, ymax = s.sizey;
        if (xmin < 0.0 || ymin < 0.0) {
            xmax = s.worldx;
            ymax = s.worldy;
            xmin = ymin = 0.0;
        }
    }
    fixaspect(&xmax, &ymax, &xmin, &ymin);
    if (xmax != old[0] || ymax != old[1] || xmin != old[2] || ymin != old[3]) {
        update_scrollbars(1, 0);
        redraw_view(1);
    }
}

int scroll_bykey(int key)
{
    SCROLLSTATE &s = scroll_state;
    // Keys are refused while the zoom button is held, so the view does not change in the middle of
    // a press.
    if (s.disabled || s.zoom_pressed) return 0;
    bool shift = pl_get_key_state(VK_SHIFT) < 0;
    switch (key) {
    case VK_PRIOR:
        // Shift turns the page keys to the horizontal bar.
        scroll_bar(shift, SB_PAGEUP, 0);
        break;
    case VK_NEXT:
        scroll_bar(shift, SB_PAGEDOWN, 0);
        break;
    case VK_HOME: zoom_step(1); break;
    case VK_END: zoom_step(0); break;
    case VK_LEFT: scroll_bar(true, SB_LINEUP, 0); break;
    case VK_RIGHT: scroll_bar(true, SB_LINEDOWN, 0); break;
    case VK_UP: scroll_bar(false, SB_LINEUP, 0); break;
    case VK_DOWN: scroll_bar(false, SB_LINEDOWN, 0); break;
    default: return 0;
    }
    // Reached even when the view stood at its limit and did not move; the key still counts as
    // used.
    cursor_again();
    return 1;
}

void enable_planbutton(int flag)
{
    double a, b, c, d;
    // The hook's return value alone decides; the extents it fills in are dropped.
    scroll_state.plan_disabled = flag == 1 && planextents_hook && planextents_hook(&a, &b, &c, &d) ? 0 : 1;
    if (hwnd_vscrollback) pl_invalidate_rect(hwnd_vscrollback, nullptr, TRUE);
}
