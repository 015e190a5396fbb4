// Renaming sections and changing their types: the dialogs answered as a
// user would, the section list read back from FILE00.S80 byte by byte.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/multisect.h"
#include "edit/sectguards.h"
#include "edit/secttype.h"
#include "edit/newsect.h"
#include "edit/roofnamedlg.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "modes/giline.h"
#include "modes/prompt.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "import/dxfimage.h"
#include "view/transform.h"

namespace {

// One record of FILE00.S80 as laid out on disk.
struct Disk {
    // The links are record indexes, not byte offsets; -1 in next ends a chain of siblings.
    int index, next, child;
    char kind;
    std::string name;
};

// Low byte first. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended before
// the two are joined; FF FF then becomes 0xFFFF and, as int16_t, -1, the end of a chain.
int i16(const std::string &b, size_t off) { return (int16_t)((uint8_t)b[off] | ((uint8_t)b[off + 1] << 8)); }

// Takes whole 88-byte records only, so a short tail is left out. A record's position in the result
// is its index in the file, which is why the tests can write disk(sec())[1] for A.
std::vector<Disk> disk(const std::string &bytes)
{
    std::vector<Disk> out;
    for (size_t off = 0; off + 88 <= bytes.size(); off += 88)
        out.push_back({i16(bytes, off), i16(bytes, off + 4), i16(bytes, off + 6), bytes[off + 40],
                       std::string(bytes.c_str() + off + 42)});
    return out;
}

// Each dialog's answer runs once from the driver.
std::function<void(HWND)> answer;
// The driver takes a plain function, which cannot carry captures, so the test's lambda waits in
// the global answer and is called from here.
int run_answer(HWND dlg, int, void *)
{
    answer(dlg);
    return 0;
}
// There is one slot for the lambda: queue the next answer only after the dialog of the last one
// has run, or both dialogs would get the newer one. Lambdas that capture by reference must also
// run before the test's locals go out of scope.
void queue(const char *name, std::function<void(HWND)> fn)
{
    answer = std::move(fn);
    td_dialog_queue_answer(name, run_answer);
}

// Sends EN_CHANGE itself, as typing would, so the dialog has reacted before this returns. The
// tests read the state of the OK button straight afterwards.
void set_edit(HWND dlg, const char *text)
{
    pl_set_window_text(td_dlg_item(dlg, 100), text);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), (LPARAM)td_dlg_item(dlg, 100));
}

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the dialog
// would not learn of the new choice.
void choose(HWND dlg, int id, int line)
{
    pl_send_message(td_dlg_item(dlg, id), CB_SETCURSEL, (WPARAM)line, 0);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)td_dlg_item(dlg, id));
}

// The -1 starts the search at the top of the list. The whole line must match, with case ignored,
// and the result is -1 when no line does.
int find_line(HWND dlg, int id, const char *text)
{
    return (int)pl_send_message(td_dlg_item(dlg, id), CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
}

std::vector<std::string> lines(HWND combo)
{
    std::vector<std::string> out;
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char buf[64] = "";
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        out.push_back(buf);
    }
    return out;
}

// The name must be in the list: a failed search gives -1, and LB_SETSEL takes -1 as every line.
// The dialog is not told of the mark until selchange is called.
void mark(HWND dlg, const char *name, int on)
{
    HWND list = td_dlg_item(dlg, 100);
    int line = (int)pl_send_message(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    pl_send_message(list, LB_SETSEL, (WPARAM)on, (LPARAM)line);
}

// Kept apart from mark so that a test can change several marks and have the dialog see them as one
// change.
void selchange(HWND dlg)
{
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, LBN_SELCHANGE), (LPARAM)td_dlg_item(dlg, 100));
}

// One pixel per world unit: labels are drawn at once.
void view_one_to_one()
{
    // The drawing area and the view both span 0 to 1000, so the square from 100 to 400 is 300
    // units and 300 pixels wide.
    draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
    view_xmax = 1000, view_ymax = 1000, view_xmin = 0, view_ymin = 0;
    double xmax = 1000, ymax = 1000, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}

// An empty list gives an empty string, so a comparison with a label fails cleanly instead of
// reading through a null pointer.
std::string newest_label()
{
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}

// Each section of the fixture gets this same outline; the tests here look at names, kinds and
// links, not at shapes.
const std::vector<pnt> square = {{100, 100}, {400, 100}, {400, 400}, {100, 400}};

// Some tests call SetUp and TearDown themselves, once per case, on top of the framework's own
// calls. Both must therefore bear being called twice in a row, and SetUp must reset whatever a
// case can change.
class SectType : public ::testing::Test {
protected:
    std::string proj;
    // The root with A, B and C under it; I an Interior in A, J a Void in I.
    void SetUp() override
    {
        undo_enabled = 1;
        proj = sectfix_newproject("secttype");
        view_one_to_one();
        ASSERT_EQ(init_undodir(), 1);
        // The tests expect exact values of undo_count, so each one starts from an empty list.
        free_undolist();
        multisect_count = 0;
        // The order gives the indexes the tests rely on: A 1, B 2, C 3, I 4, J 5, with the root at
        // 0.
        for (const char *n : {"A", "B", "C", "I", "J"}) sectfix_addsection(n, '0', square);
        // Files FILE01..FILE05 at indexes 1..5.
        sectfix_hang(0, {1, 2, 3});
        sectfix_hang(1, {4});
        sectfix_hang(4, {5});
        set_kind(4, SECT_INTERIOR);
        set_kind(5, SECT_VOID);
        // Makes A the current section, the one that the rename and type commands act on unless a
        // test enters another.
        sectfix_enter("FILE01");
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // Cleared first, so that a hook left behind by a test that stopped early cannot refuse the
        // writes of the cleanup or of the next test.
        pl_write_hook = nullptr;
        free_undolist();
        remove_undodir();
        sectfix_closeproject();
    }
    // Reads the whole record, changes one field and writes it back, so the name and the links just
    // made stay as they are.
    void set_kind(int index, char kind)
    {
        SECREC r;
        s_get_rec(index, &r);
        r.kind = kind;
        s_put_rec(index, &r);
    }
    // Reads the file again on each call, so two calls compare what was on disk at two moments, not
    // what the program holds in memory.
    std::string sec() { return read_file_bytes(proj + "/FILE00.S80"); }
};

}  // namespace

TEST_F(SectType, RenameReachesRecordListSelectorAndUndo)
{
    snprintf(multisect_list[0], 21, "C");
    // Marked in small letters while the section is called A: the rename has to match the list
    // without regard to case, and has to leave C alone.
    snprintf(multisect_list[1], 21, "a");
    multisect_count = 2;
    std::string caption, label, shown;
    queue("RoofNameDlg", [&](HWND dlg) {
        char buf[64] = "";
        pl_get_window_text(dlg, buf, sizeof buf);
        caption = buf;
        label = td_dlg_text(dlg, 99);
        shown = td_dlg_text(dlg, 100);
        set_edit(dlg, "  north wing ");
        td_dlg_press(dlg, 101);
    });
    // The queued lambda runs inside this call, so caption, label and shown are filled when it
    // returns.
    ASSERT_EQ(rename_roof(nullptr), 1);
    EXPECT_EQ(caption, "Rename Roof Section");
    EXPECT_EQ(label, "Roof Section &Name:");
    EXPECT_EQ(shown, "A");
    EXPECT_EQ(disk(sec())[1].name, "NORTH WING");
    EXPECT_STREQ(multisect_list[0], "C");
    EXPECT_STREQ(multisect_list[1], "NORTH WING");
    EXPECT_STREQ(cur_sectname, "NORTH WING");
    EXPECT_EQ(undo_count, 1);
    EXPECT_EQ(newest_label(), "&Undo: Rename Section");

    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(disk(sec())[1].name, "A");
    // Undo puts in the section's old name, A, not the small a that was marked before the rename.
    EXPECT_STREQ(multisect_list[1], "A");
    EXPECT_STREQ(cur_sectname, "A");
    EXPECT_EQ(sectfix_messages(), "");
}

// No case may write the file or add an undo step. The name a becomes A, which is the section's own
// name and so passes without a message; project clashes with the root and b with B, and the
// messages quote them in capitals.
TEST_F(SectType, RenameRefusals)
{
    struct Case {
        const char *typed;
        const char *message;
    } cases[] = {
        {"a", ""},  // the same name in other letters
        {"project", "ERROR(rename_roof): Section PROJECT already exists!\n"},
        {"b", "ERROR(rename_roof): Section B already exists!\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        td_msgbox_clear();
        std::string before = sec();
        std::string typed = c.typed;
        queue("RoofNameDlg", [typed](HWND dlg) {
            set_edit(dlg, typed.c_str());
            td_dlg_press(dlg, 101);
        });
        rename_roof(nullptr);
        EXPECT_EQ(sec(), before);
        EXPECT_EQ(undo_count, 0);
        EXPECT_EQ(sectfix_messages(), c.message);
    }
}

TEST_F(SectType, NameDialogKeepsOkToATrimmedNameOfTwentyCapitals)
{
    // The -1 counts as true, so the check that blank_ok is false also fails if the answer never
    // ran.
    int blank_ok = -1, filled_ok = -1, start_ok = -1;
    std::string shown, caption;
    queue("RoofNameDlg", [&](HWND dlg) {
        char buf[64] = "";
        pl_get_window_text(dlg, buf, sizeof buf);
        caption = buf;
        shown = td_dlg_text(dlg, 100);
        start_ok = pl_is_window_enabled(td_dlg_item(dlg, 101));
        set_edit(dlg, "   ");
        blank_ok = pl_is_window_enabled(td_dlg_item(dlg, 101));
        // 26 letters against a limit of 20: the name comes back as the first twenty, A to T, in
        // capitals. OK stays enabled, so the excess is cut and not refused.
        set_edit(dlg, "abcdefghijklmnopqrstuvwxyz");
        filled_ok = pl_is_window_enabled(td_dlg_item(dlg, 101));
        td_dlg_press(dlg, 101);
    });
    char name[SEC_NAMELEN + 1] = "", next[SEC_NAMELEN + 1];
    // Asked for before the dialog opens, since a new section's dialog is expected to offer exactly
    // this name.
    next_section_name(next);
    ASSERT_EQ(roofnamedlg_run(nullptr, name, sizeof name, ROOFNAME_NEW), 1);
    EXPECT_EQ(caption, "New Roof Section");
    EXPECT_EQ(shown, next);
    EXPECT_TRUE(start_ok);
    EXPECT_FALSE(blank_ok);
    EXPECT_TRUE(filled_ok);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRST");
    char kept[SEC_NAMELEN + 1];
    // The result counts the NUL: 20 letters give 21.
    EXPECT_EQ(ret_roofname(kept), (int)strlen(name) + 1);
    EXPECT_STREQ(kept, name);
}

// A null name makes make_file ask through the dialog. Cancel returns 0 with the file untouched; OK
// with d creates a section that is then found as D.
TEST_F(SectType, MakeFileTakesTheNameDialogsAnswer)
{
    queue("RoofNameDlg", [](HWND dlg) { td_dlg_press(dlg, 102); });
    std::string before = sec();
    EXPECT_EQ(make_file(nullptr, nullptr), 0);
    EXPECT_EQ(sec(), before);

    queue("RoofNameDlg", [](HWND dlg) {
        set_edit(dlg, "d");
        td_dlg_press(dlg, 101);
    });
    EXPECT_EQ(make_file(nullptr, nullptr), 1);
    SECREC rec;
    EXPECT_TRUE(ret_sect("D", &rec));
}

TEST_F(SectType, MakeFileRefusesATakenName)
{
    // The log keeps growing across dialogs, so the test compares its size before and after instead
    // of expecting it to be empty.
    size_t asked = td_dialog_log().size();
    EXPECT_EQ(make_file(nullptr, "ROOF A"), 1);
    EXPECT_EQ(td_dialog_log().size(), asked);  // a name given is not asked
    EXPECT_STREQ(prompt_text, "CREATING FILES FOR SECTION: ROOF A.");
    std::string before = sec();
    // Taken although the letters differ in case. The message repeats the name as it was given, not
    // as it is stored.
    EXPECT_EQ(make_file(nullptr, "roof a"), 0);
    EXPECT_EQ(sectfix_messages(), "ERROR(make_file): Section roof a already exists.\n");
    EXPECT_EQ(sec(), before);
}

// From root -> A, B, C the first case gives root -> I, A, B, C, the second A -> B, I, and the
// third leaves J as I's only child with a new kind. In each the section goes to the front of its
// parent's children.
TEST_F(SectType, ChangeTypeRelinksFirstUnderRootOrEncloser)
{
    struct Case {
        const char *file;
        int type;
        const char *encloser;
        int parent, first, next;  // the new parent's first child, its next sibling
        char kind;
    } cases[] = {
        {"FILE04", SECTTYPE_REGULAR, "", 0, 4, 1, SECT_REGULAR},   // I out of A
        {"FILE02", SECTTYPE_VOID, "A", 1, 2, 4, SECT_VOID},        // B into A, before I
        {"FILE05", SECTTYPE_INTERIOR, "I", 4, 5, -1, SECT_INTERIOR},  // same encloser, kind changes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh project for each case, because the expected links all start from the same tree.
        SetUp();
        sectfix_enter(c.file);
        std::string before = sec();
        Case cc = c;
        std::vector<std::string> offered;
        queue("RoofTypeDlg", [cc, &offered](HWND dlg) {
            // The type constant is used as the line number in the box, so the two orders must
            // agree. The type is set before the encloser, as a user would do it.
            choose(dlg, 101, cc.type);
            offered = lines(td_dlg_item(dlg, 102));
            // A Regular section hangs under the root and has no encloser to choose.
            if (cc.encloser[0]) choose(dlg, 102, find_line(dlg, 102, cc.encloser));
            td_dlg_press(dlg, 103);
        });
        EXPECT_EQ(rooftype_fn(nullptr), 1);
        std::vector<Disk> d = disk(sec());
        EXPECT_EQ(d[c.parent].child, c.first);
        EXPECT_EQ(d[c.first].next, c.next);
        EXPECT_EQ(d[c.first].kind, c.kind);
        EXPECT_EQ(undo_count, 1);
        EXPECT_EQ(newest_label(), "&Undo: Change Section Type");
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_EQ(sec(), before);
        TearDown();
    }
}

// OK on an untouched dialog still returns 1, but as nothing changes there must be no undo step
// that would undo nothing.
TEST_F(SectType, RegularStaysRegularWithoutAStep)
{
    std::string before = sec();
    queue("RoofTypeDlg", [](HWND dlg) { td_dlg_press(dlg, 103); });
    EXPECT_EQ(rooftype_fn(nullptr), 1);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(undo_count, 0);
}

TEST_F(SectType, EncloserBoxLeavesOutTheSectionAndWhatIsBelowIt)
{
    struct Case {
        const char *file;
        std::vector<std::string> offered;
        int enabled;
        std::string selected;
    } cases[] = {
        {"FILE01", {"B", "C"}, 0, "B"},        // A holds I and J
        {"FILE04", {"A", "B", "C"}, 1, "A"},   // I's encloser preselected
        {"FILE05", {"A", "B", "C", "I"}, 1, "I"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        sectfix_enter(c.file);
        std::vector<std::string> offered;
        int enabled = -1;
        std::string selected;
        queue("RoofTypeDlg", [&](HWND dlg) {
            offered = lines(td_dlg_item(dlg, 102));
            enabled = pl_is_window_enabled(td_dlg_item(dlg, 102));
            selected = td_dlg_text(dlg, 102);
            // Cancel changes nothing, so all three cases can share one project.
            td_dlg_press(dlg, 104);
        });
        rooftype_fn(nullptr);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(selected, c.selected);
    }
}

TEST_F(SectType, NoEncloserLeavesEverythingAsItWas)
{
    // A lone Regular section: nothing can enclose it.
    TearDown();
    undo_enabled = 1;
    // Assigned to the fixture's proj so that sec() reads the new project; the framework's TearDown
    // later closes it.
    proj = sectfix_newproject("secttype_lone");
    view_one_to_one();
    ASSERT_EQ(init_undodir(), 1);
    sectfix_addsection("A", '0', square);
    td_msgbox_clear();
    std::string before = sec();
    queue("RoofTypeDlg", [](HWND dlg) {
        choose(dlg, 101, SECTTYPE_VOID);
        td_dlg_press(dlg, 103);
    });
    rooftype_fn(nullptr);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(undo_count, 0);
    EXPECT_EQ(sectfix_messages(), "Sorry, no enclosing section is available.\n");
}

TEST_F(SectType, MultipleEncloserBoxFollowsTheMarkedCount)
{
    std::vector<std::string> start, markeda, swapped, marki, all, none;
    queue("MultRoofTypeDlg", [&](HWND dlg) {
        start = lines(td_dlg_item(dlg, 102));
        mark(dlg, "A", 1);
        selchange(dlg);
        markeda = lines(td_dlg_item(dlg, 102));
        // A for C: the count stays, so the box stays.
        mark(dlg, "A", 0);
        // The dialog hears of both changes at once. A selchange between them would show it a count
        // of 0 and make it fill the box again.
        mark(dlg, "C", 1);
        selchange(dlg);
        swapped = lines(td_dlg_item(dlg, 102));
        mark(dlg, "I", 1);
        selchange(dlg);
        marki = lines(td_dlg_item(dlg, 102));
        // With everything marked no section is left to enclose the others; clearing the marks
        // brings back all five.
        td_dlg_press(dlg, 105);
        all = lines(td_dlg_item(dlg, 102));
        td_dlg_press(dlg, 106);
        none = lines(td_dlg_item(dlg, 102));
        td_dlg_press(dlg, 104);
    });
    multrooftype_fn(nullptr);
    EXPECT_EQ(start, (std::vector<std::string>{"A", "B", "C", "I", "J"}));
    EXPECT_EQ(markeda, (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(swapped, markeda);
    EXPECT_EQ(marki, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(none, start);
}

TEST_F(SectType, MultipleChangeIsOneStepUndoneByteForByte)
{
    std::string before = sec();
    // The change concerns links and kinds only, so A's shape file must also be the same after
    // Undo.
    std::string proj_files_before = read_file_bytes(proj + "/FILE01.R80");
    queue("MultRoofTypeDlg", [](HWND dlg) {
        for (const char *n : {"B", "C", "J"}) mark(dlg, n, 1);
        selchange(dlg);
        choose(dlg, 101, SECTTYPE_INTERIOR);
        choose(dlg, 102, find_line(dlg, 102, "I"));
        td_dlg_press(dlg, 103);
    });
    EXPECT_EQ(multrooftype_fn(nullptr), 1);
    std::vector<Disk> d = disk(sec());
    // In list order B, C, J, each first under I: J, C, B.
    EXPECT_EQ(d[4].child, 5);
    EXPECT_EQ(d[5].next, 3);
    EXPECT_EQ(d[3].next, 2);
    EXPECT_EQ(d[2].next, -1);
    EXPECT_EQ(d[1].next, -1);  // A alone under the root
    for (int i : {2, 3, 5}) EXPECT_EQ(d[i].kind, SECT_INTERIOR);
    // Three sections changed, yet one Undo must bring them all back.
    EXPECT_EQ(undo_count, 1);
    EXPECT_EQ(newest_label(), "&Undo: Change Multiple Section Types");
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(read_file_bytes(proj + "/FILE01.R80"), proj_files_before);
}

namespace {
long recwrites, refuse_at;
// Returning n lets a write go ahead; -1 with errno set makes it fail. Writes of any other size
// than a section record pass without being counted.
long refuse_nth_record(int, long n, long long)
{
    if (n != SECREC_SIZE) return n;
    // Tests for equality, so exactly one write is refused. The later ones, among them those that
    // put the list back, must succeed.
    if (++recwrites != refuse_at) return n;
    errno = EIO;
    return -1;
}
}  // namespace

// Checks the records in the file and those from sect_saveall, since a rollback of only one would
// leave them disagreeing. If the change wrote fewer than four records, the last round would refuse
// nothing and its comparisons would fail.
TEST_F(SectType, AFailedLinkWritePutsTheListBack)
{
    // I to Regular writes A's flag, A's child, I and the root: each in turn fails.
    for (long at = 1; at <= 4; at++) {
        refuse_at = at;
        SCOPED_TRACE(at);
        SetUp();
        sectfix_enter("FILE04");
        std::string before = sec();
        std::vector<SECREC> mem = sect_saveall();
        queue("RoofTypeDlg", [](HWND dlg) {
            choose(dlg, 101, SECTTYPE_REGULAR);
            // Counting starts right before OK and the hook is removed right after it, so the
            // writes of SetUp and of entering the section are not counted.
            recwrites = 0;
            pl_write_hook = refuse_nth_record;
            td_dlg_press(dlg, 103);
            pl_write_hook = nullptr;
        });
        rooftype_fn(nullptr);
        EXPECT_EQ(sec(), before);
        std::vector<SECREC> now = sect_saveall();
        ASSERT_EQ(now.size(), mem.size());
        for (size_t i = 0; i < now.size(); i++) EXPECT_EQ(memcmp(&now[i], &mem[i], sizeof now[i]), 0) << i;
        EXPECT_EQ(undo_count, 0);
        EXPECT_NE(sectfix_messages().find("Could not write SEC file."), std::string::npos);
        TearDown();
    }
}
