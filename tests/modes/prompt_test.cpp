// The prompt line: the text, its limits, the saved prompt and the status
// texts of menu items.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "project/projopen.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "modes/prompt.h"
#include "tests/support/command_fixture.h"
#include "view/screen.h"

namespace {

// The buffer starts as "unchanged", and a zero result gives that same word back. A case that
// expects "" therefore passes only if the call returned nonzero and wrote an empty text itself.
std::string menutext(UINT item, UINT flags, HMENU menu)
{
    char buf[200] = "unchanged";
    if (!prompt_menutext(item, flags, menu, buf, sizeof buf)) return "unchanged";
    return buf;
}

// Dark pixels of the prompt line's text area.
int dark_pixels(HWND hwnd)
{
    // The margins of 5 columns and 3 rows leave the window's edge out of the count, so that a dark
    // frame cannot pass for text.
    int w, h, n = 0;
    td_backstore_size(hwnd, &w, &h);
    for (int y = 3; y < h - 3; y++)
        for (int x = 5; x < w - 5; x++)
            if ((td_pixel(hwnd, x, y) & 0xFFFFFF) == 0) n++;
    return n;
}

}  // namespace

TEST_F(ShellWindow, PromptKeepsTheFirstHundredCharactersAndPaintsThem)
{
    // 130 characters overrun the limit by 30. Comparing with the first 100 shows that a long text
    // is cut and not refused.
    std::string longtext(130, 'W');
    prompt_set(longtext.c_str());
    EXPECT_EQ(std::string(prompt_text), longtext.substr(0, 100));
    EXPECT_GT(dark_pixels(hwnd_cmdline), 0);
    // An empty text has to repaint as well: the count falls back to 0 only when the old letters
    // have been wiped.
    prompt_set("");
    EXPECT_STREQ(prompt_text, "");
    EXPECT_EQ(dark_pixels(hwnd_cmdline), 0);
}

TEST_F(ShellWindow, PromptIsLeftAloneWhileTheViewDrawsIntoTheBackBuffer)
{
    prompt_set("SELECT ITEM");
    prompt_save();
    prompt_set("SELECT REFERENCE POINT");
    // From here both setters leave prompt_text as it is, though prompt_set still returns 1.
    // prompt_restore is not held back and brings back the text saved before the second prompt_set.
    backbuffer_only(1, 1);
    EXPECT_EQ(prompt_set("OTHER"), 1);
    prompt_setfmt("SELECT %s AREA", 3);
    EXPECT_STREQ(prompt_text, "SELECT REFERENCE POINT");
    prompt_restore();
    EXPECT_STREQ(prompt_text, "SELECT ITEM");
    backbuffer_only(1, 0);
}

TEST_F(ShellWindow, PromptFormatNamesTheListKind)
{
    const char *fmt = "SELECT %s AREA EDGE TO ADJUST (F2 to walk thru list)";
    // The %s is filled from a list kind, not from a string: 3 gives HIGH and 2 gives LOW.
    prompt_setfmt(fmt, 3);
    EXPECT_STREQ(prompt_text, "SELECT HIGH AREA EDGE TO ADJUST (F2 to walk thru list)");
    prompt_setfmt(fmt, 2);
    EXPECT_STREQ(prompt_text, "SELECT LOW AREA EDGE TO ADJUST (F2 to walk thru list)");
}

TEST_F(ShellWindow, MenuItemsShowTheirStatusTexts)
{
    HMENU bar = pl_get_menu(main);
    // Submenus are fetched by their position, counted from 0, so inserting a menu in the bar
    // shifts these numbers and the cases below.
    HMENU add = pl_get_sub_menu(bar, 1), change = pl_get_sub_menu(bar, 2), view = pl_get_sub_menu(bar, 5);
    HMENU setup = pl_get_sub_menu(bar, 7), file = pl_get_sub_menu(bar, 0);
    // Item 1603 builds its text from this entry. The array is global, so the entry is emptied
    // again at the end of the test.
    snprintf(recent_projects[2], sizeof recent_projects[2], "/home/roofs/SMITH");
    // With MF_POPUP the item is a position inside the given menu, without it a command number. An
    // item with no text of its own, such as 4242, yields an empty text, while a greyed one is
    // reported as no change.
    struct Case {
        UINT item, flags;
        HMENU menu;
        const char *text;
    } cases[] = {
        {0, MF_POPUP, bar, "Open, Save, Delete and Backup Projects"},
        {8, MF_POPUP, bar, "Help Tools"},
        {6, MF_POPUP, bar, "Output Options"},
        {2, MF_POPUP, add, "Add Items to the Current Section"},
        {1, MF_POPUP, add, "Add Items to the Current Section"},
        {0, MF_POPUP, change, "Change Current Roof Section"},
        {1, MF_POPUP, change, "Change Item in Current Roof Section"},
        {9, MF_POPUP, view, "Arrow Tools"},
        {10, MF_POPUP, view, "Help Line Tools"},
        {6, MF_POPUP, setup, "Setup Default Header"},
        {7, MF_POPUP, setup, "Setup Borders"},
        {3, MF_POPUP, file, ""},
        {1000, 0, file, "Open a New or Existing Project"},
        {7100, 0, file, "Plot Current Project"},
        {7500, 0, file, "Copy Drawing Area to the Windows Clipboard"},
        {1603, 0, file, "Open Project /home/roofs/SMITH"},
        {4242, 0, file, ""},
        {1100, MF_GRAYED, file, "unchanged"},
        {0xFFFF, 0xFFFF, nullptr, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(menutext(c.item, c.flags, c.menu), c.text) << c.item;
    recent_projects[2][0] = '\0';
}

TEST_F(ShellWindow, HoveringAGreyedItemKeepsTheTextAndClosingClearsIt)
{
    HMENU file = pl_get_sub_menu(pl_get_menu(main), 0);
    prompt_menuselect(1450, 0, file);
    EXPECT_STREQ(prompt_text, "Search For a Project");
    prompt_menuselect(1100, MF_GRAYED, file);
    EXPECT_STREQ(prompt_text, "Search For a Project");
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
    prompt_menuselect(0, 0xFFFF, nullptr);
    EXPECT_STREQ(prompt_text, "");
}

TEST(StatusTexts, EveryMenuCommandHasOne)
{
    HMENU m = pl_load_menu("MainMenu");
    int missing = 0;
    // The lambda calls itself for nested menus, which needs a named std::function captured by
    // reference. Popups are descended into and not checked for a text, and the id > 0 tests pass
    // over entries without a command.
    std::function<void(HMENU)> walk = [&](HMENU menu) {
        for (int i = 0; i < pl_get_menu_item_count(menu); i++) {
            if (HMENU sub = pl_get_sub_menu(menu, i)) {
                walk(sub);
                continue;
            }
            int id = pl_get_menu_item_id(menu, i);
            char buf[100];
            if (id > 0 && !pl_load_string(id, buf, sizeof buf)) {
                ADD_FAILURE() << id;
                missing++;
            }
            if (id > 0) {
                EXPECT_LE(strlen(buf), 80u) << id;
            }
        }
    };
    walk(m);
    pl_destroy_menu(m);
    EXPECT_EQ(missing, 0);
}

TEST_F(ShellWindow, HoveringTheWayToAnItemShowsItsText)
{
    ASSERT_TRUE(td_menu_choose(main, 2814));
    td_reset_queue();  // the command itself is not wanted here
    // The texts come in the order of the way down: the popup in the bar, the popup inside it, then
    // the item itself.
    std::vector<std::string> want = {"Add Objects to the Current Section", "Add Items to the Current Section",
                                     "Add a Unit on Curb"};
    // This has to stop the test, since begin() + 3 below would run past the end of a shorter list.
    ASSERT_GE(menu_prompts.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(menu_prompts.begin(), menu_prompts.begin() + 3), want);
    EXPECT_EQ(menu_prompts.back(), "");  // the menus closed
}
