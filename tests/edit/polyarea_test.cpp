// Area items, arbitrary areas and user-defined items added through the real
// main window and loop: rectangles, polygons, their closings, the records
// stored, the undo steps and the refusals.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>

#include "edit/addroof.h"
#include "edit/polyarea.h"
#include "estimate/setuptables.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/toolbar.h"
#include "tests/edit/item_support.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

namespace {

// AddObjectDlg: the texts typed into width and height, then the button
// pressed (103 OK, 102 Enter Polygon, 104 Cancel); its caption is kept.
struct ObjAnswer {
    // An empty string leaves the text the dialog opened with in place, so the polygon runs can
    // press a button without typing a size.
    std::string width, height;
    int button;
};
// A deque, because the address of each entry is handed to the dialog driver as context. Adding at
// the end of a deque leaves pointers to earlier entries valid, where a vector could move them
// while answers are still waiting.
std::deque<ObjAnswer> obj_answers;
// Filled in the order the dialogs are answered. Only answer_addobject records here, so a dialog
// answered by another handler leaves no caption.
std::vector<std::string> obj_captions;

int answer_addobject(HWND dlg, int step, void *ctx)
{
    // All the work is done at step 0. Later calls must do nothing, or the caption would be
    // recorded twice.
    if (step != 0) return 0;
    const ObjAnswer *a = (const ObjAnswer *)ctx;
    char caption[128] = "";
    pl_get_window_text(dlg, caption, sizeof caption);
    obj_captions.push_back(caption);
    if (!a->width.empty()) pl_set_dlg_item_text(dlg, 100, a->width.c_str());
    if (!a->height.empty()) pl_set_dlg_item_text(dlg, 101, a->height.c_str());
    td_dlg_press(dlg, a->button);
    return 0;
}

// Has to run before the command that opens the dialog. Several calls line up one answer per
// dialog, which the repeat tests use.
void queue_addobject(const std::string &w, const std::string &h, int button = 103)
{
    obj_answers.push_back({w, h, button});
    td_dialog_queue_answer("AddObjectDlg", answer_addobject, &obj_answers.back());
}

// Runs share the two containers above, so each one clears them first; otherwise captions from an
// earlier case would be counted. Repeat is switched off here, and a test that wants the dialog to
// come back turns it on itself.
struct PolyRun : ItemRun {
    explicit PolyRun(const char *tag) : ItemRun(tag)
    {
        obj_answers.clear();
        obj_captions.clear();
        repeat(0);
        step([] { pointsnap_on = 0; });
    }
    // The mouse onto the point right, up feet from the section's start.
    void hover(double right, double up)
    {
        // The values are captured by copy because the step runs later, inside ar_run, when hover
        // has long returned and its parameters are gone.
        step([this, right, up] {
            int px, py;
            pnt c = at(right, up);
            worldtoscreen(c.x, c.y, &px, &py);
            td_mouse_move(hwnd_main, px, py);
        });
    }
    void rclick()
    {
        step([] { ar_rclick(); });
    }
    // Starts a command that asks for a size and leaves its dialog through Enter Polygon. The
    // answer is queued in a step of its own ahead of the command, so it is waiting when the dialog
    // opens.
    void polygon(int cmd)
    {
        step([] { queue_addobject("", "", 102); });
        command(cmd);
    }
};

// Gives a zeroed object when there is no undo entry or the newest one is of another kind. A test
// expecting a nonzero type or count then fails on its values instead of reading a null pointer.
UNDO_OBJ newest_obj()
{
    UNDO_OBJ u{};
    if (undo_newest && undo_newest->kind == 9) undo_obj_decode(undo_newest->rec, &u);
    return u;
}

// Compares position only, with a small tolerance because the points have gone through screen and
// feet conversions. Attributes and edges are checked separately by the tests.
void expect_at(const SHPREC &r, pnt p)
{
    EXPECT_NEAR(r.x, p.x, 1e-6);
    EXPECT_NEAR(r.y, p.y, 1e-6);
}

// Appends at the end, so the order of the calls is the order of the list, and the first item added
// is the one the dialog test expects to see preselected. Names longer than the field are cut by
// snprintf. The zeroed memory also gives the null next pointer that ends the list.
ITEMDEF *add_useritem(int16_t id, const char *name, int geom)
{
    ITEMDEF *u = (ITEMDEF *)calloc(1, sizeof(ITEMDEF));
    u->id = id;
    snprintf(u->name, sizeof u->name, "%s", name);
    snprintf(u->abbrev, sizeof u->abbrev, "%s", name);
    u->geom = (int16_t)geom;
    u->color = 4;
    // Walking the address of the link instead of the item lets an empty list and a filled one be
    // handled alike: in both cases the new item goes into the link that was null.
    ITEMDEF **end = &userdefitem_list;
    while (*end) end = &(*end)->next;
    *end = u;
    return u;
}

}  // namespace

// One click places the whole item, since the dialog has already given both sizes. The file is
// copied before the command, after the click, after undo and after redo, and the copies are
// compared whole.
TEST(AreaItem, SkylightRectangleIsFourCornersAndASeparatorAndOneUndoStep)
{
    PolyRun t("polyarea_skylight");
    std::string before, stored, undone, redone, label;
    double w = 0, h = 0;
    t.step([&] {
        before = t.bytes();
        queue_addobject("4", "4");
        td_menu_choose(hwnd_main, 2818);
    });
    t.step([&] { ar_click(t.at(1, 3)); });
    t.step([&] {
        w = sumpwidth;
        h = sumpheight;
        label = newest_label();
        stored = t.bytes();
        // Undo is only posted here and handled once this step is over, so its effect is read in
        // the next step. Redo below works the same way.
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { redone = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(obj_captions, std::vector<std::string>{"Add Skylight"});
    EXPECT_EQ(w, 4.0);
    EXPECT_EQ(h, 4.0);
    EXPECT_EQ(label, "&Undo: Add Skylight");
    std::vector<SHPREC> l2 = t.list(2);
    // Must stop the test on a wrong size, as the lines below index up to l2[4].
    ASSERT_EQ(l2.size(), 5u);
    // Upper left at the cursor, then clockwise on the screen.
    const pnt want[4] = {t.at(1, 3), t.at(5, 3), t.at(5, -1), t.at(1, -1)};
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        expect_at(l2[i], want[i]);
        RawRec r = raw_at(stored, l2[i].index);
        // The corners carry attribute 0; the item's type stands on the separator alone, as the
        // check for 20 shows.
        EXPECT_EQ(r.attr, 0);
        expect_defaultsides(r);
    }
    RawRec sep = raw_at(stored, l2[4].index);
    EXPECT_EQ(sep.x, -2.0);
    EXPECT_EQ(sep.y, -2.0);
    EXPECT_EQ(sep.attr, 20);
    expect_defaultsides(sep);
    EXPECT_EQ(undone, before) << "undo brings the shape file back byte for byte";
    EXPECT_EQ(redone, stored) << "redo brings the item back byte for byte";
    // The project files are also read by a separate script, which reports through its exit status;
    // zero means it accepted them.
    std::string cmd = std::string("python3 ") + PLNR_SOURCE_DIR + "/tests/scripts/areaitems_files.py " + t.r.proj;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Both cases type one good and one bad size. Besides the message, the command must end, release
// its button and leave list 2 empty.
TEST(AreaItem, ASizeNotAboveZeroIsRefusedBeforeAnythingIsDrawn)
{
    struct Case {
        const char *w, *h, *message;
    } cases[] = {{"0", "4", "ERROR: Invalid width."}, {"4", "-1", "ERROR: Invalid height."}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The tag follows from the width: "0" is the width case, and "4" means that the height is
        // the bad value. Each case so gets its own project.
        PolyRun t(c.w[0] == '0' ? "polyarea_width0" : "polyarea_height0");
        int mode = -1;
        // Starts at a value no check expects, so the test cannot pass if the step that reads the
        // real count never runs.
        size_t pressed = 99;
        t.step([&] { queue_addobject(c.w, c.h); });
        t.command(2816);
        t.step([&] {
            mode = cur_mode;
            pressed = tb_pressed.size();
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(pressed, 0u);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(t.list(2).empty());
    }
}

// Three clicks give the points and Q asks for the closing. Across these tests the separator's
// attribute follows the menu number: 2818 stores 20, 2820 stores 22 and 2822 stores 24.
TEST(AreaItem, ExpansionJointAsksNoSizeAndClosesOnlyOpen)
{
    PolyRun t("polyarea_joint");
    UNDO_OBJ u{};
    std::string prompt;
    t.command(2822);
    t.step([&] {
        prompt = prompt_text;
        ar_click(t.at(1, 1));
    });
    t.step([&] { ar_click(t.at(4, 1)); });
    t.step([&] { ar_click(t.at(4, 3)); });
    t.key('Q', "choose:&Open");
    // Read inside the run, right after the closing, while the item is still the newest undo entry.
    t.step([&] { u = newest_obj(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_TRUE(obj_captions.empty()) << "no AddObjectDlg";
    EXPECT_EQ(prompt, "SELECT START POINT     A (Adjust)     R (Reference)");
    EXPECT_EQ(ar_strips_seen.back(), "CLOSE: &Open");
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 4u);
    expect_at(l2[2], t.at(4, 3));
    EXPECT_EQ(l2[3].x, -2.0);
    EXPECT_EQ(l2[3].y, -2.0) << "the separator stays closed";
    EXPECT_EQ(l2[3].attr, 24);
    EXPECT_EQ(u.type, 24);
    EXPECT_EQ(u.object, 1);
    EXPECT_EQ(u.state, -3);
    // The undo entry counts the three points only; the list holds four records because of the
    // separator.
    EXPECT_EQ(u.n, 3);
}

// All cases enter (1,1), go up 10 to (1,11) and right 20 to (21,11). Sloped keeps the points.
// Horizontal gives the first point the last one's height, (1,11); Vertical gives it the last one's
// distance, (21,1). Right Angle leaves the first point alone and adds the corner (21,1) at the
// end.
TEST(AreaItem, ClosingChoicesPlaceTheFirstPointOrAddACorner)
{
    struct Case {
        const char *choice;
        std::vector<std::pair<double, double>> want;
    } cases[] = {
        {"&Sloped", {{1, 1}, {1, 11}, {21, 11}}},
        {"&Horizontal", {{1, 11}, {1, 11}, {21, 11}}},
        {"&Vertical", {{21, 1}, {1, 11}, {21, 11}}},
        {"&Right Angle", {{1, 1}, {1, 11}, {21, 11}, {21, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.choice);
        // The + 1 skips the ampersand of the choice, so that it does not get into the run's tag.
        PolyRun t((std::string("polyarea_close_") + (c.choice + 1)).c_str());
        t.polygon(2820);
        t.step([&] { ar_click(t.at(1, 1)); });
        t.key('U', "num:10");
        t.key('R', "num:20");
        t.key('Q', std::string("choose:") + c.choice);
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty());
        EXPECT_EQ(ar_strips_seen.back(), "CLOSE: &Sloped &Horizontal &Vertical &Right Angle");
        std::vector<SHPREC> l2 = t.list(2);
        // One record more than the wanted points, for the separator.
        ASSERT_EQ(l2.size(), c.want.size() + 1);
        for (size_t i = 0; i < c.want.size(); i++) expect_at(l2[i], t.at(c.want[i].first, c.want[i].second));
        EXPECT_EQ(l2.back().attr, 22);
    }
}

// Checks the limit of 100 points: the last one must lead to the closing without a Q or a right
// click.
TEST(AreaItem, TheHundredthPointClosesAtOnce)
{
    PolyRun t("polyarea_hundred");
    t.polygon(2821);
    t.step([&] { ar_click(t.at(1, 1)); });
    // The click is point 1 and the loop adds 98 more, so 99 are in place afterwards. Going up and
    // right in turn draws a staircase, so no point falls on an earlier one.
    for (int i = 1; i < 99; i++) t.key(i % 2 ? 'U' : 'R', "num:0.1");
    // The 100th point brings the closing choice straight away.
    t.step([] {
        // Both answers are queued before the single key: the first is used for the length, the
        // second for the closing that follows by itself.
        ar_queue_strip("num:0.1");
        ar_queue_strip("choose:&Sloped");
        ar_key('U');
    });
    int mode = -1;
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(mode, 0);
    // 100 points and the separator.
    EXPECT_EQ(t.list(2).size(), 101u);
    // A match at position 0 means the strip starts with this text; the further choices are not
    // checked here.
    EXPECT_EQ(ar_strips_seen.back().rfind("CLOSE: &Sloped", 0), 0u);
}

// With a single point there is no direction to square up, so the other three choices are not
// offered. The item is still stored, as one point and its separator.
TEST(AreaItem, RightClickAfterOnePointOffersOnlySloped)
{
    PolyRun t("polyarea_onepoint");
    t.polygon(2817);
    t.step([&] { ar_click(t.at(2, 2)); });
    t.step([] {
        ar_queue_strip("choose:&Sloped");
        ar_rclick();
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_strips_seen.back(), "CLOSE: &Sloped");
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 2u);
    expect_at(l2[0], t.at(2, 2));
}

// Escape in the length strip gives up the whole command, not just that step, even though two
// points are already entered.
TEST(AreaItem, CancelInATypedStepStoresNothing)
{
    PolyRun t("polyarea_cancel");
    int mode = -1;
    std::string before;
    t.polygon(2819);
    t.step([&] {
        // Copied after the command has started but before the first point, so the comparison at
        // the end covers everything the entry did.
        before = t.bytes();
        ar_click(t.at(1, 1));
    });
    t.key('U', "num:2");
    t.key('R', "esc");
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(t.bytes(), before);
}

// Three commands in one run: a rectangle that is abandoned, a polygon that is finished, and a
// repeated rectangle. What each leaves behind adds up in the count at the end.
TEST(AreaItem, LocatorBackAndModeKeys)
{
    PolyRun t("polyarea_keys");
    std::vector<int> locators;
    int count_before = -1, count_after = -1, polar = -1;
    size_t dialogs = 0;
    int mode_after = -1;
    t.step([&] { queue_addobject("2", "1"); });
    t.command(2814);
    t.hover(3, 3);
    for (int i = 0; i < 5; i++) {
        t.step([&] {
            // The state is read before the key is pressed, so the first value is the starting
            // locator. Without a running command the reading is -1, which matches no expected
            // value.
            locators.push_back(polyarea_state ? polyarea_state->locator : -1);
            ar_key('L');
        });
    }
    // The sixth reading shows the fifth L going from 4 back to 0.
    t.step([&] { locators.push_back(polyarea_state ? polyarea_state->locator : -1); });
    t.rclick();
    // Point by point: B drops the last point, M turns on length and angle.
    t.polygon(2815);
    t.step([&] { ar_click(t.at(1, 1)); });
    t.key('U', "num:2");
    t.key('R', "num:2");
    t.step([&] {
        // Three points: the click and the two typed ones. B then takes it to 2.
        count_before = polyarea_state ? polyarea_state->count : -1;
        ar_key('B');
    });
    t.step([&] {
        count_after = polyarea_state ? polyarea_state->count : -1;
        ar_key('M');
    });
    t.step([&] {
        polar = polyarea_state ? polyarea_state->polar : -1;
        ar_queue_strip("choose:&Sloped");
        ar_key('Q');
    });
    // With the repeat switch on the dialog comes back for the next item.
    t.repeat(1);
    t.step([&] {
        // Noted before the repeated command, so that only its own two dialogs are counted below.
        dialogs = obj_captions.size();
        queue_addobject("2", "2");
        // The second answer presses Cancel. Without it the repeated command would go on to another
        // rectangle.
        queue_addobject("", "", 104);
        pl_post_message(hwnd_main, WM_COMMAND, 2814, 0);
    });
    t.step([&] { ar_click(t.at(3, 3)); });
    t.step([&] { mode_after = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(locators, (std::vector<int>{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(count_before, 3);
    EXPECT_EQ(count_after, 2);
    EXPECT_EQ(polar, 1);
    EXPECT_EQ(obj_captions.size(), dialogs + 2) << "asked again after the first item";
    EXPECT_EQ(mode_after, 0) << "Cancel on the second dialog ends the command";
    // The polygon's two remaining points and separator make 3, the one finished rectangle makes 5.
    // The right-clicked rectangle adds nothing.
    EXPECT_EQ(t.list(2).size(), 3u + 5u);
}

// Covers a dialog that returns OK after its command is gone: the new sizes must not bring the mode
// or its state back, nor store a second item.
TEST(AreaItem, TheModeEndedUnderTheRepeatedDialogIsLeftAlone)
{
    // The repeated command's dialog: the mode is ended under it (as the
    // program's end does), then OK is pressed with new sizes.
    static int ended_mode = -1;
    // Captures nothing, as it must convert to a plain function pointer; that is why ended_mode is
    // static.
    auto end_then_ok = [](HWND dlg, int step, void *) {
        if (step != 0) return 0;
        // Sent, not posted, so the mode has been ended by the time the next line reads cur_mode.
        pl_send_message(hwnd_main, WM_ENDMODE, 0, 0);
        ended_mode = cur_mode;
        pl_set_dlg_item_text(dlg, 100, "3");
        pl_set_dlg_item_text(dlg, 101, "3");
        td_dlg_press(dlg, 103);
        return 0;
    };
    PolyRun t("polyarea_endunder");
    t.repeat(1);
    int mode_after = -1;
    // Starts as some non-null address, so the later check for null holds only if the step really
    // read the state.
    const void *state_after = &mode_after;
    t.step([&] {
        queue_addobject("2", "2");
        // Queued second, so it meets the dialog that returns after the first rectangle is placed.
        td_dialog_queue_answer("AddObjectDlg", end_then_ok, nullptr);
        pl_post_message(hwnd_main, WM_COMMAND, 2814, 0);
    });
    t.step([&] { ar_click(t.at(3, 3)); });
    t.step([&] {
        mode_after = cur_mode;
        state_after = polyarea_state;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ended_mode, 0);
    EXPECT_EQ(mode_after, 0);
    EXPECT_EQ(state_after, nullptr);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(t.list(2).size(), 5u) << "the first item alone";
}

// Four presses take the locator from 0 to 4. A 2 by 2 rectangle clicked at (4,2) then reaches one
// foot each way, from (3,3) at the upper left to (5,1) at the lower right.
TEST(AreaItem, LocatorFourCentresTheRectangle)
{
    PolyRun t("polyarea_centre");
    t.step([&] { queue_addobject("2", "2"); });
    t.command(2824);
    t.hover(4, 2);
    for (int i = 0; i < 4; i++) t.key('L');
    t.step([&] { ar_click(t.at(4, 2)); });
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 5u);
    expect_at(l2[0], t.at(3, 3));
    expect_at(l2[2], t.at(5, 1));
}

// Starts the command by number. The object goes to list 2 with type 0, and list 3 must stay empty.
TEST(AreaItem, ArbitraryLowAreaByNumberIsTypeZeroInListTwo)
{
    PolyRun t("polyarea_lowarea");
    size_t pressed_running = 0, pressed_after = 99;
    t.polygon(2104);
    t.step([&] {
        pressed_running = tb_pressed.size();
        ar_click(t.at(1, 1));
    });
    t.key('R', "num:3");
    t.key('U', "num:2");
    t.key('Q', "choose:&Sloped");
    // Folds two checks into one number: a mode still running adds 100, so 0 means that no button
    // is pressed and no mode is active.
    t.step([&] { pressed_after = tb_pressed.size() + (cur_mode != 0 ? 100 : 0); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(obj_captions, std::vector<std::string>{"Add Unknown"});
    EXPECT_EQ(pressed_running, 1u);
    EXPECT_EQ(pressed_after, 0u);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 4u);
    EXPECT_EQ(l2[3].attr, 0);
    EXPECT_TRUE(t.list(3).empty());
}

TEST(AreaItem, PresetClosingIsTakenWithoutAsking)
{
    PolyRun t("polyarea_preset");
    t.polygon(2204);
    t.step([&] { ar_click(t.at(1, 1)); });
    t.key('U', "num:10");
    t.key('R', "num:20");
    t.step([] {
        // In a lambda this leaves only the step, not the test, but it does keep the next line from
        // using a null state.
        ASSERT_TRUE(polyarea_state);
        polyarea_state->preset = CLOSE_HORIZONTAL;
        ar_rclick();
    });
    EXPECT_EQ(ar_run(t.r), 0);
    int closings = 0;
    // Counts the strips that begin with the closing prompt. One is expected from drawing the
    // section itself, so a second would mean the preset was ignored.
    for (const std::string &s : ar_strips_seen) closings += s.rfind("CLOSE:", 0) == 0;
    EXPECT_EQ(closings, 1) << "only the section's outline was asked";
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 4u);
    // Horizontal closing moved the first point from (1,1) up to the last point's height.
    expect_at(l2[0], t.at(1, 11));
    EXPECT_EQ(l2[3].attr, 1);
}

// Feeds the same negative point to both ways of entry. They share the message but differ in what
// happens to the command.
TEST(AreaItem, NegativePointsAreRefused)
{
    // A rectangle ends the command; a polygon point is left out and entry
    // goes on.
    for (int polygon : {0, 1}) {
        SCOPED_TRACE(polygon);
        PolyRun t(polygon ? "polyarea_negpoly" : "polyarea_negrect");
        int mode = -1;
        if (polygon) {
            t.polygon(2818);
            t.step([&] { ar_click(t.at(1, 1)); });
        } else {
            t.step([&] { queue_addobject("2", "2"); });
            t.command(2818);
            t.hover(1, 1);
        }
        // Far to the right of the start: x below 0.
        t.step([&] {
            char v[64];
            // Dividing by dpsqr gives the reference point's x in feet, and 10 more passes zero:
            // from 30 feet, typing 40 to the right ends at -10. The polygon asks for one number,
            // the rectangle for two, the second being 0.
            snprintf(v, sizeof v, polygon ? "num:%.6f" : "two:%.6f|0", refpnt.x / dpsqr + 10.0);
            ar_queue_strip(v);
            ar_key(polygon ? 'R' : 'A');
        });
        t.step([&] { mode = cur_mode; });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
        EXPECT_EQ(mode, polygon ? MODE_POLYAREA : 0);
        // Holds for the polygon too, although its first point was accepted: points reach the list
        // only when the item is closed.
        EXPECT_TRUE(t.list(2).empty());
    }
}

// List 3 is given one point and a separator so that the command has high areas to ask about.
// Answering No must end it before the size dialog and leave the file as it was.
TEST(AreaItem, HighAreasStayAfterNoAndNoDialogOpens)
{
    PolyRun t("polyarea_highno");
    std::string before;
    int mode = -1;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        addto_shplist_full(3, 100.0, 100.0, 0, e, shp_lastrec(3), -1);
        addto_shplist_full(3, -2.0, -2.0, 0, e, shp_lastrec(3), -1);
        // Copied after the seeding, so that only changes made by the command would show.
        before = t.bytes();
        td_msgbox_queue_answer(IDNO);
    });
    t.command(2816);
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(obj_captions.empty());
    ASSERT_FALSE(td_msgbox_log().empty());
    EXPECT_EQ(td_msgbox_log()[0].caption, "Add a Roof Hatch");
    EXPECT_EQ(t.bytes(), before);
}

// With an empty item list the command gives its message and lets go of the toolbar button.
TEST(UserItem, NoneDefinedSaysSo)
{
    PolyRun t("useritem_none");
    size_t pressed = 99;
    t.command(2900);
    t.step([&] { pressed = tb_pressed.size(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, there are no User-Defined Items to add."});
    EXPECT_EQ(pressed, 0u);
}

// The dialog is accepted as it opens, so the stored type shows which item was preselected. The
// item's id, 1000, becomes the separator's attribute.
TEST(UserItem, FirstItemPreselectedAndAPolylineIsAnOpenObject)
{
    PolyRun t("useritem_polyline");
    std::string shown;
    int notpolyline = -1, geom = -1;
    t.step([&] {
        add_useritem(1000, "Gutter", ITEMGEOM_POLYLINE);
        add_useritem(1001, "Vent Box", ITEMGEOM_POLYGON_SUBTRACT);
        // A lambda without captures can't reach the test's variables, so the string is passed
        // through the context pointer. It outlives the run because it is declared in the test
        // body.
        td_dialog_queue_answer("AddUserDefinedItemDlg", [](HWND dlg, int, void *ctx) {
            *(std::string *)ctx = td_dlg_text(dlg, 100);
            td_dlg_press(dlg, 101);
            return 0;
        }, &shown);
    });
    t.command(2900);
    t.step([&] { ar_click(t.at(1, 1)); });
    t.key('R', "num:3");
    t.key('Q', "choose:&Open");
    t.step([&] {
        notpolyline = shp_isnotpolyline(2, 0);
        geom = find_itemgeom(1000);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(shown, "Gutter");
    EXPECT_TRUE(obj_captions.empty()) << "a polyline goes straight to its points";
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 3u);
    EXPECT_EQ(l2[2].attr, 1000);
    EXPECT_EQ(geom, ITEMGEOM_POLYLINE);
    EXPECT_EQ(notpolyline, 0) << "walked and picked as an open object";
}

// In this dialog button 102 cancels, unlike in AddObjectDlg, where the same number means Enter
// Polygon.
TEST(UserItem, CancelStartsNothingAndReleasesTheButton)
{
    PolyRun t("useritem_cancel");
    size_t pressed = 99;
    int mode = -1;
    t.step([&] {
        add_useritem(1000, "Gutter", ITEMGEOM_POLYLINE);
        td_dialog_queue_answer("AddUserDefinedItemDlg", [](HWND dlg, int, void *) {
            td_dlg_press(dlg, 102);
            return 0;
        });
    });
    t.command(2900);
    t.step([&] {
        pressed = tb_pressed.size();
        mode = cur_mode;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(pressed, 0u);
    EXPECT_TRUE(ar_messages().empty());
}
