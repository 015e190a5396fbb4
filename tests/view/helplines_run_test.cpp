// Add and Delete Help Line driven through the whole program's loop over a
// project with one square section A, and the lines' life with the project:
// Save, close, reopen, undo and redo on the screen.
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "import/opendlg.h"
#include "model/project.h"
#include "project/projopen.h"
#include "model/records.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/helplines.h"
#include "view/pickmodes.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// Steps run in order inside the program's loop. A step that posts input leaves the checks to the
// next one, because the posted message is handled only after the step has returned.
typedef std::vector<std::function<void()>> STEPS;

// Filled by setup's second step, so it can be read only in the steps after that one. The corners
// go round the square: sq[0] to sq[1] is the top edge, sq[2] to sq[3] the bottom one.
std::vector<pnt> sq;  // corners of A
std::string prog, folder;

// Turns fractions of the visible view into a world point rounded to whole units: with a view from
// 0 to 1000, 0.3 gives 300. The view limits are read at the call, so the tests call it inside
// steps, once the project is open.
pnt f(double fx, double fy)
{
    return pnt{std::round(view_xmin + fx * (view_xmax - view_xmin)), std::round(view_ymin + fy * (view_ymax - view_ymin))};
}

// Writes the settings at once but only queues the opening of the project and the drawing of
// section A. What a test does between setup and run therefore happens before the project opens,
// and the steps it appends find A in place.
STEPS setup(const char *tag, const std::vector<std::string> &extra = {})
{
    std::string dir = test_tempdir(tag);
    prog = dir + "/PROG";
    folder = dir + "/ROOF1.DIR";
    mkdir(prog.c_str(), 0700);
    // No command repeats unless the test says so; the first key read wins.
    std::vector<std::string> ini = {"[SETTINGS]"};
    ini.insert(ini.end(), extra.begin(), extra.end());
    for (const char *line : {"window_show=0", "window_x=20", "window_y=30", "window_width=800", "window_height=600",
                             "snapval=12"})
        ini.push_back(line);
    ini.push_back("repeat_cmds=" + std::string(55, '0'));
    write_ini(prog, ini);
    td_dialog_clear();
    // The tests compare the whole message log at their end, so it has to start empty.
    td_msgbox_clear();
    STEPS s;
    s.push_back(open_project_step(dir, "ROOF1"));
    s.push_back([] {
        pnt a = f(0.2, 0.2), b = f(0.6, 0.6);
        sq = {a, {b.x, a.y}, b, {a.x, b.y}};
        sectfix_addsection("A", '0', sq);
        giline_fillsections();
        show_pickedsection("A");
    });
    return s;
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

// Posted, not handled on the spot: the effect can be checked in the next step at the earliest.
void key(int vk) { pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)vk, 0); }
void command(int id) { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)id, 0); }

// The next input strip: its label seen, then the text typed and Enter.
std::vector<std::string> strip_labels;
// queue_strip hands the dialog the address of the newest entry, so that entry must stay put until
// the strip is answered. Each strip is answered before another text is queued, since a push_back
// may move the strings.
std::vector<std::string> strip_texts;
// Acts on step 0 only, so the text is typed once however often it is called for the same strip.
// The text "esc" leaves the strip with Escape instead.
int answer_strip(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    strip_labels.push_back(td_dlg_text(dlg, 90));
    const std::string &text = *(const std::string *)ctx;
    if (text == "esc") {
        td_key(VK_ESCAPE);
        return 0;
    }
    // Selects what the strip already holds, so that the typed text replaces it instead of being
    // added to it.
    td_key('A', TD_CTRL);
    td_type(text.c_str());
    td_key(VK_RETURN);
    return 0;
}
// To be called before the key that opens the strip, as the answer must be waiting when the dialog
// comes up.
void queue_strip(const std::string &text)
{
    strip_texts.push_back(text);
    td_dialog_queue_answer("CMDLINEDLG", answer_strip, &strip_texts.back());
}

int count_lines()
{
    int n = 0;
    for (HLPNODE *h = helpline_list; h; h = h->next) n++;
    return n;
}

// Updates the window first, so that the pixel shows the latest change, and keeps only the 24
// colour bits. Colours compared with the result are masked the same way.
COLORREF at_pixel(pnt w)
{
    pl_update_window(hwnd_main);
    POINT p = world_pixel(w);
    return td_pixel(hwnd_main, p.x, p.y) & 0xFFFFFF;
}

}  // namespace

TEST(HelplinesRun, ThroughAPointAtAClickedAngleWithThePromptsOfEachStep)
{
    strip_texts.clear();
    STEPS s = setup("hl-point");
    // Captured by reference: the steps run within run(s), while these locals still exist.
    pnt from{0, 0};
    COLORREF before = 0;
    s.push_back([&] {
        // Off, so that the clicks count where they fall and are not drawn to a point nearby.
        pointsnap_on = 0;
        command(6650);
    });
    s.push_back([&] {
        EXPECT_EQ(cur_mode, MODE_ADDHELPLINE);
        EXPECT_STREQ(prompt_text,
                     "ENTER FIRST POINT OF HELP LINE   A (Adjust)  R (Reference)  P (Par)  D (Per)  G (Ang)  B (Bi)");
        from = f(0.3, 0.4);
        before = at_pixel(f(0.8, 0.4));
        click_world(from);
    });
    s.push_back([&] {
        EXPECT_STREQ(prompt_text, "ENTER ANGLE OF HELP LINE    A (Angle)");
        // to the right on the screen: angle 0, toward x = 0
        pnt to = f(0.8, 0.4);
        POINT p = world_pixel(to);
        td_mouse_move(hwnd_main, p.x, p.y);
        td_click(hwnd_main, p.x, p.y);
    });
    s.push_back([&] {
        EXPECT_EQ(cur_mode, 0);
        ASSERT_EQ(count_lines(), 1);
        EXPECT_EQ(show_helplines, 1);
        EXPECT_EQ(helpline_list->id, 0);
        pnt p1 = helpline_list->p1, p2 = helpline_list->p2;
        // Both clicks lie at 0.4 of the view's height, so the line is level.
        EXPECT_NEAR(p1.y, p2.y, 1e-9);
        EXPECT_TRUE(p2.x == 0.0 || p2.x == 15000.0) << p2.x;
        // drawn on the screen in the help-line colour
        pnt on{(view_xmin + view_xmax) / 2, p1.y};
        EXPECT_EQ(at_pixel(on), ret_colorref(helpline) & 0xFFFFFF);
        // Deleting a line records kind 32 too, so this shows a help line step but not which of the
        // two.
        EXPECT_EQ(undo_newest->kind, 32);

        // Undo takes it off the screen and out of the list; redo brings it back.
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_EQ(count_lines(), 0);
        EXPECT_NE(at_pixel(on), ret_colorref(helpline) & 0xFFFFFF);
        ASSERT_EQ(redo_cmd(), 1);
        EXPECT_EQ(count_lines(), 1);
        EXPECT_EQ(at_pixel(on), ret_colorref(helpline) & 0xFFFFFF);
        (void)before;
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    // Closing the project stored the line.
    EXPECT_EQ(read_file_bytes(folder + "/HELPLINE.E80").size(), 40u);
}

// Goes through the four edge and angle keys in one run. P and B each finish a line, while D and G
// are left by a right click, so the count goes from 1 to 2.
TEST(HelplinesRun, ParallelAtATypedDistanceAngledAndTheEdgePrompts)
{
    strip_texts.clear();
    strip_labels.clear();
    STEPS s = setup("hl-parallel");
    s.push_back([] {
        pointsnap_on = 0;
        command(6650);
    });
    s.push_back([] { key('P'); });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT PARALLEL EDGE (F2 to walk thru list)");
        // the top edge of A, from its first corner to its second
        click_world(pnt{(sq[0].x + sq[1].x) / 2, sq[0].y});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER PARALLEL HELP LINE    A (Adjust)    R (Reference)");
        // Picking the edge makes its first corner the reference point.
        EXPECT_EQ(refpnt.x, sq[0].x);
        EXPECT_EQ(refpnt.y, sq[0].y);
        // the cursor inside A, so a positive distance lies on A's side
        POINT p = world_pixel(f(0.4, 0.4));
        td_mouse_move(hwnd_main, p.x, p.y);
        queue_strip("10");
        key('A');
    });
    s.push_back([] {
        ASSERT_EQ(count_lines(), 1);
        EXPECT_EQ(strip_labels.back(), "DISTANCE:");
        // 10 ft below the top edge, across the whole drawing
        EXPECT_NEAR(helpline_list->p1.y, sq[0].y + 10 * dpsqr, 1e-6);
        EXPECT_NEAR(helpline_list->p2.y, sq[0].y + 10 * dpsqr, 1e-6);
        // The ends lie on the sides x = 0 and x = 15000; which of them is p1 is left open.
        EXPECT_EQ(std::fabs(helpline_list->p1.x - helpline_list->p2.x), 15000.0);
        EXPECT_EQ(cur_mode, 0);
        command(6650);
    });
    s.push_back([] { key('D'); });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT PERPENDICULAR EDGE (F2 to walk thru list)");
        click_world(pnt{(sq[0].x + sq[1].x) / 2, sq[0].y});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "ENTER PERPENDICULAR HELP LINE    A (Adjust)    R (Reference)");
        // Leaves the mode without adding a line, which the count of 2 at the end relies on.
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        command(6650);
    });
    s.push_back([] {
        queue_strip("0");
        key('G');
    });
    s.push_back([] {
        EXPECT_EQ(strip_labels.back(), "ANGLE:");
        EXPECT_STREQ(prompt_text, "ENTER ANGLED HELP LINE    A (Adjust)    R (Reference)");
        key('B');  // no meaning here: default key handling
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] {
        command(6650);
    });
    s.push_back([] { key('B'); });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT FIRST EDGE (F2 to walk thru list)");
        click_world(pnt{(sq[0].x + sq[1].x) / 2, sq[0].y});
    });
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT SECOND EDGE (F2 to walk thru list)");
        click_world(pnt{(sq[2].x + sq[3].x) / 2, sq[2].y});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        ASSERT_EQ(count_lines(), 2);
        // midway between the top and the bottom edge
        EXPECT_NEAR(helpline_list->p1.y, (sq[0].y + sq[2].y) / 2, 1e-6);
        EXPECT_NEAR(helpline_list->p2.y, (sq[0].y + sq[2].y) / 2, 1e-6);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

TEST(HelplinesRun, ADegenerateEdgeEndsTheBisectorAndDeleteNeedsLines)
{
    STEPS s = setup("hl-bisect");
    s.push_back([] {
        pointsnap_on = 0;
        // A section whose first edge has no length.
        pnt a = f(0.7, 0.7), b = f(0.9, 0.9);
        // The corner a is given twice, so the edge from the first corner to the second has no
        // length.
        sectfix_addsection("B", '0', {a, a, {b.x, a.y}, b, {a.x, b.y}});
        giline_fillsections();
        show_pickedsection("B");
        command(6651);
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"No Help Lines exist."});
        EXPECT_EQ(cur_mode, 0);
        command(6650);
    });
    s.push_back([] { key('B'); });
    // Picks the edge without length at B's first corner; the next click hits the middle of B's
    // bottom edge, between x = 0.7 and 0.9 of the view.
    s.push_back([] { click_world(f(0.7, 0.7)); });
    s.push_back([] { click_world(f(0.8, 0.9)); });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts().back(), "Sorry, could not calculate bisecting help line.");
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(count_lines(), 0);
    });
    EXPECT_EQ(run(s), 0);
    // The refused delete and the failed bisector, one message each.
    EXPECT_EQ(msgbox_texts().size(), 2u);
}

TEST(HelplinesRun, DeleteByPickingThenUndoAndTheFileAtSaveAndReopen)
{
    STEPS s = setup("hl-delete");
    s.push_back([] {
        // Both lines start at 0.1 of the width and run toward x = 15000. They get the ids 0 and 1,
        // and the click at 0.8 of the width falls on the second, so id 0 is left.
        add_helpline(f(0.1, 0.3), 180.0);
        add_helpline(f(0.1, 0.5), 180.0);
        show_helplines = 1;
        command(1100);  // Save
    });
    s.push_back([] {
        EXPECT_EQ(read_file_bytes(folder + "/HELPLINE.E80").size(), 80u);
        command(6651);
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_DELHELPLINE);
        EXPECT_STREQ(prompt_text, "SELECT HELP LINE");
        click_world(pnt{f(0.8, 0.5).x, f(0.1, 0.5).y});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, 0);
        ASSERT_EQ(count_lines(), 1);
        EXPECT_EQ(helpline_list->id, 0);
        EXPECT_EQ(undo_newest->kind, 32);
        // Saved again: one record; the deleted line comes back by undo.
        command(1100);
    });
    s.push_back([] {
        EXPECT_EQ(read_file_bytes(folder + "/HELPLINE.E80").size(), 40u);
        // Restores the line in memory only; the file still holds one record. Two lines after
        // reopening thus show that closing the project wrote the list again.
        undo_cmd();
        EXPECT_EQ(count_lines(), 2);
        // Reopened: the lines as saved last, and shown.
        show_helplines = 0;
        open_project(hwnd_main, 0);
    });
    s.push_back([] {
        EXPECT_EQ(count_lines(), 2);  // written when the project closed
        // It was set to 0 before reopening, so the 1 comes from the opening itself.
        EXPECT_EQ(show_helplines, 1);
    });
    EXPECT_EQ(run(s), 0);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
}

// A file of mode 000; root reads any file, so for root a folder stands in
// its place, which nobody can read as a file.
TEST(HelplinesRun, AnUnreadableFileIsReportedAtOpenAndLeftAsItWas)
{
    static const bool root = geteuid() == 0;
    STEPS s = setup("hl-unreadable");
    // There before the project opens.
    mkdir(folder.c_str(), 0700);
    std::string path = folder + "/HELPLINE.E80";
    if (root) {
        mkdir(path.c_str(), 0700);
    } else {
        FILE *fp = fopen(path.c_str(), "wb");
        // As long as one record. The line added later would also make a file of 40 bytes, so the
        // end of the test compares the content and not just the size.
        fwrite(std::string(40, '\x01').data(), 1, 40, fp);
        fclose(fp);
        chmod(path.c_str(), 0);
    }
    s.push_back([] {
        ASSERT_EQ(msgbox_texts().size(), 1u);
        EXPECT_NE(msgbox_texts()[0].find("HELPLINE.E80"), std::string::npos);
        // Gives Save a line it would have to write, so an untouched file means that writing was
        // held back.
        add_helpline(f(0.1, 0.3), 180.0);
        command(1100);  // Save
    });
    EXPECT_EQ(run(s), 0);
    // Still the one message from opening: neither Save nor closing adds another.
    EXPECT_EQ(msgbox_texts().size(), 1u);
    if (root) {
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    } else {
        // Gives the read permission back so that the test itself can look at the bytes.
        chmod(path.c_str(), 0600);
        EXPECT_EQ(read_file_bytes(path), std::string(40, '\x01'));
    }
}

TEST(HelplinesRun, WithItsRepeatOnAddHelpLineAsksForTheNextPoint)
{
    std::string on(55, '0');
    // One character stands for each command, counted from 0. This string goes ahead of setup's
    // all-zero one and so takes effect.
    on[39] = '1';  // Add Help Line
    STEPS s = setup("hl-repeat", {"repeat_cmds=" + on});
    s.push_back([] {
        pointsnap_on = 0;
        command(6650);
    });
    s.push_back([] {
        EXPECT_EQ(is_repeatcmd(MODE_ADDHELPLINE, 0), 1);
        click_world(f(0.3, 0.4));
    });
    // Same x as the first click, so this sets a plumb line and finishes it.
    s.push_back([] { click_world(f(0.3, 0.8)); });
    s.push_back([] {
        EXPECT_EQ(count_lines(), 1);
        EXPECT_EQ(cur_mode, MODE_ADDHELPLINE);
        EXPECT_STREQ(prompt_text,
                     "ENTER FIRST POINT OF HELP LINE   A (Adjust)  R (Reference)  P (Par)  D (Per)  G (Ang)  B (Bi)");
        // With the repeat on, a finished line does not end the mode; the right click does.
        td_right_click(hwnd_main, 10, 10);
    });
    s.push_back([] { EXPECT_EQ(cur_mode, 0); });
    EXPECT_EQ(run(s), 0);
}
