/*
 * Drives menus, accelerators and resource tables with a test driver acting as the user. Tables are
 * parsed from text and then loaded by name, menus are changed and read back as a text tree, and
 * choices and keys are judged by the messages the window procedure recorded. Tests that count
 * messages first let the window settle, clear g_rec, act, run until idle and only then count.
 * Where a test has to act in the middle of a message, it does so through g_hook.
 */
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/restable.h"
#include "tests/platform/winfixture.h"

using Menus = WinTest;
using Accelerators = WinTest;
using Resources = WinTest;

namespace {
int pretranslate_with(MSG *msg);
// The pretranslate callback is given only the message, so the table and the window that receives
// the commands are handed to it through these two globals. Both must be set before it is
// installed.
HACCEL g_accel;
HWND g_main;
int pretranslate_with(MSG *msg) { return pl_translate_accelerator(g_main, g_accel, msg); }

// Creates a visible window that has the main menu from the start and adds it to the caller's list.
// The menu then belongs to the window, so tests using this helper do not destroy it themselves.
// The menu is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
HWND window_with_main_menu(WinTest *, std::vector<HWND> &made)
{
    HMENU m = pl_load_menu("MainMenu");
    EXPECT_TRUE(m);
    HWND w = pl_create_window(0, "T:REC", "PLANORA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, m,
                              nullptr);
    made.push_back(w);
    return w;
}
}  // namespace

TEST_F(Resources, EveryEmbeddedTableParses)
{
    std::string err;
    EXPECT_TRUE(pl_res_load_all(&err)) << err;
    char buf[100];
    // The result is the length without the terminator. An unknown id gives 0 and an empty string,
    // not whatever the buffer held before.
    EXPECT_EQ(pl_load_string(20000, buf, sizeof buf), (int)std::strlen("Open Project...,1000"));
    EXPECT_STREQ(buf, "Open Project...,1000");
    EXPECT_EQ(pl_load_string(11011, buf, sizeof buf), (int)std::strlen("Add Items to the Current Section"));
    EXPECT_EQ(pl_load_string(12345, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // Five bytes hold four characters and the terminator, so the text is cut to "Open".
    pl_load_string(20000, buf, 5);
    EXPECT_STREQ(buf, "Open");
    HACCEL a = pl_load_accelerators("AccelTable");
    ASSERT_TRUE(a);
    // A null buffer with room for none asks only for the number of entries.
    EXPECT_EQ(pl_copy_accelerator_table(a, nullptr, 0), 17);
    pl_destroy_accelerator_table(a);
    EXPECT_TRUE(pl_load_cursor("CrossCursor"));
    EXPECT_TRUE(pl_load_cursor("selectcursor3_+"));
    EXPECT_FALSE(pl_load_cursor("NoSuchCursor"));
    EXPECT_TRUE(pl_load_icon("MirelIcon"));
    // Names are matched without regard to case, so both spellings must give the same handle.
    EXPECT_EQ(pl_load_cursor("crosscursor"), pl_load_cursor("CrossCursor"));  // loaded once
    EXPECT_FALSE(pl_load_cursor("MirelIcon"));  // an icon is no cursor
}

TEST_F(Resources, ParserReportsTheLineOfAFault)
{
    struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"menu M\n  item x \"A\"\nend\n", "t.rc:2: item needs a number"},
        {"menu M\n  popup \"A\"\n  item 1 \"B\"\nend\n", "t.rc:5: menu without end"},
        {"accelerators A\n  Ctrl+Q 5\n  Hyper+Q 6\nend\n", "t.rc:3: unknown key \"Hyper+Q\""},
        {"strings\n 1 \"open\n", "t.rc:2: string not closed"},
        {"toolbar X end\n", "t.rc:1: unknown table \"toolbar\""},
    };
    for (auto &c : cases) {
        std::string err;
        EXPECT_EQ(pl_res_parse(c.text, std::strlen(c.text), "t.rc", &err), 0) << c.text;
        EXPECT_EQ(err, c.error);
    }
    const char *ok = "# c\nmenu T:Small\n popup \"&X\" grayed\n  item 1 \"a\\tF1\" checked\n  separator\n end\n"
                     "end\ndialog D\n  size 10 10\nend\naccelerators T:A\n \"q\" 9\n Shift+F10 10\nend\n";
    std::string err;
    ASSERT_TRUE(pl_res_parse(ok, std::strlen(ok), "ok.rc", &err)) << err;
    // Declared as T:Small and found as t:small.
    HMENU m = pl_load_menu("t:small");
    EXPECT_EQ(td_menu_tree(m), "popup \"&X\" grayed\n  1 \"a\\tF1\" checked\n  -\n");
    pl_destroy_menu(m);
    HACCEL a = pl_load_accelerators("T:A");
    ACCEL e[2];
    ASSERT_EQ(pl_copy_accelerator_table(a, e, 2), 2);
    // A quoted character makes an entry with no flags that matches the typed character, while a
    // named key makes a virtual-key entry with its modifiers as flags.
    EXPECT_EQ(e[0].fVirt, 0);
    EXPECT_EQ(e[0].key, 'q');
    EXPECT_EQ(e[1].fVirt, FVIRTKEY | FSHIFT);
    EXPECT_EQ(e[1].key, VK_F10);
    // Escapes inside a text; a word that only starts with "end" does not
    // end a kept dialog.
    const char *texts = "strings\n 64001 \"say \\\"hi\\\" \\\\ a\\tb\\nc\" # note\n 64002 \"\"\nend\n"
                        "dialog T:Kept\n  caption \"endless\"\n  ending\n end\nstrings\n 64003 \"x\"\nend\n";
    ASSERT_TRUE(pl_res_parse(texts, std::strlen(texts), "s.rc", &err, 1)) << err;
    char buf[40];
    // Each escape counts as one character: say "hi" is 8, a space, the backslash and another space
    // make 11, and a, tab, b, newline, c make 16. The # note is not part of the string.
    EXPECT_EQ(pl_load_string(64001, buf, sizeof buf), 16);
    EXPECT_STREQ(buf, "say \"hi\" \\ a\tb\nc");
    EXPECT_EQ(pl_load_string(64002, buf, sizeof buf), 0);
    // This string stands after the dialog, so finding it shows that the scan went past "endless"
    // and "ending" and stopped at the real end.
    EXPECT_EQ(pl_load_string(64003, buf, sizeof buf), 1);
}

// The program's own files keep their dialog templates as text until a
// dialog is first asked for: a damaged one is found then, and stops neither
// the tables after it nor the other dialogs.
TEST_F(Resources, AFileTemplateIsReadWhenItsDialogIsFirstAskedFor)
{
    static const char text[] = "dialog T:Late\n  caption \"Late\"\n  size 40 20\n  pushbutton 1 \"OK\" 2 2 20 10\nend\n"
                               "dialog T:Damaged\n  size 40\nend\n"
                               "menu T:After\n item 7 \"&Seven\"\nend\n";
    std::string err;
    // The parse succeeds although T:Damaged gives only one number for its size, because with the
    // last argument set the dialog's lines are not interpreted yet.
    ASSERT_TRUE(pl_res_parse(text, std::strlen(text), "late.rc", &err, 1)) << err;
    HMENU m = pl_load_menu("t:after");
    EXPECT_EQ(td_menu_tree(m), "7 \"&Seven\"\n");
    pl_destroy_menu(m);
    // The damaged dialog is asked for first, to show that its failure does not spoil the lookup of
    // the good one that follows.
    EXPECT_FALSE(pl_find_dialog_template("T:DAMAGED"));
    const DLGTEMPLATE *t = pl_find_dialog_template("t:late");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, "Late");
    ASSERT_EQ(t->items.size(), 1u);
    EXPECT_EQ(t->items[0].text, "OK");
    // The second request must return the same object: a template is read once and then kept.
    EXPECT_EQ(pl_find_dialog_template("T:LATE"), t);
    // A block without its end still stops the file, as before.
    const char *open_end = "dialog T:Open\n  size 4 4\n";
    EXPECT_FALSE(pl_res_parse(open_end, std::strlen(open_end), "open.rc", &err, 1));
    EXPECT_EQ(err, "open.rc:3: dialog T:Open without end");
}

TEST_F(Menus, MainMenuReadsBackAsATree)
{
    HMENU m = pl_load_menu("MainMenu");
    std::string t = td_menu_tree(m);
    // 57 is the length of the expected text, 14 + 26 + 17 characters for its three lines, the last
    // cut off inside its title. Changing the text means changing the number.
    EXPECT_EQ(t.substr(0, 57), "popup \"&File\"\n  1000 \"&Open Project...\"\n  1100 \"&Save Pro");
    EXPECT_NE(t.find("  popup \"Items &2\"\n    2814 \"&Unit on Curb...\"\n"), std::string::npos);
    EXPECT_NE(t.find("  5200 \"&Roof Properties...\\tF7\"\n"), std::string::npos);
    EXPECT_EQ(pl_get_menu_item_count(m), 9);
    char buf[80];
    // Positions count from 0, so 8 is the last of the nine titles.
    pl_get_menu_string(m, 8, buf, sizeof buf, MF_BYPOSITION);
    EXPECT_STREQ(buf, "&Help");
    EXPECT_EQ(pl_get_menu_item_id(pl_get_sub_menu(m, 8), 1), 9100);
    pl_destroy_menu(m);
}

TEST_F(Menus, ChangesByCommandAndPosition)
{
    HMENU m = pl_load_menu("MainMenu");
    HMENU file = pl_get_sub_menu(m, 0);
    // Recent projects appended at run time, a separator first.
    ASSERT_TRUE(pl_append_menu(file, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(pl_append_menu(file, MF_STRING, 1601, "&1 C:\\PROJECTS\\SMITH"));
    // The separator and the project bring the pop-up from 11 items to 13.
    EXPECT_EQ(pl_get_menu_item_count(file), 13);
    // By command, the search goes down into the pop-ups, so the bar's handle is enough to reach an
    // item under Help. The result is the previous state, here 0 for unchecked.
    EXPECT_EQ(pl_check_menu_item(m, 9100, MF_BYCOMMAND | MF_CHECKED), 0);
    EXPECT_EQ(pl_get_menu_state(m, 9100, MF_BYCOMMAND) & MF_CHECKED, (int)MF_CHECKED);
    // Here too the previous state comes back: 0 on greying an enabled item, then MF_GRAYED on
    // enabling it again.
    EXPECT_EQ(pl_enable_menu_item(m, 2, MF_BYPOSITION | MF_GRAYED), 0);
    EXPECT_EQ(pl_enable_menu_item(m, 2, MF_BYPOSITION | MF_ENABLED), (int)MF_GRAYED);
    ASSERT_TRUE(pl_modify_menu(m, 3500, MF_BYCOMMAND | MF_STRING, 3500, "&Undo Move Section"));
    char buf[80];
    pl_get_menu_string(m, 3500, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "&Undo Move Section");
    // Six bytes leave room for "&Undo" and the terminator; the result counts what was copied, not
    // the full length.
    EXPECT_EQ(pl_get_menu_string(m, 3500, buf, 6, MF_BYCOMMAND), 5);
    EXPECT_STREQ(buf, "&Undo");
    // Inserting goes before the named item. 1601 was the last of 13 at position 12, so 1602 takes
    // 12 and pushes it to 13.
    ASSERT_TRUE(pl_insert_menu(file, 1601, MF_BYCOMMAND, 1602, "&2 B"));
    EXPECT_EQ(pl_get_menu_item_id(file, 12), 1602);
    EXPECT_EQ(pl_get_menu_item_id(file, 13), 1601);
    ASSERT_TRUE(pl_delete_menu(m, 1601, MF_BYCOMMAND));
    ASSERT_TRUE(pl_delete_menu(m, 1602, MF_BYCOMMAND));
    // -1 means there is no such item, which must stay distinct from 0, the state of a plain
    // enabled one.
    EXPECT_EQ(pl_get_menu_state(m, 1601, MF_BYCOMMAND), -1);
    EXPECT_EQ(pl_enable_menu_item(m, 4242, MF_BYCOMMAND), -1);
    // Padded titles are rewritten as pop-up items, keeping their menus.
    HMENU view = pl_get_sub_menu(m, 5);
    // The item is given the same pop-up it already has, so rewriting it must not destroy that menu
    // as the old content.
    ASSERT_TRUE(pl_modify_menu(m, 5, MF_BYPOSITION | MF_POPUP | MF_GRAYED, (uintptr_t)view, "    &View    "));
    EXPECT_EQ(pl_get_sub_menu(m, 5), view);
    EXPECT_EQ(pl_get_menu_state(m, 5, MF_BYPOSITION) & (MF_POPUP | MF_GRAYED), (int)(MF_POPUP | MF_GRAYED));
    pl_destroy_menu(m);
}

// A pop-up's items are read when it opens: changing them leaves the bar as
// built, while a change to the bar's own titles builds it again.
TEST_F(Menus, ABarIsBuiltAgainOnlyWhenItsOwnItemsChange)
{
    HWND w = window_with_main_menu(this, made);
    ASSERT_TRUE(w);
    // The bar has to be built before its count is read, or the first build would be taken for a
    // rebuild.
    td_run_until_idle();
    HMENU bar = pl_get_menu(w), file = pl_get_sub_menu(bar, 0);
    int built = td_menu_bars_built();
    EXPECT_EQ(pl_check_menu_item(bar, 9100, MF_BYCOMMAND | MF_CHECKED), 0);
    EXPECT_EQ(pl_enable_menu_item(bar, 6100, MF_BYCOMMAND | MF_GRAYED), 0);
    ASSERT_TRUE(pl_modify_menu(bar, 3500, MF_BYCOMMAND | MF_STRING, 3500, "&Undo Move Section"));
    ASSERT_TRUE(pl_append_menu(file, MF_STRING, 1601, "&1 SMITH"));
    ASSERT_TRUE(pl_insert_menu(bar, 1601, MF_BYCOMMAND, 1602, "&2 JONES"));
    ASSERT_TRUE(pl_delete_menu(bar, 1602, MF_BYCOMMAND));
    td_run_until_idle();
    EXPECT_EQ(td_menu_bars_built(), built);
    EXPECT_FALSE(td_menu_choose(w, 6100)) << "the greyed item is greyed when its pop-up opens";
    // This item was added after the bar was built. It can be chosen all the same because the
    // pop-up's items are read on opening.
    EXPECT_TRUE(td_menu_choose(w, 1601));
    td_run_until_idle();
    EXPECT_EQ(td_menu_bars_built(), built);

    // The steps run in order on one bar: "deleted" removes the item that "appended" added. Each
    // returns whether its change worked.
    struct {
        const char *what;
        bool (*change)(HMENU bar);
    } titles[] = {
        {"greyed", [](HMENU b) { return pl_enable_menu_item(b, 5, MF_BYPOSITION | MF_GRAYED) == 0; }},
        {"renamed",
         [](HMENU b) {
             // Passing the current pop-up back in changes the title and keeps the menu beneath it.
             return pl_modify_menu(b, 5, MF_BYPOSITION | MF_POPUP, (uintptr_t)pl_get_sub_menu(b, 5), "&Look") != 0;
         }},
        {"appended", [](HMENU b) { return pl_append_menu(b, MF_STRING, 1700, "&Now") != 0; }},
        {"deleted", [](HMENU b) { return pl_delete_menu(b, 1700, MF_BYCOMMAND) != 0; }},
    };
    for (auto &t : titles) {
        ASSERT_TRUE(t.change(bar)) << t.what;
        td_run_until_idle();
        // The expected count goes up with each step, so exactly one rebuild is allowed per change;
        // two would fail as surely as none.
        EXPECT_EQ(td_menu_bars_built(), ++built) << t.what;
    }
}

// Removing a pop-up item hands its menu back; deleting destroys it.
TEST_F(Menus, RemoveKeepsThePopupAndDeleteDestroysIt)
{
    HMENU bar = pl_create_menu();
    HMENU kept = pl_create_popup_menu(), gone = pl_create_popup_menu();
    ASSERT_TRUE(pl_append_menu(kept, MF_STRING, 1, "&One"));
    ASSERT_TRUE(pl_append_menu(bar, MF_POPUP, (uintptr_t)kept, "&Kept"));
    ASSERT_TRUE(pl_append_menu(bar, MF_POPUP, (uintptr_t)gone, "&Gone"));
    ASSERT_TRUE(pl_remove_menu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(pl_get_menu_item_count(kept), 1);
    // With the first item removed, the other has moved up to position 0.
    ASSERT_TRUE(pl_delete_menu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(pl_get_menu_item_count(gone), -1);
    EXPECT_EQ(pl_get_menu_item_count(bar), 0);
    EXPECT_FALSE(pl_remove_menu(bar, 0, MF_BYPOSITION));
    // Once removed from the bar, this pop-up is no longer destroyed with it and needs its own
    // call. The deleted one is already gone.
    pl_destroy_menu(kept);
    pl_destroy_menu(bar);
}

TEST_F(Menus, ChosenItemReachesTheProcedure)
{
    HWND w = window_with_main_menu(this, made);
    ASSERT_TRUE(w);
    td_run_until_idle();
    g_rec.clear();
    // The window rewrites the Undo text when the Change menu opens.
    g_hook = [](HWND h, UINT m, WPARAM wp, LPARAM, bool *) -> LRESULT {
        // The message carries the opening pop-up in wp. The state of 3500 is -1 in a pop-up that
        // does not hold it, so the text is rewritten only when the right one opens.
        if (m == WM_INITMENUPOPUP && pl_get_menu_state((HMENU)wp, 3500, MF_BYCOMMAND) >= 0)
            pl_modify_menu(pl_get_menu(h), 3500, MF_BYCOMMAND, 3500, "&Undo Add Section\tCtrl+Z");
        return 0;
    };
    EXPECT_TRUE(td_menu_choose(w, 3500));
    td_run_until_idle();
    auto cmds = recorded(WM_COMMAND, w);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wp), 3500);
    // The high word is 0 for a command from a menu and 1 for one from an accelerator.
    EXPECT_EQ(HIWORD(cmds[0].wp), 0);
    EXPECT_EQ(recorded(WM_INITMENU, w).size(), 1u);
    EXPECT_EQ(recorded(WM_INITMENUPOPUP, w).size(), 1u);
    EXPECT_EQ(HIWORD(recorded(WM_MENUSELECT, w).back().wp), 0xFFFF) << "the menu closes at the end";
    char buf[80];
    pl_get_menu_string(pl_get_menu(w), 3500, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "&Undo Add Section\tCtrl+Z");

    // A greyed top-level pop-up cannot be opened, a greyed item not chosen.
    g_rec.clear();
    g_hook = nullptr;
    // The pop-up at position 5 holds both 6100 and 6200. It is greyed as a whole first, then
    // enabled again with only 6100 greyed, so each refusal has a single cause.
    pl_enable_menu_item(pl_get_menu(w), 5, MF_BYPOSITION | MF_GRAYED);
    EXPECT_FALSE(td_menu_choose(w, 6100));
    pl_enable_menu_item(pl_get_menu(w), 5, MF_BYPOSITION | MF_ENABLED);
    pl_enable_menu_item(pl_get_menu(w), 6100, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_FALSE(td_menu_choose(w, 6100));
    EXPECT_TRUE(td_menu_choose(w, 6200));
    td_run_until_idle();
    cmds = recorded(WM_COMMAND, w);
    // Three choices were tried, and the two refused ones must not have sent a command.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wp), 6200);
}

TEST_F(Menus, TrackedPopupAnswersFromTheDriver)
{
    HWND w = top();
    HMENU p = pl_create_popup_menu();
    pl_append_menu(p, MF_STRING, 666, "Previous Command: (Nothing)");
    pl_append_menu(p, MF_SEPARATOR, 0, nullptr);
    pl_append_menu(p, MF_STRING, 2000, "&Add Roof Section...");
    td_run_until_idle();
    g_rec.clear();
    // The answer is queued beforehand because the tracking call returns only once the menu is
    // finished.
    td_popup_queue_choice(2000);
    EXPECT_EQ(pl_track_popup_menu(p, TPM_LEFTBUTTON, 10, 10, w), 1);
    EXPECT_EQ(pl_track_popup_menu(p, TPM_LEFTBUTTON, 10, 10, w), 0) << "no answer: dismissed";
    td_popup_queue_choice(666);
    // With TPM_RETURNCMD the id comes back as the result and no WM_COMMAND is sent, which is why
    // only 2000 is recorded below.
    EXPECT_EQ(pl_track_popup_menu(p, TPM_RETURNCMD, 10, 10, w), 666);
    td_run_until_idle();
    auto cmds = recorded(WM_COMMAND, w);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wp), 2000);
    // All three calls announce the pop-up, the dismissed one included.
    EXPECT_EQ(recorded(WM_INITMENUPOPUP, w).size(), 3u);
    ASSERT_EQ(td_popup_log().size(), 3u);
    EXPECT_EQ(td_popup_log()[0], "666 \"Previous Command: (Nothing)\"\n-\n2000 \"&Add Roof Section...\"\n");
    // This menu was never attached to a window or a bar, so the test destroys it.
    pl_destroy_menu(p);
}

TEST_F(Accelerators, KeyBecomesCommandAndNotAKey)
{
    HWND w = window_with_main_menu(this, made);
    ACCEL runtime[] = {{FVIRTKEY | FCONTROL, 'Z', 3500},
                       {FVIRTKEY | FCONTROL | FSHIFT, 'K', 2000},
                       {FVIRTKEY | FALT, 'S', 11003},
                       {FVIRTKEY, VK_F7, 5200}};
    g_accel = pl_create_accelerator_table(runtime, 4);
    g_main = w;
    td_set_pretranslate(pretranslate_with);
    pl_set_focus(w);
    td_run_until_idle();
    g_rec.clear();
    td_key('Z', TD_CTRL);
    td_key('K', TD_CTRL | TD_SHIFT);
    td_key('S', TD_ALT);
    td_key(VK_F7);
    td_key('Z');  // without Ctrl: an ordinary key
    td_run_until_idle();
    auto cmds = recorded(WM_COMMAND, w);
    ASSERT_EQ(cmds.size(), 4u);
    EXPECT_EQ(cmds[0].wp, MAKEWPARAM(3500, 1));
    EXPECT_EQ(LOWORD(cmds[1].wp), 2000);
    EXPECT_EQ(LOWORD(cmds[2].wp), 11003);
    EXPECT_EQ(LOWORD(cmds[3].wp), 5200);
    auto downs = recorded(WM_KEYDOWN, w);
    // The modifier keys still arrive as ordinary keys, as does the plain Z; K and F7 must not,
    // having become commands.
    for (auto &d : downs) EXPECT_TRUE(d.wp == VK_CONTROL || d.wp == VK_SHIFT || d.wp == 'Z') << d.wp;
    EXPECT_EQ(recorded(WM_SYSKEYDOWN, w).size(), 1u) << "only Alt itself";
    // A translated key yields no character either. The single one is from the last Z, in lower
    // case as Shift was not held.
    auto chars = recorded(WM_CHAR, w);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wp, (WPARAM)'z');
    EXPECT_TRUE(recorded(WM_SYSCHAR, w).empty());

    // A greyed menu item swallows its accelerator.
    g_rec.clear();
    pl_enable_menu_item(pl_get_menu(w), 3500, MF_BYCOMMAND | MF_GRAYED);
    td_key('Z', TD_CTRL);
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_COMMAND, w).empty());
    // The greyed command is not sent, yet the key must not fall through to the window as a plain
    // Z.
    for (auto &d : recorded(WM_KEYDOWN, w)) EXPECT_NE(d.wp, (WPARAM)'Z');
    pl_destroy_accelerator_table(g_accel);
}

TEST_F(Menus, EnterPostedWhileTheMenuIsIdleChoosesAndEscCancels)
{
    HWND w = window_with_main_menu(this, made);
    td_run_until_idle();
    // Being static, the key can be read by the lambda without a capture and changed between the
    // two runs.
    static WPARAM key;
    g_hook = [](HWND h, UINT m, WPARAM wp, LPARAM, bool *) -> LRESULT {
        // WM_ENTERIDLE with MSGF_MENU comes while the open menu waits for input. The key is
        // posted, not sent, so that the menu's own loop takes it from the queue.
        if (m == WM_ENTERIDLE && wp == MSGF_MENU) pl_post_message(h, WM_KEYDOWN, key, 0);
        return 0;
    };
    key = VK_RETURN;
    g_rec.clear();
    EXPECT_TRUE(td_menu_choose(w, 6100));
    td_run_until_idle();
    EXPECT_EQ(recorded(WM_COMMAND, w).size(), 1u);
    EXPECT_TRUE(recorded(WM_KEYDOWN, w).empty()) << "the menu took the key";
    key = VK_ESCAPE;
    g_rec.clear();
    // Esc closes the menu with nothing chosen, so the same request that succeeded with Enter now
    // fails.
    EXPECT_FALSE(td_menu_choose(w, 6100));
    td_run_until_idle();
    EXPECT_TRUE(recorded(WM_COMMAND, w).empty());
}

TEST_F(Menus, MenuBarSetLaterTakesRoomFromTheClient)
{
    HWND w = top("late", 0, 0, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    td_run_until_idle();
    RECT before, after;
    pl_get_client_rect(w, &before);
    // Client origin in screen coordinates before the bar exists, for comparison at the end.
    POINT o0{0, 0};
    pl_client_to_screen(w, &o0);
    // Drops the size messages from creation, so that the one counted below comes from setting the
    // menu.
    g_rec.clear();
    HMENU bar = pl_create_menu();
    HMENU file = pl_create_popup_menu();
    pl_append_menu(file, MF_STRING, 1600, "E&xit");
    pl_append_menu(bar, MF_POPUP, (uintptr_t)file, "&File");
    ASSERT_TRUE(pl_set_menu(w, bar));
    pl_get_client_rect(w, &after);
    EXPECT_EQ(after.right, before.right);
    EXPECT_LT(after.bottom, before.bottom);
    auto s = recorded(WM_SIZE, w);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(HIWORD(s[0].lp), after.bottom);
    POINT o{0, 0};
    pl_client_to_screen(w, &o);
    // The outer window keeps its size: whatever height the client loses, its origin moves down by.
    // A bar 20 pixels high would mean 20 less height and an origin 20 lower.
    EXPECT_EQ(o.y - o0.y, before.bottom - after.bottom) << "the client moved down under the bar";
    // A bar attached after creation must also answer choices, not just take up room.
    EXPECT_TRUE(td_menu_choose(w, 1600));
}
