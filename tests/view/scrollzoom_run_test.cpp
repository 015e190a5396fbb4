// Scrolling, the zoom keys and buttons, Zoom, Zoom Current and Window
// Adjust, driven through the whole program's loop over a project of one
// section.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "import/opendlg.h"
#include "import/planbracket.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"
#include "tests/support/writefault.h"
#include "shell/mainwnd.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/scrolllist.h"
#include "view/transform.h"
#include "view/worldmap.h"
#include "tests/view/view_support.h"

namespace {

// Steps that a test hands to viewrun_run in the order they are to run. Input sent in one step is
// checked in the next, after the program's loop has had its turn to handle it.
typedef std::vector<std::function<void()>> STEPS;
// Holds xmax, ymax, xmin, ymin in that order. The helpers and tests index by it: v[0] - v[2] is
// the width and v[1] - v[3] the height.
typedef std::vector<double> VIEW;

// Filled in by setup and read later by run, stored_home and the file checks. A second setup
// overwrites both, so a test with two programs finishes the first run before it sets up the
// second.
std::string prog, project;

VIEW view() { return {view_xmax, view_ymax, view_xmin, view_ymin}; }

// Writes the view globals directly and hands them to set_worldwindow. Tests that go on to look at
// the bars follow this with update_scrollbars(1, 0).
void set_view(const VIEW &v)
{
    view_xmax = v[0];
    view_ymax = v[1];
    view_xmin = v[2];
    view_ymin = v[3];
    set_worldwindow(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
}

// Takes its argument by value because fixaspect changes the numbers in place. Expected views go
// through the same function as the program's own, so the tests need not know the window's shape.
VIEW fixed(VIEW v)
{
    fixaspect(&v[0], &v[1], &v[2], &v[3]);
    return v;
}

// A failure names the index in VIEW order, so "value 2" is xmin.
void expect_view(const VIEW &want)
{
    VIEW v = view();
    for (int i = 0; i < 4; i++) EXPECT_NEAR(v[i], want[i], 1e-6) << "value " << i;
}

// Texts of the logged message boxes, oldest first. The log is left as it is, so a test that wants
// only later messages calls td_msgbox_clear first.
std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

// A fresh program folder and, unless bare, project "ROOF1" with section A
// (x 110 .. 1100, y 1000 .. 1800) made current.
STEPS setup(const char *tag, bool open = true, bool section = true)
{
    // worldmap_show=0 is the state from which the map button test starts: its first click must
    // open the map and its second close it.
    std::string dir = viewrun_progdir(tag, {"snapval=0", "worldmap_show=0"}, &prog);
    project = dir + "/ROOF1.DIR";
    viewrun_redraws = 0;
    STEPS s;
    if (!open) return s;
    // The folder is captured by value, since this step runs after setup has returned. Redraw
    // counting is switched on last, once the project and section are in place.
    s.push_back([dir, section] {
        open_project_step(dir, "ROOF1")();
        if (section) sectfix_addsection("A", '0', {{1100, 1000}, {110, 1000}, {110, 1800}, {1100, 1800}});
        viewrun_count_redraws(1);
    });
    return s;
}

// Runs the steps against the program folder of the latest setup. The tests expect 0 back, even
// where a command inside the run was refused.
int run(const STEPS &steps) { return viewrun_run(prog, steps); }

// Converts with the view in force at the moment of the call, so it has to be called inside the
// step that clicks, not while the steps are being built.
POINT pixel(double x, double y)
{
    POINT p{0, 0};
    worldtoscreen(x, y, (int *)&p.x, (int *)&p.y);
    return p;
}

// Moves the pointer to the spot before pressing. The world point is rounded to a whole pixel on
// the way, so what the program receives can differ slightly from x and y; tests allow for that or
// convert the pixel back.
void click_world(double x, double y, bool right = false)
{
    POINT p = pixel(x, y);
    td_mouse_move(hwnd_main, p.x, p.y);
    if (right)
        td_right_click(hwnd_main, p.x, p.y);
    else
        td_click(hwnd_main, p.x, p.y);
}

RECT client(HWND w)
{
    RECT r;
    pl_get_client_rect(w, &r);
    return r;
}

// Reads in binary mode so that two snapshots can be compared byte for byte. A file that cannot be
// opened gives an empty string.
std::string file_bytes(const std::string &path)
{
    std::string out;
    if (FILE *f = fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        fclose(f);
    }
    return out;
}

// The home window as an independent reader sees it: Python's struct on
// the root's shape file, "xmax ymax xmin ymin".
VIEW stored_home()
{
    // "<2d" reads two little-endian doubles, 16 bytes, so the second pair at 272 starts right
    // where the first at 256 ends. The path is in single quotes to reach the script as one
    // argument.
    std::string cmd = "python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(); "
                      "print(*struct.unpack_from('<2d',d,256), *struct.unpack_from('<2d',d,272))\" '" +
                      project + "/FILE00.R80'";
    // Four values of -1 are the answer when the command cannot be started or prints fewer than
    // four numbers; a partial read is thrown away as a whole.
    VIEW v(4, -1.0);
    if (FILE *p = popen(cmd.c_str(), "r")) {
        if (fscanf(p, "%lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3]) != 4) v.assign(4, -1.0);
        pclose(p);
    }
    return v;
}

// One call of scroll_view: the view and bar before it, the code sent, and the view and bar
// expected after it. Fractions are of worldx for a horizontal row and of worldy for a vertical
// one.
struct ScrollCase {
    const char *what;
    bool horizontal;
    double hi, lo;  // view max and min as fractions of the bar's 100 percent
    // dragthumb is the value given to dragthumb_update. With 1 the view follows SB_THUMBTRACK and
    // the release changes nothing; with 0 it is the other way round. thumb matters in the thumb
    // rows and is 0 elsewhere.
    int dragthumb, code, thumb;
    int pos, page;  // the bar before
    int newpos;
    // Number of redraws expected, 0 in the rows where the position stays the same.
    int redrawn;
    double newhi, newlo;  // fractions after
};

const ScrollCase scroll_cases[] = {
    {"xmax at the scroll size, page 100, line right", true, 1.0, 0.0, 1, SB_LINERIGHT, 0, 0, 100, 0, 0, 1.0, 0.0},
    {"page 99, line right, xmin kept at 0", true, 1.0, 0.005, 1, SB_LINERIGHT, 0, 0, 99, 1, 1, 0.995, 0.0},
    {"page right from 60 with page 30 reaches 70 and keeps the width at xmin 0", true, 0.405, 0.1, 1,
     SB_PAGERIGHT, 0, 60, 30, 70, 1, 0.305, 0.0},
    {"line left at 0", true, 1.0, 0.5, 1, SB_LINELEFT, 0, 0, 50, 0, 0, 1.0, 0.5},
    {"page right past xmin 0", true, 0.5, 0.05, 1, SB_PAGERIGHT, 0, 50, 45, 55, 1, 0.45, 0.0},
    {"line down", false, 0.4, 0.1, 1, SB_LINEDOWN, 0, 10, 30, 11, 1, 0.41, 0.11},
    {"page up stops at 0", false, 0.4, 0.1, 1, SB_PAGEUP, 0, 10, 30, 0, 1, 0.3, 0.0},
    {"thumb dragged, following", true, 0.5, 0.2, 1, SB_THUMBTRACK, 20, 50, 30, 20, 1, 0.8, 0.5},
    {"thumb dragged, not following", true, 0.5, 0.2, 0, SB_THUMBTRACK, 20, 50, 30, 50, 0, 0.5, 0.2},
    {"thumb released, not following", true, 0.5, 0.2, 0, SB_THUMBPOSITION, 20, 50, 30, 20, 1, 0.8, 0.5},
    {"thumb released, following", true, 0.5, 0.2, 1, SB_THUMBPOSITION, 20, 50, 30, 50, 0, 0.5, 0.2},
};

}  // namespace

TEST(ScrollZoomRun, ScrollStepsAsTheTableSays)
{
    STEPS s = setup("scroll-table");
    s.push_back([] {
        ASSERT_EQ(scroll_state.disabled, 0);
        // The rows overwrite this setting, so its value is kept and put back after the last one.
        int kept = dragthumb_update;
        // The world's size is read once, after the bars have been updated, and then scales the
        // fractions of the rows.
        set_view({1000, 1000, 500, 500});
        update_scrollbars(1, 0);
        double wx = scroll_state.worldx, wy = scroll_state.worldy;
        for (const ScrollCase &c : scroll_cases) {
            SCOPED_TRACE(c.what);
            if (c.horizontal)
                set_view({c.hi * wx, 0.4 * wy, c.lo * wx, 0.1 * wy});
            else
                set_view({0.5 * wx, c.hi * wy, 0.2 * wx, c.lo * wy});
            // The bar is derived from the view here, and the checks below confirm that the row
            // really starts from the position and page it names.
            update_scrollbars(1, 0);
            double size = c.horizontal ? scroll_state.sizex : scroll_state.sizey;
            // The fractions hold only while the scroll size equals the world's size. No row has a
            // maximum above 1.0, so the view does not stretch it.
            ASSERT_DOUBLE_EQ(size, c.horizontal ? wx : wy);
            EXPECT_EQ(c.horizontal ? scroll_state.hpos : scroll_state.vpos, c.pos);
            EXPECT_EQ(c.horizontal ? scroll_state.hpage : scroll_state.vpage, c.page);
            HWND bar = c.horizontal ? hwnd_hscrollbar : hwnd_vscrollbar;
            // The position is compared both in scroll_state and in the bar control, since the two
            // are stored apart and must agree.
            EXPECT_EQ(pl_get_scroll_pos(bar, SB_CTL), c.pos);
            dragthumb_update = c.dragthumb;
            VIEW before = view();
            // Zeroed after the row's own setup, so that the count covers the scroll_view call
            // alone.
            viewrun_redraws = 0;
            scroll_view(c.code, c.thumb, bar);
            EXPECT_EQ(c.horizontal ? scroll_state.hpos : scroll_state.vpos, c.newpos);
            EXPECT_EQ(pl_get_scroll_pos(bar, SB_CTL), c.newpos);
            EXPECT_EQ(viewrun_redraws, c.redrawn);
            if (c.horizontal) {
                EXPECT_NEAR(view_xmax, c.newhi * size, 1e-6);
                EXPECT_NEAR(view_xmin, c.newlo * size, 1e-6);
                EXPECT_NEAR(view_xmax - view_xmin, before[0] - before[2], 1e-6);  // the width is kept
                // Scrolling along one axis must leave the other alone; the vertical branch checks
                // xmax in the same way.
                EXPECT_EQ(view_ymax, before[1]);
            } else {
                EXPECT_NEAR(view_ymin, c.newlo * size, 1e-6);
                EXPECT_NEAR(view_ymax - view_ymin, before[1] - before[3], 1e-6);
                EXPECT_EQ(view_xmax, before[0]);
            }
        }
        dragthumb_update = kept;
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST(ScrollZoomRun, FiftyKeyStepsReplayWithoutOpeningAProjectFile)
{
    STEPS s = setup("scroll-fifty");
    s.push_back([] {
        double wx = scroll_state.worldx, wy = scroll_state.worldy;
        // Starts at horizontal position 70 and vertical position 80, each with page 10.
        // Twenty-five single steps towards 0 end at 45 and 55, so no key meets an end of the bar
        // and each one has to redraw.
        set_view({0.3 * wx, 0.9 * wy, 0.2 * wx, 0.8 * wy});
        update_scrollbars(1, 0);
        viewrun_redraws = 0;
        // Counting starts after the project is open. A count still at 0 after fifty redraws shows
        // that the picture came from what was already recorded.
        viewrun_count_opens(1);
        for (int i = 0; i < 25; i++) {
            td_key(VK_LEFT);
            td_key(VK_UP);
        }
    });
    s.push_back([] {
        EXPECT_EQ(viewrun_opens, 0);
        viewrun_count_opens(0);
        EXPECT_EQ(viewrun_redraws, 50);
        EXPECT_EQ(scroll_state.hpos, 70 - 25);
        EXPECT_EQ(scroll_state.vpos, 80 - 25);
    });
    EXPECT_EQ(run(s), 0);
}

TEST(ScrollZoomRun, HomeStopsAtTheSmallestViewAndEndShowsTheWholeWorld)
{
    STEPS s = setup("scroll-homeend");
    s.push_back([] {
        // A view centred on (2500, 1750). The centre is checked after forty presses, because
        // zooming in must shrink the view about it without drift.
        set_view(fixed({3000, 2000, 2000, 1500}));
        update_scrollbars(1, 0);
        // Far more presses than needed, so the later ones arrive when the view is already at its
        // smallest and must leave it there.
        for (int i = 0; i < 40; i++) td_key(VK_HOME);
    });
    s.push_back([] {
        double cx = (view_xmax + view_xmin) / 2, cy = (view_ymax + view_ymin) / 2;
        EXPECT_NEAR(cx, 2500, 1e-6);
        EXPECT_NEAR(cy, 1750, 1e-6);
        // 20 x 20 about the centre, widened by fixaspect
        expect_view(fixed({cx + 10, cy + 10, cx - 10, cy - 10}));
        EXPECT_NEAR(std::min(view_xmax - view_xmin, view_ymax - view_ymin), 10 * dpsqr, 1e-6);
        viewrun_redraws = 0;
        td_key(VK_HOME);
    });
    s.push_back([] {
        EXPECT_EQ(viewrun_redraws, 0);  // nothing changed, nothing drawn
        double wx = scroll_state.worldx, wy = scroll_state.worldy;
        // Reaches past the world on the high side and starts above 0 on the low side, so VK_END
        // has to correct all four values.
        set_view({2 * wx, 2 * wy, 100, 100});
        update_scrollbars(1, 0);
        td_key(VK_END);
    });
    s.push_back([] {
        expect_view(fixed({scroll_state.worldx, scroll_state.worldy, 0, 0}));
        // fixaspect may widen the view beyond the world, and the scroll size then grows with it:
        // it is the larger of view_xmax and worldx.
        EXPECT_EQ(scroll_state.sizex, std::max(view_xmax, scroll_state.worldx));
    });
    EXPECT_EQ(run(s), 0);
}

TEST(ScrollZoomRun, ZoomButtonActsOnlyWhenReleasedOverIt)
{
    STEPS s = setup("scroll-zoombutton");
    // Static, so that the separate steps can share the values without capturing them.
    static VIEW start;
    static POINT on, off;
    s.push_back([] {
        set_view(fixed({3000, 2000, 2000, 1500}));
        update_scrollbars(1, 0);
        start = view();
        // The first point lies 4 pixels from the right end, on a zoom button; the second is the
        // middle of the strip, off that button.
        RECT c = client(hwnd_hscrollback);
        on = POINT{c.right - 4, c.bottom / 2};
        off = POINT{c.right / 2, c.bottom / 2};
        // Only the press is sent, so that the next step finds the button still held.
        td_mouse_down(hwnd_hscrollback, on.x, on.y, TD_LEFT);
    });
    s.push_back([] {
        EXPECT_EQ(scroll_state.zoom_pressed, 1);
        EXPECT_EQ(scroll_state.zoom_side, 1);
        // The capture brings the release to this window even when the pointer has left the button.
        // It has to be given up again once the button is up.
        EXPECT_EQ(pl_get_capture(), hwnd_hscrollback);
        EXPECT_EQ(scroll_bykey(VK_HOME), 0);  // keys wait while the button is held
        // Releasing off the button cancels the press: the state is cleared and the view stays as
        // it was.
        td_mouse_move(hwnd_hscrollback, off.x, off.y);
        td_mouse_up(hwnd_hscrollback, off.x, off.y, TD_LEFT);
    });
    s.push_back([] {
        EXPECT_EQ(scroll_state.zoom_pressed, 0);
        EXPECT_EQ(pl_get_capture(), nullptr);
        expect_view(start);
        td_click(hwnd_hscrollback, on.x, on.y);
    });
    s.push_back([] {
        EXPECT_LT(view_xmax - view_xmin, start[0] - start[2]);  // in
        // The comparison starts afresh from the view just zoomed in, so the right click has to
        // widen that one.
        start = view();
        td_click(hwnd_hscrollback, on.x, on.y, TD_RIGHT);
    });
    s.push_back([] { EXPECT_GT(view_xmax - view_xmin, start[0] - start[2]); });  // out
    EXPECT_EQ(run(s), 0);
}

TEST(ScrollZoomRun, MapAndPlanButtons)
{
    STEPS s = setup("scroll-buttons", false);
    static int shown;
    // Map button square below the plan button's.
    auto button = [](int i) {
        // The buttons are squares as wide as a vertical scroll bar, stacked from the top. With a
        // width of 16, button(1) is the point (8, 24), the middle of the second square.
        int w = pl_get_system_metrics(SM_CXVSCROLL);
        return POINT{w / 2, i * w + w / 2};
    };
    s.push_back([button] {
        EXPECT_EQ(scroll_state.disabled, 1);
        shown = worldmap_show;
        POINT m = button(1);
        td_click(hwnd_vscrollback, m.x, m.y);
    });
    s.push_back([button] {
        EXPECT_EQ(worldmap_show, shown);  // without a project nothing happens
        // Asking for the plan button is not enough: it stays disabled while no image is loaded,
        // and the click below must change nothing.
        enable_planbutton(1);
        EXPECT_EQ(scroll_state.plan_disabled, 1);  // no plan image loaded
        shown = planwindow_show;
        POINT p = button(0);
        td_click(hwnd_vscrollback, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(planwindow_show, shown);
        EXPECT_FALSE(hwnd_plan && pl_is_window_visible(hwnd_plan));  // the viewer stays hidden
        EXPECT_EQ(hwnd_worldmap, nullptr);
    });
    EXPECT_EQ(run(s), 0);
    // A second run, now with a project open, where the same map button works as a switch.
    STEPS t = setup("scroll-buttons-project");
    t.push_back([button] {
        EXPECT_EQ(scroll_state.disabled, 0);
        EXPECT_EQ(worldmap_show, 0);
        POINT m = button(1);
        td_click(hwnd_vscrollback, m.x, m.y);
    });
    t.push_back([button] {
        EXPECT_EQ(worldmap_show, 1);
        ASSERT_NE(hwnd_worldmap, nullptr);
        EXPECT_TRUE(pl_is_window_visible(hwnd_worldmap));
        POINT m = button(1);
        td_click(hwnd_vscrollback, m.x, m.y);
    });
    // Closing must also clear the window handle, as the program uses it to tell whether the map
    // exists.
    t.push_back([] {
        EXPECT_EQ(worldmap_show, 0);
        EXPECT_EQ(hwnd_worldmap, nullptr);
    });
    EXPECT_EQ(run(t), 0);
}

TEST(ScrollZoomRun, ZoomBoxesInEitherDirectionGiveOneView)
{
    STEPS s = setup("zoom-box");
    static VIEW first;
    // Adds the three steps of one zoom: the menu command, the first corner and the second. The
    // corners are captured by value because the steps run after this call has returned, and they
    // are turned into pixels only when clicked.
    auto drag = [](STEPS &s, double x1, double y1, double x2, double y2) {
        s.push_back([] { td_menu_choose(hwnd_main, 6100); });
        s.push_back([x1, y1] {
            EXPECT_EQ(cur_mode, MODE_ZOOM);
            EXPECT_STREQ(prompt_text, "ENTER FIRST ZOOM CORNER");
            click_world(x1, y1);
        });
        s.push_back([x2, y2] {
            EXPECT_STREQ(prompt_text, "ENTER SECOND ZOOM CORNER");
            POINT p = pixel(x2, y2);
            td_mouse_move(hwnd_main, p.x, p.y);
            td_click(hwnd_main, p.x, p.y);
        });
    };
    s.push_back([] {
        // The same view is set before each box, so that equal world corners fall on equal pixels
        // and the resulting views can be compared closely.
        set_view(fixed({3000, 2400, 200, 200}));
        update_scrollbars(1, 0);
    });
    drag(s, 2000, 1800, 1000, 1000);
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        first = view();
        // The box runs from 1000 to 2000, so its centre is 1500. The slack of 30 covers the
        // rounding of the corners to whole pixels.
        EXPECT_NEAR((view_xmax + view_xmin) / 2, 1500, 30);
        set_view(fixed({3000, 2400, 200, 200}));
    });
    drag(s, 1000, 1000, 2000, 1800);
    s.push_back([] {
        expect_view(first);
        set_view(fixed({3000, 2400, 200, 200}));
    });
    // A box narrower than 10 feet is widened about its centre.
    drag(s, 1500, 1000, 1500 + 2 * dpsqr, 1800);
    s.push_back([] {
        // The box is 2 * dpsqr wide, under the minimum of 10 * dpsqr, and its centre lies at 1500
        // + dpsqr. The widening must keep that centre.
        EXPECT_GE(view_xmax - view_xmin, 10 * dpsqr - 1e-6);
        EXPECT_NEAR((view_xmax + view_xmin) / 2, 1500 + dpsqr, 30);
        // a right click in the second phase goes back to the first
        td_menu_choose(hwnd_main, 6100);
    });
    // Reaches the second phase. The first right click steps back one phase with the mode still on,
    // and the next one leaves the mode.
    s.push_back([] { click_world(1500, 1500); });
    s.push_back([] { td_right_click(hwnd_main, 100, 100); });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER FIRST ZOOM CORNER");
        td_right_click(hwnd_main, 100, 100);
    });
    s.push_back([] { EXPECT_EQ(cur_mode, 0); });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST(ScrollZoomRun, ZoomCurrentFitsTheSectionOrShowsTheHomeWindow)
{
    STEPS s = setup("zoom-current");
    s.push_back([] { td_key(VK_F6); });
    s.push_back([] {
        EXPECT_EQ(view_xmin, 100.0);  // 110 less the margin, then fixaspect
        // These two sides are checked as bounds, because fixaspect may widen the view beyond the
        // section and its margin of 3.2 * dpsqr.
        EXPECT_GE(view_xmax, 1100 + 3.2 * dpsqr - 1e-6);
        EXPECT_LE(view_ymin, 1000 - 3.2 * dpsqr + 1e-6);
    });
    EXPECT_EQ(run(s), 0);
    // With no section added the root is current, and F6 then shows the stored home window instead
    // of fitting a section.
    STEPS t = setup("zoom-current-root", true, false);
    static VIEW home;
    t.push_back([] {
        // The root is entered to read its stored view and left again at once, so that the section
        // stack is as before when the key arrives. Point 0 holds the maxima and point 1 the
        // minima.
        enter_sect(0, "FILE00");
        double p0[2], p1[2];
        f_get_view(0, p0);
        f_get_view(1, p1);
        leave_sect(0);
        home = fixed({p0[0], p0[1], p1[0], p1[1]});
        // Moves the view well away first, so that F6 has something to change.
        set_view(fixed({5000, 4000, 4000, 3000}));
        td_key(VK_F6);
    });
    t.push_back([] { expect_view(home); });
    EXPECT_EQ(run(t), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST(ScrollZoomRun, WithoutAProjectOrMemoryTheCommandsSaySo)
{
    STEPS s = setup("zoom-none", false);
    s.push_back([] {
        // Three commands, F6, 6100 and 6700, and one identical message from each.
        td_key(VK_F6);
        pl_post_message(hwnd_main, WM_COMMAND, 6100, 0);
        pl_post_message(hwnd_main, WM_COMMAND, 6700, 0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(messages(), std::vector<std::string>(3, "No Project is Currently Open."));
        td_msgbox_clear();
        // With 0 left, the next mode allocation fails; -1 lifts the limit again. The memory
        // message comes up although no project is open, so the allocation is tried before the
        // project is looked for.
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6100, 0);
    });
    s.push_back([] {
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6700, 0);
    });
    s.push_back([] {
        mode_allocs_left = -1;
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(messages(), (std::vector<std::string>{"ERROR(mp_zoom): Could not allocate memory!",
                                                        "ERROR(mp_winadj): Could not allocate memory!"}));
    });
    EXPECT_EQ(run(s), 0);
}

TEST(ScrollZoomRun, WindowAdjustStoresTheHomeWindowThatUnzoomShows)
{
    STEPS s = setup("winadj");
    static VIEW want, before;
    static std::string root_before;
    s.push_back([] {
        set_view(fixed({3000, 2400, 200, 200}));
        before = view();
        td_menu_choose(hwnd_main, 6700);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_WINADJ);
        // Scrolling is locked while the corners are being entered and comes back when the mode
        // ends.
        EXPECT_EQ(scroll_state.disabled, 1);
        EXPECT_STREQ(prompt_text, "ENTER FIRST WINDOW CORNER");
        // The corners are given as high x with low y, then low x with high y, so the program has
        // to sort each axis by itself.
        click_world(2600, 900);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER SECOND WINDOW CORNER");
        // The clicks arrive as whole pixels, so the expected window is computed from those pixels
        // converted back to world units. This must happen before the second click, while the view
        // the corners refer to is still in force.
        POINT a = pixel(2600, 900), b = pixel(900, 2100);
        double x1, y1, x2, y2;
        screentoworld(a.x, a.y, &x1, &y1);
        screentoworld(b.x, b.y, &x2, &y2);
        want = fixed({std::max(x1, x2), std::max(y1, y2), std::min(x1, x2), std::min(y1, y2)});
        click_world(900, 2100);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(scroll_state.disabled, 0);
        // The root was entered to store the window; an empty stack shows that it was left again.
        EXPECT_EQ(sect_stack_top, -1);
        expect_view(want);
        VIEW stored = stored_home();
        for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(stored[i], want[i]) << i;
        // Leaves the adjusted window, so that F4 must bring it back from what was stored.
        set_view(fixed({5000, 4000, 4000, 3000}));
        td_key(VK_F4);
    });
    s.push_back([] {
        expect_view(want);
        // cancelled in the first phase: nothing stored, the view back
        before = view();
        // A snapshot taken before the mode starts. Cancelling must leave the root's file the same
        // byte for byte.
        root_before = file_bytes(project + "/FILE00.R80");
        td_menu_choose(hwnd_main, 6700);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_WINADJ);
        td_right_click(hwnd_main, 100, 100);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        expect_view(fixed(before));
        EXPECT_EQ(file_bytes(project + "/FILE00.R80"), root_before);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}

TEST(ScrollZoomRun, AHomeWindowTheFileRefusesLeavesTheOldOneAndTheView)
{
    STEPS s = setup("winadj-refused");
    static VIEW before;
    static std::string root_before;
    s.push_back([] {
        set_view(fixed({3000, 2400, 200, 200}));
        before = view();
        root_before = file_bytes(project + "/FILE00.R80");
        td_menu_choose(hwnd_main, 6700);
    });
    s.push_back([] { click_world(2600, 900); });
    s.push_back([] {
        // Writes are refused from just before the second corner, the click that stores the window.
        // The refusal has to last until the next step, because the click is handled after this one
        // returns.
        wf_refuse_all(EIO);
        click_world(900, 2100);
    });
    s.push_back([] {
        // Lifted before anything else, so that the rest of the run can write again.
        wf_clear();
        EXPECT_EQ(cur_mode, 0);
        // A window that could not be stored must not be shown either: view and file both stay at
        // their old state.
        expect_view(before);
        EXPECT_EQ(file_bytes(project + "/FILE00.R80"), root_before);
    });
    EXPECT_EQ(run(s), 0);
    // The step says why, once, naming the command whose mode it was.
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages()[0], "Sorry, Window Adjust could not be made (disk error); the project was left as it was.");
}

// A window manager resizes the window while a full redraw has stopped to
// look at the queue: the drawing ends first, then the window is laid out
// and the view reset to the current section, the root (every section),
// not to the section being drawn when the resize came.
TEST(ScrollZoomRun, AResizeWhileTheViewIsDrawnIsLaidOutAfterTheDrawing)
{
    static RECT before;
    STEPS s = setup("scroll-resize-in-draw");
    s.push_back([] {
        // Section B lies far from A, from x 4110 to 5100. A view of B alone could not start below
        // 200, so the limits checked later tell the root's view from that of a single section.
        sectfix_addsection("B", '0', {{5100, 1000}, {4110, 1000}, {4110, 1800}, {5100, 1800}});
        sectfix_enter("FILE00");
        before = client(hwnd_main);
        RECT f;
        pl_get_window_rect(hwnd_main, &f);
        // The resize is queued before the redraw starts, so the drawing meets it when it looks at
        // the queue. It makes the window 120 wider and 80 higher.
        ASSERT_EQ(td_display_resize(hwnd_main, f.right - f.left + 120, f.bottom - f.top + 80), 1);
        full_redraw(hwnd_main);
    });
    s.push_back([] {
        RECT now = client(hwnd_main);
        EXPECT_GT(now.right, before.right);
        EXPECT_GT(now.bottom, before.bottom);
        EXPECT_STREQ(cur_section, "FILE00");
        VIEW got = view();
        // Resetting the view once more must change nothing, which shows that the layout had
        // already reset it for the new window size.
        reset_viewtosection(SIZE_RESTORED);
        expect_view(got);
        EXPECT_LT(got[2], 200.0);
        EXPECT_GT(got[0], 5000.0);
        EXPECT_TRUE(messages().empty());
    });
    EXPECT_EQ(run(s), 0);
}

// The close box pressed while a full redraw has stopped to look at the
// queue: the drawing ends with its project and window still there, then
// the program closes.
TEST(ScrollZoomRun, TheCloseBoxPressedWhileTheViewIsDrawnClosesAfterTheDrawing)
{
    // Filled in while the program still runs and checked after it has ended, since no step follows
    // the close.
    static int alive_after = 0, open_after = 0, lines_after = 0;
    STEPS s = setup("scroll-close-in-draw");
    s.push_back([] {
        sectfix_addsection("B", '0', {{5100, 1000}, {4110, 1000}, {4110, 1800}, {5100, 1800}});
        sectfix_enter("FILE00");
        ASSERT_EQ(td_display_close(hwnd_main), 1);
        full_redraw(hwnd_main);
        // Read in the same step, right after the redraw returns: the window and project must still
        // be there, and the recorded lines show that the drawing was carried out.
        alive_after = pl_is_window(hwnd_main);
        open_after = proj_open;
        lines_after = scrolllist_count();
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
    EXPECT_EQ(alive_after, 1);
    EXPECT_EQ(open_after, 1);
    EXPECT_GT(lines_after, 0);
}

// The scroll keys move the picture once it is a replay: each key after the
// first moves it, the bars stand where the view's window puts them, and
// the window shows what a whole replay of its window draws.
TEST(ScrollZoomRun, ScrollKeysMoveThePictureAsAWholeReplayDrawsIt)
{
    STEPS s = setup("scroll-moved");
    static long moves;
    static int h, v;
    s.push_back([] {
        sectfix_addsection("B", '0', {{2100, 300}, {1300, 300}, {1300, 900}, {2100, 900}});
        double wx = scroll_state.worldx, wy = scroll_state.worldy;
        // A view away from the edges of the world, leaving the keys room to scroll in all four
        // directions.
        set_view({0.45 * wx, 0.75 * wy, 0.05 * wx, 0.35 * wy});
        fixaspect(&view_xmax, &view_ymax, &view_xmin, &view_ymin);
        update_scrollbars(1, 0);
        request_redraw(1, 0);
        moves = view_moves;
    });
    // Runs both ways on both axes and mixes line with page steps, so that strips are uncovered on
    // different sides of the picture.
    const int keys[] = {VK_RIGHT, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP, VK_UP, VK_NEXT, VK_PRIOR, VK_LEFT};
    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; i++) {
        int key = keys[i];
        s.push_back([key] {
            // Noted just before the key is sent; the next step requires at least one of the two
            // positions to have changed.
            h = scroll_state.hpos, v = scroll_state.vpos;
            td_key(key);
        });
        s.push_back([i] {
            SCOPED_TRACE("key " + std::to_string(i));
            EXPECT_TRUE(h != scroll_state.hpos || v != scroll_state.vpos);
            int hp = scroll_state.hpos, vp = scroll_state.vpos;
            // Works the thumbs out anew from the view. If they jumped, the positions kept by the
            // key steps would have drifted from the view's window.
            place_scrollthumbs();
            EXPECT_EQ(scroll_state.hpos, hp);
            EXPECT_EQ(scroll_state.vpos, vp);
            // Copies the drawing rectangle out of the back buffer, row by row, leaving out the
            // pixels around it. The buffer is read between begin_drawing and end_drawing.
            auto picture = [] {
                int w = 0, h = 0, bpp = 0;
                pl_get_bitmap_size(back_bitmap, &w, &h, &bpp);
                begin_drawing(nullptr);
                std::vector<COLORREF> all = pixels_of(back_hdc, w, h), in;
                end_drawing(nullptr);
                for (int y = draw_top; y < draw_bottom; y++)
                    for (int x = draw_left; x < draw_right; x++) in.push_back(all[(size_t)y * w + x]);
                return in;
            };
            std::vector<COLORREF> moved = picture();
            // Replays the whole view over the moved picture and compares the two pixel by pixel.
            // The next key therefore starts from a freshly replayed picture.
            redraw_view(1);
            ASSERT_EQ(moved, picture());
        });
    }
    s.push_back([] {
        // The first key after the full redraw draws whole; those after move.
        EXPECT_GE(view_moves - moves, 7);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{});
}
