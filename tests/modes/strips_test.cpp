// The strips over the prompt line: their layout read back from the
// controls, their answers, their pinning, and the cricket-width walk over
// the full-sequence stand-in.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "output/device.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/standin_log.h"
#include "modes/strips.h"
#include "tests/support/command_fixture.h"

namespace {

// A control's rectangle in its dialog's client coordinates.
RECT ctl_rect(HWND dlg, int id)
{
    RECT r{};
    HWND c = pl_get_dlg_item(dlg, id);
    // A missing control gives an empty rectangle, so the tests read a width of 0 as "not there".
    if (!c) return r;
    pl_get_window_rect(c, &r);
    POINT a = {r.left, r.top}, b = {r.right, r.bottom};
    pl_screen_to_client(dlg, &a);
    pl_screen_to_client(dlg, &b);
    return {a.x, a.y, b.x, b.y};
}

// The controls are gone once the strip call returns, so everything the tests compare is copied
// here while it is up. The keys fields go the other way and tell the answer function what to do.
struct Seen {
    RECT strip{}, prompt{}, label{}, buttons[5]{}, edit{}, unit{}, label2{}, edit2{}, unit2{};
    int client_h = 0, nbuttons = 0;
    HWND focus_was = nullptr, first_button = nullptr;
    std::string edit_text, edit2_text, prompt_then;
    std::string keys;  // what to do: "esc", "enter", "press:N", "type:TEXT"
    std::string keys2;
    std::string sel;
};

void read_layout(HWND dlg, Seen *s)
{
    // The strip and the prompt line are kept in screen coordinates so that they can be compared
    // with each other; the controls are relative to the strip.
    pl_get_window_rect(dlg, &s->strip);
    pl_get_window_rect(hwnd_cmdline, &s->prompt);
    RECT c;
    pl_get_client_rect(dlg, &c);
    s->client_h = c.bottom;
    s->label = ctl_rect(dlg, STRIP_LABEL);
    for (int i = 0; i < 5; i++) s->buttons[i] = ctl_rect(dlg, STRIP_BUTTON + i);
    s->edit = ctl_rect(dlg, STRIP_EDIT);
    s->unit = ctl_rect(dlg, STRIP_UNIT);
    s->label2 = ctl_rect(dlg, STRIP_LABEL2);
    s->edit2 = ctl_rect(dlg, STRIP_EDIT2);
    s->unit2 = ctl_rect(dlg, STRIP_UNIT2);
    s->focus_was = pl_get_focus();
    s->first_button = pl_get_dlg_item(dlg, STRIP_BUTTON);
    s->edit_text = td_dlg_text(dlg, STRIP_EDIT);
    s->edit2_text = td_dlg_text(dlg, STRIP_EDIT2);
    s->prompt_then = prompt_text;
    DWORD a = 0, b = 0;
    // The selection comes back through the two pointers. A fully selected "12.5" reads as "0-4".
    pl_send_dlg_item_message(dlg, STRIP_EDIT, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    s->sel = std::to_string(a) + "-" + std::to_string(b);
}

// The layout is read on step 0 before any key is sent, so it shows the strip as it opened. An
// unknown keys text sends nothing.
int answer(HWND dlg, int step, void *ctx)
{
    Seen *s = (Seen *)ctx;
    if (step == 0) {
        read_layout(dlg, s);
        if (s->keys == "esc") td_key(VK_ESCAPE);
        else if (s->keys == "enter") td_key(VK_RETURN);
        else if (s->keys.rfind("press:", 0) == 0) td_dlg_press(dlg, STRIP_BUTTON + std::stoi(s->keys.substr(6)));
        else if (s->keys.rfind("type:", 0) == 0) {
            // Nothing is deleted first: the box opens with its text selected, so typing replaces
            // it.
            td_type(s->keys.substr(5).c_str());
            if (!s->keys2.empty()) {
                td_key(VK_TAB);
                td_type(s->keys2.c_str());
            }
            td_key(VK_RETURN);
        } else if (s->keys == "drag") {
            pl_set_window_pos(dlg, nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            // Read again after the attempted move, so the rectangle shows where the strip ended up
            // and not where it opened.
            pl_get_window_rect(dlg, &s->strip);
            td_key(VK_ESCAPE);
        }
        return 1;
    }
    return 0;
}

int width(const RECT &r) { return r.right - r.left; }

class StripTest : public ShellWindow {};

TEST_F(StripTest, ChoiceButtonsAndAnswers)
{
    const char *caps[5] = {"&Yes", "&No", "One", "Two", "Three"};
    // The result is the button's number from 0. Enter takes the first button and Esc gives -1. Two
    // and four buttons are 75 wide with gaps of 20; five are narrowed to 70 and 15.
    struct Case {
        int n;
        const char *keys;
        int result, bw, gap;
    } cases[] = {
        {2, "press:1", 1, 75, 20}, {2, "enter", 0, 75, 20}, {2, "esc", -1, 75, 20},
        {4, "press:3", 3, 75, 20}, {5, "press:4", 4, 70, 15}, {5, "esc", -1, 70, 15},
    };
    for (const Case &c : cases) {
        prompt_set("KEEP ME");
        Seen s;
        s.keys = c.keys;
        td_dialog_queue_answer("CMDLINEDLG", answer, &s);
        EXPECT_EQ(cmdline_choice(main, "QUIT DRAWING?", caps, c.n), c.result) << c.n << " " << c.keys;
        EXPECT_EQ(s.prompt_then, "KEEP ME");
        EXPECT_EQ(s.label.left, 5);
        // With a label 100 wide and two buttons, the first starts at 5 + 100 + 20 = 125 and the
        // second at 125 + 75 + 20 = 220.
        EXPECT_EQ(s.buttons[0].left, 5 + width(s.label) + c.gap);
        for (int i = 0; i < c.n; i++) {
            EXPECT_EQ(width(s.buttons[i]), c.bw);
            EXPECT_EQ(s.buttons[i].top, 2);
            EXPECT_EQ(s.buttons[i].bottom - s.buttons[i].top, s.client_h - 4);
            if (i) {
                EXPECT_EQ(s.buttons[i].left - s.buttons[i - 1].right, c.gap);
            }
        }
        // Below five buttons this looks at the next id, which must not exist and so has width 0.
        // With five there is no next one, and the last is measured instead.
        EXPECT_EQ(width(s.buttons[c.n < 5 ? c.n : 4]), c.n < 5 ? 0 : 70);
        EXPECT_EQ(s.focus_was, s.first_button);
        EXPECT_EQ(s.strip.left, s.prompt.left);
        EXPECT_EQ(s.strip.top, s.prompt.top);
        EXPECT_EQ(width(s.strip), width(s.prompt));
    }
}

TEST_F(StripTest, NumberTextsAndAnswers)
{
    // Feet and inches are turned into decimal feet: 5'6 is 5 + 6/12 = 5.5, and 12f6 is 12.5. The
    // empty row stands for Esc, which must leave the value as it was.
    struct Case {
        const char *typed;
        int result;
        double start, value;
    } cases[] = {
        {"5'6", 1, 12.5, 5.5}, {"-3.25", 1, 12.5, -3.25}, {"12f6", 1, 1.0, 12.5}, {"3", 1, 1.0, 3.0},
        {"", 0, 12.5, 12.5},
    };
    for (const Case &c : cases) {
        prompt_set("OLD PROMPT");
        Seen s;
        s.keys = *c.typed ? std::string("type:") + c.typed : std::string("esc");
        double v = c.start;
        td_dialog_queue_answer("CMDLINEDLG", answer, &s);
        EXPECT_EQ(cmdline_getnum(main, "DISTANCE:", &v, "ft"), c.result) << c.typed;
        EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
        // A number strip empties the prompt while it is up, unlike the choice strip, which leaves
        // it standing.
        EXPECT_EQ(s.prompt_then, "");
        EXPECT_EQ(s.sel, std::string("0-") + std::to_string(s.edit_text.size()));
        EXPECT_EQ(s.edit_text, c.start == 12.5 ? "12.5" : "1");
        EXPECT_EQ(s.label.left, 5);
        EXPECT_EQ(s.edit.left, 5 + width(s.label) + 20);
        EXPECT_EQ(width(s.edit), 100);
        EXPECT_EQ(s.edit.top, 2);
        // The unit starts 2 pixels after the box, which is 100 wide.
        EXPECT_EQ(s.unit.left, s.edit.left + 102);
        EXPECT_EQ(s.unit.bottom, s.edit.bottom);
        EXPECT_EQ(width(s.edit2), 0);
    }
}

TEST_F(StripTest, ToolWindowsOffAroundTheStrip)
{
    LoggingMap map;
    Seen s;
    s.keys = "esc";
    double v = 2;
    // Clears the log after the map is set up, so that it holds just what the strip causes.
    standin_clear();
    td_dialog_queue_answer("CMDLINEDLG", answer, &s);
    cmdline_getnum(main, "ANGLE:", &v, "degrees");
    // The plan window's half of the bracket is tested with the bracket itself.
    std::vector<std::string> want = {"map disabled", "map enabled"};
    EXPECT_EQ(standin_names(), want);
}

TEST_F(StripTest, BorderModeShowsNoDecimals)
{
    border_mode = 1;
    Seen s;
    s.keys = "esc";
    double v = 1250.75;
    td_dialog_queue_answer("CMDLINEDLG", answer, &s);
    EXPECT_EQ(cmdline_getnum(main, "DISTANCE:", &v, ""), 0);
    // 1250.75 is rounded to 1251, not cut to 1250.
    EXPECT_EQ(s.edit_text, "1251");
    EXPECT_EQ(width(s.unit), 0);
    border_mode = 0;
}

TEST_F(StripTest, TwoNumbers)
{
    Seen s;
    s.keys = "type:2'3";
    s.keys2 = "4m";
    double a = 1.25, b = 7;
    td_dialog_queue_answer("CMDLINEDLG", answer, &s);
    EXPECT_EQ(cmdline_get2nums(main, "HORIZONTAL:", "VERTICAL:", &a, &b, "ft", "ft"), 1);
    EXPECT_DOUBLE_EQ(a, 2.25);
    // 4m is given in metres and comes back in feet, about 13.123, hence the tolerance.
    EXPECT_NEAR(b, 4 / 0.3048, 1e-3);
    EXPECT_EQ(s.edit_text, "1.25");
    EXPECT_EQ(s.edit2_text, "7");
    // The 120 is the box's 100 and a gap of 20. A unit adds its own width and 4: one 30 wide puts
    // the label 154 after the start of the box.
    EXPECT_EQ(s.label2.left, s.edit.left + width(s.unit) + 4 + 120);
    EXPECT_EQ(s.edit2.left, s.label2.right + 20);
    EXPECT_EQ(width(s.edit2), 100);
    EXPECT_EQ(s.unit2.left, s.edit2.left + 102);

    Seen q;
    q.keys = "esc";
    td_dialog_queue_answer("CMDLINEDLG", answer, &q);
    EXPECT_EQ(cmdline_get2nums(main, "HORIZONTAL:", "VERTICAL:", &a, &b, "", ""), 0);
    // Esc keeps the value taken by the strip before.
    EXPECT_DOUBLE_EQ(a, 2.25);
    // Without a first unit the second label sits 120 after the box.
    EXPECT_EQ(q.label2.left, q.edit.left + 120);
}

// A text that is no number (or a step of length 0 where one is asked) is
// refused: the message names the field, the strip stays with the box's text
// selected and the focus in it, and what is typed next is taken.
struct Refusal {
    const char *first, *second;  // typed into the boxes; null: one box only
    int how;                     // STRIP_NONZERO...
    const char *message;         // null: accepted at once
    int box;                     // the box refused
};

// What the strip showed after the refusal.
struct Refused {
    const Refusal *c = nullptr;
    int focus_id = 0;
    std::string sel, box_text;
    std::vector<std::string> messages;
};

int refuse_answer(HWND dlg, int step, void *ctx)
{
    // Step 1 comes about only if the strip is still open after Enter, that is, after a refusal. A
    // text accepted at once leaves focus_id at 0 and the messages empty, which the test relies on.
    Refused *r = (Refused *)ctx;
    if (step == 0) {
        pl_set_dlg_item_text(dlg, STRIP_EDIT, r->c->first);
        if (r->c->second) pl_set_dlg_item_text(dlg, STRIP_EDIT2, r->c->second);
        td_key(VK_RETURN);
        return 1;
    }
    if (step == 1) {
        for (const TD_MSGBOX &m : td_msgbox_log()) r->messages.push_back(m.text);
        HWND f = pl_get_focus();
        r->focus_id = f ? (int)pl_get_window_long(f, GWLP_ID) : 0;
        DWORD a = 0, b = 0;
        if (f) pl_send_message(f, EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
        r->sel = std::to_string(a) + "-" + std::to_string(b);
        r->box_text = td_dlg_text(dlg, r->c->box);
        // This replaces the refused text because that is selected. Were it not, "abc" would turn
        // into a text that is again no number.
        td_type("3");
        td_key(VK_RETURN);
        return 1;
    }
    return 0;
}

TEST_F(StripTest, RefusesTextsThatAreNoNumbers)
{
    // The message names the field by its label without the colon. The pair rule refuses only when
    // both boxes are zero, so "0" with "2" passes. "-0'6" has no feet but six inches, so it is not
    // a zero length.
    const Refusal cases[] = {
        {"abc", nullptr, STRIP_ANYVALUE, "Sorry, DISTANCE is not a number.", STRIP_EDIT},
        {"12x", nullptr, STRIP_ANYVALUE, "Sorry, DISTANCE is not a number.", STRIP_EDIT},
        {"", nullptr, STRIP_ANYVALUE, "Sorry, DISTANCE is not a number.", STRIP_EDIT},
        {"2", "abc", STRIP_ANYVALUE, "Sorry, V is not a number.", STRIP_EDIT2},
        {"0", nullptr, STRIP_NONZERO, "Sorry, zero length not accepted.", STRIP_EDIT},
        {"0", "0", STRIP_NONZERO_PAIR, "Sorry, zero length not accepted.", STRIP_EDIT},
        {"0", "2", STRIP_NONZERO_PAIR, nullptr, 0},
        {"0", nullptr, STRIP_ANYVALUE, nullptr, 0},
        {"-0'6", nullptr, STRIP_NONZERO, nullptr, 0},
    };
    for (const Refusal &c : cases) {
        td_msgbox_clear();
        // The starting values differ from the 3 typed later, so a box that was never stored would
        // show.
        double a = 7, b = 8;
        Refused got;
        got.c = &c;
        td_dialog_queue_answer("CMDLINEDLG", refuse_answer, &got);
        // The rule is set just before the strip it applies to, and anew for every case.
        cmdline_nonzero(c.how);
        int r = c.second ? cmdline_get2nums(main, "LENGTH OF BASE    H:", "V:", &a, &b, "ft", "ft")
                         : cmdline_getnum(main, "DISTANCE:", &a, "ft");
        std::string what = std::string(c.first) + "," + (c.second ? c.second : "-");
        EXPECT_EQ(r, 1) << what;
        if (!c.message) {
            EXPECT_TRUE(got.messages.empty()) << what;
            EXPECT_EQ(got.focus_id, 0) << what << ": the strip ended at once";
            continue;
        }
        EXPECT_EQ(got.messages, std::vector<std::string>{c.message}) << what;
        EXPECT_EQ(got.focus_id, c.box) << what;
        EXPECT_EQ(got.sel, "0-" + std::to_string(got.box_text.size())) << what;
        // Only the value typed after the refusal is taken.
        EXPECT_DOUBLE_EQ(c.box == STRIP_EDIT2 ? b : a, 3.0) << what;
    }
    // The refusal of zero asks only for the strip it was set for.
    Seen s;
    // The last case above asked for a nonzero value. That this strip takes 0 shows the request
    // ended with the strip it was made for.
    s.keys = "type:0";
    double v = 5;
    td_dialog_queue_answer("CMDLINEDLG", answer, &s);
    EXPECT_EQ(cmdline_getnum(main, "DISTANCE:", &v, "ft"), 1);
    EXPECT_EQ(v, 0.0);
}

TEST_F(StripTest, StaysPinnedOverThePrompt)
{
    Seen s;
    s.keys = "drag";
    const char *caps[1] = {"&Ok"};
    td_dialog_queue_answer("CMDLINEDLG", answer, &s);
    EXPECT_EQ(cmdline_choice(main, "MOVE?", caps, 1), -1);
    // The strip was told to move to 5, 7. Matching the prompt line's corner means that the move
    // did not take hold.
    EXPECT_EQ(s.strip.left, s.prompt.left);
    EXPECT_EQ(s.strip.top, s.prompt.top);
}

}  // namespace
