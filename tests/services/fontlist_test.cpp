// The printer font list and the font selection dialog "SelectFontDlg".
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/fontlist.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"

namespace {

std::vector<std::string> listed()
{
    // The names are copied, so the result stays usable after free_fontlist.
    std::vector<std::string> v;
    for (const FONTNODE *n = font_list; n; n = n->next) v.push_back(n->name);
    return v;
}

bool has(const std::vector<std::string> &v, const char *face)
{
    for (const std::string &s : v)
        if (s == face) return true;
    return false;
}

class FontList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both printers are set because the second argument of read_fontlist chooses between them:
        // 0 reads report_printer, 1 plot_printer. Freeing the list first lets a test that expects
        // no list rely on a null font_list.
        start_dialog_driver();
        snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
        snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
        free_fontlist();
    }
    void TearDown() override { free_fontlist(); }
};

TEST_F(FontList, PrinterFacesWithTheNamedWindowsFaces)
{
    for (int printer : {0, 1}) {
        SCOPED_TRACE(printer);
        ASSERT_EQ(read_fontlist(0, printer), 1);
        std::vector<std::string> all = listed();
        EXPECT_FALSE(all.empty());
        for (const char *face : {"Courier New", "Times New Roman", "Arial", "Liberation Sans"})
            EXPECT_TRUE(has(all, face)) << face;
        // No two names equal without regard to case, none longer than 31.
        for (size_t i = 0; i < all.size(); i++) {
            EXPECT_LT(all[i].size(), 32u);
            // Every pair is compared, because names differing only in case need not be neighbours
            // in the list.
            for (size_t j = i + 1; j < all.size(); j++) EXPECT_NE(strcasecmp(all[i].c_str(), all[j].c_str()), 0);
        }
        free_fontlist();
        // The pointer must be reset as well as the nodes freed, since the next pass and the
        // lookups start from font_list.
        EXPECT_EQ(font_list, nullptr);
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(FontList, AVanishedPrinterGivesNoList)
{
    snprintf(report_printer, sizeof report_printer, "No Such Printer,Drv,CUPS");
    EXPECT_EQ(read_fontlist(0, 0), 0);
    EXPECT_EQ(font_list, nullptr);
    // The failure is reported once, and through the message box log rather than only by the return
    // value.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(GetMyPrinterDC): Could not open printer.");
}

TEST_F(FontList, ModernOnlyKeepsTheFixedPitchFaces)
{
    // A first argument of 1 keeps fixed-pitch faces; 0 elsewhere in these tests lists proportional
    // ones too.
    ASSERT_EQ(read_fontlist(1, 1), 1);
    std::vector<std::string> modern = listed();
    EXPECT_TRUE(has(modern, "Courier New"));
    EXPECT_TRUE(has(modern, "Liberation Mono"));
    for (const char *proportional : {"Arial", "Times New Roman", "Liberation Sans", "Liberation Serif"})
        EXPECT_FALSE(has(modern, proportional)) << proportional;
}

TEST_F(FontList, FindFontNameTakesTheListsSpelling)
{
    ASSERT_EQ(read_fontlist(0, 0), 1);
    struct {
        const char *typed, *found;
    } cases[] = {{"courier new", "Courier New"}, {"TIMES NEW ROMAN", "Times New Roman"}, {"Arial", "Arial"}};
    for (const auto &c : cases) {
        // A writable buffer is needed because find_fontname overwrites the name with the list's
        // spelling on a match. Without a match it returns 0 and leaves the text alone.
        char name[FONTNAME_SIZE];
        snprintf(name, sizeof name, "%s", c.typed);
        EXPECT_EQ(find_fontname(name), 1) << c.typed;
        EXPECT_STREQ(name, c.found);
    }
    char missing[FONTNAME_SIZE] = "No Such Face";
    EXPECT_EQ(find_fontname(missing), 0);
    EXPECT_STREQ(missing, "No Such Face");
    free_fontlist();
    char again[FONTNAME_SIZE] = "courier new";
    // The same name was found earlier, so this shows that the lookup does not reload a freed list.
    EXPECT_EQ(find_fontname(again), 0);
}

// Carries data both ways: the test sets pick and finish before the dialog opens, and answer_font
// fills in the rest. Any pick of 0 or more means "choose Liberation Serif"; the number is not an
// index into the box.
struct FontDialog {
    std::string caption, chosen, after_change;
    int count = 0, pick = -1;
    HFONT first_example = nullptr, second_example = nullptr;
    int finish = SELFONT_OK;
};

int answer_font(HWND dlg, int, void *ctx)
{
    // Runs while select_font is waiting in its dialog, so whatever the test wants to know about
    // the controls has to be read here, before the button press ends it.
    FontDialog *d = (FontDialog *)ctx;
    char text[100] = "";
    pl_get_window_text(dlg, text, sizeof text);
    d->caption = text;
    HWND combo = td_dlg_item(dlg, SELFONT_COMBO);
    d->count = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    d->chosen = td_dlg_text(dlg, SELFONT_COMBO);
    d->first_example = (HFONT)pl_send_dlg_item_message(dlg, SELFONT_EXAMPLE, WM_GETFONT, 0, 0);
    if (d->pick >= 0) {
        // The user picks another face: the example follows it.
        pl_set_focus(combo);
        // A start of -1 searches the box from its first entry.
        int at = (int)pl_send_message(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"Liberation Serif");
        pl_send_message(combo, CB_SETCURSEL, (WPARAM)at, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE of its own, so the notice a user's choice would
        // cause is sent by hand; without it the example would keep the old font.
        pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(SELFONT_COMBO, CBN_SELCHANGE), (LPARAM)combo);
        d->after_change = td_dlg_text(dlg, SELFONT_COMBO);
        d->second_example = (HFONT)pl_send_dlg_item_message(dlg, SELFONT_EXAMPLE, WM_GETFONT, 0, 0);
    }
    td_dlg_press(dlg, d->finish);
    return 0;
}

TEST_F(FontList, FillFontComboSelectsTheNamedFaceOrCourierNew)
{
    ASSERT_EQ(read_fontlist(0, 1), 1);
    // A null selected means that no entry matches and the fallback is worked out from the list.
    struct {
        const char *name, *selected;
    } cases[] = {{"", "Courier New"}, {"times new roman", "Times New Roman"}, {"No Such Face", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FontDialog d;
        d.finish = SELFONT_CANCEL;
        // Queued before the call because select_font does not return until the dialog is answered;
        // d must stay alive until then.
        td_dialog_queue_answer("SelectFontDlg", answer_font, &d);
        char name[FONTNAME_SIZE];
        snprintf(name, sizeof name, "%s", c.name);
        EXPECT_EQ(select_font(nullptr, name, 0), 0);
        // For "times new roman" the box shows the list's spelling, yet the caller's buffer keeps
        // the lower-case text after Cancel.
        EXPECT_STREQ(name, c.name);  // Cancel leaves it
        EXPECT_EQ(d.count, (int)listed().size());
        if (c.selected) {
            EXPECT_EQ(d.chosen, c.selected);
        } else {
            // No match: the first entry of the sorted box.
            std::vector<std::string> v = listed();
            // The font list itself is not assumed to be sorted, so the smallest name is searched
            // for without regard to case, matching the order of the box.
            std::string first = v[0];
            for (const std::string &s : v)
                if (strcasecmp(s.c_str(), first.c_str()) < 0) first = s;
            EXPECT_EQ(d.chosen, first);
        }
    }
}

TEST_F(FontList, SelectFontCaptionsByModeAndExampleFollowsTheChoice)
{
    ASSERT_EQ(read_fontlist(0, 1), 1);
    // Indexed by the mode passed to select_font.
    const char *captions[] = {"Select Font", "Font Name", "Column Change"};
    for (int mode = 0; mode < 3; mode++) {
        SCOPED_TRACE(mode);
        FontDialog d;
        d.pick = 1;
        td_dialog_queue_answer("SelectFontDlg", answer_font, &d);
        char name[FONTNAME_SIZE] = "Courier New";
        EXPECT_EQ(select_font(nullptr, name, mode), 1);
        EXPECT_EQ(d.caption, captions[mode]);
        EXPECT_EQ(d.chosen, "Courier New");
        EXPECT_EQ(d.after_change, "Liberation Serif");
        EXPECT_STREQ(name, "Liberation Serif");
        ASSERT_NE(d.first_example, nullptr);
        ASSERT_NE(d.second_example, nullptr);
        // The handles are compared just as values, since the dialog that showed them has already
        // closed.
        EXPECT_NE(d.first_example, d.second_example);
    }
}

}  // namespace

// Run on a real display by tests/scripts/selectfont_xvfb.sh, which types a
// face into the dialog; prints the answer for the script to check.
TEST(FontListReal, DISABLED_SelectFontTakesTheUsersChoice)
{
    // GoogleTest skips names starting with DISABLED_ unless told to run them. This test does not
    // use the fixture, so no dialog driver is started and the dialog waits for real input.
    ensure_gui_app();
    // Only the plot printer is set, because the list is read with printer 1.
    snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
    ASSERT_EQ(read_fontlist(0, 1), 1);
    char name[FONTNAME_SIZE] = "courier new";
    int r = select_font(nullptr, name, 1);
    printf("select_font: %d \"%s\"\n", r, name);
    free_fontlist();
}
