// Text files read back as lines: LF and CR LF each end one line, and a line
// at the reader's width stays one line (no empty one after it), whatever
// its line end.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/textfile.h"

namespace {

typedef std::vector<std::string> Lines;

std::string row(size_t n, char c) { return std::string(n, c); }

}  // namespace

TEST(TextLines, LinesAtUnderAndOverTheWidth)
{
    struct Case {
        size_t len;
        Lines want;
    };
    const Case cases[] = {
        {78, {row(78, 'a'), "end"}},
        {79, {row(79, 'a'), "end"}},
        {80, {row(79, 'a'), "a", "end"}},
        {158, {row(79, 'a'), row(79, 'a'), "end"}},
        {0, {"", "end"}},
    };
    for (const char *eol : {"\n", "\r\n"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(c.len) + (eol[0] == '\r' ? " CR LF" : " LF"));
            std::string text = row(c.len, 'a') + eol + "end" + eol;
            EXPECT_EQ(pl_text_lines(text, 79), c.want);
            // through an open file, from where it stands
            FILE *f = tmpfile();
            ASSERT_NE(f, nullptr);
            fputs(("skip" + std::string(eol) + text).c_str(), f);
            rewind(f);
            fgetc(f);
            Lines got;
            EXPECT_EQ(pl_read_lines(f, &got, 79), 1);
            fclose(f);
            got.erase(got.begin());
            EXPECT_EQ(got, c.want);
        }
    }
}

TEST(TextLines, LineEnds)
{
    struct Case {
        const char *text;
        Lines want;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\n", {"one"}},
        {"one\r\ntwo", {"one", "two"}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\nb\r\n", {"a", "", "b"}},
        {"cr\rinside\r\n", {"cr\rinside"}},
        {"torn\r", {"torn"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pl_text_lines(c.text), c.want) << c.text;
        EXPECT_EQ(pl_text_lines(c.text, 0), c.want) << c.text;
    }
    // without a width a long line stays whole
    EXPECT_EQ(pl_text_lines(row(5000, 'x') + "\r\n"), Lines{row(5000, 'x')});
}
