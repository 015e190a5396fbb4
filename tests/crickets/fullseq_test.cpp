// Add Sequence of Full Crickets through the real main window and loop:
// drains placed by the drain command, the cricket-width strip answered key
// by key, the crickets read back from the section's file and the one undo
// step of the walk.
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/crickets/crikrun_support.h"
#include "tests/support/backstore.h"
#include "tests/support/sectfixture.h"
#include "view/transform.h"

namespace {

// The width strip: each step presses a key in the box, after noting what
// the box shows.
struct WidthRun {
    std::vector<std::string> steps;  // "enter", "tab", "g", "esc", "type:X", "chars"
    std::vector<std::string> shown;  // box text before each step
    std::vector<int> whole;          // 1 when the whole text was selected
    std::string label, hint;
    RECT labelr{}, editr{}, unitr{}, hintr{};
    std::function<void(int step)> at_step;  // looks at the proposal before each key
};

// Gives a control's rectangle in the client coordinates of the dialog, so the layout checks hold
// wherever the strip stands on the screen. A control that isn't found gives an all-zero rectangle,
// which then fails the position and width checks instead of stopping the run.
RECT ctl_rect(HWND dlg, int id)
{
    RECT r{};
    HWND c = pl_get_dlg_item(dlg, id);
    if (!c) return r;
    pl_get_window_rect(c, &r);
    // The window rectangle is in screen coordinates, and the conversion works on single points, so
    // the two corners go through it one at a time and are put together again.
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    pl_screen_to_client(dlg, &a);
    pl_screen_to_client(dlg, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

int width(const RECT &r) { return r.right - r.left; }

// Answers the strip for the dialog driver, one scripted key per call. The step count runs on over
// the whole walk and doesn't start again with each pair, because one strip serves all pairs. It
// returns 1 after pressing a key and 0 once the script is used up.
int width_answer(HWND dlg, int step, void *ctx)
{
    WidthRun *w = (WidthRun *)ctx;
    // The labels and the layout are read once, on the first call, before a key can change or close
    // the strip.
    if (step == 0) {
        w->label = td_dlg_text(dlg, STRIP_LABEL);
        w->hint = td_dlg_text(dlg, STRIP_LABEL2);
        w->labelr = ctl_rect(dlg, STRIP_LABEL);
        w->editr = ctl_rect(dlg, STRIP_EDIT);
        w->unitr = ctl_rect(dlg, STRIP_UNIT);
        w->hintr = ctl_rect(dlg, STRIP_LABEL2);
    }
    // Returning before anything is noted keeps shown to one entry per scripted step that was
    // really reached. The tests count on this: a strip that closes early leaves shown shorter than
    // steps.
    if (step >= (int)w->steps.size()) return 0;
    // The hook runs before the key is pressed, so it sees the screen and the file as the previous
    // key left them.
    if (w->at_step) w->at_step(step);
    std::string text = td_dlg_text(dlg, STRIP_EDIT);
    w->shown.push_back(text);
    DWORD from = 0, to = 0;
    pl_send_dlg_item_message(dlg, STRIP_EDIT, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
    // The selection is given as start and end offsets, so "10" is wholly selected when they are 0
    // and 2. An empty box counts as wholly selected too.
    w->whole.push_back(from == 0 && to == text.size());
    const std::string &k = w->steps[(size_t)step];
    if (k == "enter") td_key(VK_RETURN);
    else if (k == "tab") td_key(VK_TAB);
    else if (k == "g") td_type("g");
    else if (k == "esc") td_key(VK_ESCAPE);
    else if (k == "chars") {
        HWND e = pl_get_dlg_item(dlg, STRIP_EDIT);
        // These go straight to the edit control as character messages: both cases of the letter,
        // then tab (9), return (13) and escape (27). No key press goes with them, so they must
        // neither change the text nor act as the strip's keys.
        for (int ch : {(int)'g', (int)'G', 9, 13, 27}) pl_send_message(e, WM_CHAR, ch, 0);
    } else if (k.rfind("text:", 0) == 0) {
        pl_set_dlg_item_text(dlg, STRIP_EDIT, k.substr(5).c_str());
    } else if (k.rfind("type:", 0) == 0) {
        pl_set_focus(pl_get_dlg_item(dlg, STRIP_EDIT));
        td_type(k.substr(5).c_str());
    }
    return 1;
}

// A walk over drains placed by the drain command at the given points (feet
// right of the centre), with the 4-ft scheme "CRIK4" (options opts).
struct SeqRun : CrikRun {
    // The scheme file written is CRIK4 whatever the scheme argument says; the argument only sets
    // the name the section refers to. Passing another name therefore gives a section whose scheme
    // can't be opened. The name is copied into the step because the step can outlive the argument.
    explicit SeqRun(const char *tag, const std::vector<double> &drains, const std::vector<std::string> &ini = {},
                    int opts = 0, const char *scheme = "CRIK4")
        : CrikRun(tag, ini)
    {
        crikrun_writescheme(prog, "CRIK4", 4.0f, 8.0f);
        std::string name = scheme;
        step([this, name, opts] { crikrun_setscheme(file, name.c_str(), opts); });
        if (drains.empty()) return;
        command(2300);
        for (double x : drains) click(x, 0);
        // Escape leaves the drain command after the last click, so that the walk starts with no
        // other command running.
        step([] { pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0); });
    }
    void walk(WidthRun *w)
    {
        step([w] {
            // The answer is queued before the command is posted, so it is ready when the strip
            // opens. Only the pointer is kept, so the WidthRun has to live until run() has
            // returned.
            td_dialog_queue_answer("CMDLINEDLG", width_answer, w);
            pl_post_message(hwnd_main, WM_COMMAND, 2412, 0);
        });
    }
};

double dist(pnt a, pnt b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(FullSequence, TwoPairsAcceptedAreTwoFullCricketsAndOneUndoStep)
{
    SeqRun t("fullseq_two", {-20, 0, 20});
    WidthRun w;
    w.steps = {"enter", "enter"};
    std::string before, after, undone, redone, label;
    // The file is read in a step of its own, after the drains are in and before the walk, because
    // undo has to bring back exactly this state.
    t.step([&] { before = t.bytes(); });
    t.walk(&w);
    t.step([&] {
        after = t.bytes();
        label = crikrun_undolabel();
        // Command 3500 undoes and 3600 in the next step redoes. Each is posted at the end of a
        // step and its result read in the following one, when the message has been handled.
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { redone = t.bytes(); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_TRUE(crikrun_messages().empty());
    EXPECT_EQ(w.label, "CRICKET WIDTH:");
    EXPECT_EQ(w.hint, "<Tab> Skip <Enter> Accept <G> Tandem <Esc> Quit");
    ASSERT_EQ(w.shown.size(), 2u) << "the strip closes by itself after the last pair";
    // 20 ft apart: a quarter is 5 ft, whole feet, doubled for the Normal width
    EXPECT_EQ(w.shown[0], "10");
    EXPECT_EQ(w.whole[0], 1);
    EXPECT_EQ(w.whole[1], 1);
    EXPECT_EQ(w.label.size() > 0, true);
    EXPECT_EQ(w.labelr.left, 5);
    // The label starts at 5, the box 20 past the label's end, and the unit 2 past the end of the
    // 90-wide box, which makes 92 from its left edge.
    EXPECT_EQ(w.editr.left, 5 + width(w.labelr) + 20);
    EXPECT_EQ(width(w.editr), 90);
    EXPECT_EQ(w.unitr.left, w.editr.left + 92);
    EXPECT_EQ(w.hintr.left, w.editr.left + width(w.unitr) + 4 + 110);
    EXPECT_EQ(label, "&Undo: Add Sequence of Full Crickets");

    auto objs = t.objects(4);
    ASSERT_EQ(objs.size(), 2u);
    auto drains = t.objects(1);
    for (int i = 0; i < 2; i++) {
        // A full cricket reads back as five entries: first drain, side point, second drain,
        // opposite side point, and a closing separator whose y tells the kind.
        ASSERT_EQ(objs[i].size(), 5u);
        // For i = 0 the pair is -20 and 0, for i = 1 it is 0 and 20; the middle drain belongs to
        // both crickets.
        pnt d1 = t.at(-20.0 + 20 * i, 0), d2 = t.at(20 * i, 0);
        EXPECT_NEAR(objs[i][0].x, d1.x, 1e-6);
        EXPECT_NEAR(objs[i][2].x, d2.x, 1e-6);
        pnt m{(d1.x + d2.x) / 2, (d1.y + d2.y) / 2};
        // The accepted width of 10 ft runs from side point to side point, so each lies 5 ft from
        // the middle of the pair. The factor t.d turns feet into world units.
        EXPECT_NEAR(dist(objs[i][1], m), 5 * t.d, 1e-6);
        EXPECT_NEAR(dist(objs[i][3], m), 5 * t.d, 1e-6);
        EXPECT_EQ(objs[i][4].y, -6.0);
    }
    EXPECT_EQ(undone, before) << "one undo removes both, byte for byte";
    EXPECT_EQ(redone, after);
}

TEST(FullSequence, TheProposalIsDrawnInvertingAndTabSkipsIt)
{
    SeqRun t("fullseq_tab", {-20, 0, 20});
    WidthRun w;
    w.steps = {"tab", "esc"};
    POINT on{};
    // blank and after_tab start out different, so the check after Tab fails if neither pixel was
    // ever sampled.
    unsigned shown = 0, blank = 1, after_tab = 0;
    std::string before, after;
    t.step([&] {
        pnt a = t.at(-20, 0), b = t.at(-10, 5);  // d1 and the side point above the first pair
        int x1, y1, x2, y2;
        worldtoscreen(a.x, a.y, &x1, &y1);
        worldtoscreen(b.x, b.y, &x2, &y2);
        // The sample lies halfway along the side, at -15 and 2.5 ft, clear of the drain and the
        // corner at its ends. The height of 5 ft used above is half the proposed width of 10.
        on = POINT{(x1 + x2) / 2, (y1 + y2) / 2};
        blank = td_pixel(hwnd_main, on.x, on.y);
        before = t.bytes();
    });
    w.at_step = [&](int step) {
        if (step == 0) shown = td_pixel(hwnd_main, on.x, on.y);
        if (step == 1) {
            // By this step the strip proposes the second pair, so a pixel still inverted here
            // would be left over from the first.
            after_tab = td_pixel(hwnd_main, on.x, on.y);
            after = t.bytes();
        }
    };
    t.walk(&w);
    EXPECT_EQ(t.run(), 0);
    EXPECT_NE(shown, blank) << "the first pair's side is drawn";
    EXPECT_EQ(after_tab, blank) << "and taken away by Tab";
    EXPECT_EQ(after, before) << "Tab stores nothing";
    ASSERT_EQ(w.shown.size(), 2u);
    EXPECT_TRUE(t.objects(4).empty());
    EXPECT_TRUE(crikrun_messages().empty());
}

TEST(FullSequence, TheNextProposalFollowsTheWidthTypeSetting)
{
    struct CASE {
        const char *setting;
        const char *second;
    };
    // With type 0 the accepted 6 is carried over to the next pair; with type 1 the next pair is
    // worked out from its own 20 ft and gives 10 again.
    for (const CASE &c : {CASE{"crik_fullseqwidthtype=0", "6"}, CASE{"crik_fullseqwidthtype=1", "10"}}) {
        SeqRun t("fullseq_type", {-20, 0, 20}, {c.setting});
        WidthRun w;
        // The typed 6 and the Enter both belong to the first pair, so the second pair's proposal
        // is the third text noted, shown[2].
        w.steps = {"type:6", "enter", "esc"};
        t.walk(&w);
        EXPECT_EQ(t.run(), 0);
        ASSERT_EQ(w.shown.size(), 3u);
        EXPECT_EQ(w.shown[2], c.second) << c.setting;
    }
}

TEST(FullSequence, HalfPanelsOfTheSectionRoundTheDefault)
{
    // 26 ft apart: a quarter is 6.5 ft, 2 panels of 4 ft or 3 of 2 ft, doubled
    for (int opts : {0, 4}) {
        SeqRun t("fullseq_panel", {-13, 13}, {"crik_widthround=1"}, opts);
        WidthRun w;
        w.steps = {"esc"};
        t.walk(&w);
        EXPECT_EQ(t.run(), 0);
        ASSERT_EQ(w.shown.size(), 1u);
        // 6.5 / 4 is 1.625 and rounds to 2 panels, 8 ft, doubled to 16. With option 4 the panel is
        // halved: 6.5 / 2 is 3.25, which rounds to 3, 6 ft, doubled to 12.
        EXPECT_EQ(w.shown[0], opts ? "12" : "16");
    }
}

TEST(FullSequence, TandemKeyStoresAPrecutCricketAndNeverTypesItsLetter)
{
    SeqRun t("fullseq_tandem", {-15, 15});
    WidthRun w;
    // The first step sends bare characters and must leave the strip open; the second presses the
    // real key, which stores the cricket and ends the walk over the only pair.
    w.steps = {"chars", "g"};
    t.walk(&w);
    EXPECT_EQ(t.run(), 0);
    ASSERT_EQ(w.shown.size(), 2u);
    EXPECT_EQ(w.shown[1], w.shown[0]) << "none of those characters reached the box";
    auto objs = t.objects(4);
    ASSERT_EQ(objs.size(), 1u);
    // a slope of 1 in 3 from both drains: 30 ft apart, 10 ft wide
    EXPECT_NEAR(dist(objs[0][1], objs[0][3]), dist(objs[0][0], objs[0][2]) / 3.0, 1e-6);
    EXPECT_EQ(objs[0][4].y, -56.0);
}

TEST(FullSequence, RefusedWidthsStoreNothingAndTheWalkGoesOn)
{
    struct CASE {
        const char *typed;
        const char *message;
    };
    for (const CASE &c : {CASE{"type:11", "Sorry, width is too large!"}, CASE{"type:0", "Sorry, width is too small!"},
                          CASE{"type:-4", "Sorry, width is too small!"}}) {
        SeqRun t("fullseq_refused", {-20, 0, 20}, {"crik_widthtype=1"});
        WidthRun w;
        // The first Enter is refused and moves the walk on to the second pair, which the last
        // Enter accepts at its own proposal. That is why one message and one cricket are expected.
        w.steps = {c.typed, "enter", "enter"};
        t.walk(&w);
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(crikrun_messages(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(w.shown.size(), 3u) << "the second pair is proposed";
        auto objs = t.objects(4);
        EXPECT_EQ(objs.size(), 1u) << c.typed;
    }
}

TEST(FullSequence, ACricketOutsideTheSectionIsWarnedOfAndStored)
{
    SeqRun t("fullseq_outside", {40, 50});
    WidthRun w;
    w.steps = {"enter"};
    t.walk(&w);
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(crikrun_messages(),
              std::vector<std::string>{"WARNING: Cricket may have been entered outside of roof section."});
    EXPECT_EQ(t.objects(4).size(), 1u);
}

TEST(FullSequence, QuitAtOnceStillRecordsAStepOfNoCricket)
{
    SeqRun t("fullseq_quit", {-20, 0});
    WidthRun w;
    w.steps = {"esc"};
    std::string label;
    t.walk(&w);
    t.step([&] { label = crikrun_undolabel(); });
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(label, "&Undo: Add Sequence of Full Crickets");
    EXPECT_TRUE(t.objects(4).empty());
}

TEST(FullSequence, NothingOpensWithOneDrainOrWithoutTheScheme)
{
    struct CASE {
        std::vector<double> drains;
        const char *scheme;
        std::vector<std::string> messages;
    };
    // One drain makes no pair, so the command ends without a word. A missing scheme gives one
    // error. A name with a path in it is turned down when the file is opened, so it gives that
    // error and then the command's own.
    const CASE cases[] = {
        {{-20}, "CRIK4", {}},
        {{-20, 0}, "NONE", {"ERROR(do_fullseq): Can't open section S1 letter scheme NONE."}},
        {{-20, 0}, "../CRIK4",
         {"ERROR(open_storefile): Bad file name ../CRIK4.",
          "ERROR(do_fullseq): Can't open section S1 letter scheme ../CRIK4."}},
    };
    for (const CASE &c : cases) {
        SeqRun t("fullseq_none", c.drains, {}, 0, c.scheme);
        WidthRun w;
        std::string label;
        t.walk(&w);
        t.step([&] { label = crikrun_undolabel(); });
        EXPECT_EQ(t.run(), 0);
        EXPECT_EQ(crikrun_messages(), c.messages) << c.scheme;
        // The queued answer is never used; the empty log shows that no dialog opened at all.
        EXPECT_TRUE(td_dialog_log().empty()) << "no strip";
        EXPECT_EQ(label.find("Sequence"), std::string::npos) << "no undo step";
    }
}

TEST(FullSequence, TheCricketLimitClosesTheStrip)
{
    SeqRun t("fullseq_limit", {-20, 0, 20});
    t.step([&] {
        // This fills the list to one below the limit of 250, each entry a small three-point
        // cricket. The first Enter makes the 250th, and the strip must close before it proposes
        // the second pair.
        for (int i = 0; i < 249; i++) sectfix_addobject(4, {t.at(1, 1), t.at(2, 1), t.at(1, 2)}, 0, -2.0);
        store_sync_changed();
    });
    WidthRun w;
    w.steps = {"enter", "enter"};
    t.walk(&w);
    EXPECT_EQ(t.run(), 0);
    EXPECT_EQ(crikrun_messages(), std::vector<std::string>{"Sorry, maximum number of crickets has been reached."});
    EXPECT_EQ(w.shown.size(), 1u);
    EXPECT_EQ(t.objects(4).size(), 250u);
}
