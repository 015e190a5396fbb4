// Add Roof Section driven through the real main window and loop: typed
// steps, the records it stores, and the closing choices.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

#include "edit/addroof.h"
#include "model/secinfo.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "modes/panes.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"
#include "view/redraw.h"
#include "view/transform.h"

namespace {

// The project's record carries edge defaults the setup tables cannot show
// (kept as they are) and a letter scheme the sheet passes through; the
// sheet of the new section gets its flashing height typed on the upper page.
void seed_root_and_edit(ARRUN &r)
{
    // Runs as a step because record 0 can be read only after the step from ar_setup has opened the
    // project. The values are arbitrary but distinct, so the test can tell which of them reached
    // the new section.
    r.steps.push_back([] {
        INFREC root;
        ASSERT_EQ(i_get_rec(0, &root), INFREC_SIZE);
        snprintf(root.tap_ltr, sizeof root.tap_ltr, "EDITED");
        root.defedge.upper.edgetype = 7;
        root.defedge.upper.nprops = 2;
        root.defedge.upper.props[0] = 3;
        root.defedge.upper.props[1] = 9;
        root.defedge.lower.edgetype = 2;
        ASSERT_EQ(i_put_rec(0, &root), INFREC_SIZE);
    });
    // Called on the property sheet just before its button is pressed. The page has to be selected
    // first, because td_sheet_page returns the page the text goes to.
    ar_sheet_edit = [](HWND sheet) {
        td_sheet_select(sheet, 1);
        pl_set_dlg_item_text(td_sheet_page(sheet), 101, "4.5");
    };
}

// Start point on the reference point: A with 0 and 0.
void start_at_ref(ARRUN &r, pnt *start, double *d)
{
    // The dialog's answer is queued before the command is posted, so it is waiting when the dialog
    // opens.
    r.steps.push_back([] {
        ar_queue_addroofdlg(nullptr);
        ar_command();
    });
    // Start and d are filled when this step runs, not when the helper returns. The caller's
    // variables must therefore live until ar_run is done, and later steps or checks may read them
    // only after this one.
    r.steps.push_back([start, d] {
        *start = refpnt;
        *d = dpsqr;
        ar_queue_strip("two:0|0");
        ar_key('A');
    });
}

void typed(ARRUN &r, int key, const char *feet)
{
    // The lambda keeps the pointer, not a copy of the text, so feet must outlive the run. String
    // literals do.
    r.steps.push_back([key, feet] {
        ar_queue_strip(std::string("num:") + feet);
        ar_key(key);
    });
}

void expect_points(const std::vector<SHPREC> &got, const std::vector<pnt> &want)
{
    // Sizes that differ end this helper before the loop could index past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "entry " << i;
    }
}

}  // namespace

TEST(AddRoofRun, TypedStepsAreStoredAsANewSection)
{
    ARRUN r = ar_setup("addroof_typed");
    seed_root_and_edit(r);
    pnt s{};
    double d = 0;
    std::string s80_before;
    // Taken before the command starts, as the state that undo has to restore byte for byte.
    r.steps.push_back([&] { s80_before = read_file_bytes(r.proj + "FILE00.S80"); });
    start_at_ref(r, &s, &d);
    typed(r, 'R', "4");
    typed(r, 'U', "2");
    typed(r, 'L', "3");
    // Q asks how to close the outline. This choice joins the last point straight to the first, so
    // no fifth point is stored.
    r.steps.push_back([] {
        ar_queue_strip("choose:&Sloped");
        ar_key('Q');
    });
    int mode_after = -1, undo_kind = 0;
    std::string label, s80_added, r80_added, s80_undone, r80_undone, s80_redone, r80_redone;
    pnt ref_after{};
    // The files are read right after the section is stored, since the undo and redo below change
    // them again.
    r.steps.push_back([&] {
        mode_after = cur_mode;
        ref_after = refpnt;
        s80_added = read_file_bytes(r.proj + "FILE00.S80");
        r80_added = read_file_bytes(r.proj + "FILE01.R80");
        ASSERT_TRUE(undo_newest);
        undo_kind = undo_newest->kind;
        char text[128];
        undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
        label = text;
        // The command is only posted here, so its effect on the files is read in the next step.
        // The redo below works the same way.
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    r.steps.push_back([&] {
        s80_undone = read_file_bytes(r.proj + "FILE00.S80");
        r80_undone = read_file_bytes(r.proj + "FILE01.R80");
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    r.steps.push_back([&] {
        s80_redone = read_file_bytes(r.proj + "FILE00.S80");
        r80_redone = read_file_bytes(r.proj + "FILE01.R80");
    });
    EXPECT_EQ(ar_run(r), 0);
    // One undo step that takes the section away whole and brings it back.
    EXPECT_EQ(undo_kind, 29);
    EXPECT_EQ(label, "&Undo: Add Section");
    EXPECT_EQ(s80_undone, s80_before);
    // Undo must leave nothing of the shape file, not merely unlink the section's record.
    EXPECT_EQ(r80_undone, "");
    EXPECT_EQ(s80_redone, s80_added);
    EXPECT_EQ(r80_redone, r80_added);
    EXPECT_FALSE(r80_added.empty());
    // The new section is current with its first point as reference.
    EXPECT_EQ(ref_after.x, s.x);
    EXPECT_EQ(ref_after.y, s.y);
    EXPECT_EQ(mode_after, 0);
    // World units per foot, so the 4 feet typed for R are 50 units.
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(ar_proposed_name, "A");
    EXPECT_TRUE(ar_messages().empty()) << ar_messages()[0];

    std::vector<SECREC> secs = ar_secrecs(r.proj);
    ASSERT_EQ(secs.size(), 2u);
    EXPECT_STREQ(secs[1].name, "A");
    EXPECT_STREQ(secs[1].file, "FILE01");
    EXPECT_EQ(secs[1].kind, SECT_REGULAR);
    EXPECT_EQ(secs[1].flags, SEC_CHANGED);
    // The new section hangs directly below the root as its first child, with no sibling after it.
    EXPECT_EQ(secs[0].child, 1);
    EXPECT_EQ(secs[0].next, -1);
    EXPECT_EQ(secs[1].next, -1);

    std::vector<SHPREC> out = ar_outline(r.proj, "FILE01");
    // World x falls to the right and y falls upwards. R 4 gives x - 4d, U 2 gives y - 2d, and L 3
    // adds 3d back, ending at x - 1d.
    expect_points(out, {s, {s.x - 4 * d, s.y}, {s.x - 4 * d, s.y - 2 * d}, {s.x - 1 * d, s.y - 2 * d}});
    for (size_t i = 0; i < out.size(); i++) {
        EXPECT_EQ(out[i].index, (int)i);
        EXPECT_EQ(out[i].attr, 0);
        // The types and properties come from the seeded root record, and the height from the
        // sheet. Each edge must carry both, so neither source may overwrite the other.
        EXPECT_EQ(out[i].edge.upper.edgetype, 7);
        EXPECT_DOUBLE_EQ(out[i].edge.upper.height, 4.5);
        EXPECT_EQ(out[i].edge.upper.nprops, 2);
        EXPECT_EQ(out[i].edge.upper.props[1], 9);
        EXPECT_EQ(out[i].edge.upper.resval1, -31.0);
        EXPECT_EQ(out[i].edge.lower.edgetype, 2);
    }
    // The box follows the same directions: the point furthest right gives xmin, and the start, as
    // the lowest point, gives ymax.
    EXPECT_NEAR(secs[1].xmin, s.x - 4 * d, 1e-6);
    EXPECT_NEAR(secs[1].ymax, s.y, 1e-6);

    // The section has its own info record, which starts from the root's values and takes the typed
    // height.
    INFREC inf = ar_infrec(r.proj, secs[1].infindex);
    EXPECT_STREQ(inf.tap_ltr, "EDITED");
    EXPECT_EQ(inf.defedge.upper.edgetype, 7);
    EXPECT_DOUBLE_EQ(inf.defedge.upper.height, 4.5);
    // The root keeps height 0, so the sheet's edit went into the new section's record alone.
    INFREC root = ar_infrec(r.proj, secs[0].infindex);
    EXPECT_DOUBLE_EQ(root.defedge.upper.height, 0.0);
}

// A typed step that is no number, or of length 0, is refused in its strip
// and nothing is stored for it; the value typed next is the step.
TEST(AddRoofRun, StepsThatAreNoNumberOrOfLengthZeroAreRefused)
{
    ARRUN r = ar_setup("addroof_refused");
    pnt s{};
    double d = 0;
    start_at_ref(r, &s, &d);
    // The part after the semicolon answers the same strip again once the first value is refused.
    typed(r, 'R', "0;num:4");
    typed(r, 'U', "abc;num:2");
    r.steps.push_back([] {
        // Length 0 at 180 degrees is refused. The 3 then replaces only the length, and the angle
        // stays at 180, so the step goes 3 feet to the left.
        ar_queue_strip("two:0|180;num:3");
        ar_key('A');
    });
    // The zero pair is refused for S too, though the same pair was accepted for the start point,
    // where it means the reference point itself.
    r.steps.push_back([] {
        ar_queue_strip("two:0|0;esc");
        ar_key('S');
    });
    EXPECT_EQ(ar_run(r), 0);
    EXPECT_EQ(ar_messages(), (std::vector<std::string>{"Sorry, zero length not accepted.", "Sorry, UP is not a number.",
                                                       "Sorry, zero length not accepted.",
                                                       "Sorry, zero length not accepted."}));
    // Esc on the refused pair discarded the outline: nothing was stored.
    EXPECT_EQ(ar_secrecs(r.proj).size(), 1u);
}

// Makes the same refused entries as the test before but closes the outline, so the stored points
// show that each refusal left no trace.
TEST(AddRoofRun, RefusedStepsLeaveTheOutlineAsTyped)
{
    ARRUN r = ar_setup("addroof_refused_kept");
    pnt s{};
    double d = 0;
    start_at_ref(r, &s, &d);
    typed(r, 'R', "0;num:4");
    // The text must be refused whole. Reading its leading digits would put the third point 12 feet
    // up instead of 2.
    typed(r, 'U', "12x;num:2");
    r.steps.push_back([] {
        ar_queue_strip("two:0|180;num:3");
        ar_key('A');
    });
    r.steps.push_back([] {
        ar_queue_strip("choose:&Sloped");
        ar_key('Q');
    });
    EXPECT_EQ(ar_run(r), 0);
    std::vector<SECREC> secs = ar_secrecs(r.proj);
    ASSERT_EQ(secs.size(), 2u);
    expect_points(ar_outline(r.proj, "FILE01"),
                  {s, {s.x - 4 * d, s.y}, {s.x - 4 * d, s.y - 2 * d}, {s.x - 1 * d, s.y - 2 * d}});
}

// H and V: signed steps, or distances towards the cursor's side.
TEST(AddRoofRun, HorizontalAndVerticalInput)
{
    // With setting 0 the sign decides: H 4 goes right even with the cursor 3 feet to the left.
    // With setting 1 the cursor's side decides, and the same entry goes 4 feet left.
    struct Case {
        int setting;
        int key;
        const char *typed;
        double cur_right, cur_up;  // cursor, feet from the start point
        double right, up;          // the stored point
    } cases[] = {
        {0, 'H', "4", -3, 0, 4, 0},  {0, 'H', "-4", 3, 0, -4, 0}, {1, 'H', "4", -3, 0, -4, 0},
        {1, 'H', "4", 3, 0, 4, 0},   {0, 'V', "2", 0, -3, 0, 2},  {1, 'V', "2", 0, -3, 0, -2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + (char)c.key + " " + c.typed + " " + std::to_string(c.cur_right));
        ArRun t("addroof_hv");
        int setting = c.setting;
        // Pushed ahead of t.start, so the setting is in force before the command begins.
        t.r.steps.push_back([setting] { horizvert_input = setting; });
        t.start();
        t.r.steps.push_back([&t, &c] {
            int px, py;
            pnt p = t.at(c.cur_right, c.cur_up);
            worldtoscreen(p.x, p.y, &px, &py);
            // The cursor has to be in place before the key, since with setting 1 the step takes
            // its direction from it.
            td_mouse_move(hwnd_main, px, py);
        });
        t.key(c.key, std::string("num:") + c.typed);
        pnt got{-1, -1};
        int count = 0;
        // Read while the command still runs, because the outline is discarded by the Esc below.
        t.r.steps.push_back([&] {
            count = addroof_state ? addroof_state->count : 0;
            if (count == 2) got = addroof_state->pts[1];
            // Polar snapping shows length and angle in the lower pane.
            ar_key('M');
        });
        std::string pane;
        // A step of its own, so that the posted M has been handled before the pane's text is read.
        t.r.steps.push_back([&pane] {
            char text[80];
            lowcoord_current(text, sizeof text);
            pane = text;
        });
        // The key brings up the closing strip, and the queued "esc" then dismisses that strip,
        // which drops the outline.
        t.key(VK_ESCAPE, "esc");
        EXPECT_EQ(ar_run(t.r), 0);
        // Restored ahead of the ASSERT lines, which would otherwise leave the test with the
        // setting still changed.
        horizvert_input = 0;
        ASSERT_EQ(count, 2);
        pnt want = t.at(c.right, c.up);
        EXPECT_NEAR(got.x, want.x, 1e-6);
        EXPECT_NEAR(got.y, want.y, 1e-6);
        // One strip for the start point, one for the typed step and one for closing.
        ASSERT_EQ(ar_strips_seen.size(), 3u);
        EXPECT_EQ(ar_strips_seen[2], "CLOSE:");
        EXPECT_NE(pane.find(" @ "), std::string::npos) << pane;
    }
}

// The first point follows the cursor exactly when the snap is ignored for
// it; later points snap again.
TEST(AddRoofRun, IgnoringTheSnapForTheFirstPoint)
{
    // Both ways are run, so the exact match with the snap ignored is set against the usual grid
    // point.
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        ARRUN r = ar_setup("addroof_ignoresnap");
        pnt cursor{}, first{}, second{}, ref{};
        r.steps.push_back([ignore] {
            ar_queue_addroofdlg(nullptr, 0, true, ignore);
            ar_command();
        });
        r.steps.push_back([&] {
            ref = refpnt;
            // A pixel a little off the reference point, then one further on.
            int px, py;
            // The offsets of 33 and 21 pixels set the click apart from the reference point, which
            // itself lies on the grid.
            worldtoscreen(ref.x, ref.y, &px, &py);
            td_mouse_move(hwnd_main, px - 33, py - 21);
            td_click(hwnd_main, px - 33, py - 21);
            screentoworld(px - 33, py - 21, &cursor.x, &cursor.y);
            td_mouse_move(hwnd_main, px - 71, py - 40);
            td_click(hwnd_main, px - 71, py - 40);
        });
        r.steps.push_back([&] {
            // Without two points both stay at zero, and the distance check at the end fails.
            if (addroof_state && addroof_state->count == 2) {
                first = addroof_state->pts[0];
                second = addroof_state->pts[1];
            }
        });
        r.steps.push_back([] { ar_key(VK_ESCAPE); });
        ar_queue_strip("esc");
        EXPECT_EQ(ar_run(r), 0);
        // The 12 inches are the snapval that ar_setup writes to the settings.
        double step = 12.5;  // 12 inches at 12.5 units a foot
        if (ignore) {
            EXPECT_DOUBLE_EQ(first.x, cursor.x);
            EXPECT_DOUBLE_EQ(first.y, cursor.y);
        } else {
            // remainder measures to the nearest multiple, so a point a hair below a grid line
            // gives almost 0, where fmod would give almost 12.5.
            EXPECT_NEAR(std::remainder(first.x - ref.x, step), 0.0, 1e-6);
            EXPECT_NEAR(std::remainder(first.y - ref.y, step), 0.0, 1e-6);
        }
        // The first point became the reference of the later ones.
        EXPECT_NEAR(std::remainder(second.x - first.x, step), 0.0, 1e-6);
        EXPECT_NEAR(std::remainder(second.y - first.y, step), 0.0, 1e-6);
        // Two equal points would also pass the grid checks, so the second has to be shown to lie
        // elsewhere.
        EXPECT_GT(ma_dist(&first, &second), 0.0);
    }
}

// A repaint under the running command brings back the edges entered so far.
TEST(AddRoofRun, RedrawKeepsTheOutlineOnTheScreen)
{
    ArRun t("addroof_redraw");
    t.start();
    // An edge 8 feet long, so that the pixel probed at 4 feet lies in its middle, away from both
    // ends.
    t.key('R', "num:8");
    COLORREF before = 0, cleared = 0, after = 0, background = 0;
    t.r.steps.push_back([&] {
        pnt m = t.at(4, 0);
        int px, py;
        worldtoscreen(m.x, m.y, &px, &py);
        // Pending painting has to be finished before a pixel is read, here and after each redraw.
        pl_update_window(hwnd_main);
        before = td_pixel(hwnd_main, px, py);
        // 3 feet above the edge nothing of the outline is drawn, which gives the colour to compare
        // with.
        pnt far = t.at(4, 3);
        int fx, fy;
        worldtoscreen(far.x, far.y, &fx, &fy);
        background = td_pixel(hwnd_main, fx, fy);
        set_fullredraw(1);
        // The redraw with 0 leaves the outline out. It proves that the picture was really erased,
        // without which the last comparison would pass even if nothing had been repainted.
        redraw_view(0);
        pl_update_window(hwnd_main);
        cleared = td_pixel(hwnd_main, px, py);
        redraw_view(1);
        pl_update_window(hwnd_main);
        after = td_pixel(hwnd_main, px, py);
    });
    t.key(VK_ESCAPE, "esc");
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_NE(before, background);
    EXPECT_EQ(cleared, background);
    EXPECT_EQ(after, before);
}

// The number pad's arrows ask and step like U, D, R and L.
TEST(AddRoofRun, NumberPadArrowsStepLikeTheirLetters)
{
    ArRun t("addroof_numpad");
    t.start();
    // Follows the layout of the pad: 6 is right, 8 up, 4 left and 2 down.
    t.key(VK_NUMPAD0 + 6, "num:4");
    t.key(VK_NUMPAD0 + 8, "num:2");
    t.key(VK_NUMPAD0 + 4, "num:1");
    t.key(VK_NUMPAD0 + 2, "num:1");
    std::vector<pnt> got;
    t.r.steps.push_back([&got] {
        // The points are copied while the command still runs, and a command that never started
        // gives an empty list instead of a crash.
        for (int i = 0; addroof_state && i < addroof_state->count; i++) got.push_back(addroof_state->pts[i]);
    });
    t.key(VK_ESCAPE, "esc");
    EXPECT_EQ(ar_run(t.r), 0);
    // Each point adds one step: 4 right, 2 up, 1 left to 3, then 1 down to 1.
    const std::vector<pnt> want = {t.at(0, 0), t.at(4, 0), t.at(4, 2), t.at(3, 2), t.at(3, 1)};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "entry " << i;
    }
    // Entry 0 is the strip of the start point, so the four arrows are entries 1 to 4.
    std::vector<std::string> labels(ar_strips_seen.begin() + 1, ar_strips_seen.begin() + 5);
    EXPECT_EQ(labels, (std::vector<std::string>{"RIGHT:", "UP:", "LEFT:", "DOWN:"}));
}
