/*
 * Checks how length texts in feet, inches, metres and fractions are read as feet, written back in
 * place and told from other texts, together with slash search, number formatting and angle
 * folding. The tests are mostly tables of input and expected result. eval and fmt hand the
 * in-place C functions a local buffer and return it as a string. The fixture answers message boxes
 * by itself, empties their log before a test and expects it still empty afterwards.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <locale.h>
#include <string>


#include "model/geometry.h"
#include "model/lengthtext.h"
#include "platform/testdrv.h"
#include "tests/support/locales.h"
#include "tests/support/testenv.h"

namespace {

class LengthText : public ::testing::Test {
protected:
    void SetUp() override
    {
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    // nothing here ever reports
    void TearDown() override { EXPECT_TRUE(td_msgbox_log().empty()); }
};

// The text is edited in place, so it is copied to a writable buffer first. It must fit in 128
// bytes with its terminator.
std::string eval(const char *text, int maxlen = 79)
{
    char buf[128];
    std::strcpy(buf, text);
    eval_lengthtext(buf, maxlen);
    return buf;
}

std::string fmt(double v, int dstlen, int decimals)
{
    char buf[128];
    // With the buffer full of 'x', the text can end only where format_num puts a terminator.
    std::memset(buf, 'x', sizeof buf);
    format_num(v, buf, dstlen, decimals);
    return buf;
}

// Each row checks the value in feet and then the text written from it. 3'6/12 is (3 + 6/12) / 12 =
// 0.291667, and 1/2/4 is 1 / (2/4) = 2, not 0.125 as from left to right. A zero divisor leaves the
// numerator, so 5/0 is 5.
TEST_F(LengthText, GrammarBothWays)
{
    struct Case {
        const char *text;
        double value;
        const char *written;
    } cases[] = {
        {"12", 12, "12"},
        {"12'6", 12.5, "12.5"},
        {"12'6\"", 12.5, "12.5"},
        {"12f6", 12.5, "12.5"},
        {"12F6", 12.5, "12.5"},
        {"12'", 12, "12"},
        {"12F", 12, "12"},
        {"-3'6", -3.5, "-3.5"},
        {"-0'6", -0.5, "-0.5"},     // the sign of the whole text
        {" -0'6", -0.5, "-0.5"},
        {"0'6", 0.5, "0.5"},
        {"'6", 0.5, "0.5"},         // inches alone
        {"1m", 3.28084, "3.28084"},
        {"2M", 6.56168, "6.56168"},
        {"2m50", 6.56168, "6.56168"},  // after the metres mark nothing counts
        {"1/2", 0.5, "0.5"},
        {"1/8", 0.125, "0.125"},
        {"5/0", 5, "5"},
        {"1/2/4", 2, "2"},
        {"6 1/2", 3, "3"},            // the numerator text converts as 6
        {"3'6/12", 3.5 / 12, "0.291667"},
        {"1/3", 1.0 / 3, "0.333333"},
        {"abc", 0, "0"},
        {"", 0, "0"},
        {"12.75", 12.75, "12.75"},
        {"1234.5678", 1234.5678, "1234.57"},
        {"0.0001", 0.0001, "0.0001"},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(parse_length(c.text), c.value, 1e-12) << c.text;
        EXPECT_EQ(eval(c.text), c.written) << c.text;
    }
}

// Six significant digits would turn 12345.67 into 12345.7. From about 10000 on, up to six decimals
// are expected instead, without trailing zeros.
TEST_F(LengthText, LongLengthsKeepTheirDigits)
{
    struct Case {
        const char *text;
        const char *written;
    } cases[] = {
        {"9999.9", "9999.9"},
        {"12345.67", "12345.67"},
        {"123456789", "123456789"},
        {"-12345.67", "-12345.67"},
        {"10000'6", "10000.5"},
        {"100000/3", "33333.333333"},
        {"1e20", "100000000000000000000"},
    };
    for (const Case &c : cases) EXPECT_EQ(eval(c.text), c.written) << c.text;
}

// maxlen counts characters without the terminator, and the text is cut, not rounded: 0.333333 at 4
// gives 0.33.
TEST_F(LengthText, WrittenTextIsCutToMaxlen)
{
    EXPECT_EQ(eval("1/3", 4), "0.33");
    EXPECT_EQ(eval("12.5", 6), "12.5");
    // the ten-decimal form is cut before it is read back
    EXPECT_EQ(eval("2.56789", 4), "2.56");
    EXPECT_EQ(eval("1.5", 0), "");
}

TEST_F(LengthText, NonNumbersGiveZero)
{
    for (const char *t : {"nan", "inf", "-inf", "1e999", "-1e999"}) {
        EXPECT_EQ(parse_length(t), 0.0) << t;
        EXPECT_EQ(eval(t), "0") << t;
    }
    // Both operands are finite here, but the quotient overflows, so the result of the division
    // needs its own check.
    EXPECT_EQ(parse_length("1e308/1e-308"), 0.0);
}

// Which texts are numbers at all: the fields that need one refuse the rest.
TEST_F(LengthText, TellsNumbersFromOtherTexts)
{
    const char *numbers[] = {"12", " 12 ", "-3.25", "0", ".5", "1e2", "12'6", "12'6\"", "12f6", "12F", "12'",
                             "-0'6", "2m", "2M50", "1/2", "3'6/12", "1/2/4", "5/0", "+7"};
    // Stricter than parse_length, which still reads "6 1/2" as 3, '6 as 0.5 and an empty text as
    // 0.
    const char *others[] = {"", " ", "abc", "12x", "x12", "1 2", "6 1/2", "/2", "2/", "12'x", "'6", "m",
                            "inf", "nan", "1e999", "0x10", "1.2.3", "--1", "5ft", "12'6\"\"", "-"};
    for (const char *t : numbers) EXPECT_EQ(is_lengthtext(t), 1) << "\"" << t << "\"";
    for (const char *t : others) EXPECT_EQ(is_lengthtext(t), 0) << "\"" << t << "\"";
}

TEST_F(LengthText, FindSlash)
{
    EXPECT_EQ(find_slash("3'6/12"), 3);
    EXPECT_EQ(find_slash("/2"), 0);
    EXPECT_EQ(find_slash("12"), -1);
    EXPECT_EQ(find_slash(""), -1);
}

// Rounding to the decimals comes first, then trailing zeros and a bare point go, then the cut to
// dstlen: 123.456 at length 5 gives 123.4. The zeros of a whole number such as 100 stay.
TEST_F(LengthText, FormatNumber)
{
    struct Case {
        double v;
        int dstlen, decimals;
        const char *text;
    } cases[] = {
        {2.5, 20, 3, "2.5"},
        {2.0, 20, 2, "2"},
        {100, 20, 0, "100"},
        {12.3456, 20, 2, "12.35"},
        {987.6, 3, 1, "987"},
        {-0.001, 20, 2, "-0"},
        {0.25, 20, 4, "0.25"},
        {-7.125, 20, 1, "-7.1"},
        {1e6, 20, 2, "1000000"},
        {0.0, 20, 3, "0"},
        {123.456, 5, 3, "123.4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fmt(c.v, c.dstlen, c.decimals), c.text) << c.v << " " << c.decimals;
}

// Results lie from 0 up to but not including 360. -1e-20 + 360 rounds to exactly 360 in a double,
// so it has to become 0.
TEST_F(LengthText, NormAngle)
{
    struct Case {
        double in, out;
    } cases[] = {{-90, 270}, {720, 0}, {359.9, 359.9}, {0, 0}, {-360, 0}, {370, 10}, {-1e-20, 0}};
    for (const Case &c : cases) {
        double a = c.in;
        ma_normangle(&a);
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
        // -0.0 compares equal to 0.0, so only the sign bit shows a negative zero.
        EXPECT_FALSE(std::signbit(a)) << c.in;
    }
}

TEST_F(LengthText, UserLocaleDoesNotChangeNumbers)
{
    locale_t comma = test_foreign_locale();
    if (!comma) GTEST_SKIP() << "skipped: needs a decimal-comma locale (scripts/setup.sh)";
    {
        char probe[16];
        locale_t before = uselocale(comma);
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        uselocale(before);
        ASSERT_STREQ(probe, "1,5");  // the locale really uses a comma
    }
    locale_t old = uselocale(comma);
    EXPECT_EQ(eval("12.5"), "12.5");
    EXPECT_EQ(eval("1/3"), "0.333333");
    // 2.25 feet and 6 inches make 2.75; a reader that wanted a comma would stop after the 2.
    EXPECT_DOUBLE_EQ(parse_length("2.25'6"), 2.75);
    EXPECT_EQ(fmt(2.5, 20, 2), "2.5");
    // The locale must be out of use before it is freed.
    uselocale(old);
    freelocale(comma);
}

}  // namespace
