// Leaves the files the store writes in $PLNR_RECORDS_OUT for the
// independent reader of tests/scripts/records_layout.sh.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "model/reclist.h"
#include "model/section.h"
#include "services/runstate.h"
#include "tests/support/records_testutil.h"
#include "view/transform.h"

// Builds three project folders under PLNR_RECORDS_OUT and leaves them on disk after closing the
// store, so a separate reader can check the bytes. Without that variable the tests skip.
TEST(RecordsExport, NewProjectAndNewSection)
{
    const char *out = getenv("PLNR_RECORDS_OUT");
    if (!out) GTEST_SKIP() << "PLNR_RECORDS_OUT not set";
    view_xmax = 1200.0;
    view_ymax = 900.0;
    view_xmin = 120.0;
    view_ymin = 90.0;
    store_newproject_in(std::string(out) + "/new");
    store_close();

    std::string pdir = store_newproject_in(std::string(out) + "/gap");
    // Empty files already hold the names FILE01 and FILE03 when the section is created, leaving a
    // gap at FILE02.
    write_bytes(pdir + "/FILE01.R80", "");
    write_bytes(pdir + "/FILE03.R80", "");
    ASSERT_EQ(create_section("NORTH", '0'), 1);
    store_close();
    EXPECT_EQ(store_messages(), "");
}

TEST(RecordsExport, RecordLists)
{
    const char *out = getenv("PLNR_RECORDS_OUT");
    if (!out) GTEST_SKIP() << "PLNR_RECORDS_OUT not set";
    std::string dir = std::string(out) + "/lists";
    std::string pdir = store_newproject_in(dir);
    ASSERT_EQ(create_section("A", '0'), 1);
    cur_area = cur_cricket = -1;
    addto_shplist(0, 100, 100, -1, -1);   // 0
    addto_shplist(0, 300, 100, 0, -1);    // 1
    addto_shplist(0, 200, 300, 1, -1);    // 2
    // Link order now differs from file order: the list runs 100, 150, 300, 200.
    addto_shplist(0, 150, 50, 0, 1);      // 3 between 0 and 1
    addto_shplist(2, 10, 10, -1, -1);     // 4
    addto_shplist(2, -2.0, -2.0, 4, -1);  // 5 separator
    addto_shplist(2, 5, 5, 0, 4);         // 6 before the head
    addto_shplist(1, 7, 7, -1, -1);       // 7
    shp_delete(0, 1);                     // unlink a middle point
    shp_delete(2, 6);                     // unlink the head
    close_storefile(0);
    // Each line is a list number and its x values in link order. List 2 ran 5, 10, -2 before its
    // head was unlinked; lists 3 and 4 got no records.
    write_bytes(dir + "/expect.txt", "0: 100 150 200\n1: 7\n2: 10 -2\n3:\n4:\n");
    store_close();
    EXPECT_EQ(store_messages(), "");
}
