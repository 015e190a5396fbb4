/*
 * Checks the decisions behind the open dialog by calling its functions directly, with no dialog on
 * screen. The first test covers how a plan type's stored value, its place in the list, its
 * extension and its text relate. The others pass typed names and scales to opendlg_accept, which
 * returns 1 or 0 and leaves its results in globals such as sel_name and the import scales. Each
 * expectation on those globals therefore belongs to the call just before it.
 */
#include <gtest/gtest.h>
#include <string>

#include "import/opendlg.h"
#include "platform/testdrv.h"
#include "services/settings.h"

TEST(OpenDlgLogic, PlanTypesTable)
{
    char buf[64];
    // Entry 0 takes its extension from this setting, so it must be set before the table is
    // checked.
    snprintf(plan_userextension, sizeof plan_userextension, "PLN");
    // Value and list place differ in the middle of the table: value 3 is entry 2 and value 2 is
    // entry 3, and 4 and 5 are swapped likewise. The unknown value 9 falls back to entry 0.
    struct { int value, entry; const char *ext; } cases[] = {
        {0, 0, "PLN"}, {1, 1, "tif"}, {3, 2, "tiff"}, {2, 3, "pln"}, {5, 4, "cal"}, {4, 5, "osp"}, {6, 6, "ivs"},
        {9, 0, "PLN"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(plan_type_entry(c.value), c.entry) << c.value;
        plan_type_ext(c.value, buf, sizeof buf);
        EXPECT_STREQ(buf, c.ext) << c.value;
        // Value 9 is left out of the way back, since entry 0 gives 0 and not 9.
        if (c.value <= 6) {
            EXPECT_EQ(plan_type_value(c.entry), c.value);
        }
    }
    plan_type_text(0, buf, sizeof buf);
    EXPECT_STREQ(buf, "User-Defined (*.PLN)");
    // The argument is a list entry and not a stored value: entry 2 is TIFF, while value 2 would be
    // pln.
    plan_type_text(2, buf, sizeof buf);
    EXPECT_STREQ(buf, "TIFF Document (*.TIFF)");
}

TEST(OpenDlgLogic, AcceptNamesAndScales)
{
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    const char *listed[] = {"ROOF1", "ROOF2"};
    // Opening takes a name that is not in the list, with the blanks around it removed; blanks
    // alone are refused.
    EXPECT_EQ(opendlg_accept(OPENDLG_OPEN, "  NEWONE ", listed, 2, nullptr, 0), 1);
    EXPECT_STREQ(sel_name, "NEWONE");
    EXPECT_EQ(opendlg_accept(OPENDLG_OPEN, "   ", listed, 2, nullptr, 0), 0);
    // Delete and imports take only a listed name.
    EXPECT_EQ(opendlg_accept(OPENDLG_DELETE, "roof2", listed, 2, nullptr, 0), 1);
    EXPECT_EQ(opendlg_accept(OPENDLG_DELETE, "ROOF3", listed, 2, nullptr, 0), 0);
    EXPECT_EQ(opendlg_accept(OPENDLG_DXF, "ROOF1", listed, 2, "1/4", 0), 1);
    EXPECT_DOUBLE_EQ(import_scale, 0.25);
    EXPECT_EQ(td_msgbox_log().size(), 0u);
    // An unreadable scale does not refuse the name: the scale becomes 0.125 and one warning is
    // shown.
    EXPECT_EQ(opendlg_accept(OPENDLG_DXF, "ROOF1", listed, 2, "abc", 0), 1);
    EXPECT_DOUBLE_EQ(import_scale, 0.125);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: Bad Scale was reset.");
    EXPECT_EQ(opendlg_accept(OPENDLG_PLAN, "ROOF1", listed, 2, "0.5", 8.0), 1);
    EXPECT_DOUBLE_EQ(importplan_scale, 0.5);
    EXPECT_DOUBLE_EQ(import_planfactor, 0.25);
    // With 0 as the last argument the factor is 1.0, whatever the scale.
    EXPECT_EQ(opendlg_accept(OPENDLG_PLAN, "ROOF1", listed, 2, "0.5", 0.0), 1);
    EXPECT_DOUBLE_EQ(import_planfactor, 1.0);
}

// A listed entry is taken by the name it stands for; a typed one is named
// as the file system names it, keeping the bytes of the name the box was
// filled with where the text still shows it.
TEST(OpenDlgLogic, AcceptTakesTheStoredNameOfAListedEntryAndConvertsATypedOne)
{
    td_msgbox_autoanswer(1);
    // The literals are split because a hex escape takes in as many hex digits as follow, and the C
    // after \xE4 is one.
    const char *listed[] = {"D\xE4" "CHER", "?"};
    const char *stored[] = {"D\xC3\xA4" "cher", "\xE5\xB1\x8B"};
    // The first case also shows that listed names match without regard to case or outer blanks. In
    // the last one the import is refused, yet sel_name already holds the converted name.
    struct { int mode; const char *typed, *was; int result; const char *name; } cases[] = {
        {OPENDLG_OPEN, " d\xE4" "cher ", "", 1, "D\xC3\xA4" "cher"},
        {OPENDLG_DELETE, "?", "", 1, "\xE5\xB1\x8B"},
        {OPENDLG_OPEN, "NEU D\xE4" "CH", "", 1, "NEU D\xC3\xA4" "CH"},
        {OPENDLG_OPEN, "?2", "\xE5\xB1\x8B", 1, "\xE5\xB1\x8B" "2"},
        {OPENDLG_DXF, "B\xFC" "RO", "", 0, "B\xC3\xBC" "RO"},
    };
    for (auto &c : cases) {
        EXPECT_EQ(opendlg_accept(c.mode, c.typed, listed, 2, "1", 0, stored, c.was), c.result) << c.typed;
        EXPECT_STREQ(sel_name, c.name) << c.typed;
    }
}
