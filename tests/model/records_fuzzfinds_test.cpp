// Inputs the fuzzer of the store's readers once failed on.
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/fuzz/records_driver.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

// Replays each file of the fixture folder through the fuzz driver, all against one project folder;
// no result is compared, so passing means that every run returned.
TEST(RecordsFuzzFinds, ReadersSurviveEveryKeptInput)
{
    store_scratch("rec-fuzzfinds");
    std::string pdir = records_driver::setup(test_tempdir("rec-fuzzfinds"));
    std::string dir = fixture_path("records/fuzz");
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    // A missing or empty folder would otherwise let the loop pass without running anything.
    ASSERT_FALSE(names.empty());
    for (auto &n : names) {
        std::string b = read_file_bytes(dir + "/" + n);
        records_driver::run((const uint8_t *)b.data(), b.size(), pdir);
    }
    store_close();
}
