// The Section Summary sheet on small projects: its lines and pages, every
// column shown and read back, the resets and their warnings, the write-back
// and the print options.
#include <cctype>
#include <cstdlib>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/secsummsheet.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/messagebox.h"
#include "platform/propsheet.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "platform/message.h"
#include "services/messages.h"
#include "services/settings.h"
#include "services/ssdata.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/worldmap.h"

namespace {

// Holds the work a test wants done while the sheet is open. answer_sheet calls it, and TearDown
// empties it because the stored lambdas capture locals of the test body by reference.
std::function<void(HWND)> on_sheet;
// Tab titles of the sheet answered last; each answer_sheet call replaces them.
std::vector<std::string> titles;
// Button that answer_sheet presses once the callback has run. With 0 it presses nothing, so the
// callback itself must end the sheet, as the Print, Enter and Escape tests do.
int pressed = IDOK;

// Called by the dialog driver with the open sheet. The titles are read and the callback runs
// before the press, since the press ends the sheet they work on.
int answer_sheet(HWND sheet, int, void *)
{
    titles = td_sheet_titles(sheet);
    if (on_sheet) on_sheet(sheet);
    if (pressed) td_dlg_press(sheet, pressed);
    return 0;
}

// Call this before secsumm_fn, which is modal and gets its answer from inside the call. There is
// one callback and one button for the whole file, so queueing a second sheet before the first has
// been answered would change the first one's answer too.
void queue_sheet(int press, std::function<void(HWND)> fn = nullptr)
{
    pressed = press;
    on_sheet = std::move(fn);
    td_dialog_queue_answer("Section Summary", answer_sheet);
}

// Copies one column's texts, one string per line from the top. A page without data gives an empty
// vector, so a comparison fails cleanly instead of reading through a null pointer.
std::vector<std::string> column(int page, int col)
{
    std::vector<std::string> out;
    SSDATA *d = secsumm_pagedata[page];
    for (int i = 0; d && i < d->nlines; i++) out.push_back(d->cells[i][col]);
    return out;
}

// Writes into the cell buffer itself, past the grid's own editing, so a test can also place text
// such as "X" in a letter column. The text is cut to the column's maxchars, with one more byte for
// the terminator: with maxchars 6, "123.45678" would be stored as "123.45". The page must already
// have data, as there is no null test here.
void set_cell(int page, int line, int col, const char *text)
{
    SSDATA *d = secsumm_pagedata[page];
    snprintf(d->cells[line][col], (size_t)d->cols[col].maxchars + 1, "%s", text);
}

// Looking columns up by title keeps the tests independent of column positions. An unknown title
// records a failure and falls back to column 0, so the caller still gets a valid index and the
// test runs on.
int col_of(int page, const char *title)
{
    SSDATA *d = secsumm_pagedata[page];
    for (int c = 0; c < d->ncols; c++)
        if (strcmp(d->cols[c].title, title) == 0) return c;
    ADD_FAILURE() << title;
    return 0;
}

// Texts of the message boxes in the order of the log. The log grows until td_msgbox_clear, so a
// test that expects exact messages clears it after its own preparations.
std::vector<std::string> messages()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &b : td_msgbox_log()) out.push_back(b.text);
    return out;
}

// Reads a record back from the open project. EXPECT is used because the ASSERT macros can only
// return from void functions; after a failed read the caller still gets a record that started out
// zeroed.
INFREC record_of(int index)
{
    INFREC r{};
    EXPECT_EQ(i_get_rec(index, &r), INFREC_SIZE);
    return r;
}

// Encodes the record before comparing, so struct padding cannot make equal records differ, and a
// float that changed in its last bit still shows up as a difference.
std::string bytes_of(const INFREC &r)
{
    unsigned char b[INFREC_SIZE];
    infrec_encode(&r, b);
    return std::string((const char *)b, INFREC_SIZE);
}

// Pages filled straight from a working list of the given records, without
// the sheet, so that the appliers can be run on edited cells.
struct Pages {
    // Nodes by line number: nodes[0] is the record behind row 0 of every page. The pointers are
    // borrowed from the global list and dangle once the destructor has freed it.
    std::vector<SECSUMM_LIST *> nodes;
    // Takes over the global list and page data, so two Pages must not be alive at once: the second
    // would overwrite the list head and the page pointers of the first.
    explicit Pages(const std::vector<INFREC> &recs)
    {
        // Points at the link to be filled next, first the list head and then each node's next
        // field, so the nodes keep the order of recs without a special case for the first one.
        SECSUMM_LIST **at = &secsumm_inflist;
        for (const INFREC &r : recs) {
            SECSUMM_LIST *n = new SECSUMM_LIST{};
            // Gives each line a name of its own: S0, S1 and so on.
            snprintf(n->sect.name, sizeof n->sect.name, "S%zu", nodes.size());
            n->sect.kind = SECT_REGULAR;
            n->inf = r;
            *at = n;
            at = &n->next;
            nodes.push_back(n);
        }
        // The pages need their data blocks before the four fillers below write columns and cells
        // into them.
        for (int k = 0; k < SECSUMM_NPAGES; k++) secsumm_pagedata[k] = new_ssdata();
        fill_secsumm_section();
        fill_secsumm_lowarea();
        fill_secsumm_crickets();
        fill_secsumm_layers();
    }
    // Applies the pages in tab order. The order of the warnings depends on it: section messages
    // come before cricket messages.
    void apply()
    {
        apply_secsumm_section();
        apply_secsumm_lowarea();
        apply_secsumm_crickets();
        apply_secsumm_layers();
    }
    ~Pages()
    {
        // The loop takes each pointer by reference so that the global itself becomes null;
        // otherwise column() would read freed data instead of returning an empty vector.
        for (SSDATA *&d : secsumm_pagedata) {
            free_ssdata(d);
            d = nullptr;
        }
        free_secsumm_inflist();
    }
};

// The type letter of the root as this store creates it.
std::string root_type()
{
    SECREC r;
    s_first_rec(&r);
    // A kind that is neither regular nor void gives "I".
    return r.kind == SECT_REGULAR ? "R" : r.kind == SECT_VOID ? "V" : "I";
}

INFREC defaults()
{
    INFREC r;
    infrec_default(&r);
    return r;
}

// Opens a new project for each test and resets the globals that the command reads or leaves
// changed, so that the tests do not depend on their order.
class SecSumm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project is named after the running test, which keeps the tests' files apart. The
        // trailing slash lets a test append a file name directly.
        proj = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
        // With 0 the root line is named "PROJECT", with 1 it carries the project's name. The tests
        // start from 0.
        refer_mainsection = 0;
        td_dialog_clear();
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // The test body has returned by now, so the locals captured by the callback no longer
        // exist.
        on_sheet = nullptr;
        sectfix_closeproject();
        refer_mainsection = 0;
        // The print options are global and outlast the sheet. The print test switches most of them
        // off, which would break the test that expects them all set at the start.
        for (int &o : secsumm_printopts) o = 1;
    }
    std::string proj;
};

}  // namespace

TEST_F(SecSumm, LinesInNameOrderWithTheRootFirst)
{
    // The sections are added out of order and in mixed case. A plain byte comparison would sort
    // them A, C, b; the expected order A, b, C needs one that ignores case.
    sectfix_addsection("b", '0', {{0, 0}, {10, 0}, {10, 10}});
    sectfix_addsection("A", '0', {{100, 0}, {110, 0}, {110, 10}});
    sectfix_addsection("C", '0', {{200, 0}, {210, 0}, {210, 10}});
    sectfix_enter("FILE00");
    // Snapshot of both files, taken after the sections are stored; leaving with Cancel must not
    // alter a byte of either.
    std::string inf = read_file_bytes(proj + "FILE00.I80"), sec = read_file_bytes(proj + "FILE00.S80");
    std::vector<std::string> names, types;
    // The callback runs inside secsumm_fn, so the columns are copied to locals there and checked
    // once the command has returned.
    queue_sheet(IDCANCEL, [&](HWND) {
        names = column(0, 0);
        types = column(0, 1);
    });
    EXPECT_EQ(secsumm_fn(nullptr), 0);
    EXPECT_EQ(titles, (std::vector<std::string>{"          Section          ", "          Low/High Area          ",
                                                 "          Crickets          ", "          Layers          "}));
    EXPECT_EQ(names, (std::vector<std::string>{"PROJECT", "A", "b", "C"}));
    // The root's letter comes from its stored record, while the three added sections must all be
    // regular.
    EXPECT_EQ(types, (std::vector<std::string>{root_type(), "R", "R", "R"}));
    EXPECT_EQ(read_file_bytes(proj + "FILE00.I80"), inf);
    EXPECT_EQ(read_file_bytes(proj + "FILE00.S80"), sec);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SecSumm, RootOnlyProjectShowsOneLine)
{
    // Runs the sheet once for each setting of refer_mainsection, since it changes the name shown
    // for the root but not its type.
    for (int refer : {0, 1}) {
        refer_mainsection = refer;
        std::vector<std::string> names, types;
        queue_sheet(IDCANCEL, [&](HWND) {
            names = column(0, 0);
            types = column(0, 1);
        });
        secsumm_fn(nullptr);
        // The name cell holds at most 20 characters, so a 25-character project name would appear
        // as its first 20.
        std::string want = refer ? std::string(proj_name).substr(0, 20) : "PROJECT";
        EXPECT_EQ(names, std::vector<std::string>{want});
        EXPECT_EQ(types, std::vector<std::string>{root_type()});
    }
}

// Fills the pages from one record with distinctive values, checks the texts shown, then applies
// the untouched cells. The record must come back byte for byte, so showing a value and reading it
// back have to be exact inverses here.
TEST(SecSummColumns, EveryColumnReadsBackToTheSameBytes)
{
    td_msgbox_clear();  // a test run before may have left its warnings
    INFREC r = defaults();
    r.tap_thick = 2.5f;
    r.tap_mat = 12;
    snprintf(r.tap_ltr, sizeof r.tap_ltr, "SCHEME1");
    // Packs to 0xE9: bit 0 shows One/Two as "2", the value 4 in bits 1 to 3 is "B", 0x20 is Use
    // Half "Y", and the value 3 in bits 6 and 7 is Reuse "Q".
    r.tap_opts = 0x01 | (4 << 1) | 0x20 | (3 << 6);
    r.fill_mat = -5;
    r.fill_wid = 2;
    r.fill_len = 8;
    r.max_fill = 0.25f;
    // Packs to 0xB9: bit 0 is Optimize "Y", the value 2 in bits 2 and 3 is Fill Reuse "H", and
    // 0x80 makes Mit Prc show "N". The 0x30 bits have to come through the round trip unchanged.
    r.fill_opts = 0x01 | (2 << 2) | 0x80 | 0x30;
    r.crik_thick = 0.5f;
    r.crik_mat = 999;
    snprintf(r.crik_ltr, sizeof r.crik_ltr, "CRIK");
    // Packs to 0x1E: the value 2 in bits 0 and 1 is "H", 0x04 is Use Half "Y", and the value 3 in
    // bits 3 and 4 is Stacking "Q".
    r.crik_opts = 2 | 0x04 | (3 << 3);
    r.crfill_mat = 3;
    r.crfill_wid = 3;
    r.crfill_len = 6;
    r.crmax_fill = 1.5f;
    // Packs to 0x0D. The value 3 in bits 2 and 3 is "Q" in the cricket page's Fill Reuse column.
    r.crfill_opts = 0x01 | (3 << 2);
    r.edge_wid = 12;
    r.edge_len = 2;
    r.edge_mat = 7;
    r.area_depth = 0.75f;
    r.area_mat = 4;
    r.area_wid = 2;
    r.area_len = 4;
    r.area_maxfill = 3;
    r.area_opts = 0;
    INFLAYER *layers[3] = {&r.base, &r.ovly, &r.thml};
    // Gives each layer its own thickness and material, 1 and 20, 2 and 21, 3 and 22, so mixed-up
    // layers would show. Base and thermal get 0x01, the optimize bit; the overlay gets 0x02, which
    // makes its Area column read "N" because a set bit means no there.
    for (int i = 0; i < 3; i++) *layers[i] = INFLAYER{1.0f + (float)i, (int16_t)(20 + i), 2, 8, 3, (uint8_t)(i & 1 ? 0x02 : 0x01)};
    r.slope = 0.125f;
    // The second line holds defaults and must still hold them after apply, which shows that values
    // do not leak from one line to the next.
    Pages p({r, defaults()});
    EXPECT_EQ(secsumm_pagedata[0]->ncols, 17);
    EXPECT_EQ(secsumm_pagedata[1]->ncols, 8);
    EXPECT_EQ(secsumm_pagedata[2]->ncols, 17);
    EXPECT_EQ(secsumm_pagedata[3]->ncols, 23);
    struct Cell {
        int page;
        const char *title;
        const char *text;
    };
    const Cell cells[] = {{0, "Tap Thick", "2.5"}, {0, "Tap Mat", "12"},     {0, "Tap Ltr", "SCHEME1"},
                          {0, "Val Des", "B"},     {0, "Reuse", "Q"},        {0, "Use Half", "Y"},
                          {0, "Mit Prc", "N"},     {0, "One/Two", "2"},      {0, "Fill Mat", "-5"},
                          {0, "Max Fill", "0.25"}, {0, "Optimize", "Y"},     {0, "Fill Reuse", "H"},
                          {0, "Slope", "0.125"},   {1, "Depth", "0.75"},     {1, "Optimize", "N"},
                          {2, "Crik Reuse", "H"},  {2, "Use Half", "Y"},     {2, "Stacking", "Q"},
                          {2, "Fill Reuse", "Q"},  {2, "Crik Mat", "999"},   {3, "Base Area", "Y"},
                          {3, "Ovly Area", "N"},   {3, "Optz Ovly", "N"},    {3, "Max Thml", "3"}};
    for (const Cell &c : cells) EXPECT_EQ(column(c.page, col_of(c.page, c.title))[0], c.text) << c.title;
    // No cell was edited, so applying must neither warn nor change a record.
    p.apply();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(bytes_of(p.nodes[0]->inf), bytes_of(r));
    EXPECT_EQ(bytes_of(p.nodes[1]->inf), bytes_of(defaults()));
}

// Every letter of every coded field, typed in either case, gives its value.
TEST(SecSummColumns, LettersInEitherCase)
{
    // One coded field. The position of a letter in the string is the number it must store, and
    // value extracts that number from the record.
    struct Letter {
        int page;
        const char *title;
        const char *letters;
        std::function<int(const INFREC &)> value;
    };
    // The letter orders differ between fields: "A" is 1 under Reuse (NAHQ) but 0 under Fill Reuse
    // (ANHQ). The Area columns run "YN" because their bit is set for no.
    const Letter fields[] = {
        {0, "Val Des", "CMLGB", [](const INFREC &r) { return (r.tap_opts >> 1) & 7; }},
        {0, "Reuse", "NAHQ", [](const INFREC &r) { return r.tap_opts >> 6; }},
        {0, "Use Half", "NY", [](const INFREC &r) { return (r.tap_opts >> 5) & 1; }},
        {0, "One/Two", "12", [](const INFREC &r) { return r.tap_opts & 1; }},
        {0, "Optimize", "NY", [](const INFREC &r) { return r.fill_opts & 1; }},
        {0, "Fill Reuse", "ANHQ", [](const INFREC &r) { return (r.fill_opts >> 2) & 3; }},
        {1, "Optimize", "NY", [](const INFREC &r) { return r.area_opts & 1; }},
        {2, "Crik Reuse", "NAHQ", [](const INFREC &r) { return r.crik_opts & 3; }},
        {2, "Use Half", "NY", [](const INFREC &r) { return (r.crik_opts >> 2) & 1; }},
        {2, "Stacking", "NDTQ", [](const INFREC &r) { return (r.crik_opts >> 3) & 3; }},
        {2, "Fill Reuse", "ANHQ", [](const INFREC &r) { return (r.crfill_opts >> 2) & 3; }},
        {2, "Cr Optz", "NY", [](const INFREC &r) { return r.crfill_opts & 1; }},
        {3, "Optz Base", "NY", [](const INFREC &r) { return r.base.opts & 1; }},
        {3, "Ovly Area", "YN", [](const INFREC &r) { return (r.ovly.opts >> 1) & 1; }},
        {3, "Thml Area", "YN", [](const INFREC &r) { return (r.thml.opts >> 1) & 1; }},
    };
    for (const Letter &f : fields)
        for (int v = 0; f.letters[v]; v++)
            for (bool lower : {false, true}) {
                // A fresh default record for each letter, so a value left by the letter before
                // cannot pass for this one.
                Pages p({defaults()});
                // tolower leaves digits alone, so the One/Two column is simply tried twice with
                // the same text.
                char text[2] = {lower ? (char)tolower(f.letters[v]) : f.letters[v], 0};
                set_cell(f.page, 0, col_of(f.page, f.title), text);
                // Cleared right before apply, so a message found afterwards belongs to this
                // letter.
                td_msgbox_clear();
                p.apply();
                EXPECT_EQ(f.value(p.nodes[0]->inf), v) << f.title << " " << text;
                EXPECT_TRUE(messages().empty()) << f.title << " " << text;
            }
}

// One cell drives two bits in different fields. N sets 0x80 in fill_opts and clears 0x10 in
// tap_opts, M does the reverse, and A clears both.
TEST(SecSummColumns, MitrePricingSetsBothFields)
{
    struct Case {
        const char *text;
        uint8_t tap, fill;
    };
    const Case cases[] = {{"N", 0x00, 0x80}, {"n", 0x00, 0x80}, {"M", 0x10, 0x00}, {"m", 0x10, 0x00}, {"A", 0, 0}};
    for (const Case &c : cases) {
        INFREC r = defaults();
        // Each case starts with 0x10 set. Together with 0x80 in fill_opts the cell still shows
        // "N", so 0x80 takes precedence in the display.
        r.tap_opts = 0x10;
        // Shown "N", or "M" where "N" is typed, so that the cell changes.
        r.fill_opts = (strcmp(c.text, "N") == 0 ? 0x00 : 0x80) | 0x70 | 0x02;
        Pages p({r});
        set_cell(0, 0, col_of(0, "Mit Prc"), c.text);
        p.apply();
        // The full fill_opts expected after this is 0x80 | 0x70 | 0x02 = 0xF2 for N, and 0x72 for
        // M and A.
        EXPECT_EQ(p.nodes[0]->inf.tap_opts & 0x10, c.tap) << c.text;
        // The Optimize cell untouched keeps its bits; 0x10-0x40 stay.
        EXPECT_EQ(p.nodes[0]->inf.fill_opts, c.fill | 0x70 | 0x02) << c.text;
    }
}

TEST(SecSummColumns, ResetsWarnOncePerKindInOrder)
{
    // This setting outlives the test, so the last line puts it back to 0.
    td_msgbox_autoanswer(1);
    Pages p({defaults(), defaults()});
    td_msgbox_clear();
    // Both lines get the same bad cells, so a warning given per line instead of per kind would
    // appear twice.
    for (int line : {0, 1}) {
        set_cell(0, line, col_of(0, "Fill Wid"), "0");
        set_cell(0, line, col_of(0, "Slope"), "-1");
        // "X" is none of the letters C, M, L, G, B, so the design falls back to 0, the code of
        // "C".
        set_cell(0, line, col_of(0, "Val Des"), "X");
        set_cell(2, line, col_of(2, "Edge Len"), "0");
    }
    // A negative length is accepted as typed: -2 is stored and brings no warning, unlike the zero
    // widths and lengths above.
    set_cell(0, 0, col_of(0, "Fill Len"), "-2");
    // "N" sets bit 0x02 of the layer's options and "Y" clears it, one on each line.
    set_cell(3, 0, col_of(3, "Base Area"), "N");
    set_cell(3, 1, col_of(3, "Base Area"), "Y");
    p.apply();
    // The order is fixed by the applier, not by the typing: Val Des was typed last on the section
    // page, yet its warning comes first.
    EXPECT_EQ(messages(), (std::vector<std::string>{"WARNING(section): Bad Valley/Hip Design was reset.",
                                                    "WARNING(section): Fill width was 0; has been reset to 4.",
                                                    "WARNING(section): Non-Taper slope was negative; has been reset to 0.",
                                                    "WARNING(crickets): Edge strip length was 0; has been reset to 1."}));
    // Although each warning appeared once, the reset must have reached both lines.
    for (SECSUMM_LIST *n : p.nodes) {
        EXPECT_EQ(n->inf.fill_wid, 4.0f);
        EXPECT_EQ(n->inf.slope, 0.0f);
        EXPECT_EQ((n->inf.tap_opts >> 1) & 7, 0);
        EXPECT_EQ(n->inf.edge_len, 1.0f);
    }
    EXPECT_EQ(p.nodes[0]->inf.fill_len, -2.0f);
    EXPECT_EQ(p.nodes[0]->inf.base.opts & 0x02, 0x02);
    EXPECT_EQ(p.nodes[1]->inf.base.opts & 0x02, 0);
    td_msgbox_autoanswer(0);
}

TEST_F(SecSumm, OkWritesEveryRecordAndFlagsChanges)
{
    SECREC a = sectfix_addsection("A", '0', {{0, 0}, {10, 0}, {10, 10}});
    SECREC b = sectfix_addsection("B", '0', {{100, 0}, {110, 0}, {110, 10}});
    sectfix_enter("FILE00");
    // Clears the changed flag on disk for both sections, so a flag found after the command was set
    // by it. Each record is read first, so only the flag differs when it is written back.
    for (SECREC *s : {&a, &b}) {
        ASSERT_GE(s_get_rec(s->index, s), 0);
        s->flags &= (uint8_t)~SEC_CHANGED;
        ASSERT_GE(s_put_rec(s->index, s), 0);
    }
    INFREC before = record_of(a.infindex);
    queue_sheet(IDOK, [&](HWND sheet) {
        // The Low/High page is brought up before its cell is written, since set_cell needs the
        // page's data. Row 0 is the root, so row 1 is section A.
        td_sheet_select(sheet, 1);
        set_cell(1, 1, col_of(1, "Depth"), "0.5");
    });
    EXPECT_EQ(secsumm_fn(nullptr), 1);
    EXPECT_TRUE(messages().empty());
    INFREC after = record_of(a.infindex);
    EXPECT_EQ(after.area_depth, 0.5f);
    // With the old depth put back, the whole record must match the earlier one; any other field
    // touched by the write-back would show here.
    after.area_depth = before.area_depth;
    EXPECT_EQ(bytes_of(after), bytes_of(before));
    SECREC ra, rb;
    ASSERT_GE(s_get_rec(a.index, &ra), 0);
    ASSERT_GE(s_get_rec(b.index, &rb), 0);
    EXPECT_EQ(ra.flags & SEC_CHANGED, SEC_CHANGED);
    // OK goes through all the sections, but B had no edit and must stay unflagged.
    EXPECT_EQ(rb.flags & SEC_CHANGED, 0);

    // Identical values flag nothing.
    ra.flags &= (uint8_t)~SEC_CHANGED;
    ASSERT_GE(s_put_rec(a.index, &ra), 0);
    queue_sheet(IDOK, [&](HWND sheet) {
        // Page 0 is up when the sheet opens; visiting the others as well brings every page's cells
        // into the write-back.
        for (int k = 1; k < SECSUMM_NPAGES; k++) td_sheet_select(sheet, k);
    });
    EXPECT_EQ(secsumm_fn(nullptr), 1);
    ASSERT_GE(s_get_rec(a.index, &ra), 0);
    EXPECT_EQ(ra.flags & SEC_CHANGED, 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SecSumm, UnreadableRecordIsLeftOut)
{
    SECREC a = sectfix_addsection("A", '0', {{0, 0}, {10, 0}, {10, 10}});
    sectfix_addsection("B", '0', {{100, 0}, {110, 0}, {110, 10}});
    sectfix_enter("FILE00");
    ASSERT_GE(s_get_rec(a.index, &a), 0);
    // Points section A at an info record the small project does not have, so reading it fails when
    // the sheet's list is built.
    a.infindex = 500;
    ASSERT_GE(s_put_rec(a.index, &a), 0);
    std::string inf = read_file_bytes(proj + "FILE00.I80");
    std::vector<std::string> names;
    // Closed with OK rather than Cancel, so the write-back also runs over a list that lacks
    // section A.
    queue_sheet(IDOK, [&](HWND) { names = column(0, 0); });
    td_msgbox_clear();
    EXPECT_EQ(secsumm_fn(nullptr), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"PROJECT", "B"}));
    std::vector<std::string> m = messages();
    // back() on an empty vector is undefined, so the test has to stop here if no message came.
    ASSERT_FALSE(m.empty());
    EXPECT_NE(m.back().find("ERROR(init_secsumm_inflist):"), std::string::npos);
    EXPECT_NE(m.back().find("section A"), std::string::npos);
    // With no cell edited, OK must leave the info file as it was even though one section was
    // skipped.
    EXPECT_EQ(read_file_bytes(proj + "FILE00.I80"), inf);
}

TEST_F(SecSumm, PrintOptionsStartSetAndPersist)
{
    std::vector<int> seen;
    // The lambda captures nothing, so it converts to the plain function pointer the queue takes;
    // its results travel through ctx instead.
    auto answer_po = [](HWND dlg, int, void *ctx) {
        auto *out = (std::vector<int> *)ctx;
        out->clear();
        // 100 and 101 are the radio pair, 200 to 207 the check boxes for the tables.
        for (int id : {100, 101, 200, 201, 202, 203, 204, 205, 206, 207})
            out->push_back((int)pl_is_dlg_button_checked(dlg, id));
        // Changes one radio and one check box before leaving with button 103, so there is
        // something for Cancel to discard.
        pl_check_radio_button(dlg, 100, 101, 101);
        pl_check_dlg_button(dlg, 206, BST_UNCHECKED);
        td_dlg_press(dlg, 103);
        return 0;
    };
    // Queued before the sheet although it opens from within it; answers are matched by dialog
    // name, not by the order of queueing.
    td_dialog_queue_answer("SecSummPODlg", answer_po, &seen);
    queue_sheet(IDCANCEL, [&](HWND sheet) { td_dlg_press(td_sheet_page(sheet), 100); });
    EXPECT_EQ(secsumm_fn(nullptr), 0);
    // At the start the first radio button is chosen and all eight tables are checked.
    EXPECT_EQ(seen, (std::vector<int>{1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(secsumm_printopts[0], 1);  // Cancel kept them
}

// The command greys the tool windows around the sheet; the print options
// dialog on top of it leaves them greyed when it closes.
TEST_F(SecSumm, PrintOptionsLeaveTheToolWindowsGreyed)
{
    HWND was = hwnd_worldmap;
    // A plain popup window serves as the world map, because the test needs a real window whose
    // enabled state it can read.
    hwnd_worldmap = pl_create_window(0, "STATIC", "Map", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hwnd_worldmap);
    td_dialog_queue_answer("SecSummPODlg", [](HWND dlg, int, void *) {
        td_dlg_press(dlg, 103);
        return 0;
    });
    // -1 is neither of the expected states, so a callback that never ran fails the checks.
    int during = -1, after = -1;
    queue_sheet(IDCANCEL, [&](HWND sheet) {
        during = pl_is_window_enabled(hwnd_worldmap);
        td_dlg_press(td_sheet_page(sheet), 100);
        after = pl_is_window_enabled(hwnd_worldmap);
    });
    // secsumm_fn is called directly here, so the test itself does the greying that surrounds the
    // command.
    enable_toolwindows(0);
    EXPECT_EQ(secsumm_fn(nullptr), 0);
    enable_toolwindows(1);
    // The log shows that the options dialog really opened, and after the sheet; without this check
    // the states below would prove little.
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"Section Summary", "SecSummPODlg"}));
    EXPECT_EQ(during, 0);
    EXPECT_EQ(after, 0);
    pl_destroy_window(hwnd_worldmap);
    hwnd_worldmap = was;
}

namespace {

// Turns the printed document into text. A missing document gives an empty string, and the file is
// deleted after reading so that a later call cannot pick up an old print.
std::string pdf_text(const std::string &home)
{
    std::string pdf = home + "/Planora Document.pdf";
    if (access(pdf.c_str(), F_OK) != 0) return "";
    // The path is quoted because the file name contains a space, and "-" sends the text to
    // standard output, where the pipe reads it.
    FILE *p = popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r");
    std::string out;
    char buf[4096];
    size_t n;
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (p) pclose(p);
    unlink(pdf.c_str());
    return out;
}

}  // namespace

// Print: the options chosen, the sheet applied like OK, then the report.
TEST_F(SecSumm, PrintAppliesTheSheetAndPrintsTheChosenTables)
{
    // The skip comes before HOME and the printer are changed, since it returns at once and would
    // leave them changed for later tests.
    if (std::system("command -v pdftotext >/dev/null") != 0) GTEST_SKIP() << "skipped: needs poppler-utils";
    std::string oldhome = getenv("HOME") ? getenv("HOME") : "";
    std::string home = test_tempdir("secsumm-print");
    // The document is written under HOME, so a temporary directory keeps the print away from the
    // user's files and tells pdf_text where to look.
    setenv("HOME", home.c_str(), 1);
    char oldprinter[260];
    // The global printer setting is copied here and put back at the end of the test.
    snprintf(oldprinter, sizeof oldprinter, "%s", report_printer);
    snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
    SECREC root;
    s_first_rec(&root);
    auto answer_po = [](HWND dlg, int, void *) {
        // Unchecks seven of the eight tables and leaves 207, the thermal layer.
        for (int id : {200, 201, 204, 202, 203, 205, 206}) pl_check_dlg_button(dlg, id, BST_UNCHECKED);
        td_dlg_press(dlg, 102);
        return 0;
    };
    td_dialog_queue_answer("SecSummPODlg", answer_po);
    // No button is pressed for the sheet: choosing Print in the options dialog applies and closes
    // it, and the command returns 1 as it does after OK.
    queue_sheet(0, [&](HWND sheet) {
        set_cell(0, 0, col_of(0, "Tap Thick"), "3");
        td_dlg_press(td_sheet_page(sheet), 100);
    });
    EXPECT_EQ(secsumm_fn(nullptr), 1);
    EXPECT_EQ(record_of(root.infindex).tap_thick, 3.0f);
    // Check box ids map to the options by subtracting 199: box 207 is entry 8 and box 206 entry 7.
    // Entry 0 belongs to the radio pair.
    EXPECT_EQ(secsumm_printopts[8], 1);
    EXPECT_EQ(secsumm_printopts[7], 0);
    std::string text = pdf_text(home);
    // The opening bracket is part of the search text, so the words appearing elsewhere in the
    // report do not count as a table heading.
    for (const char *title : {"SECTION TAPER", "SECTION FILL", "LOW/HIGH AREA", "CRICKET", "BASE LAYER",
                              "OVERLAY LAYER"})
        EXPECT_EQ(text.find(std::string("[") + title), std::string::npos) << title;
    EXPECT_NE(text.find("[THERMAL LAYER]"), std::string::npos) << text;
    // The options hold for the next Section Summary.
    std::vector<int> seen;
    td_dialog_queue_answer(
        "SecSummPODlg",
        [](HWND dlg, int, void *ctx) {
            auto *out = (std::vector<int> *)ctx;
            for (int id : {200, 206, 207}) out->push_back((int)pl_is_dlg_button_checked(dlg, id));
            td_dlg_press(dlg, 103);
            return 0;
        },
        &seen);
    queue_sheet(IDCANCEL, [&](HWND sheet) { td_dlg_press(td_sheet_page(sheet), 100); });
    secsumm_fn(nullptr);
    // Boxes 200 and 206 come up unchecked and 207 checked, as the earlier print left them.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
    snprintf(report_printer, sizeof report_printer, "%s", oldprinter);
    setenv("HOME", oldhome.c_str(), 1);
}

// Enter in a grid is OK and Escape Cancel.
TEST_F(SecSumm, EnterAndEscapeInTheGrid)
{
    SECREC root;
    s_first_rec(&root);
    std::string inf = read_file_bytes(proj + "FILE00.I80"), sec = read_file_bytes(proj + "FILE00.S80");
    // With 0 as the button, the message sent to the page is the only thing that can end the sheet.
    // The edit comes first, so Escape has a change to throw away.
    queue_sheet(0, [&](HWND sheet) {
        set_cell(0, 0, col_of(0, "Slope"), "2");
        pl_send_message(td_sheet_page(sheet), WM_SSESCAPE, 0, 0);
    });
    EXPECT_EQ(secsumm_fn(nullptr), 0);
    EXPECT_EQ(read_file_bytes(proj + "FILE00.I80"), inf);
    EXPECT_EQ(read_file_bytes(proj + "FILE00.S80"), sec);
    queue_sheet(0, [&](HWND sheet) {
        set_cell(0, 0, col_of(0, "Slope"), "2");
        pl_send_message(td_sheet_page(sheet), WM_SSENTER, 0, 0);
    });
    EXPECT_EQ(secsumm_fn(nullptr), 1);
    // The same edit that Escape dropped is stored when the grid reports Enter.
    EXPECT_EQ(record_of(root.infindex).slope, 2.0f);
}

// The whole program: values a cell cannot show whole (cut to 6 characters,
// a fill length shown "0", a Valley/Hip value without a letter) survive
// Section Summary opened and closed with OK, and nothing is written; an
// edited cell changes only its own field and flags only its own section.
TEST(SecSummProgram, OkKeepsWhatTheCellsCouldNotShow)
{
    std::string dir = test_tempdir("secsumm-ok");
    std::string proj = dir + "/ROOF1.DIR/";
    SECREC a{}, b{};
    INFREC inf_a{}, inf_b{};
    std::string before_inf, before_sec, after_inf, after_sec;
    std::vector<std::string> texts, shown;
    int chosen = 0, flag_a = -1, flag_b = -1;
    INFREC now_a{}, now_b{};
    // Clears the message log and queues a sheet that visits every page and is closed with OK. edit
    // is captured by value, because the sheet opens after this lambda has returned.
    auto sheet_ok = [](std::function<void(HWND)> edit) {
        td_msgbox_clear();
        queue_sheet(IDOK, [edit](HWND sheet) {
            for (int k = 1; k < SECSUMM_NPAGES; k++) td_sheet_select(sheet, k);
            if (edit) edit(sheet);
        });
    };
    run_plnr(dir, {open_project_step(dir, "ROOF1"),
                   [&] {
                       a = sectfix_addsection("A", '0', {{300, 100}, {100, 100}, {100, 300}});
                       sectfix_enter("FILE00");
                       b = sectfix_addsection("B", '0', {{600, 100}, {400, 100}, {400, 300}});
                       sectfix_enter("FILE00");
                       ASSERT_EQ(i_get_rec(a.infindex, &inf_a), INFREC_SIZE);
                       // Longer than its cell: only "123.45" is visible, so reading the cell back
                       // without care would store 123.45 and lose the rest.
                       inf_a.tap_thick = 123.45678f;
                       inf_a.fill_wid = 12.3456f;
                       inf_a.max_fill = 1234567.0f;
                       inf_a.slope = 99999.9f;
                       inf_a.crik_thick = 3.14159f;
                       inf_a.edge_wid = 0.03125f;
                       // Small enough to be shown as "0", so the stored length must survive a cell
                       // that no longer tells its value.
                       inf_a.fill_len = 0.00004f;
                       // Clears bits 1 to 3 (mask 0x0E) and stores 5 there. The letters C, M, L,
                       // G, B cover 0 to 4, so the cell can show nothing better than "?".
                       inf_a.tap_opts = (uint8_t)((inf_a.tap_opts & ~0x0E) | (5 << 1));
                       ASSERT_EQ(i_put_rec(a.infindex, &inf_a), INFREC_SIZE);
                       ASSERT_EQ(i_get_rec(b.infindex, &inf_b), INFREC_SIZE);
                       inf_b.area_depth = 0.333333f;
                       inf_b.base.thick = 2.718281f;
                       inf_b.ovly.width = 0.00001f;
                       inf_b.tap_opts = (uint8_t)((inf_b.tap_opts & ~0x0E) | (7 << 1));
                       ASSERT_EQ(i_put_rec(b.infindex, &inf_b), INFREC_SIZE);
                       // Starts both sections unflagged, so the flags read in the last step come
                       // from the two sheets.
                       for (SECREC *r : {&a, &b}) {
                           ASSERT_GE(s_get_rec(r->index, r), 0);
                           r->flags &= (uint8_t)~SEC_CHANGED;
                           ASSERT_GE(s_put_rec(r->index, r), 0);
                       }
                       // Taken after all the preparing writes, so a later difference in either
                       // file comes from the sheet.
                       before_inf = read_file_bytes(proj + "FILE00.I80");
                       before_sec = read_file_bytes(proj + "FILE00.S80");
                       // Collects the visible texts of row 1, which is section A.
                       sheet_ok([&](HWND) {
                           for (const char *t : {"Tap Thick", "Fill Wid", "Fill Len", "Max Fill", "Slope", "Val Des"})
                               shown.push_back(column(0, col_of(0, t))[1]);
                       });
                       // No menu item carries it; a command message does.
                       chosen = pl_post_message(hwnd_main, WM_COMMAND, 5400, 0);
                   },
                   [&] {
                       // The command was only posted in the step before, so its effects are read
                       // here, one step later.
                       texts = msgbox_texts();
                       after_inf = read_file_bytes(proj + "FILE00.I80");
                       after_sec = read_file_bytes(proj + "FILE00.S80");
                       // Now one cell of B.
                       sheet_ok([](HWND) { set_cell(0, 2, col_of(0, "Slope"), "2"); });
                       pl_post_message(hwnd_main, WM_COMMAND, 5400, 0);
                   },
                   [&] {
                       now_a = record_of(a.infindex);
                       now_b = record_of(b.infindex);
                       SECREC r;
                       if (s_get_rec(a.index, &r) >= 0) flag_a = r.flags & SEC_CHANGED;
                       if (s_get_rec(b.index, &r) >= 0) flag_b = r.flags & SEC_CHANGED;
                   }});
    EXPECT_NE(chosen, 0);
    // The expected texts are plain cuts, not rounding: 1234567 becomes "123456" and 99999.9
    // becomes "99999." with its point left at the end.
    EXPECT_EQ(shown, (std::vector<std::string>{"123.45", "12.345", "0", "123456", "99999.", "?"}));
    EXPECT_TRUE(texts.empty()) << texts.front();
    EXPECT_EQ(after_inf, before_inf);
    EXPECT_EQ(after_sec, before_sec);
    EXPECT_EQ(bytes_of(now_a), bytes_of(inf_a));
    // The expected record is B's old one with the slope alone replaced, so a shortened value
    // stored from any other cell would show.
    INFREC want_b = inf_b;
    want_b.slope = 2.0f;
    EXPECT_EQ(bytes_of(now_b), bytes_of(want_b));
    EXPECT_EQ(flag_a, 0);
    EXPECT_EQ(flag_b, SEC_CHANGED);
}
