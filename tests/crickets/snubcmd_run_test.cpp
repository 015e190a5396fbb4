// Add Full and Long Snub Nosed Cricket run from their command numbers in
// the real program: SnubDlg, the drains walked with F2, the boundaries
// typed, the tip by a typed width or as the Tandem shape; the stored points
// read back, the undo step, the refusals and the repeat.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "crickets/snubdlg.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

struct Dlg {
    int orient = 100;
    const char *offset = "2";
    int button = 104;
    int shown_orient = 0;
    std::string shown_offset;
    int opened = 0;
};

int answer_snub(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Dlg *d = static_cast<Dlg *>(ctx);
    d->opened++;
    for (int id = 100; id <= 102; id++)
        if (pl_is_dlg_button_checked(dlg, id)) d->shown_orient = id;
    d->shown_offset = td_dlg_text(dlg, 103);
    td_dlg_press(dlg, d->orient);
    pl_set_dlg_item_text(dlg, 103, d->offset);
    td_dlg_press(dlg, d->button);
    return 0;
}

// One strip answered with a typed value, or Esc for "".
struct Strip {
    std::string label, value;
};

int answer_strip(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    Strip *s = static_cast<Strip *>(ctx);
    s->label = td_dlg_text(dlg, STRIP_LABEL);
    if (s->value.empty()) {
        td_key(VK_ESCAPE);
    } else {
        pl_set_dlg_item_text(dlg, STRIP_EDIT, s->value.c_str());
        td_key(VK_RETURN);
    }
    return 1;
}

int answer_choice(HWND dlg, int step, void *ctx)
{
    if (step > 0) return 0;
    td_dlg_press(dlg, STRIP_BUTTON + *static_cast<int *>(ctx));
    return 0;
}

// The points of object n of list 4 and its separator's y.
std::vector<pnt> object(int n, double *sep)
{
    std::vector<pnt> out;
    SHPREC r;
    for (int at = shp_polystart(SHP_CRICKETS, n); at != -1 && f_get_rec(SHP_CRICKETS, at, &r) != -1; at = r.next) {
        if (r.x == -2.0) {
            *sep = r.y;
            break;
        }
        out.push_back({r.x, r.y});
    }
    return out;
}

// A project with one section and two drains 40 ft apart along x in no
// area (d units a foot): D1 at (800, 500).
struct SnubRun {
    std::string dir;
    std::vector<std::function<void()>> steps;
    double d = 10;
    Dlg dlg, again;
    std::vector<Strip> strips;
    // The dialog's last answers outlive the run: later tests in this process
    // find them as the program starts.
    int was_orient = snubdlg_orient;
    double was_offset = snubdlg_offset;
    explicit SnubRun(const char *tag, double gap_ft = 40) : dir(test_tempdir(tag))
    {
        strips.reserve(8);
        steps.push_back(open_project_step(dir, "SNUB"));
        steps.push_back([this, gap_ft] {
            d = dpsqr;
            working_angle = 0.0;
            sectfix_addsection("SQ", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
            sectfix_addobject(1, {{800, 500}}, 2, -2.0);
            sectfix_addobject(1, {{800 - gap_ft * dpsqr, 500}}, 2, -2.0);
        });
    }
    void command(int cmd)
    {
        steps.push_back([this, cmd] {
            td_dialog_queue_answer("SnubDlg", answer_snub, &dlg);
            pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0);
        });
    }
    void key(int vk) { steps.push_back([vk] { td_key(vk); }); }
    // A key that opens a strip answered with value ("" for Esc).
    void strip_key(int vk, const std::string &value)
    {
        strips.push_back({"", value});
        Strip *s = &strips.back();
        steps.push_back([s, vk] {
            td_dialog_queue_answer("CMDLINEDLG", answer_strip, s);
            td_key(vk);
        });
    }
    // The drains by the walk: the first shown, then the next.
    void drains()
    {
        key(VK_F2);
        key(VK_RETURN);
        key(VK_F2);
        key(VK_TAB);
        key(VK_RETURN);
    }
    ~SnubRun()
    {
        snubdlg_orient = was_orient;
        snubdlg_offset = was_offset;
    }
};

}  // namespace

TEST(SnubCmd, FullFromTypedBoundariesAndWidth)
{
    SnubRun t("snubcmd-full");
    t.command(2408);
    std::string prompt_drain, prompt_top, prompt_bottom, prompt_tip;
    t.steps.push_back([&] { prompt_drain = prompt_text; });
    t.drains();
    t.steps.push_back([&] { prompt_top = prompt_text; });
    t.strip_key('A', "-10");
    t.steps.push_back([&] { prompt_bottom = prompt_text; });
    t.strip_key('A', "10");
    t.steps.push_back([&] {
        prompt_tip = prompt_text;
        // the repeat brings SnubDlg back: Cancel ends the command
        t.again.button = 105;
        td_dialog_queue_answer("SnubDlg", answer_snub, &t.again);
    });
    t.strip_key('V', "30");
    std::vector<pnt> got;
    double sep = 0;
    int kind = -1, mode = -1, current = -2;
    std::string label;
    t.steps.push_back([&] {
        got = object(0, &sep);
        mode = cur_mode;
        current = cur_cricket;
        if (undo_newest) {
            kind = undo_newest->kind;
            char text[128];
            undo_label(kind, undo_newest->rec, undo_newest->len, 1, text);
            label = text;
        }
    });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_EQ(prompt_drain, "SELECT FIRST DRAIN (F2 to walk thru list)");
    EXPECT_EQ(prompt_top, "ENTER TOP BOUNDARY     A (Adjust)");
    EXPECT_EQ(prompt_bottom, "ENTER BOTTOM BOUNDARY     A (Adjust)");
    EXPECT_EQ(prompt_tip, "CRICKET TIP     V (Value)     A (Adjust)     R (Reference)     G (Tandem)");
    EXPECT_EQ(t.strips[0].label, "TOP FROM DRAIN:");
    EXPECT_EQ(t.strips[1].label, "BOTTOM FROM DRAIN:");
    EXPECT_EQ(t.strips[2].label, "WIDTH:");
    const double d = t.d;
    // end lines 2 ft beyond the first drain and 2 ft short of the second;
    // the tip (30 - 20) / 2 ft above the long side's middle
    const std::vector<pnt> want = {{800 - 2 * d, 500 - 10 * d}, {800 - 20 * d, 500 - 15 * d},
                                   {800 - 38 * d, 500 - 10 * d}, {800 - 38 * d, 500 + 10 * d},
                                   {800 - 20 * d, 500 + 15 * d}, {800 - 2 * d, 500 + 10 * d}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
    }
    EXPECT_EQ(sep, -10.0);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(label, "&Undo: Add Full Snub Nosed Cricket");
    EXPECT_EQ(current, -1);
    EXPECT_EQ(mode, 0);
    // SnubDlg came back with the last answer
    EXPECT_EQ(t.again.opened, 1);
    EXPECT_EQ(t.again.shown_orient, 100);
    EXPECT_EQ(t.again.shown_offset, "2");
}

TEST(SnubCmd, LongTandemOnTheOtherSide)
{
    SnubRun t("snubcmd-long");
    t.command(2409);
    t.drains();
    t.strip_key('A', "-10");
    int no = 1;
    std::string prompt_bottom;
    t.steps.push_back([&] { prompt_bottom = prompt_text; });
    t.strip_key('A', "10");
    t.steps.push_back([&] {
        t.again.button = 105;
        td_dialog_queue_answer("SnubDlg", answer_snub, &t.again);
        td_dialog_queue_answer("CMDLINEDLG", answer_choice, &no);
        td_key('G');
    });
    std::vector<pnt> got;
    double sep = 0;
    int undone = -1, redone = -1;
    t.steps.push_back([&] {
        got = object(0, &sep);
        undo_cmd();
        undone = shp_polycount(SHP_CRICKETS);
        redo_cmd();
        redone = shp_polycount(SHP_CRICKETS);
    });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_LE(undone, 0);  // no cricket left
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(prompt_bottom, "ENTER BOTTOM BOUNDARY     (A) Adjust");
    EXPECT_EQ(sep, -63.0);
    ASSERT_EQ(got.size(), 5u);
    // the tip on the p2 side, 1 in 3 from both ends: 18 ft along, 6 ft out;
    // p2's end comes first
    const double d = t.d;
    EXPECT_NEAR(got[1].x, 800 - 20 * d, 1e-6);
    EXPECT_NEAR(got[1].y, 500 + 16 * d, 1e-6);
    EXPECT_NEAR(got[0].y, 500 + 10 * d, 1e-6);
}

TEST(SnubCmd, DrainsTooCloseForTheOffset)
{
    SnubRun t("snubcmd-close", 3);
    t.command(2408);
    t.drains();
    t.strip_key('A', "-10");
    t.strip_key('A', "10");
    std::string prompt;
    int step_mode = -1, count = -2;
    std::vector<std::string> texts;
    t.steps.push_back([&] {
        prompt = prompt_text;
        step_mode = cur_mode;
        count = shp_polycount(SHP_CRICKETS);
        texts = msgbox_texts();
    });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_EQ(texts, std::vector<std::string>{"Sorry, the drains are too close together for this offset."});
    EXPECT_EQ(prompt, "SELECT FIRST DRAIN (F2 to walk thru list)");
    EXPECT_EQ(step_mode, 42);
    EXPECT_LE(count, 0);
}

TEST(SnubCmd, ADrainInALowAreaTakesItsBoundaries)
{
    SnubRun t("snubcmd-area");
    // a low area 10 ft either side of the first drain
    t.steps.push_back([&] {
        const double d = dpsqr;
        sectfix_addobject(2, {{700, 500 - 10 * d}, {900, 500 - 10 * d}, {900, 500 + 10 * d}, {700, 500 + 10 * d}}, 17,
                          -2.0);
    });
    t.command(2408);
    t.drains();
    std::string prompt;
    t.steps.push_back([&] {
        prompt = prompt_text;
        t.again.button = 105;
        td_dialog_queue_answer("SnubDlg", answer_snub, &t.again);
        td_key('G');
    });
    std::vector<pnt> got;
    double sep = 0;
    t.steps.push_back([&] { got = object(0, &sep); });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_EQ(prompt, "CRICKET TIP     V (Value)     A (Adjust)     R (Reference)     G (Tandem)");
    EXPECT_EQ(sep, -60.0);
    ASSERT_EQ(got.size(), 6u);
    const double d = t.d;
    EXPECT_NEAR(got[0].x, 800 - 2 * d, 1e-6);
    EXPECT_NEAR(got[0].y, 500 - 10 * d, 1e-6);
    EXPECT_NEAR(got[5].y, 500 + 10 * d, 1e-6);
    // Tandem sides at 1 in 3: 18 ft along rise 6 ft
    EXPECT_NEAR(got[1].y, 500 - 16 * d, 1e-6);
}

TEST(SnubCmd, WideFromATypedExtent)
{
    SnubRun t("snubcmd-wide");
    t.command(2410);
    std::string prompt_drain, prompt_extent;
    t.steps.push_back([&] { prompt_drain = prompt_text; });
    t.key(VK_F2);
    t.key(VK_RETURN);
    t.steps.push_back([&] { prompt_extent = prompt_text; });
    t.strip_key('A', "30");
    t.strip_key('A', "-10");
    t.strip_key('A', "10");
    t.steps.push_back([&] {
        t.again.button = 105;
        td_dialog_queue_answer("SnubDlg", answer_snub, &t.again);
    });
    t.strip_key('V', "30");
    std::vector<pnt> got;
    double sep = 0;
    std::string label;
    t.steps.push_back([&] {
        got = object(0, &sep);
        if (undo_newest) {
            char text[128];
            undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
            label = text;
        }
    });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_EQ(prompt_drain, "SELECT DRAIN (F2 to walk thru list)");
    EXPECT_EQ(prompt_extent, "ENTER EXTENT     A (Adjust)");
    EXPECT_EQ(t.strips[0].label, "EXTENT FROM DRAIN:");
    EXPECT_EQ(sep, -11.0);
    EXPECT_EQ(label, "&Undo: Add Wide Snub Nosed Cricket");
    // four points, never the extent: the wide side 30 ft from the drain,
    // 30 ft wide about it
    const double d = t.d;
    const std::vector<pnt> want = {{800 - 2 * d, 500 - 10 * d}, {800 - 30 * d, 500 - 15 * d},
                                   {800 - 30 * d, 500 + 15 * d}, {800 - 2 * d, 500 + 10 * d}};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
    }
}

int answer_listtype(HWND dlg, int step, void *)
{
    if (step > 0) return 0;
    td_dlg_press(dlg, 100);  // "&Current Roof Section"
    return 0;
}

TEST(SnubCmd, QuarterWithItsCornerWalked)
{
    SnubRun t("snubcmd-qtr");
    t.steps.push_back([&] {
        const double d = dpsqr;
        sectfix_addobject(2, {{700, 500 - 10 * d}, {900, 500 - 10 * d}, {900, 500 + 10 * d}, {700, 500 + 10 * d}}, 17,
                          -2.0);
    });
    t.command(2411);
    t.key(VK_F2);
    t.key(VK_RETURN);
    std::string prompt_corner;
    t.steps.push_back([&] {
        prompt_corner = prompt_text;
        td_dialog_queue_answer("SELECTDLG", answer_listtype, nullptr);
        td_key(VK_F2);
    });
    t.key(VK_RETURN);  // the section's first corner
    t.steps.push_back([&] {
        t.again.button = 105;
        td_dialog_queue_answer("SnubDlg", answer_snub, &t.again);
    });
    t.strip_key('V', "12");
    std::vector<pnt> got;
    double sep = 0;
    t.steps.push_back([&] { got = object(0, &sep); });
    ASSERT_EQ(run_plnr(t.dir, t.steps), 0);
    EXPECT_EQ(prompt_corner, "SELECT CORNER POINT (F2 to walk thru list)");
    EXPECT_EQ(sep, -12.0);
    ASSERT_EQ(got.size(), 4u);
    // p1, tip, corner, p2: the corner a point of the section, the tip the
    // typed width from it, p2 the boundary point nearer the corner
    const pnt c = got[2];
    EXPECT_EQ(c.x, 100);
    EXPECT_EQ(c.y, 100);
    EXPECT_NEAR(ma_dist(&c, &got[1]), 12 * t.d, 1e-6);
    EXPECT_LT(ma_dist(&got[3], &c), ma_dist(&got[0], &c));
}
