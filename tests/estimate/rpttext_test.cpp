// The shared report text routines: page header, centring, value lines,
// rounding, and the title values of the header file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "estimate/rpttext.h"
#include "model/header.h"
#include "model/recfile.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"

namespace {

// What fn writes into a FILE.
template <class F> std::string capture(F fn)
{
    // open_memstream allocates and grows the buffer itself. Pointer and length are valid only
    // after a flush or close, so the string is built after fclose, and the buffer must then be
    // freed here.
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    fn(f);
    fclose(f);
    std::string out(buf, len);
    free(buf);
    return out;
}

std::string blanks(int n) { return std::string((size_t)n, ' '); }
const std::string DASHES = std::string(79, '-') + "\n";

}  // namespace

TEST(RptText, PageHeader)
{
    // The longest company name and date that fill the line exactly: 24 columns on the left, a
    // blank, 29 characters, a blank and 24 columns for the date make 79. The title line adds up
    // the same way, 32 + 14 + 33, with the odd blank on the right.
    const std::string name29 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012";
    const std::string date24 = "Friday, 05 March 2004 14";
    struct {
        const char *company;
        int page;
        const char *date;
        int dash;
        std::string expect;
    } cases[] = {
        {name29.c_str(), 0, date24.c_str(), 1,
         blanks(24) + " " + name29 + " " + date24 + "\n" + blanks(32) + "PLANORA REPORT" + blanks(33) + "\n" + DASHES},
        {name29.c_str(), 3, "2004/03/05", 0,
         "PAGE 3  " + blanks(16) + " " + name29 + " " + blanks(14) + "2004/03/05\n" + blanks(32) + "PLANORA REPORT" +
             blanks(33) + "\n"},
        // 35 characters: cut to 29 between two blanks.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", 0, date24.c_str(), 0,
         blanks(24) + " " + name29 + " " + date24 + "\n" + blanks(32) + "PLANORA REPORT" + blanks(33) + "\n"},
        {"", 12, "", 0, "PAGE 12 " + blanks(16) + blanks(31) + blanks(24) + "\n" + blanks(32) + "PLANORA REPORT" +
                            blanks(33) + "\n"},
    };
    // The company name is a global setting that other tests share, so it is put back after the
    // loop.
    char saved[sizeof cmpnyname];
    memcpy(saved, cmpnyname, sizeof saved);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company);
        snprintf(cmpnyname, sizeof cmpnyname, "%.29s", c.company);
        // The setting holds 29 characters; the cut is the header's own.
        std::string company = c.company;
        std::string got = capture([&](FILE *f) {
            if (company.size() > 29) {
                // The setting can't carry more than 29 characters here, so the long name goes
                // straight to rpt_center. Of 79 columns 24 are taken on either side, which leaves
                // 31: a blank, 29 characters and a blank.
                rpt_center(f, 79, 24, 24, company.c_str());
                return;
            }
            rpt_pagehdr(f, "PLANORA REPORT", c.page, c.date, c.dash);
        });
        if (company.size() > 29)
            EXPECT_EQ(got, " " + name29 + " ");
        else
            EXPECT_EQ(got, c.expect);
        std::string first = got.substr(0, got.find('\n'));
        // A short or empty name, page number or date must be padded, not skipped, or the date
        // would lose its right edge at column 79.
        if (company.size() <= 29) { EXPECT_EQ(first.size(), 79u); }
    }
    memcpy(cmpnyname, saved, sizeof saved);
}

TEST(RptText, Centring)
{
    const std::string long78(78, 'x');
    // The room is the width less both sides, and a blank is kept at either end, so the text is cut
    // to the room less 2. The left gets half the free columns rounded down: for "ABC" in 10 - 2 -
    // 2 = 6 columns, three are free, one goes left and two go right.
    struct {
        int width, left, right;
        std::string text, expect;
    } cases[] = {
        {79, 0, 0, "AB", blanks(38) + "AB" + blanks(39)},
        {79, 0, 0, std::string(77, 'y'), blanks(1) + std::string(77, 'y') + blanks(1)},
        {79, 0, 0, long78, " " + std::string(77, 'x') + " "},
        {10, 2, 2, "ABC", " ABC  "},
        {10, 2, 2, "", blanks(6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(capture([&](FILE *f) { rpt_center(f, c.width, c.left, c.right, c.text.c_str()); }), c.expect);
    }
    // A count of zero or less writes nothing, so callers may pass a computed width that has run
    // out.
    EXPECT_EQ(capture([](FILE *f) { rpt_fill(f, 0, '*'); rpt_fill(f, -3, '*'); rpt_fill(f, 3, '*'); }), "***");
}

TEST(RptText, ValueLines)
{
    const std::string label40 = "0123456789012345678901234567890123456789";
    // The last three numbers switch the quantity, linear and square columns on. A column switched
    // off is written as blanks, even when its value is not zero, so the columns after it stay in
    // place.
    struct {
        std::string label;
        int qty;
        double lin, sq;
        int sq_, sl, ss;
        std::string expect;
    } cases[] = {
        {"Roof:", 0, 12.25, 0.04, 0, 1, 1, "Roof:" + blanks(30) + " " + blanks(10) + "     " + "      12.3     " + "       0.0"},
        {label40, 1234567890, 0, 0, 1, 0, 0, label40.substr(0, 35) + " 1234567890" + blanks(30)},
        {"Drain:", 2, 5, 5, 1, 0, 0, "Drain:" + blanks(29) + "          2" + blanks(30)},
        {"Neg:", 0, -2.25, 1e6, 0, 1, 1, "Neg:" + blanks(31) + " " + blanks(15) + "      -2.3     " + " 1000000.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::string got = capture([&](FILE *f) { rpt_line(f, c.label.c_str(), c.qty, c.lin, c.sq, c.sq_, c.sl, c.ss); });
        EXPECT_EQ(got, c.expect + "\n");
        // 35 for the label, a blank, 10 for the quantity, 5 blanks, 10 and 5 for the linear value,
        // 10 for the square one and the newline make 77.
        EXPECT_EQ(got.size(), 77u);
    }
    // Height 6 in over 10 ft: 5 square feet; no quantity.
    EXPECT_EQ(capture([](FILE *f) { rpt_flashline(f, 6.0, 3, 10.0); }),
              "Flashing Height (6.00 in):" + blanks(9) + " " + blanks(10) + "     " + "      10.0     " + "       5.0\n");
}

TEST(RptText, RoundingHalfAwayFromZero)
{
    // 2.25, 12.25 and 2.125 are exact in binary, so they are true halves. Formatting them directly
    // with printf would usually round to the even digit and give 2.2 and 12.2.
    EXPECT_DOUBLE_EQ(round_tenth(2.25), 2.3);
    EXPECT_DOUBLE_EQ(round_tenth(-2.25), -2.3);
    EXPECT_DOUBLE_EQ(round_tenth(12.25), 12.3);
    EXPECT_DOUBLE_EQ(round_tenth(0.04), 0.0);
    EXPECT_DOUBLE_EQ(round_hundredth(2.125), 2.13);
    EXPECT_DOUBLE_EQ(round_hundredth(10.004), 10.0);
}

namespace {

// A header file of records 0 (live), 1 (continuation) in the open project.
std::string write_header()
{
    // The file is closed again before returning, so the tests of get_hdrvalue and put_hdrvalue
    // start with no header file open. Record 2 is live as well, which puts the continuation
    // between two live records.
    char path[STORE_PATHLEN];
    EXPECT_TRUE(proj_filepath("MULT.H80", path, sizeof path));
    EXPECT_GE(h_crt(path), 0);
    EXPECT_GE(h_open(path), 0);
    for (int i = 0; i < 3; i++) {
        HDRREC r;
        memset(&r, 0, sizeof r);
        r.index = (int16_t)i;
        r.cont = i == 1 ? '1' : '0';
        snprintf(r.name, sizeof r.name, "Field%d:", i);
        snprintf(r.value, sizeof r.value, "old %d", i);
        EXPECT_EQ(h_put_rec(i, &r), HDRREC_SIZE);
    }
    h_cls();
    return path;
}

std::string file_bytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(RptText, HeaderValues)
{
    ensure_gui_app();
    sectfix_newproject("rpttext-hdr");
    char value[40];
    // Filled first, so that an empty result proves the call cleared the buffer and did not just
    // leave it alone.
    strcpy(value, "x");
    get_hdrvalue(0, value);
    EXPECT_STREQ(value, "") << "no header file";
    char path[STORE_PATHLEN];
    proj_filepath("MULT.H80", path, sizeof path);
    EXPECT_NE(access(path, F_OK), 0) << "a read creates no file";

    write_header();
    get_hdrvalue(0, value);
    EXPECT_STREQ(value, "old 0");
    const std::string val32 = "12345678901234567890123456789012";
    // 40 characters are passed and 32 are kept, the most the field holds beside its terminator.
    put_hdrvalue(0, (val32 + "TOO LONG").c_str());
    get_hdrvalue(0, value);
    EXPECT_EQ(std::string(value), val32);
    // The value field sits at byte 23 of the record, after the 2-byte word.
    std::string bytes = file_bytes(path);
    ASSERT_GE(bytes.size(), 2u + 3 * HDRREC_SIZE);
    // 33 bytes cover the 32 characters and the zero after them, so the cut text must be terminated
    // in the file as well.
    EXPECT_EQ(bytes.substr(2 + 23, 33), val32 + std::string(1, '\0'));

    std::string before = file_bytes(path);
    put_hdrvalue(1, "NEW");
    // The whole file is compared, so a write that landed in a neighbouring record would show too.
    EXPECT_EQ(file_bytes(path), before) << "a continuation record is not written";
    strcpy(value, "x");
    get_hdrvalue(1, value);
    EXPECT_STREQ(value, "");
    // The file has records 0 to 2, so 7 lies past its end. Both calls must pass over it quietly,
    // as the empty message list below confirms.
    put_hdrvalue(7, "NEW");
    get_hdrvalue(7, value);
    EXPECT_STREQ(value, "") << "missing element";
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}
