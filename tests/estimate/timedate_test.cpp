// Date and time texts from the user's patterns, and the report column
// orders as the settings keep them.
#include <clocale>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

#include "estimate/timedate.h"
#include "platform/testdrv.h"
#include "services/ini.h"
#include "services/progdir.h"
#include "services/rptcolumns.h"
#include "services/settings.h"
#include "tests/support/locales.h"
#include "tests/support/testenv.h"

namespace {

// Fills the broken-down time by hand instead of calling init_timedate(), so the expected texts do
// not depend on clock or time zone. The record and the patterns are globals, so they are set again
// before each test.
class TimeDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Friday 5 March 2004, 14:07:09.
        std::memset(&timedate_rec, 0, sizeof timedate_rec);
        // Years count from 1900 and months from 0, so 104 and 2 stand for March 2004. Weekdays
        // count from Sunday as 0, which makes Friday 5.
        timedate_rec.tm_year = 104;
        timedate_rec.tm_mon = 2;
        timedate_rec.tm_mday = 5;
        timedate_rec.tm_wday = 5;
        timedate_rec.tm_hour = 14;
        timedate_rec.tm_min = 7;
        timedate_rec.tm_sec = 9;
        std::strcpy(tdformat_report, "yyyy/MM/dd HH:mm.ss");
        std::strcpy(tdformat_plot_time, "HH:mm.ss");
        std::strcpy(tdformat_plot_date, "yyyy/MM/dd");
        // The real clock: a report test earlier in this process may have fixed it.
        timedate_testclock = 0;
    }
    std::string expand(const char *pattern, int maxlen = 80)
    {
        // Filling the buffer first makes a forgotten terminator visible as trailing X characters.
        // The given maxlen must stay below the buffer size.
        char out[128];
        std::memset(out, 'X', sizeof out);
        expand_tdformat(pattern, out, maxlen);
        return out;
    }
};

// The names the C library gives in its own locale, for the same instant.
std::string c_names(const char *fmt, const struct tm &t)
{
    // Uses the locale in force at the moment of the call, so a test has to take its names before
    // it switches locale.
    char buf[64];
    std::strftime(buf, sizeof buf, fmt, &t);
    return buf;
}

}  // namespace

TEST_F(TimeDate, PatternsExpandTokenByToken)
{
    // The longest token wins at each place and the rest is read afresh: ddddd is dddd and d, and
    // yyy is yy and a plain y. Letters that form no token are copied. Case matters for M (month)
    // and m (minute) and for the case of the am or pm text, but not for d, y or s.
    struct {
        const char *pattern, *text;
    } cases[] = {
        {"yyyy/MM/dd HH:mm.ss", "2004/03/05 14:07.09"},
        {"d/M/yy h:mm z", "5/3/04 2:07 pm"},
        {"D/m/YY hh Z", "5/7/04 02 PM"},
        {"yyy", "04y"},
        {"y", "y"},
        {"Mon", "3on"},
        {"ddd, MMM d", "Fri, Mar 5"},
        {"dddd MMMM", "Friday March"},
        {"ddddd", "Friday5"},
        {"H:s S/SS", "14:9 9/09"},
        {"Zz", "PMpm"},
        {"", ""},
    };
    for (auto &c : cases) EXPECT_EQ(expand(c.pattern), c.text) << c.pattern;
    // Midnight is hour 12 on the 12-hour clock and 0 on the other.
    timedate_rec.tm_hour = 0;
    EXPECT_EQ(expand("h hh H z"), "12 12 0 am");
}

TEST_F(TimeDate, NamesAreTheCLocalesWhateverTheUsersLocale)
{
    std::string days = c_names("%A %a", timedate_rec), months = c_names("%B %b", timedate_rec);
    EXPECT_EQ(expand("dddd ddd"), days);
    EXPECT_EQ(expand("MMMM MMM"), months);
    locale_t foreign = test_foreign_locale();
    if (!foreign) GTEST_SKIP() << "skipped: needs a German locale (scripts/setup.sh)";
    // uselocale() changes just this thread. The old locale must be back in force before the
    // foreign one is freed.
    locale_t old = uselocale(foreign);
    char probe[32];
    std::strftime(probe, sizeof probe, "%A", &timedate_rec);
    EXPECT_NE(std::string(probe), "Friday");  // the locale really names days its own way
    EXPECT_EQ(expand("dddd ddd"), days);
    EXPECT_EQ(expand("MMMM MMM d/M/yy h:mm z"), months + " 5/3/04 2:07 pm");
    uselocale(old);
    freelocale(foreign);
}

TEST_F(TimeDate, ExpansionStopsBeforeTheFirstTokenThatNoLongerFits)
{
    // maxlen counts the terminator, so 20 holds the full 19 characters. With 19 there is room for
    // 18: 17 are used up to the last colon and the two digits of the seconds no longer fit, so
    // they are left out whole.
    EXPECT_EQ(expand("YYYY:MM:DD HH:mm:ss", 20), "2004:03:05 14:07:09");
    EXPECT_EQ(expand("YYYY:MM:DD HH:mm:ss", 19), "2004:03:05 14:07:");
    EXPECT_EQ(expand("dddd yyyy", 8), "Friday ");
    EXPECT_EQ(expand("dddd yyyy", 6), "");
    EXPECT_EQ(expand("abc", 1), "");
}

TEST_F(TimeDate, OutputsPickTheirPatterns)
{
    struct {
        int arrangement, forplot, maxlen;
        const char *text;
    } cases[] = {
        {0, 1, 80, ""},
        {0, 0, 80, ""},
        {1, 1, 80, "14:07.09 2004/03/05"},
        {2, 1, 80, "2004/03/05 14:07.09"},
        {7, 1, 80, "2004/03/05 14:07.09"},
        {3, 1, 80, "14:07.09"},
        {4, 1, 80, "2004/03/05"},
        {1, 0, 80, "2004/03/05 14:07.09"},
        {4, 0, 80, "2004/03/05 14:07.09"},
        {2, 1, 10, "2004/03/05"},
    };
    for (auto &c : cases) {
        char out[96];
        timedate_str(out, c.arrangement, c.forplot, c.maxlen);
        EXPECT_STREQ(out, c.text) << c.arrangement << " " << c.forplot;
    }
    // A report header cuts a longer text to 24 characters.
    std::strcpy(tdformat_report, "dddd, MMMM dd yyyy HH:mm:ss");
    char out[25];
    // Unlike in expand_tdformat(), the limit here leaves out the terminator: the result has 24
    // characters and the buffer needs 25.
    timedate_str(out, 2, 0, 24);
    EXPECT_STREQ(out, "Friday, March 05 2004 14");
}

TEST_F(TimeDate, ClockIsTakenOnce)
{
    init_timedate();
    time_t now = time(nullptr);
    struct tm local;
    // Year and day are enough to compare, since seconds may pass between the two readings of the
    // clock.
    localtime_r(&now, &local);
    EXPECT_EQ(timedate_rec.tm_year, local.tm_year);
    EXPECT_EQ(timedate_rec.tm_yday, local.tm_yday);
}

namespace {

// Each test gets a program folder of its own, so it starts without stored column orders and leaves
// the real settings alone.
class ColumnOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = test_tempdir("columnorder");
        ASSERT_TRUE(set_programdir_to(dir.c_str()));
        td_msgbox_autoanswer(1);
    }
    std::string get(const char *key)
    {
        char buf[81] = "";
        // The fallback text cannot be taken for a column order, so an absent key shows up in the
        // comparison.
        ini_getstr(key, "missing", sizeof buf, buf);
        return buf;
    }
};

}  // namespace

TEST_F(ColumnOrder, ValuesAreNormalisedOnTheWayBack)
{
    // The value holds two digits per position, naming a column from 1, while rpt_colpos holds
    // positions from 0 and -1 for a column not shown. In 0201030405 column 2 comes first, so pos2
    // is 0 and pos1 is 1; column 6 is absent and its place is written as 00. A repeated column
    // keeps its last place, and 07 leaves a gap that pushes column 6 out of the six places.
    struct {
        const char *in, *out;
        int pos1, pos2, pos6;
    } cases[] = {
        {"0201030405", "020103040500", 1, 0, -1},
        {"0101", "000100000000", 1, -1, -1},
        {"07010203040506", "000102030405", 1, 2, -1},  // column 7 does not exist
        {"010203040506", "010203040506", 0, 1, 5},
        {"0", "000000000000", -1, -1, -1},
    };
    for (auto &c : cases) {
        ini_putstr("rowsrpt_columnorder", c.in);
        read_rptcolumnorder();
        EXPECT_EQ(rpt_colpos[RPT_ROWS][1], c.pos1) << c.in;
        EXPECT_EQ(rpt_colpos[RPT_ROWS][2], c.pos2) << c.in;
        EXPECT_EQ(rpt_colpos[RPT_ROWS][6], c.pos6) << c.in;
        write_rptcolumnorder();
        EXPECT_EQ(get("rowsrpt_columnorder"), c.out) << c.in;
    }
}

TEST_F(ColumnOrder, DefaultsRoundTrip)
{
    read_rptcolumnorder();  // no settings file: the defaults
    // By default column c stands at position c - 1. The texts below show the column counts at two
    // digits each: 6, 8 and 10.
    for (int c = 1; c <= 10; c++) EXPECT_EQ(rpt_colpos[RPT_PRICE][c], c - 1);
    EXPECT_EQ(rpt_colpos[RPT_CUTLIST][8], 7);
    write_rptcolumnorder();
    EXPECT_EQ(get("rowsrpt_columnorder"), "010203040506");
    EXPECT_EQ(get("cutlistrpt_columnorder"), "0102030405060708");
    EXPECT_EQ(get("pricerpt_columnorder"), "01020304050607080910");
}
