// Plan Image Properties and Move Plan Image in the running program: the
// dialog's facts, the quarter turns, the scale typed or measured between two
// points, the move by the mouse or by typed distances, and the re-scaling
// that follows a new project scale.
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/dlgnum.h"
#include "import/planimage.h"
#include "import/planimport.h"
#include "import/plandraw.h"
#include "import/planplace.h"
#include "import/planprops.h"
#include "model/secinfo.h"
#include "model/workangle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/import/planrun.h"
#include "tests/support/plnrrun.h"
#include "tests/support/viewrun.h"
#include "view/transform.h"

namespace {

// Plays Plan Image Properties, Move Plan Image and a change of the project scale in a program that
// runs scripted steps. Where a test starts from a loaded image, imported() supplies the opening
// steps and the test appends its own before viewrun_run plays the list. Dialogs and input strips
// are answered by answer_props and answer_strip, which note what was shown in a Props or Strip
// before they act on it; a later step compares the notes. These records are static, because the
// steps capture nothing and the pointers to them must stay valid until the dialog asks.
typedef std::vector<std::function<void()>> STEPS;

enum { CMD_PLANPROPS = 6913, CMD_MOVEPLAN = 6914 };

// What the dialog showed, and what to do in it.
struct Props {
    std::string scale;  // typed, "" leaves the field
    int rotation = -1;  // chosen, -1 leaves the list
    int press = 108;    // 107 OK, 108 Cancel, 109 Specify Scale
    // seen
    std::string name, width, height, extra, orient, shown_scale;
    // opened counts the visits, which tells a dialog that never came up from one that showed blank
    // fields.
    int shown_rotation = -1, help = 0, opened = 0;
    double pending = 0;  // planprops_scale while it was open
};

// Starts from a fresh Props, so nothing seen in an earlier dialog is carried over; only the three
// inputs are set.
Props answering(const std::string &scale, int rotation, int press)
{
    Props a;
    a.scale = scale;
    a.rotation = rotation;
    a.press = press;
    return a;
}

int answer_props(HWND dlg, int step, void *ctx)
{
    // The work is done on step 0 alone, since pressing a button there finishes the answer.
    if (step > 0) return 0;
    Props *p = (Props *)ctx;
    p->opened++;
    // All fields are read before anything is typed or chosen, so the record holds what the program
    // put there and not this answer's own input.
    p->name = td_dlg_text(dlg, 100);
    p->width = td_dlg_text(dlg, 101);
    p->height = td_dlg_text(dlg, 102);
    p->extra = td_dlg_text(dlg, 103);
    p->orient = td_dlg_text(dlg, 104);
    p->shown_scale = td_dlg_text(dlg, 105);
    p->shown_rotation = (int)pl_send_dlg_item_message(dlg, 106, CB_GETCURSEL, 0, 0);
    p->help = help_context;
    // Taken while the dialog is open, when the scale is proposed but not yet applied to
    // plan_image.
    p->pending = planprops_scale;
    if (!p->scale.empty()) pl_set_dlg_item_text(dlg, 105, p->scale.c_str());
    if (p->rotation >= 0) pl_send_dlg_item_message(dlg, 106, CB_SETCURSEL, (WPARAM)p->rotation, 0);
    td_dlg_press(dlg, p->press);
    return 0;
}

// The next input strip answered with text (two texts for a strip of two
// numbers); "esc" leaves it.
struct Strip {
    std::string text, text2, label;
};

Strip typing(const std::string &text, const std::string &text2 = "")
{
    Strip s;
    s.text = text;
    s.text2 = text2;
    return s;
}
int answer_strip(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    Strip *s = (Strip *)ctx;
    // Noted before the strip is answered, so that a test can tell which question was asked even if
    // it leaves with Esc.
    s->label = td_dlg_text(dlg, STRIP_LABEL);
    if (s->text == "esc") {
        td_key(VK_ESCAPE);
        return 0;
    }
    pl_set_dlg_item_text(dlg, STRIP_EDIT, s->text.c_str());
    // The second field is written only when a second text was given, as a strip for a single
    // number does not use it.
    if (!s->text2.empty()) pl_set_dlg_item_text(dlg, STRIP_EDIT2, s->text2.c_str());
    td_key(VK_RETURN);
    return 0;
}

double project_scale()
{
    INFREC info;
    // Feet to a drawing inch: a drawing at 0.125 in/ft has 1 / 0.125 = 8. It gives 0 when the
    // record cannot be read.
    return i_get_rec(0, &info) ? info.scale : 0.0;
}

// A program with PLAN.TIF imported at 0.125 in/ft into ROOF1.
STEPS imported(const char *tag, std::string *prog, std::string *dir)
{
    *dir = prog_with_plans(tag, 1, 0, prog);
    static PlanChoice c;
    c = PlanChoice{"PLAN", "0.125", 105};
    // The steps are returned, not run: the caller appends to them. prog and dir are filled at
    // once, and c is static because the dialog reads it long after this function has returned.
    return {open_project_step(*dir, "ROOF1"), [] {
                td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                ASSERT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
            },
            [] {
                ASSERT_EQ(plan_image.loaded, 1);
                // Snapping and ortho would shift a click away from the world point under its
                // pixel, and the tests compute their expected distances from exactly that point.
                // Clearing the messages keeps those of the import out of later checks.
                pointsnap_on = 0;
                ortho_on = 0;
                snapval = 0;
                td_msgbox_clear();
            }};
}

void props(Props *p)
{
    // Queued first, because choosing the command brings up the dialog that takes this answer.
    td_dialog_queue_answer("PlanPropsDlg", answer_props, p);
    ASSERT_EQ(td_menu_choose(hwnd_main, CMD_PLANPROPS), 1);
}

// The tiles' bounds and bits, to see an image come back unchanged.
std::vector<int64_t> tile_digest()
{
    std::vector<int64_t> out;
    for (const PLANTILE *t = plan_image.tiles; t; t = t->next) {
        out.insert(out.end(), {t->first_in_band, t->x0, t->y0, t->x1, t->y1});
        uint64_t sum = 0;  // wraps by design
        size_t n = plan_rowbytes(t->x1 - t->x0 + 1) * (size_t)(t->y1 - t->y0 + 1);
        // Multiplying before each addition makes the order of the bytes count: 1, 2 gives 33 while
        // 2, 1 gives 63.
        for (size_t i = 0; i < n; i++) sum = sum * 31 + t->bits[i];
        // The shift clears the top bit, so the sum fits a signed 64-bit number at the price of its
        // lowest bit.
        out.push_back((int64_t)(sum >> 1));
    }
    return out;
}

std::string dlgtext(double v)
{
    char buf[16];
    // Makes the expected text of a scale field with the program's own number formatting, so tests
    // compare what a field can show and not the full double.
    dlgnum_text(v, 8, 6, buf);
    return buf;
}

// A pixel of the view near the image's middle, and its world point.
POINT middle_pixel(int dx = 0, int dy = 0)
{
    // Worked out from the placement and view of the moment, so after a move it follows the image.
    // dx and dy are pixels, not world units.
    POINT p = world_pixel(pnt{(plan_place.xmin + plan_place.xmax) / 2, (plan_place.ymin + plan_place.ymax) / 2});
    return POINT{p.x + dx, p.y + dy};
}
pnt world_at(POINT p)
{
    pnt w;
    screentoworld(p.x, p.y, &w.x, &w.y);
    return w;
}
void click_pixel(POINT p)
{
    // The pointer arrives before the button goes down, as it does with a real mouse.
    td_mouse_move(hwnd_main, p.x, p.y);
    td_click(hwnd_main, p.x, p.y);
}

}  // namespace

// A plan file named outside ASCII is named by the dialog in the code page.
TEST(PlanPropsRun, TheDialogNamesAFileNamedOutsideAsciiInTheCodePage)
{
    std::string prog;
    std::string dir = prog_with_plans("planprops-utf8", 1, 0, &prog);
    copy_file(plan_fixture("plan_g4.tif"), ini_value(prog, "plan_path") + "/Pl\xC3\xA4n.TIF");
    static PlanChoice c;
    // The list entry is in the code page with ASCII capitals; the dialog must later show the name
    // with the file's own case, and the byte E4 in place of the two UTF-8 bytes.
    c = PlanChoice{"PL\xE4N", "0.125", 105};
    static Props seen;
    seen = Props{};
    STEPS s = {open_project_step(dir, "ROOF1"),
               [] {
                   td_dialog_queue_answer("OpenDlg", answer_plandlg, &c);
                   ASSERT_EQ(td_menu_choose(hwnd_main, CMD_IMPORTPLAN), 1);
               },
               [] { props(&seen); }};
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(seen.opened, 1);
    EXPECT_EQ(seen.name, "Pl\xE4n.TIF");
}

TEST(PlanPropsRun, TheDialogShowsTheFileAndTurnsTheImageBothWays)
{
    std::string prog, dir;
    STEPS s = imported("planprops-turn", &prog, &dir);
    static int w0, h0;
    static std::vector<int64_t> original;
    static Props left, none, cancel;
    // Three visits in turn: choose the quarter turn to the left and press OK, choose "None" and
    // press OK, then change nothing and press Cancel, which is the default button of a Props.
    left = Props{};
    left.rotation = 1;
    left.press = 107;
    none = Props{};
    none.rotation = 0;
    none.press = 107;
    cancel = Props{};
    s.push_back([] {
        w0 = plan_image.width;
        h0 = plan_image.height;
        // With equal sides the later checks that width and height change places would prove
        // nothing.
        ASSERT_NE(w0, h0);
        original = tile_digest();
        props(&left);
    });
    s.push_back([] {
        EXPECT_EQ(left.name, "PLAN.TIF");
        EXPECT_EQ(left.width, std::to_string(w0));
        EXPECT_EQ(left.height, std::to_string(h0));
        EXPECT_EQ(left.extra, "True");
        EXPECT_EQ(left.orient, "True");
        // The reciprocal of the project scale over the image's factor gives the image's own scale:
        // (1 / 8) / 1 = 0.125.
        EXPECT_EQ(left.shown_scale, dlgtext((1.0 / project_scale()) / plan_image.scalefactor));
        EXPECT_EQ(left.shown_scale, "0.125");
        EXPECT_EQ(left.shown_rotation, 0);
        EXPECT_EQ(left.help, 413);
        // Turned a quarter to the left: the tiles hold the other size, and
        // the image lies afresh at (100, 100).
        EXPECT_EQ(plan_image.rotation, 1);
        EXPECT_EQ(plan_image.width, h0);
        EXPECT_EQ(plan_image.height, w0);
        EXPECT_NE(tile_digest(), original);
        EXPECT_DOUBLE_EQ(plan_place.xmin, 100.0);
        EXPECT_DOUBLE_EQ(plan_place.ymin, 100.0);
        EXPECT_EQ(cur_mode, MODE_IDLE);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
        props(&none);
    });
    s.push_back([] {
        // The dialog showed the file's own size; back to "None" is a
        // clockwise turn that gives the file's tiles again.
        EXPECT_EQ(none.width, std::to_string(w0));
        EXPECT_EQ(none.height, std::to_string(h0));
        EXPECT_EQ(none.shown_rotation, 1);
        EXPECT_EQ(plan_image.rotation, 0);
        EXPECT_EQ(plan_image.width, w0);
        // Same bounds, band marks and hash as before the first turn, so the way back must restore
        // the tiles themselves and not just the size.
        EXPECT_EQ(tile_digest(), original);
        props(&cancel);
    });
    s.push_back([] {
        EXPECT_EQ(cancel.opened, 1);
        EXPECT_EQ(plan_image.rotation, 0);
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

TEST(PlanPropsRun, ATypedScaleReplacesTheImageAndBadOrUnchangedOnesDoNot)
{
    std::string prog, dir;
    STEPS s = imported("planprops-scale", &prog, &dir);
    static Props quarter, zero, same;
    quarter = answering("0.25", -1, 107);
    zero = answering("0", -1, 107);
    same = answering("", -1, 107);
    static double f0, span0;
    static VIEWWIN moved;
    s.push_back([] {
        f0 = plan_image.scalefactor;
        span0 = plan_place.xmax - plan_place.xmin;
        // Set straight in memory to stand for an earlier move; the next step expects it to be back
        // at 0.
        plan_place.offx = 30.0;  // a move is lost by a new scale
        props(&quarter);
    });
    s.push_back([] {
        // At 0.25 in/ft the factor is 1 / (8 * 0.25) = 0.5, half of the first one, so the image
        // spans half the width.
        EXPECT_DOUBLE_EQ(plan_image.scalefactor, 1.0 / (project_scale() * 0.25));
        EXPECT_DOUBLE_EQ(plan_image.scalefactor, f0 / 2);
        EXPECT_DOUBLE_EQ(plan_place.xmax - plan_place.xmin, span0 / 2);
        EXPECT_EQ(plan_place.offx, 0.0);
        EXPECT_DOUBLE_EQ(plan_place.xmin, 100.0);
        props(&zero);
    });
    s.push_back([] {
        EXPECT_EQ(zero.shown_scale, "0.25");
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Bad Scale was reset."});
        // A typed 0 is answered with a warning and the project's own scale, which is the one the
        // plan was imported at, so the first factor returns.
        EXPECT_DOUBLE_EQ(plan_image.scalefactor, f0);
        // Nothing changed: no new placement, the view and the world map's
        // background stay as they are, a move is kept, and a factor the
        // field can show only rounded stays exact.
        plan_image.scalefactor = 0.3793103448275862;
        plan_place.offx = 12.0;
        place_planimage();
        // Cleared after the placement call and just before the dialog, so a set flag afterwards
        // can be put down to the dialog.
        plan_bgcache.dirty = 0;
        get_worldwindow(&moved);
        props(&same);
    });
    s.push_back([] {
        VIEWWIN now;
        get_worldwindow(&now);
        EXPECT_EQ(same.opened, 1);
        EXPECT_EQ(same.shown_scale, "0.329545");
        EXPECT_EQ(plan_image.scalefactor, 0.3793103448275862);
        EXPECT_EQ(plan_place.offx, 12.0);
        EXPECT_EQ(plan_bgcache.dirty, 0);
        EXPECT_EQ(now.xmax, moved.xmax);
        EXPECT_EQ(now.ymin, moved.ymin);
        EXPECT_EQ(cur_mode, MODE_IDLE);
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

TEST(PlanPropsRun, WithoutAnImageBothCommandsSaySo)
{
    std::string prog;
    static std::string dir;
    dir = prog_with_plans("planprops-none", 1, 0, &prog);
    static Props never;
    STEPS s = {open_project_step(dir, "ROOF1"), [] {
                   td_msgbox_clear();
                   // An answer is queued for a dialog that must not open, so that a wrong opening
                   // would be counted in never.opened. It stays unused and is removed in the last
                   // step, or it would wait in the queue for a later dialog.
                   td_dialog_queue_answer("PlanPropsDlg", answer_props, &never);
                   ASSERT_EQ(td_menu_choose(hwnd_main, CMD_PLANPROPS), 1);
               },
               [] {
                   EXPECT_EQ(cur_mode, MODE_IDLE);
                   ASSERT_EQ(td_menu_choose(hwnd_main, CMD_MOVEPLAN), 1);
               },
               [] {
                   EXPECT_EQ(cur_mode, MODE_IDLE);
                   EXPECT_EQ(never.opened, 0);
                   EXPECT_EQ(msgbox_texts(), (std::vector<std::string>{"No Plan Image is Currently Imported.",
                                                                       "No Plan Image is Currently Imported."}));
                   td_dialog_clear();
               }};
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

TEST(PlanPropsRun, SpecifyScaleMeasuresTwoPointsAndReturnsToTheDialog)
{
    std::string prog, dir;
    STEPS s = imported("planprops-measure", &prog, &dir);
    static Props measure, back, equal_back, zero_back, right_back, rotated;
    static Strip two = typing("2"), zero = typing("0");
    static POINT p, q;
    static pnt a, b;
    // Button 109 leaves the dialog to measure on the plan. The rotation chosen beforehand is not
    // applied yet and has to be shown again on the return.
    measure = answering("", 2, 109);  // "To the Right" chosen before measuring
    back = answering("", -1, 109);
    equal_back = answering("", -1, 109);
    zero_back = answering("", -1, 109);
    right_back = answering("", -1, 108);
    s.push_back([] { props(&measure); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_SCALEPLAN);
        EXPECT_STREQ(prompt_text, "INPUT FIRST POINT");
        p = middle_pixel(-40, 0);
        q = middle_pixel(40, 0);
        a = world_at(p);
        click_pixel(p);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "INPUT SECOND POINT");
        b = world_at(q);
        // Both answers are queued before the second click, because that click leads first to the
        // strip asking for the distance and then back to the dialog.
        td_dialog_queue_answer("CMDLINEDLG", answer_strip, &two);
        td_dialog_queue_answer("PlanPropsDlg", answer_props, &back);
        click_pixel(q);
    });
    s.push_back([] {
        EXPECT_EQ(two.label, "DISTANCE:");
        // The image's factor times dpsqr times the true feet over the
        // measured world distance.
        double want = plan_image.scalefactor * dpsqr * 2.0 / std::hypot(b.x - a.x, b.y - a.y);
        // The measured factor is held as pending only. Until OK is pressed the image keeps its
        // factor of 1.
        EXPECT_NEAR(back.pending, want, 1e-12);
        EXPECT_EQ(back.opened, 1);
        EXPECT_EQ(back.help, 413);
        EXPECT_EQ(back.shown_scale, dlgtext(1.0 / project_scale() / want));
        EXPECT_EQ(back.shown_rotation, 2);
        EXPECT_EQ(plan_image.scalefactor, 1.0);  // nothing applied yet
        // Both points on one pixel.
        td_msgbox_clear();
        // No strip answer is queued here: two points on the same pixel are refused before a
        // distance is asked for, and the dialog returns straight away.
        td_dialog_queue_answer("PlanPropsDlg", answer_props, &equal_back);
        click_pixel(middle_pixel());
    });
    s.push_back([] { click_pixel(middle_pixel()); });
    static double kept;
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"Sorry, those points are too close together."});
        EXPECT_EQ(equal_back.opened, 1);
        // The proposal as it stands after the refused points. The distance of 0 that follows would
        // give a factor of 0, so it is refused too and this value must survive.
        kept = equal_back.pending;
        td_msgbox_clear();
        td_dialog_queue_answer("CMDLINEDLG", answer_strip, &zero);
        td_dialog_queue_answer("PlanPropsDlg", answer_props, &zero_back);
        click_pixel(middle_pixel(-40, 0));
    });
    s.push_back([] { click_pixel(middle_pixel(40, 0)); });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"Sorry, that distance produces a bad scale."});
        EXPECT_DOUBLE_EQ(zero_back.pending, kept);
        EXPECT_EQ(zero_back.shown_scale, equal_back.shown_scale);
        // A right click while the second point is wanted: back to the
        // dialog with the values it had; Cancel there ends the command.
        td_dialog_queue_answer("PlanPropsDlg", answer_props, &right_back);
        click_pixel(middle_pixel(-40, 0));
    });
    s.push_back([] {
        POINT q = middle_pixel(10, 10);
        td_mouse_move(hwnd_main, q.x, q.y);
        td_right_click(hwnd_main, q.x, q.y);
    });
    s.push_back([] {
        EXPECT_EQ(right_back.opened, 1);
        EXPECT_EQ(right_back.shown_scale, zero_back.shown_scale);
        EXPECT_EQ(right_back.shown_rotation, 2);
        EXPECT_EQ(cur_mode, MODE_IDLE);
        EXPECT_EQ(plan_image.scalefactor, 1.0);
        // Cancel drops both pending choices: the measured scale and the rotation picked before the
        // first measurement.
        EXPECT_EQ(plan_image.rotation, 0);
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

// A worked case of the measuring formula: factor 1 times dpsqr 12.5 times 2 ft over 10 units gives
// 2.5, and the field shows 0.125 / 2.5 = 0.05.
TEST(PlanPropsRun, TenUnitsMeasuredAsTwoFeetGiveAFactorOfTwoAndAHalf)
{
    std::string prog, dir;
    STEPS s = imported("planprops-ten", &prog, &dir);
    static Props measure, back;
    static Strip two = typing("2");
    measure = answering("", -1, 109);
    back = answering("", -1, 108);
    static double dpsqr_seen;
    s.push_back([] {
        dpsqr_seen = dpsqr;
        props(&measure);
    });
    s.push_back([] {
        // One world unit a pixel, so that pixels 10 apart are 10 units apart.
        double w = draw_right - draw_left, h = draw_bottom - draw_top, zero = 0.0;
        // The view's limits and the transform are set together and to the size of the drawing
        // area, which makes the two agree on one unit a pixel.
        view_xmax = w, view_ymax = h, view_xmin = 0.0, view_ymin = 0.0;
        set_worldwindow(&w, &h, &zero, &zero);
        td_dialog_queue_answer("CMDLINEDLG", answer_strip, &two);
        td_dialog_queue_answer("PlanPropsDlg", answer_props, &back);
        POINT p = {draw_left + 100, draw_top + 100};
        click_pixel(p);
    });
    // Ten pixels to the right on the same row, so the measured distance is purely horizontal.
    s.push_back([] { click_pixel(POINT{draw_left + 110, draw_top + 100}); });
    s.push_back([] {
        EXPECT_DOUBLE_EQ(dpsqr_seen, 12.5);
        EXPECT_DOUBLE_EQ(back.pending, 2.5);
        EXPECT_EQ(back.opened, 1);
        EXPECT_EQ(back.shown_scale, "0.05");
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

TEST(PlanPropsRun, MoveByMouseByTypedDistancesAndKeptWithTheProject)
{
    std::string prog;
    static std::string dir;
    STEPS s = imported("planprops-move", &prog, &dir);
    static PLANPLACE before;
    static POINT p, q;
    static pnt a;
    static Strip typed = typing("3", "4");
    s.push_back([] {
        // The placement to compare with. It is taken anew after each completed move, so that every
        // check looks at one move alone.
        before = plan_place;
        ASSERT_EQ(td_menu_choose(hwnd_main, CMD_MOVEPLAN), 1);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MOVEPLAN);
        EXPECT_STREQ(prompt_text, "SELECT LOCATOR POINT");
        p = middle_pixel();
        q = middle_pixel(30, -20);
        click_pixel(p);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "POSITION PLAN IMAGE    A (Adjust)    R (Reference)");
        click_pixel(q);
    });
    s.push_back([] {
        pnt a = world_at(p), b = world_at(q);
        EXPECT_EQ(cur_mode, MODE_IDLE);
        // No move came before this one, so the offset equals the full distance from the locator
        // point to the new position; the extents shift by the same amount.
        EXPECT_DOUBLE_EQ(plan_place.offx, b.x - a.x);
        EXPECT_DOUBLE_EQ(plan_place.offy, b.y - a.y);
        EXPECT_DOUBLE_EQ(plan_place.xmin, before.xmin + b.x - a.x);
        EXPECT_DOUBLE_EQ(plan_place.ymax, before.ymax + b.y - a.y);
        before = plan_place;
        // A: typed distances from the reference point.
        refpnt = a;
        ASSERT_EQ(td_menu_choose(hwnd_main, CMD_MOVEPLAN), 1);
    });
    s.push_back([] { click_pixel(middle_pixel()); });
    s.push_back([] {
        // The locator point just clicked. The image has not moved yet, so its middle is still
        // under the same pixel.
        a = world_at(middle_pixel());
        td_dialog_queue_answer("CMDLINEDLG", answer_strip, &typed);
        td_key('A');
    });
    s.push_back([] {
        EXPECT_EQ(typed.label, "HORIZONTAL:");
        EXPECT_EQ(cur_mode, MODE_IDLE);
        pnt t;
        // Where the locator should end up, 3 and 4 away from the reference point in the current
        // work angle. The image must move by the difference between that and the locator, not by 3
        // and 4 themselves.
        wa_offsetpnt(a.x, a.y, refpnt.x, refpnt.y, 3.0, 4.0, &t.x, &t.y);
        EXPECT_NEAR(plan_place.offx - before.offx, t.x - a.x, 1e-9);
        EXPECT_NEAR(plan_place.offy - before.offy, t.y - a.y, 1e-9);
        EXPECT_NEAR(plan_place.xmax - before.xmax, t.x - a.x, 1e-9);
        before = plan_place;
        // Esc while positioning: the image stays.
        ASSERT_EQ(td_menu_choose(hwnd_main, CMD_MOVEPLAN), 1);
    });
    s.push_back([] { click_pixel(middle_pixel()); });
    s.push_back([] {
        POINT q = middle_pixel(25, 25);
        // The pointer is moved away first, so that Esc has a half-made move to give up.
        td_mouse_move(hwnd_main, q.x, q.y);
        td_key(VK_ESCAPE);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_IDLE);
        EXPECT_EQ(plan_place.offx, before.offx);
        EXPECT_EQ(plan_place.xmin, before.xmin);
        // Point snap on and a click where there is no point: it waits.
        pointsnap_on = 1;
        ASSERT_EQ(td_menu_choose(hwnd_main, CMD_MOVEPLAN), 1);
    });
    s.push_back([] { click_pixel(middle_pixel()); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MOVEPLAN);
        EXPECT_STREQ(prompt_text, "SELECT LOCATOR POINT");
        // The command is still waiting for its locator, so the test ends the mode itself and puts
        // point snap back.
        mode_end();
        pointsnap_on = 0;
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    });
    // Opening another project closes ROOF1, which writes the offsets; they are kept to four
    // decimals, hence the tolerance of 1e-4.
    s.push_back(open_project_step(dir, "ROOF2"));
    s.push_back([] {
        auto keys = plan_keys(dir, "ROOF1");
        ASSERT_EQ(keys.size(), 5u);
        EXPECT_NEAR(std::strtod(keys[3].second.c_str(), nullptr), before.offx, 1e-4);
        EXPECT_NEAR(std::strtod(keys[4].second.c_str(), nullptr), before.offy, 1e-4);
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}

TEST(PlanPropsRun, ANewProjectScaleRescalesTheImage)
{
    std::string prog, dir;
    STEPS s = imported("planprops-rescale", &prog, &dir);
    static int rebuilds;
    s.push_back([] {
        EXPECT_EQ(project_scale(), 8.0);
        EXPECT_EQ(plan_image.scalefactor, 1.0);
        // Offsets other than 0 show what a re-scale does to a move: the same scale keeps them, a
        // new one puts the image back at (100, 100).
        plan_place.offx = plan_place.offy = 40.0;
        place_planimage();
        // Same scale: nothing to do.
        EXPECT_EQ(rescale_planimage(hwnd_main, 1.0 / 8.0), 0);
        EXPECT_EQ(plan_place.offx, 40.0);
        plan_bgcache.dirty = 0;
        rebuilds = plan_bgrebuilds;
        // Title: 0.25 in/ft, 4 ft a drawing inch.
        td_dialog_queue_answer("TitleDlg", [](HWND dlg, int step, void *) {
            if (step > 0) return 0;
            pl_set_dlg_item_text(dlg, 100, "0.25");
            td_dlg_press(dlg, 104);
            return 0;
        });
        ASSERT_EQ(td_menu_choose(hwnd_main, 5000), 1);
    });
    s.push_back([] {
        EXPECT_EQ(project_scale(), 4.0);
        // The project went from 8 to 4 ft an inch, so the factor grows by 8 / 4 = 2 and the plan
        // keeps its 0.125 in/ft.
        EXPECT_DOUBLE_EQ(plan_image.scalefactor, 2.0);
        EXPECT_EQ(plan_place.offx, 0.0);
        EXPECT_EQ(plan_place.offy, 0.0);
        EXPECT_DOUBLE_EQ(plan_place.xmin, 100.0);
        EXPECT_DOUBLE_EQ(plan_place.ymin, 100.0);
        // At factor 2 an inch of the image covers 200 world units, counted from the 100 where an
        // unmoved image begins.
        EXPECT_DOUBLE_EQ(plan_place.xmax, plan_image.width * 200.0 / plan_image.xres + 100.0);
        // The world map's background is drawn afresh, now or at its next
        // paint.
        EXPECT_TRUE(plan_bgcache.dirty == 1 || plan_bgrebuilds > rebuilds);
        // From a scale of 0 the factor starts again at 1.
        EXPECT_EQ(rescale_planimage(hwnd_main, 0.0), 1);
        EXPECT_EQ(plan_image.scalefactor, 1.0);
    });
    EXPECT_EQ(viewrun_run(prog, s), 0);
}
