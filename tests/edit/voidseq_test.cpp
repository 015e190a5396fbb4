// Add Sequence of Voids/Interiors driven through the real main window and
// loop inside a section B: the sections it stores, their names, the
// locator, the typed size and position, the limits and the one undo step.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "edit/voidseq.h"
#include "project/projopen.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

struct VsRun : ArRun {
    // Section `name`: an 8 ft square right of and above its first point,
    // which is the reference point afterwards.
    explicit VsRun(const char *tag, const char *name = "B") : ArRun(tag)
    {
        // These keys are queued by the constructor, so the section is drawn before the steps a
        // test adds. R, U and L draw three sides of 8 ft, and Q closes the outline with the
        // fourth.
        start(name);
        key('R', "num:8");
        key('U', "num:8");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
    }
    void command()
    {
        // The message is posted, so the command starts once this step has returned. Its mode and
        // prompt can be read from the next step on.
        r.steps.push_back([] { pl_post_message(hwnd_main, WM_COMMAND, 3013, 0); });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
};

// The result points into secs and is good for as long as that vector lives unchanged. An unknown
// name gives a null pointer.
const SECREC *named(const std::vector<SECREC> &secs, const char *name)
{
    for (const SECREC &r : secs)
        if (strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

// The children of the section named parent, in link order.
std::vector<std::string> children(const std::vector<SECREC> &secs, const char *parent)
{
    std::vector<std::string> out;
    const SECREC *p = named(secs, parent);
    if (!p) return out;
    // child and next are indexes into secs, and a negative one ends the chain. The range test and
    // the limit of 600 steps, more than the 500 records a full project holds, make a damaged or
    // circular chain end instead of hanging the test.
    for (int i = p->child, steps = 0; i >= 0 && i < (int)secs.size() && steps < 600; steps++) {
        out.push_back(secs[i].name);
        i = secs[i].next;
    }
    return out;
}

// The expected outline: corners upper-left, upper-right, lower-right,
// lower-left on the screen, for a w by h rectangle whose upper-left corner
// is (right, up) feet from the start point.
std::vector<pnt> rect_at(const ArRun &t, double right, double up, double w, double h)
{
    // The feet count upward, so the lower corners are at up - h. For (1, 7) with 4 by 4 the
    // corners are (1, 7), (5, 7), (5, 3) and (1, 3).
    return {t.at(right, up), t.at(right + w, up), t.at(right + w, up - h), t.at(right, up - h)};
}

// Corners are compared in stored order, so a right rectangle that starts at another corner or runs
// the other way fails.
void expect_outline(const std::string &proj, const char *file, const std::vector<pnt> &want)
{
    std::vector<SHPREC> got = ar_outline(proj, file);
    // This ASSERT leaves just the helper, not the calling test. It keeps the loop from reading
    // past the end of a shorter outline.
    ASSERT_EQ(got.size(), want.size()) << file;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << file << " corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << file << " corner " << i;
    }
}

// The values are compared exactly, without a tolerance, because the new edge is expected to be a
// plain copy of the default. The number of properties is checked first, as it bounds the loop.
void expect_side(const EDGESIDE &got, const EDGESIDE &want)
{
    EXPECT_EQ(got.edgetype, want.edgetype);
    EXPECT_EQ(got.height, want.height);
    ASSERT_EQ(got.nprops, want.nprops);
    for (int i = 0; i < got.nprops; i++) EXPECT_EQ(got.props[i], want.props[i]);
    EXPECT_STREQ(got.restext, want.restext);
    EXPECT_EQ(got.resval1, want.resval1);
    EXPECT_EQ(got.resval2, want.resval2);
}

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Gives the menu label of the newest undo step, or an empty text when there is none. The label is
// built in a local buffer and returned as a copy.
std::string undo_text()
{
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

}  // namespace

TEST(VoidSequence, ClicksStoreVoidsAndInteriorsUnderTheCurrentSection)
{
    VsRun t("voidseq_clicks");
    std::string s80_before, s80_after, s80_undone, s80_redone, label, prompt_void, prompt_interior;
    int undo_count_before = 0, undo_count_after = 0, mode_running = 0, mode_after = -1;
    std::string current_after;
    // Taken after section B is finished, so the later comparison covers just what the sequence
    // itself adds.
    t.step([&] {
        s80_before = read_file_bytes(t.r.proj + "FILE00.S80");
        undo_count_before = undo_count;
    });
    t.command();
    t.step([&] {
        mode_running = cur_mode;
        prompt_void = prompt_text;
    });
    t.click(1, 7);
    t.click(4, 3);
    // T changes the kind for the clicks that follow; the two voids already stored keep theirs.
    t.key('T');
    t.step([&] { prompt_interior = prompt_text; });
    t.click(1, 2);
    t.r.steps.push_back([] { ar_rclick(); });
    // The list and the undo count are read after the right click has ended the command, and before
    // the undo posted at the end of this step can change them.
    t.step([&] {
        mode_after = cur_mode;
        current_after = cur_section;
        s80_after = read_file_bytes(t.r.proj + "FILE00.S80");
        undo_count_after = undo_count;
        label = undo_text();
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    bool shapes_after_undo[3] = {};
    t.step([&] {
        s80_undone = read_file_bytes(t.r.proj + "FILE00.S80");
        // The three sections were stored as FILE02 to FILE04, hence i + 2.
        for (int i = 0; i < 3; i++) shapes_after_undo[i] = exists(t.r.proj + "FILE0" + std::to_string(i + 2) + ".R80");
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { s80_redone = read_file_bytes(t.r.proj + "FILE00.S80"); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(mode_running, MODE_VOIDSEQUENCE);
    EXPECT_EQ(prompt_void, "VOID (4 x 4)   A (Adjust)   R (Reference)   L (Locator)   S (Size)   T (Type)");
    EXPECT_EQ(prompt_interior, "INTERIOR (4 x 4)   A (Adjust)   R (Reference)   L (Locator)   S (Size)   T (Type)");
    EXPECT_EQ(mode_after, 0);
    EXPECT_EQ(current_after, "FILE01");

    // Three sections as children of B, in the order they were made.
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    // Five records: the project's root, B and the three new sections.
    ASSERT_EQ(secs.size(), 5u);
    // Voids and interiors are numbered separately, so the first interior is BI1 although two voids
    // come before it.
    EXPECT_EQ(children(secs, "B"), (std::vector<std::string>{"BV1", "BV2", "BI1"}));
    // The new sections must hang under B, the current section, and not beside it under the root.
    EXPECT_EQ(children(secs, "PROJECT"), (std::vector<std::string>{"B"}));
    struct Want {
        const char *name, *file;
        char kind;
        double right, up;
    } want[] = {{"BV1", "FILE02", SECT_VOID, 1, 7}, {"BV2", "FILE03", SECT_VOID, 4, 3},
                {"BI1", "FILE04", SECT_INTERIOR, 1, 2}};
    // The root's own record holds the default edges and roof properties against which the new
    // sections are checked.
    INFREC root = ar_infrec(t.r.proj, secs[0].infindex);
    for (const Want &w : want) {
        SCOPED_TRACE(w.name);
        const SECREC *s = named(secs, w.name);
        ASSERT_TRUE(s);
        EXPECT_STREQ(s->file, w.file);
        EXPECT_EQ(s->kind, w.kind);
        EXPECT_EQ(s->child, -1);
        expect_outline(t.r.proj, w.file, rect_at(t, w.right, w.up, 4, 4));
        for (const SHPREC &p : ar_outline(t.r.proj, w.file)) {
            EXPECT_EQ(p.attr, 0);
            expect_side(p.edge.upper, root.defedge.upper);
            expect_side(p.edge.lower, root.defedge.lower);
        }
        // Roof properties: the project's copy.
        INFREC inf = ar_infrec(t.r.proj, s->infindex);
        EXPECT_STREQ(inf.tap_ltr, root.tap_ltr);
    }
    // B's own outline is untouched, but gaining children has to mark it as changed.
    EXPECT_TRUE(named(secs, "B")->flags & SEC_CHANGED);

    // One undo step for the run, taking all three away and back.
    EXPECT_EQ(undo_count_after, undo_count_before + 1);
    EXPECT_EQ(label, "&Undo: Add Sequence of Voids/Interiors");
    // Undo must restore the section list byte for byte and remove the shape files as well; redo
    // must bring back both.
    EXPECT_EQ(s80_undone, s80_before);
    for (bool b : shapes_after_undo) EXPECT_FALSE(b);
    EXPECT_EQ(s80_redone, s80_after);
    for (const Want &w : want) EXPECT_TRUE(exists(t.r.proj + w.file + ".R80")) << w.file;
}

// Each locator puts its corner, or the centre, on the click; L steps
// through them and wraps to the first.
TEST(VoidSequence, LocatorPutsItsCornerOrTheCentreOnTheClick)
{
    VsRun t("voidseq_locator");
    t.command();
    // Width 2 and height 1 differ, so a locator that mixed up the two directions would show.
    t.key('S', "two:2|1");
    t.click(4, 4);
    for (int i = 0; i < 5; i++) {
        t.key('L');
        t.click(4, 4);
    }
    t.r.steps.push_back([] { ar_rclick(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    // Upper-left corner (right, up) of a 2 by 1 rectangle for each locator.
    double ul[6][2] = {{4, 4}, {2, 4}, {2, 5}, {4, 5}, {3, 4.5}, {4, 4}};
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        char file[24];
        snprintf(file, sizeof file, "FILE0%d", i + 2);
        expect_outline(t.r.proj, file, rect_at(t, ul[i][0], ul[i][1], 2, 1));
    }
    EXPECT_EQ(children(ar_secrecs(t.r.proj), "B"),
              (std::vector<std::string>{"BV1", "BV2", "BV3", "BV4", "BV5", "BV6"}));
}

// A stores one at the typed distances from the reference point.
TEST(VoidSequence, AdjustStoresAtTheTypedDistances)
{
    VsRun t("voidseq_adjust");
    t.command();
    t.click(2, 6);
    t.step([] {
        // The distances count from the start point even after a click at (2, 6), so the second
        // void is at (5, 7). Storing a void must therefore leave the reference point alone.
        ar_queue_strip("two:5|7");
        ar_key('A');
    });
    int mode = -1;
    t.step([&] { mode = cur_mode; });
    t.r.steps.push_back([] { ar_rclick(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
    EXPECT_EQ(mode, MODE_VOIDSEQUENCE);
    expect_outline(t.r.proj, "FILE02", rect_at(t, 2, 6, 4, 4));
    expect_outline(t.r.proj, "FILE03", rect_at(t, 5, 7, 4, 4));
}

TEST(VoidSequence, CancelOfAdjustOrSizeEndsTheCommand)
{
    // Both keys open a box for typed values, and Esc in either one ends the whole command, so no
    // right click is needed.
    for (int key : {'A', 'S'}) {
        SCOPED_TRACE((char)key);
        VsRun t("voidseq_cancel");
        int undos = -1, mode = -1;
        t.step([&] { undos = undo_count; });
        t.command();
        t.key(key, "esc");
        t.step([&] {
            mode = cur_mode;
            // undos first holds the count before the command and from here on the difference.
            undos = undo_count - undos;
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(mode, 0);
        // Nothing stored, so nothing recorded.
        EXPECT_EQ(undos, 0);
        // Just the root and B are left.
        EXPECT_EQ(ar_secrecs(t.r.proj).size(), 2u);
    }
}

TEST(VoidSequence, BadSizesAreResetFromTheSettings)
{
    // The bad value alone is replaced, by 6 for the width or 2.5 for the height, and a good one
    // beside it is kept. When both are bad, the width is reported first.
    struct Case {
        const char *typed;
        std::vector<std::string> messages;
        const char *prompt;
    } cases[] = {
        {"two:0|2", {"WARNING: Bad Width was reset."}, "VOID (6 x 2)"},
        {"two:3|-1", {"WARNING: Bad Height was reset."}, "VOID (3 x 2.5)"},
        {"two:0|0", {"WARNING: Bad Width was reset.", "WARNING: Bad Height was reset."}, "VOID (6 x 2.5)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        VsRun t("voidseq_size");
        // The settings are changed before the command is posted, so they are in place when the
        // sizes are reset from them.
        t.step([] {
            voidseq_width = 6;
            voidseq_height = 2.5;
        });
        t.command();
        t.key('S', c.typed);
        std::string prompt;
        t.step([&] { prompt = prompt_text; });
        t.r.steps.push_back([] { ar_rclick(); });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(ar_messages(), c.messages);
        // Just the start of the prompt is compared; the list of keys after it is checked in the
        // first test.
        EXPECT_EQ(prompt.substr(0, strlen(c.prompt)), c.prompt);
    }
}

// Names: numbered after the section while they fit in 20 characters,
// else the automatic names.
TEST(VoidSequence, NamesThatDoNotFitComeFromTheAutomaticNames)
{
    struct Case {
        const char *section;
        std::vector<std::string> names;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQRS", {"A", "B"}},
        {"ABCDEFGHIJKLMNOPQR", {"ABCDEFGHIJKLMNOPQRV1", "ABCDEFGHIJKLMNOPQRV2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        VsRun t("voidseq_names", c.section);
        t.command();
        t.click(1, 7);
        t.click(4, 7);
        t.r.steps.push_back([] { ar_rclick(); });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];
        EXPECT_EQ(children(ar_secrecs(t.r.proj), c.section), c.names);
    }
}

// A rectangle reaching below 0 is refused and the command goes on.
TEST(VoidSequence, NegativePointIsRefusedAndTheCommandGoesOn)
{
    VsRun t("voidseq_negative");
    t.command();
    // A width that reaches past x = 0 to the right of the start point.
    t.step([&t] {
        // The void starts 1 ft right of the start point, so its right side is at x = s.x - (1 +
        // far) * d. As far is at least s.x / d + 10, that is -11d or less wherever the start point
        // lies.
        double far = std::ceil(t.s.x / t.d) + 10;
        ar_queue_strip("two:" + std::to_string(far) + "|1");
        ar_key('S');
    });
    t.click(1, 7);
    int mode = -1;
    // Read between the refused click and the new size, to show that the refusal did not end the
    // command.
    t.step([&] { mode = cur_mode; });
    t.key('S', "two:1|1");
    t.click(1, 7);
    t.r.steps.push_back([] { ar_rclick(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(mode, MODE_VOIDSEQUENCE);
    // The refused void used up neither a number nor a file: the first one stored is still BV1 in
    // FILE02.
    EXPECT_EQ(children(ar_secrecs(t.r.proj), "B"), std::vector<std::string>{"BV1"});
    expect_outline(t.r.proj, "FILE02", rect_at(t, 1, 7, 1, 1));
}

// Five voids are one step: undo takes the five shape files away and puts
// the section list back byte for byte; redo brings them back.
TEST(VoidSequence, FiveVoidsAreOneUndoStep)
{
    VsRun t("voidseq_five");
    std::string before, after, undone, redone;
    int steps = -1;
    t.step([&] {
        before = read_file_bytes(t.r.proj + "FILE00.S80");
        steps = undo_count;
    });
    t.command();
    t.key('S', "two:1|1");
    // The voids are 1 ft wide and go side by side, from 1 to 6 ft.
    for (int i = 0; i < 5; i++) t.click(1 + i, 7);
    t.r.steps.push_back([] { ar_rclick(); });
    std::vector<std::string> shapes;
    int gone = 0, back = 0;
    t.step([&] {
        // steps held the count before the command; from here on it is the number of steps added.
        steps = undo_count - steps;
        after = read_file_bytes(t.r.proj + "FILE00.S80");
        for (int i = 2; i <= 6; i++) shapes.push_back(read_file_bytes(t.r.proj + "FILE0" + std::to_string(i) + ".R80"));
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = read_file_bytes(t.r.proj + "FILE00.S80");
        // Counts the shape files that undo has removed. The loop runs from 2 to 6 because FILE01
        // belongs to B, which must stay.
        for (int i = 2; i <= 6; i++) gone += !exists(t.r.proj + "FILE0" + std::to_string(i) + ".R80");
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] {
        redone = read_file_bytes(t.r.proj + "FILE00.S80");
        // Redo has to bring the files back with their old content, not merely create them;
        // shapes[0] belongs to FILE02.
        for (int i = 2; i <= 6; i++)
            back += read_file_bytes(t.r.proj + "FILE0" + std::to_string(i) + ".R80") == shapes[i - 2];
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(undone, before);
    EXPECT_EQ(gone, 5);
    EXPECT_EQ(redone, after);
    EXPECT_EQ(back, 5);
    EXPECT_EQ(children(ar_secrecs(t.r.proj), "B"), (std::vector<std::string>{"BV1", "BV2", "BV3", "BV4", "BV5"}));
}

// 498 sections besides the root: one void is stored, then the limit ends
// the command; with 499 it does not start.
TEST(VoidSequence, SectionLimitEndsOrRefusesTheCommand)
{
    // The root counts towards the limit of 500. With 499 others the project is full before the
    // command starts; with 498 there is room for one void, and storing it fills the last place.
    struct Case {
        int besides_root;
        bool refused;
    } cases[] = {{499, true}, {498, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.besides_root);
        // Empty sections S1... written whole, then section B added to them.
        int n = c.besides_root - 1;
        // A plain ArRun, because VsRun queues the drawing of B in its constructor and the filling
        // has to come before it.
        ArRun t("voidseq_limit");
        t.r.steps.push_back([n, proj = t.r.proj] { ar_fill_sections(proj, n); });
        t.start("B");
        t.key('R', "num:8");
        t.key('U', "num:8");
        t.key('L', "num:8");
        t.key('Q', "choose:&Sloped");
        int running = -1, after = -1, steps = 0;
        t.r.steps.push_back([&] {
            steps = undo_count;
            pl_post_message(hwnd_main, WM_COMMAND, 3013, 0);
        });
        t.r.steps.push_back([&] { running = cur_mode; });
        // Queued in both cases. Where the command was refused, this click must not add a section.
        t.click(1, 7);
        t.r.steps.push_back([&] {
            after = cur_mode;
            steps = undo_count - steps;
        });
        EXPECT_EQ(ar_run(t.r), 0);
        autoredraw = 1;
        // Both cases give the message once: on starting the command, or right after the void that
        // took the last place.
        EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Maximum Number of Sections Already Exist!"});
        EXPECT_EQ(running, c.refused ? 0 : MODE_VOIDSEQUENCE);
        EXPECT_EQ(after, 0);
        // A void stored before the limit ended the command still gets its undo step; a refused
        // start records none.
        EXPECT_EQ(steps, c.refused ? 0 : 1);
        std::vector<SECREC> secs = ar_secrecs(t.r.proj);
        EXPECT_EQ(secs.size(), c.refused ? 500u : 500u);
        EXPECT_EQ(children(secs, "B"), c.refused ? std::vector<std::string>{} : std::vector<std::string>{"BV1"});
    }
}

TEST(VoidSequence, StateThatCannotBeAllocatedEndsTheCommand)
{
    VsRun t("voidseq_alloc");
    int mode = -1;
    t.step([] {
        // With no allocations left, the mode cannot get its state. The counter is set before the
        // message is posted, so it is in force when the command runs.
        mode_allocs_left = 0;
        pl_post_message(hwnd_main, WM_COMMAND, 3013, 0);
    });
    t.step([&] {
        mode = cur_mode;
        // The counter is global, so it is put back while the run is still going and does not
        // affect later allocations.
        mode_allocs_left = -1;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"ERROR(mp_voidsequence): Could not allocate memory!"});
    // The failed start must leave no mode running, as there is no state for it to work with.
    EXPECT_EQ(mode, 0);
}
