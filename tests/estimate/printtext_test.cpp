// Text files printed on the report printer: read back from the PDF printer
// with poppler's tools, page by page and row by row.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "estimate/printtext.h"
#include "estimate/rpttext.h"
#include "model/folderlist.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "services/printers.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

namespace {

bool have(const char *tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

std::string run_out(const std::string &cmd)
{
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Rows a page of the report font holds, as the printing counts them.
int rows_per_page()
{
    HDC dc = GetMyPrinterDC(0, 0);
    if (!dc) return -1;
    LOGFONT lf;
    init_logfont(&lf, 0);
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", report_font);
    lf.lfHeight = -((report_fontsize * pl_get_device_caps(dc, LOGPIXELSY) + 36) / 72);
    HFONT font = pl_create_font_indirect(&lf);
    HGDIOBJ old = pl_select_object(dc, font);
    TEXTMETRIC tm{};
    pl_get_text_metrics(dc, &tm);
    int height = pl_get_device_caps(dc, VERTRES);
    pl_select_object(dc, old);
    pl_delete_object(font);
    pl_delete_printer_dc(dc);
    return tm.tmHeight > 0 ? height / tm.tmHeight - 1 : 55;
}

struct Printed {
    int result;
    int pages;                               // -1: no file written
    std::vector<std::vector<std::string>> rows;  // text rows of each page
    std::string title;
};

class PrintText : public ::testing::Test {
protected:
    std::string home, oldhome;
    void SetUp() override
    {
        if (!have("pdftotext") || !have("pdfinfo")) GTEST_SKIP() << "skipped: needs poppler-utils";
        start_dialog_driver();
        snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
        snprintf(report_font, sizeof report_font, "Courier New");
        oldhome = getenv("HOME") ? getenv("HOME") : "";
    }
    void TearDown() override
    {
        setenv("HOME", oldhome.c_str(), 1);
        report_fontsize = 12;
    }

    // Picks the report font size whose page holds 50 rows.
    void fifty_rows()
    {
        for (int size = 8; size <= 20; size++) {
            report_fontsize = size;
            if (rows_per_page() == 50) return;
        }
        FAIL() << "no font size gives 50 rows";
    }

    Printed print(const std::string &text, const char *tag)
    {
        home = test_tempdir(tag);
        setenv("HOME", home.c_str(), 1);
        std::string path = home + "/report.txt";
        std::ofstream(path, std::ios::binary) << text;
        FILE *f = fopen(path.c_str(), "r");
        Printed p;
        fgetc(f);  // printing starts from the file's start wherever it stands
        p.result = print_textfile(f);
        fclose(f);
        std::string pdf = home + "/Planora Document.pdf";
        p.pages = -1;
        std::ifstream probe(pdf);
        if (!probe) return p;
        std::string info = run_out("pdfinfo '" + pdf + "'");
        size_t at = info.find("Pages:");
        p.pages = at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
        at = info.find("Title:");
        if (at != std::string::npos) {
            size_t b = info.find_first_not_of(' ', at + 6), e = info.find('\n', at);
            p.title = info.substr(b, e - b);
        }
        for (int page = 1; page <= p.pages; page++) {
            std::istringstream in(run_out("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                          std::to_string(page) + " '" + pdf + "' -"));
            std::vector<std::string> rows;
            std::string line;
            while (std::getline(in, line)) {
                if (line.find('\f') != std::string::npos) line.erase(line.find('\f'), 1);
                size_t e = line.find_last_not_of(' ');
                if (e != std::string::npos) rows.push_back(line.substr(line.find_first_not_of(' '), e + 1));
            }
            p.rows.push_back(rows);
        }
        return p;
    }
};

std::string numbered(int from, int to, const char *eol = "\n")
{
    std::string s;
    char line[32];
    for (int i = from; i <= to; i++) {
        snprintf(line, sizeof line, "Row %03d%s", i, eol);
        s += line;
    }
    return s;
}

}  // namespace

TEST(StripFormfeed, RemovesFormFeedsAndLineEnds)
{
    struct Case {
        const char *in, *out;
        int ff;
    } cases[] = {
        {"plain\n", "plain", 0},   {"\f\n", "", 1},          {"a\fb\r\n", "ab", 1},
        {"crlf\r\n", "crlf", 0},   {"", "", 0},              {"no end", "no end", 0},
    };
    for (const Case &c : cases) {
        char buf[100];
        snprintf(buf, sizeof buf, "%s", c.in);
        EXPECT_EQ(strip_formfeed(buf), c.ff) << c.in;
        EXPECT_STREQ(buf, c.out);
    }
}

TEST_F(PrintText, FiftyRowsAPage)
{
    fifty_rows();
    Printed p = print(numbered(1, 120), "prt-120");
    EXPECT_EQ(p.result, 1);
    ASSERT_EQ(p.pages, 3);
    EXPECT_EQ(p.title, "Planora Document");
    ASSERT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(p.rows[0].size(), 50u);
    EXPECT_EQ(p.rows[1].size(), 50u);
    EXPECT_EQ(p.rows[2].size(), 20u);
    EXPECT_EQ(p.rows[0].front(), "Row 001");
    EXPECT_EQ(p.rows[1].front(), "Row 051");
    EXPECT_EQ(p.rows[2].back(), "Row 120");
}

TEST_F(PrintText, FormFeedsAndLongLines)
{
    fifty_rows();
    // A form feed ends the page before its chunk, whose text starts the
    // next page; a form feed alone on the last line starts no page.
    Printed p = print(numbered(1, 3) + "\fRow 004\n" + numbered(5, 6) + "\f\n", "prt-ff");
    EXPECT_EQ(p.result, 1);
    ASSERT_EQ(p.pages, 2);
    EXPECT_EQ(p.rows[0], (std::vector<std::string>{"Row 001", "Row 002", "Row 003"}));
    EXPECT_EQ(p.rows[1], (std::vector<std::string>{"Row 004", "Row 005", "Row 006"}));

    // A font small enough that 99 characters fit across the page.
    report_fontsize = 6;
    std::string longline;
    for (int i = 0; i < 150; i++) longline += (char)('a' + i % 26);
    p = print("first\n" + longline + "\nlast\n", "prt-long");
    ASSERT_EQ(p.pages, 1);
    ASSERT_EQ(p.rows[0].size(), 4u);
    EXPECT_EQ(p.rows[0][1], longline.substr(0, 99));
    EXPECT_EQ(p.rows[0][2], longline.substr(99));
    EXPECT_EQ(p.rows[0][3], "last");
}

TEST_F(PrintText, CrLfAndEmptyFiles)
{
    fifty_rows();
    Printed p = print(numbered(1, 4, "\r\n"), "prt-crlf");
    ASSERT_EQ(p.pages, 1);
    EXPECT_EQ(p.rows[0], (std::vector<std::string>{"Row 001", "Row 002", "Row 003", "Row 004"}));
    for (const std::string &r : p.rows[0]) EXPECT_EQ(r.find_first_of("\r\x0c"), std::string::npos);

    p = print("", "prt-empty");
    EXPECT_EQ(p.result, 1);
    EXPECT_EQ(p.pages, -1);  // no page, no file
}

// Lines at, one under and one over the 99 characters a row takes, with LF
// and CR LF: 30 lines that each fit a row fill 30 rows of one page (a line
// end read as a row of its own would double them onto a second page).
TEST_F(PrintText, LinesAtTheRowWidth)
{
    fifty_rows();
    for (const char *eol : {"\n", "\r\n"}) {
        for (size_t len : {98, 99, 100}) {
            std::string tag = "prt-w" + std::to_string(len) + (eol[0] == '\r' ? "crlf" : "lf");
            SCOPED_TRACE(tag);
            std::string text;
            for (int i = 0; i < 30; i++) text += std::string(len, 'a' + i % 26) + eol;
            Printed p = print(text, tag.c_str());
            EXPECT_EQ(p.result, 1);
            size_t want = len > 99 ? 60 : 30, rows = 0;
            for (const auto &page : p.rows) rows += page.size();
            EXPECT_EQ(p.pages, len > 99 ? 2 : 1);
            EXPECT_EQ(rows, want);
        }
    }
}

TEST_F(PrintText, AJobThatCannotStartIsReported)
{
    pl_set_printer_refuse_doc(1);
    td_msgbox_clear();
    Printed p = print(numbered(1, 3), "prt-refused");
    pl_set_printer_refuse_doc(0);
    EXPECT_EQ(p.result, 0);
    EXPECT_EQ(p.pages, -1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(print_textfile): Could not print.");

    // No printer context: 0 after the context's own message.
    snprintf(report_printer, sizeof report_printer, "Gone Queue,Drv,CUPS");
    td_msgbox_clear();
    p = print(numbered(1, 3), "prt-gone");
    EXPECT_EQ(p.result, 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(GetMyPrinterDC): Could not open printer.");
}

// Run by tests/scripts/printer_cups.sh, which starts a private print server
// and then looks for the job it received.
TEST(PrintTextCups, ReportGoesThroughARealQueue)
{
    const char *queue = getenv("PLNR_CUPS_QUEUE");
    if (!queue) GTEST_SKIP() << "no print server set up (tests/scripts/printer_cups.sh runs this)";
    start_dialog_driver();
    snprintf(report_printer, sizeof report_printer, "%s,Generic,CUPS", queue);
    std::string d = test_tempdir("prt-cups");
    std::ofstream(d + "/r.txt") << "Report through a queue\n";
    FILE *f = fopen((d + "/r.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(print_textfile(f), 1);
    fclose(f);
    EXPECT_TRUE(td_msgbox_log().empty());
}
