// Erasing roof sections: the section list and the shape files read back
// from the disk, the undo step and what Undo and Redo put back.
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "edit/erase.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "services/runstate.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"
#include "model/multisect.h"
#include "import/dxfimage.h"
#include "view/transform.h"

namespace {

// One record of FILE00.S80 as laid out on disk.
struct Disk {
    // Both links are record indexes, with -1 where a chain ends. Bit 0x01 of flags marks an erased
    // record, which keeps its place in the file.
    int next, child, flags;
    std::string name, file;
};

// The low byte comes first and the cast to int16_t restores the sign: bytes FF FF make 65535,
// which becomes -1, the end of a chain. Nothing checks the range, so off + 1 must lie inside b.
int i16(const std::string &b, size_t off) { return (int16_t)((uint8_t)b[off] | ((uint8_t)b[off + 1] << 8)); }

std::vector<Disk> disk(const std::string &bytes)
{
    std::vector<Disk> out;
    // Only whole 88-byte records are taken and a shorter tail is dropped, so out[k] is the record
    // at byte 88 * k. The root and five sections fill 528 bytes.
    for (size_t off = 0; off + 88 <= bytes.size(); off += 88)
        out.push_back({i16(bytes, off + 4), i16(bytes, off + 6), (uint8_t)bytes[off + 41],
                       std::string(bytes.c_str() + off + 42), std::string(bytes.c_str() + off + 63)});
    return out;
}

std::string newest_label()
{
    // With no undo step the label is empty, so a missing step fails as a text mismatch instead of
    // a null pointer read.
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

// All five sections share this outline, which makes their shape files equally long; the disk-full
// budgets in the last test are worked out from that.
const std::vector<pnt> square = {{100, 100}, {400, 100}, {400, 400}, {100, 400}};

// The dialog driver takes a plain function, which cannot carry captures, so a test leaves its
// lambda here for run_answer to call. Lambdas that capture by reference must run while the test's
// locals still exist.
std::function<void(HWND)> answer;
int run_answer(HWND dlg, int, void *)
{
    answer(dlg);
    return 0;
}

// Records are numbered in the order they are added, after the root at 0: A is 1, B 2, C 3, I 4 and
// J 5, with shape files FILE01 to FILE05. The tests use these numbers directly, so adding a
// section anywhere but at the end shifts them.
class EraseSect : public ::testing::Test {
protected:
    std::string proj;
    // The root with A, B and C under it; I an Interior in A, J a Void in I.
    void SetUp() override
    {
        undo_enabled = 1;
        proj = sectfix_newproject("erasesect");
        ASSERT_EQ(init_undodir(), 1);
        free_undolist();
        multisect_count = 0;
        for (const char *n : {"A", "B", "C", "I", "J"}) sectfix_addsection(n, '0', square);
        // The first index becomes the parent's child and the others follow through next, so the
        // root's chain runs 1, 2, 3.
        sectfix_hang(0, {1, 2, 3});
        sectfix_hang(1, {4});
        sectfix_hang(4, {5});
        sectfix_enter("FILE01");
        // One pixel per world unit, so that the outlines are blanked.
        draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
        view_xmax = 1000, view_ymax = 1000, view_xmin = 0, view_ymin = 0;
        double xmax = 1000, ymax = 1000, xmin = 0, ymin = 0;
        set_worldwindow(&xmax, &ymax, &xmin, &ymin);
        // Boxes logged during the set-up are dropped, because the tests check the exact size of
        // the log.
        td_msgbox_clear();
        td_msgbox_autoanswer(1);
    }
    void TearDown() override
    {
        free_undolist();
        remove_undodir();
        sectfix_closeproject();
    }
    // Read afresh from the disk at each call, so a comparison covers what was stored and not what
    // the program holds in memory.
    std::string sec() { return read_file_bytes(proj + "/FILE00.S80"); }
    std::string shp(const char *file) { return read_file_bytes(proj + "/" + file + ".R80"); }
    bool exists(const char *file) { return pl_file_exists(proj + "/" + file); }
};

}  // namespace

TEST_F(EraseSect, CurrentSectionGoesWithItsInteriorAndVoidAndComesBackWithUndo)
{
    std::string before = sec(), a = shp("FILE01"), i = shp("FILE04"), j = shp("FILE05");
    // Set to something other than -1 so that the checks after the erase can tell that it reset
    // them.
    cur_area = 0;
    cur_cricket = 0;
    td_msgbox_queue_answer(IDOK);
    ASSERT_EQ(erase_currentroof(nullptr), 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].caption, "Erase Roof Section");
    EXPECT_EQ(td_msgbox_log()[0].text, "About to Erase Roof Section: A (including all internal sections)");
    std::vector<Disk> d = disk(sec());
    ASSERT_EQ(d.size(), 6u);
    for (int k : {1, 4, 5}) EXPECT_EQ(d[k].flags & 0x01, 1) << k;
    for (int k : {0, 2, 3}) EXPECT_EQ(d[k].flags & 0x01, 0) << k;
    EXPECT_EQ(d[0].child, 2) << "the root's chain skips A";
    EXPECT_EQ(d[1].child, -1) << "I is unlinked from A";
    EXPECT_EQ(d[4].child, -1) << "J is unlinked from I";
    for (const char *f : {"FILE01.R80", "FILE04.R80", "FILE05.R80"}) EXPECT_FALSE(exists(f)) << f;
    EXPECT_TRUE(exists("FILE02.R80"));
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_EQ(cur_area, -1);
    EXPECT_EQ(cur_cricket, -1);
    EXPECT_EQ(newest_label(), "&Undo: Erase Current Roof Section");
    // The length is checked before decoding, since the record is only readable as UNDO_SECTS when
    // it has that size.
    ASSERT_TRUE(undo_newest && undo_newest->len == UNDO_SECTS_SIZE);
    std::unique_ptr<UNDO_SECTS> u(new UNDO_SECTS());
    undo_sects_decode(undo_newest->rec, u.get());
    ASSERT_EQ(u->n, 3);
    // The parent is recorded first, then its interior, then the void inside that.
    EXPECT_STREQ(u->files[0], "FILE01");
    EXPECT_STREQ(u->files[1], "FILE04");
    EXPECT_STREQ(u->files[2], "FILE05");
    EXPECT_STREQ(u->names[2], "J");
    EXPECT_EQ(u->what, 0);

    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(shp("FILE01"), a);
    EXPECT_EQ(shp("FILE04"), i);
    EXPECT_EQ(shp("FILE05"), j);
    // J is made current before Redo erases it again, so Redo has to move the current section back
    // to the root.
    sectfix_enter("FILE05");
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_FALSE(exists("FILE05.R80"));
    EXPECT_STREQ(cur_section, "FILE00") << "Redo leaves no erased section current";
}

TEST_F(EraseSect, CancelRootAndUnknownNamesEraseNothing)
{
    std::string before = sec();
    td_msgbox_queue_answer(IDCANCEL);
    // Cancel returns 1 as well, so the return value cannot tell it from an erase; the unchanged
    // section list and the missing undo step do.
    EXPECT_EQ(erase_currentroof(nullptr), 1);
    EXPECT_EQ(del_section("project"), 0);
    EXPECT_EQ(del_section("NOPE"), 0);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(undo_newest, nullptr);
    ASSERT_EQ(td_msgbox_log().size(), 3u);
    // Entry 0 is the confirmation that was cancelled; the two refusals by name follow it.
    EXPECT_EQ(td_msgbox_log()[1].text, "WARNING: Cannot delete the main section.");
    EXPECT_EQ(td_msgbox_log()[2].text, "ERROR(del_section): Section NOPE does not exist.");
}

TEST_F(EraseSect, AFileNameTheProgramDoesNotMakeRemovesNoFile)
{
    SECREC c;
    s_get_rec(3, &c);
    // The record of C now names a path that climbs out of the project folder; its real shape file
    // FILE03.R80 is left with no record naming it.
    snprintf(c.file, sizeof c.file, "../OUTSIDE");
    s_put_rec(3, &c);
    std::string outside = proj + "/../OUTSIDE.R80";
    {
        std::ofstream out(outside, std::ios::binary);
        out << "keep";
    }
    sectfix_enter("FILE00");
    EXPECT_EQ(del_section("C"), 1);
    EXPECT_TRUE(pl_file_exists(outside));
    EXPECT_TRUE(exists("FILE03.R80"));
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(del_section): Invalid section file name ../OUTSIDE.");
    std::vector<Disk> d = disk(sec());
    EXPECT_EQ(d[3].flags & 0x01, 1) << "the record is still erased";
    // B was linked to C, the last in the chain, so B now ends it.
    EXPECT_EQ(d[2].next, -1) << "and unlinked";
}

TEST_F(EraseSect, ErasedNamesLeaveTheMarkedList)
{
    for (const char *n : {"B", "I", "C", "A"}) snprintf(multisect_list[multisect_count++], 21, "%s", n);
    EXPECT_EQ(del_section("a"), 1);
    ASSERT_EQ(multisect_count, 2);
    EXPECT_STREQ(multisect_list[0], "B");
    EXPECT_STREQ(multisect_list[1], "C");
}

TEST_F(EraseSect, MultipleWithParentAndChildMarkedErasesEachOnceInOneStep)
{
    // Undo at the end of each pass puts the files back, so the second pass starts from the same
    // sections and only the parent's name differs.
    for (const char *parent : {"A", "Z"}) {
        SCOPED_TRACE(parent);
        // The sorted list offers A before its child I; renamed Z, the parent
        // comes after it, so the child goes first by itself.
        SECREC a;
        s_get_rec(1, &a);
        snprintf(a.name, sizeof a.name, "%s", parent);
        s_put_rec(1, &a);
        std::string before = sec();
        std::vector<std::string> shown;
        answer = [&](HWND dlg) {
            HWND list = td_dlg_item(dlg, 100);
            int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
            for (int k = 0; k < n; k++) {
                char buf[32] = "";
                pl_send_message(list, LB_GETTEXT, (WPARAM)k, (LPARAM)buf);
                shown.push_back(buf);
            }
            for (const char *m : {parent, "I"}) {
                // A start of -1 searches the list from the top, and only a whole match counts.
                int line = (int)pl_send_message(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)m);
                ASSERT_GE(line, 0);
                pl_send_message(list, LB_SETSEL, 1, (LPARAM)line);
            }
            td_dlg_press(dlg, 101);
        };
        td_dialog_queue_answer("EraseMSDlg", run_answer);
        td_msgbox_queue_answer(IDOK);
        EXPECT_EQ(erasems_fn(nullptr), 1);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].caption, "Erase Multiple Roof Sections");
        EXPECT_EQ(td_msgbox_log()[0].text,
                  "WARNING: About to erase all marked roof sections (including all internal sections).");
        EXPECT_EQ(newest_label(), "&Undo: Erase Multiple Roof Sections");
        ASSERT_TRUE(undo_newest);
        std::unique_ptr<UNDO_SECTS> u(new UNDO_SECTS());
        undo_sects_decode(undo_newest->rec, u.get());
        EXPECT_EQ(u->n, 3) << "each section once";
        EXPECT_EQ(u->what, 1);
        if (std::string(parent) == "A") {
            EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "I", "J"}));
            EXPECT_STREQ(u->files[0], "FILE01");
        } else {
            EXPECT_STREQ(u->files[0], "FILE04");
            EXPECT_STREQ(u->files[2], "FILE01");
        }
        std::vector<Disk> d = disk(sec());
        for (int k : {1, 4, 5}) EXPECT_EQ(d[k].flags & 0x01, 1) << k;
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_EQ(sec(), before);
        td_msgbox_clear();
    }
}

TEST_F(EraseSect, MarkAllUnmarkAllAndNothingMarked)
{
    std::string before = sec();
    // Starting at -1, a value no count or caret check expects, these also show whether the dialog
    // was answered at all.
    int all = -1, none = -1, caret = -1;
    answer = [&](HWND dlg) {
        HWND list = td_dlg_item(dlg, 100);
        td_dlg_press(dlg, 103);
        all = (int)pl_send_message(list, LB_GETSELCOUNT, 0, 0);
        td_dlg_press(dlg, 104);
        none = (int)pl_send_message(list, LB_GETSELCOUNT, 0, 0);
        caret = (int)pl_send_message(list, LB_GETCARETINDEX, 0, 0);
        // Confirming with nothing marked ends the command without a warning box, an undo step or a
        // change on disk.
        td_dlg_press(dlg, 101);
    };
    td_dialog_queue_answer("EraseMSDlg", run_answer);
    EXPECT_EQ(erasems_fn(nullptr), 1);
    EXPECT_EQ(all, 5);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(caret, 0);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(undo_newest, nullptr);
    EXPECT_TRUE(td_msgbox_log().empty());
}

// A snapshot that cannot be taken (the disk full at the section list or at
// the shape file of the section, its interior or the void inside that)
// refuses the whole erase: every file stays, no undo step, no snapshot left.
TEST_F(EraseSect, AFailedSnapshotRefusesTheWholeErase)
{
    // The budgets follow the copying order: section list, FILE01, FILE04, FILE05. With s at 528
    // and r at 1000, say, a budget of 1028 lets the list through and runs out halfway through
    // FILE01.
    long s = (long)sec().size(), r = (long)shp("FILE01").size();
    ASSERT_EQ(shp("FILE04").size(), (size_t)r);
    struct Cut {
        long budget;
        const char *file;
    } cuts[] = {{s / 2, "FILE00.S80"}, {s + r / 2, "FILE01.R80"}, {s + r + r / 2, "FILE04.R80"},
                {s + 2 * r + r / 2, "FILE05.R80"}};
    for (bool multiple : {false, true})
        for (const Cut &c : cuts) {
            SCOPED_TRACE(std::string(c.file) + (multiple ? " multiple" : " current"));
            sectfix_enter("FILE01");
            std::map<std::string, std::string> files = wf_folder(proj), snaps = wf_folder(undo_dir);
            td_msgbox_clear();
            td_msgbox_queue_answer(IDOK);
            if (multiple) {
                answer = [](HWND dlg) {
                    HWND list = td_dlg_item(dlg, 100);
                    int line = (int)pl_send_message(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "A");
                    pl_send_message(list, LB_SETSEL, 1, (LPARAM)line);
                    td_dlg_press(dlg, 101);
                };
                td_dialog_queue_answer("EraseMSDlg", run_answer);
            }
            // The limit is set last and lifted right after the erase, so that it hits nothing but
            // the erase's own writes.
            wf_disk_full_after(c.budget);
            EXPECT_EQ(multiple ? erasems_fn(nullptr) : erase_currentroof(nullptr), 1);
            wf_clear();
            EXPECT_TRUE(wf_folder(proj) == files);
            EXPECT_TRUE(wf_folder(undo_dir) == snaps);
            EXPECT_EQ(undo_newest, nullptr);
            std::vector<TD_MSGBOX> log = td_msgbox_log();
            // The confirmation comes first, then the message naming the file that could not be
            // copied.
            ASSERT_EQ(log.size(), 2u);
            EXPECT_NE(log[1].text.find(std::string("Could not copy ") + c.file + " to the undo folder (disk full)"),
                      std::string::npos)
                << log[1].text;
        }
}
