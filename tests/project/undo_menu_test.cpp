// The Undo and Redo item texts of the Change menu and the quick menu, the
// labels of the kinds, and the list emptied when another project opens.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/undo.h"
#include "edit/sectmove.h"
#include "shell/quickmenu.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "tests/support/project_testutil.h"
#include "tests/support/undo_fixture.h"

namespace {

// Puts hand-made steps on the undo list and checks the texts built from them in the Change menu,
// the quick menu and the bare labels. A step is recorded by record_move_item, the menu texts are
// refreshed by update_undomenu and read back through item_text. The menu test shares globals with
// the shell code, such as hwnd_main, quick_menu and proj_open, and puts them back before it ends.
// The label test needs no project, since it passes raw record bytes straight to undo_label.
std::string item_text(HMENU menu, UINT id)
{
    char buf[200] = "";
    pl_get_menu_string(menu, id, buf, sizeof buf, MF_BYCOMMAND);
    return buf;
}

LRESULT plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) { return pl_def_window_proc(h, m, w, l); }

// Records a kind whose record starts with an item type and an UNDOSHP.
void record_move_item()
{
    // Two bytes of item type come first and stay zero; the snapshot names follow at offset 2.
    std::vector<unsigned char> buf(2 + UNDOSHP_SIZE, 0);
    UNDOSHP s = {};
    snprintf(s.file, sizeof s.file, "FILE00");
    // No change is made between the two snapshots, so undo and redo put back equal contents and
    // just the list moves.
    ASSERT_EQ(snap_shpfile(s.before), 1);
    ASSERT_EQ(snap_shpfile(s.after), 1);
    undoshp_encode(&s, buf.data() + 2);
    ASSERT_EQ(addto_undo(11, buf.data(), (int)buf.size()), 1);
}

}  // namespace

TEST(UndoMenu, ChangeMenuAndQuickMenuNameTheNextSteps)
{
    undo_test_project("undomenu");

    WNDCLASS wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "T:UNDOMENU";
    pl_register_class(&wc);
    HMENU bar = pl_create_menu();
    HMENU file = pl_create_popup_menu(), view = pl_create_popup_menu(), change = pl_create_popup_menu();
    pl_append_menu(file, MF_STRING, 1000, "&Open");
    pl_append_menu(change, MF_STRING, 3500, "&Undo");
    pl_append_menu(change, MF_STRING, 3600, "R&edo");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)file, "&File");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)view, "&View");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)change, "&Change");
    HWND saved_main = hwnd_main;
    hwnd_main = pl_create_window(0, "T:UNDOMENU", "PLANORA", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr);
    ASSERT_TRUE(hwnd_main);
    pl_set_menu(hwnd_main, bar);
    HMENU quick = pl_create_popup_menu();
    pl_append_menu(quick, MF_STRING, 3500, "Undo");
    pl_append_menu(quick, MF_STRING, 3600, "Redo");
    quick_menu = quick;
    // Both flags are set, so update_undomenu rewrites both items of the quick menu until one flag
    // is cleared below.
    quickmenu_hasundo = quickmenu_hasredo = 1;

    // The argument is laid out as in WM_INITMENUPOPUP: the low word is the pop-up's position, 2
    // for Change behind File and View, and the high word is 1 for the window menu.
    auto texts = [&](HMENU m) {
        EXPECT_EQ(update_undomenu(m, MAKELPARAM(2, 0)), 1);
        return item_text(m, 3500) + " | " + item_text(m, 3600);
    };
    EXPECT_EQ(texts(change), "&Undo: (Nothing)\tCtrl+Z | R&edo: (Nothing)\tCtrl+Y");
    record_move_item();
    EXPECT_EQ(texts(change), "&Undo: Move Item\tCtrl+Z | R&edo: (Nothing)\tCtrl+Y");
    EXPECT_EQ(texts(quick), "Undo: Move Item | Redo: (Nothing)");
    // Undo moves the step to the redo side, so its name changes from one item to the other.
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(texts(change), "&Undo: (Nothing)\tCtrl+Z | R&edo: Move Item\tCtrl+Y");
    EXPECT_EQ(texts(quick), "Undo: (Nothing) | Redo: Move Item");

    // A quick menu without Undo keeps that item's text; the window menu and
    // other pop-ups are left alone.
    quickmenu_hasundo = 0;
    // A text of its own shows whether the refresh leaves the item alone.
    pl_modify_menu(quick, 3500, MF_BYCOMMAND | MF_STRING, 3500, "Mine");
    EXPECT_EQ(texts(quick), "Mine | Redo: Move Item");
    EXPECT_EQ(update_undomenu(change, MAKELPARAM(2, 1)), 0);
    EXPECT_EQ(update_undomenu(view, MAKELPARAM(1, 0)), 0);

    // Switched off; and with no project open nothing is named.
    undo_enabled = 0;
    EXPECT_EQ(texts(change), "&Undo: (Disabled)\tCtrl+Z | R&edo: (Disabled)\tCtrl+Y");
    undo_enabled = 1;
    // The list is not emptied here, so the undone Move Item must be hidden by the closed project
    // alone.
    proj_open = 0;
    EXPECT_EQ(texts(change), "&Undo: (Nothing)\tCtrl+Z | R&edo: (Nothing)\tCtrl+Y");
    proj_open = 1;

    // The shell's pointer is cleared before the menu it names is destroyed.
    quick_menu = nullptr;
    quickmenu_hasundo = quickmenu_hasredo = 0;
    pl_destroy_window(hwnd_main);
    hwnd_main = saved_main;
    pl_destroy_menu(quick);
    free_undolist();
    remove_undodir();
}

// Labels chosen by a field of the record; values outside the table.
TEST(UndoMenu, LabelsFollowTheRecordsSubKind)
{
    struct Case {
        int kind;
        int off;      // where the chosen field sits, -1 none
        int value;    // int32 (or the byte for letters)
        bool letter;
        const char *want;
    } cases[] = {
        {1, 543, 2, false, "&Undo: Erase Cricket"},
        {2, 541, 13, false, "&Undo: Add High Area on Edge"},
        {2, 541, 5, false, "&Undo: Unknown Command"},
        {3, 541, 'Z', true, "&Undo: Add Quarter Snub Nosed Cricket"},
        {4, 541, 'S', true, "&Undo: Manual Shrink Low/High Area"},
        {7, 520, 8, false, "&Undo: Add Arrow"},
        {26, 605, 3, false, "&Undo: Point Adjust Cricket"},
        {29, -1, 0, false, "&Undo: Add Section"},
        {34, 151520, 1, false, "&Undo: Erase Multiple Roof Sections"},
        {36, 151520, 3, false, "&Undo: Add Sequence of Voids/Interiors"},
        {41, 541, 1, false, "&Undo: Item Edge Properties"},
        {42, -1, 0, false, "&Undo: Unknown Command"},
    };
    // One buffer serves all cases, so it must reach past the deepest field, four bytes at offset
    // 151520.
    std::vector<unsigned char> rec(UNDO_SECTS_SIZE);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Clearing keeps the field of the case before from choosing this label.
        std::fill(rec.begin(), rec.end(), 0);
        if (c.off >= 0) {
            // A letter takes one byte; a number is stored low byte first, so 13 becomes 0D 00 00
            // 00.
            if (c.letter) rec[c.off] = (unsigned char)c.value;
            else for (int i = 0; i < 4; i++) rec[c.off + i] = (unsigned char)(c.value >> (8 * i));
        }
        char out[128];
        undo_label(c.kind, rec.data(), (int)rec.size(), 1, out);
        EXPECT_STREQ(out, c.want);
    }
    char out[128];
    // Without record bytes the sub-kind cannot be read, so the label falls back; the 0 before out
    // asks for the Redo text.
    undo_label(2, nullptr, 0, 0, out);
    EXPECT_STREQ(out, "R&edo: Unknown Command");
    // An item type that no table defines.
    std::vector<unsigned char> add(2 + UNDOSHP_SIZE, 0);
    // Low byte first, these two bytes make type 0x3039, or 12345.
    add[0] = 0x39, add[1] = 0x30;
    undo_label(9, add.data(), (int)add.size(), 1, out);
    EXPECT_STREQ(out, "&Undo: Add Unknown");
}

TEST(UndoMenu, OpeningAnotherProjectEmptiesTheList)
{
    undo_enabled = 1;
    std::string dir = proj_scratch("undoopen");
    ASSERT_EQ(init_undodir(), 1);
    ASSERT_TRUE(proj_open_named(dir, "ONE"));
    record_move_item();
    ASSERT_EQ(undo_count, 1);
    ASSERT_TRUE(proj_open_named(dir, "TWO"));
    EXPECT_EQ(undo_count, 0);
    std::vector<PL_DIRENT> ents;
    pl_list_dir(undo_dir, "*", &ents);
    // The snapshot files must go together with the steps that name them.
    EXPECT_TRUE(ents.empty());
    td_msgbox_clear();
    EXPECT_EQ(undo_cmd(), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Nothing to undo!");
    proj_shutdown();
    remove_undodir();
}
