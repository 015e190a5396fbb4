// The world map: its scale, panning and zoom boxes through the program's
// loop, docking, closing, the picture it paints and its greying around a
// modal dialog.
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "project/lock.h"
#include "model/project.h"
#include "platform/cursor.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/scrolllist.h"
#include "view/transform.h"
#include "view/viewtarget.h"
#include "view/worldmap.h"

namespace {

// The map window is tested by real mouse and key events sent to it while the program runs, with
// the main view's globals read back afterwards. Steps run in order: one sends input, and a later
// one checks the view once the program has handled it. setup opens a project with one section and
// the map shown, and run plays the steps. The picture tests compare map pixels between two
// paintings of the same state. worldmap_mode, screen and the view globals are shared by all the
// steps, so tests set the ones they depend on.
typedef std::vector<std::function<void()>> STEPS;
// Four values in the order xmax, ymax, xmin, ymin, the same order set_worldwindow takes them.
typedef std::vector<double> VIEW;

std::string prog;

VIEW view() { return {view_xmax, view_ymax, view_xmin, view_ymin}; }

// Changes the main view as a whole: the transform is set from the new limits before the scroll
// bars and the drawing are brought up to date with them.
void set_view(const VIEW &v)
{
    view_xmax = v[0];
    view_ymax = v[1];
    view_xmin = v[2];
    view_ymin = v[3];
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
    update_scrollbars(1, 0);
    redraw_view(0);
}

// Compares with a small tolerance, because the limits have been through scaling arithmetic on the
// way.
void expect_view(const VIEW &got, const VIEW &want)
{
    for (int i = 0; i < 4; i++) EXPECT_NEAR(got[i], want[i], 1e-6) << "value " << i;
}

// Project "ROOF1" with one section open and the map shown.
STEPS setup(const char *tag)
{
    // Gives the map a fixed place and size in the settings, and fills prog, which run and crudini
    // use later.
    std::string dir = viewrun_progdir(tag,
                                      {"window_show=1", "snapval=0", "worldmap_show=1", "worldmap_x=600",
                                       "worldmap_y=100", "worldmap_width=160", "worldmap_height=150"},
                                      &prog);
    // Menus an earlier test of this process opened are not this run's.
    td_popup_clear();
    STEPS s;
    // dir is copied into the step, since setup has returned by the time the step runs. The project
    // is opened by calling its step directly, so the section can be added right after it.
    s.push_back([dir] {
        open_project_step(dir, "ROOF1")();
        sectfix_addsection("A", '0', {{1100, 1000}, {110, 1000}, {110, 1800}, {1100, 1800}});
        viewrun_count_redraws(1);
    });
    return s;
}

int run(const STEPS &steps) { return viewrun_run(prog, steps); }

// The map area's size and the world window it shows.
struct MAPSCALE {
    int w = 0, h = 0;
    VIEWWIN m{};
};
// Measures the map as it is now. Call it again after resizing the map or after the scroll area
// changes, as the result does not follow them.
MAPSCALE map_scale()
{
    MAPSCALE s;
    worldmap_area(hwnd_worldmap, &s.w, &s.h);
    worldmap_scale(s.w, s.h, scroll_state.sizex, scroll_state.sizey, &s.m);
    return s;
}

// A view a quarter of the scroll area wide, in its middle.
VIEW middle_view()
{
    double sx = scroll_state.sizex, sy = scroll_state.sizey;
    // Runs from 0.4 to 0.6 of each side: with sizex 10000 the view goes from 4000 to 6000.
    return {0.6 * sx, 0.6 * sy, 0.4 * sx, 0.4 * sy};
}

// Reads one setting from PLNR.INI through the crudini command line tool, which must be installed.
// A missing key or a failed start gives an empty string, as error output is dropped.
std::string crudini(const std::string &key)
{
    std::string cmd = "crudini --get '" + prog + "/PLNR.INI' SETTINGS " + key + " 2>/dev/null";
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[100];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// The map uses one scale for both directions, the larger of sx / w and sy / h, so the whole scroll
// area fits. For 160 x 126 over 15000 x 10000 these are 93.75 and about 79.4; 93.75 wins and the
// height shown is 126 * 93.75 = 11812.5.
TEST(WorldMapScale, FitsTheScrollAreaWithTheOriginTopRight)
{
    struct Case {
        int w, h;
        double sx, sy;
        VIEWWIN want;
    } cases[] = {
        {100, 100, 2000, 1000, {2000, 2000, 0, 0}},  // fx 20 >= fy 10
        {100, 100, 1000, 2000, {2000, 2000, 0, 0}},  // fy wins
        {200, 100, 2000, 1000, {2000, 1000, 0, 0}},  // equal: the x rule
        {160, 126, 15000, 10000, {15000, 126 * 15000.0 / 160, 0, 0}},
        {130, 106, 5000, 9000, {130 * 9000.0 / 106, 9000, 0, 0}},
        {1, 1, 300, 400, {400, 400, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        VIEWWIN got{};
        ASSERT_EQ(worldmap_scale(c.w, c.h, c.sx, c.sy, &got), 1);
        EXPECT_DOUBLE_EQ(got.xmax, c.want.xmax);
        EXPECT_DOUBLE_EQ(got.ymax, c.want.ymax);
        EXPECT_EQ(got.xmin, 0.0);
        EXPECT_EQ(got.ymin, 0.0);
    }
    // A width or height of zero or less has no scale, and the result 0 tells the caller so.
    VIEWWIN none{};
    EXPECT_EQ(worldmap_scale(0, 100, 1000, 1000, &none), 0);
    EXPECT_EQ(worldmap_scale(100, 0, 1000, 1000, &none), 0);
    EXPECT_EQ(worldmap_scale(100, -3, 1000, 1000, &none), 0);
}

TEST(WorldMapRun, DraggingToTheTopRightCornerPansToTheOriginWithoutReadingTheProject)
{
    static VIEW before;
    STEPS s = setup("map-pan");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        EXPECT_TRUE(pl_is_window_visible(hwnd_worldmap));
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        // Mode 0 makes a left drag pan the view; mode 1, used further down, makes clicks mark a
        // zoom box.
        worldmap_mode = 0;
        set_view(middle_view());
        before = view();
        // Counting starts after set_view, so whatever its redraw opens is not charged to the drag.
        viewrun_count_opens(1);
        MAPSCALE m = map_scale();
        td_mouse_down(hwnd_worldmap, m.w / 2, m.h / 2, TD_LEFT);
        td_mouse_move(hwnd_worldmap, m.w - 5, 5);
        td_mouse_move(hwnd_worldmap, m.w + 40, -30);  // beyond the map: held at its corner
    });
    s.push_back([] {
        // World x grows to the left and y downwards, so the top right corner is where both
        // minimums are 0. The two checks below show that the view was moved and not squeezed
        // against the edge: its width and height are the old ones.
        EXPECT_EQ(view_xmin, 0.0);
        EXPECT_EQ(view_ymin, 0.0);
        EXPECT_NEAR(view_xmax - view_xmin, before[0] - before[2], 1e-9);
        EXPECT_NEAR(view_ymax - view_ymin, before[1] - before[3], 1e-9);
        td_mouse_up(hwnd_worldmap, 0, 0, TD_LEFT);
    });
    s.push_back([] {
        EXPECT_EQ(viewrun_opens, 0);
        viewrun_count_opens(0);
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        EXPECT_EQ(pl_get_capture(), nullptr);
        // A drag ended: moving over the map pans no more.
        VIEW v = view();
        td_mouse_move(hwnd_worldmap, 10, 10);
        // The move has to be handled before the view is compared; without this the check could
        // pass with the message still waiting.
        td_run_until_idle();
        expect_view(view(), v);
    });
    EXPECT_EQ(run(s), 0);
}

// One box is marked three times: from its first corner to its second, the other way round, and
// again after a cancelled box. The outcome must be the same view each time, so neither the
// direction nor a leftover corner may count.
TEST(WorldMapRun, ZoomBoxesClickToClickInEitherDirectionGiveOneViewAndARightClickCancels)
{
    static VIEW first, start;
    STEPS s = setup("map-zoom");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        worldmap_mode = 1;
        set_view(middle_view());
        start = view();
        MAPSCALE m = map_scale();
        td_click(hwnd_worldmap, m.w / 4, m.h / 4);
        td_mouse_move(hwnd_worldmap, m.w / 2, m.h / 3);
        td_click(hwnd_worldmap, m.w / 2, m.h / 3);
    });
    s.push_back([] {
        first = view();
        EXPECT_NE(first, start);
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
        // Back to the same starting view, so the second box is marked under the same conditions as
        // the first.
        set_view(start);
        MAPSCALE m = map_scale();
        // The same two points as before in the opposite order, this time with no mouse move in
        // between.
        td_click(hwnd_worldmap, m.w / 2, m.h / 3);
        td_click(hwnd_worldmap, m.w / 4, m.h / 4);
    });
    s.push_back([] {
        expect_view(view(), first);
        set_view(start);
        MAPSCALE m = map_scale();
        td_click(hwnd_worldmap, m.w / 8, m.h / 8);  // a box starts...
        td_right_click(hwnd_worldmap, m.w / 2, m.h / 2);  // ...and is cancelled
    });
    s.push_back([] {
        expect_view(view(), start);
        // With a box begun, the right click is used up by cancelling it. With none begun, as in
        // the closing test, it opens the map's menu.
        EXPECT_TRUE(td_popup_log().empty()) << "the cancelling click opened the menu";
        MAPSCALE m = map_scale();
        // The next click starts a box afresh: these two give the first view.
        td_click(hwnd_worldmap, m.w / 4, m.h / 4);
        td_click(hwnd_worldmap, m.w / 2, m.h / 3);
    });
    s.push_back([] {
        expect_view(view(), first);
        // The mode is a global that outlives this step, so it is put back to panning.
        worldmap_mode = 0;
    });
    EXPECT_EQ(run(s), 0);
}

TEST(WorldMapRun, ClosingByItsMenuKeepsItClosedWithItsLastPlacement)
{
    static RECT r;
    STEPS s = setup("map-close");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        // An unusual place and size, different from the ones in setup, so the values found in the
        // settings can only come from this move.
        pl_move_window(hwnd_worldmap, 333, 222, 170, 160, TRUE);
        // Read now because the window no longer exists once the menu choice has been carried out.
        pl_get_window_rect(hwnd_worldmap, &r);
        // The choice is queued before the click, as the menu asks for it while the click is being
        // handled.
        td_popup_queue_choice(104);
        td_right_click(hwnd_worldmap, 20, 20);
    });
    s.push_back([] {
        EXPECT_EQ(hwnd_worldmap, nullptr);
        EXPECT_EQ(worldmap_show, 0);
        ASSERT_EQ(td_popup_log().size(), 1u);
        EXPECT_EQ(td_popup_log()[0], "100 \"Upper-&Right\"\n101 \"L&ower-Right\"\n102 \"Upper-&Left\"\n"
                                     "103 \"Lo&wer-Left\"\n104 \"&Close\"\n");
        // A redraw with the project does not bring it back.
        request_redraw(1, 0);
        update_scrollbars(1, 1);
        EXPECT_EQ(hwnd_worldmap, nullptr);
    });
    EXPECT_EQ(run(s), 0);
    // The settings are read after the run has ended. Left and top are stored as they are, width
    // and height as differences of the edges.
    EXPECT_EQ(crudini("worldmap_show"), "0");
    EXPECT_EQ(crudini("worldmap_x"), std::to_string(r.left));
    EXPECT_EQ(crudini("worldmap_y"), std::to_string(r.top));
    EXPECT_EQ(crudini("worldmap_width"), std::to_string(r.right - r.left));
    EXPECT_EQ(crudini("worldmap_height"), std::to_string(r.bottom - r.top));
}

TEST(WorldMapRun, DockingPutsAToolWindowAtTheViewsCorners)
{
    STEPS s = setup("map-dock");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        RECT m0, v, t, h;
        pl_get_window_rect(hwnd_worldmap, &m0);
        int w = m0.right - m0.left, ht = m0.bottom - m0.top;
        pl_get_window_rect(hwnd_vscrollback, &v);
        pl_get_window_rect(hwnd_toolbar, &t);
        pl_get_window_rect(hwnd_hscrollback, &h);
        // The places wanted for commands 100 to 103, in that order. On the right side the map's
        // right edge meets the vertical scroll bar: with v.left 780 and a map 170 wide, left is
        // 610. On the left it starts at the toolbar's right edge, one pixel below its top, or
        // stands on the horizontal scroll bar.
        POINT want[4] = {{v.left - w, v.top}, {v.left - w, v.bottom - ht}, {t.right, t.top + 1}, {h.left, h.top - ht}};
        for (int c = 0; c < 4; c++) {
            SCOPED_TRACE(c);
            // Sent and not posted, so the move is done when the call returns and the rectangle can
            // be read in the same step.
            pl_send_message(hwnd_worldmap, WM_COMMAND, 100 + c, 0);
            RECT r;
            pl_get_window_rect(hwnd_worldmap, &r);
            EXPECT_EQ(r.left, want[c].x);
            EXPECT_EQ(r.top, want[c].y);
            EXPECT_EQ(r.right - r.left, w);
            EXPECT_EQ(r.bottom - r.top, ht);
        }
        RECT before, after;
        pl_get_window_rect(hwnd_worldmap, &before);
        // Without a window, docking does nothing; in particular it must not move the map that is
        // open.
        dock_worldmap(nullptr, 0);
        dock_worldmap(nullptr, 3);
        pl_get_window_rect(hwnd_worldmap, &after);
        EXPECT_EQ(std::vector<int>({before.left, before.top, before.right, before.bottom}),
                  std::vector<int>({after.left, after.top, after.right, after.bottom}));
        // Chosen from its menu as a user would.
        td_popup_queue_choice(102);
        // The loop left the map at the lower left, so the choice of the upper left has to move it
        // for the next step to pass.
        td_right_click(hwnd_worldmap, 20, 20);
    });
    s.push_back([] {
        RECT r, t;
        pl_get_window_rect(hwnd_worldmap, &r);
        pl_get_window_rect(hwnd_toolbar, &t);
        EXPECT_EQ(r.left, t.right);
        EXPECT_EQ(r.top, t.top + 1);
        EXPECT_EQ(pl_get_active_window(), hwnd_main);
    });
    EXPECT_EQ(run(s), 0);
}

// The map is painted from the display list that a redraw of the view records. The first resize
// finds the list empty and must cause one redraw to fill it; the second finds it filled and must
// cause none.
TEST(WorldMapRun, ResizingWithAnEmptyDisplayListRedrawsTheViewFirst)
{
    STEPS s = setup("map-resize");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        RECT r;
        pl_get_window_rect(hwnd_worldmap, &r);
        // Emptied just before the resize, and the counter is cleared after that, so the one redraw
        // counted belongs to the resize.
        free_scrolllist();
        set_fullredraw(1);
        viewrun_redraws = 0;
        pl_move_window(hwnd_worldmap, r.left, r.top, r.right - r.left + 20, r.bottom - r.top + 10, TRUE);
        EXPECT_EQ(viewrun_redraws, 1);
        EXPECT_GT(scrolllist_count(), 0) << "the redraw rebuilt the list";
        viewrun_redraws = 0;
        pl_move_window(hwnd_worldmap, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        EXPECT_EQ(viewrun_redraws, 0);
    });
    EXPECT_EQ(run(s), 0);
}

namespace {

// Reads the map row by row from its top left, so pixel (x, y) is at y * w + x. Two results can be
// compared only if they were read with the same size.
std::vector<COLORREF> map_pixels(int w, int h)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) out.push_back(td_pixel(hwnd_worldmap, x, y));
    return out;
}

// The map painted from a display list of texts only equals the map of an
// empty list; the view's outline is dotted in the colour opposite the
// background, its inside untouched.
void check_picture(int background, COLORREF bg, COLORREF ink)
{
    // Set before set_view, so its redraw already uses this background.
    screen = background;
    set_view(middle_view());
    // Emptied after set_view, whose redraw may record the drawing again. The list then holds the
    // two texts alone.
    free_scrolllist();
    set_scrollrecording(1);
    pnt at{0.5 * scroll_state.sizex, 0.5 * scroll_state.sizey};
    add_scroll_str_normal(&at, "TEXT ON THE MAP", 0, 1);
    pnt at2{0.3 * scroll_state.sizex, 0.3 * scroll_state.sizey};
    add_scroll_str_proportional(&at2, "NOTE", 200.0, 0, 1, 1);
    set_scrollrecording(0);
    // Proves that both texts were recorded; otherwise the pictures could match merely because the
    // list was empty.
    ASSERT_EQ(scrolllist_count(), 2);
    VIEWTARGET before, after;
    // The painting borrows the transform that the main view uses. The target is compared byte for
    // byte before and after, since a leftover map scale would misplace whatever the view draws
    // next.
    borrow_viewtarget(&before);
    paint_worldmap(hwnd_worldmap);
    // The view's target is given back whole.
    borrow_viewtarget(&after);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
    MAPSCALE m = map_scale();
    std::vector<COLORREF> texts = map_pixels(m.w, m.h);
    free_scrolllist();
    paint_worldmap(hwnd_worldmap);
    EXPECT_EQ(map_pixels(m.w, m.h), texts);
    // The view's corners through the transform pointed at the map.
    VIEWTARGET kept;
    borrow_viewtarget(&kept);
    draw_left = draw_top = 0;
    draw_right = m.w;
    draw_bottom = m.h;
    set_worldwindow(&m.m.xmax, &m.m.ymax, &m.m.xmin, &m.m.ymin);
    int left, top, right, bottom;
    // The left edge comes from xmax and the top from ymin, because world x grows to the left on
    // the screen and y downwards.
    worldtoscreen(kept.view.xmax, kept.view.ymin, &left, &top);
    worldtoscreen(kept.view.xmin, kept.view.ymax, &right, &bottom);
    // Handed back before the ASSERT lines, which leave the function on failure; the view would
    // otherwise keep the map's scale.
    return_viewtarget(&kept);
    ASSERT_GT(right - left, 8);
    ASSERT_GT(bottom - top, 8);
    int inked = 0, plain = 0, other = 0;
    // Walks along the top edge of the outline, two pixels in from the corners. Dots show as some
    // pixels of ink and some of background, and no third colour may appear.
    for (int x = left + 2; x <= right - 2; x++) {
        COLORREF c = td_pixel(hwnd_worldmap, x, top);
        inked += c == ink;
        plain += c == bg;
        other += c != ink && c != bg;
    }
    EXPECT_GT(inked, 2);
    EXPECT_GT(plain, 2) << "the outline is dotted";
    EXPECT_EQ(other, 0);
    // The middle row between the side edges must be pure background, so the outline is not filled.
    for (int x = left + 2; x <= right - 2; x++) EXPECT_EQ(td_pixel(hwnd_worldmap, x, (top + bottom) / 2), bg);
}

}  // namespace

// Keys that move the view move only its rectangle over the kept picture:
// the map then equals the one painted whole, pixel for pixel. A change to
// the drawing, the background or the map's size paints it whole again.
TEST(WorldMapRun, TheKeptPictureEqualsTheWholeOne)
{
    STEPS s = setup("map-kept");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        // Kept to be put back at the end, as this test changes the background twice.
        int was = screen;
        screen = 1;
        set_fullredraw(1);
        set_view(middle_view());
        // With an empty list the comparisons below would prove little, as there would be no
        // drawing to keep.
        ASSERT_GT(scrolllist_count(), 0);
        MAPSCALE m = map_scale();
        VIEW mid = middle_view();
        // The width and height of the view, from which the steps are made. If wx is 2000, the line
        // scroll moves by 250, the zoom in leaves a width of 1000 and the zoom out gives 4000.
        double wx = mid[0] - mid[2], wy = mid[1] - mid[3];
        // Scrolls by a line and a page, then zooms in and out.
        std::vector<VIEW> views = {
            {mid[0] + wx / 8, mid[1], mid[2] + wx / 8, mid[3]},
            {mid[0] + wx / 8, mid[1] + wy, mid[2] + wx / 8, mid[3] + wy},
            {mid[0] - wx / 4, mid[1] - wy / 4, mid[2] + wx / 4, mid[3] + wy / 4},
            {mid[0] + wx / 2, mid[1] + wy / 2, mid[2] - wx / 2, mid[3] - wy / 2},
            mid,
        };
        for (size_t i = 0; i < views.size(); i++) {
            SCOPED_TRACE("view " + std::to_string(i));
            // worldmap_pictures counts the whole paintings. It must stand still while only the
            // view moves, and go up by one after forget_worldmap_picture.
            long before = worldmap_pictures;
            set_view(views[i]);
            paint_worldmap(hwnd_worldmap);
            EXPECT_EQ(worldmap_pictures, before) << "only the rectangle moved";
            // Read before the picture is forgotten: this is the kept picture with the moved
            // rectangle, to be held against the whole painting that follows.
            std::vector<COLORREF> kept = map_pixels(m.w, m.h);
            forget_worldmap_picture();
            paint_worldmap(hwnd_worldmap);
            EXPECT_EQ(worldmap_pictures, before + 1);
            EXPECT_EQ(kept, map_pixels(m.w, m.h));
        }
        // The drawing changed: painted whole, and so are other colours.
        long before = worldmap_pictures;
        // Recording is on just for this one line, which is enough to make the kept picture out of
        // date.
        set_scrollrecording(1);
        pnt a{0.2 * scroll_state.sizex, 0.2 * scroll_state.sizey}, b{0.7 * scroll_state.sizex, 0.6 * scroll_state.sizey};
        add_scroll_line(&a, &b);
        set_scrollrecording(0);
        paint_worldmap(hwnd_worldmap);
        EXPECT_EQ(worldmap_pictures, before + 1);
        std::vector<COLORREF> drawn = map_pixels(m.w, m.h);
        forget_worldmap_picture();
        paint_worldmap(hwnd_worldmap);
        EXPECT_EQ(drawn, map_pixels(m.w, m.h));
        screen = 0;
        paint_worldmap(hwnd_worldmap);
        // Three whole paintings since before: one for the added line, one after forgetting, and
        // one for the changed background.
        EXPECT_EQ(worldmap_pictures, before + 3);
        screen = was;
    });
    EXPECT_EQ(run(s), 0);
}

TEST(WorldMapRun, PaintsNoTextsAndTheViewDottedAgainstTheBackground)
{
    STEPS s = setup("map-picture");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        int was = screen;
        {
            SCOPED_TRACE("white background");
            check_picture(1, RGB(255, 255, 255), RGB(0, 0, 0));
        }
        {
            SCOPED_TRACE("black background");
            check_picture(0, RGB(0, 0, 0), RGB(255, 255, 255));
        }
        // Reached even if a check in check_picture fails, since its ASSERT lines leave only that
        // function.
        screen = was;
    });
    EXPECT_EQ(run(s), 0);
}

namespace {
// Stays -1 if the dialog never opens, so that case cannot pass for a map that was greyed, which
// gives 0.
int map_enabled_in_dialog = -1;
// Looks at the map while the dialog is up, the one moment it should be disabled, and then presses
// OK to let share_warning return.
int share_ok(HWND dlg, int, void *)
{
    map_enabled_in_dialog = pl_is_window_enabled(hwnd_worldmap);
    td_dlg_press(dlg, IDOK);
    return 1;
}
}  // namespace

TEST(WorldMapRun, GreyedWhileAModalDialogIsOpen)
{
    STEPS s = setup("map-modal");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        EXPECT_TRUE(pl_is_window_enabled(hwnd_worldmap));
        map_enabled_in_dialog = -1;
        td_dialog_queue_answer("ShareWarningDlg", share_ok);
        // Returns only when the dialog has been answered, so the map can be checked in the same
        // step.
        share_warning(hwnd_main, "/srv/ROOF9.DIR", 1);
        EXPECT_EQ(map_enabled_in_dialog, 0);
        EXPECT_TRUE(pl_is_window_enabled(hwnd_worldmap));
    });
    EXPECT_EQ(run(s), 0);
}

namespace {
// The mouse put at (w / dx, h / dy) of the map area, then a key in the map.
void key_at(int dx, int dy, int key)
{
    // The divisions are whole-numbered: a map 160 wide with dx 4 gives x 40. The point is turned
    // into screen coordinates because the cursor position is set in those.
    MAPSCALE m = map_scale();
    POINT p{m.w / dx, m.h / dy};
    pl_client_to_screen(hwnd_worldmap, &p);
    pl_set_cursor_pos(p.x, p.y);
    pl_send_message(hwnd_worldmap, WM_KEYDOWN, key, 0);
}
}  // namespace

TEST(WorldMapRun, KeysInTheMapStepTheMouseAndEnterClicks)
{
    static VIEW start;
    STEPS s = setup("map-keys");
    s.push_back([] {
        ASSERT_NE(hwnd_worldmap, nullptr);
        worldmap_mode = 1;
        set_view(middle_view());
        start = view();
        MAPSCALE m = map_scale();
        // Starts in the middle, so steps of one pixel cannot leave the map.
        POINT p{m.w / 2, m.h / 2};
        pl_client_to_screen(hwnd_worldmap, &p);
        pl_set_cursor_pos(p.x, p.y);
        struct Step {
            int key, dx, dy;
        } steps[] = {{VK_LEFT, -1, 0}, {VK_RIGHT, 1, 0},  {VK_UP, 0, -1},  {VK_DOWN, 0, 1},
                     {VK_PRIOR, 1, -1}, {VK_NEXT, 1, 1}, {VK_END, -1, 1}, {VK_HOME, -1, -1}};
        // Each key is sent and handled at once, so the cursor can be read around it. The eight
        // steps add up to 0 in both directions, and the mouse is back in the middle for the Enter
        // that follows.
        for (const Step &k : steps) {
            SCOPED_TRACE(k.key);
            POINT before, after;
            pl_get_cursor_pos(&before);
            pl_send_message(hwnd_worldmap, WM_KEYDOWN, k.key, 0);
            pl_get_cursor_pos(&after);
            EXPECT_EQ(after.x - before.x, k.dx);
            EXPECT_EQ(after.y - before.y, k.dy);
        }
        // Enter presses the left button where the mouse is: a box starts;
        // Esc presses the right one: the box is cancelled.
        pl_send_message(hwnd_worldmap, WM_KEYDOWN, VK_RETURN, 0);
    });
    // Esc is pressed away from the point where the box began: cancelling does not depend on the
    // mouse having stayed there.
    s.push_back([] { key_at(4, 4, VK_ESCAPE); });
    s.push_back([] {
        expect_view(view(), start);  // cancelled: nothing zoomed
        EXPECT_TRUE(td_popup_log().empty());
        // The mouse is still where the Esc step put it, at a quarter of the width and height, so
        // the new box begins there. The next step ends it at half the width and a third of the
        // height.
        pl_send_message(hwnd_worldmap, WM_KEYDOWN, VK_RETURN, 0);
    });
    s.push_back([] { key_at(2, 3, VK_RETURN); });
    s.push_back([] {
        EXPECT_NE(view(), start) << "two Enters make a box the view";
        worldmap_mode = 0;
    });
    EXPECT_EQ(run(s), 0);
}
