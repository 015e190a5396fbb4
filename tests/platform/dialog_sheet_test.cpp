// Property sheets: page notifications in order, Apply, Cancel leaving the
// data as it was, a page refusing to be left, and the pre-create callback.
#include <cstdlib>
#include <cstring>

#include "tests/platform/dialog_support.h"
#include "tests/support/testenv.h"

namespace {
// The data the pages edit: a working copy is loaded at a page's first
// activation and stored on apply, as the program's pages do.
struct Data {
    // Same size as the buffer page1_proc checks the edit with, so both reads of control 100 cut
    // the text at the same length: 15 characters and the terminator.
    char width[16];
    int flag;
};
// Shared by the page procedures and the tests: written by PSN_APPLY alone once a sheet runs, so a
// test sees at once whether an edit was committed.
Data stored;
std::vector<std::string> trail;
int callback_calls = 0;
DWORD precreate_style = 0;

// A notification not listed becomes "?", so an unexpected one still shows up in the trail and
// fails the comparison.
const char *code_name(int code)
{
    switch (code) {
    case PSN_SETACTIVE: return "set";
    case PSN_KILLACTIVE: return "kill";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_QUERYCANCEL: return "query";
    default: return "?";
    }
}

intptr_t page1_proc(HWND page, UINT msg, WPARAM, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        // At init lParam is the page's own PROPSHEETPAGE, whose lParam is the caller's value: 11
        // for this page in run_sheet gives "1 init 11".
        auto *psp = (PROPSHEETPAGE *)lp;
        trail.push_back("1 init " + std::to_string(psp->lParam));
        pl_set_dlg_item_text(page, 100, stored.width);
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        int code = ((NMHDR *)lp)->code;
        trail.push_back(std::string("1 ") + code_name(code));
        // TRUE from the procedure only says the message was handled; the verdict travels in
        // DWLP_MSGRESULT, where 1 refuses to leave and 0 agrees. It is set on both paths so that
        // an earlier refusal does not linger.
        if (code == PSN_KILLACTIVE) {
            char b[16];
            pl_get_dlg_item_text(page, 100, b, sizeof b);
            // an empty width keeps the page
            pl_set_window_long(page, DWLP_MSGRESULT, b[0] == 0);
        }
        if (code == PSN_APPLY) pl_get_dlg_item_text(page, 100, stored.width, sizeof stored.width);
        return TRUE;
    }
    return FALSE;
}

intptr_t page2_proc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        trail.push_back("2 init " + std::to_string(((PROPSHEETPAGE *)lp)->lParam));
        pl_check_dlg_button(page, 101, stored.flag);
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        int code = ((NMHDR *)lp)->code;
        trail.push_back(std::string("2 ") + code_name(code));
        if (code == PSN_APPLY) stored.flag = (int)pl_is_dlg_button_checked(page, 101);
        return TRUE;
    }
    // The click alone does not reach the sheet as a change; PSM_CHANGED does that, and it is what
    // enables the Apply button.
    if (msg == WM_COMMAND && LOWORD(wp) == 101) {
        pl_send_message(pl_get_parent(page), PSM_CHANGED, (WPARAM)page, 0);
        return TRUE;
    }
    return FALSE;
}

intptr_t plain_page_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

int sheet_cb(HWND, UINT msg, LPARAM lp)
{
    ++callback_calls;
    if (msg == PSCB_PRECREATE) {
        auto *t = (DLGTEMPLATE *)lp;
        // Saved before the bit is cleared, so a test can check both sides: the template arrived
        // with DS_CONTEXTHELP and the created window lacks it.
        precreate_style = t->style;
        t->style &= ~(DWORD)DS_CONTEXTHELP;
    }
    return 0;
}

// Runs the sheet until it closes and gives its result: 1 after OK, 0 after Cancel, even when Apply
// has already stored data.
intptr_t run_sheet(bool apply_button)
{
    // The differing lParam values, 11 and 22, let the trail prove that each page was given its own
    // entry.
    PROPSHEETPAGE pages[2] = {
        {sizeof(PROPSHEETPAGE), PSP_USETITLE, "T_PAGE1", page1_proc, "  Size  ", 11},
        {sizeof(PROPSHEETPAGE), PSP_DEFAULT, "T_PAGE2", page2_proc, nullptr, 22},
    };
    PROPSHEETHEADER h{sizeof h, PSH_PROPSHEETPAGE | PSH_USECALLBACK | (apply_button ? 0u : (DWORD)PSH_NOAPPLYNOW),
                      nullptr, "Test Sheet", 2, 0, pages, sheet_cb};
    return pl_property_sheet(&h);
}

std::string joined()
{
    std::string s;
    for (auto &t : trail) s += (s.empty() ? "" : ", ") + t;
    return s;
}

class SheetTest : public DlgTest {
protected:
    // The globals outlive a test, so each one starts again from width "12", flag 0 and an empty
    // trail.
    void SetUp() override
    {
        DlgTest::SetUp();
        std::strcpy(stored.width, "12");
        stored.flag = 0;
        trail.clear();
        callback_calls = 0;
        precreate_style = 0;
    }
};
}  // namespace

TEST_F(SheetTest, OkAppliesEveryVisitedPageInOrder)
{
    // The answer captures nothing and works through the globals. Returning 1 asks to be called
    // again with the next step; returning 0 ends the script.
    td_dialog_queue_answer("Test Sheet", [](HWND sheet, int step, void *) -> int {
        if (step == 0) {
            EXPECT_FALSE(pl_get_window_long(sheet, GWL_STYLE) & DS_CONTEXTHELP);
            HWND page = td_sheet_page(sheet);
            EXPECT_TRUE(page);
            EXPECT_EQ(td_dlg_text(sheet, 100), "12");
            // td_type sends keys to the focused control, so the typing below depends on this.
            EXPECT_EQ(pl_get_focus(), td_dlg_item(sheet, 100));
            td_type("5");
            return 1;
        }
        if (step == 1) {
            EXPECT_TRUE(td_sheet_select(sheet, 1));
            td_dlg_press(sheet, 101);  // the page tells the sheet it changed
            EXPECT_TRUE(pl_is_window_enabled(td_dlg_item(sheet, ID_APPLY_NOW)));
            td_key(VK_RETURN);  // OK
            return 0;
        }
        return 0;
    });
    EXPECT_EQ(run_sheet(true), 1);
    // Page 1 gets its kill when the tab changes, page 2 when OK is pressed; only then are both
    // applied, in page order.
    EXPECT_EQ(joined(), "1 init 11, 1 set, 1 kill, 2 init 22, 2 set, 2 kill, 1 apply, 2 apply");
    EXPECT_STREQ(stored.width, "5");  // the focused edit had its text selected
    EXPECT_EQ(stored.flag, 1);
    EXPECT_EQ(callback_calls, 2);
    EXPECT_TRUE(precreate_style & DS_CONTEXTHELP);
}

TEST_F(SheetTest, CancelLeavesEverythingAsBefore)
{
    td_dialog_queue_answer("Test Sheet", [](HWND sheet, int step, void *) -> int {
        if (step == 0) {
            td_type("99");
            td_sheet_select(sheet, 1);
            td_dlg_press(sheet, 101);
            td_key(VK_ESCAPE);
        }
        return 0;
    });
    EXPECT_EQ(run_sheet(false), 0);
    EXPECT_STREQ(stored.width, "12");
    EXPECT_EQ(stored.flag, 0);
    // Cancel asks the active page alone, then resets both visited pages. There is no "2 kill",
    // since cancelling does not check the page's contents.
    EXPECT_EQ(joined(), "1 init 11, 1 set, 1 kill, 2 init 22, 2 set, 2 query, 1 reset, 2 reset");
}

TEST_F(SheetTest, APageMayRefuseToBeLeftAndApplyKeepsTheSheetOpen)
{
    td_dialog_queue_answer("Test Sheet", [](HWND sheet, int step, void *) -> int {
        if (step == 0) {
            EXPECT_FALSE(pl_is_window_enabled(td_dlg_item(sheet, ID_APPLY_NOW)));
            pl_set_dlg_item_text(td_sheet_page(sheet), 100, "");
            EXPECT_FALSE(td_sheet_select(sheet, 1));  // empty width: stays
            HWND p1 = td_sheet_page(sheet);
            // The refusal left page 1 active, so the same page is mended here and the second
            // attempt succeeds.
            pl_set_dlg_item_text(p1, 100, "7");
            EXPECT_TRUE(td_sheet_select(sheet, 1));
            EXPECT_NE(td_sheet_page(sheet), p1);
            EXPECT_FALSE(pl_is_window_visible(p1));
            td_dlg_press(sheet, 101);
            EXPECT_TRUE(td_dlg_press(sheet, ID_APPLY_NOW));
            EXPECT_STREQ(stored.width, "7");  // applied while the sheet stays open
            EXPECT_FALSE(pl_is_window_enabled(td_dlg_item(sheet, ID_APPLY_NOW)));
            pl_send_message(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);  // posted
            return 0;
        }
        return 0;
    });
    EXPECT_EQ(run_sheet(true), 0);
    // The final Cancel does not undo what Apply stored: width stays "7" and flag 1.
    EXPECT_STREQ(stored.width, "7");
    EXPECT_EQ(stored.flag, 1);
    // The first "1 kill" is the refused one and the second is accepted. Apply sends page 2 a kill
    // but no new "2 set", as the page stays active.
    EXPECT_EQ(joined(), "1 init 11, 1 set, 1 kill, 1 kill, 2 init 22, 2 set, 2 kill, 1 apply, 2 apply, 2 query, 1 reset, 2 reset");
}

TEST_F(SheetTest, TabTitlesAndGeometry)
{
    td_dialog_queue_answer("Test Sheet", [](HWND sheet, int, void *) -> int {
        HWND page = td_sheet_page(sheet);
        RECT pr, sr;
        pl_get_window_rect(page, &pr);
        pl_get_window_rect(sheet, &sr);
        // the page lies inside the sheet, above the buttons
        EXPECT_GT(pr.left, sr.left);
        RECT ok;
        pl_get_window_rect(td_dlg_item(sheet, IDOK), &ok);
        EXPECT_LT(pr.bottom, ok.top);
        EXPECT_LE(ok.right, sr.right);
        int bx, by;
        pl_dialog_base_units("MS Sans Serif", 8, &bx, &by);
        // The page is 150 dialog units wide, and four horizontal units make one base unit: with bx
        // = 6 that is 150 * 6 / 4 = 225 pixels.
        EXPECT_EQ(pr.right - pr.left, 150 * bx / 4);
        const char *env = std::getenv("PLNR_SHEET_SHOT");
        // An empty variable counts as unset, and the picture then goes to the test's temporary
        // directory.
        std::string path = env && *env ? env : test_tempdir("sheet") + "/sheet.png";
        EXPECT_TRUE(td_save_window_png(sheet, path.c_str()));
        td_dlg_press(sheet, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(run_sheet(true), 0);
}

// Ctrl+PageDown and Ctrl+PageUp turn the page whichever control has the
// keyboard: a drop-down keeps its value.
TEST_F(SheetTest, CtrlPageDownTurnsThePageFromADropDown)
{
    // Static so that the answer can use them without a capture; they also outlive a run, hence the
    // clear below.
    static std::vector<std::string> seen;
    static HWND box;
    seen.clear();
    // Tells the pages apart by their controls: 102 exists on the first page, 100 on the second.
    auto shown = [](HWND sheet) {
        HWND page = td_sheet_page(sheet);
        return std::string(pl_get_dlg_item(page, 102) ? "drop-down" : pl_get_dlg_item(page, 100) ? "width" : "?");
    };
    static std::string (*shown_page)(HWND) = shown;
    td_dialog_queue_answer("Test Sheet", [](HWND sheet, int step, void *) -> int {
        if (step == 0) {
            // Kept for the later steps, when the drop-down's page may no longer be the active one.
            box = pl_get_dlg_item(td_sheet_page(sheet), 102);
            for (const char *t : {"one", "two", "three"}) pl_send_message(box, CB_ADDSTRING, 0, (LPARAM)t);
            // Starting at the first of three entries leaves room to move down, so a Page Down that
            // reached the drop-down would change the index.
            pl_send_message(box, CB_SETCURSEL, 0, 0);
            pl_set_focus(box);
            td_key(VK_NEXT, TD_CTRL);
            return 1;
        }
        // Runs at steps 1 and 2, after each key, pairing the active page with the drop-down's
        // index.
        seen.push_back(shown_page(sheet) + " " + std::to_string((int)pl_send_message(box, CB_GETCURSEL, 0, 0)));
        if (step == 1) {
            td_key(VK_PRIOR, TD_CTRL);
            return 1;
        }
        td_key(VK_ESCAPE);
        return 0;
    });
    // page1_proc must agree to be left on the way back; it does because SetUp made the width "12",
    // not empty.
    PROPSHEETPAGE pages[2] = {
        {sizeof(PROPSHEETPAGE), PSP_DEFAULT, "T_PAGE3", plain_page_proc, nullptr, 0},
        {sizeof(PROPSHEETPAGE), PSP_DEFAULT, "T_PAGE1", page1_proc, nullptr, 11},
    };
    PROPSHEETHEADER h{sizeof h, PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW, nullptr, "Test Sheet", 2, 0, pages, nullptr};
    pl_property_sheet(&h);
    EXPECT_EQ(seen, (std::vector<std::string>{"width 0", "drop-down 0"}));
}
