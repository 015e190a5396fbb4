/*
 * Tests the lower steps of the DXF reader by themselves: cutting bytes into lines, pairing lines
 * into a code and a value, turning values into numbers and comparing words. The line and tag tests
 * write their bytes to a temporary file and go through dxf_opentags, the reading calls and
 * dxf_closetags in that order. The conversion tests call their functions directly on strings, and
 * none of the tests touches the settings or the node list.
 */
#include <climits>
#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "tests/import/dxf_testutil.h"

namespace {

// Collects lines until dxf_readline returns a negative number. An empty line returns 0 and is
// still a line, hence the test for >= 0; the returned length, not the terminator, decides how much
// is copied.
std::vector<std::string> read_lines(const std::string &bytes)
{
    std::string path = dxf_writetemp("lines.txt", bytes);
    DXFTAGS *t = new DXFTAGS;
    std::vector<std::string> out;
    EXPECT_TRUE(dxf_opentags(t, path.c_str()));
    char line[DXF_LINEMAX + 1];
    int n;
    while ((n = dxf_readline(t, line)) >= 0) out.emplace_back(line, static_cast<size_t>(n));
    dxf_closetags(t);
    delete t;
    return out;
}

struct LineCase {
    const char *name;
    std::string bytes;
    std::vector<std::string> lines;
};

// One below, exactly at and well above the 255 characters kept of a line. With 254 letters the
// carriage return is the 255th character and must still count as part of the line end.
const std::string s254(254, 'a'), s255(255, 'b'), s300(300, 'c');

// A line ends at a line feed, and one carriage return right before it is dropped; elsewhere it
// stays. A last line without an end counts, but a final line feed starts no further line.
const LineCase line_cases[] = {
    {"Lf", "  0\nLINE\n", {"  0", "LINE"}},
    {"CrLf", "  0\r\nLINE\r\n", {"  0", "LINE"}},
    {"LastLineWithoutEnd", "  0\nEOF", {"  0", "EOF"}},
    {"EmptyFile", "", {}},
    {"EmptyLines", "\n\r\n\n", {"", "", ""}},
    {"LoneCrStays", "a\rb\n", {"a\rb"}},
    {"Exactly255", s255 + "\r\nnext\n", {s255, "next"}},
    {"CrAfter254IsALineEnd", s254 + "\r\nnext\n", {s254, "next"}},
    {"LongerLinesCut", s300 + "\nnext\r\n", {std::string(255, 'c'), "next"}},
    {"LongLineEndsWithCr", s300 + "\r\n", {std::string(255, 'c')}},
};

class DxfLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(DxfLines, SplitAsExpected) { EXPECT_EQ(read_lines(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Cases, DxfLines, ::testing::ValuesIn(line_cases),
                         [](const ::testing::TestParamInfo<LineCase> &i) { return std::string(i.param.name); });

// Lines that cross the read buffer, and one far longer than it.
TEST(DxfLinesBuffer, LinesAcrossBufferEnds)
{
    std::string bytes;
    std::vector<std::string> want;
    // The numbers grow from one digit upwards and the two kinds of line end alternate, so that
    // over three buffers' worth of bytes lines break at varying places.
    for (int i = 0; bytes.size() < 3 * DXF_READBUF; i++) {
        std::string l = std::to_string(i * 7919);
        bytes += l + (i % 2 ? "\r\n" : "\n");
        want.push_back(l);
    }
    // Ten megabytes without a line feed must come back as one line of 255 characters; the rest is
    // dropped, not returned as more lines, and "after" must follow whole.
    bytes += std::string(10 * 1024 * 1024, 'x') + "\r\nafter\n";
    want.push_back(std::string(255, 'x'));
    want.push_back("after");
    EXPECT_EQ(read_lines(bytes), want);
}

TEST(DxfTags, PairsNeedBothLines)
{
    std::string path = dxf_writetemp("pairs.dxf", " 10\n1.5\n  8\r\nWALLS\r\n  0\n");
    DXFTAGS *t = new DXFTAGS;
    ASSERT_TRUE(dxf_opentags(t, path.c_str()));
    ASSERT_TRUE(dxf_nexttag(t));
    EXPECT_EQ(t->code, 10);
    EXPECT_STREQ(t->value, "1.5");
    ASSERT_TRUE(dxf_nexttag(t));
    EXPECT_EQ(t->code, 8);
    EXPECT_STREQ(t->value, "WALLS");
    // The length leaves out the carriage return of the Windows line end.
    EXPECT_EQ(t->vlen, 5);
    EXPECT_FALSE(dxf_nexttag(t));  // a code without its value line
    dxf_closetags(t);
    delete t;
}

TEST(DxfConvert, Integers)
{
    // Blanks before the number are passed over, text after it is ignored, no number gives 0, and
    // values out of range stop at the ends of int.
    const struct {
        const char *text;
        int value;
    } cases[] = {{"  0", 0}, {" 10", 10}, {"\t 70", 70}, {"-5", -5}, {"+7", 7}, {"12abc", 12}, {"abc", 0},
                 {"", 0},    {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN}};
    for (const auto &c : cases) EXPECT_EQ(dxf_toint(c.text), c.value) << c.text;
}

TEST(DxfConvert, RealsAndNonFiniteValues)
{
    // Anything not wholly a finite number becomes 0: "1,5" does not give 1, and 1e400 overflows to
    // 0 rather than infinity. The largest double must survive unchanged.
    const struct {
        const char *text;
        double value;
    } cases[] = {{"1.5", 1.5},    {"  -2.25", -2.25}, {"+3", 3.0},  {"1e3", 1000.0}, {"1.5E+02", 150.0},
                 {".5", 0.5},     {"-.5", -0.5},      {"7.", 7.0},  {"1,5", 0.0},    {"12abc", 0.0},
                 {"abc", 0.0},    {"", 0.0},          {"nan", 0.0}, {"NaN", 0.0},    {"inf", 0.0},
                 {"-Infinity", 0.0}, {"1e400", 0.0},  {"-1e400", 0.0}, {"1e-400", 0.0}, {"1.7976931348623157e308", 1.7976931348623157e308}};
    for (const auto &c : cases) EXPECT_EQ(dxf_toreal(c.text), c.value) << c.text;
}

// Only a value that is wholly a number is one: a decimal comma or a unit
// does not leave its leading part.
TEST(DxfConvert, ValuesNotWhollyNumbersAreNone)
{
    const struct {
        const char *text;
        int number;
        double value;
    } cases[] = {{"2,5", 0, 0.0},  {"2.5mm", 0, 0.0}, {"1e", 0, 0.0},  {"3 4", 0, 0.0},     {"", 0, 0.0},
                 {"  ", 0, 0.0},   {"x", 0, 0.0},     {"--1", 0, 0.0}, {"+-1", 0, 0.0},    {"1e400x", 0, 0.0},
                 {" 2.5 ", 1, 2.5}, {"\t-7\t", 1, -7.0}, {"+3", 1, 3.0}, {"1e-400", 1, 0.0}, {"2", 1, 2.0}};
    for (const auto &c : cases) {
        // Starts at -1 so that an expected 0 shows the function stores a value even when it
        // reports no number. "1e-400" also stores 0 but does count as a number.
        double v = -1.0;
        EXPECT_EQ(dxf_readreal(c.text, &v), c.number) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(DxfConvert, RealsIgnoreTheLocale)
{
    const char *names[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "C.UTF-8"};
    // Copied, because a later setlocale call may overwrite the string it returned.
    std::string old = setlocale(LC_NUMERIC, nullptr);
    for (const char *n : names) {
        // A locale that isn't installed gives null and is passed over.
        if (!setlocale(LC_NUMERIC, n)) continue;
        EXPECT_EQ(dxf_toreal("2.75"), 2.75) << n;
    }
    // The locale belongs to the whole process, so later tests would otherwise run under the last
    // one set.
    setlocale(LC_NUMERIC, old.c_str());
}

TEST(DxfConvert, KeywordsCompareWholeWithoutCase)
{
    EXPECT_TRUE(dxf_sameword("line", 4, "LINE"));
    EXPECT_TRUE(dxf_sameword("Entities", 8, "ENTITIES"));
    EXPECT_FALSE(dxf_sameword("LINE ", 5, "LINE"));
    EXPECT_FALSE(dxf_sameword("LIN", 3, "LINE"));
    // The length counts the zero byte as a character, so the word differs from LINE at its third
    // place instead of ending there.
    EXPECT_FALSE(dxf_sameword("LI\0E", 4, "LINE"));
    EXPECT_TRUE(dxf_sameword("", 0, ""));
}

// Layer names fold the letters of Windows-1252, the program's code page.
TEST(DxfConvert, LettersOfTheCodePageFold)
{
    // The signs \xf7 and \xd7 lie 0x20 apart just as \xe4 and \xc4 do, so folding by that distance
    // alone would wrongly match them. Other pairs, such as \x9a and \x8a or \xff and \x9f, lie at
    // different distances.
    const struct {
        const char *a, *b;
        int same;
    } cases[] = {
        {"d\xe4" "cher", "D\xc4" "CHER", 1},      // ä Ä
        {"\xe9t\xe9", "\xc9T\xc9", 1},        // é É
        {"\xfe\xe0", "\xde\xc0", 1},          // þ à
        {"\x9a\x9c\x9e\xff", "\x8a\x8c\x8e\x9f", 1},  // š œ ž ÿ
        {"stra\xdf" "e", "STRA\xdf" "E", 1},    // ß has no capital of its own
        {"\xf7", "\xd7", 0},                // ÷ and × are no letters
        {"dacher", "D\xc4" "CHER", 0},
        {"\xb5", "\xcc", 0},                // µ
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dxf_sameword(c.a, static_cast<int>(strlen(c.a)), c.b), c.same) << c.a;
        // Asked the other way round too, since both arguments must be folded.
        EXPECT_EQ(dxf_sameword(c.b, static_cast<int>(strlen(c.b)), c.a), c.same) << c.b;
    }
}

}  // namespace
