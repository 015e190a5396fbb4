// Set Working Angle driven through the whole program's loop: the dialog,
// the picking of the angle and the project angle kept with the project.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "model/projsettings.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

namespace {

// The tests script the working angle dialog, opened with command 6918, inside the program's own
// loop. setup makes the folder and settings at once and returns a list of steps, to which a test
// adds its own before handing the list to run_plnr. A step queues the dialog's answer and posts a
// command or clicks, and the step after it checks what came of that. The answers are static
// objects, so captureless steps and the dialog callback share them.
typedef std::vector<std::function<void()>> STEPS;

std::string prog, dir;

// Turns fractions of the current view into a world point rounded to whole units. In a view from 0
// to 1000, 0.2 gives 200. It reads the view globals at the time of the call, so call it inside a
// step.
pnt f(double fx, double fy)
{
    return pnt{std::round(view_xmin + fx * (view_xmax - view_xmin)), std::round(view_ymin + fy * (view_ymax - view_ymin))};
}

STEPS setup(const char *tag)
{
    dir = test_tempdir(tag);
    prog = dir + "/PROG";
    mkdir(prog.c_str(), 0700);
    write_ini(prog, {"[SETTINGS]", "window_show=0", "window_width=800", "window_height=600",
                     "repeat_cmds=" + std::string(55, '0')});
    td_dialog_clear();
    td_msgbox_clear();
    STEPS s;
    s.push_back(open_project_step(dir, "ROOF1"));
    // The corners are worked out when this step runs, after the step that opens the project, and
    // so come from the view of that moment.
    s.push_back([] { sectfix_addsection("A", '0', {f(0.2, 0.2), f(0.6, 0.2), f(0.6, 0.6), f(0.2, 0.6)}); });
    return s;
}

void command(int id) { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)id, 0); }

// One scripted visit to the dialog: what to enter, which button ends it, and what the dialog
// showed.
struct Answer {
    std::string angle;  // typed into the Working Angle field, "" leaves it
    int rotate;         // -1 leaves the box
    int button;
    std::string seen;   // the field as the dialog opened
};

// Acts on step 0 alone, so later calls for the same dialog change nothing. ctx is the Answer given
// when it was queued, which must still exist when the dialog opens.
int answer(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    Answer *a = (Answer *)ctx;
    // Read before anything is typed, so seen holds the program's own value and not the test's.
    a->seen = td_dlg_text(dlg, 101);
    if (!a->angle.empty()) {
        pl_set_dlg_item_text(dlg, 101, a->angle.c_str());
    }
    if (a->rotate >= 0) pl_check_dlg_button(dlg, 103, a->rotate ? BST_CHECKED : BST_UNCHECKED);
    td_dlg_press(dlg, a->button);
    return 0;
}

std::string projangle()
{
    char buf[64];
    projset_getstr("projectangle", buf, "", sizeof buf);
    return buf;
}

}  // namespace

TEST(WorkAngleRun, OkWithoutTheBoxChangesOnlyTheWorkingAngleUntilReopened)
{
    STEPS s = setup("wa-ok");
    // The first visit ticks the box with 30, the second clears it with 45; the difference shows
    // what the box decides.
    static Answer rot{"30", 1, 104, ""}, only{"45", 0, 104, ""};
    s.push_back([] {
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &rot);
        command(6918);
    });
    s.push_back([] {
        EXPECT_EQ(rot.seen, "0.0000");
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(working_angle, 30.0);
        EXPECT_EQ(projangle(), "30.0000");
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &only);
        command(6918);
    });
    // Declared outside the steps because two of them share it by reference; it has to last until
    // run_plnr returns.
    std::string shape;
    s.push_back([&] {
        EXPECT_EQ(only.seen, "30.0000");
        EXPECT_EQ(working_angle, 45.0);
        EXPECT_EQ(projangle(), "30.0000");
        // Taken after both dialogs. The same bytes after reopening show that returning from 45 to
        // the project's 30 left this file alone.
        shape = read_file_bytes(dir + "/ROOF1.DIR/FILE01.R80");
    });
    s.push_back(open_project_step(dir, "ROOF1"));
    s.push_back([&] {
        EXPECT_EQ(working_angle, 30.0);
        EXPECT_EQ(read_file_bytes(dir + "/ROOF1.DIR/FILE01.R80"), shape);
    });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    std::vector<std::string> msgs = msgbox_texts();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), "NOTE: Project is currently rotated to a non-zero working angle.");
}

TEST(WorkAngleRun, PickingReturnsToTheDialogWithTheAngle)
{
    STEPS s = setup("wa-pick");
    // Button 102 goes on to picking points and 106 cancels. The empty angle and the -1 leave the
    // dialog as it opened, so back1 to back3 only record what picking brought back.
    static Answer specify{"12", 0, 102, ""}, back1{"", -1, 102, ""}, back2{"", -1, 102, ""},
        back3{"", -1, 106, ""};
    s.push_back([] {
        pointsnap_on = 0;
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &specify);
        command(6918);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_WORKINGANGLE);
        EXPECT_STREQ(prompt_text, "ENTER FIRST POINT OF WORKING ANGLE   A (Angle)");
        // The 12 typed before button 102 is carried along for the dialog but is not yet the
        // working angle.
        EXPECT_EQ(working_angle, 0.0);
        // A right click goes back with the angle as it was.
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &back1);
        POINT p = world_pixel(f(0.5, 0.5));
        td_click(hwnd_main, p.x, p.y, TD_RIGHT);
    });
    s.push_back([] {
        EXPECT_EQ(back1.seen, "12.0000");
        EXPECT_EQ(cur_mode, MODE_WORKINGANGLE);
        click_world(f(0.3, 0.5));
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text,
                     "ENTER SECOND POINT OF WORKING ANGLE   A (Angle)   L (Locator)   T (Toggle Snap Angle)");
        // Screen direction 0 lies toward smaller x.
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &back2);
        // Same height as the first point and further left on the 0 to 1 scale of f, 0.1 against
        // 0.3, so the angle read back is 0.0000.
        click_world(f(0.1, 0.5));
    });
    s.push_back([] {
        EXPECT_EQ(back2.seen, "0.0000");
        td_dialog_queue_answer("WORKINGANGLEDLG", answer, &back3);
        pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)'A', 0);
        td_dialog_queue_answer("CMDLINEDLG", [](HWND, int step, void *) {
            if (step != 0) return 0;
            // Ctrl+A selects what the field holds, so 33 replaces it instead of being added to it.
            td_key('A', TD_CTRL);
            td_type("33");
            td_key(VK_RETURN);
            return 0;
        });
    });
    s.push_back([] {
        EXPECT_EQ(back3.seen, "33.0000");
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(working_angle, 0.0);  // Cancel kept it
    });
    EXPECT_EQ(run_plnr(prog + "/", s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}
