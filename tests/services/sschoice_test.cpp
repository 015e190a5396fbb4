// The choice dialogs of spreadsheet cells and columns, answered by the
// dialog driver: titles, labels, entries, preselection, the stored codes,
// Column Change over every line, Cancel, and read-only columns.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/matfile.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/fontlist.h"
#include "services/messages.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "services/spreadsheet.h"
#include "services/sschoice.h"
#include "services/ssgrid.h"
#include "tests/support/qtapp.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"

namespace {

// What a dialog showed, and how the answer ends it.
struct Seen {
    std::string caption, label;
    std::vector<std::string> entries;
    // Starts at -2, so a value that was never read differs from the combo box's own -1 for no
    // selection. The same holds for pressedcol below, where -1 means no column.
    int cursel = -2;
    bool focused = false, owner_enabled = true;
    int pressedcol = -2;
    // answer: -1 keeps the preselection, else that entry; ok false: Cancel
    int pick = -1;
    bool ok = true;
    int okid = SSC_OK, cancelid = SSC_CANCEL;
    // look asks this window whether it is enabled, so it has to be set before the dialog opens. d
    // may stay null; the pressed column is then not read.
    HWND owner = nullptr;
    SSDATA *d = nullptr;
    const char *typed = nullptr;   // typed into an edit 100
    const char *settext = nullptr;  // put into an edit 100 as a paste would
    // These four are filled only when the value control is not a combo box, so after a list dialog
    // they keep their defaults.
    std::string units, edittext;
    int limit = -1;
    bool upper = false;
};

// The answer callback, run by the driver while the dialog is open. Step 0 records what is shown
// and then applies pick, settext or typed. A return of 1 asks for a further call, 0 ends the
// answer. With typed set, the closing button is therefore pressed only at step 1.
int look(HWND dlg, int step, void *ctx)
{
    auto *s = (Seen *)ctx;
    HWND value = pl_get_dlg_item(dlg, SSC_VALUE);
    if (step == 0) {
        // All reading is done before anything is changed, so entries, cursel and edittext show the
        // state in which the dialog opened.
        char buf[300];
        pl_get_window_text(dlg, buf, sizeof buf);
        s->caption = buf;
        s->label = td_dlg_text(dlg, SSC_LABEL);
        s->focused = pl_get_focus() == value;
        s->owner_enabled = pl_is_window_enabled(s->owner) != 0;
        if (s->d) s->pressedcol = s->d->pressedcol;
        char cls[32] = "";
        pl_get_class_name(value, cls, sizeof cls);
        // One callback serves both forms of the dialog: the class of the SSC_VALUE control decides
        // whether a list or an edit box is read.
        if (strcasecmp(cls, "COMBOBOX") == 0) {
            int n = (int)pl_send_message(value, CB_GETCOUNT, 0, 0);
            for (int i = 0; i < n; i++) {
                pl_send_message(value, CB_GETLBTEXT, (WPARAM)i, (LPARAM)buf);
                s->entries.push_back(buf);
            }
            s->cursel = (int)pl_send_message(value, CB_GETCURSEL, 0, 0);
            if (s->pick >= 0) pl_send_message(value, CB_SETCURSEL, (WPARAM)s->pick, 0);
        } else {
            s->units = td_dlg_text(dlg, SSC_UNITS);
            s->edittext = td_dlg_text(dlg, SSC_VALUE);
            s->limit = (int)pl_send_message(value, EM_GETLIMITTEXT, 0, 0);
            s->upper = (pl_get_window_long(value, GWL_STYLE) & ES_UPPERCASE) != 0;
            // Text set this way is not held to the edit's typing limit, so a result longer than
            // the column can reach the code behind OK.
            if (s->settext) pl_set_window_text(value, s->settext);
            if (s->typed) {
                // The typed keys need to reach the edit before the dialog closes. Returning here
                // leaves the button to the next step.
                td_type(s->typed);
                return 1;
            }
        }
    }
    // The font dialog has button ids of its own, hence the ids from Seen and not fixed ones.
    td_dlg_press(dlg, s->ok ? s->okid : s->cancelid);
    return 0;
}

// One column per choice kind 0..25, three lines whose cells read "<line>.<col>".
class SSChoice : public ::testing::Test {
protected:
    // Owned by the test. The control works on this same record after WM_SSATTACH, so changes made
    // here directly, such as to readonly or maxchars, are seen by it.
    SSDATA *d = nullptr;
    HWND owner = nullptr, ctl = nullptr;

    void SetUp() override
    {
        start_dialog_driver();
        ensure_drawing_objects();
        // SetUp runs before each test, but a window class is registered once for the whole
        // process, so the flag has to outlive the fixture object.
        static bool registered = false;
        if (!registered) {
            register_spreadsheet_class();
            WNDCLASS host{};
            host.lpfnWndProc = pl_def_window_proc;
            host.lpszClassName = "SSChoiceHost";
            pl_register_class(&host);
            registered = true;
        }
        snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
        // Drops a list left from before, so that the one read next is fresh and belongs to this
        // test.
        free_fontlist();
        ASSERT_EQ(read_fontlist(0, 1), 1);
        d = new_ssdata();
        // Column c gets choice kind c, which lets the tests use a kind number as a column number,
        // as in cell(SSCHOICE_FONT, ...).
        d->ncols = SSCHOICE_LAST + 1;
        for (int c = 0; c < d->ncols; c++) define_sscolumn(&d->cols[c], "Title", 40, 3, 0, 0, c, "ft");
        for (int l = 0; l < 3; l++) {
            int at = ss_addline(d);
            // 41 is the 40 characters given to define_sscolumn plus the terminator.
            for (int c = 0; c < d->ncols; c++) snprintf(d->cells[at][c], 41, "%d.%d", l, c);
        }
        owner = pl_create_window(0, "SSChoiceHost", "Owner", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 700, 300, nullptr,
                                 nullptr, nullptr);
        ctl = pl_create_window(0, "PLNR:SPREADSHEET", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                               0, 0, 0, 0, owner, nullptr, nullptr);
        // Attach comes before layout, as the layout is worked out from the columns of the attached
        // record. The control was created with no size and gets its place from WM_SSLAYOUT.
        pl_send_message(ctl, WM_SSATTACH, (WPARAM)d, 0);
        SSLAYOUT lay{20, 20, 660, 5};
        pl_send_message(ctl, WM_SSLAYOUT, (WPARAM)&lay, 0);
    }
    void TearDown() override
    {
        // Destroying the owner destroys the child control with it. This comes before free_ssdata,
        // so the control never outlives the record it points to.
        pl_destroy_window(owner);
        free_ssdata(d);
        free_fontlist();
    }
    HWND edit() const { return (HWND)pl_get_window_long(ctl, SSWW_EDIT); }
    std::string edit_text() const
    {
        char buf[300];
        pl_get_window_text(edit(), buf, sizeof buf);
        return buf;
    }
    // The cell choice of line 1, column col, starting from text.
    Seen cell(int col, const char *text, int pick = -1, bool ok = true, const char *dlgname = nullptr)
    {
        // The queued answer keeps a pointer to this local. That works because the dialog is modal:
        // WM_SSCHOOSE returns only after look has filled s.
        Seen s;
        s.pick = pick;
        s.ok = ok;
        s.owner = owner;
        int kind = d->cols[col].choicekind;
        if (kind == SSCHOICE_FONT) s.okid = SELFONT_OK, s.cancelid = SELFONT_CANCEL;
        // The edited cell is set directly in the record, without a click, so nothing is committed
        // or scrolled. The text goes into the edit box alone and the cell keeps what it held.
        d->editline = 1;
        d->editcol = col;
        pl_set_window_text(edit(), text);
        // Empties the log, so the check below proves that exactly one dialog opened and that it
        // had the expected name.
        td_dialog_clear();
        const char *name = dlgname ? dlgname
                         : kind == SSCHOICE_FONT ? "SelectFontDlg"
                         : kind == SSCHOICE_LETTERSCHEME ? "SSSpecialSortDlg" : "SSSpecialDlg";
        td_dialog_queue_answer(name, look, &s);
        pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
        EXPECT_EQ(td_dialog_log(), std::vector<std::string>{name});
        return s;
    }
    // Runs Column Change on a column and returns what its dialog showed. The caller's Seen brings
    // in typed or settext; pick, ok, owner and d are overwritten here. Unlike cell, it also covers
    // free text, which has the dialog SSNormalDlg.
    Seen column(int col, int pick = -1, bool ok = true, Seen s = Seen())
    {
        s.pick = pick;
        s.ok = ok;
        s.owner = owner;
        s.d = d;
        int kind = d->cols[col].choicekind;
        if (kind == SSCHOICE_FONT) s.okid = SELFONT_OK, s.cancelid = SELFONT_CANCEL;
        const char *name = kind == SSCHOICE_TEXT ? "SSNormalDlg"
                         : kind == SSCHOICE_FONT ? "SelectFontDlg"
                         : kind == SSCHOICE_LETTERSCHEME ? "SSSpecialSortDlg" : "SSSpecialDlg";
        td_dialog_clear();
        td_dialog_queue_answer(name, look, &s);
        // ss_columnchange is given no column; it works on the pressed one. Called directly like
        // this it leaves the mark to the caller, so it is taken off again afterwards.
        d->pressedcol = col;
        ss_columnchange(ctl, d);
        d->pressedcol = -1;
        EXPECT_EQ(td_dialog_log(), std::vector<std::string>{name});
        return s;
    }
    // The column's cells made again for a smaller maxchars, as an owner
    // would allocate them, so that the sanitizer build sees any overrun.
    void narrow(int col, int maxchars)
    {
        // maxchars and the size of the cells must change together. Lowering it alone would leave
        // room to spare and hide an overrun; raising it alone would cause one. The old texts are
        // lost.
        d->cols[col].maxchars = maxchars;
        for (int l = 0; l < d->nlines; l++) {
            free(d->cells[l][col]);
            d->cells[l][col] = ss_alloccell(maxchars);
        }
    }
    std::vector<std::string> column_texts(int col) const
    {
        std::vector<std::string> v;
        for (int l = 0; l < d->nlines; l++) v.push_back(d->cells[l][col]);
        return v;
    }
};

// What one fixed list should show and store. codes runs parallel to entries: for kind 3, entry 2
// is "Mitred" and codes[2] is 'M'. fallback is the index preselected when the text matches no
// code.
struct Kind {
    int kind;
    const char *title;
    std::vector<std::string> entries;
    const char *codes;
    int fallback;
};

const std::vector<std::string> YESNO{"Yes", "No"}, NHQA{"None", "Half", "Quarter", "All"};

// Kinds 0, 1, 2 and 21 are left out because they have no fixed list of codes. Free text, material,
// letter scheme and font have tests of their own below.
const Kind LISTS[] = {
    {3, "Valley/Hip Design", {"Cut", "Laced", "Mitred", "Fibreglass", "Fibreboard"}, "CLMGB", 0},
    {4, "Reuse Partial Panels", NHQA, "NHQA", 0},
    {5, "Use Half Panels", YESNO, "YN", 0},
    {6, "Mitred Panel Pricing Options", {"Average Bd Ft", "Maximum Bd Ft", "Normal Bd Ft"}, "AMN", 0},
    {7, "One/Two Piece", {"One Piece", "Two Piece"}, "12", 0},
    {8, "Optimize Fill", YESNO, "YN", 0},
    {9, "Cricket Fill Reuse", NHQA, "NHQA", 3},
    {10, "Material Sub Type", {"Taper", "Fill"}, "TF", 0},
    {11, "Unit of Measure", {"Item", "Board Feet", "Square Feet"}, "IBS", 0},
    {12, "Show Header", YESNO, "YN", 0},
    {13, "Continue Header", YESNO, "YN", 0},
    {14, "Taper Fill Reuse", NHQA, "NHQA", 3},
    {15, "Reuse Partial Cricket Panels", NHQA, "NHQA", 0},
    {16, "Panel Type", {"Normal", "Valley", "Hip", "Tandem"}, "NVHG", 0},
    {17, "Fill Type", {"Normal", "Tandem"}, "NG", 0},
    {18, "Optimize Base", YESNO, "YN", 0},
    {19, "Optimize Overlay", YESNO, "YN", 0},
    {20, "Optimize Thermal", YESNO, "YN", 0},
    {22, "Add Base At Low/High Area", YESNO, "YN", 0},
    {23, "Add Overlay At Low/High Area", YESNO, "YN", 0},
    {24, "Add Thermal At Low/High Area", YESNO, "YN", 0},
    {25, "Cricket Stacking", {"None", "Double", "Triple", "Quadruple"}, "NDTQ", 0},
};

TEST_F(SSChoice, EveryListKindInCellAndColumnMode)
{
    for (const Kind &k : LISTS) {
        SCOPED_TRACE(k.kind);
        std::string label = std::string("&") + k.title + ":";
        // Each code, in lower case, preselects its entry; OK puts the code
        // into the edit box and the cell changes only at the commit.
        for (size_t i = 0; i < k.entries.size(); i++) {
            // tolower leaves digits alone, so kind 7 is simply tried with "1" and "2".
            char lower[2] = {(char)tolower(k.codes[i]), 0};
            Seen s = cell(k.kind, lower);
            EXPECT_EQ(s.caption, k.title);
            EXPECT_EQ(s.label, label);
            EXPECT_EQ(s.entries, k.entries);
            EXPECT_EQ(s.cursel, (int)i);
            EXPECT_TRUE(s.focused);
            EXPECT_FALSE(s.owner_enabled) << "modal to the control's parent";
            EXPECT_EQ(edit_text(), std::string(1, k.codes[i]));
            // The choice has reached only the edit box; for kind 5 the cell still reads "1.5".
            EXPECT_EQ(std::string(d->cells[1][k.kind]), "1." + std::to_string(k.kind));
        }
        // Anything else preselects the fallback; the last entry chosen.
        Seen s = cell(k.kind, "x", (int)k.entries.size() - 1);
        EXPECT_EQ(s.cursel, k.fallback);
        EXPECT_EQ(edit_text(), std::string(1, k.codes[k.entries.size() - 1]));
        pl_send_message(ctl, WM_SSCOMMIT, 0, 0);
        EXPECT_EQ(std::string(d->cells[1][k.kind]), std::string(1, k.codes[k.entries.size() - 1]));
        // Column Change: entry 0 preselected whatever the cells hold, into every line.
        Seen c = column(k.kind);
        EXPECT_EQ(c.caption, "Column Change");
        EXPECT_EQ(c.label, label);
        EXPECT_EQ(c.entries, k.entries);
        EXPECT_EQ(c.cursel, 0);
        EXPECT_EQ(column_texts(k.kind), std::vector<std::string>(3, std::string(1, k.codes[0])));
    }
}

TEST_F(SSChoice, LabelsFitTheirDialog)
{
    for (const Kind &k : LISTS) {
        SCOPED_TRACE(k.kind);
        struct Fit {
            static int fn(HWND dlg, int, void *ctx)
            {
                *(int *)ctx = td_control_text_fits(pl_get_dlg_item(dlg, SSC_LABEL));
                // Ends the dialog without OK, so no code is put into the edit box.
                pl_end_dialog(dlg, 0);
                return 0;
            }
        };
        // Starts at neither 0 nor 1, so a dialog that never opened fails the check as well.
        int fits = -1;
        td_dialog_queue_answer("SSSpecialDlg", Fit::fn, &fits);
        d->editline = 1;
        d->editcol = k.kind;
        pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
        EXPECT_EQ(fits, 1);
    }
}

TEST_F(SSChoice, ValleyHipCases)
{
    cell(SSCHOICE_VALLEYHIP, "m");
    EXPECT_EQ(edit_text(), "M");
    // "x" is no code of this list, so the fallback 0, "Cut", is preselected, and OK turns the text
    // into "C".
    Seen s = cell(SSCHOICE_VALLEYHIP, "x");
    EXPECT_EQ(s.entries[s.cursel], "Cut");
    EXPECT_EQ(edit_text(), "C");
}

TEST_F(SSChoice, MaterialList)
{
    // The materials file of the program folder: two materials.
    std::string saved = prog_dir;
    ASSERT_TRUE(set_programdir_to(test_tempdir("ss-materials").c_str()));
    std::string file;
    for (int i : {0, 1}) {
        MATREC m;
        default_matrec(&m);
        m.index = (int16_t)i;
        // The second record has index 1 but number 12, so the expected "12" shows that the number
        // is stored and not the place in the file.
        m.number = (int16_t)(i ? 12 : 0);
        snprintf(m.name, sizeof m.name, "%s", i ? "Fill Board" : "Taper Panel");
        unsigned char bytes[MATREC_SIZE];
        encode_matrec(&m, bytes);
        file.append((const char *)bytes, sizeof bytes);
    }
    // The file is the encoded records one after the other, MATREC_SIZE bytes each. prog_dir
    // already ends in a separator, so the name is simply appended.
    std::ofstream(std::string(prog_dir) + "MATERIAL.M80", std::ios::binary) << file;
    Seen m = cell(SSCHOICE_MATERIAL, "12");
    // None comes before the records, so the material in the second record is entry 2. Numbers are
    // right-aligned in three places.
    EXPECT_EQ(m.entries, (std::vector<std::string>{" -1 None", "  0 Taper Panel", " 12 Fill Board"}));
    EXPECT_EQ(m.cursel, 2);
    EXPECT_EQ(edit_text(), "12");
    Seen s = cell(SSCHOICE_MATERIAL, "-1");
    EXPECT_EQ(s.caption, "Material");
    EXPECT_EQ(s.label, "&Material:");
    EXPECT_EQ(s.cursel, 0);
    EXPECT_EQ(edit_text(), "-1") << "None stores -1";
    // With nothing picked, entry 0 is taken, which is None, and its -1 goes into all three lines.
    Seen c = column(SSCHOICE_MATERIAL);
    EXPECT_EQ(c.caption, "Column Change");
    EXPECT_EQ(column_texts(SSCHOICE_MATERIAL), std::vector<std::string>(3, "-1"));
    snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
}

TEST_F(SSChoice, LetterSchemeListWithInformationLines)
{
    struct Info {
        static int fn(HWND dlg, int, void *ctx)
        {
            auto *v = (std::vector<int> *)ctx;
            // One flag for each information line, then one for the caption, which makes the four
            // ones expected below.
            for (int id : {SSC_INFO1, SSC_INFO2, SSC_INFO3}) v->push_back(pl_get_dlg_item(dlg, id) != nullptr);
            char buf[64];
            pl_get_window_text(dlg, buf, sizeof buf);
            v->push_back(strcmp(buf, "Letter Scheme") == 0);
            td_dlg_press(dlg, SSC_OK);
            return 0;
        }
    };
    std::vector<int> seen;
    d->editline = 1;
    d->editcol = SSCHOICE_LETTERSCHEME;
    pl_set_window_text(edit(), "kept");
    td_dialog_queue_answer("SSSpecialSortDlg", Info::fn, &seen);
    pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1}));
    // No scheme to choose: OK chooses nothing.
    EXPECT_EQ(edit_text(), "kept");
}

TEST_F(SSChoice, FontKindUsesTheFontChooser)
{
    // The name is matched without regard to case, but OK stores it as the list spells it: "courier
    // new" becomes "Courier New".
    Seen s = cell(SSCHOICE_FONT, "courier new");
    EXPECT_EQ(s.caption, "Font Name");
    std::vector<std::string> faces;
    for (const FONTNODE *n = font_list; n; n = n->next) faces.push_back(n->name);
    // Both lists are sorted the same way before they are compared, so the test asks for the same
    // faces but not for a certain order in the dialog.
    std::sort(faces.begin(), faces.end(), [](const std::string &a, const std::string &b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    std::vector<std::string> shown = s.entries;
    std::sort(shown.begin(), shown.end(), [](const std::string &a, const std::string &b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    EXPECT_EQ(shown, faces);
    EXPECT_EQ(edit_text(), "Courier New");
    // No face is picked and the cells hold no font name, and still the result is Courier New. The
    // cut to "Cou" further down relies on this preselection.
    Seen c = column(SSCHOICE_FONT);
    EXPECT_EQ(c.caption, "Column Change");
    EXPECT_EQ(column_texts(SSCHOICE_FONT), std::vector<std::string>(3, "Courier New"));
}

TEST_F(SSChoice, NormalDialogForFreeTextColumns)
{
    d->cols[0].uppercase = 1;
    // Only the limit is lowered. The cells keep their room for 40 characters, so this is harmless
    // without narrow.
    d->cols[0].maxchars = 6;
    snprintf(d->cols[0].units, sizeof d->cols[0].units, "in");
    Seen t;
    t.typed = "ab";
    Seen s = column(0, -1, true, t);
    EXPECT_EQ(s.caption, "Column Change");
    EXPECT_EQ(s.label, "&Title:");
    EXPECT_EQ(s.units, "in");
    // The dialog opens empty and does not offer the text of any cell.
    EXPECT_EQ(s.edittext, "");
    EXPECT_EQ(s.limit, 6);
    EXPECT_TRUE(s.upper);
    EXPECT_TRUE(s.focused);
    EXPECT_EQ(column_texts(0), std::vector<std::string>(3, "AB"));
    // An empty text empties the column.
    column(0);
    EXPECT_EQ(column_texts(0), std::vector<std::string>(3, ""));
    d->cols[0].uppercase = 0;
    Seen lower;
    lower.typed = "ab";
    // The upper-case style is taken from the column each time the dialog opens, so clearing the
    // flag shows at once.
    EXPECT_FALSE(column(0, -1, true, lower).upper);
}

TEST_F(SSChoice, LongResultsAreCutInEveryLine)
{
    // A pasted text past the limit, a face longer than the column, and
    // a code into a one-letter column: the neighbours stay intact.
    narrow(0, 4);
    Seen paste;
    paste.settext = "ABCDEFGHIJKLMNOP";
    column(0, -1, true, paste);
    EXPECT_EQ(column_texts(0), std::vector<std::string>(3, "ABCD"));
    narrow(SSCHOICE_FONT, 3);
    column(SSCHOICE_FONT);
    EXPECT_EQ(column_texts(SSCHOICE_FONT), std::vector<std::string>(3, "Cou"));
    // Entry 0 is None, whose code "-1" is one character too long here, so only "-" is stored.
    narrow(SSCHOICE_MATERIAL, 1);
    column(SSCHOICE_MATERIAL);
    EXPECT_EQ(column_texts(SSCHOICE_MATERIAL), std::vector<std::string>(3, "-"));
    // Columns 2, 20 and 22 were not changed, so they must still hold their set-up texts such as
    // "0.2".
    for (int l = 0; l < 3; l++)
        for (int c : {2, 20, 22}) EXPECT_EQ(std::string(d->cells[l][c]), std::to_string(l) + "." + std::to_string(c));
}

TEST_F(SSChoice, CancelLeavesCellAndColumn)
{
    for (int kind : {0, 1, 2, 5, 21}) {
        SCOPED_TRACE(kind);
        auto before = column_texts(kind);
        column(kind, -1, false);
        EXPECT_EQ(column_texts(kind), before);
        // A free-text cell has no choice dialog, so cell would fail here while waiting for one in
        // the log.
        if (kind == 0) continue;
        // For kind 5 the selection is moved to "No" before Cancel, so a dialog that stored it
        // anyway would leave "N" in place of "start".
        cell(kind, "start", kind == 5 ? 1 : -1, false);
        EXPECT_EQ(edit_text(), "start");
    }
}

TEST_F(SSChoice, ReadOnlyAndFreeTextOpenNothing)
{
    // Four attempts follow, and none may open a dialog: Column Change on a read-only column, a
    // choice in a read-only cell, one in a free-text cell, and one with no line edited.
    d->cols[5].readonly = 1;
    td_dialog_clear();
    d->pressedcol = 5;
    ss_columnchange(ctl, d);
    d->pressedcol = -1;
    d->editline = 1;
    d->editcol = 5;
    pl_set_window_text(edit(), "N");
    pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
    d->editcol = 0;
    pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
    // Column 3 does have a list, so only the missing edited line can keep the dialog shut.
    d->editline = -1;
    d->editcol = 3;
    pl_send_message(ctl, WM_SSCHOOSE, 0, 0);
    EXPECT_TRUE(td_dialog_log().empty());
    EXPECT_EQ(column_texts(5), (std::vector<std::string>{"0.5", "1.5", "2.5"}));
    EXPECT_EQ(edit_text(), "N");
}

// The way a user gets there: F2 or the right button in the edit box, and
// a click on a header, which shows pressed while its dialog is open.
TEST_F(SSChoice, KeysAndClicksOpenTheDialogs)
{
    int lh = d->lineheight;
    int col = 5;
    // Column 5 scrolled into view by a click on its cell.
    d->firstcol = col;
    pl_send_message(ctl, WM_SSMOVE, MAKEWPARAM(SSMOVE_FIRSTCOL, col), 0);
    // The left edge depends on firstcol, so it is taken after the scrolling.
    int x = ss_colleft(d, col) + 5;
    td_click(ctl, x, 2 * (lh - 1) - 1 + 5);
    td_run_until_idle();
    ASSERT_EQ(d->editline, 1);
    ASSERT_EQ(d->editcol, col);
    // The answer is queued before the key is sent. It points to this local, which
    // td_run_until_idle fills before the checks read it.
    Seen f2;
    f2.owner = owner;
    f2.pick = 1;
    td_dialog_queue_answer("SSSpecialDlg", look, &f2);
    td_key(VK_F2);
    td_run_until_idle();
    EXPECT_EQ(f2.caption, "Use Half Panels");
    EXPECT_EQ(edit_text(), "N");
    // The cell was never committed and still reads "1.5", which would preselect entry 0. Entry 1
    // can only come from the "N" in the edit box.
    Seen right;
    right.owner = owner;
    td_dialog_queue_answer("SSSpecialDlg", look, &right);
    td_right_click(edit(), 3, 3);
    td_run_until_idle();
    EXPECT_EQ(right.cursel, 1) << "the edit box text preselected";
    EXPECT_EQ(edit_text(), "N");
    Seen header;
    header.owner = owner;
    header.d = d;
    td_dialog_queue_answer("SSSpecialDlg", look, &header);
    // The same x, but 5 pixels from the top, which is the header band.
    td_click(ctl, x, 5);
    td_run_until_idle();
    EXPECT_EQ(header.caption, "Column Change");
    EXPECT_EQ(header.pressedcol, col) << "pressed while open";
    EXPECT_EQ(d->pressedcol, -1);
    // Nothing was picked, so "Yes" goes into all lines and also replaces the "N" chosen before.
    EXPECT_EQ(column_texts(col), std::vector<std::string>(3, "Y"));
}

}  // namespace
