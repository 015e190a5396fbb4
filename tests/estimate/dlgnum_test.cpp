// Number-field texts and values.
#include <gtest/gtest.h>
#include <string>

#include "estimate/dlgnum.h"

// The character limit cuts the finished text, whole digits included: 1234567 with a limit of 4
// shows 1234. Trailing zeros are dropped, so 2.5 with four decimals stays 2.5.
TEST(DlgNum, TextShownForAValue)
{
    struct Case {
        double value;
        int maxchars, decimals;
        const char *shown;
    } cases[] = {
        {2.5, 6, 4, "2.5"},
        {0.0, 6, 4, "0"},
        {123.45678, 6, 4, "123.45"},  // cut, not rounded
        {0.125, 8, 4, "0.125"},
        {-0.5, 8, 2, "-0.5"},
        {12.0, 8, 0, "12"},
        {3.14159, 8, 2, "3.14"},
        {1234567.0, 4, 2, "1234"},
    };
    for (const Case &c : cases) {
        char buf[64];
        dlgnum_text(c.value, c.maxchars, c.decimals, buf);
        EXPECT_STREQ(buf, c.shown) << c.value;
    }
}

// Values come back in feet: 3'6 is 3 + 6/12 = 3.5, and 2m is 2 * 3.28084 = 6.56168. Text that is
// empty or holds no number gives 0 rather than an error.
TEST(DlgNum, ValueOfATypedText)
{
    struct Case {
        const char *text;
        int maxchars;
        double value;
    } cases[] = {
        {"1/8", 10, 0.125},
        {"3'6", 10, 3.5},
        {"2m", 10, 6.56168},
        {"", 10, 0.0},
        {"abc", 10, 0.0},
        {"12.5", 10, 12.5},
        {"-4", 10, -4.0},
        {"12345", 3, 123.0},  // only maxchars characters are read
        {"1/0", 10, 1.0},     // a zero denominator keeps the numerator
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(dlgnum_value(c.text, c.maxchars), c.value) << c.text;
}
