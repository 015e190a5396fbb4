// The selection modes and Measure Distance driven through the whole
// program's loop, over a project of two sections: A with two items, and
// the interior B inside A (so B hangs under A), no cricket.
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "edit/addroof.h"
#include "import/opendlg.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/records.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "tests/support/backstore.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"
#include "view/measure.h"
#include "view/pickmodes.h"
#include "view/scroll.h"
#include "view/transform.h"

namespace {

// The steps are run in order by run_plnr inside the program's loop. A step gives the input and a
// later one checks the outcome, so a click and the check of its effect belong in different steps.
typedef std::vector<std::function<void()>> STEPS;

// Corners of A and B, the two items' middles and a point on no section,
// set once the project's view is known.
struct Fixture {
    // Corner order is the one square() gives: for A, index 0 is at (0.2, 0.2) of the view, 1 at
    // (0.6, 0.2), 2 at (0.6, 0.6) and 3 at (0.2, 0.6). The tests rely on these indexes when they
    // name a corner.
    std::vector<pnt> a, b;
    pnt item[2], bmid, nothing;
} fx;

// Turns fractions of the visible world into a world point, so the fixture fits whatever view the
// project opens with. In a view from 0 to 1000, 0.25 gives 250. Rounding keeps the coordinates
// whole, as the tests compare them exactly. It needs the view limits, so call it from a step that
// runs after the project is open.
pnt f(double fx_, double fy_)
{
    return pnt{std::round(view_xmin + fx_ * (view_xmax - view_xmin)),
               std::round(view_ymin + fy_ * (view_ymax - view_ymin))};
}

// Takes two opposite corners and goes round from c1, changing x first. Indexes 0 and 2 are
// therefore always opposite each other, which the calls of mid() depend on.
std::vector<pnt> square(pnt c1, pnt c2) { return {c1, {c2.x, c1.y}, c2, {c1.x, c2.y}}; }

pnt mid(pnt p, pnt q) { return pnt{(p.x + q.x) / 2, (p.y + q.y) / 2}; }

// Filled in by setup() and read by run(), so a test must call setup() first.
std::string prog;

// A new project "ROOF1" beside a fresh program folder, then the fixture,
// with A current.
STEPS setup(const char *tag)
{
    std::string dir = viewrun_progdir(tag, {"snapval=12"}, &prog);
    STEPS s;
    // Opening the project has to be the first step: the next one calls f(), which reads the view
    // limits.
    s.push_back(open_project_step(dir, "ROOF1"));
    s.push_back([] {
        fx.a = square(f(0.2, 0.2), f(0.6, 0.6));
        fx.b = square(f(0.4, 0.3), f(0.55, 0.45));
        std::vector<pnt> i0 = square(f(0.25, 0.25), f(0.3, 0.3)), i1 = square(f(0.25, 0.5), f(0.3, 0.55));
        fx.item[0] = mid(i0[0], i0[2]);
        fx.item[1] = mid(i1[0], i1[2]);
        // B lies wholly inside A, so this point, at (0.475, 0.375) of the view, is inside both
        // sections. A click here tests that the inner one is chosen.
        fx.bmid = mid(fx.b[0], fx.b[2]);
        fx.nothing = f(0.8, 0.85);
        sectfix_addsection("A", '0', fx.a);
        sectfix_addobject(SHP_AREAS, i0, 17, -2.0);
        sectfix_addobject(SHP_AREAS, i1, 17, -2.0);
        // The enclosing section is confirmed in the section list.
        td_dialog_queue_answer("RoofListDlg", [](HWND dlg, int, void *) {
            td_dlg_press(dlg, 101);
            return 0;
        });
        // Adding B brings up the section list, so the answer above must already be queued when
        // this call is made.
        sectfix_addsection("B", '2', fx.b);
        giline_fillsections();
        // B was added last, yet the tests count on starting from A.
        show_pickedsection("A");
    });
    return s;
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

// Clicks the middle of label l on the information line, as a user would, so the mode starts
// through the window's own mouse handling. The tests use 0 for the section and 1 for the item.
void label(int l)
{
    RECT r = giline_labelrect(l);
    td_click(hwnd_giline, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Reads the selected entry through the combo box messages, so it checks what the box holds and not
// the program's variables. With no selection CB_GETCURSEL gives -1 and the result is empty.
// CB_GETLBTEXT takes no buffer size, so entries must fit in 79 characters and the ending zero.
std::string box_selection(int id)
{
    HWND box = giline_box(id);
    int sel = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
    char text[80] = "";
    if (sel >= 0) pl_send_message(box, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)text);
    return text;
}

}  // namespace

// Three picks in one run: a hit on B, a miss, and a right click. Each starts from the state the
// last one left, so the order of the steps matters.
TEST(PickModesRun, SectionLabelMakesTheSectionUnderTheClickCurrent)
{
    STEPS s = setup("gisel-section");
    s.push_back([] {
        ASSERT_STREQ(cur_sectname, "A");
        label(0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_GISELECT);
        EXPECT_STREQ(prompt_text, "SELECT ROOF SECTION");
        EXPECT_EQ(giline_disabled, 1);
        EXPECT_TRUE(toolbar_ispressed(2, 0));
        click_world(fx.bmid);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_STREQ(cur_sectname, "B");
        EXPECT_EQ(box_selection(GI_SECTBOX), "B");
        // Choosing a section also moves the reference point to that section's first corner.
        EXPECT_EQ(refpnt.x, fx.b[0].x);
        EXPECT_EQ(refpnt.y, fx.b[0].y);
        EXPECT_FALSE(toolbar_ispressed(2, 0));  // released by the end of the mode
        EXPECT_EQ(giline_disabled, 0);
        label(0);
    });
    // A miss is a choice too: it makes the project itself current, where the right click further
    // down leaves the current section as it was.
    s.push_back([] { click_world(fx.nothing); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_STREQ(cur_sectname, "PROJECT");
        EXPECT_STREQ(cur_section, "FILE00");
        EXPECT_EQ(box_selection(GI_SECTBOX), "PROJECT");
        // a right click ends without a choice
        label(0);
    });
    s.push_back([] { td_right_click(hwnd_main, 10, 10); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_STREQ(cur_sectname, "PROJECT");
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(PickModesRun, ItemLabelAndCricketsNeedObjectsThenTheWalkChooses)
{
    STEPS s = setup("gisel-item");
    s.push_back([] {
        // Both items were added to A, so with B current the item label has nothing to offer and
        // the mode must refuse to start.
        show_pickedsection("B");
        label(1);
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"No Items Exist for the Current Section!"});
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_ispressed(2, 1));
        show_pickedsection("A");
        // The cricket choice is started directly with 2 as its argument, not through a label. A
        // has items but no cricket, so this refusal is separate from the one for items.
        mode_start(MODE_GISELECT, 2);
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts().back(), "No Crickets Exist for the Current Section!");
        EXPECT_EQ(cur_mode, 0);
        label(1);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_GISELECT);
        EXPECT_EQ(selectcur_on, 1);
        EXPECT_STREQ(prompt_text, "SELECT ITEM     (F2 to select from list)");
        // The second item is clicked so that the expected index is 1, which can't be mistaken for
        // a default of 0.
        click_world(fx.item[1]);
    });
    s.push_back([] {
        EXPECT_EQ(cur_area, 1);
        EXPECT_EQ(selectcur_on, 0);
        EXPECT_EQ(cur_mode, 0);
        // rfind with position 0 matches only at the start, so this asks whether the entry begins
        // with "1 " and leaves the rest of its text open.
        EXPECT_EQ(box_selection(GI_ITEMBOX).rfind("1 ", 0), 0u);
        EXPECT_FALSE(toolbar_ispressed(2, 1));
    });
    EXPECT_EQ(run(s), 0);
    // Still the two refusals: the successful pick added no message.
    EXPECT_EQ(msgbox_texts().size(), 2u);
}

namespace {

int resumes;
// Stands in for the Add Roof Section handler and passes every message on unchanged, counting
// WM_RESUMEMODE on the way. The count shows how often an interrupting mode handed control back.
int counting_addroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_RESUMEMODE) resumes++;
    return mp_addroof(hwnd, msg, wp, lp);
}

int press_ok(HWND dlg, int, void *)
{
    // The new section's Roof Properties sheet follows: OK there too.
    static std::string sheet;
    // The caption depends on the text in control 100, so it is read while this dialog is still
    // open. The string is static because the sheet appears after its pointer has been queued, and
    // the text must still exist then.
    sheet = "Roof Properties for Regular Section: " + td_dlg_text(dlg, 100);
    td_dialog_queue_answer(sheet.c_str(), [](HWND s, int, void *) {
        td_dlg_press(s, IDOK);
        return 0;
    });
    // Pressed last, once the answer for the following sheet is waiting.
    td_dlg_press(dlg, 106);
    return 0;
}

std::vector<int> offered;
// Notes which of the three choices the dialog has, then takes the one with id 100, the walk round
// the current section. The list is cleared first so that it describes the latest dialog alone.
int choose_current(HWND dlg, int, void *)
{
    offered.clear();
    for (int id : {100, 102, 104})
        if (td_dlg_item(dlg, id)) offered.push_back(id);
    td_dlg_press(dlg, 100);
    return 0;
}

// Add Roof Section asks for its start again, from the reference point p.
void expect_resumed(pnt p, int times)
{
    EXPECT_EQ(refpnt.x, p.x);
    EXPECT_EQ(refpnt.y, p.y);
    EXPECT_EQ(cur_mode, MODE_ADDROOF);
    EXPECT_STREQ(prompt_text, "ENTER SECTION START POINT     A (Adjust)");
    EXPECT_EQ(resumes, times);
}

}  // namespace

// The reference point mode interrupts Add Roof Section three times: ended by a click, by a walk
// with F2 and by Cancel. Each time the interrupted command must take over again, with the count of
// resumes going up by exactly one.
TEST(PickModesRun, ReferencePointOnAnExistingPointDuringAddRoof)
{
    resumes = 0;
    // The counting handler must be in place before the command starts, and it is taken out again
    // after the run so that other tests get the normal one.
    mode_override(MODE_ADDROOF, counting_addroof);
    STEPS s = setup("refpnt-addroof");
    s.push_back([] {
        td_dialog_queue_answer("AddRoofDlg", press_ok);
        pl_post_message(hwnd_main, WM_COMMAND, 2000, 0);
    });
    s.push_back([] {
        ASSERT_EQ(cur_mode, MODE_ADDROOF);
        td_key('R', TD_CTRL);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_REFPNT);
        EXPECT_TRUE(toolbar_ispressed(0, 5));
        click_world(fx.nothing);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_REFPNT);  // nothing there: still asking
        EXPECT_STREQ(prompt_text, "SELECT REFERENCE POINT (F2 to walk thru list)");
        // The click is 3 and 2 pixels off the corner, but the next step expects the corner's exact
        // coordinates. The point found is what counts, not the place clicked.
        click_world(fx.a[3], 3, -2);  // beside A's last corner
    });
    s.push_back([] {
        expect_resumed(fx.a[3], 1);
        EXPECT_FALSE(toolbar_ispressed(0, 5));
        EXPECT_EQ(giline_disabled, 1);  // the command still runs
        // The cursor is on the corner.
        POINT c, want = world_pixel(fx.a[3]);
        pl_get_cursor_pos(&c);
        pl_client_to_screen(hwnd_main, &want);
        EXPECT_EQ(c.x, want.x);
        EXPECT_EQ(c.y, want.y);
        // Again, walking the current section's outline with F2.
        td_key('R', TD_CTRL);
    });
    s.push_back([] {
        td_dialog_queue_answer("SELECTDLG", choose_current);
        td_key(VK_F2);
    });
    s.push_back([] {
        EXPECT_EQ(offered, (std::vector<int>{100, 102, 104}));
        EXPECT_EQ(selectmode_on, 1);
        // The walk starts at corner 0, so one Tab moves to corner 1 and Return takes it, which is
        // why fx.a[1] is expected next.
        td_key(VK_TAB);
        td_key(VK_RETURN);
    });
    s.push_back([] {
        expect_resumed(fx.a[1], 2);
        // Cancel in the chooser ends the reference point only.
        td_key('R', TD_CTRL);
    });
    s.push_back([] {
        td_dialog_queue_answer("SELECTDLG", [](HWND dlg, int, void *) {
            td_dlg_press(dlg, 110);
            return 0;
        });
        td_key(VK_F2);
    });
    s.push_back([] {
        // The reference point is still the one from the walk, so Cancel changed nothing, but the
        // command was resumed all the same.
        expect_resumed(fx.a[1], 3);
        // With the reference point mode over, this right click reaches Add Roof Section and ends
        // it.
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] { EXPECT_EQ(cur_mode, 0); });
    EXPECT_EQ(run(s), 0);
    mode_override(MODE_ADDROOF, nullptr);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

namespace {

// Of 20 pixels along Add Roof Section's rubber band on the main window, how
// many differ from the pixel 5 below them: the band shows where most do.
int band_pixels()
{
    // The band runs from the last point entered, pts[count - 1], to the moving end, pts[count], so
    // at least one point must have been entered.
    const ADDROOFSTATE *st = addroof_state;
    POINT a = world_pixel(st->pts[st->count - 1]), b = world_pixel(st->pts[st->count]);
    int differ = 0;
    // Sampling from 2/24 to 21/24 of the length keeps clear of both ends. On a band 240 pixels
    // wide the samples lie 20 to 210 pixels from its start. The comparison needs a band that isn't
    // vertical, as 5 pixels below would then be on the band again.
    for (int i = 2; i < 22; i++) {
        int x = a.x + (b.x - a.x) * i / 24, y = a.y + (b.y - a.y) * i / 24;
        if (td_pixel(hwnd_main, x, y) != td_pixel(hwnd_main, x, y + 5)) differ++;
    }
    return differ;
}

}  // namespace

TEST(PickModesRun, AScrollUnderTheReferencePointRedrawsTheInterruptedBand)
{
    STEPS s = setup("refpnt-scroll");
    // The steps capture these by reference. That works because they run inside run(s), before this
    // function returns.
    int before = -1, after = -1;
    double xmin = 0;
    s.push_back([] {
        td_dialog_queue_answer("AddRoofDlg", press_ok);
        pl_post_message(hwnd_main, WM_COMMAND, 2000, 0);
    });
    s.push_back([] { click_world(f(0.7, 0.75)); });
    s.push_back([] {
        // Moving the mouse away from the first point gives the band a slanting length to sample.
        POINT p = world_pixel(f(0.9, 0.9));
        td_mouse_move(hwnd_main, p.x, p.y);
    });
    s.push_back([&] {
        ASSERT_EQ(cur_mode, MODE_ADDROOF);
        ASSERT_EQ(addroof_state->count, 1);
        before = band_pixels();
        td_key('R', TD_CTRL);
    });
    s.push_back([&] {
        ASSERT_EQ(cur_mode, MODE_REFPNT);
        xmin = view_xmin;
        pl_send_message(hwnd_hscrollback, WM_HSCROLL, SB_LINERIGHT, (LPARAM)hwnd_hscrollbar);
    });
    s.push_back([&] {
        EXPECT_NE(view_xmin, xmin) << "the view scrolled";
        EXPECT_EQ(cur_mode, MODE_REFPNT);
        // Counted while the reference point mode is still on, so the band must have been redrawn
        // for the interrupted command and not by its resuming.
        after = band_pixels();
        // The first Escape ends the reference point mode; a second one, in the next step, ends Add
        // Roof Section.
        td_key(VK_ESCAPE);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_ADDROOF);
        td_key(VK_ESCAPE);
    });
    EXPECT_EQ(run(s), 0);
    // Half of the 20 samples is enough, which leaves room for pixels that happen to match the
    // drawing below them.
    EXPECT_GE(before, 10) << "the band shows before the scroll";
    EXPECT_GE(after, 10) << "and again after it";
}

TEST(PickModesRun, IdleDoubleClickSelectsSectionThenItem)
{
    STEPS s = setup("idle-dblclick-run");
    s.push_back([] {
        POINT p = world_pixel(fx.bmid);
        td_double_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_STREQ(cur_sectname, "B");
        EXPECT_EQ(box_selection(GI_SECTBOX), "B");
        // The item belongs to A, so A is made current before the double click. The section must
        // then stay as it is while item 0 is chosen.
        show_pickedsection("A");
        POINT p = world_pixel(fx.item[0]);
        td_double_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_STREQ(cur_sectname, "A");
        EXPECT_EQ(cur_area, 0);
        EXPECT_EQ(cur_mode, 0);
    });
    EXPECT_EQ(run(s), 0);
}

TEST(PickModesRun, NoMemoryForTheStateEntersNoMode)
{
    STEPS s = setup("nomem");
    s.push_back([] {
        // Makes the next allocation of a mode's state fail; -1 lifts the limit. What follows
        // checks that a failed start leaves nothing behind: no mode, no pressed button, no
        // disabled information line and no change of section.
        mode_allocs_left = 0;
        label(0);
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"ERROR(mp_giselect): Could not allocate memory!"});
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_ispressed(2, 0));
        EXPECT_STREQ(cur_sectname, "A");
        EXPECT_EQ(giline_disabled, 0);
        EXPECT_FALSE(toolbar_busy);
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6404, 0);
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts().back(), "ERROR(mp_measuredist): Could not allocate memory!");
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_ispressed(1, 3));
        EXPECT_EQ(giline_disabled, 0);
        EXPECT_FALSE(toolbar_busy);
        EXPECT_EQ(help_context, 0);
        mode_allocs_left = -1;
    });
    EXPECT_EQ(run(s), 0);
    // Repeated outside the steps, so the limit can't carry over into other tests if the run stops
    // before its last step.
    mode_allocs_left = -1;
    EXPECT_EQ(msgbox_texts().size(), 2u);
}

namespace {

// Filled in by read_measure while the dialog is open and checked in a later step, when the dialog
// is gone.
struct Seen {
    std::string sloped;
    bool marked = false;
} seen;
std::vector<COLORREF> before;

// Compares the main window's drawing with the earlier snapshot before pressing the button, since
// the markers are expected only while the dialog shows.
int read_measure(HWND dlg, int, void *)
{
    seen.sloped = td_dlg_text(dlg, 100);
    seen.marked = backstore_of(hwnd_main) != before;
    td_dlg_press(dlg, 103);
    return 0;
}

// The expected text: the distance in world units divided by dpsqr, so 50 units at a dpsqr of 10
// are given as 5. It uses the program's own formatting, so the tests check which two points were
// measured and not how a length is written.
std::string feet_text(pnt p, pnt q)
{
    char text[64];
    measure_lengthtext(ma_dist(&p, &q) / dpsqr, dimen_unittype, text, sizeof text);
    return text;
}

}  // namespace

TEST(PickModesRun, MeasureDistanceBetweenTwoSectionsAndAgain)
{
    seen = Seen();
    STEPS s = setup("measure-run");
    s.push_back([] {
        parse_repeatcmds("");  // every command repeats
        pl_post_message(hwnd_main, WM_COMMAND, 6404, 0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MEASUREDIST);
        EXPECT_STREQ(prompt_text, "SELECT FIRST POINT (F2 to walk thru list)");
        EXPECT_TRUE(toolbar_ispressed(1, 3));
        click_world(fx.nothing);  // no point there
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT FIRST POINT (F2 to walk thru list)");
        // Taken after the miss and before the first hit, so the snapshot holds the window without
        // markers. It serves both as the contrast while the dialog is open and as the state to
        // return to.
        before = backstore_of(hwnd_main);
        click_world(fx.a[0], -2, 2);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT SECOND POINT (F2 to walk thru list)");
        // The second point opens the dialog, so its answer is queued before the click.
        td_dialog_queue_answer("MeasureDistDlg", read_measure);
        click_world(fx.b[2]);  // a corner of the other section
    });
    s.push_back([] {
        EXPECT_EQ(seen.sloped, feet_text(fx.a[0], fx.b[2]));
        EXPECT_TRUE(seen.marked);
        EXPECT_EQ(backstore_of(hwnd_main), before);  // both markers gone
        // The repeat flag asks again.
        EXPECT_EQ(cur_mode, MODE_MEASUREDIST);
        EXPECT_STREQ(prompt_text, "SELECT FIRST POINT (F2 to walk thru list)");
        // Now by walking the current section's outline, without repeating.
        char off[REPEAT_COUNT + 1];
        for (int i = 0; i < REPEAT_COUNT; i++) off[i] = '0';
        off[REPEAT_COUNT] = '\0';
        // Switched off while the second measurement is already running, which shows that the flag
        // is read when the measurement ends: the mode must then be 0.
        parse_repeatcmds(off);
        td_dialog_queue_answer("SELECTDLG", choose_current);
        td_key(VK_F2);
    });
    s.push_back([] {
        // Return with no Tab before it takes the corner where the walk starts, fx.a[0].
        td_key(VK_RETURN);  // the first corner
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT SECOND POINT (F2 to walk thru list)");
        // Cleared so that the text of the first measurement can't pass for the result of the
        // second.
        seen = Seen();
        td_dialog_queue_answer("MeasureDistDlg", read_measure);
        click_world(fx.a[2]);
    });
    s.push_back([] {
        EXPECT_EQ(seen.sloped, feet_text(fx.a[0], fx.a[2]));
        EXPECT_EQ(cur_mode, 0);
        EXPECT_FALSE(toolbar_ispressed(1, 3));
        parse_repeatcmds("");
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}
