// Auto Dimension driven through the program's loop: its dialog, the
// dimensions it writes (read by the independent reader), the confirmation
// strip, and its one undo step.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "import/opendlg.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/section.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/view/annot_support.h"
#include "tests/view/dimen_support.h"
#include "view/dimen.h"

namespace {


// The corners go round the outline in order and the first is not repeated at the end, so the last
// edge, from (x1, y2) back to (x1, y1), is implied. rect(1000, 1000, 1100, 1060) is 100 wide and
// 60 high.
std::vector<pnt> rect(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}; }

// Gives an empty string when ret_sect does not find the name. The callers hand the result straight
// to sectfix_enter, so a section must have been added under that name first.
std::string find_file(const char *name)
{
    SECREC r;
    return ret_sect(name, &r) ? r.file : "";
}

// A project with the rectangle A (100 by 60 ft), the interior B inside it
// and C without outline records; build() may add more. A is current.
STEPS setup(const char *tag, std::function<void()> build = [] {})
{
    // build is copied into the lambda, which therefore does not depend on setup's own parameter
    // still being alive when it runs.
    return dimen_setup(tag, [build] {
        // These settings are globals that another test may have changed. The dialog is expected to
        // open with "2" because of this offset. autodimen_type is not set here; a test that
        // depends on it sets it itself.
        autodimen_offset = 2.0;
        autodimen_skiparcs = 0;
        autodimen_prompt = 0;
        td_dialog_queue_answer("RoofListDlg", [](HWND dlg, int, void *) {
            td_dlg_press(dlg, 101);
            return 0;
        });
        sectfix_addsection("C", '0', {});
        sectfix_addsection("A", '0', rect(1000, 1000, 1100, 1060));
        sectfix_addsection("B", '2', rect(1020, 1020, 1040, 1040));
        build();
        // Entered last, after build(), so that sections added there cannot change which one is
        // current.
        sectfix_enter(find_file("A").c_str());
    });
}




// Serves both as an expected dimension and as one read back. text holds plain characters, already
// turned back from the dump's hex.
struct Dim {
    double x1, y1, x2, y2;
    std::string text;
};

// Takes two hex digits per character and stops at the first zero byte, so what follows the
// terminator in a fixed field is dropped: "313000" gives "10". A single digit left over at the end
// is ignored.
std::string unhex(const std::string &h)
{
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2) {
        char c = (char)std::stoi(h.substr(i, 2), nullptr, 16);
        if (!c) break;
        out += c;
    }
    return out;
}

// The live dimensions as the independent reader sees them.
std::vector<Dim> live_dims()
{
    std::vector<Dim> out;
    std::istringstream in(dimen_dump());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        int slot, kind, state, index;
        std::string reserved, text;
        Dim d;
        // A line must yield all ten fields; one that falls short, also for want of a text, is
        // passed over without failing the test.
        if (!(l >> slot >> kind >> state >> index >> reserved >> d.x1 >> d.y1 >> d.x2 >> d.y2 >> text)) continue;
        // State 48 marks a live record. A deleted one keeps its slot and its data with state 49,
        // so without this test it would be counted too.
        if (kind != 0 || state != 48) continue;
        d.text = unhex(text);
        out.push_back(d);
    }
    return out;
}

// Each wanted dimension is there once (ends in order, within a
// millionth), and nothing else.
void expect_dims(std::vector<Dim> want)
{
    // The wanted list must not hold the same dimension twice: both copies would then match each of
    // the two found, and the count of 1 would fail.
    std::vector<Dim> got = live_dims();
    EXPECT_EQ(got.size(), want.size());
    for (const Dim &w : want) {
        int found = 0;
        for (const Dim &g : got)
            if (std::fabs(g.x1 - w.x1) < 1e-6 && std::fabs(g.y1 - w.y1) < 1e-6 && std::fabs(g.x2 - w.x2) < 1e-6 &&
                std::fabs(g.y2 - w.y2) < 1e-6 && g.text == w.text)
                found++;
        EXPECT_EQ(found, 1) << w.x1 << "," << w.y1 << " " << w.x2 << "," << w.y2 << " " << w.text;
    }
}

// Each line lies the offset of 2 ft outside A: y = 1000 - 2 = 998 and 1060 + 2 = 1062, x = 1100 +
// 2 = 1102 and 1000 - 2 = 998. The ends run from the larger coordinate to the smaller, and
// expect_dims compares them in that order.
const std::vector<Dim> A_OUTSIDE = {{1100, 998, 1000, 998, "100' 0\""},
                                    {1100, 1062, 1000, 1062, "100' 0\""},
                                    {1102, 1060, 1102, 1000, "60' 0\""},
                                    {998, 1060, 998, 1000, "60' 0\""}};

// The dialog's answer: the scope button, the offset, skip arcs and confirm.
struct DlgAnswer {
    // The scope buttons are 100 to 103, and the run stores the pressed one in autodimen_type
    // counted from 100: button 103 is stored as 3.
    int scope = 100;
    const char *offset = "2";
    int skip = 0, confirm = 0, cancel = 0;
    // what it showed
    int enabled[4] = {0, 0, 0, 0};
    // Stays -1 if none of the four scope buttons is checked when the dialog opens.
    int checked = -1;
    std::string offset_shown;
} dlg;

// Records what the dialog shows before it presses anything, since the presses below change the
// same controls. Input and findings both go through the global dlg, which the next step of the
// test reads.
int answer_dlg(HWND d, int, void *)
{
    for (int i = 0; i < 4; i++) {
        dlg.enabled[i] = pl_is_window_enabled(td_dlg_item(d, 100 + i));
        if (pl_is_dlg_button_checked(d, 100 + i) == BST_CHECKED) dlg.checked = 100 + i;
    }
    dlg.offset_shown = td_dlg_text(d, 104);
    if (dlg.cancel) {
        td_dlg_press(d, 108);
        return 0;
    }
    td_dlg_press(d, dlg.scope);
    pl_set_dlg_item_text(d, 104, dlg.offset);
    // A press toggles a check box, so it is pressed only when its present state differs from the
    // wanted one. With skip = 1 and the box already checked, a press would clear it.
    if ((pl_is_dlg_button_checked(d, 109) == BST_CHECKED) != (dlg.skip == 1)) td_dlg_press(d, 109);
    if ((pl_is_dlg_button_checked(d, 106) == BST_CHECKED) != (dlg.confirm == 1)) td_dlg_press(d, 106);
    td_dlg_press(d, 107);
    return 0;
}

// Assigning dlg also clears what an earlier run recorded. The command is posted, not called, so
// the dialog comes up after the current step has returned; results belong in the next step.
void start(DlgAnswer a)
{
    dlg = a;
    td_dialog_queue_answer("AutoDimenDlg", answer_dlg);
    pl_post_message(hwnd_main, WM_COMMAND, 6505, 0);
}

// Strip answers in order: a button index, or -1 for Esc.
std::vector<int> strip_answers;
// Index of the next answer, and so also the number of strips answered since queue_strips.
size_t strip_next;
std::vector<std::string> strip_labels;

int answer_strip(HWND d, int step, void *)
{
    // The first call, step 0, does all the work and returns 1; the call that follows has nothing
    // left to do and ends the answer with 0.
    if (step > 0) return 0;
    strip_labels.push_back(td_dlg_text(d, STRIP_LABEL));
    // Past the end of the list the first button is pressed, while strip_next goes on counting.
    int a = strip_next < strip_answers.size() ? strip_answers[strip_next] : 0;
    strip_next++;
    if (a < 0)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(d, STRIP_BUTTON + a);
    return 1;
}

// Queues one driver answer per entry, so the list should be as long as the number of strips
// expected. Call it before start(), as the strips come up while the command runs.
void queue_strips(std::vector<int> answers)
{
    strip_answers = answers;
    strip_next = 0;
    strip_labels.clear();
    for (size_t i = 0; i < answers.size(); i++) td_dialog_queue_answer("CMDLINEDLG", answer_strip);
}

}  // namespace

TEST(AutoDimenRun, RectangleGetsFourDimensionsOutsideAndOneUndoStep)
{
    // Static, because the steps capture nothing and yet have to pass these values on to one
    // another.
    static std::string before, after, current;
    STEPS s = setup("autodim-rect");
    s.push_back([] {
        dimen_fixture();
        // Read after the fixture has written its records, so Undo has to bring back the fixture's
        // file and not an empty one.
        before = file_bytes(dimen_path());
        current = cur_section;
        // Switched off first, so that the 1 expected in the next step can come only from the
        // command.
        show_dimensions = 0;
        start(DlgAnswer{});
    });
    s.push_back([] {
        EXPECT_EQ(dlg.checked, 102);  // the setting's default: all regular sections
        EXPECT_EQ(dlg.offset_shown, "2");
        EXPECT_EQ(autodimen_type, 0);
        EXPECT_EQ(cur_section, current);
        EXPECT_EQ(show_dimensions, 1);
        std::vector<Dim> want = A_OUTSIDE;
        want.push_back({300, 50, 100, 50, "20' 0\""});  // the fixture's two
        want.push_back({380, 220, 380, 120, "10' 0\""});
        expect_dims(want);
        // Four dimensions were written but one step is expected. It is an ASSERT because
        // undo_newest is read next; a failure leaves this step alone, and the Undo below is then
        // not posted.
        ASSERT_EQ(undo_count, 1);
        EXPECT_EQ(undo_newest->kind, 39);
        EXPECT_EQ(undo_newest->len, UNDO_AUTODIMEN_SIZE);
        after = file_bytes(dimen_path());
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), before);
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    s.push_back([] { EXPECT_EQ(file_bytes(dimen_path()), after); });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(AutoDimenRun, RootCurrentOffersOnlyTheWholeProjectAndRegularSectionsSkipInteriors)
{
    static std::string current;
    STEPS s = setup("autodim-root");
    s.push_back([] {
        sectfix_enter("FILE00");
        current = cur_section;
        // Asks for a scope that cannot be used while "FILE00" is current, so the dialog has to
        // check button 102 in its place.
        autodimen_type = 0;
        DlgAnswer a;
        a.scope = 102;
        start(a);
    });
    s.push_back([] {
        EXPECT_EQ(dlg.enabled[0], 0);
        EXPECT_EQ(dlg.enabled[1], 0);
        EXPECT_EQ(dlg.enabled[2], 1);
        EXPECT_EQ(dlg.checked, 102);
        EXPECT_EQ(cur_section, current);
        expect_dims(A_OUTSIDE);  // not B inside it, and C has no outline
        DlgAnswer a;
        a.scope = 103;
        start(a);
    });
    s.push_back([] {
        EXPECT_EQ(autodimen_type, 3);
        std::vector<Dim> want = A_OUTSIDE;
        // and again A, and now B's four, 2 ft outside B (inside A)
        for (const Dim &d : A_OUTSIDE) want.push_back(d);
        for (Dim d : std::vector<Dim>{{1040, 1018, 1020, 1018, "20' 0\""},
                                      {1040, 1042, 1020, 1042, "20' 0\""},
                                      {1042, 1040, 1042, 1020, "20' 0\""},
                                      {1018, 1040, 1018, 1020, "20' 0\""}})
            want.push_back(d);
        // Only the counts are compared: 4 from the first run, 4 more for A and 4 for B make 12.
        // expect_dims would not do here, as it would find each of A's dimensions twice.
        std::vector<Dim> got = live_dims();
        EXPECT_EQ(got.size(), want.size());
        EXPECT_EQ(undo_count, 2);
        // Cancel changes nothing.
        DlgAnswer c;
        c.cancel = 1;
        start(c);
    });
    s.push_back([] {
        EXPECT_EQ(undo_count, 2);
        EXPECT_EQ(autodimen_type, 3);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

namespace {

// D: a 100 ft arc edge (a half circle) from (2000, 1000) to (2100, 1000),
// then three straight edges; E the same with a flat arc.
pnt flat_centre;

// Handed to setup as its build function, so D and E exist before A is made current. In an outline
// an arc stands as the pair {-2.0, 3.0} and then its centre, between the arc's two ends.
void arcs()
{
    sectfix_addsection("D", '0', {{2000, 1000}, {-2.0, 3.0}, {2050, 1000}, {2100, 1000}, {2100, 1100}, {2000, 1100}});
    // The centre on the side the apex direction points away from, far off:
    // the apex then lies within the pick tolerance of the chord.
    pnt p = {3000, 1000}, e = {3100, 1000}, mid = {3050, 1000};
    // Tries a centre 100000 to either side of the chord. The radius is about 100000.0125, so on
    // one side the apex falls some 0.0125 from the chord's middle and on the other about 200000
    // away; the first is kept.
    for (double dy : {100000.0, -100000.0}) {
        pnt k = {3050, 1000 + dy}, t;
        ma_polarpnt(&t, &k, ma_dist(&p, &k), ma_angle(&p, &e) + 90.0);
        if (ma_dist(&t, &mid) < 0.5) flat_centre = k;
    }
    sectfix_addsection("E", '0', {{3000, 1000}, {-2.0, 3.0}, flat_centre, {3100, 1000}, {3100, 1100}, {3000, 1100}});
}

// Sorted, so that the comparison does not depend on the order in which the dimensions were
// written.
std::vector<std::string> texts()
{
    std::vector<std::string> out;
    for (const Dim &d : live_dims()) out.push_back(d.text);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(AutoDimenRun, ArcsGiveRiseAndChordFlatArcsTheChordAndSkipArcsNone)
{
    STEPS s = setup("autodim-arcs", arcs);
    s.push_back([] {
        // flat_centre starts as zero and stays so if neither side qualified, in which case E's
        // outline would be meaningless.
        ASSERT_NE(flat_centre.y, 0.0);
        sectfix_enter(find_file("D").c_str());
        start(DlgAnswer{});
    });
    s.push_back([] {
        // D's chord and its three straight edges are 100 ft each, and the half circle of radius 50
        // rises 50 ft.
        EXPECT_EQ(texts(), (std::vector<std::string>{"100' 0\"", "100' 0\"", "100' 0\"", "100' 0\"", "50' 0\""}));
        sectfix_enter(find_file("E").c_str());
        start(DlgAnswer{});
    });
    s.push_back([] {
        EXPECT_EQ(live_dims().size(), 5u + 4u);  // the chord and three edges
        DlgAnswer a;
        a.skip = 1;
        sectfix_enter(find_file("D").c_str());
        start(a);
    });
    s.push_back([] {
        // Skipping arcs leaves out both chord and rise, so D adds its three straight edges to the
        // nine already there.
        EXPECT_EQ(live_dims().size(), 9u + 3u);
        EXPECT_EQ(undo_count, 3);
    });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(AutoDimenRun, OtherSideGoesInsideAndACancelKeepsWhatWasWrittenForOneUndo)
{
    static std::string before;
    STEPS s = setup("autodim-confirm");
    s.push_back([] {
        dimen_fixture();
        before = file_bytes(dimen_path());
        // Button 2 moves a line to the other side of its edge: the one at y = 998 goes to 1000 + 2
        // = 1002. One answer is queued for each of A's four edges.
        queue_strips({2, 2, 2, 2});
        DlgAnswer a;
        a.confirm = 1;
        start(a);
    });
    s.push_back([] {
        EXPECT_EQ(strip_labels, std::vector<std::string>(4, "AUTO DIMENSION:"));
        std::vector<Dim> want = {{1100, 1002, 1000, 1002, "100' 0\""},
                                 {1100, 1058, 1000, 1058, "100' 0\""},
                                 {1098, 1060, 1098, 1000, "60' 0\""},
                                 {1002, 1060, 1002, 1000, "60' 0\""},
                                 {300, 50, 100, 50, "20' 0\""},
                                 {380, 220, 380, 120, "10' 0\""}};
        expect_dims(want);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] {
        EXPECT_EQ(file_bytes(dimen_path()), before);
        // OK, Skip, then Esc: one written.
        queue_strips({0, 1, -1});
        DlgAnswer a;
        a.confirm = 1;
        start(a);
    });
    s.push_back([] {
        // Esc on the third strip ends the run, so the fourth edge is not asked about. The
        // fixture's two dimensions and the one accepted make three.
        EXPECT_EQ(strip_next, 3u);
        EXPECT_EQ(live_dims().size(), 3u);
        ASSERT_EQ(undo_newest->kind, 39);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    s.push_back([] { EXPECT_EQ(file_bytes(dimen_path()), before); });
    EXPECT_EQ(dimen_run(s), 0);
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{});
}

TEST(AutoDimenRun, NoMemoryForThePointsChangesNothing)
{
    static std::string before;
    STEPS s = setup("autodim-nomem");
    s.push_back([] {
        dimen_fixture();
        before = file_bytes(dimen_path());
        // With 0 left, the command's first allocation fails; -1 lifts the limit.
        autodimen_allocs_left = 0;
        start(DlgAnswer{});
    });
    s.push_back([] {
        autodimen_allocs_left = -1;
        EXPECT_EQ(file_bytes(dimen_path()), before);
        EXPECT_EQ(undo_count, 0);
    });
    EXPECT_EQ(dimen_run(s), 0);
    // Set again after the run, in case the step above was not reached; later tests share this
    // global.
    autodimen_allocs_left = -1;
    EXPECT_EQ(dimen_messages(), std::vector<std::string>{"ERROR(auto_dimension_currentsection): Could not allocate memory!"});
}
