// Standard items and their abbreviation and colour keys in "PLNR.INI".
#include <cstring>
#include <gtest/gtest.h>

#include "estimate/setuptables.h"
#include "services/progdir.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/testenv.h"

// Loads the items twice from the same folder, first with three keys set and then with an empty
// settings file, and checks that each load takes its values from the file as it stands.
TEST(StdItems, TableAndSettingsKeys)
{
    std::string dir = st_fresh_progdir("stditems");
    st_write_bytes(dir + "/PLNR.INI", "[SETTINGS]\r\nladder_abbrev=LDR\r\nladder_color=4\r\n"
                                      "curb_color=16\r\n");
    ASSERT_EQ(init_stditems(), 1);
    std::vector<std::string> names = st_names(stditem_list);
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names.front(), "New Drain");
    EXPECT_EQ(names.back(), "Unit on Sleepers");
    // Ids run without gaps in list order, so 25 items starting at 2 end at 26.
    int id = 2;
    for (ITEMDEF *p = stditem_list; p; p = p->next) EXPECT_EQ(p->id, id++);

    ITEMDEF it;
    ASSERT_EQ(find_itemdef(15, &it), 1);
    EXPECT_STREQ(it.name, "Ladder");
    EXPECT_STREQ(it.abbrev, "LDR");
    EXPECT_EQ(it.color, 4);
    ASSERT_EQ(find_itemdef(14, &it), 1);
    EXPECT_STREQ(it.abbrev, "Roof Anchor");
    EXPECT_EQ(it.color, 8);
    // Not a palette colour: the default.
    ASSERT_EQ(find_itemdef(17, &it), 1);
    EXPECT_EQ(it.color, 8);

    // Without the keys: the name and blue.
    st_write_bytes(dir + "/PLNR.INI", "");
    // Loading again over a filled table must replace the earlier values: item 15 goes from "LDR"
    // and 4 back to its name and 8.
    init_stditems();
    ASSERT_EQ(find_itemdef(15, &it), 1);
    EXPECT_STREQ(it.abbrev, "Ladder");
    EXPECT_EQ(it.color, 8);
    // Neither the colour 16 nor the missing keys may raise a message; both fall back silently.
    EXPECT_TRUE(st_messages().empty());
    free_stditems();
    EXPECT_EQ(stditem_list, nullptr);
}

TEST(StdItems, AbbreviationIsReadToFortyNineCharacters)
{
    std::string dir = st_fresh_progdir("stditems-long");
    // Of the 60 characters 49 are kept, which with the closing zero take 50 bytes.
    st_write_bytes(dir + "/PLNR.INI", "[SETTINGS]\r\nscupper_abbrev=" + std::string(60, 'S') + "\r\n");
    init_stditems();
    ITEMDEF it;
    find_itemdef(4, &it);
    EXPECT_EQ(std::strlen(it.abbrev), 49u);
}

// Saves over a file that already holds other settings and compares it byte for byte, so foreign
// keys, key order and line ends are all covered.
TEST(StdItems, SaveWritesOnlyAbbreviationAndColourKeys)
{
    std::string dir = st_fresh_progdir("stditems-save");
    std::string ini = dir + "/PLNR.INI";
    st_write_bytes(ini, "[SETTINGS]\r\nscreen=1\r\nladder_abbrev=LDR\r\n[TOOLBAR]\r\nbutton1=5\r\n");
    init_stditems();
    // Changed in the list itself, since save_stditems writes what the list holds.
    for (ITEMDEF *p = stditem_list; p; p = p->next)
        if (p->id == 15) p->color = 4;
    ASSERT_EQ(save_stditems(), 1);
    std::string text = read_file_bytes(ini);

    // A key already in the file keeps its place, so ladder_abbrev stays up here. New keys go to
    // the end of their section, before [TOOLBAR].
    std::string want = "[SETTINGS]\r\nscreen=1\r\nladder_abbrev=LDR\r\n";
    // Both arrays follow the list order, so index i belongs to id i + 2: "ladder" at 13 is item
    // 15.
    const char *stems[] = {"newdrain",      "existingdrain", "scupper",    "downorventpipe", "gasvent",
                           "hotstack",      "sleeve",        "pitchpan",   "roofbreather",   "antenna",
                           "satellitedish", "lightningrod",  "roofanchor", "ladder",         "unitoncurb",
                           "curb",          "roofhatch",     "smokehatch", "skylight",       "chimney",
                           "paver",         "walkway",       "expansionjoint", "controljoint", "unitonsleepers"};
    const char *names[] = {"New Drain",      "Existing Drain", "Scupper",      "Down or Vent Pipe",
                           "Gas Vent",       "Hot Stack",      "Sleeve",       "Pitch Pan",
                           "Roof Breather",  "Antenna",        "Satellite Dish", "Lightning Rod",
                           "Roof Anchor",    "Ladder",         "Unit on Curb", "Curb",
                           "Roof Hatch",     "Smoke Hatch",    "Skylight",     "Chimney",
                           "Paver",          "Walkway",        "Expansion Joint", "Control Joint",
                           "Unit on Sleepers"};
    for (int i = 0; i < 25; i++) {
        std::string stem = stems[i];
        if (stem != "ladder") want += stem + "_abbrev=" + names[i] + "\r\n";
        want += stem + "_color=" + (stem == "ladder" ? "4" : "8") + "\r\n";
    }
    want += "[TOOLBAR]\r\nbutton1=5\r\n";
    EXPECT_EQ(text, want);
    EXPECT_TRUE(st_messages().empty());
}

// A failed save still returns 1; the warning is the one sign of it.
TEST(StdItems, FailedSaveIsReported)
{
    std::string dir = st_fresh_progdir("stditems-fail");
    init_stditems();
    // Switched after the load, to a folder that does not exist, so that just the save fails.
    set_programdir_to((dir + "/missing").c_str());
    EXPECT_EQ(save_stditems(), 1);
    EXPECT_EQ(st_messages(), std::vector<std::string>{"WARNING: Settings could not be saved to PLNR.INI."});
}
