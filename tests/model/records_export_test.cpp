// Leaves the files the store writes in $PLNR_RECORDS_OUT for the
// independent reader of tests/scripts/records_layout.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/records_standins.h"
#include "model/section.h"
#include "tests/model/records_testutil.h"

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
    write_bytes(pdir + "/FILE01.R80", "");
    write_bytes(pdir + "/FILE03.R80", "");
    ASSERT_EQ(create_section("NORTH", '0', 1), 1);
    store_close();
    EXPECT_EQ(store_messages(), "");
}
