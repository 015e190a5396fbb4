// Letter-scheme files, the scheme being edited, the scheme lists and the
// generation of single-slope schemes.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/letterscheme.h"
#include "estimate/ltrmulti.h"
#include "estimate/ltrsingle.h"
#include "model/lebytes.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/progdir.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// Joins the texts of the boxes shown since the last call, one per line, and empties the log.
// Comparing the result with "" therefore proves that no box came up since then, and a bare call
// just drops what was logged.
std::string messages()
{
    std::string s;
    for (const TD_MSGBOX &b : td_msgbox_log()) s += b.text + "\n";
    td_msgbox_clear();
    return s;
}

void put_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// Holds copies of a panel's values, so that a list taken before free_ltrpanels can still be
// compared afterwards.
struct Panel {
    std::string name, suffix;
    float tmin, tmax, fill, slope;
};

std::vector<Panel> panels()
{
    std::vector<Panel> v;
    for (LTRNODE *n = ltr_panels; n; n = n->next)
        v.push_back({n->p.name, n->p.suffix, n->p.tmin, n->p.tmax, n->p.fill, n->p.slope});
    return v;
}

// The bar marks where the name ends and the suffix begins: "A|+2" is panel A with suffix +2, and
// "S|" has no suffix.
std::vector<std::string> names()
{
    std::vector<std::string> v;
    for (LTRNODE *n = ltr_panels; n; n = n->next) v.push_back(std::string(n->p.name) + "|" + n->p.suffix);
    return v;
}

// The scheme being edited lives in the globals ltr_name, ltr_info and ltr_panels, which outlast a
// test. The fixture therefore empties the panel list on both sides of each test and gives each one
// its own program folder.
class LetterScheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_reset_queue();
        td_dialog_clear();
        // Boxes are answered at once, so a warning cannot hold up a test; the log still records
        // its text.
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        dir = test_tempdir("letterscheme") + "/";
        set_programdir_to(dir.c_str());
        free_ltrpanels();
        init_letterinfo(0);
    }
    void TearDown() override
    {
        wf_clear();
        free_ltrpanels();
        // Takes away the allocation limit a test may have set, which would otherwise make panels
        // fail in the tests after it.
        ltr_allocs_left = -1;
    }
    // A scheme written through the whole-scheme layer.
    void write_scheme(const char *name, int npanels, int type = 0)
    {
        snprintf(ltr_name, sizeof ltr_name, "%s", name);
        init_letterinfo(type);
        for (int i = 0; i < npanels; i++) {
            char n[16];
            snprintf(n, sizeof n, "P%d", i);
            // Panel i covers i * 0.5 to i * 0.5 + 0.5, so P2 runs from 1.0 to 1.5. A failed ASSERT
            // leaves only this helper; the calling test goes on.
            ASSERT_TRUE(append_ltrpanel(n, "", i * 0.5, i * 0.5 + 0.5, 0, 0.125));
        }
        ASSERT_EQ(write_letterinfo(), 1);
    }
    std::string dir;
};

}  // namespace

// A file is an 8920-byte header and 36 bytes for each panel: twelve panels make 8920 + 12 * 36 =
// 9352. Each record starts with its index as a little-endian 16-bit number, counted from 0.
TEST_F(LetterScheme, FileLengthsAndIndexesFollowThePanelCount)
{
    write_scheme("EMPTY", 0);
    write_scheme("TWELVE", 12);
    EXPECT_EQ(read_file_bytes(dir + "EMPTY.L80").size(), 8920u);
    std::string twelve = read_file_bytes(dir + "TWELVE.L80");
    ASSERT_EQ(twelve.size(), 9352u);
    for (int i = 0; i < 12; i++)
        EXPECT_EQ(le_get16((const unsigned char *)twelve.data() + 8920 + 36 * i), i) << i;
    // Indexes held in memory do not reach the file.
    for (LTRNODE *n = ltr_panels; n; n = n->next) n->p.index = 99;
    // The rewrite must give the same bytes although each index in memory is now 99, so the writer
    // has to number the records by their position.
    ASSERT_EQ(write_letterinfo(), 1);
    EXPECT_EQ(read_file_bytes(dir + "TWELVE.L80"), twelve);
    EXPECT_EQ(messages(), "");
}

// Records are found by position, and the stored index plays no part. Record 1 carries index 0
// here, yet the walk still meets three records.
TEST_F(LetterScheme, RecordLayerReadsWholeRecordsOnly)
{
    write_scheme("PART", 3);
    std::string bytes = read_file_bytes(dir + "PART.L80");
    // A damaged index in the file and a partial record at the end.
    le_put16((unsigned char *)&bytes[8920 + 36], 0);
    // Twenty bytes are less than a 36-byte record, so they must not count as a fourth panel.
    put_bytes(dir + "PART.L80", bytes + std::string(20, 'x'));
    ASSERT_GE(open_storefile("part", 5, 0), 0);
    LTRPANEL rec;
    EXPECT_EQ(l_get_rec(-1, &rec), 0);
    int n = 0;
    // The limit of 10 ends the loop should l_next_rec keep finding a record.
    for (int ok = l_first_rec(&rec); ok && n < 10; ok = l_next_rec(&rec)) n++;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(l_get_rec(3, &rec), 0);
    close_storefile(5);

    // With 100 bytes the header itself is incomplete. Both header reads return 0, and l_panelsize
    // must leave the caller's width as it was, which the -1 shows.
    put_bytes(dir + "SHORT.L80", std::string(100, '\0'));
    ASSERT_GE(open_storefile("SHORT", 5, 0), 0);
    float w = -1, l = -1;
    EXPECT_EQ(l_panelsize(&w, &l), 0);
    EXPECT_EQ(w, -1);
    LTRINFO info;
    EXPECT_EQ(l_get_info(&info), 0);
    close_storefile(5);

    // Opening with a last argument of 0 reports a missing file and must not create it.
    EXPECT_EQ(open_storefile("NOSUCH", 5, 0), -1);
    EXPECT_FALSE(exists(dir + "NOSUCH.L80"));
    EXPECT_EQ(messages(), "");
}

// Bytes of 0xff leave the strings without a terminator and the count far out of range. Decoding
// has to end each string inside its field and hold the zone count to 0..32, since code that walks
// the zones or prints the names relies on both: 500 becomes 32 and -3 becomes 0.
TEST_F(LetterScheme, DamagedHeaderIsHeldToItsTables)
{
    std::string bytes(8920, '\xff');
    le_put16((unsigned char *)&bytes[86], 500);
    LTRINFO info;
    ltrinfo_decode((const unsigned char *)bytes.data(), &info);
    EXPECT_EQ(info.nzones, 32);
    EXPECT_EQ(strlen(info.desc), 25u);
    for (const LTRZONE &z : info.zones) EXPECT_EQ(strlen(z.scheme), 255u);
    le_put16((unsigned char *)&bytes[86], -3);
    ltrinfo_decode((const unsigned char *)bytes.data(), &info);
    EXPECT_EQ(info.nzones, 0);
}

TEST_F(LetterScheme, DefaultsOfANewFileAndOfANewScheme)
{
    snprintf(ltr_name, sizeof ltr_name, "FRESH");
    // Reading a name that has no file creates one with a bare header, 8920 bytes, and succeeds
    // with an empty panel list.
    ASSERT_EQ(read_letterinfo(), 1);
    EXPECT_EQ(read_file_bytes(dir + "FRESH.L80").size(), 8920u);
    EXPECT_EQ(ltr_panels, nullptr);
    const LTRINFO &f = ltr_info;
    EXPECT_EQ(f.type, 0);
    EXPECT_STREQ(f.desc, "New Letter Scheme");
    EXPECT_EQ(f.width, 4.0f);
    EXPECT_EQ(f.length, 4.0f);
    EXPECT_EQ(f.tmin, 0.0f);
    EXPECT_EQ(f.tmax, 2.0f);
    EXPECT_EQ(f.slope, 0.125f);
    EXPECT_EQ(f.maxrep, 10);
    EXPECT_EQ(f.repname, 1);
    EXPECT_EQ(f.separator, 0);
    EXPECT_EQ(f.valley, 'V');
    EXPECT_EQ(f.hip, 'H');
    EXPECT_EQ(f.seqtype, 0);
    EXPECT_EQ(f.minletter, 'A');
    EXPECT_EQ(f.dblletters, 0);
    EXPECT_EQ(f.nspecial, 0);
    EXPECT_EQ(f.specialletter, 'S');
    EXPECT_EQ(f.dblspecial + f.repspecial + f.useconst + f.skipio, 0);
    EXPECT_EQ(f.constletter, 'C');
    EXPECT_EQ(f.nzones, 0);

    // A marker in a zone: init_letterinfo sets the naming defaults, here repname and separator 2,
    // but leaves the zones alone. A caller that needs empty zones has to clear them itself.
    ltr_info.zones[3].nflat = 7;
    init_letterinfo(1);
    EXPECT_EQ(ltr_info.type, 1);
    EXPECT_EQ(ltr_info.repname, 2);
    EXPECT_EQ(ltr_info.separator, 2);
    EXPECT_EQ(ltr_info.zones[3].nflat, 7);
    EXPECT_EQ(messages(), "");
}

// Reading must check the file before it touches ltr_info or the panel list, because a failed read
// has to leave the loaded scheme whole.
TEST_F(LetterScheme, AnUnreadableSchemeChangesNothing)
{
    write_scheme("KEEP", 2);
    LTRINFO before = ltr_info;
    // The file exists but is shorter than its header. That is an error, unlike a missing file,
    // which is created with defaults.
    put_bytes(dir + "CUT.L80", std::string(4000, '\0'));
    snprintf(ltr_name, sizeof ltr_name, "CUT");
    EXPECT_EQ(read_letterinfo(), 0);
    EXPECT_EQ(messages(), "ERROR(read_letterinfo): Could not open letter scheme file.\n");
    EXPECT_EQ(memcmp(&before, &ltr_info, sizeof before), 0);
    EXPECT_EQ(ltr_panelcount(), 2);
    // A name that cannot be a file of the program folder.
    snprintf(ltr_name, sizeof ltr_name, "../KEEP");
    EXPECT_EQ(read_letterinfo(), 0);
    EXPECT_EQ(ltr_panelcount(), 2);
    // Only empties the log; the wording of the box for a refused name is not compared.
    messages();
}

TEST_F(LetterScheme, ReadingBackGivesWhatWasWritten)
{
    write_scheme("ROUND", 5);
    ltr_info.nzones = 2;
    snprintf(ltr_info.zones[1].scheme, LTR_NAMELEN, "OTHER");
    ASSERT_EQ(write_letterinfo(), 1);
    std::vector<Panel> was = panels();
    // Clears the memory first, so that the values checked below can only come from the file.
    free_ltrpanels();
    init_letterinfo(0);
    snprintf(ltr_name, sizeof ltr_name, "round");  // found whatever its case
    ASSERT_EQ(read_letterinfo(), 1);
    EXPECT_EQ(ltr_info.nzones, 2);
    EXPECT_STREQ(ltr_info.zones[1].scheme, "OTHER");
    ASSERT_EQ(panels().size(), was.size());
    EXPECT_EQ(names()[4], "P4|");
    // Had the lower-case name not matched ROUND.L80, the read would have created a second file
    // under that name.
    EXPECT_FALSE(exists(dir + "round.L80"));
}

TEST_F(LetterScheme, AFailedWriteKeepsTheOldFile)
{
    write_scheme("SAFE", 3);
    std::string old = read_file_bytes(dir + "SAFE.L80");
    // Memory now holds four panels and the file three, so a write that got through would change
    // the bytes compared below.
    append_ltrpanel("X", "", 0, 1, 0, 0);
    // Read-only for real where the test may mount, else by the write gate.
    std::string sub = dir;
    // Only root may mount, and even then the remount can fail, in which case the write gate stands
    // in. The substr drops the slash that ends the folder name.
    bool mounted = geteuid() == 0 && wf_remount_readonly(sub.substr(0, sub.size() - 1));
    if (!mounted) wf_refuse_all(EROFS);
    EXPECT_EQ(write_letterinfo(), 0);
    wf_clear();
    // The mount has to go again before the folder can be written to.
    if (mounted) wf_unmount(sub.substr(0, sub.size() - 1));
    EXPECT_EQ(messages(), "ERROR(write_letterinfo): Could not create letter scheme file.\n");
    EXPECT_EQ(read_file_bytes(dir + "SAFE.L80"), old);
    // A scheme file that may not be written is refused the same way.
    if (geteuid() != 0) {
        // Root is not held by permission bits, so this part runs for other users only.
        chmod((dir + "SAFE.L80").c_str(), 0444);
        EXPECT_EQ(write_letterinfo(), 0);
        EXPECT_EQ(read_file_bytes(dir + "SAFE.L80"), old);
        messages();
    }
}

// File names differ in case on purpose: the list must sort them as if all were upper case and
// match the excluded name the same way, so "Gamma" leaves out GAMMA.L80.
TEST_F(LetterScheme, ListsSortedUpperCaseWithoutTheExcludedName)
{
    ensure_gui_app();
    for (const char *f : {"beta.l80", "Alpha.L80", "GAMMA.L80", "delta.L80", "notes.txt"})
        put_bytes(dir + f, std::string(8920, '\0'));
    // A folder whose name fits the pattern must not be offered as a scheme.
    mkdir((dir + "DIR.L80").c_str(), 0700);
    HWND box = pl_create_window(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr, nullptr);
    ASSERT_TRUE(box);
    fill_letterschemelist(box, 1, "Gamma");
    std::vector<std::string> got;
    int n = (int)pl_send_message(box, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[64] = "";
        pl_send_message(box, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        got.push_back(text);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"ALPHA", "BETA", "DELTA"}));

    // The position counts within the list just filled: ALPHA 0, BETA 1, DELTA 2. The name is
    // matched whatever its case.
    init_letterscheme(box, "delta", 1);
    EXPECT_EQ(pl_send_message(box, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(messages(), "");
    init_letterscheme(box, "NONE", 0);
    EXPECT_EQ(pl_send_message(box, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(messages(), "");
    // An unknown name falls back to the first entry either way; the last argument decides only
    // whether a warning is shown.
    init_letterscheme(box, "NONE", 1);
    EXPECT_EQ(pl_send_message(box, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(messages(), "WARNING(init_letterscheme): Can't find letter scheme NONE.\n");
    pl_destroy_window(box);
}

// A single-slope scheme shows its slope and thickness range, while type 1 shows MULTI for both,
// because those values differ from zone to zone.
TEST_F(LetterScheme, SummaryLinesOfSingleAndMultiSlopeSchemes)
{
    write_scheme("SINGLE", 1);
    write_scheme("MULTI", 0, 1);
    HWND dlg = pl_create_window(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr);
    HWND lines[3];
    for (int i = 0; i < 3; i++)
        lines[i] = pl_create_window(0, "STATIC", "x", WS_CHILD, 0, 0, 100, 10, dlg, (HMENU)(intptr_t)(130 + i), nullptr);
    ASSERT_TRUE(lines[2]);
    auto text = [&](int i) { return td_dlg_text(dlg, 130 + i); };
    show_letterschemeinfo(dlg, 130, 131, 132, 1, "single", 0);
    EXPECT_EQ(text(0), "New Letter Scheme");
    EXPECT_EQ(text(1), "Panel Size: 4.0000 x 4.0000     Slope: 0.1250");
    EXPECT_EQ(text(2), "Thickness of Insulation: 0.0000 - 2.0000");
    show_letterschemeinfo(dlg, 130, 131, 132, 1, "MULTI", 0);
    EXPECT_EQ(text(1), "Panel Size: 4.0000 x 4.0000     Slope: MULTI");
    EXPECT_EQ(text(2), "Thickness of Insulation: MULTI");
    // A missing file, an empty name and a name outside the program folder all blank the three
    // lines without a message. This also wipes the text left by the scheme shown before.
    for (const char *missing : {"GONE", "", "../SINGLE"}) {
        show_letterschemeinfo(dlg, 130, 131, 132, 1, missing, 0);
        for (int i = 0; i < 3; i++) EXPECT_EQ(text(i), "") << missing;
    }
    // Showing a summary must not create the file, as read_letterinfo would.
    EXPECT_FALSE(exists(dir + "GONE.L80"));
    EXPECT_EQ(messages(), "");
    pl_destroy_window(dlg);
}

// Settings of a generation case on top of the new-scheme defaults.
struct GenCase {
    const char *what;
    // Called after init_letterinfo(0), so a case names only the settings that differ from the
    // defaults.
    void (*set)(LTRINFO &f);
    std::vector<std::string> first;  // the first names with suffixes
    // Panels in the whole scheme, with the repeats: the defaults give 4 panels in the first pass
    // and 10 repeats of 4, so 44.
    size_t count;
};

TEST_F(LetterScheme, GenerationCases)
{
    // One panel rises 4 * 0.125 = 0.5, so the default range 0 to 2 takes four panels, A to D. Each
    // repeat adds the rise of a whole run as fill, 4 * 0.5 = 2, which gives the suffix +2.
    const GenCase cases[] = {
        {"defaults", [](LTRINFO &) {}, {"A|", "B|", "C|", "D|", "A|+2", "B|+2"}, 44},
        {"repetitions 0", [](LTRINFO &f) { f.maxrep = 0; }, {"A|", "B|", "C|", "D|"}, 4},
        {"numeric ( )",
         [](LTRINFO &f) {
             // Here the suffix counts the repeats instead of giving the fill. Four panels in 1 + 3
             // passes make 16.
             f.maxrep = 3;
             f.repname = 1;
             f.separator = 6;
         },
         {"A|", "B|", "C|", "D|", "A|(1)"}, 16},
        {"fill without a run",
         [](LTRINFO &f) {
             // Without slope there is no rise and so no run of letters; only the special panel is
             // left. Specials are not repeated unless repspecial is set, so maxrep 2 adds nothing.
             f.slope = 0;
             f.nspecial = 1;
             f.maxrep = 2;
         },
         {"S|"}, 1},
        {"one special",
         [](LTRINFO &f) {
             // S takes the first of the four places and is not repeated. The repeated run is then
             // A to C, whose rise is 3 * 0.5 = 1.5, and the total is 4 + 3 = 7.
             f.nspecial = 1;
             f.maxrep = 1;
         },
         {"S|", "A|", "B|", "C|", "A|+1.5", "B|+1.5", "C|+1.5"}, 7},
        {"two specials doubled",
         [](LTRINFO &f) {
             f.nspecial = 2;
             f.dblspecial = 1;
             f.maxrep = 0;
         },
         {"SS|", "TT|", "A|", "B|"}, 4},
        {"numeric from 1",
         [](LTRINFO &f) {
             // Numbers run on through the repeats, 5 to 8 in the second pass, where letters would
             // start again at A.
             f.seqtype = 1;
             f.minletter = '1';
             f.maxrep = 1;
         },
         {"1|", "2|", "3|", "4|", "5|+2", "6|+2", "7|+2", "8|+2"}, 8},
        {"constant letter",
         [](LTRINFO &f) {
             f.useconst = 1;
             f.maxrep = 0;
         },
         {"AC|", "BC|"}, 4},
        {"constant and double",
         [](LTRINFO &f) {
             f.useconst = 1;
             f.dblletters = 1;
             f.maxrep = 0;
         },
         {"AAC|", "BBC|"}, 4},
        {"past Z",
         [](LTRINFO &f) {
             // 14 / 0.5 = 28 panels, two more than the alphabet has letters. The names are checked
             // after the loop.
             f.tmax = 14;
             f.maxrep = 0;
         },
         {}, 28},
        {"numeric cut to 7",
         [](LTRINFO &f) {
             // With numbers both specials begin with the same letter and the number tells them
             // apart, SSC1 and SSC2, where the lettered case above goes from SS to TT.
             f.seqtype = 1;
             f.minletter = '1';
             f.nspecial = 2;
             f.dblspecial = 1;
             f.useconst = 1;
             f.tmin = 0;
             f.maxrep = 0;
         },
         {"SSC1|", "SSC2|"}, 4},
    };
    for (const GenCase &c : cases) {
        init_letterinfo(0);
        c.set(ltr_info);
        EXPECT_EQ(generate_singleslope(), 1) << c.what;
        std::vector<std::string> got = names();
        EXPECT_EQ(got.size(), c.count) << c.what;
        // Only the leading names are compared. A case with an empty list, such as "past Z", checks
        // the count alone.
        got.resize(std::min(got.size(), c.first.size()));
        EXPECT_EQ(got, c.first) << c.what;
    }
    // Past Z the next codes follow: [ and the backslash.
    init_letterinfo(0);
    ltr_info.tmax = 14;
    ltr_info.maxrep = 0;
    generate_singleslope();
    EXPECT_EQ(names()[26], "[|");
    EXPECT_EQ(names()[27], "\\|");
    // Numeric with separator None: the digit alone.
    init_letterinfo(0);
    ltr_info.repname = 1;
    ltr_info.separator = 0;
    ltr_info.maxrep = 3;
    generate_singleslope();
    // Four panels a pass put the start of the third repeat at 3 * 4 = 12.
    EXPECT_EQ(names()[12], "A|3");
    // Fill with q 0: no suffix anywhere.
    init_letterinfo(0);
    ltr_info.slope = 0;
    ltr_info.nspecial = 1;
    ltr_info.repspecial = 1;
    generate_singleslope();
    // One special panel and its ten repeats. The run has no height, so the fill stays 0 and no
    // suffix is made.
    EXPECT_EQ(ltr_panelcount(), 11);
    for (const std::string &n : names()) EXPECT_EQ(n, "S|");
    EXPECT_EQ(messages(), "");
}

TEST_F(LetterScheme, WorkedExampleThicknessesAndFills)
{
    init_letterinfo(0);
    ASSERT_EQ(generate_singleslope(), 1);
    std::vector<Panel> p = panels();
    ASSERT_EQ(p.size(), 44u);
    const char *letters = "ABCD";
    for (size_t i = 0; i < 44; i++) {
        // Four panels make a pass. Panel 43 is in pass 10, so its letter is D, its fill 20 and its
        // lower thickness 43 * 0.5 = 21.5.
        int pass = (int)i / 4;
        EXPECT_EQ(p[i].name, std::string(1, letters[i % 4])) << i;
        EXPECT_EQ(p[i].suffix, pass ? "+" + std::to_string(2 * pass) : "") << i;
        EXPECT_FLOAT_EQ(p[i].tmin, 0.5f * (float)i) << i;
        EXPECT_FLOAT_EQ(p[i].tmax, 0.5f * (float)i + 0.5f) << i;
        EXPECT_FLOAT_EQ(p[i].fill, 2.0f * (float)pass) << i;
        EXPECT_FLOAT_EQ(p[i].slope, 0.125f) << i;
    }
    EXPECT_EQ(p[43].suffix, "+20");
    EXPECT_FLOAT_EQ(p[43].tmin, 21.5f);
    // The count comes from the stored values, truncated.
    init_letterinfo(0);
    // On paper 2.1 / (4 * 0.025) is 21. As floats 2.1 is stored slightly low and 0.025 slightly
    // high, so the quotient falls just under 21 and truncates to 20. Rounding here would change
    // the number of panels.
    ltr_info.slope = 0.025f;
    ltr_info.tmax = 2.1f;
    ltr_info.maxrep = 0;
    generate_singleslope();
    EXPECT_EQ(ltr_panelcount(), 20);
}

TEST_F(LetterScheme, GenerationStopsAtTheMostPanelsAFileIndexes)
{
    snprintf(ltr_name, sizeof ltr_name, "HUGE");
    init_letterinfo(0);
    // The rise is 4 * 0.00001, so the first pass alone asks for about 50000 panels. The file
    // stores signed 16-bit indexes, which allows 32767 panels numbered 0 to 32766.
    ltr_info.slope = 0.00001f;
    ltr_info.maxrep = 32767;
    // The result 0 says that generation stopped early, not that the scheme is lost: the panels
    // made so far can still be written.
    EXPECT_EQ(generate_singleslope(), 0);
    EXPECT_EQ(messages(), "WARNING: Maximum number of panels reached.\n");
    EXPECT_EQ(ltr_panelcount(), 32767);
    ASSERT_EQ(write_letterinfo(), 1);
    std::string bytes = read_file_bytes(dir + "HUGE.L80");
    ASSERT_EQ(bytes.size(), 8920u + 36u * 32767u);
    EXPECT_EQ(le_get16((const unsigned char *)bytes.data() + 8920 + 36 * 32766), 32766);
    // Out of memory part-way: the panels made so far stay.
    init_letterinfo(0);
    // Five allocations succeed and the sixth fails.
    ltr_allocs_left = 5;
    EXPECT_EQ(generate_singleslope(), 0);
    EXPECT_EQ(messages(), "ERROR(append_ltrpanel): Could not allocate memory.\n");
    EXPECT_EQ(ltr_panelcount(), 5);
}

TEST_F(LetterScheme, PanelNamesAreCutToSeven)
{
    init_letterinfo(0);
    ltr_info.seqtype = 1;
    ltr_info.nspecial = 2;
    ltr_info.useconst = 1;
    // Room for seven characters and the terminator. Both functions must cut their text to that.
    char name[8];
    // The full name would be SSC123456; the number loses its last two digits.
    make_panelname(name, '1', 1, 123456);
    EXPECT_STREQ(name, "SSC1234");
    ltr_info.repname = 2;
    ltr_info.separator = 5;
    // The suffix is the repeat times the rise of a run: 3 * 1.5 = 4.5.
    make_repsuffix(name, 3, 1.5);
    EXPECT_STREQ(name, "[4.5]");
    // 7 * 12345.678 is 86419.746. The cut at seven characters takes the closing bracket too.
    make_repsuffix(name, 7, 12345.678);
    EXPECT_STREQ(name, "[86419.");
}

namespace {

using Answer = std::function<int(HWND, int)>;
// The driver takes a plain function and a pointer, so the std::function travels as ctx.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

int run_single(Answer fn)
{
    // Static because the driver keeps only its address. The answer has to be queued first, since
    // modal_dialog returns only when the dialog has ended.
    static Answer answer;
    answer = std::move(fn);
    td_dialog_queue_answer("SingleDlg", call_answer, &answer);
    return (int)modal_dialog("SingleDlg", nullptr, SingleDlgProc, 0);
}

bool enabled(HWND dlg, int id) { return pl_is_window_enabled(td_dlg_item(dlg, id)); }

void choose(HWND dlg, int id, int sel)
{
    pl_send_dlg_item_message(dlg, id, CB_SETCURSEL, (WPARAM)sel, 0);
    // Setting the selection from code sends no CBN_SELCHANGE, so it is sent by hand; without it
    // the dialog would not update its fields.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)td_dlg_item(dlg, id));
}

}  // namespace

TEST_F(LetterScheme, SingleDialogShowsRulesAndGenerates)
{
    snprintf(ltr_name, sizeof ltr_name, "TAPER");
    init_letterinfo(0);
    int r = run_single([](HWND dlg, int) {
        char caption[128] = "";
        pl_get_window_text(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Setup Single Slope Letter Scheme: TAPER");
        EXPECT_EQ(td_dlg_text(dlg, 100), "New Letter Scheme");
        EXPECT_EQ(td_dlg_text(dlg, 105), "0.125");
        EXPECT_EQ(td_dlg_text(dlg, 123), "");
        EXPECT_FALSE(pl_is_window_visible(td_dlg_item(dlg, 122)));
        // Fill naming, Alpha, no special letter, no constant letter.
        EXPECT_TRUE(enabled(dlg, 119));
        EXPECT_FALSE(enabled(dlg, 114));
        EXPECT_FALSE(enabled(dlg, 115));
        EXPECT_FALSE(enabled(dlg, 116));
        EXPECT_TRUE(enabled(dlg, 112));
        EXPECT_FALSE(enabled(dlg, 121));
        // From here each choice is followed by the fields it switches. A field is open only while
        // the setting it belongs to is in use.
        choose(dlg, 107, 0);
        EXPECT_FALSE(enabled(dlg, 119));
        choose(dlg, 113, 1);
        EXPECT_TRUE(enabled(dlg, 114));
        EXPECT_TRUE(enabled(dlg, 116));
        choose(dlg, 110, 1);
        EXPECT_FALSE(enabled(dlg, 116));
        EXPECT_TRUE(enabled(dlg, 115));
        EXPECT_FALSE(enabled(dlg, 112));
        td_dlg_press(dlg, 120);
        EXPECT_TRUE(enabled(dlg, 121));
        // Puts the choices back so that OK generates with the starting rules.
        choose(dlg, 110, 0);
        choose(dlg, 113, 0);
        td_dlg_press(dlg, 120);
        choose(dlg, 107, 2);
        // Zero sizes would give panels without a rise; OK resets each to 4 with its own warning.
        // "3/2" is read as 1.5, and 999999 is held to 32767.
        pl_set_dlg_item_text(dlg, 101, "0");
        pl_set_dlg_item_text(dlg, 102, "0");
        pl_set_dlg_item_text(dlg, 104, "3/2");
        pl_set_dlg_item_text(dlg, 106, "999999");
        td_dlg_press(dlg, 117);
        return 0;
    });
    // Reaching the panel limit does not keep the dialog open: it warns and still ends with 1.
    // Three panels a pass over 32768 passes would be 98304.
    EXPECT_EQ(r, 1);
    EXPECT_EQ(messages(), "WARNING: Panel width was 0; has been reset to 4.\n"
                          "WARNING: Panel length was 0; has been reset to 4.\n"
                          "WARNING: Maximum number of panels reached.\n");
    EXPECT_EQ(ltr_info.width, 4.0f);
    EXPECT_EQ(ltr_info.tmax, 1.5f);
    EXPECT_EQ(ltr_info.maxrep, 32767);
    EXPECT_EQ(ltr_info.skipio, 0);
    EXPECT_EQ(ltr_panelcount(), 32767);
}

TEST_F(LetterScheme, SingleDialogCancelChangesNothing)
{
    snprintf(ltr_name, sizeof ltr_name, "TAPER");
    init_letterinfo(0);
    generate_singleslope();
    // The copy is compared as a whole, so the dialog may not store a field in ltr_info before OK.
    LTRINFO before = ltr_info;
    std::vector<std::string> was = names();
    int r = run_single([](HWND dlg, int) {
        pl_set_dlg_item_text(dlg, 100, "Changed");
        pl_set_dlg_item_text(dlg, 103, "1");
        choose(dlg, 113, 2);
        td_dlg_press(dlg, 118);
        return 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(memcmp(&before, &ltr_info, sizeof before), 0);
    EXPECT_EQ(names(), was);
    EXPECT_EQ(messages(), "");
}

// Writes schemes for the independent reader of tests/scripts/letterscheme_layout.sh.
TEST(LtrFileOut, DISABLED_WritesSchemes)
{
    // Runs only when disabled tests are asked for, and the script names the output folder here.
    // Without the fixture, the test sets up the message boxes and the program folder itself.
    const char *out = getenv("PLNR_LTR_OUT");
    ASSERT_TRUE(out);
    td_msgbox_autoanswer(1);
    set_programdir_to(out);
    // A file made by "create" holds the defaults of a new file.
    snprintf(ltr_name, sizeof ltr_name, "CREATED");
    ASSERT_EQ(read_letterinfo(), 1);
    // The worked example: the defaults of a new scheme, generated.
    snprintf(ltr_name, sizeof ltr_name, "Worked");
    init_letterinfo(0);
    ASSERT_EQ(generate_singleslope(), 1);
    // These values must not show in the file, whose indexes follow the position.
    for (LTRNODE *n = ltr_panels; n; n = n->next) n->p.index = -5;
    ASSERT_EQ(write_letterinfo(), 1);
    // A multi-slope scheme over it: zones 0-2 in on Worked, 2 in flat.
    snprintf(ltr_name, sizeof ltr_name, "MULTI");
    init_letterinfo(1);
    ltr_info.width = 5;
    ltr_info.length = 6;
    ltr_info.nzones = 2;
    // init_letterinfo leaves the zones as they are, so old ones would get into the file.
    memset(ltr_info.zones, 0, sizeof ltr_info.zones);
    ltr_info.zones[0].tmax = 2;
    // Names the single-slope scheme written above, so that file has to exist before
    // generate_multislope runs.
    snprintf(ltr_info.zones[0].scheme, LTR_NAMELEN, "WORKED");
    ltr_info.zones[1].tmin = ltr_info.zones[1].tmax = 2;
    ltr_info.zones[1].nflat = 3;
    ASSERT_EQ(generate_multislope(), 1);
    ASSERT_EQ(write_letterinfo(), 1);
    free_ltrpanels();
}
