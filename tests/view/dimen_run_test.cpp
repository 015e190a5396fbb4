// The dimension commands and Auto Dimension driven through the whole
// program's loop: what "DIMEN.D80" holds afterwards (read by the
// independent reader), the dialogs they show, and Undo and Redo.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "import/opendlg.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/records.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"
#include "tests/view/annot_support.h"
#include "tests/view/dimen_support.h"
#include "view/dimen.h"
#include "view/pickmodes.h"
#include "view/transform.h"

namespace {





// The dialog's answers: what it showed, then the text typed (empty: kept)
// and OK, or Cancel.
struct DimenAnswer {
    // The first two are filled in by answer_dimen; type and cancel are set by the test before the
    // dialog comes up.
    std::string shown, text_shown, type;
    bool cancel = false;
} dlg_answer;

// With text to type this takes two calls: the first types and returns 1 to be called again, the
// second presses OK. Otherwise OK is pressed in the first call.
int answer_dimen(HWND dlg, int step, void *)
{
    if (step == 0) {
        // Read at step 0, before typing changes the text in item 101.
        dlg_answer.shown = td_dlg_text(dlg, 100);
        dlg_answer.text_shown = td_dlg_text(dlg, 101);
        if (dlg_answer.cancel) {
            td_dlg_press(dlg, 103);
            return 0;
        }
        if (!dlg_answer.type.empty()) {
            td_type(dlg_answer.type.c_str());
            return 1;
        }
    }
    td_dlg_press(dlg, 102);
    return 0;
}

// A triangle with corners at (0, 0), (10, 5) and (0, 40).
void triangle() { sectfix_addsection("A", '0', {{0.0, 0.0}, {10.0, 5.0}, {0.0, 40.0}}); }

}  // namespace

TEST(DimenRun, HorizontalDimensionStoredUndoneAndRedoneAndTheFirstPromptReturns)
{
    // The answer is a global shared by these tests, so each starts from a fresh one; a text left
    // in type would otherwise be typed again.
    dlg_answer = DimenAnswer();
    static std::string before, after;
    STEPS s = dimen_setup("dimen-horiz", triangle);
    s.push_back([] {
        parse_repeatcmds("");  // every command repeats
        show_dimensions = 0;
        dimen_unittype = 0;
        centre_on(pnt{3.0, 20.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_ADDDIMEN);
        EXPECT_STREQ(prompt_text, "SELECT FIRST POINT (F2 to walk thru list)");
        click(pnt{0.0, 0.0});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT SECOND POINT (F2 to walk thru list)");
        // Taken when the first point is picked but nothing is stored yet: the content Undo must
        // bring back.
        before = file_bytes(dimen_path());
        // Queued before the click, because picking the second point is what brings the dialog up.
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        click(pnt{10.0, 5.0});
    });
    s.push_back([] {
        EXPECT_EQ(dlg_answer.shown, "10.0000 ft");
        EXPECT_EQ(dlg_answer.text_shown, "10' 0\"");
        EXPECT_STREQ(prompt_text, "POSITION DIMENSION");
        // centre_on moves the view to the point and also returns the pixel to click, so the
        // position cannot fall outside the window.
        click_px(centre_on(pnt{3.0, 20.0}));
    });
    s.push_back([] {
        // The ends take x from the two picked points, 0 and 10, and y from the positioning click,
        // 20. The length is the difference in x alone, hence 10 ft.
        expect_slot(0, 0, 48, {0, 20, 10, 20}, "10' 0\"");
        EXPECT_EQ(show_dimensions, 1);
        ASSERT_EQ(undo_count, 1);
        EXPECT_EQ(newest()->kind, 7);
        EXPECT_EQ(newest()->len, UNDO_ANNOT_SIZE);
        // The code in the record tells the commands apart: 0 here, and in the tests below 1 for
        // vertical, 2 for sloped, 3 for delete and 4 for change text.
        EXPECT_EQ(rec_what(newest()), 0);
        // repeating: asked for a new first point
        EXPECT_EQ(cur_mode, MODE_ADDDIMEN);
        EXPECT_STREQ(prompt_text, "SELECT FIRST POINT (F2 to walk thru list)");
        // As the command repeats, its mode would stay on; the right click ends it before Undo is
        // posted.
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        after = file_bytes(dimen_path());
        // Switched off so that the 1 expected after Undo must come from Undo itself.
        show_dimensions = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), before);
        EXPECT_EQ(show_dimensions, 1);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    s.push_back([] { EXPECT_EQ(file_bytes(dimen_path()), after); });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(DimenRun, VerticalTextCutAt19AndRightClickWhilePositioningStoresNothing)
{
    dlg_answer = DimenAnswer();
    STEPS s = dimen_setup("dimen-vert", triangle);
    s.push_back([] {
        // One '0' for each of the REPEAT_COUNT commands turns repeating off, so the mode is
        // expected to be 0 after a single dimension.
        parse_repeatcmds(std::string(REPEAT_COUNT, '0').c_str());
        dimen_unittype = 2;
        centre_on(pnt{30.0, 2.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6501, 0);
    });
    s.push_back([] { click(pnt{0.0, 0.0}); });
    s.push_back([] {
        dlg_answer.type = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        click(pnt{10.0, 5.0});
    });
    s.push_back([] {
        // The vertical length is the difference in y, 5 ft, and 5 * 0.3048 = 1.524 m.
        EXPECT_EQ(dlg_answer.shown, "1.524 M");  // 5 ft
        EXPECT_EQ(dlg_answer.text_shown, "1.524 M");
        click_px(centre_on(pnt{30.0, 2.0}));
    });
    s.push_back([] {
        // Of the 25 letters typed the first 19 are kept, A to S. The line stands at the clicked x
        // = 30 and runs over the points' y, 0 to 5.
        expect_slot(0, 0, 48, {30, 0, 30, 5}, "ABCDEFGHIJKLMNOPQRS");
        EXPECT_EQ(cur_mode, 0);  // not repeating
        EXPECT_EQ(rec_what(newest()), 1);
        // Again, and a right click while positioning.
        pl_post_message(hwnd_main, WM_COMMAND, 6501, 0);
    });
    s.push_back([] { click(pnt{0.0, 40.0}); });
    s.push_back([] {
        // Clears the long text typed before, so this time the offered text is accepted with OK.
        dlg_answer = DimenAnswer();
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        click(pnt{10.0, 5.0});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "POSITION DIMENSION");
        POINT p = pixel(pnt{20.0, 10.0});
        td_mouse_move(hwnd_main, p.x, p.y);
        td_right_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(dump_line(1), "");
        EXPECT_EQ(undo_count, 1);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(DimenRun, SlopedDimensionEndsLieOnThePerpendicularsThroughThePoints)
{
    dlg_answer = DimenAnswer();
    STEPS s = dimen_setup("dimen-sloped", [] { sectfix_addsection("A", '0', {{1000.0, 1000.0}, {1010.0, 1005.0}, {1000.0, 1040.0}}); });
    s.push_back([] {
        parse_repeatcmds(std::string(REPEAT_COUNT, '0').c_str());
        centre_on(pnt{1005.0, 1020.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6502, 0);
    });
    s.push_back([] { click(pnt{1000.0, 1000.0}); });
    s.push_back([] {
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        click(pnt{1010.0, 1005.0});
    });
    s.push_back([] { click(pnt{998.0, 1012.0}); });
    s.push_back([] {
        // The record is read through the program's own functions between d_open and d_cls. A
        // failed ASSERT in between leaves the step without closing the file.
        ASSERT_EQ(d_open() >= 0, true);
        DIMREC r;
        ASSERT_EQ(d_get_rec(0, &r), DIMREC_SIZE);
        d_cls();
        EXPECT_EQ(r.state, DIM_LIVE);
        // (a - p) . (q - p) = 0 at each end, and the line is as long as
        // the two points are apart.
        double ux = 10.0, uy = 5.0;
        pnt a = {r.x1, r.y1}, b = {r.x2, r.y2};
        // The ends may be stored in either order. After the swap a has the larger x and belongs to
        // (1010, 1005), b to (1000, 1000); paired the other way the checks below would fail.
        if (a.x < b.x) std::swap(a, b);
        // (10, 5) is the direction from the first point to the second. A zero product means the
        // end lies straight across from its point, whichever side was clicked.
        EXPECT_NEAR((a.x - 1010.0) * ux + (a.y - 1005.0) * uy, 0.0, 1e-4);
        EXPECT_NEAR((b.x - 1000.0) * ux + (b.y - 1000.0) * uy, 0.0, 1e-4);
        EXPECT_NEAR(ma_dist(&a, &b), std::sqrt(125.0), 1e-6);
        EXPECT_EQ(rec_what(newest()), 2);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(DimenRun, DeleteAndChangeTextWriteTheSameSlotAndUndoRestoresTheFile)
{
    dlg_answer = DimenAnswer();
    static std::string before, after;
    STEPS s = dimen_setup("dimen-delchng", [] {});
    s.push_back([] {
        parse_repeatcmds(std::string(REPEAT_COUNT, '0').c_str());
        dimen_fixture();
        // Ten drawing units now make a foot, so the line from y = 220 to 120 in slot 2 reads 100 /
        // 10 = 10 ft.
        dpsqr = 10.0;
        centre_on(pnt{250.0, 150.0}, 1.0);
        before = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 6503, 0);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT DIMENSION (F2 to walk thru list)");
        click(pnt{200.0, 50.0});  // on the line of slot 0
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        // Deleting changes the state from 48 to 49 and leaves the ends and the text in the slot.
        expect_slot(0, 0, 49, {300, 50, 100, 50}, "20' 0\"");
        EXPECT_EQ(rec_what(newest()), 3);
        // The file between the two commands: the first Undo must return to this one, the second to
        // before.
        after = file_bytes(dimen_path());
        dimen_unittype = 1;
        dlg_answer.type = "TEN FEET";
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        pl_post_message(hwnd_main, WM_COMMAND, 6504, 0);
    });
    s.push_back([] { click(pnt{380.0, 170.0}); });  // slot 2, 10 ft long
    s.push_back([] {
        EXPECT_EQ(dlg_answer.shown, "10.0000 ft");
        EXPECT_EQ(dlg_answer.text_shown, "10' 0\"");
        expect_slot(2, 0, 48, {380, 220, 380, 120}, "TEN FEET");
        ASSERT_EQ(undo_count, 2);
        EXPECT_EQ(rec_what(newest()), 4);
        // The change's record holds the old text and the new.
        DIMREC old, cur;
        // The offsets are fixed by the layout undo_annot_encode writes, the two records standing
        // 588 - 524 = 64 bytes apart. A change to that layout has to be followed here.
        dimrec_decode(newest()->rec + 524, &old);
        dimrec_decode(newest()->rec + 588, &cur);
        EXPECT_STREQ(old.text, "10' 0\"");
        EXPECT_STREQ(cur.text, "TEN FEET");
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), after);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] { EXPECT_EQ(file_bytes(dimen_path()), before); });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(DimenRun, NoMemoryForTheStateAndAFailedWriteChangeNothing)
{
    dlg_answer = DimenAnswer();
    static std::string before, projdir;
    // How the file was made read-only: 0 not at all, 1 by a remount, 2 by its mode bits. It is
    // static and so keeps its value if the test is repeated in one process, hence the reset below.
    static int mounted;
    mounted = 0;
    STEPS s = dimen_setup("dimen-fail", triangle);
    s.push_back([] {
        parse_repeatcmds(std::string(REPEAT_COUNT, '0').c_str());
        dimen_fixture();
        before = file_bytes(dimen_path());
        // With 0 left, allocating the mode's state fails before a point is asked for; the next
        // step sets -1 to lift the limit again.
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 6500, 0);
    });
    s.push_back([] {
        mode_allocs_left = -1;
        EXPECT_EQ(dimen_messages(), std::vector<std::string>{"ERROR(mp_adddimen): Could not allocate memory!"});
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(file_bytes(dimen_path()), before);
        // Cleared here so that the check at the end of the test sees just the message of the
        // failed write.
        td_msgbox_clear();
        centre_on(pnt{3.0, 20.0});
        pl_post_message(hwnd_main, WM_COMMAND, 6500, 0);
    });
    s.push_back([] { click(pnt{0.0, 0.0}); });
    s.push_back([] {
        td_dialog_queue_answer("DimenDlg", answer_dimen);
        click(pnt{10.0, 5.0});
    });
    s.push_back([] {
        std::string path = dimen_path();
        projdir = path.substr(0, path.rfind('/'));
        // Root may write whatever the mode bits say, so chmod would have no effect there and a
        // read-only remount is used instead.
        if (geteuid() != 0)
            mounted = chmod(path.c_str(), 0444) == 0 ? 2 : 0;
        else
            mounted = wf_remount_readonly(path) ? 1 : 0;
        // Without write protection the click would store a dimension, so the positioning is
        // abandoned and the test is reported as skipped after the run.
        if (!mounted) {
            td_right_click(hwnd_main, 10, 10);
            return;
        }
        click_px(centre_on(pnt{3.0, 20.0}));
    });
    s.push_back([] {
        // Undone in the way it was done, and before the checks, so that write access is back even
        // if one of them fails.
        if (mounted == 1) wf_unmount(dimen_path());
        if (mounted == 2) chmod(dimen_path().c_str(), 0644);
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(undo_count, 0);
        EXPECT_EQ(file_bytes(dimen_path()), before);
    });
    EXPECT_EQ(dimen_run(s), 0);
    mode_allocs_left = -1;
    // GTEST_SKIP returns from the function it stands in, so it belongs in the test's body and not
    // in a step.
    if (!mounted) GTEST_SKIP() << "the annotation file could not be made read-only";
    ASSERT_EQ(dimen_messages().size(), 1u) << ::testing::PrintToString(dimen_messages());
    // Only the start of the message is compared: rfind with position 0 finds the text at the very
    // beginning or not at all.
    EXPECT_EQ(dimen_messages()[0].rfind("ERROR(d_open): ", 0), 0u) << dimen_messages()[0];
}

namespace {

// A note or arrow change recorded as its command will: the file before,
// rec written, the file after, and the step of kind 7.
void record_change(DIMREC rec, int slot, int what)
{
    UNDO_ANNOT u{};
    // Has to come before the record is put, and the second snapshot after d_cls, or the two would
    // not show the file on either side of the change. A failed ASSERT leaves this function only;
    // the calling step goes on.
    ASSERT_EQ(snap_dimenfile(u.before), 1);
    ASSERT_GE(d_open(), 0);
    ASSERT_EQ(d_put_rec(slot, &rec), 0);
    d_cls();
    ASSERT_EQ(snap_dimenfile(u.after), 1);
    u.what = what;
    dimrec_encode(&rec, u.oldrec);
    dimrec_encode(&rec, u.newrec);
    unsigned char buf[UNDO_ANNOT_SIZE];
    undo_annot_encode(&u, buf);
    ASSERT_EQ(addto_undo(7, buf, UNDO_ANNOT_SIZE), 1);
}

}  // namespace

TEST(DimenRun, UndoOfNotesAndArrowsRestoresTheFileAndShowsTheirLayer)
{
    // The file's three states in order. Undo goes from added to deleted to start, Redo the same
    // way back.
    static std::string start, deleted, added;
    STEPS s = dimen_setup("dimen-notes", [] {});
    s.push_back([] {
        dimen_fixture();
        start = file_bytes(dimen_path());
        DIMREC note{};
        ASSERT_GE(d_open(), 0);
        ASSERT_EQ(d_get_rec(3, &note), DIMREC_SIZE);
        d_cls();
        // The note is read from slot 3 and put back there with its state changed alone, as a
        // deletion leaves it; the code for this is 6.
        note.state = DIM_DELETED;
        record_change(note, 3, 6);
        deleted = file_bytes(dimen_path());
        DIMREC arrow{};
        arrow.kind = ANNOT_ARROW;
        arrow.state = DIM_LIVE;
        arrow.x1 = 400, arrow.y1 = 300, arrow.x2 = 450, arrow.y2 = 350;
        // Slot 5 receives the new arrow, and code 8 is what undo_label turns into "Add Arrow"
        // below.
        record_change(arrow, 5, 8);
        added = file_bytes(dimen_path());
        char label[128];
        undo_label(7, undo_newest->rec, undo_newest->len, 1, label);
        EXPECT_STREQ(label, "&Undo: Add Arrow");
        // Both layers are off, so each Undo has to show its own: the arrow's leaves show_notes at
        // 0, and the note's then sets it to 1.
        show_notes = show_arrows = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), deleted);
        EXPECT_EQ(show_arrows, 1);
        EXPECT_EQ(show_notes, 0);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), start);
        EXPECT_EQ(show_notes, 1);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), deleted);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    s.push_back([] { EXPECT_EQ(file_bytes(dimen_path()), added); });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}
