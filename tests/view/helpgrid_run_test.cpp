// Help Grid Properties driven through the whole program's loop: the
// dialog's mended values, Cancel, picking the angle and the locator, the
// start checks, and the settings kept across runs.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "view/helpgrid.h"
#include "view/transform.h"

namespace {

typedef std::vector<std::function<void()>> STEPS;

// Filled by setup(), which therefore comes before run() and before the ini checks; a second run in
// the same test reads the same settings file.
std::string prog, projects;

// A world point at the given fractions of the view, rounded to whole units: 0.3 of a view from 0
// to 400 gives 120. It reads the current view, so it is called inside a step, once the project is
// open.
pnt f(double fx, double fy)
{
    return pnt{std::round(view_xmin + fx * (view_xmax - view_xmin)), std::round(view_ymin + fy * (view_ymax - view_ymin))};
}

void write_settings(const std::vector<std::string> &extra)
{
    std::vector<std::string> ini = {"[SETTINGS]", "window_show=0", "window_x=20", "window_y=30", "window_width=800",
                                    "window_height=600", "snapval=0"};
    // Appended after the fixed lines, so the extra ones still belong to the [SETTINGS] section.
    ini.insert(ini.end(), extra.begin(), extra.end());
    write_ini(prog, ini);
}

// Prepares the folders, the settings and empty logs at once, but only returns the steps; nothing
// of the program runs until run(). With project false the list is empty and the test starts with
// no project open.
STEPS setup(const char *tag, bool project = true)
{
    projects = test_tempdir(tag);
    prog = projects + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_settings({});
    td_dialog_clear();
    td_msgbox_clear();
    STEPS s;
    if (project) s.push_back(open_project_step(projects, "ROOF1"));
    return s;
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

// Posted, not sent: the loop handles the command after the step has returned, so its effect is
// checked in the next step. Answers must be queued before that.
void command(int id) { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)id, 0); }

// One answer of the dialog: the fields it showed, the texts typed into
// them (null: kept) and the button pressed (0: Esc).
struct ANSWER {
    const char *width, *length, *angle;
    int button;
    std::string shown[3];
};
std::vector<ANSWER> answers;

// Runs while the dialog is open. The shown texts are taken before anything is typed, so they tell
// what the dialog itself put into fields 100 to 102: width, length, angle.
int answer(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    ANSWER *a = (ANSWER *)ctx;
    const char *texts[3] = {a->width, a->length, a->angle};
    for (int i = 0; i < 3; i++) {
        a->shown[i] = td_dlg_text(dlg, 100 + i);
        if (texts[i]) pl_set_dlg_item_text(dlg, 100 + i, texts[i]);
    }
    if (a->button)
        td_dlg_press(dlg, a->button);
    else
        td_key(VK_ESCAPE);
    return 0;
}

// Queued in the order the dialog opens; the vector is sized first so the
// answers stay where the driver points.
void queue(std::vector<ANSWER> list)
{
    // The former list goes, with its shown texts, so a step checks those before it queues again.
    answers = std::move(list);
    for (ANSWER &a : answers) td_dialog_queue_answer("HELPGRIDPROPSDLG", answer, &a);
}

struct GRID {
    double w, l, a;
    pnt o;
    int visible;
};
GRID grid() { return GRID{helpgrid_width, helpgrid_length, helpgrid_angle, helpgrid_origin, helpgrid_visible}; }
// Compared exactly, without a tolerance: settings nobody committed must not have moved at all.
void expect_same(const GRID &a, const GRID &b)
{
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(a.l, b.l);
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.o.x, b.o.x);
    EXPECT_EQ(a.o.y, b.o.y);
    EXPECT_EQ(a.visible, b.visible);
}

}  // namespace

TEST(HelpgridRun, TypedValuesAreMendedAndEscChangesNothing)
{
    STEPS s = setup("hg-values");
    // Static, so that steps without captures can share it: one step fills it, a later one
    // compares.
    static GRID before;
    s.push_back([] {
        before = grid();
        queue({{"2", "3", "7", 0, {}}});
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        expect_same(grid(), before);
        EXPECT_EQ(answers[0].shown[0], "4");
        EXPECT_EQ(answers[0].shown[2], "0");
        queue({{"0", "-2", "370", 105, {}}});
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        // 0 and -2 are not above zero and both become 4; the angle 370 is brought back by a full
        // turn to 10, as -30 below becomes 330.
        EXPECT_EQ(helpgrid_width, 4.0);
        EXPECT_EQ(helpgrid_length, 4.0);
        EXPECT_NEAR(helpgrid_angle, 10.0, 1e-9);
        EXPECT_EQ(helpgrid_visible, 1);
        queue({{"2.5", "6", "-30", 105, {}}});
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(helpgrid_width, 2.5);
        EXPECT_EQ(helpgrid_length, 6.0);
        EXPECT_NEAR(helpgrid_angle, 330.0, 1e-9);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    // The settings file holds the new values; the next run reads them back
    // with the locator at the origin.
    EXPECT_EQ(std::atof(ini_value(prog, "helpgrid_width").c_str()), 2.5);
    EXPECT_EQ(std::atof(ini_value(prog, "helpgrid_length").c_str()), 6.0);
    EXPECT_NEAR(std::atof(ini_value(prog, "helpgrid_angle").c_str()), 330.0, 1e-6);
    EXPECT_EQ(std::atoi(ini_value(prog, "helpgrid_visible").c_str()), 1);
}

// Three openings of the dialog in one go: button 103 leads to the two angle points, 104 to the
// locator point, and 105 commits. Each opening uses up the next queued answer, so the clicks must
// come in that same order.
TEST(HelpgridRun, SpecifyAngleAndPositionReturnToTheDialogWithThePickedValues)
{
    STEPS s = setup("hg-pick");
    static pnt p1, p2, q;
    s.push_back([] {
        pointsnap_on = 0;
        ortho_on = 0;
        // Typed values survive the picking; the picked angle replaces the typed one.
        queue({{"3", "5", "20", 103, {}}, {nullptr, nullptr, nullptr, 104, {}}, {nullptr, nullptr, nullptr, 105, {}}});
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_HELPGRIDPROPS);
        EXPECT_STREQ(prompt_text, "ENTER FIRST POINT OF ANGLE LINE");
        p1 = f(0.3, 0.5);
        click_world(p1);
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER SECOND POINT OF ANGLE LINE");
        // Placed from the first point that was clicked in the step before, at 45 degrees and 0.3
        // of the view's width away, long enough to keep the angle error small.
        ma_polarpnt(&p2, &p1, 0.3 * (view_xmax - view_xmin), 45.0);
        click_world(p2);
    });
    s.push_back([] {
        // back in the dialog, then Position
        EXPECT_EQ(cur_mode, MODE_HELPGRIDPROPS);
        EXPECT_STREQ(prompt_text, "ENTER HELP GRID LOCATOR POINT     A (Adjust)     R (Reference)");
        q = f(0.6, 0.4);
        click_world(q);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(answers[1].shown[0], "3");
        EXPECT_EQ(answers[1].shown[1], "5");
        EXPECT_NEAR(std::atof(answers[1].shown[2].c_str()), 45.0, 1.0);
        EXPECT_EQ(helpgrid_width, 3.0);
        EXPECT_EQ(helpgrid_length, 5.0);
        EXPECT_NEAR(helpgrid_angle, 45.0, 1.0);
        // A 400th of the view's width; two of them are allowed for the click's rounding, which
        // makes 2 units in a view 400 wide.
        double px = (view_xmax - view_xmin) / 400.0;
        EXPECT_NEAR(helpgrid_origin.x, q.x, 2 * px);
        EXPECT_NEAR(helpgrid_origin.y, q.y, 2 * px);
        EXPECT_EQ(helpgrid_visible, 1);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    // A new run starts with the locator at the origin.
    STEPS again;
    static pnt origin;
    // Copied while the second run is going, to catch the value it starts with.
    again.push_back([] { origin = helpgrid_origin; });
    EXPECT_EQ(run(again), 0);
    EXPECT_EQ(origin.x, 0.0);
    EXPECT_EQ(origin.y, 0.0);
    EXPECT_EQ(helpgrid_width, 3.0);
}

// Right clicks break off the locator first, then the angle after its first point is given. Both
// times the dialog must come back with the typed 7, and Cancel (106) must then drop even that.
TEST(HelpgridRun, RightClickWhilePickingReturnsToTheDialogUnchanged)
{
    STEPS s = setup("hg-right");
    static GRID before;
    s.push_back([] {
        pointsnap_on = 0;
        before = grid();
        queue({{"7", nullptr, nullptr, 104, {}},
               {nullptr, nullptr, nullptr, 103, {}},
               {nullptr, nullptr, nullptr, 106, {}}});
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_HELPGRIDPROPS);
        POINT p = world_pixel(f(0.5, 0.5));
        td_mouse_move(hwnd_main, p.x, p.y);
        td_right_click(hwnd_main, p.x, p.y);
    });
    // The right click has reopened the dialog, and its second answer has already pressed 103,
    // hence the angle prompt.
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER FIRST POINT OF ANGLE LINE");
        click_world(f(0.4, 0.4));
    });
    s.push_back([] {
        POINT p = world_pixel(f(0.7, 0.7));
        td_mouse_move(hwnd_main, p.x, p.y);
        td_right_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(answers[1].shown[0], "7");
        EXPECT_EQ(answers[2].shown[0], "7");
        // The half-picked angle line left no trace: the angle shown is still the one from the
        // first opening.
        EXPECT_EQ(answers[2].shown[2], answers[0].shown[2]);
        // Cancel at the end: nothing committed.
        expect_same(grid(), before);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(HelpgridRun, NoProjectAndNoMemoryEndTheModeWithNothingChanged)
{
    STEPS s = setup("hg-fail", false);
    static GRID before;
    s.push_back([] {
        before = grid();
        command(6917);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"No Project is Currently Open."});
        // Cleared so that the memory check further down sees its own message alone.
        td_msgbox_clear();
    });
    s.push_back(open_project_step(projects, "ROOF1"));
    s.push_back([] {
        // At 0 the mode's next allocation fails; -1 lifts the limit again.
        mode_allocs_left = 0;
        command(6917);
    });
    s.push_back([] {
        mode_allocs_left = -1;
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"ERROR(mp_helpgridprops): Could not allocate memory!"});
        expect_same(grid(), before);
    });
    EXPECT_EQ(run(s), 0);
    // Repeated outside the steps, in case the run ended before the step that resets it; later
    // tests would otherwise fail to start their modes.
    mode_allocs_left = -1;
    // Both failures came before the dialog could open.
    EXPECT_TRUE(td_dialog_log().empty());
}
