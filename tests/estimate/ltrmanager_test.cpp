// Setup > Letter Schemes: the manager, the scheme-type choice and the panel
// editor, run as a user runs them through the test driver.
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/letterscheme.h"
#include "estimate/ltrmanager.h"
#include "estimate/ltrsingle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/messages.h"
#include "services/progdir.h"
#include "services/spreadsheet.h"
#include "tests/support/qtapp.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// Hands the call on to the std::function behind ctx, as the driver itself takes a plain function.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

// Answers kept alive while their dialogs run.
std::vector<Answer *> answers;
// The driver keeps the address until the dialog runs, which may be long after this call. Each
// answer is therefore made on the heap and freed in TearDown.
void queue(const char *name, Answer fn)
{
    answers.push_back(new Answer(std::move(fn)));
    td_dialog_queue_answer(name, call_answer, answers.back());
}
// An answer that presses one button and is then done.
Answer press(int id)
{
    return [id](HWND dlg, int) {
        td_dlg_press(dlg, id);
        return 0;
    };
}

std::vector<std::string> entries(HWND dlg)
{
    std::vector<std::string> v;
    int n = (int)pl_send_dlg_item_message(dlg, 100, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[300] = "";
        pl_send_dlg_item_message(dlg, 100, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        v.push_back(text);
    }
    return v;
}

// Setting the text from code does not tell the dialog that it changed, so CBN_EDITCHANGE is sent
// too, as typing would do.
void type_name(HWND dlg, const char *name)
{
    pl_set_dlg_item_text(dlg, 100, name);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, CBN_EDITCHANGE), (LPARAM)td_dlg_item(dlg, 100));
}

// Gives the grid's own data, not a copy: writing to its cells edits the grid. Without a grid the
// result is null.
SSDATA *grid_data(HWND grid) { return grid ? (SSDATA *)pl_get_window_long(grid, SSWW_DATA) : nullptr; }

std::string messages()
{
    std::string s;
    for (const TD_MSGBOX &b : td_msgbox_log()) s += b.text + "\n";
    td_msgbox_clear();
    return s;
}

class LtrManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_reset_queue();
        td_dialog_clear();
        register_spreadsheet_class();
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        dir = test_tempdir("ltrmanager") + "/";
        set_programdir_to(dir.c_str());
        snprintf(ltr_name, sizeof ltr_name, "OLD");
        init_letterinfo(0);
        // No repeats, so OLD has just the four panels A to D, with thicknesses from 0 to 2 in
        // steps of 0.5. Tests count on these.
        ltr_info.maxrep = 0;
        generate_singleslope();
        write_letterinfo();
        // Leaves memory empty, so the manager has to load OLD from its file.
        free_ltrpanels();
    }
    void TearDown() override
    {
        wf_clear();
        // Safe to free only now, when no dialog can call its answer any more.
        for (Answer *a : answers) delete a;
        answers.clear();
        free_ltrpanels();
    }
    // Runs the manager to its end. The answer has to close it with button 104, as letterscheme_fn
    // does not return before that.
    void manager(Answer fn)
    {
        queue("LetterDlg", std::move(fn));
        letterscheme_fn(nullptr);
    }
    bool exists(const char *file) { return access((dir + file).c_str(), F_OK) == 0; }
    std::string dir;
};

}  // namespace

TEST_F(LtrManager, CreatingListsTheSchemeOnlyWhenTheEditorEndsWithOk)
{
    manager([&](HWND dlg, int) {
        char caption[64] = "";
        pl_get_window_text(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Setup Letter Schemes");
        EXPECT_EQ(entries(dlg), (std::vector<std::string>{"OLD"}));
        // Cancel in each of the three dialogs in turn writes and lists nothing.
        type_name(dlg, "  new1 ");
        // The dialogs open inside the button press, so their answers must be queued before it. One
        // press can use up several, in the order the dialogs appear.
        queue("LtrTypeDlg", press(103));
        td_dlg_press(dlg, 102);
        queue("LtrTypeDlg", press(102));
        queue("SingleDlg", press(118));
        td_dlg_press(dlg, 102);
        queue("LtrTypeDlg", press(102));
        queue("SingleDlg", press(117));
        queue("EditLtrDlg", press(104));
        td_dlg_press(dlg, 102);
        // The typed name would be stored without its blanks and in upper case, so this is the file
        // to look for.
        EXPECT_FALSE(exists("NEW1.L80"));
        EXPECT_EQ(entries(dlg), (std::vector<std::string>{"OLD"}));
        // Multi slope through to OK.
        queue("LtrTypeDlg", [](HWND t, int step) {
            // Returning 1 asks for another call, which lets the dialog handle the key first; step
            // 1 then sees the result. Returning 0 ends the answer.
            if (step == 0) {
                char caption[64] = "";
                pl_get_window_text(t, caption, sizeof caption);
                EXPECT_STREQ(caption, "Generate New Letter Scheme");
                EXPECT_EQ(pl_is_dlg_button_checked(t, 100), (UINT)BST_CHECKED);
                EXPECT_EQ(pl_get_focus(), td_dlg_item(t, 100));
                td_key(VK_DOWN);
                return 1;
            }
            EXPECT_EQ(pl_is_dlg_button_checked(t, 101), (UINT)BST_CHECKED);
            td_dlg_press(t, 102);
            return 0;
        });
        queue("MultiDlg", press(109));
        queue("EditLtrDlg", press(100));
        td_dlg_press(dlg, 102);
        EXPECT_TRUE(exists("NEW1.L80"));
        EXPECT_EQ(entries(dlg), (std::vector<std::string>{"NEW1", "OLD"}));
        // Typing the name in lower case still finds the new file, and its summary shows the
        // multi-slope type.
        type_name(dlg, "new1");
        EXPECT_EQ(td_dlg_text(dlg, 131), "Panel Size: 4.0000 x 4.0000     Slope: MULTI");
        // Only blanks.
        type_name(dlg, "   ");
        td_dlg_press(dlg, 102);
        EXPECT_EQ(messages(), "WARNING: Can't create unnamed letter scheme.\n");
        td_dlg_press(dlg, 104);
        return 0;
    });
    // The order shows how far each attempt got: type only, type and rules, then twice through to
    // the editor. The blank name opened no dialog at all.
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"LetterDlg", "LtrTypeDlg", "LtrTypeDlg", "SingleDlg",
                                                          "LtrTypeDlg", "SingleDlg", "EditLtrDlg", "LtrTypeDlg",
                                                          "MultiDlg", "EditLtrDlg"}));
    snprintf(ltr_name, sizeof ltr_name, "NEW1");
    ASSERT_EQ(read_letterinfo(), 1);
    EXPECT_EQ(ltr_info.type, 1);
}

TEST_F(LtrManager, DeletingAsksFirst)
{
    std::string old = read_file_bytes(dir + "OLD.L80");
    manager([&](HWND dlg, int) {
        type_name(dlg, "GONE");
        td_dlg_press(dlg, 103);
        EXPECT_EQ(messages(), "WARNING: Can't delete non-existent letter scheme.\n");
        type_name(dlg, "old");
        EXPECT_EQ(td_dlg_text(dlg, 130), "New Letter Scheme");
        // The name was typed, not picked, so nothing is selected. Deleting has to go by the text,
        // not by the selection.
        EXPECT_EQ(pl_send_dlg_item_message(dlg, 100, CB_GETCURSEL, 0, 0), -1);
        td_msgbox_queue_answer(IDCANCEL);
        td_dlg_press(dlg, 103);
        EXPECT_EQ(td_msgbox_log().size(), 1u);
        // EXPECT does not stop the test, so an empty log must not be indexed.
        if (!td_msgbox_log().empty()) {
            EXPECT_EQ(td_msgbox_log()[0].caption, "Delete Letter Scheme");
            EXPECT_EQ(td_msgbox_log()[0].text, "About to Delete Letter Scheme: OLD");
        }
        td_msgbox_clear();
        EXPECT_EQ(read_file_bytes(dir + "OLD.L80"), old);
        // Only after OK may the file, its list entry and the summary lines go.
        td_msgbox_queue_answer(IDOK);
        td_dlg_press(dlg, 103);
        td_msgbox_clear();
        EXPECT_FALSE(exists("OLD.L80"));
        EXPECT_TRUE(entries(dlg).empty());
        EXPECT_EQ(td_dlg_text(dlg, 130), "");
        td_dlg_press(dlg, 104);
        return 0;
    });
}

TEST_F(LtrManager, EditorShowsEditsAndSavesThePanels)
{
    manager([&](HWND dlg, int) {
        type_name(dlg, "OLD");
        queue("EditLtrDlg", [](HWND ed, int) {
            char caption[128] = "";
            pl_get_window_text(ed, caption, sizeof caption);
            EXPECT_STREQ(caption, "Setup Letter Scheme: OLD     New Letter Scheme (4 x 4)");
            SSDATA *d = grid_data(grid_of(ed));
            EXPECT_TRUE(d);
            if (!d) return 0;
            std::vector<std::string> titles;
            for (int c = 0; c < d->ncols; c++) titles.push_back(d->cols[c].title);
            EXPECT_EQ(titles, (std::vector<std::string>{"Panel", "Repeat", "Min Thick", "Max Thick", "Fill Thick",
                                                        "Slope"}));
            EXPECT_EQ(d->nlines, 4);
            EXPECT_STREQ(d->cells[1][3], "1");
            EXPECT_STREQ(d->cells[1][5], "0.125");
            // Written straight into the cell as text. Fractions are turned into numbers when the
            // panels are taken back, so 3/4 is saved as 0.75.
            snprintf(d->cells[1][2], 7, "3/4");
            snprintf(d->cells[1][0], 8, "BX");
            // Adds an empty line at the end. The edits made just before must survive this, which
            // the saved file shows below.
            td_dlg_press(ed, 101);
            d = grid_data(grid_of(ed));
            EXPECT_EQ(d->nlines, 5);
            EXPECT_STREQ(d->cells[4][0], "");
            EXPECT_STREQ(d->cells[4][2], "0");
            td_dlg_press(ed, 100);
            return 0;
        });
        td_dlg_press(dlg, 102);
        td_dlg_press(dlg, 104);
        return 0;
    });
    snprintf(ltr_name, sizeof ltr_name, "OLD");
    // Loads the file again, so the checks see what was saved and not what the editor left in
    // memory.
    ASSERT_EQ(read_letterinfo(), 1);
    ASSERT_EQ(ltr_panelcount(), 5);
    EXPECT_STREQ(ltr_panels->next->p.name, "BX");
    EXPECT_EQ(ltr_panels->next->p.tmin, 0.75f);
    EXPECT_EQ(messages(), "");
}

TEST_F(LtrManager, RegenerationReplacesHandEditsAndCancelWritesNothing)
{
    std::string old = read_file_bytes(dir + "OLD.L80");
    manager([&](HWND dlg, int) {
        type_name(dlg, "OLD");
        queue("EditLtrDlg", [](HWND ed, int) {
            SSDATA *d = grid_data(grid_of(ed));
            snprintf(d->cells[0][0], 8, "HAND");
            // Queued from within the editor's answer, because regenerating opens the rules dialog
            // on top of the editor.
            queue("SingleDlg", [](HWND s, int) {
                pl_set_dlg_item_text(s, 106, "1");
                td_dlg_press(s, 117);
                return 0;
            });
            td_dlg_press(ed, 102);
            d = grid_data(grid_of(ed));
            // One repeat doubles the four panels. The hand-edited name is gone, since the panels
            // are made anew.
            EXPECT_EQ(d->nlines, 8);
            EXPECT_STREQ(d->cells[0][0], "A");
            // Cancel after regenerating: the new panels were only in memory, so the file must stay
            // as it was.
            td_dlg_press(ed, 104);
            return 0;
        });
        td_dlg_press(dlg, 102);
        td_dlg_press(dlg, 104);
        return 0;
    });
    EXPECT_EQ(read_file_bytes(dir + "OLD.L80"), old);
}

TEST_F(LtrManager, PanelsPastTheFirstThousandKeepTheirValues)
{
    snprintf(ltr_name, sizeof ltr_name, "BIG");
    init_letterinfo(0);
    // Each panel's lower thickness is its own number, so a panel that was lost or moved shows up
    // in the values.
    for (int i = 0; i < 1005; i++) append_ltrpanel("P", "", i, i + 1, 0, 0.125);
    write_letterinfo();
    free_ltrpanels();
    manager([&](HWND dlg, int) {
        type_name(dlg, "BIG");
        queue("EditLtrDlg", [](HWND ed, int) {
            SSDATA *d = grid_data(grid_of(ed));
            EXPECT_EQ(d->nlines, 1000);
            // The grid is full at 1000 lines, so the insert adds nothing and warns.
            td_dlg_press(ed, 101);
            EXPECT_EQ(d->nlines, 1000);
            td_dlg_press(ed, 100);
            return 0;
        });
        td_dlg_press(dlg, 102);
        td_dlg_press(dlg, 104);
        return 0;
    });
    // One warning comes from opening a scheme too long for the grid, the other from the refused
    // insert.
    EXPECT_EQ(messages(), "WARNING: Maximum number of spreadsheet lines reached.\n"
                          "WARNING: Maximum number of spreadsheet lines reached.\n");
    snprintf(ltr_name, sizeof ltr_name, "BIG");
    ASSERT_EQ(read_letterinfo(), 1);
    ASSERT_EQ(ltr_panelcount(), 1005);
    LTRNODE *n = ltr_panels;
    for (int i = 0; i < 1004; i++) n = n->next;
    EXPECT_EQ(n->p.tmin, 1004.0f);
}

TEST_F(LtrManager, AFailedWriteListsAndPrintsNothing)
{
    std::string old = read_file_bytes(dir + "OLD.L80");
    manager([&](HWND dlg, int) {
        type_name(dlg, "OLD");
        queue("EditLtrDlg", [](HWND ed, int) {
            wf_refuse_all(EACCES);
            // Printing saves the scheme first. When that fails, no print file may be made, which
            // the last check confirms.
            td_dlg_press(ed, 103);
            return 0;
        });
        td_dlg_press(dlg, 102);
        // The gate was set inside the editor's answer and would otherwise refuse the writes of the
        // next part as well.
        wf_clear();
        EXPECT_EQ(messages(), "ERROR(write_letterinfo): Could not create letter scheme file.\n");
        type_name(dlg, "FRESH");
        queue("LtrTypeDlg", press(102));
        queue("SingleDlg", press(117));
        queue("EditLtrDlg", [](HWND ed, int) {
            wf_refuse_all(EACCES);
            // Here the editor is confirmed with OK, yet the scheme must not be listed because its
            // file was not written.
            td_dlg_press(ed, 100);
            return 0;
        });
        td_dlg_press(dlg, 102);
        wf_clear();
        EXPECT_EQ(messages(), "ERROR(write_letterinfo): Could not create letter scheme file.\n");
        EXPECT_EQ(entries(dlg), (std::vector<std::string>{"OLD"}));
        td_dlg_press(dlg, 104);
        return 0;
    });
    EXPECT_EQ(read_file_bytes(dir + "OLD.L80"), old);
    EXPECT_FALSE(exists("pr_ltr.txt"));
}

// Run on a real display by tests/scripts/letterschemes_xvfb.sh, which
// works the manager and its dialogs with keys; prints every scheme file and
// its panels for the script to check.
TEST(LtrManagerReal, DISABLED_ManagerByKeys)
{
    ensure_gui_app();
    register_spreadsheet_class();
    std::string dir = test_tempdir("ltrmanager-real") + "/";
    set_programdir_to(dir.c_str());
    // Nothing is queued here: the call lasts until the script has closed the manager with keys.
    letterscheme_fn(nullptr);
    std::vector<PL_DIRENT> files;
    pl_list_dir(dir, "*.L80", &files);
    for (const PL_DIRENT &f : files) {
        // ltr_name holds the name without its extension, so the four characters of .L80 are cut
        // off.
        snprintf(ltr_name, sizeof ltr_name, "%s", f.name.substr(0, f.name.size() - 4).c_str());
        ASSERT_EQ(read_letterinfo(), 1);
        printf("scheme %s type %d panels %d:", ltr_name, ltr_info.type, ltr_panelcount());
        for (LTRNODE *n = ltr_panels; n; n = n->next) printf(" %s%s %g-%g", n->p.name, n->p.suffix, n->p.tmin, n->p.tmax);
        printf("\n");
        // Empties the list before the next scheme is read.
        free_ltrpanels();
    }
}
