// The printed summaries: the section summary, a letter scheme's panels and
// the title information, as written and as printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "estimate/letterscheme.h"
#include "estimate/ltrsingle.h"
#include "estimate/rptfile.h"
#include "estimate/summrep.h"
#include "estimate/takeoff.h"
#include "estimate/timedate.h"
#include "estimate/title.h"
#include "model/header.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// What a writer puts in a file, through the report stream (CR LF).
template <class W> std::string written(W write)
{
    std::string path = test_tempdir("summrep-out") + "/out.txt";
    RPTFILE rf = {::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 0};
    FILE *f = rptfile_open(&rf);
    write(f);
    // The stream is closed before the file is read, so that buffered text has reached it. The
    // descriptor belongs to this function and is closed separately.
    fclose(f);
    close(rf.fd);
    return read_file_bytes(path);
}

// Compares with a golden file of tests/fixtures/reports; PLNR_UPDATE_GOLDEN
// set writes it instead.
void golden(const std::string &text, const char *name)
{
    std::string path = fixture_path((std::string("reports/") + name).c_str());
    // In this mode nothing is compared, so such a run says nothing about whether the text is
    // right.
    if (getenv("PLNR_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    EXPECT_EQ(text, read_file_bytes(path)) << name;
}

// Splits at CR LF only; a lone LF stays inside its line. Text after the last CR LF becomes a line
// of its own, so "a\r\n\f" gives "a" and "\f", but a closing CR LF adds no empty line.
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> v;
    size_t at = 0;
    while (at < text.size()) {
        size_t e = text.find("\r\n", at);
        if (e == std::string::npos) e = text.size();
        v.push_back(text.substr(at, e - at));
        at = e + 2;
    }
    return v;
}

// Reads the section's INFREC, lets fn change it and writes it back, so fields that fn leaves alone
// keep their values. fn is a plain function pointer, so the lambdas passed here cannot capture. A
// failed ASSERT leaves this helper, not the calling test.
void set_inf(const SECREC &sec, void (*fn)(INFREC &))
{
    INFREC inf;
    ASSERT_NE(i_get_rec(sec.infindex, &inf), -1);
    fn(inf);
    ASSERT_NE(i_put_rec(sec.infindex, &inf), -1);
}

// Gives each test a new project whose folder is also the program folder. Clock, company name and
// date pattern are fixed here because the golden files hold their printed form.
class SummRep : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_msgbox_autoanswer(1);
        dir = sectfix_newproject("summrep");
        set_programdir_to(dir.c_str());
        timedate_testclock = 1078495629;  // 2004-03-05
        // The goldens were written with the settings' defaults: no company
        // name, the report's date and time pattern.
        cmpnyname[0] = '\0';
        snprintf(tdformat_report, sizeof tdformat_report, "yyyy/MM/dd HH:mm.ss");
        refer_mainsection = 0;
        // Cleared at the end, so messages raised while setting up do not count in the tests.
        td_msgbox_clear();
    }
    void TearDown() override
    {
        timedate_testclock = 0;
        // Put back here as well, because a test that stops at an ASSERT would otherwise leave
        // writes failing for the next one.
        rptfile_writes_left = -1;
        refer_mainsection = 0;
        sectfix_closeproject();
    }
    // Adds three sections out of alphabetical order and in mixed case, so the summary has to sort
    // them and print them in capitals. Their option bits differ so that the rows cover many of the
    // printed choices.
    void sections()
    {
        sectfix_enter("FILE00");
        SECREC b = sectfix_addsection("b", SECT_REGULAR, {{0, 0}, {10, 0}, {10, 10}});
        set_inf(b, [](INFREC &i) {
            i.tap_opts = 0x02 | 0x40 | 0x20 | 0x01;  // Mitred, reuse All, half, two-piece
            i.fill_opts = 0x01 | 0x08;               // optimise, fill reuse Half
            i.crik_opts = 0x03 | 0x04 | 0x18;        // Qtr, half, Quadruple
            i.crfill_opts = 0x04 | 0x01;             // No, optimise
            i.base.opts = 0x03;
            // The name has 14 characters; snprintf cuts it to the field if that is shorter and
            // still ends it with a zero.
            snprintf(i.tap_ltr, sizeof i.tap_ltr, "LONGSCHEMENAME");
            i.tap_thick = 1.5f;
            i.tap_mat = 12;
        });
        sectfix_enter("FILE00");
        SECREC a = sectfix_addsection("A", SECT_VOID, {{20, 0}, {30, 0}, {30, 10}});
        set_inf(a, [](INFREC &i) {
            i.tap_opts = 0x06 | 0x80 | 0x10;  // Fglass, reuse Half, maximum pricing
            i.fill_opts = 0x80;               // normal pricing wins
            i.crik_opts = 0x01 | 0x08;
        });
        sectfix_enter("FILE00");
        SECREC c = sectfix_addsection("Csection9", SECT_INTERIOR, {{40, 0}, {50, 0}, {50, 10}});
        set_inf(c, [](INFREC &i) {
            // The two upper bits are read together: 0x40 alone is All, 0x80 alone is Half and
            // both, 0xC0, are Qtr.
            i.tap_opts = 0x08 | 0xC0;  // Fboard, Qtr
            i.crik_opts = 0x02 | 0x10;
        });
    }
    std::string dir;
};

}  // namespace

// Prints the same sections with one table, with all eight on separate pages and with all eight
// compressed, then takes the layout apart. The goldens fix the full text; the other checks name
// the rule that broke.
TEST_F(SummRep, SectionSummaryPagesAndRows)
{
    sections();
    const int fill_only[SUMM_NTABLES] = {0, 1, 0, 0, 0, 0, 0, 0};
    const int all[SUMM_NTABLES] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::string one = written([&](FILE *f) { do_secsumm(f, 0, fill_only); });
    golden(one, "pr_sec_fill.txt");
    EXPECT_EQ(one.substr(one.size() - 3), "\r\n\f");
    EXPECT_NE(one.find("PAGE 1"), std::string::npos);
    // The first form feed is also the last character, so the report is exactly one page.
    EXPECT_EQ(one.find('\f'), one.size() - 1);
    std::string expanded = written([&](FILE *f) { do_secsumm(f, 0, all); });
    golden(expanded, "pr_sec_all.txt");
    for (int p = 1; p <= 8; p++) EXPECT_NE(expanded.find("PAGE " + std::to_string(p)), std::string::npos) << p;
    EXPECT_EQ(std::count(expanded.begin(), expanded.end(), '\f'), 8);
    std::string compressed = written([&](FILE *f) { do_secsumm(f, 1, all); });
    golden(compressed, "pr_sec_compressed.txt");
    // Compressed, the tables share one heading and one closing form feed, with no break between
    // them in the file.
    EXPECT_EQ(compressed.find("PAGE 2"), std::string::npos);
    EXPECT_EQ(std::count(compressed.begin(), compressed.end(), '\f'), 1);
    // Title lines are 79 characters; rows come PROJECT, A, B, C.
    int titles = 0;
    std::vector<std::string> rows;
    for (const std::string &l : lines_of(expanded)) {
        // Title lines are those that start with a dash and hold a bracket. The bracket is looked
        // for first, so l[0] is not reached on an empty line.
        if (l.find('[') != std::string::npos && l[0] == '-') {
            EXPECT_EQ(l.size(), 79u) << l;
            titles++;
        }
    }
    EXPECT_EQ(titles, 8);
    std::vector<std::string> fill = lines_of(one);
    ASSERT_GE(fill.size(), 4u);
    std::vector<std::string> names;
    // Counted from the end: the last piece is the form feed, one more line stands before it, and
    // the four rows come before that. Cutting at 8 columns turns "Csection9" into "CSECTION".
    for (size_t i = fill.size() - 6; i < fill.size() - 2; i++) names.push_back(fill[i].substr(0, 8));
    EXPECT_EQ(names, (std::vector<std::string>{"PROJECT ", "A       ", "B       ", "CSECTION"}));
    // With this set, the main section's row carries the project's name instead of PROJECT.
    refer_mainsection = 1;
    std::string named = written([&](FILE *f) { do_secsumm(f, 0, fill_only); });
    EXPECT_NE(named.find("\r\n" + std::string(proj_name) + "   "), std::string::npos) << named;
    EXPECT_EQ(sectfix_messages(), "");
}

// Two sections whose names differ only in case (a project made elsewhere)
// each print their own values.
TEST_F(SummRep, NamesDifferingInCaseKeepTheirOwnRows)
{
    sectfix_enter("FILE00");
    SECREC lower = sectfix_addsection("roof", SECT_REGULAR, {{0, 0}, {10, 0}, {10, 10}});
    set_inf(lower, [](INFREC &i) { i.tap_thick = 1.25f; });
    sectfix_enter("FILE00");
    SECREC upper = sectfix_addsection("other", SECT_REGULAR, {{20, 0}, {30, 0}, {30, 10}});
    set_inf(upper, [](INFREC &i) { i.tap_thick = 3.5f; });
    // The section is added as "other" and then renamed in its stored record. Reading the record
    // first means that just the name changes.
    ASSERT_GE(s_get_rec(upper.index, &upper), 0);
    snprintf(upper.name, sizeof upper.name, "ROOF");
    ASSERT_GE(s_put_rec(upper.index, &upper), 0);
    const int taper[SUMM_NTABLES] = {1, 0, 0, 0, 0, 0, 0, 0};
    std::string text = written([&](FILE *f) { do_secsumm(f, 0, taper); });
    std::vector<std::string> rows;
    // Both names print as ROOF, so the rows can be told apart by their thickness alone.
    for (const std::string &l : lines_of(text))
        if (l.compare(0, 4, "ROOF") == 0) rows.push_back(l);
    ASSERT_EQ(rows.size(), 2u) << text;
    std::vector<std::string> thick;
    for (const std::string &r : rows) thick.push_back(r.substr(16, 5));
    // The order of the two rows is left open. Sorting as text works because both values are padded
    // to five columns.
    std::sort(thick.begin(), thick.end());
    EXPECT_EQ(thick, (std::vector<std::string>{" 1.25", " 3.50"})) << text;
}

// Covers a scheme with four panels and one to which no panel is added. Both are stored first and
// then summarised from their store files.
TEST_F(SummRep, LetterSchemeSummary)
{
    snprintf(ltr_name, sizeof ltr_name, "FOUR");
    init_letterinfo(0);
    ltr_info.maxrep = 0;
    snprintf(ltr_info.desc, sizeof ltr_info.desc, "Four panels");
    for (int i = 0; i < 4; i++) {
        char name[8];
        // Panel B, for i = 1, gets "+2", 0.5, 1.0, 1 and 0.125; panel A has an empty second text
        // and starts at 0.
        snprintf(name, sizeof name, "%c", 'A' + i);
        append_ltrpanel(name, i ? "+2" : "", i * 0.5, i * 0.5 + 0.5, i, 0.125);
    }
    ASSERT_EQ(write_letterinfo(), 1);
    snprintf(ltr_name, sizeof ltr_name, "NONE");
    init_letterinfo(0);
    ASSERT_EQ(write_letterinfo(), 1);
    // The panels in memory are dropped, so the summaries cannot lean on them.
    free_ltrpanels();
    for (const char *name : {"FOUR", "NONE"}) {
        // The store stays open as number 5 while the summary is written, and is closed before the
        // next scheme takes the same number.
        ASSERT_GE(open_storefile(name, 5, 0), 0);
        std::string text = written([&](FILE *f) { write_ltrsumm(f, name); });
        close_storefile(5);
        golden(text, (std::string("pr_ltr_") + name + ".txt").c_str());
        EXPECT_EQ(text.substr(text.size() - 3), "\r\n\f");
    }
}

// Writes the title report for an existing project, whose data comes from its files, and for a new
// one, whose scale comes from newproj_scale.
TEST_F(SummRep, TitleInformation)
{
    char path[STORE_PATHLEN];
    ASSERT_TRUE(proj_filepath("MULT.H80", path, sizeof path));
    ASSERT_GE(h_crt(path), 0);
    ASSERT_GE(h_open(path), 0);
    // The "%d" must come out unchanged, which shows that the value is not used as a format string.
    const char *values[3] = {"50%d off", "1 Main Street", "Archi"};
    for (int i = 0; i < 3; i++) {
        HDRREC r;
        // Cleared so that bytes after the short texts go to the file as zeros.
        memset(&r, 0, sizeof r);
        r.index = (int16_t)i;
        r.cont = '0';
        snprintf(r.name, sizeof r.name, "Field%d:", i);
        snprintf(r.value, sizeof r.value, "%s", values[i]);
        ASSERT_EQ(h_put_rec(i, &r), HDRREC_SIZE);
    }
    h_cls();
    ASSERT_TRUE(proj_filepath("COMMENTS.TXT", path, sizeof path));
    // The 100 characters are wider than a report line and come out as 79 and 21. The last line has
    // no line end and must still be printed.
    std::ofstream(path, std::ios::binary) << "First comment\r\n" << std::string(100, 'x') << "\r\nlast";
    INFREC root;
    ASSERT_NE(i_get_rec(0, &root), -1);
    // The scale is printed as its reciprocal: 8 gives 1/8, or 0.125.
    root.scale = 8;
    ASSERT_NE(i_put_rec(0, &root), -1);
    std::string existing = written([](FILE *f) { write_titleinfo(f, 1); });
    golden(existing, "pr_title_existing.txt");
    EXPECT_NE(existing.find("PROJECT NAME: 50%d off\r\n"), std::string::npos);
    EXPECT_NE(existing.find("SCALE:        0.125\r\n"), std::string::npos);
    EXPECT_NE(existing.find("\r\n" + std::string(79, 'x') + "\r\n" + std::string(21, 'x') + "\r\n"),
              std::string::npos);
    EXPECT_EQ(existing.back(), '\f');
    // A scale of 0 has no reciprocal and must print as 0.
    root.scale = 0;
    ASSERT_NE(i_put_rec(0, &root), -1);
    std::string zero = written([](FILE *f) { write_titleinfo(f, 1); });
    EXPECT_NE(zero.find("SCALE:        0\r\n"), std::string::npos);
    // The stored scale is still 0, so the 0.25 below can come only from this text.
    snprintf(newproj_scale, sizeof newproj_scale, "1/4");
    std::string fresh = written([](FILE *f) { write_titleinfo(f, 0); });
    golden(fresh, "pr_title_new.txt");
    EXPECT_NE(fresh.find("SCALE:        0.25\r\n"), std::string::npos);
}

// A project whose folder is named outside ASCII is reported under the name
// the program shows, in the reports' code page.
TEST_F(SummRep, ProjectNamedOutsideAsciiIsReportedInTheCodePage)
{
    std::string keep = proj_name;
    // The letter is two bytes in UTF-8 and the single byte E4 in the report. The literal is split
    // because "c" is a hex digit and would be taken into the escape before it.
    snprintf(proj_name, sizeof proj_name, "D\xC3\xA4" "cher");
    std::string title = written([](FILE *f) { write_titleinfo(f, 0); });
    std::string block = written([](FILE *f) {
        SECREC root;
        ASSERT_NE(s_get_rec(0, &root), -1);
        rpt_projblock(f, &root);
    });
    // Restored before TearDown closes the project, which should meet the name it was opened with.
    snprintf(proj_name, sizeof proj_name, "%s", keep.c_str());
    // The title puts the ASCII letters in capitals and leaves the byte E4 as it is; the project
    // block below keeps the case as given.
    EXPECT_NE(title.find("FILENAME:     D\xE4" "CHER\r\n"), std::string::npos) << title;
    EXPECT_NE(block.find("PROJECT FILENAME: D\xE4" "cher\r\n"), std::string::npos) << block;
}

// Comment lines at, one under and one over the width of the report's read:
// a line of 79 characters (78 and its CR LF fill the old buffer) is one
// line of the report, with no empty line after it.
TEST_F(SummRep, TitleCommentsAtTheReadWidth)
{
    char path[STORE_PATHLEN];
    ASSERT_TRUE(proj_filepath("COMMENTS.TXT", path, sizeof path));
    struct Case {
        size_t len;
        std::string report;
    };
    const std::string a78(78, 'a'), a79(79, 'a');
    const Case cases[] = {
        {78, a78 + "\r\n"},
        {79, a79 + "\r\n"},
        {80, a79 + "\r\na\r\n"},
    };
    // Both line ends must give the same report, although CR LF makes the stored line one byte
    // longer.
    for (const char *eol : {"\n", "\r\n"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.len) + (eol[0] == '\r' ? " CR LF" : " LF"));
            std::ofstream(path, std::ios::binary) << std::string(c.len, 'a') << eol << "next" << eol;
            std::string text = written([](FILE *f) { write_titleinfo(f, 1); });
            size_t at = text.find("COMMENTS:\r\n");
            ASSERT_NE(at, std::string::npos);
            // "COMMENTS:" and its CR LF are 11 characters. Comparing all that follows also catches
            // an extra empty line before "next".
            EXPECT_EQ(text.substr(at + 11), c.report + "next\r\n\f");
        }
    }
}

// Runs the three report functions with writing disabled. Each must return 0 and show exactly one
// message, its own.
TEST_F(SummRep, AFailedWritePrintsNothing)
{
    struct Case {
        const char *message;
        int (*run)();
    };
    const Case cases[] = {
        {"ERROR(secsumm_rep): Could not open section summary file.", [] { return secsumm_rep(0, 1, 1, 1, 1, 1, 1, 1, 1); }},
        {"ERROR(ltrsumm_rep): Could not open letter scheme summary file.", [] { return ltrsumm_rep("X"); }},
        {"ERROR(print_titleinfo): Could not open title information report file.", [] { return print_titleinfo(1); }},
    };
    for (const Case &c : cases) {
        // 0 makes the report's writing fail at once, while -1 sets no limit. It is set again in
        // each round, so no case depends on the one before.
        rptfile_writes_left = 0;
        td_msgbox_clear();
        EXPECT_EQ(c.run(), 0) << c.message;
        ASSERT_EQ(td_msgbox_log().size(), 1u) << c.message;
        EXPECT_EQ(td_msgbox_log()[0].text, c.message);
    }
    rptfile_writes_left = -1;
}

namespace {

bool have(const char *tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

// Pages of the PDF the report printer wrote into $HOME; -1 without one.
int printed_pages(const std::string &home)
{
    // The file name contains a space, hence the quotes in the command below.
    std::string pdf = home + "/Planora Document.pdf";
    if (access(pdf.c_str(), F_OK) != 0) return -1;
    std::string cmd = "pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'";
    FILE *p = popen(cmd.c_str(), "r");
    int pages = -1;
    // No number in the output, as when pdfinfo cannot read the file, also gives -1.
    if (p && fscanf(p, "%d", &pages) != 1) pages = -1;
    if (p) pclose(p);
    // Removed after counting, so a report that prints nothing yields -1 and not the pages of the
    // one before.
    unlink(pdf.c_str());
    return pages;
}

}  // namespace

// Prints each report to a PDF in a temporary home folder and counts the real pages, which the text
// files alone cannot show.
TEST_F(SummRep, EachReportPrintsItsPages)
{
    if (!have("pdfinfo")) GTEST_SKIP() << "skipped: needs poppler-utils";
    // Copied into a string, because the pointer from getenv may no longer hold once setenv has
    // run.
    std::string oldhome = getenv("HOME") ? getenv("HOME") : "";
    std::string home = test_tempdir("summrep-print");
    setenv("HOME", home.c_str(), 1);
    snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
    sections();
    EXPECT_EQ(secsumm_rep(0, 1, 1, 1, 1, 1, 1, 1, 1), 1);
    EXPECT_EQ(printed_pages(home), 8);
    // Compressed, the eight tables run on: more rows than one page holds.
    EXPECT_EQ(secsumm_rep(1, 1, 1, 1, 1, 1, 1, 1, 1), 1);
    EXPECT_EQ(printed_pages(home), 2);
    EXPECT_EQ(print_titleinfo(1), 1);
    EXPECT_EQ(printed_pages(home), 1);
    snprintf(ltr_name, sizeof ltr_name, "P");
    init_letterinfo(0);
    generate_singleslope();
    ASSERT_EQ(write_letterinfo(), 1);
    free_ltrpanels();
    // ltrsumm_rep gets just the name, so the scheme's store is opened for it beforehand and closed
    // afterwards.
    ASSERT_GE(open_storefile("P", 5, 0), 0);
    EXPECT_EQ(ltrsumm_rep("P"), 1);
    close_storefile(5);
    EXPECT_EQ(printed_pages(home), 1);
    // The text file is still in the program folder after printing. prog_dir is joined without a
    // slash, so it has to end in one.
    EXPECT_EQ(read_file_bytes(std::string(prog_dir) + "pr_ltr.txt").substr(0, 2), "  ");
    // Each print says where its file went (the one name, taken away between).
    std::string told = "The document has been printed to " + home + "/Planora Document.pdf.\n";
    // Four prints, four notices: the summary twice, the title and the letter scheme.
    EXPECT_EQ(sectfix_messages(), told + told + told + told);
    setenv("HOME", oldhome.c_str(), 1);
}
