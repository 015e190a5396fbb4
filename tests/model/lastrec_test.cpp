// The last record of each list, kept while a list only grows at its end,
// against a walk of the file after random inserts and unlinks.
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "estimate/setuptables.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/runstate.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

namespace {

// The last record of list as the file links it, -1 when empty.
int last_in_file(const std::string &path, int list)
{
    std::string b = read_file_bytes(path);
    auto word = [&](size_t off) { return (int)(int16_t)(uint16_t)((unsigned char)b[off] | ((unsigned char)b[off + 1] << 8)); };
    int i = word(2 + 2 * list), last = -1;
    for (int steps = 0; i != -1 && steps < 10000; steps++) {
        last = i;
        i = word(SHPHDR_SIZE + SHPREC_SIZE * i + 224);
    }
    return last;
}

}  // namespace

TEST(LastRecord, FollowsEveryChangeOfTheLists)
{
    if (!stditem_list) init_stditems();
    std::string pdir = store_newproject("lastrec");
    ASSERT_EQ(create_section("A", '0'), 1);
    ASSERT_EQ(create_section("B", '0'), 1);
    cur_area = cur_cricket = -1;
    std::mt19937 rng(5);
    std::string file = "FILE02";
    for (int step = 0; step < 250; step++) {
        int list = 1 + (int)(rng() % 4), op = (int)(rng() % 10);
        double x = 100 + (double)(rng() % 1000);
        int head = f_ret_head(list), last = shp_lastrec(list);
        if (op < 6 || head == -1) {
            addto_shplist(list, x, x, last, -1);
        } else if (op == 6) {
            addto_shplist(list, x, x, -1, head);
        } else if (op == 7) {
            shp_delete(list, last);
        } else if (op == 8) {
            shp_delete(list, head);
        } else {
            // Another section visited and left: the file is read again.
            std::string other = file == "FILE02" ? "FILE01" : "FILE02";
            ASSERT_EQ(enter_sect(0, other.c_str()), 1);
            addto_shplist(list, x, x, shp_lastrec(list), -1);
            leave_sect(0);
        }
        for (int l = 0; l < SHP_NLISTS; l++)
            ASSERT_EQ(shp_lastrec(l), last_in_file(pdir + "/" + file + ".R80", l)) << "step " << step << " list " << l;
    }
    EXPECT_EQ(store_messages(), "");
}
