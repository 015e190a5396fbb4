// Cricket kinds: names, codes, the section's cricket limit and the repeat
// rule of Add Cricket.
#include <cstring>
#include <gtest/gtest.h>

#include "crickets/crikkind.h"
#include "crickets/crikstate.h"
#include "model/reclist.h"
#include "model/records.h"
#include "platform/testdrv.h"
#include "services/repeatcmds.h"
#include "tests/support/sectfixture.h"

namespace {

const char *const FULL = "Sorry, maximum number of crickets has been reached.\n";

// A section whose cricket list holds n objects (separators only: the
// count is by separators).
void crickets_in_section(const char *tag, int n)
{
    sectfix_newproject(tag);
    sectfix_addsection("A", '0', {{100, 100}, {900, 100}, {900, 900}, {100, 900}});
    for (int i = 0; i < n; i++) addto_shplist(SHP_CRICKETS, SEP_X, -6.0, shp_lastrec(SHP_CRICKETS), -1);
    ASSERT_EQ(shp_polycount(SHP_CRICKETS), n == 0 ? -1 : n);
    td_msgbox_clear();
}

struct Flags {
    int keep[REPEAT_COUNT];
    Flags() { memcpy(keep, repeat_flags, sizeof keep); }
    ~Flags() { memcpy(repeat_flags, keep, sizeof keep); }
};

}  // namespace

TEST(CrikKind, NamesCodesAndPoints)
{
    struct Row {
        char kind;
        const char *name;
        int code, tandem, points;
    } rows[] = {
        {'F', "Full", 6, 56, 4},           {'L', "Long", 4, 54, 3},
        {'W', "Wide", 5, 55, 3},           {'V', "V-Shape", 0, 0, 4},
        {'T', "To Wall", 7, 57, 4},        {'Q', "Quarter", 2, 52, 3},
        {'C', "Corner", 2, 52, 3},         {'4', "Four Sided", 7, 57, 4},
        {'S', "Full Snub Nosed", 10, 60, 6}, {'X', "Long Snub Nosed", 13, 63, 5},
        {'Y', "Wide Snub Nosed", 11, 61, 4}, {'Z', "Quarter Snub Nosed", 12, 62, 4},
        {'f', "Unknown Cricket Type", 0, 0, 0}, {'A', "Unknown Cricket Type", 0, 0, 0},
        {'\0', "Unknown Cricket Type", 0, 0, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_STREQ(crik_kindname(r.kind), r.name);
        EXPECT_EQ(crik_code(r.kind, 0), r.code);
        EXPECT_EQ(crik_code(r.kind, 1), r.tandem);
        EXPECT_EQ(crik_objpoints(r.kind), r.points);
    }
    const char subs[] = "FLWVTQC4";
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(crik_subkind(i), subs[i]);
        EXPECT_EQ(crik_kindsub(subs[i]), i);
    }
    EXPECT_EQ(crik_kindsub('S'), 0);
    EXPECT_EQ(crik_kindsub('\0'), 0);
    EXPECT_EQ(crik_subkind(8), 'F');
}

// The commands that read a stored code (type change, explode) and the
// list walk agree: the Tandem codes are exactly the kinds' codes plus 50.
TEST(CrikKind, TandemCodesAreTheKindsCodesPlusFifty)
{
    for (int code = -5; code <= 130; code++) {
        int want = 0;
        for (const char *k = "FLWVTQC4SXYZ"; *k; k++)
            if (crik_code(*k, 1) != 0 && crik_code(*k, 1) == code) want = 1;
        EXPECT_EQ(is_tandemcode(code), want) << code;
    }
}

TEST(CrikKind, MaximumCountsTheObjectsEachOperationStores)
{
    // kind, explode, objects it stores
    struct Case {
        char kind;
        int explode, objects;
    } cases[] = {
        {'T', 0, 2}, {'V', 0, 2}, {'F', 0, 1}, {'S', 0, 1}, {'C', 0, 1}, {'?', 0, 1},
        {'S', 1, 6}, {'F', 1, 4}, {'X', 1, 4}, {'Y', 1, 3}, {'L', 1, 2}, {'T', 1, 2},
        {'V', 1, 2}, {'W', 1, 2}, {'Z', 1, 2}, {'Q', 1, 1}, {'4', 1, 1}, {'?', 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + " explode " + std::to_string(c.explode));
        // exactly fits, then one object short
        crickets_in_section("crik-max", CRIK_MAXIMUM - c.objects);
        EXPECT_EQ(crik_maxreached(c.kind, c.explode), 0);
        EXPECT_EQ(td_msgbox_log().size(), 0u);
        addto_shplist(SHP_CRICKETS, SEP_X, -6.0, shp_lastrec(SHP_CRICKETS), -1);
        EXPECT_EQ(crik_maxreached(c.kind, c.explode), 1);
        EXPECT_EQ(sectfix_messages(), FULL);
        sectfix_closeproject();
    }
}

TEST(CrikKind, EmptySectionHasRoom)
{
    crickets_in_section("crik-empty", 0);
    EXPECT_EQ(crik_maxreached('S', 1), 0);
    EXPECT_EQ(crik_maxreached('V', 0), 0);
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}

TEST(CrikKind, RepeatFollowsTheSubNumberAndTheMaximum)
{
    Flags keep;
    crickets_in_section("crik-repeat", CRIK_MAXIMUM - 1);
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 0;
    // only Add Corner Cricket repeats
    ASSERT_GE(repeat_index("Add Corner Cricket"), 0);
    repeat_flags[repeat_index("Add Corner Cricket")] = 1;
    ADDCRIKREC st = {};
    st.kind = 'Q';
    st.corner = 1;
    EXPECT_EQ(addcrik_repeat(&st), 1);
    st.corner = 0;
    EXPECT_EQ(addcrik_repeat(&st), 0);
    // every kind's own switch
    for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 1;
    st.kind = 'F';
    EXPECT_EQ(addcrik_repeat(&st), 1);
    EXPECT_EQ(sectfix_messages(), "");
    // two objects do not fit beside 249: refused once, the command ends
    st.kind = 'V';
    EXPECT_EQ(addcrik_repeat(&st), 0);
    EXPECT_EQ(sectfix_messages(), FULL);
    // a switch that is off ends without a word even when full
    td_msgbox_clear();
    repeat_flags[repeat_index("Add V-Shape Cricket")] = 0;
    EXPECT_EQ(addcrik_repeat(&st), 0);
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}
