// Lookups by id over a small set of tables.
#include <cstring>
#include <gtest/gtest.h>

#include "estimate/setuptables.h"
#include "services/settings.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/testenv.h"

namespace {

// Loads the standard items and one PLNR.MAT into the global lists before each test. The lookups
// are judged by their return value and by the record they fill, on a miss as well as on a hit.
class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This must come first: st_fresh_progdir empties both tables, so a later call would throw
        // away what the two loads below put there.
        std::string dir = st_fresh_progdir("lookups");
        st_write_bytes(dir + "/PLNR.MAT", read_file_bytes(fixture_path("setuptables/noedgeprops.mat")));
        init_stditems();
        readin_plnrmat();
        // The colour is a global that outlives the test, so TearDown puts the old value back. The
        // edge type lookups must return the 5 as the colour of both "None" and "Unknown".
        saved_none = noneedgetype;
        noneedgetype = 5;
    }
    void TearDown() override { noneedgetype = saved_none; }
    int saved_none = 7;
};

}  // namespace

TEST_F(Lookups, Items)
{
    struct Case {
        int16_t id;
        int result, want_id;
        const char *name, *abbrev;
        int geom, color;
    } cases[] = {
        {2, 1, 2, "New Drain", "New Drain", 0, 8},
        {24, 1, 24, "Expansion Joint", "Expansion Joint", 1, 8},
        {26, 1, 26, "Unit on Sleepers", "Unit on Sleepers", 3, 8},
        {999, 0, 0, "Unknown", "Unknown", 0, 8},        // standard table only
        {1, 0, 0, "Unknown", "Unknown", 0, 8},
        {1000, 1, 1000, "Vent Hood", "VH", 2, 12},      // user-defined table
        {1001, 0, 0, "Unknown", "Unknown", 0, 8},
        {-1, 0, 0, "Unknown", "Unknown", 0, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        ITEMDEF out;
        // A non-zero pattern exposes a field that the lookup leaves unset. On a miss too the whole
        // record must be written, with next null.
        std::memset(&out, 0x5a, sizeof out);
        EXPECT_EQ(find_itemdef(c.id, &out), c.result);
        EXPECT_EQ(out.id, c.want_id);
        EXPECT_STREQ(out.name, c.name);
        EXPECT_STREQ(out.abbrev, c.abbrev);
        EXPECT_EQ(out.geom, c.geom);
        EXPECT_EQ(out.color, c.color);
        EXPECT_EQ(out.next, nullptr);
    }
    EXPECT_EQ(count_userdefitems(), 1);
}

TEST_F(Lookups, EdgeTypesEdgePropertiesAndMaterials)
{
    EDGETYPEDEF et;
    // Id -1 is a hit named "None", while a missing id also fills in id -1. The return value and
    // the name tell the two apart.
    EXPECT_EQ(find_edgetype(-1, &et), 1);
    EXPECT_EQ(et.id, -1);
    EXPECT_STREQ(et.name, "None");
    EXPECT_STREQ(et.abbrev, "None");
    EXPECT_EQ(et.color, 5);
    EXPECT_EQ(find_edgetype(3, &et), 1);
    EXPECT_EQ(et.id, 3);
    EXPECT_STREQ(et.name, "Scupper Box");
    EXPECT_STREQ(et.abbrev, "SB");
    EXPECT_EQ(et.color, 4);
    EXPECT_EQ(find_edgetype(1, &et), 0);  // a gap in the ids
    EXPECT_EQ(et.id, -1);
    EXPECT_STREQ(et.name, "Unknown");
    EXPECT_STREQ(et.abbrev, "Unknown");
    EXPECT_EQ(et.color, 5);

    EDGEPROPDEF ep;
    EXPECT_EQ(find_edgeprop(-1, &ep), 1);
    EXPECT_EQ(ep.id, -1);
    EXPECT_STREQ(ep.name, "None");
    EXPECT_EQ(find_edgeprop(6, &ep), 1);
    EXPECT_EQ(ep.id, 6);
    EXPECT_STREQ(ep.name, "Counter Flashing");
    EXPECT_EQ(find_edgeprop(7, &ep), 0);
    EXPECT_EQ(ep.id, -1);
    EXPECT_STREQ(ep.name, "Unknown");

    MATDEF md;
    EXPECT_EQ(find_matdef(-1, MATLIST_DECK, &md), 1);
    EXPECT_STREQ(md.name, "None");
    EXPECT_EQ(find_matdef(7, MATLIST_DECK, &md), 1);
    EXPECT_EQ(md.id, 7);
    EXPECT_STREQ(md.name, "Tectum");
    // Id 7 is a deck material only.
    EXPECT_EQ(find_matdef(7, MATLIST_INSULATION, &md), 0);
    EXPECT_EQ(md.id, -1);
    EXPECT_STREQ(md.name, "Unknown");
    // The deck list has an id 0, so this miss comes from list number 4, one past the lists 0 to 3.
    EXPECT_EQ(find_matdef(0, 4, &md), 0);
    EXPECT_STREQ(md.name, "Unknown");
}
