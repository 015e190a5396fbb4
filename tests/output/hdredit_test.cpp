// The values of the project header's labels, the reset of the project
// header to the default layout, and the header notes, run as a user runs
// them through the test driver.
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
#include "model/section.h"
#include "output/hdrdefault.h"
#include "output/hdredit.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/messages.h"
#include "services/progdir.h"
#include "services/spreadsheet.h"
#include "tests/output/hdrfile_support.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// Lets a lambda that captures answer a dialog: the driver takes a plain function and a pointer,
// and the pointer carries the Answer. An answer that returns 1 is called again with the next step
// number; returning 0 ends its part.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

// Builds a record for tests that need more than the thirteen defaults. An index of 13 or above
// borrows the layout of default record 0, then gets its own index, name and value. A cont of '1'
// marks the record as deleted.
HDRREC label(int index, const char *name, const char *value, char cont = '0')
{
    HDRREC r;
    default_hdrrec(index < 13 ? index : 0, &r);
    r.index = (int16_t)index;
    r.cont = cont;
    snprintf(r.name, sizeof r.name, "%s", name);
    snprintf(r.value, sizeof r.value, "%s", value);
    return r;
}

// Finds the spreadsheet among the dialog's first 32 children by its class name and returns its
// live data, or null when there is none. Writing to the cells changes what the dialog will read on
// OK, without going through the edit box.
SSDATA *grid_data(HWND dlg)
{
    HWND kids[32];
    int n = pl_get_children(dlg, kids, 32);
    for (int i = 0; i < n; i++) {
        char cls[64] = "";
        pl_get_class_name(kids[i], cls, sizeof cls);
        if (std::string(cls) == "PLNR:SPREADSHEET") return (SSDATA *)pl_get_window_long(kids[i], SSWW_DATA);
    }
    return nullptr;
}

// Gives each test a new project and a program directory of its own. The tests write the header
// file directly, run the dialog function with a queued answer, then compare the file and the
// logged message boxes.
class HdrEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_reset_queue();
        // Answers left queued by an earlier test would otherwise be given to this test's dialogs.
        td_dialog_clear();
        register_spreadsheet_class();
        std::string dir = sectfix_newproject("hdredit");
        prog = test_tempdir("hdredit-prog") + "/";
        set_programdir_to(prog.c_str());
        char path[STORE_PATHLEN];
        // The path depends on the open project, so it is asked for only after the new project
        // exists.
        proj_filepath("MULT.H80", path, sizeof path);
        mult = path;
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // A failed ASSERT can leave a test with the write fault still armed, so it is lifted
        // before the project is closed.
        wf_clear();
        sectfix_closeproject();
    }
    // A project header of these records; the header word is the last index.
    void header(const std::vector<HDRREC> &recs)
    {
        // The word is the record count less one: thirteen records give 12.
        write_hdrfile(mult, recs);
    }
    std::vector<HDRREC> records() { return read_hdrfile(mult); }
    // Reads the little-endian word at the start of the file, which must hold at least two bytes.
    int word() { return le_get16((const unsigned char *)read_file_bytes(mult).data()); }
    // Joins the logged texts, one per line, and empties the log, so a second call reports only
    // what came after the first.
    std::string messages()
    {
        std::string s;
        for (const TD_MSGBOX &b : td_msgbox_log()) s += b.text + "\n";
        td_msgbox_clear();
        return s;
    }
    // The thirteen default records, which a test may alter before writing them with header().
    std::vector<HDRREC> standard()
    {
        std::vector<HDRREC> v;
        for (int i = 0; i < 13; i++) {
            HDRREC r;
            default_hdrrec(i, &r);
            v.push_back(r);
        }
        return v;
    }
    std::string prog, mult;
    // A member because the driver is given its address and calls it later, while the dialog runs.
    Answer answer;
};

}  // namespace

TEST_F(HdrEdit, ValuesListLabelsAndKeepLongValues)
{
    std::vector<HDRREC> recs = standard();
    // 32 characters, more than the 29 that fit in a grid cell of 30 bytes with its terminator.
    snprintf(recs[0].value, sizeof recs[0].value, "%s", "12345678901234567890123456789012");
    recs.push_back(label(13, "Owner:", "old owner"));
    // Neither this record nor the next may be listed: a name starting with % is not a label with a
    // value to edit, and the last one is flagged deleted.
    recs.push_back(label(14, "%SCALE", ""));
    recs.push_back(label(15, "Gone:", "x", '1'));
    header(recs);
    answer = [](HWND dlg, int) {
        char caption[64] = "";
        pl_get_window_text(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Project Header Values");
        SSDATA *d = grid_data(dlg);
        EXPECT_TRUE(d);
        if (!d) return 0;
        // Three of the thirteen default records are listed, and Owner: makes four.
        EXPECT_EQ(d->nlines, 4);
        std::vector<std::string> names;
        for (int i = 0; i < d->nlines; i++) names.push_back(d->cells[i][0]);
        EXPECT_EQ(names, (std::vector<std::string>{"Project:", "Address:", "Architect:", "Owner:"}));
        EXPECT_STREQ(d->cells[0][1], "12345678901234567890123456789");
        // Row 3 of the grid is record 13 of the file, because unlisted records are skipped; the
        // value must find its way back to that record.
        snprintf(d->cells[3][1], 30, "new owner");
        td_dlg_press(dlg, 100);
        return 0;
    };
    td_dialog_queue_answer("HdrvalDlg", call_answer, &answer);
    EXPECT_EQ(hdrval_fn(nullptr, 1), 1);
    std::vector<HDRREC> now = records();
    ASSERT_EQ(now.size(), 16u);
    // The cell showed 29 characters but was not edited, so the full 32 must survive the OK.
    EXPECT_STREQ(now[0].value, "12345678901234567890123456789012");
    EXPECT_STREQ(now[13].value, "new owner");
    // The word was 15 and is now 14: it names the last live record, while the deleted one stays in
    // the file behind it.
    EXPECT_EQ(word(), 14);
    EXPECT_EQ(messages(), "");
}

TEST_F(HdrEdit, ValuesCancelWritesNothingAndNeedsAProject)
{
    header(standard());
    std::string before = read_file_bytes(mult);
    answer = [](HWND dlg, int) {
        SSDATA *d = grid_data(dlg);
        if (d) snprintf(d->cells[0][1], 30, "changed");
        // Button 101 cancels, where 100 accepts. The cell has been changed by now, so an unwanted
        // write would show in the file.
        td_dlg_press(dlg, 101);
        return 0;
    };
    td_dialog_queue_answer("HdrvalDlg", call_answer, &answer);
    hdrval_fn(nullptr, 1);
    EXPECT_EQ(read_file_bytes(mult), before);
    // With no project open, the three functions must each return 0 and show one message, hence the
    // same text three times below.
    sectfix_closeproject();
    EXPECT_EQ(hdrval_fn(nullptr, 1), 0);
    EXPECT_EQ(reset_projheader(nullptr), 0);
    EXPECT_EQ(hdrnotes_fn(nullptr, 0), 0);
    EXPECT_EQ(messages(), "No Project is Currently Open.\nNo Project is Currently Open.\nNo Project is Currently Open.\n");
    // TearDown closes a project, so one is opened again for it.
    sectfix_newproject("hdredit-again");
}

TEST_F(HdrEdit, ResetKeepsSameNamedValues)
{
    std::vector<HDRREC> recs = standard();
    // The lower-case name must still match the default "Project:", so that Tower is carried over.
    snprintf(recs[0].name, sizeof recs[0].name, "project:");
    snprintf(recs[0].value, sizeof recs[0].value, "Tower");
    // A position unlike the default 3000, to show that a reset keeps the value but not the layout.
    recs[0].namex[0] = 777;
    // No default record has this name, so the reset drops it: 14 records become 13.
    recs.push_back(label(13, "Owner:", "old owner"));
    header(recs);
    std::string before = read_file_bytes(mult);
    // Only this first call is refused; the later ones have no answer queued and go ahead with the
    // reset.
    td_msgbox_queue_answer(IDCANCEL);
    EXPECT_EQ(reset_projheader(nullptr), 0);
    EXPECT_EQ(read_file_bytes(mult), before);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].caption, "Reset Project Header");
    EXPECT_EQ(td_msgbox_log()[0].text, "About to Reset Project Header to Default Header.");
    td_msgbox_clear();
    // A failure while the new header is written leaves the old one whole.
    ASSERT_GE(open_storefile("DEFMULT", 4, 1), 0);
    // The default header is made before the fault is armed, so that the write that fails is the
    // one to the project header, as the error text below confirms.
    ASSERT_EQ(create_defheader(), 1);
    close_storefile(4);
    wf_disk_full_after(0);
    EXPECT_EQ(reset_projheader(nullptr), 0);
    wf_clear();
    EXPECT_EQ(read_file_bytes(mult), before);
    EXPECT_EQ(messages(), "About to Reset Project Header to Default Header.\n"
                          "ERROR(reset_projheader): Could not write the project header; it was left as it was.\n");
    EXPECT_EQ(reset_projheader(nullptr), 1);
    std::vector<HDRREC> now = records();
    ASSERT_EQ(now.size(), 13u);
    // The name comes back in the default's spelling, while the value is the user's.
    EXPECT_STREQ(now[0].name, "Project:");
    EXPECT_STREQ(now[0].value, "Tower");
    EXPECT_EQ(now[0].namex[0], 3000);
    EXPECT_EQ(word(), 12);
    // An empty header receives the default.
    std::ofstream(mult, std::ios::binary | std::ios::trunc) << std::string();
    // The file now has no bytes at all, not even the word, and the reset must not depend on
    // reading one.
    td_msgbox_clear();
    EXPECT_EQ(reset_projheader(nullptr), 1);
    EXPECT_EQ(records().size(), 13u);
}

TEST_F(HdrEdit, NotesReadAndWrittenBack)
{
    char path[STORE_PATHLEN];
    proj_filepath("HDRNOTE1.TXT", path, sizeof path);
    std::string one = path;
    proj_filepath("HDRNOTE2.TXT", path, sizeof path);
    std::string two = path;
    proj_filepath("HDRNOTE3.TXT", path, sizeof path);
    std::string three = path;
    std::ofstream(one, std::ios::binary) << "first\r\nsecond\r\nthird";
    // 300 characters without a break, longer than the 249 an edit line holds.
    std::ofstream(two, std::ios::binary) << std::string(300, 'n');
    std::ofstream(three, std::ios::binary) << "never shown";
    answer = [](HWND sheet, int step) {
        if (step == 0) {
            char caption[64] = "";
            pl_get_window_text(sheet, caption, sizeof caption);
            EXPECT_STREQ(caption, "Project Header Notes");
            EXPECT_EQ(td_sheet_titles(sheet),
                      (std::vector<std::string>{"          Note 1          ", "          Note 2          ",
                                                "          Note 3          ", "          Note 4          ",
                                                "          Note 5          "}));
            EXPECT_EQ(pl_send_dlg_item_message(td_sheet_page(sheet), 100, EM_GETLINECOUNT, 0, 0), 3);
            // Shows the second page; returning 1 brings the answer back as step 1 with that page
            // current.
            td_sheet_select(sheet, 1);
            return 1;
        }
        // The long line is split into 249 and 51 characters.
        EXPECT_EQ(pl_send_dlg_item_message(td_sheet_page(sheet), 100, EM_GETLINECOUNT, 0, 0), 2);
        td_dlg_press(sheet, IDOK);
        return 0;
    };
    td_dialog_queue_answer("Project Header Notes", call_answer, &answer);
    EXPECT_EQ(hdrnotes_fn(nullptr, 0), 1);
    EXPECT_EQ(read_file_bytes(one), "first\r\nsecond\r\nthird");
    // The split is saved as a real line break, so OK changes this file although nothing was typed.
    EXPECT_EQ(read_file_bytes(two), std::string(249, 'n') + "\r\n" + std::string(51, 'n'));
    EXPECT_EQ(read_file_bytes(three), "never shown");
    EXPECT_EQ(messages(), "");
}

// Lines of 248 and 249 characters fill the edit's line exactly: they stay
// one line each, and a note opened and closed with OK keeps its bytes.
TEST_F(HdrEdit, NoteLinesUpToTheEditLineComeBackUnchanged)
{
    auto line = [](int n, char c) { return std::string((size_t)n, c); };
    // An empty written means the note must come back exactly as it was in file.
    struct Case {
        std::string file, written;
    };
    const Case cases[] = {
        {line(248, 'a') + "\r\n" + line(11, 'b') + "\r\n" + line(249, 'c') + "\r\n" + line(4, 'd'), ""},
        {line(249, 'e') + "\r\n\r\n" + line(248, 'f'), ""},
        {line(498, 'g'), line(249, 'g') + "\r\n" + line(249, 'g')},
        {line(250, 'h') + "\r\n", line(249, 'h') + "\r\n" + "h"},
    };
    std::vector<std::string> paths;
    for (int k = 0; k < 4; k++) {
        char name[16], path[STORE_PATHLEN];
        snprintf(name, sizeof name, "HDRNOTE%d.TXT", k + 1);
        proj_filepath(name, path, sizeof path);
        paths.push_back(path);
        std::ofstream(path, std::ios::binary) << cases[k].file;
    }
    // Steps 0 to 2 select pages 1 to 3, so all four notes have been shown in an edit before step 3
    // presses OK.
    answer = [](HWND sheet, int step) {
        if (step < 3) {
            td_sheet_select(sheet, step + 1);
            return 1;
        }
        td_dlg_press(sheet, IDOK);
        return 0;
    };
    td_dialog_queue_answer("Project Header Notes", call_answer, &answer);
    EXPECT_EQ(hdrnotes_fn(nullptr, 0), 1);
    for (int k = 0; k < 4; k++) {
        // The 498 characters of the third note become two full lines with no empty line after
        // them; the 250 of the fourth become 249 and 1.
        const std::string &want = cases[k].written.empty() ? cases[k].file : cases[k].written;
        EXPECT_EQ(read_file_bytes(paths[k]), want) << "note " << k + 1;
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(HdrEdit, EscapeInANoteCancelsTheSheet)
{
    set_programdir_to(prog.c_str());
    // An argument of 1 to hdrnotes_fn edits the notes in the program directory, under another
    // caption, instead of the project's.
    std::ofstream(prog + "HDRNOTE1.TXT", std::ios::binary) << "default";
    answer = [](HWND sheet, int step) {
        if (step == 0) {
            char caption[64] = "";
            pl_get_window_text(sheet, caption, sizeof caption);
            EXPECT_STREQ(caption, "Setup Default Header Notes");
            HWND edit = td_dlg_item(td_sheet_page(sheet), 100);
            pl_set_focus(edit);
            // Selects the whole text, so that typing replaces "default" rather than adding to it.
            pl_send_message(edit, EM_SETSEL, 0, -1);
            td_type("changed");
            // The key goes to the edit that has the focus, yet it must cancel the whole sheet.
            td_key(VK_ESCAPE);
            return 1;
        }
        // Still open: OK would write the typed text.
        td_dlg_press(sheet, IDOK);
        return 0;
    };
    td_dialog_queue_answer("Setup Default Header Notes", call_answer, &answer);
    hdrnotes_fn(nullptr, 1);
    EXPECT_EQ(read_file_bytes(prog + "HDRNOTE1.TXT"), "default");
}
