// The walk through a list with Tab, Enter and Esc over small projects, the
// list-type chooser and the select-current sub-mode.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/records.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "modes/selectmode.h"
#include "tests/support/backstore.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/view/annot_support.h"
#include "view/annot.h"
#include "view/transform.h"

namespace {

// The answers in order of arrival, from walks and from the select-current sub-mode. SetUp empties
// both; within a test they pile up unless it clears them.
std::vector<int> done_answers, cur_answers;

// Plays the main window's part: the two end messages are logged with their wParam as the answer,
// and the input, start and list messages go to mode_dispatch. A message that a mode newly depends
// on must be added to this list, or it ends in the default procedure.
LRESULT walk_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_SELECTDONE) {
        done_answers.push_back((int)wp);
        return 0;
    }
    if (msg == WM_SELECTCURDONE) {
        cur_answers.push_back((int)wp);
        return 0;
    }
    if (msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MOUSEMOVE ||
        msg == WM_STARTSELECT || msg == WM_STARTSELECTCUR || msg == WM_SELECTLISTDONE)
        return mode_dispatch(hwnd, msg, wp, lp);
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

// The corners run round the outline and the first is not repeated at the end, so the edge from the
// fourth corner back to the first is implied. The expected edges in the tests follow this order.
std::vector<pnt> square(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Gives each test a new main window, cleared mode globals and a picture of the empty window. Tests
// drive a walk by messages to that window and judge its markers by comparing with the picture.
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        // The geometry kinds of the joints come from the item table.
        if (!stditem_list) init_stditems();
        td_init();
        td_reset_queue();
        td_dialog_clear();
        // The window class lasts for the whole process while the fixture is built anew for each
        // test, so it is registered once.
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc{};
            wc.lpfnWndProc = walk_proc;
            wc.lpszClassName = "T:WALKMAIN";
            ASSERT_TRUE(pl_register_class(&wc));
            registered = true;
        }
        main = pl_create_window(0, "T:WALKMAIN", "PLANORA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 480,
                                nullptr, nullptr, nullptr);
        ASSERT_TRUE(main);
        hwnd_main = main;
        // The modes keep their state in globals that outlive a test. For the current area and
        // cricket, 0 is a valid index, so -1 stands for none.
        cur_mode = selectmode_on = selectcur_on = 0;
        cur_area = cur_cricket = -1;
        done_answers.clear();
        cur_answers.clear();
        // The drawing area and the world window have the same extent, 600 by 400, and the points
        // used in the tests lie inside it.
        draw_left = 0, draw_top = 0, draw_right = 600, draw_bottom = 400;
        double xmax = 600, ymax = 400, xmin = 0, ymin = 0;
        set_worldwindow(&xmax, &ymax, &xmin, &ymin);
        // An unexpected message box is answered at once instead of blocking the run; it still
        // lands in the log, which some tests require to be empty.
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        // Pending paints must be done before the picture is taken, or they would later count as
        // markers.
        td_run_until_idle();
        before = backstore_of(main);
    }
    void TearDown() override
    {
        // A test may leave while a walk is still running, so the walk is ended while its window
        // exists.
        selectmode_abort();
        selectmode_on = selectcur_on = 0;
        pl_destroy_window(main);
        hwnd_main = nullptr;
        td_run_until_idle();
    }
    // The key is sent and not posted, so it has been handled when the call returns and the state
    // can be checked at once.
    void key(int vk) { pl_send_message(main, WM_KEYDOWN, vk, 0); }
    // Starts a walk, presses Tab tabs times, then Enter.
    int walk(int kind, int edges, int wholearcs, int tabs, SHPREC *first, SHPREC *second)
    {
        selectmode_start(kind, edges, wholearcs);
        // A walk with nothing to offer is already over here. The last answer is returned, or -1 if
        // none came, and first and second stay unfilled.
        if (!selectmode_on) return done_answers.empty() ? -1 : done_answers.back();
        for (int i = 0; i < tabs; i++) key(VK_TAB);
        key(VK_RETURN);
        EXPECT_EQ(selectmode_on, 0);
        selectmode_getfirst(first);
        selectmode_getsecond(second);
        return done_answers.empty() ? -1 : done_answers.back();
    }
    // Whether a marker ring (10 pixels out) is shown around world point p.
    bool marked(pnt p)
    {
        // The records hold world coordinates while the pixels are read in window coordinates, so
        // the point is converted first.
        int x = 0, y = 0;
        worldtoscreen(p.x, p.y, &x, &y);
        int w = 0, h = 0;
        td_backstore_size(main, &w, &h);
        for (int dy = -12; dy <= 12; dy++)
            for (int dx = -12; dx <= 12; dx++) {
                int r2 = dx * dx + dy * dy;
                // Distances are compared squared, so the ring takes values from 64 to 144. An
                // offset of (10, 0) gives 100 and is looked at; (5, 5) gives 50 and (9, 9) gives
                // 162, and both are skipped. Pixels outside the window are skipped too.
                if (r2 < 8 * 8 || r2 > 12 * 12 || x + dx < 0 || y + dy < 0 || x + dx >= w || y + dy >= h) continue;
                // The saved picture is stored row by row, so the index needs the width it was
                // taken with; the window must not be resized during a test. One changed pixel is
                // enough.
                if (td_pixel(main, x + dx, y + dy) != before[(size_t)((y + dy) * w + x + dx)]) return true;
            }
        return false;
    }
    // Compares the whole picture, so it also finds remains of a marker away from the points a test
    // asks about.
    bool unmarked() { return backstore_of(main) == before; }
    HWND main = nullptr;
    std::vector<COLORREF> before;
};

// Cuts the coordinates to whole numbers for short comparisons, which is exact for the whole-number
// points of these projects.
std::string pt(const SHPREC &r) { return std::to_string((int)r.x) + "," + std::to_string((int)r.y); }

TEST_F(WalkTest, ClosedOutlineGivesEachEdgeThenWraps)
{
    sectfix_newproject("walk_square");
    sectfix_addsection("A", '0', square(100, 100, 300, 300));
    const char *want[][2] = {{"100,100", "300,100"}, {"300,100", "300,300"}, {"300,300", "100,300"},
                             {"100,300", "100,100"}, {"100,100", "300,100"}};
    // Each round is a new walk with one more Tab. After 4 Tabs the four edges have been passed and
    // the first comes up again.
    for (int tabs = 0; tabs < 5; tabs++) {
        SHPREC f, s;
        EXPECT_EQ(walk(0, 1, 0, tabs, &f, &s), 1);
        // The second record is the start of the edge and the first record its end.
        EXPECT_EQ(pt(s), want[tabs][0]) << tabs;
        EXPECT_EQ(pt(f), want[tabs][1]) << tabs;
        SHPREC m, c;
        EXPECT_EQ(selectmode_getarc(&m, &c), 0);
    }
    EXPECT_TRUE(unmarked());  // every marker removed again
}

TEST_F(WalkTest, PolylineItemNeverOffersTheClosingEdge)
{
    sectfix_newproject("walk_polyline");
    sectfix_addsection("A", '0', square(100, 100, 500, 350));
    sectfix_addobject(2, {{250, 150}, {350, 150}, {350, 200}}, 24, -3.0);
    cur_area = 0;
    // Three points make two edges. The second Tab leads back to the first edge, not to one from
    // 350,200 to 250,150 as a closed outline would have.
    const char *want[][2] = {{"250,150", "350,150"}, {"350,150", "350,200"}, {"250,150", "350,150"},
                             {"350,150", "350,200"}};
    for (int tabs = 0; tabs < 4; tabs++) {
        SHPREC f, s;
        EXPECT_EQ(walk(2, 1, 0, tabs, &f, &s), 1);
        EXPECT_EQ(pt(s), want[tabs][0]) << tabs;
        EXPECT_EQ(pt(f), want[tabs][1]) << tabs;
    }
    // The same item's points, one after another and round again.
    const char *points[] = {"250,150", "350,150", "350,200", "250,150"};
    // With edges set to 0 each stop is a single point, read from the first record.
    for (int tabs = 0; tabs < 4; tabs++) {
        SHPREC f, s;
        EXPECT_EQ(walk(2, 0, 0, tabs, &f, &s), 1);
        EXPECT_EQ(pt(f), points[tabs]) << tabs;
    }
}

TEST_F(WalkTest, ArcIsOneEdgeWithWholeArcs)
{
    sectfix_newproject("walk_arc");
    // The entry with x = -2.0 is no position but marks an arc: the entry after it is the centre
    // and the next one the arc's end. The six entries thus make three straight edges and one arc.
    sectfix_addsection("A", '0', {{100, 100}, {400, 100}, {-2.0, 2.0}, {400, 250}, {400, 400}, {100, 400}});
    SHPREC f, s, mid, marker;
    EXPECT_EQ(walk(0, 1, 1, 1, &f, &s), 1);
    EXPECT_EQ(pt(s), "400,100");
    EXPECT_EQ(pt(f), "400,400");
    // The two entries between the arc's ends are handed out here. They hold something to compare
    // only after an answer of 1, hence the ASSERT.
    ASSERT_EQ(selectmode_getarc(&mid, &marker), 1);
    EXPECT_EQ(pt(mid), "400,250");
    EXPECT_EQ(marker.x, -2.0);
    // Four edges in all, then the first again.
    EXPECT_EQ(walk(0, 1, 1, 4, &f, &s), 1);
    EXPECT_EQ(pt(s), "100,100");
    EXPECT_EQ(selectmode_getarc(&mid, &marker), 0);
    EXPECT_EQ(walk(0, 1, 1, 3, &f, &s), 1);
    EXPECT_EQ(pt(s), "100,400");
    EXPECT_EQ(pt(f), "100,100");
    // Without whole arcs the centre is a point of its own.
    EXPECT_EQ(walk(0, 1, 0, 1, &f, &s), 1);
    // The same single Tab now stops at an edge that ends at the centre. The marker entry is still
    // passed over, and no arc is reported.
    EXPECT_EQ(pt(s), "400,100");
    EXPECT_EQ(pt(f), "400,250");
    EXPECT_EQ(selectmode_getarc(&mid, &marker), 0);
}

TEST_F(WalkTest, PromptsAndQuit)
{
    sectfix_newproject("walk_prompts");
    sectfix_addsection("A", '0', square(100, 100, 300, 300));
    sectfix_addobject(1, {{120, 180}}, 0, -2.0);
    sectfix_addobject(1, {{150, 180}}, 0, -2.0);
    selectmode_start(0, 1, 0);
    EXPECT_STREQ(prompt_text, "<TAB> next edge    <ENTER> Accept    <ESC> Quit");
    EXPECT_TRUE(marked({100, 100}));
    EXPECT_TRUE(marked({300, 100}));
    // The third corner belongs to the next edge, so a ring there would mean that more than the
    // current edge is marked.
    EXPECT_FALSE(marked({300, 300}));
    key(VK_ESCAPE);
    EXPECT_EQ(selectmode_on, 0);
    ASSERT_EQ(done_answers, std::vector<int>{0});
    EXPECT_TRUE(unmarked());

    // The drains are points; their separators are passed over.
    selectmode_start(1, 0, 0);
    EXPECT_STREQ(prompt_text, "<TAB> next point    <ENTER> Accept    <ESC> Quit");
    EXPECT_TRUE(marked({120, 180}));
    EXPECT_FALSE(marked({150, 180}));
    // With two drains, the Tab goes to 150,180 and the click goes round to 120,180. If the click
    // did nothing, Enter would accept 150,180 instead.
    key(VK_TAB);
    pl_send_message(main, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));  // a click steps as Tab does
    key(VK_RETURN);
    SHPREC f;
    selectmode_getfirst(&f);
    EXPECT_EQ(pt(f), "120,180");
    pl_send_message(main, WM_RBUTTONDOWN, 0, 0);  // after the end: nothing
    EXPECT_EQ(done_answers, (std::vector<int>{0, 1}));
}

TEST_F(WalkTest, NothingToWalkEndsAtOnce)
{
    sectfix_newproject("walk_empty");
    sectfix_addsection("A", '0', square(100, 100, 300, 300));
    // The project holds a section outline but no items, so none of these kinds finds anything.
    // Kind 0, the outline, is left out because it does have edges.
    struct Case {
        int kind;
    } cases[] = {{1}, {2}, {3}, {4}, {7}, {8}, {9}, {6}};
    for (const Case &c : cases) {
        done_answers.clear();
        selectmode_start(c.kind, 1, 0);
        EXPECT_EQ(selectmode_on, 0) << c.kind;
        EXPECT_EQ(done_answers, std::vector<int>{0}) << c.kind;
        // Captured mouse input must not stay with the window when the walk ends inside its own
        // start call.
        EXPECT_EQ(pl_get_capture(), nullptr) << c.kind;
    }
    // A walk cancelled at the section choice leaves nothing behind.
    SHPREC f, s;
    // An outline walk still works after the empty ones: one Tab leads from the first corner to
    // 300,100.
    EXPECT_EQ(walk(0, 0, 0, 1, &f, &s), 1);
    EXPECT_EQ(pt(f), "300,100");
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(WalkTest, DimensionWalkMarksTheLiveSlotsInTurn)
{
    sectfix_newproject("walk_dims");
    dimen_fixture();  // dimensions in slots 0 and 2, slot 1 deleted
    // The two ends of each live dimension, and a point of the deleted one, where no ring may show
    // up.
    const pnt s0a = {300, 50}, s0b = {100, 50}, s2a = {380, 220}, s2b = {380, 120}, s1 = {200, 80};
    // The command that starts the walk holds the file open.
    ASSERT_GE(d_open(), 0);
    selectmode_start(WALK_DIMS, 0, 0);
    ASSERT_EQ(selectmode_on, 1);
    EXPECT_TRUE(marked(s0a) && marked(s0b));
    key(VK_TAB);
    // Tab takes the old marker off before the next is judged, and the deleted slot 1 is stepped
    // over.
    EXPECT_FALSE(marked(s0a) || marked(s0b) || marked(s1));
    EXPECT_TRUE(marked(s2a) && marked(s2b));
    key(VK_TAB);  // past the last live one the walk starts again
    EXPECT_TRUE(marked(s0a) && !marked(s2a));
    // The walk is back at slot 0, so one more Tab makes slot 2 the one that Enter accepts.
    key(VK_TAB);
    key(VK_RETURN);
    EXPECT_EQ(done_answers, std::vector<int>{1});
    EXPECT_TRUE(unmarked());
    DIMREC got;
    selectmode_getannot(&got);
    // The index is the slot in the file and not the count of live entries: the second live
    // dimension reports 2, not 1.
    EXPECT_EQ(got.index, 2);
    EXPECT_EQ(got.kind, ANNOT_DIMENSION);
    EXPECT_STREQ(got.text, "10' 0\"");
    EXPECT_EQ(got.y2, 120);
    d_cls();
    EXPECT_TRUE(td_msgbox_log().empty());
}

// Carries the instruction into the dialog and the findings out. A press of 0 means Esc; any other
// value is the id of the button to press.
struct Chooser {
    std::vector<int> ids;
    int press = 0;
    int cancel_focused = 0;
};

// Does its work on step 0. On a later step it returns 0, having nothing more to answer.
int chooser_answer(HWND dlg, int step, void *ctx)
{
    if (step) return 0;
    Chooser *c = (Chooser *)ctx;
    for (int id : {100, 102, 104})
        if (pl_get_dlg_item(dlg, id)) c->ids.push_back(id);
    // The focus is read before anything is pressed, so it shows where the dialog itself put it.
    c->cancel_focused = pl_get_focus() == pl_get_dlg_item(dlg, 110);
    if (c->press) {
        td_dlg_press(dlg, c->press);
    } else {
        td_key(VK_ESCAPE);
    }
    return 1;
}

TEST_F(WalkTest, ListTypeChooser)
{
    // In these rows kind 0 brings button 100, kind 2 button 102 and kind 6 button 104, in whatever
    // order the kinds are passed; 1, 4 and 9 bring none of them. Button 102 thus answers with kind
    // 2, even though 2 stands last in its list.
    struct Case {
        std::vector<int> kinds;
        int press, result, kind;
        std::vector<int> ids;
    } cases[] = {
        {{1, 4}, 0, 0, -1, {}},
        {{6, 4, 0, 2}, 102, 1, 2, {100, 102, 104}},
        {{6, 9}, 104, 1, 6, {104}},
        {{0, 2}, 110, 0, -1, {100, 102}},
    };
    for (const Case &c : cases) {
        Chooser ch;
        ch.press = c.press;
        td_dialog_queue_answer("SELECTDLG", chooser_answer, &ch);
        int kind = -1;
        EXPECT_EQ(select_listtype(main, c.kinds.data(), (int)c.kinds.size(), &kind), c.result);
        // On a result of 0 the kind is not looked at; the -1 in those rows is a filler.
        if (c.result) {
            EXPECT_EQ(kind, c.kind);
        }
        EXPECT_EQ(ch.ids, c.ids);
        EXPECT_EQ(ch.cancel_focused, 1);
    }
}

TEST_F(WalkTest, SelectCurrentTakesALoneItem)
{
    sectfix_newproject("walk_selcur");
    sectfix_addsection("A", '0', square(100, 100, 300, 300));
    prompt_set("COMMAND PROMPT");
    selectcur_start(4, 1);  // no crickets
    EXPECT_EQ(cur_answers, std::vector<int>{0});
    sectfix_addobject(2, square(150, 150, 200, 200), 17, -2.0);
    // With the second argument 1, a single candidate is taken without asking: the answer is 1,
    // cur_area becomes 0 and the prompt is not touched. With 0, as below, the same lone item is
    // asked for.
    selectcur_start(2, 1);
    EXPECT_EQ(cur_answers, (std::vector<int>{0, 1}));
    EXPECT_EQ(cur_area, 0);
    EXPECT_STREQ(prompt_text, "COMMAND PROMPT");
    EXPECT_EQ(selectcur_on, 0);

    // Asking: the prompt, then a right click answers 0.
    cur_area = -1;
    selectcur_start(2, 0);
    EXPECT_EQ(selectcur_on, 1);
    EXPECT_STREQ(prompt_text, "SELECT ITEM     (F2 to select from list)");
    pl_send_message(main, WM_RBUTTONDOWN, 0, 0);
    EXPECT_EQ(cur_answers, (std::vector<int>{0, 1, 0}));
    // F2 and the list choice: answered by whether an item is current.
    selectcur_start(2, 0);
    key(VK_F2);
    // After F2 the sub-mode waits for the list's own message. If this click still cancelled, a
    // further 0 would be logged.
    pl_send_message(main, WM_RBUTTONDOWN, 0, 0);  // ignored now
    EXPECT_EQ(selectcur_on, 1);
    // Set in place of the list's choice. The message carries 0 in wParam, so the answer of 1 can
    // come only from the item being current.
    cur_area = 0;
    pl_send_message(main, WM_SELECTLISTDONE, 0, 0);
    EXPECT_EQ(cur_answers, (std::vector<int>{0, 1, 0, 1}));
}

}  // namespace
