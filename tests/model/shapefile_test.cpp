// The record layer of the section shape files.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

namespace {

// Checks the layer that reads and writes shape files: a header with record count, list heads and
// view corners, followed by records of fixed size linked by index. Tests build a file's bytes with
// point and shapefile, or let open_storefile create one, then use the f_ calls and compare with
// the bytes on disk. The open file and its count are globals, so the f_ calls take no handle and
// need a file opened before them.
SHPHDR header(const std::string &path)
{
    std::string b = read_file_bytes(path);
    SHPHDR h;
    memset(&h, 0, sizeof h);
    EXPECT_GE(b.size(), (size_t)SHPHDR_SIZE);
    if (b.size() >= SHPHDR_SIZE) shphdr_decode((const unsigned char *)b.data(), &h);
    return h;
}

SHPREC point(int16_t index, double x, int16_t next, int16_t prev)
{
    SHPREC r;
    memset(&r, 0, sizeof r);
    r.index = index;
    r.x = x;
    r.y = x + 0.5;
    edgeprops_default(&r.edge);
    r.next = next;
    r.prev = prev;
    return r;
}

// Builds the bytes of a shape file. The count and heads are written as given, not worked out from
// recs, so a file can contradict itself. Give all five heads: one left out stays 0, which links to
// record 0 and does not mean an empty list.
std::string shapefile(std::initializer_list<SHPREC> recs, int16_t count, std::initializer_list<int16_t> heads)
{
    SHPHDR h;
    memset(&h, 0, sizeof h);
    h.count = count;
    int i = 0;
    for (int16_t v : heads) h.head[i++] = v;
    unsigned char buf[SHPHDR_SIZE];
    shphdr_encode(&h, buf);
    std::string s((char *)buf, SHPHDR_SIZE);
    for (const SHPREC &r : recs) {
        unsigned char rb[SHPREC_SIZE];
        shprec_encode(&r, rb);
        s += std::string((char *)rb, SHPREC_SIZE);
    }
    return s;
}

// Opens a section file that does not exist yet, as creating a section does.
int open_new_section(const char *name)
{
    // Raised for this one call only; left on, a later open of a missing section file would create
    // it instead of reporting it.
    shp_create_missing = 1;
    int fd = open_storefile(name, 0, 0);
    shp_create_missing = 0;
    return fd;
}

}  // namespace

TEST(Shapefile, CreatingTheRootSetsTheNewRootFlag)
{
    std::string pdir = store_scratch("shp-root");
    view_xmax = 1200.0;
    view_ymax = 900.0;
    view_xmin = 120.0;
    view_ymin = 90.0;
    // The root file is created without shp_create_missing, and the name is put in upper case on
    // disk.
    ASSERT_GE(open_storefile("file00", 0, 0), 0);
    EXPECT_EQ(newroot_flag, 1);
    EXPECT_EQ(shp_count, 0);
    std::string b = read_file_bytes(pdir + "/FILE00.R80");
    ASSERT_EQ(b.size(), (size_t)SHPHDR_SIZE);
    SHPHDR h = header(pdir + "/FILE00.R80");
    EXPECT_EQ(h.count, 0);
    for (int i = 0; i < SHP_NLISTS; i++) EXPECT_EQ(h.head[i], -1);
    // A new file takes over the current view, the max values in view[0] and the min values in
    // view[1].
    EXPECT_EQ(h.view[0][0], 1200.0);
    EXPECT_EQ(h.view[0][1], 900.0);
    EXPECT_EQ(h.view[1][0], 120.0);
    EXPECT_EQ(h.view[1][1], 90.0);
    close_storefile(0);
    ASSERT_GE(open_storefile("FILE00", 0, 0), 0);
    EXPECT_EQ(newroot_flag, 0); // it exists now
    close_storefile(0);
    ASSERT_GE(open_new_section("FILE07"), 0);
    EXPECT_EQ(newroot_flag, 0); // a section file never sets it
    double v[2];
    ASSERT_TRUE(f_get_view(1, v));
    EXPECT_EQ(v[0], 120.0);
    EXPECT_TRUE(f_put_view(0, 5.0, 6.0));
    f_get_view(0, v);
    EXPECT_EQ(v[1], 6.0);
    EXPECT_EQ(store_messages(), "");
    EXPECT_EQ(open_storefile("X", 9, 0), -1);
}

TEST(Shapefile, CursorsArePerList)
{
    std::string pdir = store_scratch("shp-cursor");
    // List 0: 0 -> 1 -> 2; list 2: 3 -> 4.
    write_bytes(pdir + "/FILE01.R80",
                shapefile({point(0, 10, 1, -1), point(1, 11, 2, 0), point(2, 12, -1, 1), point(3, 20, 4, -1),
                           point(4, 21, -1, 3)},
                          5, {0, -1, 3, -1, -1}));
    ASSERT_GE(open_storefile("FILE01", 0, 0), 0);
    EXPECT_EQ(f_ret_head(0), 0);
    EXPECT_EQ(f_ret_head(2), 3);
    EXPECT_EQ(f_ret_head(9), -1); // any other number is list 4
    SHPREC r;
    // f_get_rec sets the cursor of the list it is given, here to 0, and f_next_rec follows that
    // record's next link to 1.
    ASSERT_EQ(f_get_rec(0, f_ret_head(0), &r), 0);
    ASSERT_EQ(f_next_rec(0, &r), 1);
    ASSERT_EQ(f_get_rec(2, 3, &r), 3);   // another list's read
    ASSERT_EQ(f_next_rec(0, &r), 2);     // does not disturb list 0
    EXPECT_EQ(r.x, 12.0);
    EXPECT_EQ(f_next_rec(0, &r), -1);
    // A step that finds no link leaves the cursor in place: 3 has no previous record, yet the next
    // step still goes from 3 to 4.
    EXPECT_EQ(f_prev_rec(2, &r), -1);
    EXPECT_EQ(f_next_rec(2, &r), 4);
    EXPECT_EQ(f_prev_rec(2, &r), 3);
    EXPECT_EQ(f_next_rec(7, &r), -1);
    // Index -1 is answered without a message, so the head of an empty list can be passed in as it
    // is.
    EXPECT_EQ(f_get_rec(0, -1, &r), -1);
    EXPECT_EQ(store_messages(), "");
}

TEST(Shapefile, DamagedFilesAreReadBounded)
{
    std::string pdir = store_scratch("shp-damaged");
    struct Case {
        const char *name;
        std::string bytes;
        int walk;          // records a walk of list 0 yields
        // The whole records in the file decide, not the count word: 1 over two records gives 2
        // without a message, while 300 or -4 over one record gives 1 and a message.
        int count;         // record count taken
        bool message;
    } cases[] = {
        {"sound", shapefile({point(0, 1, 1, -1), point(1, 2, -1, 0)}, 2, {0, -1, -1, -1, -1}), 2, 2, false},
        {"count word behind an append",
         shapefile({point(0, 1, 1, -1), point(1, 2, -1, 0)}, 1, {0, -1, -1, -1, -1}), 2, 2, false},
        {"count word past the file", shapefile({point(0, 1, -1, -1)}, 300, {0, -1, -1, -1, -1}), 1, 1, true},
        {"negative count word", shapefile({point(0, 1, -1, -1)}, -4, {0, -1, -1, -1, -1}), 1, 1, true},
        {"link past the end", shapefile({point(0, 1, 9, -1)}, 1, {0, -1, -1, -1, -1}), 1, 1, true},
        {"link cycle", shapefile({point(0, 1, 1, -1), point(1, 2, 0, 0)}, 2, {0, -1, -1, -1, -1}), 2, 2, true},
        {"self link", shapefile({point(0, 1, 0, -1)}, 1, {0, -1, -1, -1, -1}), 1, 1, true},
        {"head past the end", shapefile({point(0, 1, -1, -1)}, 1, {40, -1, -1, -1, -1}), 0, 1, true},
        {"torn header", std::string(100, '\x7f'), 0, 0, true},
        {"empty file", std::string(), 0, 0, true},
    };
    for (auto &c : cases) {
        store_clearmessages();
        // A fault already reported is not reported again, and the cases share the name FILE01;
        // without this call later ones could stay silent.
        store_forget_reports();
        write_bytes(pdir + "/FILE01.R80", c.bytes);
        ASSERT_GE(open_storefile("FILE01", 0, 0), 0) << c.name;
        EXPECT_EQ(shp_count, c.count) << c.name;
        SHPREC r;
        int n = 0;
        int head = f_ret_head(0);
        // A head of -1 yields no record and a walk of 0. The limit of 100 keeps a cycle from
        // hanging the test; 0 to 1 to 0 has to stop after 2.
        if (f_get_rec(0, head, &r) != -1) {
            n = 1;
            while (f_next_rec(0, &r) != -1 && n < 100) n++;
        }
        EXPECT_EQ(n, c.walk) << c.name;
        EXPECT_EQ(!store_messages().empty(), c.message) << c.name << ": " << store_messages();
        close_storefile(0);
        // Reading never writes: the damaged file is left as it was.
        EXPECT_EQ(read_file_bytes(pdir + "/FILE01.R80"), c.bytes) << c.name;
    }
}

TEST(Shapefile, OwnIndexFollowsThePosition)
{
    std::string pdir = store_scratch("shp-index");
    SHPREC bad = point(-300, 1, -1, -1);
    // The head is 1, so reading begins at the record whose stored index is -300; the caller gets
    // its position, 1, instead.
    write_bytes(pdir + "/FILE01.R80", shapefile({point(0, 0, -1, -1), bad}, 2, {1, -1, -1, -1, -1}));
    ASSERT_GE(open_storefile("FILE01", 0, 0), 0);
    SHPREC r;
    EXPECT_EQ(f_get_rec(0, 1, &r), 1);
    EXPECT_EQ(r.index, 1);
    EXPECT_NE(store_messages().find("damaged"), std::string::npos);
}

TEST(Shapefile, WritesOutsideTheFileAreRefused)
{
    std::string pdir = store_scratch("shp-write");
    ASSERT_GE(open_new_section("FILE01"), 0);
    SHPREC r = point(0, 1, -1, -1);
    // f_put_rec replaces records that exist, and the new file has none. f_append_rec returns the
    // new record's position, so its 0 is success, while 0 from f_put_rec is failure.
    EXPECT_EQ(f_put_rec(0, 0, &r), 0);
    EXPECT_EQ(store_messages(), "ERROR(f_put_rec): Record 0 is outside FILE01.R80.\n");
    ASSERT_EQ(f_append_rec(&r), 0);
    EXPECT_EQ(header(pdir + "/FILE01.R80").count, 1); // the true count at once
    EXPECT_EQ(f_put_rec(0, 0, &r), 1);
    close_storefile(0);
    store_clearmessages();
    const int16_t heads[SHP_NLISTS] = {0, -1, -1, -1, -1};
    EXPECT_EQ(f_put_heads(heads), 0);
    EXPECT_EQ(store_messages(), "ERROR(f_put_heads): No shape file is open.\n");
}

TEST(Shapefile, CreateFailureIsReported)
{
    std::string pdir = store_scratch("shp-crt");
    // No folder exists for this project name, so the create fails and the message carries the
    // system's reason.
    snprintf(proj_name, sizeof proj_name, "NOPROJECT");
    EXPECT_EQ(open_new_section("FILE01"), -1);
    EXPECT_EQ(store_messages(), "ERROR(f_crt): Could not create FILE01.R80 (No such file or directory).\n");
    EXPECT_EQ(shp_fd, -1);
    SHPREC r;
    EXPECT_EQ(f_get_rec(0, 0, &r), -1);
}

TEST(Shapefile, GrowSectbox)
{
    SECREC s;
    memset(&s, 0, sizeof s);
    s.xmin = s.xmax = 10;
    s.ymin = s.ymax = 20;
    // The box only grows: (5, 25) moves xmin and ymax, then (15, 15) moves xmax and ymin.
    grow_sectbox(&s, 5, 25);
    grow_sectbox(&s, 15, 15);
    EXPECT_EQ(s.xmin, 5);
    EXPECT_EQ(s.xmax, 15);
    EXPECT_EQ(s.ymin, 15);
    EXPECT_EQ(s.ymax, 25);
}

TEST(Shapefile, AMissingSectionFileIsReportedNotCreated)
{
    std::string pdir = store_scratch("shp-missing");
    EXPECT_EQ(open_storefile("FILE04", 0, 0), -1);
    EXPECT_EQ(store_messages(), "ERROR(f_open): Shape file FILE04.R80 is missing.\n");
    EXPECT_NE(access((pdir + "/FILE04.R80").c_str(), F_OK), 0);
    EXPECT_EQ(shp_fd, -1);
    // Seen again, it is not reported again.
    EXPECT_EQ(open_storefile("FILE04", 0, 0), -1);
    // Messages add up until cleared, so a single line after two failed opens shows that the second
    // was silent.
    EXPECT_EQ(store_messages(), "ERROR(f_open): Shape file FILE04.R80 is missing.\n");
}
