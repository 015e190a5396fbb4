/*
 * Drives the repeat dialog through the test driver and checks the list it shows, the flags it
 * stores and its mouse selection. A test loads the flags with parse_repeatcmds(), fills a Script
 * and calls run(), which queues answer() before the dialog opens. During the dialog answer()
 * carries out the script and writes what it saw back into the same Script, which the test then
 * compares with repeat_flags or build_repeatcmds(). The flags are global, so a test sets them
 * before it runs the dialog.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/repeatcmds.h"
#include "shell/repeatdlg.h"

namespace {
// The index here is the line in the list box, not the flag number; repeat_listed turns a line into
// its flag.
const char *const LISTED[REPEAT_LISTED] = {
    "Add Item", "Point Adjust Roof Section", "Add Point to Roof Section", "Remove Point from Roof Section",
    "Edge Properties", "Stretch", "Point Adjust Item", "Add Point to Item", "Remove Point from Item", "Copy Item",
    "Erase Item", "Add Horizontal Dimension", "Add Vertical Dimension", "Add Sloped Dimension", "Delete Dimension",
    "Change Dimension Text", "Add Note", "Delete Note", "Change Note", "Add Arrow", "Delete Arrow", "Add Help Line",
    "Delete Help Line", "Measure Distance", "Add Border Line", "Delete Border Line", "Point Adjust Border Line",
    "Move Border Line", "Move Header"};

// Carries orders in and observations out. The driver holds only a pointer to it, so it has to
// outlive the dialog.
struct Script {
    std::vector<int> presses;           // buttons pressed in order
    // -1 means no clicks; answer() tests shift_from alone, so set both together.
    int shift_from = -1, shift_to = -1;  // a click then a Shift+click on these lines
    // Button 104 is OK and 105 is Cancel; IDCANCEL stands for the Esc key.
    int finish = 104;
    // What the dialog showed at opening.
    std::vector<std::string> lines;
    std::vector<int> selected;
    int caret = -1, focus = 0;
    std::vector<int> after;  // selection just before finishing
    int selchanges = 0;
};

std::vector<int> selection(HWND list)
{
    std::vector<int> s;
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    // LB_GETSEL is reduced to 1 or 0, so an error result counts as unselected and the vector
    // compares directly with the expected one.
    for (int i = 0; i < n; i++) s.push_back(pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) > 0 ? 1 : 0);
    return s;
}

void click_line(HWND list, int line, unsigned mods)
{
    RECT r;
    pl_send_message(list, LB_GETITEMRECT, (WPARAM)line, (LPARAM)&r);
    td_click(list, r.left + 5, (r.top + r.bottom) / 2, TD_LEFT, mods);
}

// Returning 1 asks for another step and 0 ends the answer. Without clicks everything happens in
// step 0; with them, step 0 clicks, step 1 Shift+clicks and step 2 finishes.
int answer(HWND dlg, int step, void *ctx)
{
    Script *s = (Script *)ctx;
    HWND list = td_dlg_item(dlg, 100);
    if (step == 0) {
        int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char buf[80] = "";
            pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
            s->lines.push_back(buf);
        }
        // The opening state has to be read before the presses below alter it.
        s->selected = selection(list);
        s->caret = (int)pl_send_message(list, LB_GETCARETINDEX, 0, 0);
        s->focus = pl_get_dlg_ctrl_id(pl_get_focus());
        for (int id : s->presses) td_dlg_press(dlg, id);
        if (s->shift_from >= 0) {
            click_line(list, s->shift_from, 0);
            return 1;
        }
    } else if (step == 1 && s->shift_from >= 0) {
        click_line(list, s->shift_to, TD_SHIFT);
        return 1;
    }
    // Read while the list still exists, since the next action closes the dialog.
    s->after = selection(list);
    if (s->finish == IDCANCEL)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(dlg, s->finish);
    return 0;
}

intptr_t run(Script &s)
{
    // The answer is queued first because repeatdlg_run() returns only once the dialog has ended.
    td_dialog_queue_answer("RepeatDlg", answer, &s);
    return repeatdlg_run(nullptr);
}

class RepeatDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        td_dialog_clear();
    }
    void TearDown() override { parse_repeatcmds(""); }
};
}  // namespace

TEST_F(RepeatDlgTest, ListsTheCommandsWithTheirSwitchesAndCaretOnTop)
{
    // Flags off: Point Adjust Roof Section (20), Stretch (43), Move Header (50)
    // and a cricket (8), which is not listed.
    char text[REPEAT_COUNT + 1];
    memset(text, '1', REPEAT_COUNT);
    text[REPEAT_COUNT] = 0;
    text[20] = text[43] = text[50] = text[8] = '0';
    parse_repeatcmds(text);
    Script s;
    s.finish = 105;
    EXPECT_EQ(run(s), 0);
    ASSERT_EQ(td_dialog_log().size(), 1u);
    ASSERT_EQ(s.lines.size(), (size_t)REPEAT_LISTED);
    for (int i = 0; i < REPEAT_LISTED; i++) EXPECT_EQ(s.lines[i], LISTED[i]) << i;
    std::vector<int> want(REPEAT_LISTED, 1);
    want[1] = want[5] = want[28] = 0;
    EXPECT_EQ(s.selected, want);
    EXPECT_EQ(s.caret, 0);
    EXPECT_EQ(s.focus, 100);
}

TEST_F(RepeatDlgTest, OkWritesTheListedSwitchesOnlyAndCancelKeepsThem)
{
    struct Case {
        std::vector<int> presses;
        int finish;
        intptr_t result;
        int listed_flag;  // expected flag of every listed command, -1: unchanged
    } cases[] = {
        {{102}, 104, 1, 0},        // Unmark All, OK
        {{102, 103}, 104, 1, 1},   // Default brings all back
        {{102, 101}, 104, 1, 1},   // Mark All
        {{102}, 105, 0, -1},       // Cancel
        {{102}, IDCANCEL, 0, -1},  // Esc
    };
    for (const Case &c : cases) {
        char text[REPEAT_COUNT + 1];
        // Flags 0, 3, 6 and so on start at 0 and the others at 1, so a wrong write of either value
        // shows up.
        for (int i = 0; i < REPEAT_COUNT; i++) text[i] = (i % 3) ? '1' : '0';
        text[REPEAT_COUNT] = 0;
        parse_repeatcmds(text);
        int before[REPEAT_COUNT];
        memcpy(before, repeat_flags, sizeof before);
        Script s;
        s.presses = c.presses;
        s.finish = c.finish;
        EXPECT_EQ(run(s), c.result);
        std::vector<bool> listed(REPEAT_COUNT, false);
        for (int k : repeat_listed) listed[k] = true;
        for (int i = 0; i < REPEAT_COUNT; i++) {
            // After Unmark All and OK a listed flag must be 0, while unlisted flag 10 keeps its 1.
            // With -1 each flag keeps its old value.
            int want = listed[i] && c.listed_flag >= 0 ? c.listed_flag : before[i];
            EXPECT_EQ(repeat_flags[i], want) << "flag " << i << " finish " << c.finish;
        }
    }
    // Crickets (8-19) are never listed and keep their values.
    for (int k : repeat_listed) EXPECT_TRUE(k < 8 || k > 19);
}

TEST_F(RepeatDlgTest, UnmarkAllThenOkStoresZerosAtTheListedPlaces)
{
    parse_repeatcmds("");
    Script s;
    s.presses = {102};
    ASSERT_EQ(run(s), 1);
    char text[REPEAT_COUNT + 1];
    build_repeatcmds(text);
    std::string want(REPEAT_COUNT, '1');
    for (int k : repeat_listed) want[k] = '0';
    EXPECT_EQ(std::string(text), want);
}

TEST_F(RepeatDlgTest, ShiftClickGivesTheRangeTheCaretLinesState)
{
    parse_repeatcmds("");
    // Unmark All, click line 3 (selects it, caret there), Shift+click line 7.
    Script s;
    s.presses = {102};
    s.shift_from = 3;
    s.shift_to = 7;
    ASSERT_EQ(run(s), 1);
    std::vector<int> want(REPEAT_LISTED, 0);
    for (int i = 3; i <= 7; i++) want[i] = 1;
    EXPECT_EQ(s.after, want);
    for (int i = 0; i < REPEAT_LISTED; i++) EXPECT_EQ(repeat_flags[repeat_listed[i]], want[i]) << i;

    // Backwards from a cleared caret line clears the range.
    parse_repeatcmds("");
    Script t;
    t.shift_from = 10;  // toggles line 10 off in a full list
    t.shift_to = 6;
    ASSERT_EQ(run(t), 1);
    std::vector<int> want2(REPEAT_LISTED, 1);
    for (int i = 6; i <= 10; i++) want2[i] = 0;
    EXPECT_EQ(t.after, want2);
}
