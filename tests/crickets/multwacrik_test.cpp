// Width Adjust Multiple Crickets through its dialog: the list lines with
// their group letters, Mark All, Shift ranges, the width type rewriting
// the letters, the group question, the refusals, one undo step for all.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/multwacrik.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/undo_draw_fixture.h"

namespace {

using DlgFn = std::function<void(HWND)>;

// Drives multwacrik_fn through its dialog and checks what it lists, refuses, changes and undoes.
// The MultWA fixture builds one section with five crickets; run() queues run_fn as the dialog's
// answer and hands it a lambda, which reads or sets the controls and must press a button that ends
// the dialog. Results come back through captured locals, so most checks follow once the command
// has returned. bytes() gives the section's state for comparing before and after, and messages()
// empties the message box log as it reads it.
int run_fn(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    (*static_cast<DlgFn *>(ctx))(dlg);
    return 0;
}

// Copies the list in display order, so an index here is the line index that mark() takes, not the
// cricket number inside the text.
std::vector<std::string> lines(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    std::vector<std::string> out;
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[64] = "";
        pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

// One character per line, so "x.x" means that the first and third of three lines are marked. The >
// 0 test counts an LB_ERR answer as unmarked.
std::string marks(HWND dlg)
{
    HWND list = pl_get_dlg_item(dlg, 102);
    std::string s;
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) s += pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) > 0 ? 'x' : '.';
    return s;
}

// Takes the notation that marks() returns. Lines beyond the end of m keep the mark they had, so m
// should cover the whole list.
void mark(HWND dlg, const std::string &m)
{
    for (size_t i = 0; i < m.size(); i++)
        pl_send_dlg_item_message(dlg, 102, LB_SETSEL, (WPARAM)(m[i] == 'x'), (LPARAM)i);
}

// CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would bring
// is sent by hand: control 105 in the low word, the notification code in the high word.
void choose_type(HWND dlg, int type)
{
    pl_send_dlg_item_message(dlg, 105, CB_SETCURSEL, (WPARAM)type, 0);
    pl_send_message(dlg, WM_COMMAND, (WPARAM)(105 | (CBN_SELCHANGE << 16)), (LPARAM)pl_get_dlg_item(dlg, 105));
}

int caret(HWND dlg) { return (int)pl_send_dlg_item_message(dlg, 102, LB_GETCARETINDEX, 0, 0); }

class MultWA : public UndoDrawTest {
protected:
    std::string sq;
    void SetUp() override
    {
        UndoDrawTest::SetUp();
        td_msgbox_autoanswer(1);
        sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
        sq = cur_section;
        crik_widthtype = 0;
        cur_cricket = -1;
        // 0 Full, 1 Long, 2 Tandem Full, 3 emptied, 4 Quarter Snub Nosed
        sectfix_addobject(4, {{600, 700}, {700, 650}, {800, 700}, {700, 750}}, 0, -6.0);
        sectfix_addobject(4, {{200, 150}, {300, 110}, {400, 150}}, 0, -4.0);
        sectfix_addobject(4, {{600, 300}, {700, 250}, {800, 300}, {700, 350}}, 0, -56.0);
        sectfix_addobject(4, {}, 0, -6.0);
        sectfix_addobject(4, {{700, 550}, {500, 620}, {500, 450}, {700, 450}}, 0, -12.0);
        crik_cache_valid = 0;
        // Ten units to the foot, which the expected widths build on: 20 ft is 200 units.
        dpsqr = 10.0;
        // Drops whatever the setup logged, so a test sees only its own messages.
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // The width type is global and a test leaves it at 1, so it is put back for whatever runs
        // next.
        crik_widthtype = 0;
        UndoDrawTest::TearDown();
    }
    // Runs the command with the dialog answered by fn, which ends it.
    int run(DlgFn fn)
    {
        // The address of the parameter is good for long enough because the dialog is answered
        // before multwacrik_fn returns.
        td_dialog_queue_answer("MultWACrikDlg", run_fn, &fn);
        return multwacrik_fn(nullptr);
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> m;
        for (auto &e : td_msgbox_log()) m.push_back(e.text);
        td_msgbox_clear();
        return m;
    }
    std::string bytes()
    {
        store_sync_changed();
        return shape(sq.c_str());
    }
};

TEST_F(MultWA, TheListAndItsMarks)
{
    std::vector<std::string> shown, perp, back;
    std::string width, marks_all, marks_none, marks_shift, marks_kept;
    int combo = -1, caret_all = -1, caret_kept = -1, top_kept = -1;
    crik_widthtype = 0;
    EXPECT_EQ(run([&](HWND dlg) {
                  shown = lines(dlg);
                  combo = (int)pl_send_dlg_item_message(dlg, 105, CB_GETCURSEL, 0, 0);
                  width = td_dlg_text(dlg, 106);
                  td_dlg_press(dlg, 103);
                  marks_all = marks(dlg);
                  caret_all = caret(dlg);
                  td_dlg_press(dlg, 104);
                  marks_none = marks(dlg);
                  // a click on line 0, then Shift and a click on line 2
                  HWND list = pl_get_dlg_item(dlg, 102);
                  RECT r0, r2;
                  pl_send_message(list, LB_GETITEMRECT, 0, (LPARAM)&r0);
                  pl_send_message(list, LB_GETITEMRECT, 2, (LPARAM)&r2);
                  td_click(list, r0.left + 5, (r0.top + r0.bottom) / 2);
                  td_run_until_idle();
                  td_click(list, r2.left + 5, (r2.top + r2.bottom) / 2, TD_LEFT, TD_SHIFT);
                  td_run_until_idle();
                  marks_shift = marks(dlg);
                  mark(dlg, "x.x");
                  pl_send_dlg_item_message(dlg, 102, LB_SETCARETINDEX, 1, 0);
                  choose_type(dlg, 1);
                  perp = lines(dlg);
                  marks_kept = marks(dlg);
                  caret_kept = caret(dlg);
                  top_kept = (int)pl_send_dlg_item_message(dlg, 102, LB_GETTOPINDEX, 0, 0);
                  choose_type(dlg, 0);
                  back = lines(dlg);
                  td_dlg_press(dlg, 101);
              }),
              1);
    // Under type 0 the Full is in group B and the Long in A; under type 1 both are in A. The tests
    // below mark these two to get the group question or to avoid it.
    EXPECT_EQ(shown, (std::vector<std::string>{"B   0 Full", "A   1 Long", "A   4 Quarter Snub Nosed"}));
    EXPECT_EQ(combo, 0);
    EXPECT_EQ(width, "0");
    EXPECT_EQ(marks_all, "xxx");
    EXPECT_EQ(caret_all, 0);
    EXPECT_EQ(marks_none, "...");
    EXPECT_EQ(marks_shift, "xxx");
    EXPECT_EQ(perp, (std::vector<std::string>{"A   0 Full", "A   1 Long", "C   4 Quarter Snub Nosed"}));
    EXPECT_EQ(marks_kept, "x.x");
    EXPECT_EQ(caret_kept, 1);
    EXPECT_EQ(top_kept, 0);
    EXPECT_EQ(back, shown);
    EXPECT_EQ(messages(), std::vector<std::string>{});
    // Cancel keeps the width type
    EXPECT_EQ(crik_widthtype, 0);
}

TEST_F(MultWA, GroupsWidthsAndRefusals)
{
    std::string before = bytes();
    // Full and Long under Normal: the group question; No adjusts nothing but
    // the type chosen stays
    td_msgbox_queue_answer(IDNO);
    EXPECT_EQ(run([&](HWND dlg) {
                  mark(dlg, "xx.");
                  pl_set_dlg_item_text(dlg, 106, "5");
                  td_dlg_press(dlg, 100);
              }),
              0);
    // Stops the test here if the log is empty, since the next lines index its first entry.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Crickets from different groups are about to be adjusted.  OK?");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Multiple Width Adjust Crickets");
    td_msgbox_clear();
    EXPECT_EQ(bytes(), before);
    // ... and under Perpendicular no question; the type is stored
    for (const char *w : {"0", "abc"}) {
        // A zero and a text that is no number must be refused alike, while the type chosen is
        // stored even though nothing is adjusted.
        EXPECT_EQ(run([&](HWND dlg) {
                      mark(dlg, "xx.");
                      choose_type(dlg, 1);
                      pl_set_dlg_item_text(dlg, 106, w);
                      td_dlg_press(dlg, 100);
                  }),
                  0);
        EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(multwacrik_fn): Invalid cricket width."}) << w;
        EXPECT_EQ(crik_widthtype, 1);
    }
    EXPECT_EQ(bytes(), before);
}

TEST_F(MultWA, ARefusedCricketIsSkippedAndOneUndoCoversTheRest)
{
    std::string before = bytes();
    int undos = undo_count;
    // 20 ft: the Long's tip would go 50 below the sheet's edge
    EXPECT_EQ(run([&](HWND dlg) {
                  mark(dlg, "xx.");
                  pl_set_dlg_item_text(dlg, 106, "20");
                  td_dlg_press(dlg, 100);
              }),
              1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Crickets from different groups are about to be adjusted.  OK?",
                                                    "Sorry, negative point not accepted.",
                                                    "WARNING: Cricket 1 was not width adjusted."}));
    std::string after = bytes();
    EXPECT_NE(after, before);
    pnt p[7];
    // The Full's middle lies at y 700, so half of 200 units either way gives the 600 and 800
    // expected below.
    crik_cache_valid = 0;
    ASSERT_EQ(shp_getpoly(SHP_CRICKETS, p, 0), 4);
    EXPECT_NEAR(p[1].y, 800, 1e-9);  // the Full 20 ft wide about its middle
    EXPECT_NEAR(p[3].y, 600, 1e-9);
    ASSERT_EQ(undo_count, undos + 1);
    EXPECT_EQ(undo_newest->kind, 38);
    UNDO_MULTWA u;
    undo_multwa_decode(undo_newest->rec, &u);
    // The undo record holds only cricket 0; the refused cricket 1 did not change and is not in it.
    EXPECT_EQ(u.n, 1);
    EXPECT_EQ(u.crik[0], 0);
    char label[128];
    undo_label(38, undo_newest->rec, undo_newest->len, 1, label);
    EXPECT_EQ(std::string(label), "&Undo: Multiple Width Adjust Crickets");
    // undone from another section, which stays current
    sectfix_addsection("OTHER", '0', {{1000, 100}, {1400, 100}, {1400, 500}, {1000, 500}});
    std::string other = cur_section;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(std::string(cur_section), other);
    store_sync_changed();
    // Compared by the saved name sq, because cur_section now names the other section.
    EXPECT_EQ(shape(sq.c_str()), before);
    ASSERT_EQ(redo_cmd(), 1);
    store_sync_changed();
    EXPECT_EQ(shape(sq.c_str()), after);
}

TEST_F(MultWA, OnlyTandemCricketsGiveAnEmptyList)
{
    sectfix_addsection("T", '0', {{1000, 100}, {1400, 100}, {1400, 500}, {1000, 500}});
    cur_cricket = -1;
    sectfix_addobject(4, {{1100, 300}, {1200, 250}, {1300, 300}, {1200, 350}}, 0, -56.0);
    crik_cache_valid = 0;
    // A filler line, so an empty result proves that the lambda ran and read the list.
    std::vector<std::string> shown = {"?"};
    int undos = undo_count;
    EXPECT_EQ(run([&](HWND dlg) {
                  shown = lines(dlg);
                  pl_set_dlg_item_text(dlg, 106, "5");
                  td_dlg_press(dlg, 100);
              }),
              0);
    EXPECT_TRUE(shown.empty());
    // With no line to mark, OK ends without the group question, a complaint about the width or an
    // undo step.
    EXPECT_EQ(messages(), std::vector<std::string>{});
    EXPECT_EQ(undo_count, undos);
}

}  // namespace
