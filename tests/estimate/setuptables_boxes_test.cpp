// Number fields, combo and list boxes of the setup tables, and the sheet
// callback, through real controls.
#include <gtest/gtest.h>
#include <string>

#include "estimate/dlgnum.h"
#include "estimate/setuptables_combo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/testdrv.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/testenv.h"

namespace {

// ST_BOXES serves the fixture. The tests below put numbers in edit 100, edge types in combo 101,
// edge properties in the multiple-selection list 102, materials in combo 103 and user-defined
// items in combo 104. ST_PAGE is a child dialog because a property sheet hosts it.
const char TEMPLATES[] = R"(
dialog ST_BOXES
  caption "Boxes"
  size 220 160
  edit 100 "" 7 7 80 12 autohscroll
  combobox 101 "" 7 25 100 80 dropdownlist
  listbox 102 "" 110 7 100 120 multiplesel
  combobox 103 "" 7 45 100 80 dropdownlist
  combobox 104 "" 7 65 100 80 dropdownlist
  defpushbutton IDOK "OK" 160 140 50 14
end

dialog ST_PAGE
  caption "Page"
  size 150 80
  style child control
  edit 100 "" 7 7 60 12
end
)";

// TRUE on WM_INITDIALOG leaves the initial focus to the dialog code; FALSE leaves other messages
// to default handling.
intptr_t plain_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_init();
        td_reset_queue();
        // The templates are parsed once per process. The flag is set after the ASSERT, so a failed
        // parse is tried again by the next test.
        static bool loaded = false;
        if (!loaded) {
            std::string err;
            ASSERT_TRUE(pl_parse_dialog_templates(TEMPLATES, &err)) << err;
            loaded = true;
        }
        // The fixture's tables must be in memory before a test fills a box, since the fill
        // functions take them from the global lists.
        std::string dir = st_fresh_progdir("boxes");
        st_write_bytes(dir + "/PLNR.MAT", read_file_bytes(fixture_path("setuptables/noedgeprops.mat")));
        readin_plnrmat();
        dlg = pl_create_dialog("ST_BOXES", nullptr, plain_proc, 0);
        ASSERT_TRUE(dlg);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped at an ASSERT, and dlg is then still null.
        if (pl_is_window(dlg)) pl_destroy_window(dlg);
        // Pending messages are handled while the tables still exist; free_plnrmat comes last.
        td_run_until_idle();
        free_plnrmat();
    }
    HWND item(int id) { return pl_get_dlg_item(dlg, id); }
    LRESULT send(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return pl_send_dlg_item_message(dlg, id, msg, wp, lp); }
    // The buffer starts empty, so a row that cannot be read gives "". 64 bytes hold the longest
    // name, 51 characters, and its terminator.
    std::string entry(int id, int i)
    {
        char buf[64] = "";
        send(id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
        return buf;
    }
    HWND dlg = nullptr;
};

}  // namespace

// The text is cut, not rounded, to maxchars: 123.45678 with four decimals has eight characters,
// and the first six give "123.45", not "123.46". Trailing zeros go, so 2.5 shows as "2.5".
TEST_F(Boxes, NumberFieldShowsCutTextWithLimitAndSelection)
{
    struct Case {
        double value;
        int maxchars, decimals, selectall;
        const char *shown;
    } cases[] = {
        {2.5, 6, 4, 1, "2.5"},
        {0.0, 6, 4, 0, "0"},
        {123.45678, 6, 4, 1, "123.45"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        // Collapses the selection left by the case before, so that what EM_GETSEL reports comes
        // from set_dlgnum.
        send(100, EM_SETSEL, 0, 0);
        set_dlgnum(dlg, 100, c.value, c.maxchars, c.decimals, c.selectall);
        char buf[32];
        pl_get_dlg_item_text(dlg, 100, buf, sizeof buf);
        EXPECT_STREQ(buf, c.shown);
        EXPECT_EQ(send(100, EM_GETLIMITTEXT), c.maxchars);
        DWORD start = 99, end = 99;
        send(100, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        if (c.selectall) {
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, std::string(c.shown).size());
        } else {
            // Without selectall the caret may stand anywhere, as long as nothing is selected.
            EXPECT_EQ(start, end);
        }
    }
    // Typing replaces the selected text, within the limit.
    pl_show_window(dlg, SW_SHOW);
    // Typed keys go to the control with the focus. The selected "1" is replaced by the first key,
    // and the limit of 3 then refuses "6" and "5".
    pl_set_focus(item(100));
    set_dlgnum(dlg, 100, 1.0, 3, 2, 1);
    td_type("98765");
    td_run_until_idle();
    char buf[32];
    pl_get_dlg_item_text(dlg, 100, buf, sizeof buf);
    EXPECT_STREQ(buf, "987");
}

// Lengths come back in feet: 3'6 is 3 + 6/12 = 3.5. EXPECT_DOUBLE_EQ allows almost no slack, so 2m
// pins the factor 3.28084; dividing by 0.3048 would give 6.5616798 and fail. Empty or non-numeric
// text reads as 0, and maxchars cuts before the conversion, so "12345" with 3 reads as 123.
TEST_F(Boxes, NumberFieldReadsLengthTexts)
{
    struct Case {
        const char *text;
        int maxchars;
        double value;
    } cases[] = {{"1/8", 10, 0.125}, {"3'6", 10, 3.5}, {"2m", 10, 6.56168},
                 {"", 10, 0.0},      {"abc", 10, 0.0}, {"12345", 3, 123.0}};
    for (const Case &c : cases) {
        pl_set_dlg_item_text(dlg, 100, c.text);
        EXPECT_DOUBLE_EQ(get_dlgnum(dlg, 100, c.maxchars), c.value) << c.text;
    }
}

// Row 0 is "None" and stands for id -1, so the table's entries start at row 1 and edge type 3,
// second in the table, is row 2. An id that is not found selects "None", which differs from having
// no selection: that reads back as 0.
TEST_F(Boxes, EdgeTypeCombo)
{
    fill_edgetypecombo(item(101));
    ASSERT_EQ(send(101, CB_GETCOUNT), 3);
    EXPECT_EQ(entry(101, 0), "None");
    EXPECT_EQ(entry(101, 2), "Scupper Box");
    EXPECT_EQ(get_edgetypecombo(item(101)), 0);  // no selection: the first edge type
    select_edgetypecombo(item(101), 3);
    EXPECT_EQ(send(101, CB_GETCURSEL), 2);
    EXPECT_EQ(get_edgetypecombo(item(101)), 3);
    select_edgetypecombo(item(101), 1);  // not in the table
    EXPECT_EQ(send(101, CB_GETCURSEL), 0);
    EXPECT_EQ(get_edgetypecombo(item(101)), -1);
}

// Deck has two materials plus the row for -1, so id 7 is row 2. Unlike the edge type combo, an
// unknown id clears the selection instead of choosing row 0.
TEST_F(Boxes, MaterialComboWithADeletedId)
{
    fill_matdefcombo(item(103), MATLIST_DECK);
    ASSERT_EQ(send(103, CB_GETCOUNT), 3);
    EXPECT_EQ(entry(103, 2), "Tectum");
    select_matdefcombo(item(103), MATLIST_DECK, 7);
    EXPECT_EQ(send(103, CB_GETCURSEL), 2);
    EXPECT_EQ(get_matdefcombo(item(103), MATLIST_DECK), 7);
    select_matdefcombo(item(103), MATLIST_DECK, -1);
    EXPECT_EQ(get_matdefcombo(item(103), MATLIST_DECK), -1);
    // Id 3 was deleted: no selection, read back as the first material.
    select_matdefcombo(item(103), MATLIST_DECK, 3);
    EXPECT_EQ(send(103, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(get_matdefcombo(item(103), MATLIST_DECK), 0);
}

// This combo has no "None" row. Filling it again after the tables are freed must also remove the
// old row, and the 0 then returned cannot be mistaken for an item, whose ids start at 1000.
TEST_F(Boxes, UserDefinedItemCombo)
{
    fill_userdefitemcombo(item(104));
    ASSERT_EQ(send(104, CB_GETCOUNT), 1);
    EXPECT_EQ(entry(104, 0), "Vent Hood");
    EXPECT_EQ(get_userdefitemcombo(item(104)), 1000);  // no selection: the first item
    send(104, CB_SETCURSEL, 0);
    EXPECT_EQ(get_userdefitemcombo(item(104)), 1000);
    free_plnrmat();
    fill_userdefitemcombo(item(104));
    EXPECT_EQ(send(104, CB_GETCOUNT), 0);
    EXPECT_EQ(get_userdefitemcombo(item(104)), 0);
}

TEST_F(Boxes, EdgePropertyListKeepsTwentySelections)
{
    // 25 edge properties, ids 100 and up.
    free_plnrmat();
    // Appending through the tail pointer keeps the list in id order, which the checks on row order
    // below depend on. calloc leaves next null, so the list is terminated after each step.
    EDGEPROPDEF **tail = &edgeprop_list;
    for (int i = 0; i < 25; i++) {
        *tail = (EDGEPROPDEF *)calloc(1, sizeof(EDGEPROPDEF));
        (*tail)->id = (int16_t)(100 + i);
        snprintf((*tail)->name, sizeof(*tail)->name, "Property %d", i);
        tail = &(*tail)->next;
    }
    fill_edgeproplist(item(102));
    ASSERT_EQ(send(102, LB_GETCOUNT), 25);
    EXPECT_EQ(send(102, LB_GETCARETINDEX), 0);

    // Id 999 is in no row and is passed over. The order of the array does not matter either: ids
    // are read back in row order, 101 before 104.
    int16_t some[] = {104, 999, 101};
    select_edgeproplist(item(102), 3, some);
    int16_t more[] = {110};
    select_edgeproplist(item(102), 1, more);  // earlier selections stay
    // get_edgeproplist is given no array size, so its own cap is what keeps it from writing past
    // the end.
    int16_t count = 0, ids[EDGEPROPS_MAX];
    EXPECT_EQ(get_edgeproplist(item(102), &count, ids), 1);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ids[0], 101);
    EXPECT_EQ(ids[1], 104);
    EXPECT_EQ(ids[2], 110);

    // Index -1 applies LB_SETSEL to all rows. The first 20 selected rows are reported, ids 100 to
    // 119, and 120 to 124 are left out.
    send(102, LB_SETSEL, TRUE, -1);  // all 25
    EXPECT_EQ(send(102, LB_GETSELCOUNT), 25);
    get_edgeproplist(item(102), &count, ids);
    ASSERT_EQ(count, 20);
    for (int i = 0; i < 20; i++) EXPECT_EQ(ids[i], 100 + i);
}

namespace {
// The sheet is gone once pl_property_sheet returns, so the page records its parent's style while
// it is being initialised.
DWORD sheet_style = 0;
intptr_t page_proc(HWND page, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        sheet_style = (DWORD)pl_get_window_long(pl_get_parent(page), GWL_STYLE);
        return TRUE;
    }
    return FALSE;
}
// Cancelling ends the modal sheet, and pl_property_sheet then returns 0.
int close_sheet(HWND sheet, int, void *)
{
    td_dlg_press(sheet, IDCANCEL);
    return 0;
}
}  // namespace

TEST_F(Boxes, SheetCallbackTakesTheHelpButtonAway)
{
    DLGTEMPLATE t{};
    t.style = WS_POPUP | WS_CAPTION | DS_CONTEXTHELP | DS_MODALFRAME;
    // At PSCB_PRECREATE lParam points to the sheet's template. Just the DS_CONTEXTHELP bit may
    // change; the other style bits must survive.
    EXPECT_EQ(propsheet_cb(nullptr, PSCB_PRECREATE, (LPARAM)&t), 0);
    EXPECT_EQ(t.style, (DWORD)(WS_POPUP | WS_CAPTION | DS_MODALFRAME));
    t.style |= DS_CONTEXTHELP;
    // Here lParam is 0, so the callback must not follow it as a template pointer.
    EXPECT_EQ(propsheet_cb(nullptr, PSCB_INITIALIZED, 0), 0);

    PROPSHEETPAGE page{};
    page.dwSize = sizeof page;
    page.pszTemplate = "ST_PAGE";
    page.pfnDlgProc = page_proc;
    PROPSHEETHEADER h{};
    h.dwSize = sizeof h;
    // Without PSH_USECALLBACK pfnCallback is ignored, and PSH_PROPSHEETPAGE makes ppsp count as an
    // array of pages rather than handles.
    h.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK;
    h.pszCaption = "Sheet";
    h.nPages = 1;
    h.ppsp = &page;
    h.pfnCallback = propsheet_cb;
    // Queued before the call below, which does not return until the sheet is closed.
    td_dialog_queue_answer("Sheet", close_sheet);
    EXPECT_EQ(pl_property_sheet(&h), 0);
    // sheet_style starts at 0, so the check for DS_CONTEXTHELP alone would also pass if the page
    // had not been initialised. A caption bit proves that a real style was recorded.
    EXPECT_NE(sheet_style & WS_CAPTION, 0u);
    EXPECT_EQ(sheet_style & DS_CONTEXTHELP, 0u);
}
