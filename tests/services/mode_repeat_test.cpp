// Whether a command starts again after a successful edit.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "services/repeatcmds.h"

namespace {

// Copies the global repeat_flags when made and puts them back when it goes out of scope, also when
// an assertion ends the test early.
struct Flags {
    int keep[REPEAT_COUNT];
    Flags() { memcpy(keep, repeat_flags, sizeof keep); }
    ~Flags() { memcpy(repeat_flags, keep, sizeof keep); }
};

}  // namespace

TEST(RepeatCmd, ModeAndKindChooseTheSwitch)
{
    Flags keep;
    struct Case {
        int mode, kind, index;  // -1: no switch, the command ends
    } cases[] = {
        {13, 0, 20}, {13, 1, 1},   {13, 2, 23},  {13, 3, 23},  {13, 4, 26},  {13, 5, -1},
        {18, 0, 3},  {18, 3, 6},   {18, 4, 45},  {18, 20, 7},  {18, 10, -1}, {19, 0, 40},
        {19, 1, 41}, {19, 2, 2},   {20, 7, 0},   {20, -1, 0},  {21, 0, 22},  {21, 1, -1},
        {21, 3, 25}, {22, -1, 36}, {23, 0, 21},  {23, 1, -1},  {23, 2, 24},  {27, 0, 42},
        {30, 0, 37}, {31, 0, 52},  {36, 0, 8},   {36, 7, 15},  {36, 8, -1},  {37, 0, 28},
        {37, 2, 30}, {37, 3, -1},  {38, 0, 31},  {39, 0, 32},  {41, 0, 43},  {42, 0, 16},
        {45, 0, 19}, {46, 0, 33},  {48, 0, 35},  {50, 0, 51},  {52, 0, 39},  {53, 0, 38},
        {54, 0, 44}, {55, 0, 46},  {59, 0, 50},  {68, 0, 53},  {69, 0, 54},  {72, 3, 27},
        {17, -1, -1}, {40, 0, -1}, {0, 0, -1},   {73, 0, -1},
    };
    // With all switches on, a pair must answer 1 exactly when it has an index. Turning off just
    // that index must then bring the answer to 0, which shows that {13, 0} reads switch 20 and no
    // other.
    for (const Case &c : cases) {
        for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 1;
        EXPECT_EQ(is_repeatcmd(c.mode, c.kind), c.index >= 0 ? 1 : 0) << c.mode << "/" << c.kind;
        if (c.index < 0) continue;
        repeat_flags[c.index] = 0;
        EXPECT_EQ(is_repeatcmd(c.mode, c.kind), 0) << c.mode << "/" << c.kind;
    }
}

TEST(RepeatCmd, SettingStringSwitchesByPosition)
{
    Flags keep;
    // Positions past the end of the string are switched on, so "10" turns off switch 1 alone.
    parse_repeatcmds("10");
    EXPECT_EQ(repeat_flags[0], 1);
    EXPECT_EQ(repeat_flags[1], 0);
    for (int i = 2; i < REPEAT_COUNT; i++) EXPECT_EQ(repeat_flags[i], 1) << i;
    EXPECT_EQ(is_repeatcmd(13, 1), 0);
    EXPECT_EQ(is_repeatcmd(20, 0), 1);
    // Only the character 0 switches off. The x counts as on, so the first four switches build back
    // as "0101".
    parse_repeatcmds("0x0");
    EXPECT_EQ(repeat_flags[1], 1);
    char buf[REPEAT_COUNT + 1];
    build_repeatcmds(buf);
    EXPECT_EQ(strlen(buf), 55u);
    EXPECT_EQ(std::string(buf, 4), "0101");
}

TEST(RepeatCmd, NamesByIndex)
{
    EXPECT_EQ(repeat_index("add item"), 0);
    EXPECT_EQ(repeat_index("Delete Arrow"), 54);
    EXPECT_EQ(repeat_index("ADD LOW/HIGH AREA BETWEEN POINTS"), 45);
    EXPECT_EQ(repeat_index("Add Roof Section"), -1);
    // Each name must lead back to its own index, so no two names may be equal, even apart from
    // case.
    for (int i = 0; i < REPEAT_COUNT; i++) EXPECT_EQ(repeat_index(repeat_names[i]), i);
}
