// The header layout sheet: five pages over one element list, written on OK.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/header.h"
#include "model/lebytes.h"
#include "model/project.h"
#include "model/recfile.h"
#include "output/hdrdefault.h"
#include "output/hdrlayout.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "services/spreadsheet.h"
#include "services/ssgrid.h"
#include "tests/output/hdrfile_support.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// Passes the driver's call on to the Answer behind the context pointer, which must stay alive
// until the sheet has closed.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

// Each test writes a header file, runs the sheet through run() with a scripted answer, then reads
// back the records, the messages and header_plotsize.
class HdrLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_reset_queue();
        td_dialog_clear();
        register_spreadsheet_class();
        sectfix_newproject("hdrlayout");
        snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
        char path[STORE_PATHLEN];
        proj_filepath("MULT.H80", path, sizeof path);
        mult = path;
        // This is a global that the sheet changes, so each test starts from size 0 whatever ran
        // before.
        header_plotsize = 0;
        td_msgbox_clear();
    }
    void TearDown() override { sectfix_closeproject(); }
    // The thirteen default records and these labels after them.
    void header(const std::vector<std::string> &names, int deleted_tail = 0)
    {
        std::vector<HDRREC> recs;
        for (int i = 0; i < 13; i++) {
            HDRREC r;
            default_hdrrec(i, &r);
            recs.push_back(r);
        }
        for (const std::string &n : names) {
            HDRREC r;
            default_hdrrec(0, &r);
            // Taken before the record is added, so the first label gets index 13 and the value
            // "v13".
            r.index = (int16_t)recs.size();
            snprintf(r.name, sizeof r.name, "%s", n.c_str());
            snprintf(r.value, sizeof r.value, "v%zu", recs.size());
            recs.push_back(r);
        }
        (void)deleted_tail;
        write_hdrfile(mult, recs);
    }
    std::vector<HDRREC> records() { return read_hdrfile(mult); }
    // Keeps the answer in the fixture while the sheet runs and returns the sheet's result: 1 after
    // OK, 0 after Cancel.
    int run(Answer fn)
    {
        answer = std::move(fn);
        td_dialog_queue_answer("Project Header Layout", call_answer, &answer);
        return hdrlayout_fn(nullptr, 0, -1);
    }
    // Returns the texts logged so far, one per line, and clears the log.
    std::string messages()
    {
        std::string s;
        for (const TD_MSGBOX &b : td_msgbox_log()) s += b.text + "\n";
        td_msgbox_clear();
        return s;
    }
    std::string mult;
    Answer answer;
};

}  // namespace

TEST_F(HdrLayout, PagesShareTheElementList)
{
    header({"Owner:"});
    int r = run([](HWND sheet, int step) {
        switch (step) {
        case 0:
            EXPECT_EQ(td_sheet_titles(sheet), (std::vector<std::string>{"     A     ", "     B     ", "     C     ",
                                                                        "     D     ", "     E     "}));
            // The steps go from A to B, D and back to A before anything is edited, so the shared
            // list must survive plain page changes.
            td_sheet_select(sheet, 1);
            return 1;
        case 1: td_sheet_select(sheet, 3); return 1;
        case 2: td_sheet_select(sheet, 0); return 1;
        case 3: {
            SSDATA *a = data_of(sheet);
            EXPECT_TRUE(a);
            if (!a) return 0;
            // Thirteen default records and Owner:.
            EXPECT_EQ(a->nlines, 14);
            td_dlg_press(td_sheet_page(sheet), 100);
            EXPECT_EQ(a->nlines, 15);
            // Renames Owner: straight in the cell; the other pages must show the new name.
            snprintf(a->cells[13][0], 20, "Client:");
            // The new line's name typed in its edit box.
            HWND edit = (HWND)pl_get_window_long(grid_of(td_sheet_page(sheet)), SSWW_EDIT);
            EXPECT_EQ(a->editline, 14);
            pl_set_focus(edit);
            pl_send_message(edit, EM_SETSEL, 0, -1);
            td_type("%BMP(logo)");
            // Lets the typed keys reach the edit box before the cells are changed and the page is
            // left.
            td_run_until_idle();
            // Angles are brought into the range 0 to 359 without a warning: -90 is stored as 270.
            snprintf(a->cells[14][7], 4, "-90");
            // A known face in the wrong case is quietly given its proper spelling, unlike the
            // unknown one below.
            snprintf(a->cells[14][8], 32, "courier new");
            // Not a valid show flag: it must be reset to Y with a warning.
            snprintf(a->cells[13][1], 2, "Q");
            snprintf(a->cells[13][8], 32, "No Such Face");
            td_sheet_select(sheet, 1);
            return 1;
        }
        case 4: {
            SSDATA *b = data_of(sheet);
            EXPECT_EQ(b->nlines, 15);
            EXPECT_STREQ(b->cells[13][0], "Client:");
            td_sheet_select(sheet, 2);
            return 1;
        }
        case 5: {
            SSDATA *c = data_of(sheet);
            EXPECT_EQ(c->nlines, 15);
            EXPECT_STREQ(c->cells[13][0], "Client:");
            EXPECT_STREQ(c->cells[14][8], "Courier New");
            // Two full turns and 5 degrees, so 5 is stored. It is entered on page C and belongs to
            // that size alone.
            snprintf(c->cells[14][7], 4, "725");
            td_dlg_press(sheet, IDOK);
            return 0;
        }
        }
        return 0;
    });
    EXPECT_EQ(r, 1);
    // OK was pressed on page C, the third page, so its size becomes the current one.
    EXPECT_EQ(header_plotsize, 2);
    std::vector<HDRREC> now = records();
    ASSERT_EQ(now.size(), 15u);
    EXPECT_STREQ(now[13].name, "Client:");
    EXPECT_EQ(now[13].show[0], 'Y');
    EXPECT_STREQ(now[13].font[0], "Courier New");
    // Index 0 holds what was entered on page A and index 2 what was entered on page C.
    EXPECT_EQ(now[14].angle[0], 270);
    EXPECT_EQ(now[14].angle[2], 5);
    EXPECT_STREQ(now[14].font[0], "Courier New");
    EXPECT_EQ(now[14].namex[0], 100);  // a bitmap is never placed at 0
    EXPECT_EQ(now[14].index, 14);
    EXPECT_EQ(le_get16((const unsigned char *)read_file_bytes(mult).data()), 14);
    // One warning for each bad cell; the angles and the misspelt face give none.
    EXPECT_EQ(messages(), "WARNING: Bad Show was reset.\nWARNING: Bad Font Name was reset.\n");
}

TEST_F(HdrLayout, DeletedElementsStayFlaggedAndUnvisitedSizesKeepTheirBytes)
{
    header({"L13", "L14", "L15"});
    std::vector<HDRREC> before = records();
    // A mark in the columns of size E, whose page this test never opens. The record is then
    // encoded over its old place in the file, after the word and fifteen records.
    before[15].namex[4] = 4242;
    {
        std::string bytes = read_file_bytes(mult);
        hdrrec_encode(&before[15], (unsigned char *)&bytes[2 + HDRREC_SIZE * 15]);
        std::ofstream(mult, std::ios::binary | std::ios::trunc) << bytes;
    }
    int r = run([](HWND sheet, int step) {
        SSDATA *a = data_of(sheet);
        if (!a) return 0;
        HWND grid = grid_of(td_sheet_page(sheet));
        // The sheet has just opened and no line has the cursor, so the first press of Delete,
        // button 101, can only warn.
        if (step == 0) {
            // No cursor line, then a line of the first thirteen.
            td_dlg_press(td_sheet_page(sheet), 101);
            POINT p{ss_colleft(a, 0) + 5, (5 - a->topline + 1) * (a->lineheight - 1) - 1 + 5};
            td_click(grid, p.x, p.y);
            return 1;
        }
        if (step == 1) {
            td_dlg_press(td_sheet_page(sheet), 101);
            a->topline = 5;
            POINT p{ss_colleft(a, 0) + 5, (13 - a->topline + 1) * (a->lineheight - 1) - 1 + 5};
            td_click(grid, p.x, p.y);
            return 1;
        }
        if (step == 2) {
            EXPECT_EQ(a->editline, 13);
            // The cursor stays at 13 while the later lines move up, so the first press deletes L13
            // and the second L14.
            td_dlg_press(td_sheet_page(sheet), 101);
            EXPECT_EQ(a->nlines, 15);
            td_dlg_press(td_sheet_page(sheet), 101);
            EXPECT_EQ(a->nlines, 14);
            td_dlg_press(sheet, IDOK);
        }
        return 0;
    });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(messages(), "WARNING: No header record has been selected!\n"
                          "WARNING: Can't delete first 13 header records!\n");
    std::vector<HDRREC> now = records();
    // Deleting does not shorten the file: 14 live records and 2 flagged ones are still 16.
    ASSERT_EQ(now.size(), 16u);
    EXPECT_STREQ(now[13].name, "L15");
    // L15 moved from 15 to 13 and took its size E columns with it.
    EXPECT_EQ(now[13].namex[4], 4242);  // size E never shown: its columns as they were
    EXPECT_EQ(now[14].cont, '1');
    EXPECT_EQ(now[15].cont, '1');
    // The freed place keeps its old contents; only the flag tells that it is no longer in use.
    EXPECT_STREQ(now[15].name, "L15");
    // The word counts live records only, so 13 is the last index.
    EXPECT_EQ(le_get16((const unsigned char *)read_file_bytes(mult).data()), 13);
}

TEST_F(HdrLayout, CancelRestoresTheSizeAndWritesNothing)
{
    header({"Owner:"});
    std::string before = read_file_bytes(mult);
    // A size other than 0, so that a restored value can be told from a reset one.
    header_plotsize = 1;
    int r = run([](HWND sheet, int step) {
        if (step == 0) {
            td_sheet_select(sheet, 2);
            return 1;
        }
        if (step == 1) {
            // The sheet is cancelled from page E after a visit to C; neither page's size may
            // remain in header_plotsize.
            td_sheet_select(sheet, 4);
            return 1;
        }
        td_dlg_press(sheet, IDCANCEL);
        return 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(header_plotsize, 1);
    EXPECT_EQ(read_file_bytes(mult), before);
}
