// Point items and drains placed through the real main window and loop:
// the records stored, the undo step, the limits and the refusals.
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/edit/addroof_support.h"
#include "tests/edit/item_support.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

// Follows one item through placing, Escape, undo and redo. The file bytes are kept at the stages
// before, stored and undone, so undo can be checked on the file itself and not just on the list.
TEST(AddItem, ScupperFromTheMenuIsOneObjectOfListTwoAndOneUndoStep)
{
    ItemRun t("additem_scupper");
    std::string before, label, undone;
    std::vector<SHPREC> redone;
    int mode_after = -1;
    t.step([&] { before = t.bytes(); });
    t.step([] { td_menu_choose(hwnd_main, 2802); });
    t.step([&] { ar_click(t.at(2, 2)); });
    t.step([&] {
        // Label and mode are read while the command is still running; the Escape posted afterwards
        // ends it, so that undo works on a finished command.
        label = newest_label();
        mode_after = cur_mode;
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    std::string stored;
    t.step([&] {
        stored = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = t.bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    t.step([&] { redone = t.list(2); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(mode_after, MODE_ADDDRAIN) << "repeats while the switch is on";
    EXPECT_EQ(label, "&Undo: Add Scupper");

    std::vector<SHPREC> l2 = ar_list(t.r.proj, "FILE01", 2);
    ASSERT_EQ(l2.size(), 2u);
    pnt p = t.at(2, 2);
    // The indexes come from the list after the redo but are used on the bytes saved before the
    // undo. This holds because redo puts the records back in the same places.
    RawRec item = raw_at(stored, l2[0].index), sep = raw_at(stored, l2[1].index);
    EXPECT_NEAR(item.x, p.x, 1e-6);
    EXPECT_NEAR(item.y, p.y, 1e-6);
    EXPECT_EQ(item.attr, 4);
    expect_defaultsides(item);
    EXPECT_EQ(sep.x, -2.0);
    EXPECT_EQ(sep.y, -2.0);
    // The separator carries the item's attribute too, 4 for a scupper, and the same default sides.
    EXPECT_EQ(sep.attr, 4);
    expect_defaultsides(sep);
    EXPECT_TRUE(t.list(1).empty());
    EXPECT_TRUE(t.list(3).empty());

    EXPECT_EQ(undone, before) << "undo brings the shape file back byte for byte";
    ASSERT_EQ(redone.size(), 2u);
    EXPECT_NEAR(redone[0].x, p.x, 1e-6);
    // The same file as the independent reader sees it (the real-display
    // run is checked by the same script).
    std::string cmd = std::string("python3 ") + PLNR_SOURCE_DIR + "/tests/scripts/pointitems_files.py " + t.r.proj;
    // The script's exit status decides the check, so python3 has to be on the path where the tests
    // run.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(AddItem, DrainsGoToListOneAndTheButtonIsReleased)
{
    ItemRun t("additem_drains");
    std::string prompt, label;
    // 99 is a value the run cannot give by itself, so a step that never ran does not pass for a
    // released button.
    size_t pressed_running = 0, pressed_after = 99;
    t.command(2300);
    t.step([&] {
        prompt = prompt_text;
        pressed_running = tb_pressed.size();
        ar_click(t.at(1, 1));
    });
    t.step([&] { ar_click(t.at(3, 2)); });
    t.step([&] {
        label = newest_label();
        pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    std::vector<SHPREC> l1_stored;
    t.step([&] {
        // Joins two conditions in one number: it is 0 only if no button is pressed and the command
        // has ended. A mode still active adds 100.
        pressed_after = tb_pressed.size() + (cur_mode != 0 ? 100 : 0);
        // Taken before the undo is posted. The list read after the run has lost the second drain,
        // which shows that the two clicks were separate undo steps.
        l1_stored = t.list(1);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    EXPECT_EQ(prompt, "POSITION NEW DRAIN     A (Adjust)     C (Center)     M (Toggle Mode)     R (Reference)");
    EXPECT_EQ(pressed_running, 1u);
    EXPECT_EQ(pressed_after, 0u);
    EXPECT_EQ(label, "&Undo: Add New Drain");
    EXPECT_EQ(t.list(1).size(), 1u) << "one undo step per drain";
    std::vector<SHPREC> l1 = l1_stored;
    // Two clicks give two records: drains in list 1 have no separators, unlike the items in list
    // 2, which take two records each.
    ASSERT_EQ(l1.size(), 2u);
    EXPECT_EQ(l1[0].attr, 2);
    EXPECT_EQ(l1[1].attr, 2);
    EXPECT_NEAR(l1[0].x, t.at(1, 1).x, 1e-6);
    EXPECT_NEAR(l1[1].y, t.at(3, 2).y, 1e-6);
    EXPECT_TRUE(t.list(2).empty());
    EXPECT_TRUE(t.list(3).empty());
}

// Offsets are typed without a sign, and the cursor's side of the reference point supplies it.
// After M the two numbers are a length and an angle, so 2 and 90 mean 2 ft straight up.
TEST(AddItem, TypedOffsetsTakeTheirSignFromTheCursorAndPolarTakesLengthAndAngle)
{
    ItemRun t("additem_typed");
    pnt ref{};
    double d = 0;
    // Drawing x falls to the right and y falls upwards, hence the minus signs. ref and d are
    // captured by reference, because the first step below fills them in.
    auto from_ref = [&](double right, double up) { return pnt{ref.x - right * d, ref.y - up * d}; };
    t.command(2800);
    // The cursor up and to the right of the reference point.
    t.step([&] {
        // Read in a step after the command was posted, so it is the reference point the running
        // command uses.
        ref = refpnt;
        d = dpsqr;
        int px, py;
        pnt c = from_ref(1, 1);
        worldtoscreen(c.x, c.y, &px, &py);
        td_mouse_move(hwnd_main, px, py);
    });
    t.key('A', "two:3|2");
    t.key('M');
    t.key('A', "two:2|90");
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(ar_messages().empty());
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 4u);
    EXPECT_NEAR(l2[0].x, from_ref(3, 2).x, 1e-6);
    EXPECT_NEAR(l2[0].y, from_ref(3, 2).y, 1e-6);
    // Index 2 is the second item, since index 1 is the separator of the first. It is measured from
    // the same reference point, not from the item just placed.
    EXPECT_NEAR(l2[2].x, from_ref(0, 2).x, 1e-6);
    EXPECT_NEAR(l2[2].y, from_ref(0, 2).y, 1e-6);
}

// C places the item without a click. The result is (4, 4), the middle of the outline's bounding
// box, which for an L is not the centre of its area.
TEST(AddItem, CentreOfAnLShapeIsTheBoxCentre)
{
    ItemRun t("additem_centre", true);
    t.command(2803);
    t.key('C');
    EXPECT_EQ(ar_run(t.r), 0);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_NEAR(l2[0].x, t.at(4, 4).x, 1e-6);
    EXPECT_NEAR(l2[0].y, t.at(4, 4).y, 1e-6);
    EXPECT_EQ(l2[0].attr, 5);
}

TEST(AddItem, PointSnapMissPlacesNothingAndKeepsPlacing)
{
    ItemRun t("additem_snap");
    int mode = -1;
    t.step([] { pointsnap_on = 1; });
    t.command(2804);
    // 40 pixels left of and below the start corner, away from every point.
    t.step([&] {
        int px, py;
        pnt c = t.at(0, 0);
        worldtoscreen(c.x, c.y, &px, &py);
        pnt w;
        // Screen y grows downwards, so adding 40 moves the point below the corner.
        screentoworld(px - 40, py + 40, &w.x, &w.y);
        ar_click(w);
    });
    // Read between the two clicks, to show that the miss left the command running and ready for
    // the next one.
    t.step([&] { mode = cur_mode; });
    t.step([&] { ar_click(t.at(8, 4)); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_ADDDRAIN);
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 2u) << "only the click on a corner placed an item";
    EXPECT_NEAR(l2[0].x, t.at(8, 4).x, 1e-6);
    EXPECT_NEAR(l2[0].y, t.at(8, 4).y, 1e-6);
}

TEST(AddItem, SectionWithoutOutlineEndsAtOnce)
{
    // Uses ArRun directly, because this test needs a section in which nothing was drawn. The
    // command ends without a message.
    ArRun t("additem_nooutline");
    int mode = -1;
    // A section by name only, current, without an outline record.
    t.r.steps.push_back([] {
        create_section("EMPTY", '0');
        pl_post_message(hwnd_main, WM_COMMAND, 2802, 0);
    });
    t.r.steps.push_back([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_TRUE(ar_messages().empty());
}

TEST(AddItem, TheTwoHundredFiftiethObjectIsTheLast)
{
    ItemRun t("additem_limit");
    int mode = -1;
    // 249 objects plus the clicked one reach 250. The last item is still stored, the message comes
    // after it and the command ends. Two records per object make the 500 checked below.
    t.step([] { put_objects(2, 249, 6); });
    t.command(2802);
    t.step([&] { ar_click(t.at(2, 2)); });
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Only 250 Items Allowed."});
    EXPECT_EQ(t.list(2).size(), 500u);
}

// Here the limit is already reached at the start, so the message comes before any click and the
// file is untouched.
TEST(AddItem, StartedAtTheLimitRefusesAtOnce)
{
    ItemRun t("additem_full");
    int mode = -1;
    std::string before;
    t.step([&] {
        put_objects(2, 250, 6);
        before = t.bytes();
    });
    t.command(2802);
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"WARNING: Only 250 Items Allowed."});
    EXPECT_EQ(t.bytes(), before);
}

TEST(AddItem, HighAreasAreLostOnlyAfterYesAndComeBackWithUndo)
{
    // Click, Escape and undo are posted for both answers. After No the click must leave the file
    // as it was. After Yes a single undo both removes the new item and brings back the high area
    // with its two records, point and separator.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ItemRun t(answer == IDNO ? "additem_highno" : "additem_highyes");
        std::string before, stored;
        std::vector<SHPREC> l3_undone;
        t.step([&] {
            put_objects(3, 1, 0);
            before = t.bytes();
            td_msgbox_queue_answer(answer);
        });
        t.command(2805);
        t.step([&] { ar_click(t.at(2, 2)); });
        t.step([&] {
            stored = t.bytes();
            pl_post_message(hwnd_main, WM_KEYDOWN, VK_ESCAPE, 0);
        });
        t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3500, 0); });
        t.step([&] { l3_undone = t.list(3); });
        EXPECT_EQ(ar_run(t.r), 0);
        const auto &log = td_msgbox_log();
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0].text, "WARNING: High areas in this section will be removed.  Still want to add?");
        EXPECT_EQ(log[0].flags & (MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL),
                  (UINT)(MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL));
        EXPECT_EQ(log[0].caption, "Add a Hot Stack") << "the status text of the command";
        if (answer == IDNO) {
            EXPECT_EQ(stored, before);
        } else {
            EXPECT_EQ(ar_list(t.r.proj, "FILE01", 2).size(), 0u) << "undone at the end";
            EXPECT_EQ(l3_undone.size(), 2u);
        }
    }
}

TEST(AddItem, NegativePointIsRefusedAndPlacingGoesOn)
{
    ItemRun t("additem_negative");
    int mode = -1;
    std::string before;
    t.command(2806);
    t.step([&] { before = t.bytes(); });
    // Switches to length and angle, so that the typed angle 0 points straight right, whatever side
    // the cursor is on.
    t.key('M');
    // Far to the right of the start: x below 0.
    t.step([&] {
        char v[64];
        // The length is formed inside the step because refpnt is set by the running command. With
        // refpnt.x 1250 and dpsqr 12.5 it is 110 ft, and 1250 - 110 * 12.5 = -125 lies left of
        // zero in drawing units.
        snprintf(v, sizeof v, "two:%.6f|0", refpnt.x / dpsqr + 10.0);
        ar_queue_strip(v);
        ar_key('A');
    });
    t.step([&] { mode = cur_mode; });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_ADDDRAIN);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"Sorry, negative point not accepted."});
    EXPECT_EQ(t.bytes(), before);
    EXPECT_TRUE(t.list(2).empty());
}

TEST(AddItem, FailedAllocationSaysSoAndReleasesTheButton)
{
    // Point items and drains, and area items.
    struct Case {
        int cmd;
        const char *tag, *message;
    } cases[] = {{2300, "additem_alloc_drain", "ERROR(mp_adddrain): Could not allocate memory!"},
                 {2802, "additem_alloc_item", "ERROR(mp_adddrain): Could not allocate memory!"},
                 {2814, "additem_alloc_area", "ERROR(mp_polyarea): Could not allocate memory!"}};
    for (const Case &c : cases) {
        int cmd = c.cmd;
        SCOPED_TRACE(cmd);
        ItemRun t(c.tag);
        int mode = -1;
        size_t pressed = 99;
        // 0 makes the next allocation of a mode fail. The counter is global, so the step after the
        // command sets it back to -1, which lifts the limit for later tests.
        t.step([] { mode_allocs_left = 0; });
        t.command(cmd);
        t.step([&] {
            mode_allocs_left = -1;
            mode = cur_mode;
            // The failing start must also let go of the toolbar button it had pressed, or the
            // button would stay down with no command running.
            pressed = tb_pressed.size();
        });
        EXPECT_EQ(ar_run(t.r), 0);
        EXPECT_EQ(mode, 0);
        EXPECT_EQ(pressed, 0u);
        EXPECT_EQ(ar_messages(), std::vector<std::string>{c.message});
    }
}

TEST(AddItem, UndefinedItemIdIsPlacedUnderTheNameUnknown)
{
    ItemRun t("additem_userid");
    std::string prompt, label;
    // Starts the mode directly with id 1000 instead of posting a menu command. The id has no
    // defined name, so prompt and undo label fall back to the unknown one, but both records still
    // keep 1000 as their attribute.
    t.step([] { mode_start(MODE_ADDDRAIN, 1000); });
    t.step([&] {
        prompt = prompt_text;
        ar_click(t.at(2, 2));
    });
    t.step([&] { label = newest_label(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(prompt, "POSITION UNKNOWN     A (Adjust)     C (Center)     M (Toggle Mode)     R (Reference)");
    EXPECT_EQ(label, "&Undo: Add Unknown");
    std::vector<SHPREC> l2 = t.list(2);
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_EQ(l2[0].attr, 1000);
    EXPECT_EQ(l2[1].attr, 1000);
}
