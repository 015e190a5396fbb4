// The note and arrow commands driven through the whole program's loop:
// what "DIMEN.D80" holds afterwards (read by the independent reader), the
// note dialog and the strips they show, and Undo and Redo.
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "tests/support/sectfixture.h"
#include "tests/view/annot_support.h"
#include "tests/view/dimen_support.h"
#include "view/annot.h"
#include "view/dimen.h"

namespace {

// The note dialog's answers: what it showed, then what is typed (empty:
// kept) and OK, or Cancel.
struct NoteAnswer {
    // The shown pair is written by answer_note and the other pair is read by it. A test fills in
    // its answer before the command is handled, and checks the shown texts in a later step.
    std::string text_shown, angle_shown, text, angle;
    bool cancel = false;
} note_answer;

// Answers on the dialog's first step only. Controls 100 and 101 hold the text and the angle, 102
// is OK and 103 is Cancel. The shown texts are read before anything is typed over them.
int answer_note(HWND dlg, int step, void *)
{
    if (step != 0) return 0;
    note_answer.text_shown = td_dlg_text(dlg, 100);
    note_answer.angle_shown = td_dlg_text(dlg, 101);
    if (note_answer.cancel) {
        td_dlg_press(dlg, 103);
        return 0;
    }
    if (!note_answer.text.empty()) pl_set_dlg_item_text(dlg, 100, note_answer.text.c_str());
    if (!note_answer.angle.empty()) pl_set_dlg_item_text(dlg, 101, note_answer.angle.c_str());
    td_dlg_press(dlg, 102);
    return 0;
}

// The reader's values of a slot: kind, state and the four coordinates
// (six significant digits), and the text bytes in hex.
struct Slot {
    // The -1 values survive when the dump has no line for the slot, since reading from an empty
    // stream leaves them alone. That is how a test tells that a slot was not written.
    int kind = -1, state = -1;
    double v[4] = {0, 0, 0, 0};
    std::string texthex;
};
Slot read_slot(int slot)
{
    // The columns are slot number, kind, state, index, a reserved field, four coordinates and the
    // text. The number, index and reserved field are read only to get past them.
    std::istringstream in(dump_line(slot));
    Slot s;
    int n, index;
    std::string reserved;
    in >> n >> s.kind >> s.state >> index >> reserved >> s.v[0] >> s.v[1] >> s.v[2] >> s.v[3] >> s.texthex;
    return s;
}

// Gives the whole text field as hex, cut at DIM_TEXTLEN and filled up with zero bytes: "NEW"
// becomes 4e4557 followed by 00 pairs. Comparing with it also catches letters left over from a
// longer old text.
std::string hex_text(const std::string &text)
{
    std::string out;
    char b[3];
    for (int i = 0; i < DIM_TEXTLEN; i++) {
        // The cast to unsigned char keeps a byte above 7f at two digits; a negative char would
        // print as a longer number and be cut by the buffer.
        snprintf(b, sizeof b, "%02x", i < (int)text.size() ? (unsigned char)text[i] : 0);
        out += b;
    }
    return out;
}

// Length and drawing angle from a note's anchor to its direction point.
void expect_direction(const Slot &s, double angle)
{
    // The direction point lies 100 units from the anchor. The tolerance allows for the reader's
    // six significant digits.
    pnt a = {s.v[0], s.v[1]}, d = {s.v[2], s.v[3]};
    EXPECT_NEAR(ma_dist(&a, &d), 100.0, 1e-3);
    EXPECT_NEAR(ma_angle(&a, &d), angle, 1e-3);
}

// Turns every repeat flag off, so that a command ends after one use and the tests can expect
// cur_mode to be 0.
void no_repeat() { parse_repeatcmds(std::string(REPEAT_COUNT, '0').c_str()); }

// Undo then Redo of the newest step, each side compared byte for byte.
void undo_redo_steps(STEPS &s, std::string *before, std::string *after)
{
    // An earlier step must have filled before; after is filled here. Both are reached through
    // pointers when the steps run, so the strings must outlive the test's setup code, which is why
    // the tests make them static. The file ends in its redone state, and later steps build on
    // that.
    s.push_back([after] {
        *after = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([before] {
        EXPECT_EQ(file_bytes(dimen_path()), *before);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    s.push_back([after] { EXPECT_EQ(file_bytes(dimen_path()), *after); });
}

// Returns the handle as a number, so that it can be compared with the cursor in the window's class
// data.
uintptr_t cursor_of(int type)
{
    char name[40];
    drawcursor_name(type, name, sizeof name);
    return (uintptr_t)pl_load_cursor(name);
}

// A square section with corners 0..40.
void square() { sectfix_addsection("A", '0', {{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}}); }

}  // namespace

TEST(NotesRun, NoteAtThirtyUnderWorkingAngleTenIsStoredAtFortyAndChangedAtItsOldAnchor)
{
    note_answer = NoteAnswer();
    static std::string before, after, before2, after2;
    STEPS s = dimen_setup("notes-add", [] {});
    s.push_back([] {
        no_repeat();
        set_workingangle(10.0);
        // The layer is hidden on purpose, to see that adding a note shows it again.
        show_notes = 0;
        centre_on(pnt{10.0, 20.0});
        before = file_bytes(dimen_path());
        note_answer.text = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
        note_answer.angle = "30";
        // The answer is queued before the command is posted, because the dialog opens while that
        // command is handled.
        td_dialog_queue_answer("NoteDlg", answer_note);
        pl_post_message(hwnd_main, WM_COMMAND, 6600, 0);
    });
    s.push_back([] {
        EXPECT_EQ(note_answer.text_shown, "");
        EXPECT_EQ(note_answer.angle_shown, "0");
        EXPECT_EQ(cur_mode, MODE_ADDNOTE);
        EXPECT_STREQ(prompt_text, "POSITION NOTE");
        click_px(centre_on(pnt{10.0, 20.0}));
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        // Kind 1 is a note and 2 an arrow; state 48 is a live record and 49 a deleted one.
        Slot n = read_slot(0);
        EXPECT_EQ(n.kind, 1);
        EXPECT_EQ(n.state, 48);
        EXPECT_NEAR(n.v[0], 10.0, 1e-9);
        EXPECT_NEAR(n.v[1], 20.0, 1e-9);
        // The typed 30 degrees is relative to the working angle of 10, so the stored direction is
        // 30 + 10 = 40.
        expect_direction(n, 40.0);
        // Of the 25 letters typed, the first 19 are kept.
        EXPECT_EQ(n.texthex, hex_text("ABCDEFGHIJKLMNOPQRS"));
        EXPECT_EQ(show_notes, 1);  // the hidden layer came back
        // ASSERT leaves the step when the count is wrong, before newest() is read. The record
        // codes are 5 for a note added, 6 deleted, 7 changed, 8 for an arrow added and 9 deleted.
        ASSERT_EQ(undo_count, 1);
        EXPECT_EQ(rec_what(newest()), 5);
    });
    undo_redo_steps(s, &before, &after);
    s.push_back([] {
        before2 = file_bytes(dimen_path());
        // Resetting clears what the first dialog showed, so the checks below can only pass on
        // texts from the second one.
        note_answer = NoteAnswer();
        note_answer.text = "NEW";
        note_answer.angle = "45.123456";  // only "45.123" is read
        td_dialog_queue_answer("NoteDlg", answer_note);
        pl_post_message(hwnd_main, WM_COMMAND, 6602, 0);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT NOTE (F2 to walk thru list)");
        click(pnt{12.0, 20.5});  // on the note's text box
    });
    s.push_back([] {
        // The stored 40 degrees is shown relative to the working angle again, 40 - 10 = 30, and
        // the text comes back in its shortened form.
        EXPECT_EQ(note_answer.angle_shown, "30");
        EXPECT_EQ(note_answer.text_shown, "ABCDEFGHIJKLMNOPQRS");
        EXPECT_STREQ(prompt_text, "REPOSITION NOTE");
        // The mouse is moved away first, so that an anchor wrongly taken from it would show. The
        // right click then keeps the old anchor but still stores the new text and angle.
        POINT p = pixel(pnt{30.0, 30.0});
        td_mouse_move(hwnd_main, p.x, p.y);
        td_right_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        Slot n = read_slot(0);
        EXPECT_EQ(n.state, 48);
        EXPECT_NEAR(n.v[0], 10.0, 1e-9);  // the previous anchor
        EXPECT_NEAR(n.v[1], 20.0, 1e-9);
        expect_direction(n, 55.123);
        EXPECT_EQ(n.texthex, hex_text("NEW"));
        EXPECT_EQ(read_slot(1).kind, -1);  // no new slot
        ASSERT_EQ(undo_count, 2);
        EXPECT_EQ(rec_what(newest()), 7);
        DIMREC old, cur;
        // A change record carries both versions of the note, the old one at byte 524 and the new
        // one at 588. Undo and Redo can be checked against these without the file.
        dimrec_decode(newest()->rec + 524, &old);
        dimrec_decode(newest()->rec + 588, &cur);
        EXPECT_STREQ(old.text, "ABCDEFGHIJKLMNOPQRS");
        pnt anchor = {10.0, 20.0}, dir;
        ma_polarpnt(&dir, &anchor, 100.0, 40.0);
        // These values come from the record itself and not from the reader's six digits, so the
        // tolerance can be tighter.
        EXPECT_NEAR(old.x2, dir.x, 1e-6);
        EXPECT_NEAR(old.y2, dir.y, 1e-6);
        EXPECT_STREQ(cur.text, "NEW");
        EXPECT_EQ(cur.x1, old.x1);
        EXPECT_EQ(cur.index, 0);
    });
    undo_redo_steps(s, &before2, &after2);
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(NotesRun, DeleteNoteEndsAfterOneByClickAndAfterAWalkWithoutRepeat)
{
    static std::string before, after;
    STEPS s = dimen_setup("notes-del", [] {});
    s.push_back([] {
        no_repeat();
        dimen_fixture();  // a note in slot 3, an arrow in 4
        // The second note is put straight into slot 5 without a command, so the undo list is still
        // empty when the missed click is checked.
        DIMREC n{};
        n.kind = ANNOT_NOTE;
        n.state = DIM_LIVE;
        n.x1 = 500.0, n.y1 = 500.0;
        set_noteangle(&n, 0.0);
        snprintf(n.text, sizeof n.text, "SECOND");
        annot_put(&n, 5);
        before = file_bytes(dimen_path());
        centre_on(pnt{500.0, 500.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6601, 0);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT NOTE (F2 to walk thru list)");
        click(pnt{450.0, 450.0});  // nothing there
    });
    // A click that hits no note leaves the command waiting and records no undo step.
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_DELNOTE);
        EXPECT_EQ(undo_count, 0);
        click(pnt{502.0, 500.5});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        // Deleting only changes the slot's state to 49; the record keeps its place and the note in
        // slot 3 is untouched.
        EXPECT_EQ(read_slot(5).state, 49);
        EXPECT_EQ(read_slot(3).state, 48);
        EXPECT_EQ(rec_what(newest()), 6);
    });
    undo_redo_steps(s, &before, &after);
    s.push_back([] {
        before = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 6601, 0);
    });
    // F2 starts the walk and Return takes the note it stands on. The redo left slot 5 deleted, so
    // that is the note in slot 3.
    s.push_back([] { td_key(VK_F2); });
    s.push_back([] { td_key(VK_RETURN); });  // the first note of the walk
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(read_slot(3).state, 49);
        EXPECT_EQ(rec_what(newest()), 6);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(NotesRun, ArrowWithHeadOnTailIsStoredAndDeletedWithUndo)
{
    static std::string before, after, before2, after2;
    STEPS s = dimen_setup("notes-arrow", square);
    s.push_back([] {
        no_repeat();
        // With snapping on, a click in the middle of the square would find no point and be
        // ignored, as the next test shows.
        pointsnap_on = 0;
        show_arrows = 0;
        refpnt = pnt{0.0, 0.0};
        centre_on(pnt{20.0, 20.0});
        before = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 6915, 0);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "INPUT ARROW HEAD     A (Adjust)     R (Reference)");
        click(pnt{20.0, 20.0});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "INPUT ARROW TAIL     A (Adjust)     R (Reference)");
        // Head and tail at the same point are accepted, so all four stored coordinates are 20 and
        // the arrow has no length.
        click(pnt{20.0, 20.0});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        Slot a = read_slot(0);
        EXPECT_EQ(a.kind, 2);
        EXPECT_EQ(a.state, 48);
        for (int i = 0; i < 4; i++) EXPECT_NEAR(a.v[i], 20.0, 1e-9);
        EXPECT_EQ(a.texthex, hex_text(""));
        EXPECT_EQ(show_arrows, 1);
        EXPECT_EQ(rec_what(newest()), 8);
    });
    undo_redo_steps(s, &before, &after);
    s.push_back([] {
        before2 = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 6916, 0);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT ARROW (F2 to walk thru list)");
        // An arrow without length must still be found by a click on its point.
        click(pnt{20.0, 20.0});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(read_slot(0).state, 49);
        EXPECT_EQ(rec_what(newest()), 9);
    });
    undo_redo_steps(s, &before2, &after2);
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(NotesRun, AddArrowSnapMissTypedOffsetsAndTheReferencePointKey)
{
    static std::string h_label, v_label, h_text, v_text, unit;
    STEPS s = dimen_setup("notes-arrowkeys", square);
    s.push_back([] {
        no_repeat();
        pointsnap_on = 1;
        refpnt = pnt{0.0, 0.0};
        centre_on(pnt{20.0, 20.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6915, 0);
    });
    s.push_back([] { click(pnt{20.0, 20.0}); });  // beside every object
    s.push_back([] {
        // The click found nothing to snap to, so the command still asks for the head.
        EXPECT_STREQ(prompt_text, "INPUT ARROW HEAD     A (Adjust)     R (Reference)");
        pointsnap_on = 0;
        // The strip offers the mouse's distance from the reference point at (0,0). The x of -12
        // appears as 12, without a sign, and the y of 5 as 5.
        POINT p = pixel(pnt{-12.0, 5.0});
        td_mouse_move(hwnd_main, p.x, p.y);
        td_dialog_queue_answer("CMDLINEDLG", [](HWND dlg, int step, void *) {
            if (step != 0) return 0;
            // The texts are kept in static strings, since the strip is gone when the next step
            // compares them. Return then accepts the offered offsets as the head, and the command
            // moves on to the tail.
            h_label = td_dlg_text(dlg, STRIP_LABEL);
            v_label = td_dlg_text(dlg, STRIP_LABEL2);
            unit = td_dlg_text(dlg, STRIP_UNIT);
            h_text = td_dlg_text(dlg, STRIP_EDIT);
            v_text = td_dlg_text(dlg, STRIP_EDIT2);
            td_key(VK_RETURN);
            return 1;
        });
        td_key('A');
    });
    s.push_back([] {
        EXPECT_EQ(h_label, "HORIZONTAL:");
        EXPECT_EQ(v_label, "VERTICAL:");
        EXPECT_EQ(unit, "ft");
        EXPECT_EQ(h_text, "12");
        EXPECT_EQ(v_text, "5");
        EXPECT_STREQ(prompt_text, "INPUT ARROW TAIL     A (Adjust)     R (Reference)");
        // R puts the reference point mode on top of the arrow command. After the corner is picked,
        // the command must resume where it was, with its own cursor.
        td_key('R');
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_REFPNT);
        EXPECT_TRUE(toolbar_ispressed(0, 5));
        click(pnt{40.0, 40.0});  // a corner
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_ADDARROW);
        EXPECT_EQ(refpnt.x, 40.0);
        EXPECT_EQ(pl_get_class_long(hwnd_main, GCLP_HCURSOR), cursor_of(4));
        // The head has been given but not the tail, so ending here must write no arrow and no undo
        // step.
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        // A dump line starts with slot number and kind, so "0 2 " would be an arrow in slot 0.
        EXPECT_EQ(dump_line(0).find("0 2 "), std::string::npos);
        EXPECT_EQ(undo_count, 0);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(NotesRun, NoMemoryForTheStateEntersNoModeAndWritesNothing)
{
    static std::string before;
    static const struct {
        int cmd, button;
        const char *msg;
    } CASES[] = {
        {6600, 6, "ERROR(mp_addnote): Could not allocate memory!"},
        {6602, 8, "ERROR(mp_chngnote): Could not allocate memory!"},
        {6915, 9, "ERROR(mp_addarrow): Could not allocate memory!"},
    };
    STEPS s = dimen_setup("notes-nomem", [] {});
    s.push_back([] {
        dimen_fixture();
        before = file_bytes(dimen_path());
    });
    for (const auto &c : CASES) {
        s.push_back([c] {
            // Cleared for each case, so that the list compared in the next step holds this
            // command's message alone.
            td_msgbox_clear();
            mode_allocs_left = 0;
            pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)c.cmd, 0);
        });
        s.push_back([c] {
            // The limit is lifted before the checks, and the next case sets it again for its own
            // command.
            mode_allocs_left = -1;
            EXPECT_EQ(dimen_messages(), std::vector<std::string>{c.msg});
            EXPECT_EQ(cur_mode, 0);
            EXPECT_FALSE(toolbar_ispressed(1, c.button));
            // The failure must come before anything is stored: the file is unchanged byte for byte
            // and there is nothing to undo.
            EXPECT_EQ(file_bytes(dimen_path()), before);
            EXPECT_EQ(undo_count, 0);
        });
    }
    EXPECT_EQ(dimen_run(s), 0);
    // Repeated after the run, so that later tests can allocate even if the steps stopped early.
    mode_allocs_left = -1;
}
