// Reading "MATERIAL.TXT" and the Import Materials dialog: choosing,
// repairing, appending and overwriting.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/materials.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/progdir.h"
#include "tests/estimate/materials_support.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// A valid taper line: code, name, type, slope, real2, real3, bundle, real4. It is accepted only
// below a material of kind T.
const char *const taper_line = "T,A,N,0.1250,4.0000,2.5000,8,0.1250\n";

// The list read from a text; the messages shown while reading.
std::vector<IMPMAT> read_text(const std::string &text, std::vector<std::string> *msgs = nullptr)
{
    // Drops older messages so that msgs holds just those of this reading.
    td_msgbox_clear();
    FILE *f = tmpfile();
    fwrite(text.data(), 1, text.size(), f);
    // Going from writing to reading on one stream needs a reposition, and reading has to start at
    // the first line.
    rewind(f);
    IMPMAT *list = read_importlist(f);
    fclose(f);
    std::vector<IMPMAT> v;
    // Copies the nodes before the list is freed. The next pointers in the copies then point to
    // freed nodes and must not be followed.
    for (IMPMAT *m = list; m; m = m->next) v.push_back(*m);
    free_importlist(&list);
    if (msgs) *msgs = messages();
    return v;
}

}  // namespace

TEST(MatRead, OneLineIntoEightFields)
{
    materials_folder("mat-getline");
    FILE *f = tmpfile();
    std::string longfield(120, 'x');
    // Three lines in one text: one with a carriage return, one with a first and a last field of
    // 120 characters, and one that ends with the file.
    std::string text = "a,b,c,d,e,f,g,h\r\n" + longfield + ",2,3,4,5,6,7," + longfield + "\n" + "last,2,3,4,5,6,7,8";
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
    char field[MATFIELDS][MATFIELD_SIZE];
    int stop = 0;
    // The last argument is the line number, which the error messages quote.
    ASSERT_EQ(importmat_getline(f, field, &stop, 1), 1);
    EXPECT_EQ(stop, 0);
    EXPECT_STREQ(field[0], "a");
    EXPECT_STREQ(field[7], "h");  // no carriage return in the last field
    ASSERT_EQ(importmat_getline(f, field, &stop, 2), 1);
    // Fields are cut to 79 characters. The rest of a long field is skipped and does not spill into
    // the next one.
    EXPECT_EQ(std::string(field[0]), longfield.substr(0, 79));
    EXPECT_EQ(std::string(field[7]), longfield.substr(0, 79));
    ASSERT_EQ(importmat_getline(f, field, &stop, 3), 1);  // the last line needs no line end
    // stop is set although the call returned 1: the line is complete and still has to be used
    // before reading ends.
    EXPECT_EQ(stop, 1);
    EXPECT_STREQ(field[7], "8");
    fclose(f);
    EXPECT_TRUE(messages().empty());
}

TEST(MatRead, LinesThatStopReading)
{
    materials_folder("mat-read");
    // A taper material without entries; the cases add their lines to it.
    const std::string m = "M,Taper One,T,B,1,0,1,0\n";
    // materials is the number of materials kept. Reading ends at the first bad line, but what came
    // before stays: a material, an empty line and the same material again give one, not two. A
    // wrong number of fields is reported by importmat_getline, a wrong code by import_materials. A
    // taper line before any material, or a fill line under a taper material, counts as a wrong
    // code.
    struct Case {
        std::string text;
        size_t materials;
        std::vector<std::string> msgs;
    } cases[] = {
        {m + taper_line, 1, {}},
        {m + "T,A,N,0.1250,4.0000,2.5000,8,0.1250", 1, {}},  // no line end at the end
        {m + taper_line + "\n", 1,  // an empty line is a line, also the last
         {"ERROR(importmat_getline): Line #3 - incorrect number of fields; reading stopped."}},
        {m + "T,A,N,0.125,4,2.5,8\n" + taper_line, 1,
         {"ERROR(importmat_getline): Line #2 - incorrect number of fields; reading stopped."}},
        {m + taper_line + "T,A,N,0.125,4,2.5,8,0,9\n", 1,
         {"ERROR(importmat_getline): Line #3 - incorrect number of fields; reading stopped."}},
        {m + "\n" + m, 1, {"ERROR(importmat_getline): Line #2 - incorrect number of fields; reading stopped."}},
        {std::string(taper_line) + m, 0,
         {"ERROR(import_materials): Line #1 - improper itemize taper code; reading stopped."}},
        {m + "F,0.5,N,2.25,0,6,10,board\n", 1,
         {"ERROR(import_materials): Line #2 - improper itemize fill code; reading stopped."}},
        {m + "X,1,2,3,4,5,6,7\n" + m, 1, {"ERROR(import_materials): Line #2 - unknown code; reading stopped."}},
        {m + "M,Odd,Q,B,1,0,1,0\n", 1,
         {"ERROR(import_materials): Line #2 - unknown taper/fill code; reading stopped."}},
        {"m,lower case,f,s,1,0,1,0\nf,0.5,n,2.25,0,6,10,board\n", 1, {}},
        {"", 0, {}},
    };
    for (const Case &c : cases) {
        // Names the text in a failure message, as the cases share the same checks.
        SCOPED_TRACE(c.text);
        std::vector<std::string> msgs;
        std::vector<IMPMAT> list = read_text(c.text, &msgs);
        EXPECT_EQ(list.size(), c.materials);
        EXPECT_EQ(msgs, c.msgs);
    }
}

TEST(MatRead, FieldsOfMaterialsAndEntries)
{
    materials_folder("mat-fields");
    std::string longname(120, 'n');
    // The same text with both kinds of line end must give the same records. Codes are in lower
    // case and names too long on purpose.
    std::vector<IMPMAT> crlf = read_text("M," + longname + ",t,b,1.5,2.25,3,4.75\r\n" +
                                         "T,PANEL_TOO_LONG,v,0.25,1,2,5,3\r\n" +
                                         "M,Fill,F,s,0,0,2,0\r\nF,1.5,g,2,3,4,5,a description that is long\r\n");
    std::vector<IMPMAT> lf = read_text("M," + longname + ",t,b,1.5,2.25,3,4.75\n" +
                                       "T,PANEL_TOO_LONG,v,0.25,1,2,5,3\n" +
                                       "M,Fill,F,s,0,0,2,0\nF,1.5,g,2,3,4,5,a description that is long\n");
    for (const std::vector<IMPMAT> *v : {&crlf, &lf}) {
        ASSERT_EQ(v->size(), 2u);
        const MATREC &t = (*v)[0].rec;
        // The name is cut to 25 characters, which leaves room for the terminator in its 26 bytes.
        EXPECT_EQ(std::string(t.name), longname.substr(0, 25));
        // Lower-case codes are stored in upper case.
        EXPECT_EQ(t.subtype, 'T');
        EXPECT_EQ(t.unit, 'B');
        EXPECT_EQ(t.real1, 1.5f);
        EXPECT_EQ(t.real2, 2.25f);
        // In the text the bundle stands before real3, so 1.5,2.25,3,4.75 gives real1 1.5, real2
        // 2.25, bundle 3 and real3 4.75.
        EXPECT_EQ(t.bundle, 3);
        EXPECT_EQ(t.real3, 4.75f);
        ASSERT_EQ(t.count, 1);
        // Entry names keep seven characters.
        EXPECT_STREQ(t.entry[0].name, "PANEL_T");
        EXPECT_EQ(t.entry[0].type, 'V');
        EXPECT_EQ(t.entry[0].slope, 0.25f);
        EXPECT_EQ(t.entry[0].bundle, 5);
        EXPECT_EQ(t.entry[0].real4, 3.0f);
        const MATREC &f = (*v)[1].rec;
        ASSERT_EQ(f.count, 1);
        // In a fill line the second field is the thickness, which goes into slope. The bundle
        // comes before real4: 2,3,4,5 gives real2 2, real3 3, bundle 4 and real4 5.
        EXPECT_EQ(f.entry[0].slope, 1.5f);
        EXPECT_EQ(f.entry[0].type, 'G');
        EXPECT_EQ(f.entry[0].real3, 3.0f);
        EXPECT_EQ(f.entry[0].bundle, 4);
        EXPECT_EQ(f.entry[0].real4, 5.0f);
        // Import keeps 15 characters of a description, fewer than the 17 the record can hold.
        EXPECT_STREQ(f.entry[0].desc, "a description t");
        EXPECT_STREQ(f.entry[0].name, "");
    }
}

TEST(MatRead, AMaterialKeepsItsFirstHundredEntries)
{
    materials_folder("mat-hundred");
    // Goes over the limit step by step: 100 lines just fit, and 101 is the first number to lose an
    // entry.
    for (int lines : {100, 101, 102, 150}) {
        SCOPED_TRACE(lines);
        std::vector<std::string> msgs;
        std::string text = "M,Big,T,B,1,0,1,0\n";
        for (int i = 0; i < lines; i++) text += "T,P" + std::to_string(i) + ",N,0.125,4,2.5,8,0\n";
        // A second material shows that the surplus lines are skipped as lines of the first one and
        // that reading goes on normally.
        text += "M,After,T,B,1,0,1,0\n" + std::string(taper_line);
        std::vector<IMPMAT> v = read_text(text, &msgs);
        // Reading says nothing about the lost entries, it just sets incomplete. The warning comes
        // with the import itself.
        EXPECT_TRUE(msgs.empty());
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].rec.count, 100);
        EXPECT_EQ(v[0].incomplete, lines > 100 ? 1 : 0);
        EXPECT_STREQ(v[0].rec.entry[0].name, "P0");
        EXPECT_STREQ(v[0].rec.entry[99].name, "P99");
        EXPECT_EQ(v[1].rec.count, 1);
        EXPECT_EQ(v[1].incomplete, 0);
    }
}

namespace {

// How the dialog is answered: which entries stay marked (empty: all),
// the option, and Import or Cancel.
struct Answer {
    // List positions to unmark one by one. The dialog opens with everything marked, so an empty
    // list imports all.
    std::vector<int> unmark;
    int unmark_all = 0;
    // 0 appends to the existing materials, 1 overwrites them.
    int option = 0;
    int cancel = 0;
    // From here on the fields are filled in by answer_import() for the test to check after the
    // run.
    std::vector<std::string> listed;
    int marked = 0;
    std::string option_text;
};

// Notes what the dialog offers before touching it, then makes the choices in ctx and presses
// Import or Cancel. The state must be read first, since marks and option change below.
int answer_import(HWND dlg, int, void *ctx)
{
    Answer *a = (Answer *)ctx;
    HWND box = td_dlg_item(dlg, IMPMATDLG_LIST);
    int n = (int)pl_send_message(box, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char t[100] = "";
        pl_send_message(box, LB_GETTEXT, (WPARAM)i, (LPARAM)t);
        a->listed.push_back(t);
    }
    a->marked = (int)pl_send_message(box, LB_GETSELCOUNT, 0, 0);
    a->option_text = td_dlg_text(dlg, IMPMATDLG_OPTION);
    if (a->unmark_all) td_dlg_press(dlg, IMPMATDLG_UNMARKALL);
    // For LB_SETSEL the first parameter is the new state and the second the position.
    for (int i : a->unmark) pl_send_message(box, LB_SETSEL, FALSE, i);
    pl_send_dlg_item_message(dlg, IMPMATDLG_OPTION, CB_SETCURSEL, (WPARAM)a->option, 0);
    td_dlg_press(dlg, a->cancel ? IMPMATDLG_CANCEL : IMPMATDLG_IMPORT);
    return 0;
}

void write_text(const std::string &text)
{
    // Binary mode keeps the line ends as the test gives them.
    std::ofstream(std::string(prog_dir) + "MATERIAL.TXT", std::ios::binary) << text;
}

// Runs the command with the dialog answered; the confirmation gets confirm.
int run_import(Answer &a, int confirm = IDOK)
{
    // Clears both logs, so that after the run they hold this import alone.
    td_msgbox_clear();
    td_dialog_clear();
    td_dialog_queue_answer("ImportMatDlg", answer_import, &a);
    // Answers the question asked after the dialog closes with Import. IDCANCEL there is a second
    // way to back out.
    td_msgbox_queue_answer(confirm);
    return import_materials(nullptr);
}

std::vector<std::string> numbered(const std::vector<MATREC> &v)
{
    std::vector<std::string> out;
    // Gives "index:number name", so position and number can be told apart: the third fixture
    // material would read "2:7 Empty Taper".
    for (const MATREC &m : v) out.push_back(std::to_string(m.index) + ":" + std::to_string(m.number) + " " + m.name);
    return out;
}

}  // namespace

TEST(MatImport, ExportThenOverwriteKeepsEveryMaterialRenumbered)
{
    std::string dir = materials_folder("mat-roundtrip");
    std::vector<MATREC> fixture = fixture_materials();
    write_matfile(fixture);
    td_msgbox_queue_answer(IDOK);
    ASSERT_EQ(export_materials(), 1);
    Answer a;
    // Overwriting replaces the file, so the result can be compared with the fixture record by
    // record.
    a.option = 1;
    ASSERT_EQ(run_import(a), 1);
    // The comma separates fields in the text, so export takes it out of names: "Tapered, 2 in"
    // comes back as "Tapered 2 in".
    EXPECT_EQ(a.listed, (std::vector<std::string>{"Tapered 2 in", "Perlite Fill", "Empty Taper"}));
    EXPECT_EQ(a.marked, 3);
    EXPECT_EQ(a.option_text, "Append to Existing Materials");
    EXPECT_EQ(messages(), (std::vector<std::string>{"About to overwrite materials with materials from MATERIAL.TXT.  OK?",
                                                    "Materials have been successfully imported from MATERIAL.TXT."}));
    std::vector<MATREC> back = read_matfile();
    // Numbers are given afresh from 0 when overwriting, so the third material changes from 7 to 2.
    EXPECT_EQ(numbered(back), (std::vector<std::string>{"0:0 Tapered 2 in", "1:1 Perlite Fill", "2:2 Empty Taper"}));
    ASSERT_EQ(back.size(), fixture.size());
    for (size_t i = 0; i < back.size(); i++) {
        SCOPED_TRACE(i);
        // Everything else as it was: the commas are the only loss.
        strip_commas(fixture[i].name);
        for (MATENTRY &e : fixture[i].entry) strip_commas(e.desc);
        // Position and number are meant to differ from the fixture and were checked above, so they
        // are evened out before the comparison.
        fixture[i].index = back[i].index;
        fixture[i].number = back[i].number;
        unsigned char x[MATREC_SIZE], y[MATREC_SIZE];
        // Comparing encoded records covers every stored field, also those of the entries beyond
        // count.
        encode_matrec(&fixture[i], x);
        encode_matrec(&back[i], y);
        EXPECT_EQ(std::memcmp(x, y, sizeof x), 0);
    }
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ImportMatDlg"});
}

TEST(MatImport, RepairsAreReportedOnceEachInOrder)
{
    materials_folder("mat-repair");
    // Unit X becomes B. The bundle is bad three times, 0 in two lines and -3 in a third, yet its
    // warning may come once.
    write_text("M,Tandem,T,X,1,0,0,0\n"
               "T,W,G,0.375,4,2.5,8,0\n"   // slope 0.5, name Q
               "T,Z,G,0.25,4,2.5,0,0\n"    // name X, bundle 1
               "T,Y,G,0.25,4,2.5,1,0\n"    // kept
               "T,K,R,0.125,4,2.5,1,0\n"   // type N
               "M,Fill,F,S,1,0,-3,0\n"     // bundle 1
               "F,1.5,G,2,0,6,10,pre-cut\n"  // thickness 2
               "F,0.5,V,2,0,6,10,board\n");  // type N
    Answer a;
    a.option = 1;
    ASSERT_EQ(run_import(a), 1);
    // The order goes by kind of repair, not by line: the type warning precedes the one for the
    // name, though the first bad name stands above the first bad type.
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "About to overwrite materials with materials from MATERIAL.TXT.  OK?",
                              "WARNING: Bad UM was reset.",
                              "WARNING: Bad Bundle was reset.",
                              "WARNING: Bad Type was reset.",
                              "WARNING: Bad Tandem Pre-Cut cricket name was reset.",
                              "WARNING: Bad Tandem Pre-Cut cricket slope was reset.",
                              "WARNING: Bad Tandem Pre-Cut cricket thickness was reset.",
                              "Materials have been successfully imported from MATERIAL.TXT.",
                          }));
    std::vector<MATREC> v = read_matfile();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].unit, 'B');
    // For type G, slope 0.375 becomes 0.5 and the name has to go with the slope: W turns into Q.
    // At 0.25 both X and Y are valid, so Z becomes X while Y stays.
    EXPECT_EQ(v[0].entry[0].slope, 0.5f);
    EXPECT_STREQ(v[0].entry[0].name, "Q");
    EXPECT_EQ(v[0].entry[1].slope, 0.25f);
    EXPECT_STREQ(v[0].entry[1].name, "X");
    EXPECT_EQ(v[0].entry[1].bundle, 1);
    EXPECT_STREQ(v[0].entry[2].name, "Y");
    EXPECT_EQ(v[0].entry[3].type, 'N');
    EXPECT_EQ(v[1].bundle, 1);
    // The thickness of a pre-cut fill is moved from 1.5 to 2.
    EXPECT_EQ(v[1].entry[0].slope, 2.0f);
    // V is not accepted for a fill, though a taper entry may have it, as the fixture's "B" does.
    EXPECT_EQ(v[1].entry[1].type, 'N');
}

TEST(MatImport, AnIncompleteMaterialIsStoredWithItsHundredEntries)
{
    materials_folder("mat-incomplete");
    std::string text = "M,Big One,T,B,1,0,1,0\n";
    for (int i = 0; i < 150; i++) text += "T,P" + std::to_string(i) + ",N,0.125,4,2.5,8,0\n";
    write_text(text + "M,Small,T,B,1,0,1,0\n" + taper_line);
    Answer a;
    a.option = 1;
    ASSERT_EQ(run_import(a), 1);
    // The warning names the material, and the import still goes through with the first 100
    // entries.
    EXPECT_EQ(messages(), (std::vector<std::string>{"About to overwrite materials with materials from MATERIAL.TXT.  OK?",
                                                    "WARNING: Could not import all itemized panels for Big One.",
                                                    "Materials have been successfully imported from MATERIAL.TXT."}));
    std::vector<MATREC> v = read_matfile();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].count, 100);
    EXPECT_STREQ(v[0].entry[99].name, "P99");
    EXPECT_EQ(v[1].count, 1);
}

TEST(MatImport, AppendTakesTheLowestFreeNumbers)
{
    materials_folder("mat-append");
    std::vector<MATREC> existing = fixture_materials();
    // A copy of the third record makes four, so that the numbers can have a gap.
    existing.push_back(existing[2]);
    for (size_t i = 0; i < existing.size(); i++) existing[i].index = (int16_t)i;
    // Taken are 0, 1, 2 and 5, so the free numbers from below are 3, 4, 6. The new materials must
    // fill the gap and then step over 5.
    existing[0].number = 0, existing[1].number = 1, existing[2].number = 2, existing[3].number = 5;
    write_matfile(existing);
    write_text("M,New A,T,B,1,0,1,0\nM,New B,F,B,1,0,1,0\nM,New C,T,B,1,0,1,0\nM,Left Out,T,B,1,0,1,0\n");
    Answer a;
    // Unmarks "Left Out", which must not appear in the file or use up a number.
    a.unmark = {3};
    ASSERT_EQ(run_import(a), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"About to append materials with materials from MATERIAL.TXT.  OK?",
                                                    "Materials have been successfully imported from MATERIAL.TXT."}));
    // Positions go on from the end of the file, 4, 5, 6, while the numbers are 3, 4, 6. Existing
    // records keep theirs.
    EXPECT_EQ(numbered(read_matfile()),
              (std::vector<std::string>{"0:0 Tapered, 2 in", "1:1 Perlite Fill", "2:2 Empty Taper", "3:5 Empty Taper",
                                        "4:3 New A", "5:4 New B", "6:6 New C"}));
}

TEST(MatImport, AppendStopsWhenTheNumbersRunOut)
{
    materials_folder("mat-full");
    // Numbers 0 to 997 are taken. With a limit of 1000 materials, 998 and 999 are left for three
    // new ones.
    std::vector<MATREC> existing(998);
    for (int i = 0; i < 998; i++) {
        default_matrec(&existing[(size_t)i]);
        existing[(size_t)i].index = (int16_t)i;
        existing[(size_t)i].number = (int16_t)i;
    }
    write_matfile(existing);
    // Two carries a bad unit, to show that repairs are still made and reported when the limit cuts
    // the import short.
    write_text("M,One,T,B,1,0,1,0\nM,Two,T,Q,1,0,1,0\nM,Three,T,B,1,0,1,0\n");
    Answer a;
    ASSERT_EQ(run_import(a), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"About to append materials with materials from MATERIAL.TXT.  OK?",
                                                    "WARNING: Maximum number of materials reached.",
                                                    "WARNING: Bad UM was reset.",
                                                    "Materials have been successfully imported from MATERIAL.TXT."}));
    std::vector<MATREC> v = read_matfile();
    ASSERT_EQ(v.size(), 1000u);
    // The first two get the last numbers and Three is dropped; the import still counts as done.
    EXPECT_EQ(numbered({v[998], v[999]}), (std::vector<std::string>{"998:998 One", "999:999 Two"}));
}

TEST(MatImport, CancelAndNothingMarkedChangeNothing)
{
    std::string dir = materials_folder("mat-cancel");
    write_matfile(fixture_materials());
    std::string before = read_file_bytes(dir + "/MATERIAL.M80");
    write_text("M,New A,T,B,1,0,1,0\n");
    for (int option : {0, 1}) {
        Answer a;
        a.option = option;
        // The result is 1 although nothing was imported, so it does not tell whether the file
        // changed. The messages and the file do.
        ASSERT_EQ(run_import(a, IDCANCEL), 1);
        EXPECT_EQ(messages().size(), 1u);  // the question only
        EXPECT_TRUE(read_file_bytes(dir + "/MATERIAL.M80") == before);
    }
    Answer none;
    none.unmark_all = 1;
    ASSERT_EQ(run_import(none), 1);
    // With nothing marked, the question is not asked.
    EXPECT_EQ(messages(), std::vector<std::string>{"No materials were selected therefore none were imported."});
    Answer cancelled;
    cancelled.cancel = 1;
    ASSERT_EQ(run_import(cancelled), 1);
    // Cancel in the dialog ends the command without a question or a message.
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(read_file_bytes(dir + "/MATERIAL.M80") == before);
}

TEST(MatImport, AReadingErrorStillOffersWhatWasRead)
{
    materials_folder("mat-partial");
    // The second line has four fields instead of eight. Good was complete by then and is offered;
    // the material after the error is not read.
    write_text("M,Good,T,B,1,0,1,0\nT,A,N,0.125\nM,Never,T,B,1,0,1,0\n");
    Answer a;
    // Leaves the dialog without importing, so the reading error is the one message to expect.
    a.cancel = 1;
    ASSERT_EQ(run_import(a), 1);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "ERROR(importmat_getline): Line #2 - incorrect number of fields; reading stopped."});
    EXPECT_EQ(a.listed, std::vector<std::string>{"Good"});
}

TEST(MatImport, NoTextFile)
{
    materials_folder("mat-notext");
    // Called without queued answers, because the command must give up before any dialog opens.
    // Here the result is 0, unlike after a cancel.
    EXPECT_EQ(import_materials(nullptr), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(import_materials): Could not open MATERIAL.TXT."});
    EXPECT_TRUE(td_dialog_log().empty());
}

TEST(MatImport, AFailedWriteKeepsThePreviousFile)
{
    std::string dir = materials_folder("mat-full-disk");
    write_matfile(fixture_materials());
    std::string before = read_file_bytes(dir + "/MATERIAL.M80");
    // Written before writes are refused, as the import needs its text.
    write_text("M,New A,T,B,1,0,1,0\n");
    for (int option : {0, 1}) {
        Answer a;
        a.option = option;
        wf_refuse_all(ENOSPC);
        ASSERT_EQ(run_import(a), 1);
        wf_clear();
        // Both ways of saving must fail cleanly, each with its own message: overwriting recreates
        // the file and appending writes it anew with the additions.
        EXPECT_EQ(messages().back(), option ? "ERROR(save_importmatdlg): Could not recreate Material File."
                                            : "ERROR(save_importmatdlg): Could not write Material File.");
        EXPECT_TRUE(read_file_bytes(dir + "/MATERIAL.M80") == before);
    }
    std::vector<PL_DIRENT> files;
    pl_list_dir(dir, "*", &files);
    // What remains is MATERIAL.M80 and MATERIAL.TXT.
    EXPECT_EQ(files.size(), 2u);  // no temporary left
}

// Run on a real display by tests/scripts/matimport_xvfb.sh, which answers
// the dialog and the message boxes with keys; prints the materials file
// for the script to check.
TEST(MatImportReal, DISABLED_ImportByKeys)
{
    // The script names the folder, because it looks at the files there itself.
    const char *dir = getenv("PLNR_MATERIALS_DIR");
    ASSERT_TRUE(dir);
    // Starts the application without the dialog driver, as here the keys come from outside.
    ensure_gui_app();
    ASSERT_TRUE(set_programdir_to(dir));
    // Writes the fixture just when no materials file exists, so a file already in the folder is
    // used as it is.
    if (access((std::string(dir) + "/MATERIAL.M80").c_str(), F_OK) != 0) write_matfile(fixture_materials());
    write_text("M,First,T,B,1,0,1,0\nT,A,N,0.125,4,2.5,8,0\nM,Second,F,S,1,0,1,0\nM,Third,T,B,1,0,1,0\n");
    int r = import_materials(nullptr);
    printf("import_materials: %d\n", r);
    for (const std::string &s : numbered(read_matfile())) printf("material %s\n", s.c_str());
}
