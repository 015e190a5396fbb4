// The Setup editors of items, edge types, edge properties and materials,
// run as a user runs them: modal dialogs and the sheet answered from the
// test while their own procedures work on the tables and files.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "estimate/setuplists.h"
#include "estimate/setuptables.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/ini.h"
#include "services/messages.h"
#include "shell/setupdlgs.h"
#include "services/spreadsheet.h"
#include "services/ssgrid.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"

namespace {

using Answer = std::function<int(HWND, int)>;

// Bridges the driver's plain function pointer to a std::function. ctx points at that object, so it
// must live until the dialog has been answered.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

// Gives each test a fresh program directory with the standard items and material tables loaded,
// plus the window class, colours and drawing objects the dialogs use. The tables are global, so
// TearDown frees them for the next test.
class SetupEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        td_reset_queue();
        td_dialog_clear();
        // The material pages hold a spreadsheet control, and its class has to be registered before
        // a page can create one.
        register_spreadsheet_class();
        read_syscolors();
        create_brushes();
        create_thinpens();
        // The directory must be in place before the tables are read from it. A fresh one keeps
        // files saved by an earlier test out of this one.
        dir = st_fresh_progdir("setupeditors");
        init_stditems();
        readin_plnrmat();
        // Drops messages from the loading above, so a test sees just the ones its own dialog
        // brings.
        td_msgbox_clear();
    }
    void TearDown() override
    {
        free_plnrmat();
        free_stditems();
        delete_thinpens();
        delete_brushes();
    }
    // Runs a command whose dialog (or sheet) is answered by fn.
    void run(const char *name, Answer fn, const std::function<void()> &command)
    {
        // Kept in the fixture because the driver holds a pointer to it; a local copy of the
        // caller's lambda would be easier to outlive.
        answer = std::move(fn);
        td_dialog_queue_answer(name, call_answer, &answer);
        command();
    }
    // Whole file contents, so that a comparison catches any change at all to the saved tables or
    // settings.
    std::string mat() { return read_file_bytes(dir + "/PLNR.MAT"); }
    std::string ini() { return read_file_bytes(dir + "/PLNR.INI"); }
    Answer answer;
    std::string dir;
};

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

// Reads the entries from the control itself, so a test sees what the user sees and not the table
// behind it. LB_GETTEXT takes no buffer size; 64 bytes must hold the longest entry.
std::vector<std::string> list_entries(HWND dlg)
{
    std::vector<std::string> v;
    int n = (int)send(dlg, SETUP_LIST, LB_GETCOUNT);
    for (int i = 0; i < n; i++) {
        char buf[64] = "";
        send(dlg, SETUP_LIST, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
        v.push_back(buf);
    }
    return v;
}

int cursel(HWND dlg) { return (int)send(dlg, SETUP_LIST, LB_GETCURSEL); }

// LB_SETCURSEL moves the selection without notifying the parent, so the LBN_SELCHANGE a user's
// click would bring is sent by hand. Without it the dialog would go on showing the fields of the
// old entry.
void select(HWND dlg, int i)
{
    send(dlg, SETUP_LIST, LB_SETCURSEL, (WPARAM)i);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(SETUP_LIST, LBN_SELCHANGE), (LPARAM)pl_get_dlg_item(dlg, SETUP_LIST));
}

// As with the list, CB_SETCURSEL sends no notification, so CBN_SELCHANGE follows it to let the
// dialog take over the choice.
void choose(HWND dlg, int id, int entry)
{
    send(dlg, id, CB_SETCURSEL, (WPARAM)entry);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)pl_get_dlg_item(dlg, id));
}

bool enabled(HWND dlg, int id) { return pl_is_window_enabled(pl_get_dlg_item(dlg, id)); }
bool visible(HWND dlg, int id) { return pl_is_window_visible(pl_get_dlg_item(dlg, id)); }

// Builds the user item table in the order of the ids; 1000 becomes "Item 1000" with the
// abbreviation "I1000". The list head is overwritten, so the table has to be empty before.
void set_userdefitems(std::initializer_list<int> ids)
{
    ITEMDEF **tail = &userdefitem_list;
    // Points at the link to fill next, which starts as the list head, so each record goes to the
    // end.
    for (int id : ids) {
        ITEMDEF *r = table_newrec<ITEMDEF>();
        r->id = (int16_t)id;
        snprintf(r->name, sizeof r->name, "Item %d", id);
        snprintf(r->abbrev, sizeof r->abbrev, "I%d", id);
        r->color = 4;
        *tail = r;
        tail = &r->next;
    }
}

// Ids in list order, which shows where a new record was put as well as which id it got.
std::vector<int> item_ids(const ITEMDEF *l)
{
    std::vector<int> v;
    for (; l; l = l->next) v.push_back(l->id);
    return v;
}
std::vector<int> edgetype_ids()
{
    std::vector<int> v;
    for (EDGETYPEDEF *l = edgetype_list; l; l = l->next) v.push_back(l->id);
    return v;
}

}  // namespace

TEST(SetupNewId, SmallestFreeFromTheStart)
{
    struct Case {
        std::vector<int16_t> ids;
        int from, expect;
    } cases[] = {
        {{1000, 1001, 1003}, 1000, 1002}, {{0, 1, 2, 3, 4, 5}, 0, 6}, {{0, 1, 3, 4, 5}, 0, 2},
        {{}, 1000, 1000},                 {{5, 4, 3, 2, 1, 0}, 0, 6}, {{1001}, 1000, 1000},
    };
    // The search starts at the given number and takes the first one not in use: 1000, 1001 and
    // 1003 from 1000 give 1002, and 1001 alone gives 1000. The order of the ids does not matter,
    // as 5 down to 0 still gives 6.
    for (const Case &c : cases) EXPECT_EQ(setup_newid(c.ids.data(), (int)c.ids.size(), c.from), c.expect);
}

TEST_F(SetupEditors, StandardItemsEditOnlyAbbreviationAndColourAndSaveOnOk)
{
    std::string was = ini();
    // Cancel runs first, while the file and the table are still untouched; the OK run after it
    // changes both.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        run("SetupItemsDlg",
            [&](HWND dlg, int) {
                char caption[64] = "";
                pl_get_window_text(dlg, caption, sizeof caption);
                EXPECT_STREQ(caption, "Setup Standard Items");
                EXPECT_EQ(list_entries(dlg).size(), 25u);
                EXPECT_FALSE(enabled(dlg, SETUP_NAME));
                EXPECT_FALSE(enabled(dlg, SETUP_TYPE));
                EXPECT_TRUE(enabled(dlg, SETUP_ABBREV));
                EXPECT_TRUE(enabled(dlg, SETUP_COLOR));
                // The standard items are a fixed set, so the buttons that add, delete or move
                // entries are hidden and not just greyed.
                for (int id : {SETUP_ADD, SETUP_DELETE, SETUP_UP, SETUP_DOWN}) EXPECT_FALSE(visible(dlg, id)) << id;
                select(dlg, 13);  // Ladder
                EXPECT_EQ(td_dlg_text(dlg, SETUP_NAME), "Ladder");
                pl_set_dlg_item_text(dlg, SETUP_ABBREV, "LDR");
                choose(dlg, SETUP_COLOR, 4);
                // The list shows names, so a new abbreviation must not alter the entry.
                EXPECT_EQ(list_entries(dlg)[13], "Ladder");
                td_dlg_press(dlg, ok ? SETUP_OK : SETUP_CANCEL);
                return 0;
            },
            [] { setupitems_fn(nullptr, 0); });
        ITEMDEF def;
        // Ladder has id 15 but stands at position 13 in the list; ids and positions are not the
        // same thing.
        find_itemdef(15, &def);
        if (!ok) {
            EXPECT_EQ(ini(), was);
            EXPECT_STREQ(def.abbrev, "Ladder");
            continue;
        }
        EXPECT_STREQ(def.abbrev, "LDR");
        EXPECT_EQ(def.color, 4);
        char buf[64] = "";
        // The default passed is an empty string and the one for the colour below is 8. Both differ
        // from the expected values, so a key that was never saved fails the test.
        ini_getstr("ladder_abbrev", "", sizeof buf, buf);
        EXPECT_STREQ(buf, "LDR");
        int color = 0;
        ini_getint("ladder_color", 8, &color);
        EXPECT_EQ(color, 4);
    }
}

TEST_F(SetupEditors, UserItemsStartEmptyAndAddGivesANewPointItem)
{
    run("SetupItemsDlg",
        [&](HWND dlg, int) {
            char caption[64] = "";
            pl_get_window_text(dlg, caption, sizeof caption);
            EXPECT_STREQ(caption, "Setup User-Defined Items");
            // With no entry selected there is nothing to edit, so the fields are disabled until
            // the first Add.
            for (int id : {SETUP_NAME, SETUP_ABBREV, SETUP_TYPE, SETUP_COLOR}) {
                EXPECT_FALSE(enabled(dlg, id)) << id;
            }
            EXPECT_EQ(td_dlg_text(dlg, SETUP_NAME), "");
            td_dlg_press(dlg, SETUP_ADD);
            for (int id : {SETUP_NAME, SETUP_ABBREV, SETUP_TYPE, SETUP_COLOR}) EXPECT_TRUE(enabled(dlg, id)) << id;
            EXPECT_EQ(list_entries(dlg), std::vector<std::string>{"New Item"});
            EXPECT_EQ(cursel(dlg), 0);
            EXPECT_EQ(td_dlg_text(dlg, SETUP_ABBREV), "New Item");
            // A new item starts with the first type and colour 8.
            EXPECT_EQ(send(dlg, SETUP_TYPE, CB_GETCURSEL), 0);
            EXPECT_EQ(send(dlg, SETUP_COLOR, CB_GETCURSEL), 8);
            // The entry's position in the type list is what gets stored: position 3 becomes
            // ITEMGEOM_POLYGON_KEEP, checked below.
            choose(dlg, SETUP_TYPE, 3);
            td_dlg_press(dlg, SETUP_OK);
            return 0;
        },
        [] { setupitems_fn(nullptr, 1); });
    ASSERT_TRUE(userdefitem_list);
    // Ids of user-defined items start at 1000 when the table is empty.
    EXPECT_EQ(userdefitem_list->id, 1000);
    EXPECT_STREQ(userdefitem_list->name, "New Item");
    EXPECT_EQ(userdefitem_list->geom, ITEMGEOM_POLYGON_KEEP);
    EXPECT_EQ(userdefitem_list->color, 8);
    // what was saved reads back
    free_plnrmat();
    // Loads the tables again from disk, which proves that OK wrote the file and did not just
    // update the memory.
    readin_plnrmat();
    EXPECT_EQ(item_ids(userdefitem_list), std::vector<int>{1000});
}

TEST_F(SetupEditors, AddTakesTheSmallestFreeId)
{
    set_userdefitems({1000, 1001, 1003});
    run("SetupItemsDlg",
        [&](HWND dlg, int) {
            td_dlg_press(dlg, SETUP_ADD);
            td_dlg_press(dlg, SETUP_OK);
            return 0;
        },
        [] { setupitems_fn(nullptr, 1); });
    // The gap in the ids is reused, but the record itself goes to the end of the list.
    EXPECT_EQ(item_ids(userdefitem_list), (std::vector<int>{1000, 1001, 1003, 1002}));

    run("SetupEdgeTypesDlg",
        [&](HWND dlg, int) {
            td_dlg_press(dlg, SETUP_ADD);
            EXPECT_EQ(list_entries(dlg).back(), "New Edge Type");
            EXPECT_EQ(send(dlg, SETUP_COLOR, CB_GETCURSEL), 7);
            // The six types have the ids 0 to 5 and the first Add took 6. Deleting position 2
            // frees id 2, which the next Add must then pick instead of 7.
            select(dlg, 2);
            td_dlg_press(dlg, SETUP_DELETE);
            td_dlg_press(dlg, SETUP_ADD);
            td_dlg_press(dlg, SETUP_OK);
            return 0;
        },
        [] { setupedgetypes_fn(nullptr); });
    // The dialog's result: 2 is gone from its old place and stands last, behind 6.
    EXPECT_EQ(edgetype_ids(), (std::vector<int>{0, 1, 3, 4, 5, 6, 2}));
    EXPECT_EQ(st_names(edgetype_list).back(), "New Edge Type");
}

TEST_F(SetupEditors, SelectionFollowsDeleteMoveAndRename)
{
    set_userdefitems({1000, 1001, 1002, 1003});
    run("SetupItemsDlg",
        [&](HWND dlg, int) {
            // Deleting the last entry has no successor to select, so the selection steps back from
            // 3 to the new last position, 2.
            select(dlg, 3);
            td_dlg_press(dlg, SETUP_DELETE);  // the last of four
            EXPECT_EQ(cursel(dlg), 2);
            EXPECT_EQ(td_dlg_text(dlg, SETUP_NAME), "Item 1002");
            select(dlg, 1);
            // Here a successor exists: Item 1002 moves up to position 1 and is selected in place
            // of the deleted one.
            td_dlg_press(dlg, SETUP_DELETE);  // the second: the next moves there
            EXPECT_EQ(cursel(dlg), 1);
            EXPECT_EQ(td_dlg_text(dlg, SETUP_NAME), "Item 1002");
            EXPECT_EQ(list_entries(dlg), (std::vector<std::string>{"Item 1000", "Item 1002"}));

            select(dlg, 0);
            td_dlg_press(dlg, SETUP_UP);  // first: nothing
            select(dlg, 1);
            td_dlg_press(dlg, SETUP_DOWN);  // last: nothing
            EXPECT_EQ(list_entries(dlg), (std::vector<std::string>{"Item 1000", "Item 1002"}));
            // Moving swaps the two entries, and the selection goes along with the moved one to
            // position 0.
            td_dlg_press(dlg, SETUP_UP);
            EXPECT_EQ(list_entries(dlg), (std::vector<std::string>{"Item 1002", "Item 1000"}));
            EXPECT_EQ(cursel(dlg), 0);

            // typing into Name renames the entry in place
            pl_set_focus(pl_get_dlg_item(dlg, SETUP_NAME));
            // Selects the whole text so that the typed word replaces it instead of being added to
            // it.
            send(dlg, SETUP_NAME, EM_SETSEL, 0, -1);
            td_type("Vent");
            // Typed keys wait in the queue, so the list shows the new name only after they have
            // been worked off.
            td_run_until_idle();
            EXPECT_EQ(list_entries(dlg), (std::vector<std::string>{"Vent", "Item 1000"}));
            EXPECT_EQ(cursel(dlg), 0);

            select(dlg, 1);
            // The first of two deletions leaves one entry selected, and the second one removes it
            // without a new selection being made.
            td_dlg_press(dlg, SETUP_DELETE);
            td_dlg_press(dlg, SETUP_DELETE);  // the only one left
            // The empty list reports -1, and the fields are cleared and disabled as they are for a
            // table that starts empty.
            EXPECT_EQ(cursel(dlg), -1);
            EXPECT_EQ(td_dlg_text(dlg, SETUP_NAME), "");
            EXPECT_EQ(send(dlg, SETUP_COLOR, CB_GETCURSEL), -1);
            for (int id : {SETUP_NAME, SETUP_ABBREV, SETUP_TYPE, SETUP_COLOR}) EXPECT_FALSE(enabled(dlg, id)) << id;
            td_dlg_press(dlg, SETUP_CANCEL);
            return 0;
        },
        [] { setupitems_fn(nullptr, 1); });
    // The dialog worked on its own copy: after Cancel all four original items are there, in their
    // old order.
    EXPECT_EQ(item_ids(userdefitem_list), (std::vector<int>{1000, 1001, 1002, 1003}));
}

TEST_F(SetupEditors, EdgePropertiesEditorRenamesAndAdds)
{
    run("SetupEdgePropsDlg",
        [&](HWND dlg, int) {
            char caption[64] = "";
            pl_get_window_text(dlg, caption, sizeof caption);
            EXPECT_STREQ(caption, "Setup Edge Properties");
            EXPECT_EQ(list_entries(dlg).size(), 7u);
            td_dlg_press(dlg, SETUP_ADD);
            EXPECT_EQ(list_entries(dlg).back(), "New Edge Property");
            // The seven entries have the positions 0 to 6, so the new one is selected at 7.
            EXPECT_EQ(cursel(dlg), 7);
            pl_set_dlg_item_text(dlg, SETUP_NAME, "");  // empty names are allowed
            td_dlg_press(dlg, SETUP_OK);
            return 0;
        },
        [] { setupedgeprops_fn(nullptr); });
    free_plnrmat();
    readin_plnrmat();
    // An empty name has to survive the file as well: the record must come back as the eighth and
    // not be dropped on reading.
    std::vector<std::string> names = st_names(edgeprop_list);
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names.back(), "");
}

TEST_F(SetupEditors, CancelOrEscapeLeavesBothFilesAsTheyWere)
{
    // Puts a setting into the file that saving the standard items could touch, so an unwanted save
    // on Cancel would show. The snapshots are taken after it.
    ini_putstr("ladder_abbrev", "LDR");
    std::string mat_was = mat(), ini_was = ini();
    struct Case {
        const char *dlg;
        std::function<void()> command;
    } cases[] = {
        {"SetupItemsDlg", [] { setupitems_fn(nullptr, 0); }},
        {"SetupItemsDlg", [] { setupitems_fn(nullptr, 1); }},
        {"SetupEdgeTypesDlg", [] { setupedgetypes_fn(nullptr); }},
        {"SetupEdgePropsDlg", [] { setupedgeprops_fn(nullptr); }},
    };
    for (const Case &c : cases)
        for (bool esc : {false, true}) {
            SCOPED_TRACE(std::string(c.dlg) + (esc ? " esc" : " cancel"));
            run(c.dlg,
                [&](HWND dlg, int step) {
                    // The answer is called again after the Escape key has been handled; by then
                    // there is nothing left to do.
                    if (step > 0) return 0;
                    // The user item table is empty here, so an entry is added first to have
                    // something to change.
                    if (send(dlg, SETUP_LIST, LB_GETCOUNT) == 0) td_dlg_press(dlg, SETUP_ADD);
                    pl_set_dlg_item_text(dlg, SETUP_ABBREV, "Changed");
                    pl_set_dlg_item_text(dlg, SETUP_NAME, "Changed");
                    if (!esc) {
                        td_dlg_press(dlg, SETUP_CANCEL);
                        return 0;
                    }
                    // Escape is pressed as a key with the focus in the list, so it takes the
                    // dialog's normal keyboard route instead of a button press.
                    pl_set_focus(pl_get_dlg_item(dlg, SETUP_LIST));
                    td_key(VK_ESCAPE);
                    return 1;
                },
                c.command);
            EXPECT_EQ(mat(), mat_was);
            EXPECT_EQ(ini(), ini_was);
        }
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(SetupEditors, ColourListShowsThePaletteInOrder)
{
    HBITMAP shot = nullptr;
    // Works in two steps: the first opens the drop-down and returns 1 to be called again, and the
    // second takes its picture once it has been drawn.
    run("SetupEdgeTypesDlg",
        [&](HWND dlg, int step) {
            HWND combo = pl_get_dlg_item(dlg, SETUP_COLOR);
            if (step == 0) {
                EXPECT_EQ(send(dlg, SETUP_COLOR, CB_GETCOUNT), 16);
                for (int i = 0; i < 16; i++) {
                    char buf[32] = "";
                    send(dlg, SETUP_COLOR, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
                    EXPECT_STREQ(buf, palette_name[i]);
                }
                pl_send_message(combo, CB_SHOWDROPDOWN, TRUE, 0);
                return 1;
            }
            // The picture has to be taken while the list is down. The list is closed again before
            // the dialog is cancelled.
            shot = td_grab_dropdown(combo);
            pl_send_message(combo, CB_SHOWDROPDOWN, FALSE, 0);
            td_dlg_press(dlg, SETUP_CANCEL);
            return 0;
        },
        [] { setupedgetypes_fn(nullptr); });
    ASSERT_TRUE(shot);
    int w = 0, h = 0, bpp = 0;
    pl_get_bitmap_size(shot, &w, &h, &bpp);
    // The list may show fewer than all 16 entries, so the number of rows is worked out from the
    // picture's height.
    int shown = h / COLORENTRY_HEIGHT;
    // At least eight rows are needed for entry 7, the highlighted one, to be in the picture.
    ASSERT_GE(shown, 8);
    HDC dc = pl_create_compatible_dc(nullptr);
    // The old object is selected back before the clean-up, because a bitmap cannot be deleted
    // while it is selected into a device context.
    HGDIOBJ old = pl_select_object(dc, shot);
    // the selected entry (Dark Green, 7) is highlighted; every swatch shows its colour
    for (int i = 0; i < shown && i < 16; i++) {
        // Samples each row at half its height, away from the borders to its neighbours.
        int top = i * COLORENTRY_HEIGHT, mid = top + COLORENTRY_HEIGHT / 2;
        // The pixel at x 20 lies in the swatch and the one at x 2 in the margin beside it, where
        // the highlight shows. The mask keeps just the three colour bytes.
        EXPECT_EQ(pl_get_pixel(dc, 20, mid) & 0xFFFFFF, palette_rgb[i]) << i;
        EXPECT_EQ(pl_get_pixel(dc, 2, mid) & 0xFFFFFF, i == 7 ? highlight_color : window_color) << i;
    }
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    pl_delete_object(shot);
}

namespace {

// The spreadsheet control of a material page.
HWND page_grid(HWND sheet) { return grid_of(td_sheet_page(sheet)); }

// Returns the control's live data, not a copy: line counts read through it follow the Add and
// Delete buttons, and a test can set the current cell in it.
SSDATA *grid_data(HWND grid) { return (SSDATA *)pl_get_window_long(grid, SSWW_DATA); }

// Appends n materials named M0, M1 and so on, with ids from 100. The loop first walks to the end,
// so the materials read from the file stay in front.
void set_materials(int list, int n)
{
    MATDEF **tail = &matdef_lists[list];
    while (*tail) tail = &(*tail)->next;
    for (int i = 0; i < n; i++) {
        MATDEF *m = table_newrec<MATDEF>();
        m->id = (int16_t)(100 + i);
        snprintf(m->name, sizeof m->name, "M%d", i);
        *tail = m;
        tail = &m->next;
    }
}

}  // namespace

TEST_F(SetupEditors, MaterialsOkAfterOneVisitedPageSavesAllFourLists)
{
    std::vector<std::string> deck;
    // Step 0 checks the tabs and selects the Deck page; returning 1 has the answer called again
    // for the work on that page.
    run("Setup Materials",
        [&](HWND sheet, int step) {
            if (step == 0) {
                EXPECT_EQ(td_sheet_titles(sheet), (std::vector<std::string>{"     System     ", "     Deck     ",
                                                                             "     Substrate     ",
                                                                             "     Insulation     "}));
                td_sheet_select(sheet, 1);
                return 1;
            }
            HWND grid = page_grid(sheet);
            EXPECT_TRUE(grid);
            if (!grid) return 0;
            SSDATA *d = grid_data(grid);
            EXPECT_EQ(d->nlines, 6);
            EXPECT_STREQ(d->cells[1][0], "1");
            EXPECT_STREQ(d->cells[1][1], "Concrete");
            td_dlg_press(td_sheet_page(sheet), MATPAGE_ADD);
            EXPECT_EQ(d->nlines, 7);
            // The six decks use the ids 0 to 5, so the new line gets 6.
            EXPECT_STREQ(d->cells[6][0], "6");
            // the new line's description typed in its cell
            pl_send_message(grid, WM_SSMOVE, MAKEWPARAM(SSMOVE_NEXT, 0), 0);
            // The edit control is asked for after the move, when it belongs to the description
            // cell of the new line.
            HWND edit = (HWND)pl_get_window_long(grid, SSWW_EDIT);
            pl_set_focus(edit);
            pl_send_message(edit, EM_SETSEL, 0, -1);
            td_type("Slate");
            td_run_until_idle();
            td_dlg_press(sheet, IDOK);
            return 0;
        },
        [] { EXPECT_EQ(setupmaterials_fn(nullptr), 0); });
    std::vector<std::string> want_deck{"Steel", "Concrete", "Light Weight Concrete", "Wood", "Gypsum", "Unknown",
                                       "Slate"};
    EXPECT_EQ(st_names(matdef_lists[1]), want_deck);
    free_plnrmat();
    readin_plnrmat();
    // Items, edge types and edge properties come first, then the four material lists. Deck has
    // grown from 6 to 7, and the lists of the two pages never opened, 5 and 10 entries, are saved
    // in full.
    EXPECT_EQ(st_table_sizes(), (std::vector<int>{0, 6, 7, 1, 7, 5, 10}));
    EXPECT_EQ(st_names(matdef_lists[1]), want_deck);
    MATDEF m;
    EXPECT_EQ(find_matdef(6, MATLIST_DECK, &m), 1);
    EXPECT_STREQ(m.name, "Slate");
}

TEST_F(SetupEditors, MaterialsCancelEscapeAndEnter)
{
    std::string was = mat();
    struct Case {
        int key;  // 0: the Cancel button
        bool saved;
    } cases[] = {{0, false}, {VK_ESCAPE, false}, {VK_RETURN, true}};
    // The two cases that save nothing come first, because each run is compared with the same
    // snapshot and starts from the tables the run before left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        run("Setup Materials",
            [&](HWND sheet, int step) {
                if (step > 0) return 0;
                HWND grid = page_grid(sheet);
                EXPECT_TRUE(grid);
                if (!grid) return 0;
                td_dlg_press(td_sheet_page(sheet), MATPAGE_ADD);
                if (!c.key) {
                    td_dlg_press(sheet, IDCANCEL);
                    return 0;
                }
                // The key goes to the grid's edit control, so it is the grid that has to pass
                // Enter or Escape on to the sheet.
                pl_set_focus((HWND)pl_get_window_long(grid, SSWW_EDIT));
                td_key(c.key);
                return 1;
            },
            [] { setupmaterials_fn(nullptr); });
        EXPECT_EQ(mat() == was, !c.saved);
        // Entry 3 is the System list, shown on the first page. It holds one material and gets the
        // added one just in the case that saves.
        EXPECT_EQ(st_table_sizes()[3], c.saved ? 2 : 1);
    }
}

TEST_F(SetupEditors, MaterialsWarnAtTheLineLimitAndWithoutACurrentLine)
{
    // Adds 994 to the 6 decks that are there, which brings the page exactly to its limit of 1000
    // lines.
    set_materials(MATLIST_DECK, 1000 - 6);
    // Empties the System list, so the first page has no line that could be current.
    table_freelist(&matdef_lists[MATLIST_SYSTEM]);
    run("Setup Materials",
        [&](HWND sheet, int step) {
            if (step == 0) {
                // System: no line, so none is current
                td_dlg_press(td_sheet_page(sheet), MATPAGE_DELETE);
                td_sheet_select(sheet, 1);
                return 1;
            }
            SSDATA *d = grid_data(page_grid(sheet));
            EXPECT_EQ(d->nlines, 1000);
            td_dlg_press(td_sheet_page(sheet), MATPAGE_ADD);
            // The refused Add must leave the line count alone as well as give the warning.
            EXPECT_EQ(d->nlines, 1000);
            td_dlg_press(sheet, IDCANCEL);
            return 0;
        },
        [] { setupmaterials_fn(nullptr); });
    EXPECT_EQ(st_messages(), (std::vector<std::string>{"WARNING: No material has been selected!",
                                                       "WARNING: Maximum number of spreadsheet lines reached."}));
    // Entry 4 is the Deck list, still 1000 long after Cancel.
    EXPECT_EQ(st_table_sizes()[4], 1000);
}

TEST_F(SetupEditors, MaterialsDeleteTakesTheCurrentLine)
{
    run("Setup Materials",
        [&](HWND sheet, int step) {
            if (step == 0) {
                td_sheet_select(sheet, 2);
                return 1;
            }
            HWND grid = page_grid(sheet);
            SSDATA *d = grid_data(grid);
            // No cell is current when the page opens.
            EXPECT_EQ(d->editline, -1);
            // the second line's description current, as a click there leaves it
            d->editline = 1;
            d->editcol = 1;
            td_dlg_press(td_sheet_page(sheet), MATPAGE_DELETE);
            // One of the five substrates is gone from the page; the table itself is checked after
            // OK.
            EXPECT_EQ(d->nlines, 4);
            td_dlg_press(td_sheet_page(sheet), MATPAGE_ADD);
            EXPECT_STREQ(d->cells[4][0], "1");  // the freed id comes back
            td_dlg_press(sheet, IDOK);
            return 0;
        },
        [] { setupmaterials_fn(nullptr); });
    // The reused id does not bring back the old place: the new material stands at the end of the
    // list.
    EXPECT_EQ(st_names(matdef_lists[MATLIST_SUBSTRATE]),
              (std::vector<std::string>{"Type X Gypsum", "Dens-Deck", "Perlite", "Base Sheet", "New Material"}));
    EXPECT_TRUE(td_msgbox_log().empty());
}
