// Box entries to ids and back over known tables.
#include <gtest/gtest.h>
#include <vector>

#include "estimate/setuptables_select.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/testenv.h"

namespace {

// The fixture's tables: user item 1000; edge types 0 and 3; edge
// properties 0-6 (defaults); deck materials 0 "Steel" and 7 "Tectum".
class BoxEntries : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string dir = st_fresh_progdir("select");
        st_write_bytes(dir + "/PLNR.MAT", read_file_bytes(fixture_path("setuptables/noedgeprops.mat")));
        readin_plnrmat();
    }
};

}  // namespace

TEST_F(BoxEntries, EdgeTypes)
{
    struct { int16_t id; int entry; } to_entry[] = {{-1, 0}, {0, 1}, {3, 2}, {1, 0}, {99, 0}};
    for (auto c : to_entry) EXPECT_EQ(edgetype_entry(c.id), c.entry) << c.id;
    struct { int entry; int16_t id; } to_id[] = {{-1, 0}, {0, -1}, {1, 0}, {2, 3}, {3, -1}};
    for (auto c : to_id) EXPECT_EQ(edgetype_at_entry(c.entry), c.id) << c.entry;
    free_plnrmat();
    EXPECT_EQ(edgetype_at_entry(-1), -1);
}

TEST_F(BoxEntries, Materials)
{
    EXPECT_EQ(matdef_entry(MATLIST_DECK, -1), 0);
    EXPECT_EQ(matdef_entry(MATLIST_DECK, 7), 2);
    // A deleted material leaves the box without selection, which reads
    // back as the first material of the list.
    EXPECT_EQ(matdef_entry(MATLIST_DECK, 3), -1);
    EXPECT_EQ(matdef_at_entry(MATLIST_DECK, -1), 0);
    EXPECT_EQ(matdef_at_entry(MATLIST_DECK, 0), -1);
    EXPECT_EQ(matdef_at_entry(MATLIST_DECK, 2), 7);
    EXPECT_EQ(matdef_at_entry(MATLIST_DECK, 3), -1);
    EXPECT_EQ(matdef_at_entry(MATLIST_INSULATION, 1), 4);
    free_plnrmat();
    EXPECT_EQ(matdef_at_entry(MATLIST_DECK, -1), -1);
}

TEST_F(BoxEntries, UserDefinedItems)
{
    EXPECT_EQ(userdefitem_at_entry(0), 1000);
    EXPECT_EQ(userdefitem_at_entry(-1), 1000);  // no selection: the first item
    EXPECT_EQ(userdefitem_at_entry(1), 0);      // past the end
    free_plnrmat();
    EXPECT_EQ(userdefitem_at_entry(-1), 0);
}

TEST_F(BoxEntries, EdgePropertySelectionKeepsTwentyInListOrder)
{
    // A table of 25 edge properties with ids 100, 101, ... all selected.
    free_plnrmat();
    EDGEPROPDEF **tail = &edgeprop_list;
    for (int i = 0; i < 25; i++) {
        *tail = (EDGEPROPDEF *)calloc(1, sizeof(EDGEPROPDEF));
        (*tail)->id = (int16_t)(100 + i);
        tail = &(*tail)->next;
    }
    std::vector<int> all(25, 1);
    int16_t count = -1, ids[EDGEPROPS_MAX];
    EXPECT_EQ(edgeprops_from_selection(all.data(), 25, &count, ids), 1);
    ASSERT_EQ(count, 20);
    for (int i = 0; i < 20; i++) EXPECT_EQ(ids[i], 100 + i);

    std::vector<int> some(25, 0);
    some[24] = some[3] = 1;
    edgeprops_from_selection(some.data(), 25, &count, ids);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ids[0], 103);
    EXPECT_EQ(ids[1], 124);
    EXPECT_EQ(edgeprop_entry(124), 24);
    EXPECT_EQ(edgeprop_entry(99), -1);
    free_plnrmat();
}
