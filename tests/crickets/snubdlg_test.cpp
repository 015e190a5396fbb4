// SnubDlg and the start step of the snub-nosed commands, run in the real
// program: the last orientation and offset carry over between kinds, the
// state gets the orientation turned by the working angle, the first step,
// the Cricket Diagram's kind and the prompt.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/crikhelp.h"
#include "crickets/snubdlg.h"
#include "crickets/snubstate.h"
#include "model/workangle.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// What the dialog showed, and how it is answered.
struct Answer {
    int orient = 0;           // button to choose, 0 none
    // Null leaves the offset field as the dialog filled it, so OK then accepts the carried-over
    // value.
    const char *offset = nullptr;
    int button = 104;         // 104 OK, 105 Cancel, 2 Esc
    std::string caption, shown_offset;
    // 0 means that none of the three buttons was checked or had the focus.
    int checked = 0, focus = 0;
};

// Dialog callback that does all its work on step 0: it first records caption, checked button,
// focus and offset in the Answer behind ctx, then enters the planned answer. Reading has to come
// first, since pressing a button or setting the text would hide what the dialog had carried over.
int answer(HWND dlg, int step, void *ctx)
{
    Answer *a = static_cast<Answer *>(ctx);
    if (step > 0) return 0;
    char buf[80] = "";
    pl_get_window_text(dlg, buf, sizeof buf);
    a->caption = buf;
    for (int id = 100; id <= 102; id++)
        if (pl_is_dlg_button_checked(dlg, id)) a->checked = id;
    for (int id = 100; id <= 102; id++)
        if (pl_get_focus() == pl_get_dlg_item(dlg, id)) a->focus = id;
    a->shown_offset = td_dlg_text(dlg, 103);
    if (a->orient) td_dlg_press(dlg, a->orient);
    if (a->offset) pl_set_dlg_item_text(dlg, 103, a->offset);
    // Esc is sent as a key and not as a button press, so the dialog's keyboard way out is tested
    // apart from its Cancel button.
    if (a->button == 2) {
        td_key(VK_ESCAPE);
        return 1;
    }
    td_dlg_press(dlg, a->button);
    return 0;
}

}  // namespace

// The runs form one chain: each dialog opens with what the last accepted run left, so adding,
// removing or reordering a run changes what later ones must show. The first two checks also need a
// process in which no dialog has been accepted before.
TEST(SnubDlg, RemembersTheLastAnswerAndStartsTheCommand)
{
    ASSERT_EQ(snubdlg_orient, 100);  // as the program starts
    ASSERT_EQ(snubdlg_offset, 0.0);
    std::string dir = test_tempdir("snubdlg");
    const int units = 10;
    // The starting values differ from every expected result, so a value that was not copied back
    // shows up. The angle starts at -2 because -1 is a real outcome, seen in run 5.
    struct Run {
        int kind;
        Answer a;
        int result = -1, step = -1;
        double angle = -2, offset = -2;
        std::string prompt;
        char diagram = 0;
        double rotation = -1;
    };
    // Sized once and not grown afterwards: the queued answers and the step closures keep
    // references to its elements.
    std::vector<Run> runs(9);
    // Runs one start command and copies its outcome into r. The answer must be queued before the
    // command is called, because the dialog is opened and answered inside that call.
    auto start = [&](Run &r) {
        td_dialog_queue_answer("SnubDlg", answer, &r.a);
        SNUB2REC two = {};
        SNUB1REC one = {};
        // A step of -1 shows whether a cancelled start left the state alone; zeroing alone would
        // look like step 0 of an accepted one.
        two.step = one.step = -1;
        // Cleared so that the prompt of the run before cannot satisfy this run's check.
        prompt_set("");
        switch (r.kind) {
        case 0: r.result = acfullsnub_start(hwnd_main, &two); break;
        case 1: r.result = aclongsnub_start(hwnd_main, &two); break;
        case 2: r.result = acwidesnub_start(hwnd_main, &one); break;
        default: r.result = acqtrsnub_start(hwnd_main, &one); break;
        }
        r.step = r.kind < 2 ? two.step : one.step;
        r.angle = r.kind < 2 ? two.angle : one.angle;
        r.offset = r.kind < 2 ? two.offset : one.offset;
        // The prompt and the diagram are globals which the next run overwrites, so they are copied
        // at once.
        r.prompt = prompt_text;
        r.diagram = crikhelp_kind;
        r.rotation = crikhelp_rotation;
    };
    // first use; Vertical 1.5; offered again to another kind; 2.125; Cancel;
    // Esc; 3.0 and Angle; text that is no number; Horizontal
    runs[0].kind = 0, runs[0].a.orient = 0;
    runs[1].kind = 2, runs[1].a.orient = 101, runs[1].a.offset = "1.5";
    runs[2].kind = 1, runs[2].a.offset = "2.125";
    // Runs 3 and 4 enter Horizontal and 9 before leaving; run 5 must still show Vertical and
    // 2.125, which proves that the entries were dropped.
    runs[3].kind = 3, runs[3].a.orient = 100, runs[3].a.offset = "9", runs[3].a.button = 105;
    runs[4].kind = 3, runs[4].a.orient = 100, runs[4].a.offset = "9", runs[4].a.button = 2;
    runs[5].kind = 3, runs[5].a.orient = 102, runs[5].a.offset = "3.0";
    runs[6].kind = 2, runs[6].a.orient = 100, runs[6].a.offset = "abc";
    runs[7].kind = 0, runs[7].a.offset = "-2";
    runs[8].kind = 1, runs[8].a.orient = 101;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] {
        dpsqr = units;
        working_angle = 30.0;
    });
    // Since r is a reference, each closure is bound to its own element of runs and not to a shared
    // loop variable.
    for (Run &r : runs) steps.push_back([&] { start(r); });
    ASSERT_EQ(run_plnr(dir, steps), 0);

    const char *captions[] = {"Add Full Snub Nosed Cricket", "Add Long Snub Nosed Cricket",
                              "Add Wide Snub Nosed Cricket", "Add Quarter Snub Nosed Cricket"};
    const char letters[] = {'S', 'X', 'Y', 'Z'};
    for (size_t i = 0; i < runs.size(); i++) EXPECT_EQ(runs[i].a.caption, captions[runs[i].kind]) << i;
    // first use: Horizontal and 0, focus on the chosen button
    EXPECT_EQ(runs[0].a.checked, 100);
    EXPECT_EQ(runs[0].a.focus, 100);
    EXPECT_EQ(runs[0].a.shown_offset, "0");
    EXPECT_EQ(runs[0].result, 1);
    EXPECT_EQ(runs[0].step, 0);
    EXPECT_NEAR(runs[0].angle, 30.0, 1e-9);
    EXPECT_EQ(runs[0].prompt, "SELECT FIRST DRAIN (F2 to walk thru list)");
    EXPECT_EQ(runs[0].diagram, 'S');
    EXPECT_NEAR(runs[0].rotation, 30.0, 1e-9);
    // Vertical follows the working angle; the offset in drawing units
    EXPECT_NEAR(runs[1].angle, 120.0, 1e-9);
    // 1.5 ft at 10 units a foot gives 15, and Vertical adds 90 to the working angle of 30.
    EXPECT_NEAR(runs[1].offset, 15.0, 1e-9);
    EXPECT_EQ(runs[1].prompt, "SELECT DRAIN (F2 to walk thru list)");
    EXPECT_EQ(runs[1].diagram, 'Y');
    // carried over to the next kind
    EXPECT_EQ(runs[2].a.checked, 101);
    EXPECT_EQ(runs[2].a.focus, 101);
    EXPECT_EQ(runs[2].a.shown_offset, "1.5");
    EXPECT_EQ(runs[2].diagram, 'X');
    // Cancel and Esc: 0, the last values kept
    for (int i : {3, 4}) {
        EXPECT_EQ(runs[i].result, 0) << i;
        EXPECT_EQ(runs[i].step, -1) << i;
        EXPECT_EQ(runs[i].a.shown_offset, "2.125") << i;
    }
    // Angle: step 5, its prompt, the diagram unrotated
    EXPECT_EQ(runs[5].a.checked, 101);
    EXPECT_EQ(runs[5].a.shown_offset, "2.125");
    EXPECT_EQ(runs[5].result, 1);
    EXPECT_EQ(runs[5].step, 5);
    EXPECT_EQ(runs[5].angle, -1.0);
    EXPECT_EQ(runs[5].prompt, "ENTER FIRST POINT OF ANGLE LINE     A (Angle)");
    EXPECT_EQ(runs[5].diagram, 'Z');
    EXPECT_EQ(runs[5].rotation, 0.0);
    EXPECT_EQ(runs[6].a.checked, 102);
    // The typed 3.0 comes back as 3: the number is remembered, not the text.
    EXPECT_EQ(runs[6].a.shown_offset, "3");
    EXPECT_EQ(runs[6].prompt, "SELECT DRAIN (F2 to walk thru list)");
    // no number reads 0; any sign is taken
    EXPECT_EQ(runs[7].a.shown_offset, "0");
    EXPECT_EQ(runs[7].a.checked, 100);
    EXPECT_NEAR(runs[7].offset, -20.0, 1e-9);
    EXPECT_EQ(runs[8].a.shown_offset, "-2");
    EXPECT_NEAR(runs[8].angle, 120.0, 1e-9);
    // Run 8 chose Vertical and left the offset alone, so -2 from run 7 remains, kept in feet and
    // not as the -20 units of the state.
    EXPECT_EQ(snubdlg_orient, 101);
    EXPECT_EQ(snubdlg_offset, -2.0);
    // Only accepted runs at step 0 are compared here. Kind 3 has none, so its letter Z is checked
    // with run 5 above.
    for (Run &r : runs)
        if (r.result == 1 && r.step == 0) {
            EXPECT_EQ(r.diagram, letters[r.kind]);
        }
}

TEST(SnubDlg, ControlsWhereTheTemplateSaysInDialogUnits)
{
    std::string dir = test_tempdir("snubdlg-layout");
    struct Ctl {
        int id, x, y, cx, cy;
    };
    // Results are compared by index, so the order here must match the id list in the callback and
    // the expected texts at the end.
    const Ctl table[] = {{100, 55, 26, 61, 10}, {101, 55, 40, 60, 10}, {102, 55, 54, 46, 10},
                         {103, 85, 82, 50, 12}, {500, 137, 86, 12, 8},  {104, 28, 114, 40, 14},
                         {105, 96, 114, 40, 14}};
    struct Read {
        RECT client = {};
        std::vector<RECT> rects;
        std::vector<std::string> texts;
    } got;
    auto read = [](HWND dlg, int step, void *ctx) -> int {
        if (step > 0) return 0;
        Read *g = static_cast<Read *>(ctx);
        pl_get_client_rect(dlg, &g->client);
        for (int id : {100, 101, 102, 103, 500, 104, 105}) {
            RECT r = {};
            HWND ctl = pl_get_dlg_item(dlg, id);
            pl_get_window_rect(ctl, &r);
            // Window rectangles are in screen coordinates. Only the top left corner is converted;
            // right and bottom are rebuilt from the width and height.
            POINT o{r.left, r.top};
            pl_screen_to_client(dlg, &o);
            g->rects.push_back({o.x, o.y, o.x + r.right - r.left, o.y + r.bottom - r.top});
            g->texts.push_back(td_dlg_text(dlg, id));
        }
        td_dlg_press(dlg, 105);
        return 0;
    };
    ASSERT_EQ(run_plnr(dir, {[&] {
                  td_dialog_queue_answer("SnubDlg", read, &got);
                  pl_dialog_box("SnubDlg", hwnd_main, SnubDlgProc, 7);
              }}),
              0);
    int bx, by;
    pl_dialog_base_units("MS Sans Serif", 8, &bx, &by);
    // the whole 165 x 145 less the frame
    EXPECT_GT(got.client.right, 150 * bx / 4);
    EXPECT_GT(got.client.bottom, 135 * by / 8);
    ASSERT_EQ(got.rects.size(), 7u);
    for (size_t i = 0; i < 7; i++) {
        const Ctl &c = table[i];
        // Horizontal units are quarters and vertical ones eighths of the base units, rounded down:
        // with a base width of 6, x = 55 gives 330 / 4 = 82.
        EXPECT_EQ(got.rects[i].left, c.x * bx / 4) << c.id;
        EXPECT_EQ(got.rects[i].top, c.y * by / 8) << c.id;
        EXPECT_EQ(got.rects[i].right - got.rects[i].left, c.cx * bx / 4) << c.id;
        EXPECT_EQ(got.rects[i].bottom - got.rects[i].top, c.cy * by / 8) << c.id;
    }
    // The offset field is compared with itself, because its text depends on what an earlier dialog
    // in the process accepted.
    const std::vector<std::string> texts = {"Horizontal", "Vertical", "Angle", got.texts[3], "ft", "OK", "Cancel"};
    EXPECT_EQ(got.texts, texts);
}
