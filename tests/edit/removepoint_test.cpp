// Remove Point and the Edge Properties command through the real main window
// and loop, read back from the files.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/edgepropscmd.h"
#include "platform/dialog_driver.h"
#include "services/settings.h"
#include "tests/edit/pointedit_support.h"
#include "view/markpnt.h"
#include "view/propviewer.h"

namespace {

// The points of the outline as read, markers as (-2, y).
std::vector<pnt> points(const std::vector<SHPREC> &o)
{
    std::vector<pnt> out;
    for (const SHPREC &r : o) out.push_back(xy(r));
    return out;
}

// The size check comes first because the loop indexes both lists by the length of one. A failed
// check leaves only this function; the calling test goes on.
void expect_points(const std::vector<pnt> &got, const std::vector<pnt> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) {
        SCOPED_TRACE(i);
        expect_at(got[i], want[i]);
    }
}

// Answers a sheet: height 101 of the upper page set to text, then OK (or
// Cancel with null text).
int answer_sheet(HWND sheet, int, void *ctx)
{
    // A null context is the signal for Cancel, so one handler serves both the changing and the
    // cancelling tests.
    const char *text = (const char *)ctx;
    if (text) pl_set_dlg_item_text(td_sheet_page(sheet), 101, text);
    td_dlg_press(sheet, text ? IDOK : IDCANCEL);
    return 0;
}

}  // namespace

// Each case removes one point from a fresh section whose outline has two arcs meeting at C. An arc
// can't stay without both its ends, so its two marker records must go along with an end. Undo must
// then bring the file back exactly.
TEST(RemovePoint, ArcsGoWithTheirEndsAndACentreStraightensItsArc)
{
    struct CASE {
        const char *name;
        int which;  // 0 A, 1 B, 2 C, 3 D, 4 the first arc's centre
    };
    const CASE cases[] = {{"plain", 0}, {"arcstart", 1}, {"joint", 2}, {"arcend", 3}, {"centre", 4}};
    for (const CASE &k : cases) {
        SCOPED_TRACE(k.name);
        PtRun t((std::string("rmpnt_") + k.name).c_str());
        std::vector<SHPREC> was, now;
        std::string r80, r80_undone, label;
        // The two start values differ, so the comparison below can't pass if the steps that count
        // never ran.
        int count_before = -1, count_after = -2;
        t.step([&] {
            was = t.outline();
            r80 = t.file("FILE01.R80");
            count_before = ar_reccount(t.r.proj, "FILE01");
            td_menu_choose(hwnd_main, 3002);
        });
        t.step([&] {
            // Ordered to match the which field: the four corners, then the centre of the arc from
            // B to C.
            pnt at[5] = {t.A, t.B, t.C, t.D, t.C1};
            ar_click(at[k.which]);
        });
        t.step([&] {
            now = t.outline();
            count_after = ar_reccount(t.r.proj, "FILE01");
            label = newest_label();
            // Ends the command before undo is posted in the next step.
            ar_rclick();
        });
        t.step([&] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
        t.step([&] { r80_undone = t.file("FILE01.R80"); });
        ASSERT_EQ(ar_run(t.r), 0);
        // The message is fetched only when the check fails, and then the list has at least one
        // entry.
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(label, "&Undo: Remove Point from Section");
        EXPECT_EQ(count_after, count_before) << "records are unlinked, not dropped";
        EXPECT_EQ(r80_undone, r80);
        std::vector<pnt> w = points(was);  // A B M1 C1 C M2 C2 D
        std::vector<pnt> want;
        switch (k.which) {
        // A touches only straight edges, so nothing else goes with it.
        case 0: want = {w[1], w[2], w[3], w[4], w[5], w[6], w[7]}; break;
        // B starts the first arc, so M1 and C1 go too and A runs straight to C.
        case 1: want = {w[0], w[4], w[5], w[6], w[7]}; break;
        // C ends one arc and starts the other, so both pairs of markers go and only A, B and D are
        // left.
        case 2: want = {w[0], w[1], w[7]}; break;
        // D ends the second arc, which takes M2 and C2 along.
        case 3: want = {w[0], w[1], w[2], w[3], w[4]}; break;
        // Picking the centre removes M1 and C1 but keeps B and C, now joined by a straight edge.
        case 4: want = {w[0], w[1], w[4], w[5], w[6], w[7]}; break;
        }
        expect_points(points(now), want);
    }
}

// Two runs, each in a block of its own so that the first is torn down before the second begins.
// The first removes an end point and leaves two; the second goes down to a single point and tries
// to remove that as well.
TEST(RemovePoint, PolylineEndTakesOneEdgeAndTheLastPointIsKept)
{
    {
        PtRun t("rmpnt_polyline", false);
        std::vector<SHPREC> items;
        t.polyline_step(3108);
        t.step([&] { ar_click(t.at(2, 2)); });
        t.step([&] {
            items = ar_list(t.r.proj, "FILE01", 2);
            ar_rclick();
        });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        // Two points and the separator.
        ASSERT_EQ(items.size(), 3u);
        expect_at(xy(items[0]), t.at(4, 3));
        EXPECT_EQ(items[2].y, -2.0) << "two points left: closed";
    }
    {
        PtRun t("rmpnt_lastpoint", false);
        std::vector<SHPREC> items;
        std::string label;
        int mode_after = -1;
        t.step([&] {
            EDGEPROPS e;
            edgeprops_default(&e);
            // Each point is added behind the current last record, so the item is stored in the
            // order written here.
            for (pnt p : {t.at(2, 2), t.at(4, 3)}) addto_shplist_full(2, p.x, p.y, 16, e, shp_lastrec(2), -1);
            addto_shplist_full(2, -2.0, -2.0, 16, e, shp_lastrec(2), -1);
            store_sync_changed();
            cur_area = 0;
            td_menu_choose(hwnd_main, 3108);
        });
        t.step([&] { ar_click(t.at(2, 2)); });
        t.step([&] {
            // Read before the second click, so the list and label show the removal that worked,
            // not the refused one.
            items = ar_list(t.r.proj, "FILE01", 2);
            label = newest_label();
            ar_click(t.at(4, 3));
        });
        t.step([&] { mode_after = cur_mode; });
        ASSERT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Can't remove last point."});
        EXPECT_EQ(label, "&Undo: Remove Point from Item");
        // The remaining point and the separator; the point that was not clicked is now the first.
        ASSERT_EQ(items.size(), 2u);
        expect_at(xy(items[0]), t.at(4, 3));
        EXPECT_EQ(mode_after, 0);
    }
}

// Four edges are clicked, one of them twice, so three stay selected. The file is then compared
// byte by byte to show that only the edge data of those three records changed.
TEST(EdgeProps, ThreePickedEdgesGetTheSheetsResultAndNothingElseChanges)
{
    PtRun t("edgeprops_three", false);
    std::string before, after, label, prompt;
    // A writable array, because the answer's context is a plain void pointer and a string literal
    // would not convert to it.
    static char eight[] = "8";
    t.step([&] {
        before = t.file("FILE01.R80");
        edgeprops_showprops = 0;
        td_menu_choose(hwnd_main, 3700);
    });
    t.step([&] {
        prompt = prompt_text;
        // The middle of an edge is clicked, well away from the corners, so it is clear which edge
        // is meant.
        ar_click(pnt{(t.A.x + t.B.x) / 2, (t.A.y + t.B.y) / 2});
    });
    // D-A twice: picked, then dropped again.
    t.step([&] { ar_click(pnt{(t.D.x + t.A.x) / 2, (t.D.y + t.A.y) / 2}); });
    t.step([&] { ar_click(pnt{(t.D.x + t.A.x) / 2, (t.D.y + t.A.y) / 2}); });
    t.step([&] { ar_click(pnt{(t.B.x + t.C.x) / 2, (t.B.y + t.C.y) / 2}); });
    t.step([&] { ar_click(pnt{(t.C.x + t.D.x) / 2, (t.C.y + t.D.y) / 2}); });
    // A cancelled walk keeps the selection and the command.
    t.step([&] { ar_key(VK_F2); });
    t.step([&] { ar_key(VK_ESCAPE); });
    t.step([&] {
        // The title carries the number of selected edges, so it also checks that the second click
        // on D-A dropped that edge.
        td_dialog_queue_answer("Edge Properties (for 3 Multiple Edges)", answer_sheet, eight);
        ar_rclick();
    });
    t.step([&] {
        after = t.file("FILE01.R80");
        label = newest_label();
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(prompt, "SELECT EDGES (F2 to walk thru list)     A (All Edges)     T (Toggle Property Viewer)");
    EXPECT_EQ(label, "&Undo: Edge Properties");
    ASSERT_EQ(after.size(), before.size());
    // Records 0-2 (A, B, C) start the picked edges; D's is left.
    const size_t EDGE_AT = 32, EDGE_LEN = 192;
    std::string first;
    for (size_t i = 0; i < before.size(); i++) {
        // Header bytes get the largest size_t as their record number. That fails the test for
        // records 0 to 2, so the header must stay unchanged as well.
        size_t rec = i < SHPHDR_SIZE ? (size_t)-1 : (i - SHPHDR_SIZE) / SHPREC_SIZE;
        size_t off = i < SHPHDR_SIZE ? 0 : (i - SHPHDR_SIZE) % SHPREC_SIZE;
        // Bytes 32 to 223 of a record hold its edge. Offset 40 in record 1 may change, while
        // offset 8 in the same record, or anything in record 3, may not.
        bool edge = rec <= 2 && off >= EDGE_AT && off < EDGE_AT + EDGE_LEN;
        if (!edge) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    for (size_t r = 0; r < 3; r++) {
        std::string e = after.substr(SHPHDR_SIZE + r * SHPREC_SIZE + EDGE_AT, EDGE_LEN);
        if (r == 0) first = e;
        // All three edges must come out identical to the first, since one sheet was applied to
        // them all.
        EXPECT_EQ(e, first) << "record " << r;
    }
    // Without this, three edges that were equal from the start and never written would pass the
    // loop above.
    EXPECT_NE(first, before.substr(SHPHDR_SIZE + EDGE_AT, EDGE_LEN));
    std::vector<SHPREC> o = t.outline();
    EXPECT_EQ(o[1].edge.upper.height, 8.0);
    EXPECT_EQ(o[1].edge.upper.resval1, -31.0);
}

// The outline is given more edges than one selection takes. The title must then say 200, and
// cancelling the sheet must leave the file alone and end the command.
TEST(EdgeProps, AllEdgesTakesTheFirst200AndCancelWritesNothing)
{
    PtRun t("edgeprops_all", false);
    std::string before, after;
    int mode_after = -1;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        for (int i = 0; i < 201; i++) {
            // Spreads the points evenly on the line from (1.5,7) to (1,1) without touching either
            // end: the first step is 1/202 of the way, the last 201/202.
            pnt p = t.at(1.5 - 0.5 * (i + 1) / 202.0, 7 - 6.0 * (i + 1) / 202.0);
            addto_shplist_full(0, p.x, p.y, 0, e, shp_lastrec(0), -1);
        }
        store_sync_changed();
        // Taken once the extra points are in the file, so the comparison covers the command alone.
        before = t.file("FILE01.R80");
        td_dialog_queue_answer("Edge Properties (for 200 Multiple Edges)", answer_sheet, nullptr);
        td_menu_choose(hwnd_main, 3700);
    });
    // No right click follows: taking all edges opens the sheet by itself.
    t.step([&] { ar_key('A'); });
    t.step([&] {
        after = t.file("FILE01.R80");
        mode_after = cur_mode;
    });
    ASSERT_EQ(ar_run(t.r), 0);
    ASSERT_FALSE(td_dialog_log().empty());
    EXPECT_EQ(td_dialog_log().back(), "Edge Properties (for 200 Multiple Edges)");
    EXPECT_EQ(after, before);
    EXPECT_EQ(mode_after, 0);
}

// Calls the toggle directly with a state built here instead of going through the menu, so the mark
// and the count can be read between two picks of the same arc.
TEST(EdgeProps, MarksSitAtTheArcsMiddleAndASecondPickDropsTheEdge)
{
    PtRun t("edgeprops_marks");
    EDGESELSTATE *st = new EDGESELSTATE{};
    pnt arc_mid{};
    int after_one = -1, after_two = -1;
    pnt mark{};
    t.step([&] {
        std::vector<SHPREC> o;
        SHPREC r;
        // Reads the outline's records in order until -1 marks the end. Index 1 is the arc's start,
        // 2 and 3 its markers and 4 its end.
        for (int k = f_get_rec(0, f_ret_head(0), &r); k != -1; k = f_next_rec(0, &r)) o.push_back(r);
        arc_midpnt(&arc_mid, xy(o[1]), xy(o[3]), xy(o[4]), o[2].y == 3.0);
        edgeview_init(&st->view, MARK_SQUARE);
        edgeprops_toggle(hwnd_main, st, o[1], o[4], o[3], o[2]);
        after_one = st->count;
        // Copied while the edge is selected; the second toggle below empties the selection.
        mark = st->marks[0];
        edgeprops_toggle(hwnd_main, st, o[1], o[4], o[3], o[2]);
        after_two = st->count;
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(after_one, 1);
    EXPECT_EQ(after_two, 0);
    expect_at(mark, arc_mid);
    delete st;
}

// The mouse is only moved, never clicked, over edge A-B, and the viewer's text is read in the next
// step. T must hide the viewer and also clear the setting.
TEST(EdgeProps, ViewerShowsTheEdgeUnderTheCursorAndTTurnsItOff)
{
    PtRun t("edgeprops_viewer", false);
    std::string text;
    int shown = 0, gone = 0, setting = -1;
    t.step([&] {
        edgeprops_showprops = 1;
        td_menu_choose(hwnd_main, 3700);
    });
    t.step([&] {
        pnt m{(t.A.x + t.B.x) / 2, (t.A.y + t.B.y) / 2};
        int px, py;
        worldtoscreen(m.x, m.y, &px, &py);
        td_mouse_move(hwnd_main, px, py);
    });
    t.step([&] {
        text = propviewer_text;
        // The handle is tested first, so a viewer that was never created counts as not shown.
        shown = hwnd_propviewer != nullptr && pl_is_window_visible(hwnd_propviewer);
        ar_key('T');
    });
    t.step([&] {
        // Accepts either a destroyed window or a hidden one.
        gone = hwnd_propviewer == nullptr || !pl_is_window_visible(hwnd_propviewer);
        setting = edgeprops_showprops;
        ar_rclick();
    });
    ASSERT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(shown, 1);
    EXPECT_NE(text.find("Upper Type: "), std::string::npos) << text;
    EXPECT_NE(text.find("Upper Flashing Height: "), std::string::npos) << text;
    EXPECT_EQ(gone, 1);
    EXPECT_EQ(setting, 0);
}
