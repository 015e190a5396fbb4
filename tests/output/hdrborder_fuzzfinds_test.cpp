// The inputs of the header and border fuzz target (its seeds and anything
// it ever found) run through the same driver as part of the suite.
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>

#include "platform/testdrv.h"
#include "tests/fuzz/hdrborder_driver.h"
#include "tests/support/testenv.h"

TEST(HdrBorderFuzzFinds, EveryFixtureRunsCleanly)
{
    hdrborder_driver::setup(test_tempdir("hdrborder-finds"));
    std::string dir = fixture_path("hdrborder");
    DIR *d = opendir(dir.c_str());
    ASSERT_TRUE(d);
    int n = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        SCOPED_TRACE(e->d_name);
        std::string bytes = read_file_bytes(dir + "/" + e->d_name);
        std::string prog = prog_dir;
        hdrborder_driver::run((const uint8_t *)bytes.data(), bytes.size(), prog.substr(0, prog.size() - 1));
        n++;
    }
    closedir(d);
    EXPECT_GE(n, 4);
    td_msgbox_clear();
}
