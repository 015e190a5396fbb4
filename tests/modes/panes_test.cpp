// The status panes' texts and the name filter of dialog fields.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "output/device.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "modes/panes.h"
#include "services/settings.h"
#include "tests/support/command_fixture.h"

namespace {

// Returns the upper pane's text as a string, so that it can be compared directly.
std::string up(int mode, double a, double b)
{
    char buf[100];
    upcoord_text(mode, a, b, buf, sizeof buf);
    return buf;
}

std::string low(int mode, double a, double b)
{
    char buf[100];
    lowcoord_text(mode, a, b, buf, sizeof buf);
    return buf;
}

// Keeps both settings when it is made and puts them back when it goes out of scope, also when a
// failed ASSERT leaves the test early. It must therefore be declared before the test changes them.
struct Accuracy {
    int keep_acc = cb_accuracy, keep_border = border_mode;
    ~Accuracy()
    {
        cb_accuracy = keep_acc;
        border_mode = keep_border;
    }
};

}  // namespace

// The mode number picks the layout. The angle after "@" has no decimals, so 44.6 shows as 45,
// while mode 4 of the lower pane gives its angle four. An upper mode without a layout of its own,
// as 7, looks like mode 1. The degree sign is the single byte B0.
TEST(Panes, TextsForGivenValues)
{
    Accuracy keep;
    border_mode = 0;
    cb_accuracy = 4;
    EXPECT_EQ(up(0, 12.345, 4.0), "X: 12.3450 Y: 4.0000");
    EXPECT_EQ(up(3, 25.5, 44.6), "25.5000 @ 45\xB0");
    EXPECT_EQ(up(1, 10.0, 20.25), "Wid: 10.0000 Ht: 20.2500");
    EXPECT_EQ(up(7, 1.0, 2.0), "Wid: 1.0000 Ht: 2.0000");
    EXPECT_EQ(low(0, -3.5, 2.0), "X: -3.5000 Y: 2.0000");
    EXPECT_EQ(low(1, 17.125, 0.0), "Distance: 17.1250");
    EXPECT_EQ(low(2, 45.0, 0.0), "Angle: 45\xB0");
    EXPECT_EQ(low(4, 45.0, 0.0), "Angle: 45.0000\xB0");
    EXPECT_EQ(low(3, 8.0, 90.0), "8.0000 @ 90\xB0");
}

TEST(Panes, DecimalsFollowTheSettingAndBorderMode)
{
    Accuracy keep;
    border_mode = 0;
    // Values from 0 to 4 are the number of decimals; others, as 7 and -1, count as 4. So 12.34561
    // becomes 12.35 with 2 and 12.346 with 3. The angles do not follow the setting.
    struct Case {
        int acc;
        const char *up0, *low2, *low4;
    } cases[] = {
        {0, "X: 12 Y: 4", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {1, "X: 12.3 Y: 4.0", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {2, "X: 12.35 Y: 4.00", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {3, "X: 12.346 Y: 4.000", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {4, "X: 12.3456 Y: 4.0000", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {7, "X: 12.3456 Y: 4.0000", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
        {-1, "X: 12.3456 Y: 4.0000", "Angle: 45\xB0", "Angle: 45.0000\xB0"},
    };
    for (const Case &c : cases) {
        cb_accuracy = c.acc;
        EXPECT_EQ(up(0, 12.34561, 4.0), c.up0) << c.acc;
        EXPECT_EQ(low(2, 45.0, 0.0), c.low2) << c.acc;
        EXPECT_EQ(low(4, 45.0, 0.0), c.low4) << c.acc;
    }
    // Border mode shows lengths without decimals whatever the setting says: 3.75 becomes 4
    // although two decimals are set.
    cb_accuracy = 2;
    border_mode = 1;
    EXPECT_EQ(up(0, 12.34561, 4.0), "X: 12 Y: 4");
    EXPECT_EQ(low(1, 3.75, 0.0), "Distance: 4");
    EXPECT_EQ(up(3, 3.75, 30.0), "4 @ 30\xB0");
}

TEST_F(ShellWindow, SettingAPaneStoresAndPaintsItsText)
{
    Accuracy keep;
    cb_accuracy = 2;
    // The accuracy is set first, because the text is made with it.
    set_upcoord(0, 12.345, 4.0);
    set_lowcoord(1, 7.0, 0.0);
    char buf[100];
    upcoord_current(buf, sizeof buf);
    EXPECT_STREQ(buf, "X: 12.35 Y: 4.00");
    lowcoord_current(buf, sizeof buf);
    EXPECT_STREQ(buf, "Distance: 7.00");
    int w, h, dark = 0;
    td_backstore_size(hwnd_upcoord, &w, &h);
    // The edge of the pane is left out of the search, so that a black pixel found here belongs to
    // the text and not to a frame. The mask drops the top byte, which is no part of the colour.
    for (int y = 3; y < h - 3; y++)
        for (int x = 5; x < w - 5; x++)
            if ((td_pixel(hwnd_upcoord, x, y) & 0xFFFFFF) == 0) dark++;
    EXPECT_GT(dark, 0);
}

// Widths of interface texts are kept, for the font they were measured in
// only: another font measures anew, and so does the first one again.
TEST_F(ShellWindow, TextWidthsFollowTheInterfaceFont)
{
    HFONT keep = ui_font;
    int narrow = ui_textwidth(main, "Border A");
    ASSERT_GT(narrow, 0);
    LOGFONT lf;
    // Starts from filled-in defaults; only size and face are then changed, to get text clearly
    // wider than the interface font's.
    init_logfont(&lf, 0);
    lf.lfHeight = 28;
    lf.lfWidth = 14;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT big = pl_create_font_indirect(&lf);
    ui_font = big;
    int wide = ui_textwidth(main, "Border A");
    EXPECT_GT(wide, narrow * 3 / 2);
    EXPECT_EQ(ui_textwidth(main, "Border A"), wide);
    // The old font goes back before the big one is deleted, or ui_font would name a font that no
    // longer exists.
    ui_font = keep;
    pl_delete_object(big);
    EXPECT_EQ(ui_textwidth(main, "Border A"), narrow);
}

// A result of 0 means that the character is refused. Backspace passes so that the field can still
// be edited, a dot passes only when allowed, and tab and characters beyond ASCII, as 0xE9, are
// refused.
TEST(NameFilter, UpperCaseAndFileNameCharactersOnly)
{
    struct Case {
        int ch, allowdot, out;
    } cases[] = {
        {'a', 0, 'A'}, {'z', 0, 'Z'}, {'Q', 0, 'Q'}, {'7', 0, '7'}, {' ', 0, ' '}, {'\b', 0, '\b'},
        {'!', 0, '!'}, {'~', 0, '~'}, {'`', 0, '`'}, {'{', 0, '{'}, {'@', 0, '@'}, {'_', 0, '_'},
        {'*', 0, 0},   {'?', 0, 0},   {'/', 0, 0},   {'\\', 0, 0},  {':', 0, 0},   {'"', 0, 0},
        {'<', 0, 0},   {'.', 0, 0},   {'.', 1, '.'}, {0xE9, 0, 0},  {'\t', 0, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(namefield_filter(c.ch, c.allowdot), c.out) << c.ch;
}
