// Section-information records and templates.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "estimate/roofprops.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "services/progdir.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

namespace {
// The expected bytes come from a stored fixture and not from infrec_default and infrec_encode, so
// a change to the default values or to the byte layout shows up as a mismatch.
std::string default_bytes() { return read_file_bytes(fixture_path("records/infrec_default.bin")); }
}  // namespace

TEST(Secinfo, CrtDefaultinfWritesTheTableAndStaysOpenAfterIt)
{
    std::string pdir = store_scratch("inf-default");
    int fd = crt_defaultinf("SHOP");
    ASSERT_GE(fd, 0);
    // The descriptor comes back positioned just past the one record, so a caller that wants to
    // read the record must seek back first.
    EXPECT_EQ(lseek(fd, 0, SEEK_CUR), INFREC_SIZE);
    close(fd);
    EXPECT_EQ(read_file_bytes(std::string(prog_dir) + "SHOP.I80"), default_bytes());

    // With prog_dir pointing at a folder that does not exist, the create fails: the result is -1
    // and one message, with no descriptor to close.
    snprintf(prog_dir, sizeof prog_dir, "%s/NOFOLDER/", pdir.c_str());
    EXPECT_EQ(crt_defaultinf("SHOP"), -1);
    EXPECT_EQ(store_messages(), "ERROR(crt_defaultinf): Can't create SHOP.I80.\n");
}

TEST(Secinfo, NewProjectTakesItsRecordFromTheTemplate)
{
    // The border is one whole record: INFREC_SIZE bytes are enough, while one byte less counts as
    // no template and gives the default record.
    struct Case {
        const char *name;
        int template_size;  // -1: no template file
        bool custom;        // the record comes from the template
    } cases[] = {
        {"missing template", -1, false},
        {"whole template", INFREC_SIZE, true},
        {"longer template", INFREC_SIZE + 10, true},
        {"short template", INFREC_SIZE - 1, false},
        {"empty template", 0, false},
    };
    for (auto &c : cases) {
        std::string pdir = store_scratch("inf-template");
        snprintf(cur_template, sizeof cur_template, "SHOP");
        INFREC t;
        infrec_default(&t);
        t.scale = 16.0f;
        strcpy(t.tap_ltr, "STD");
        // Ten zeroed bytes follow the record so that the longer template has a tail; the new
        // project's file must hold the first INFREC_SIZE bytes without it.
        unsigned char buf[INFREC_SIZE + 10] = {};
        infrec_encode(&t, buf);
        // Size 0 still writes a file, an empty one; only -1 leaves the template out.
        if (c.template_size >= 0)
            write_bytes(std::string(prog_dir) + "SHOP.I80", std::string((char *)buf, c.template_size));
        ASSERT_EQ(i_crt(), 1) << c.name;
        std::string rec0 = read_file_bytes(pdir + "/FILE00.I80");
        EXPECT_EQ(rec0, c.custom ? std::string((char *)buf, INFREC_SIZE) : default_bytes()) << c.name;
        // A missing template has "DEFAULT.I80" written anew.
        if (c.template_size < 0) {
            EXPECT_EQ(read_file_bytes(std::string(prog_dir) + "DEFAULT.I80"), default_bytes());
        }
        EXPECT_EQ(inf_count(), 1) << c.name;
        EXPECT_EQ(store_messages(), "") << c.name;
    }
    // cur_template is a global, so the name is set back for the tests that run after this one.
    snprintf(cur_template, sizeof cur_template, "DEFAULT");
}

TEST(Secinfo, NewSectionCopiesTheProjectRecordOfItsTime)
{
    std::string pdir = store_newproject("inf-copy");
    INFREC r0;
    ASSERT_EQ(i_get_rec(0, &r0), INFREC_SIZE);
    r0.defedge.upper.edgetype = 4;
    r0.defedge.upper.nprops = 2;
    r0.defedge.upper.props[0] = 8;
    ASSERT_EQ(i_put_rec(0, &r0), INFREC_SIZE);
    ASSERT_EQ(create_section("A", '0'), 1);
    // The edge values were stored before the section was made and must appear in its copy. Scale
    // 32 is stored afterwards, so the section keeps 8 while the project's record changes.
    r0.scale = 32.0f;
    i_put_rec(0, &r0);
    SECREC s;
    ASSERT_EQ(find_sect("FILE01", &s, 0), 1);
    INFREC r1;
    ASSERT_EQ(i_get_rec(s.infindex, &r1), INFREC_SIZE);
    EXPECT_EQ(r1.scale, 8.0f);
    EXPECT_EQ(r1.defedge.upper.edgetype, 4);
    EXPECT_EQ(r1.defedge.upper.props[0], 8);
    // The file holds the project's record first and the section's at offset INFREC_SIZE, so the
    // copy is checked on disk as well as in memory.
    std::string file = read_file_bytes(pdir + "/FILE00.I80");
    ASSERT_EQ(file.size(), 2u * INFREC_SIZE);
    INFREC d1;
    infrec_decode((const unsigned char *)file.data() + INFREC_SIZE, &d1);
    EXPECT_EQ(d1.scale, 8.0f);
    EXPECT_EQ(d1.defedge.upper.nprops, 2);
    SECREC root;
    ASSERT_EQ(s_get_rec(0, &root), SECREC_SIZE);
    ASSERT_EQ(i_get_rec(root.infindex, &r1), INFREC_SIZE);
    EXPECT_EQ(r1.scale, 32.0f);
}

TEST(Secinfo, PutAndGetBounds)
{
    std::string pdir = store_newproject("inf-bounds");
    INFREC r;
    EXPECT_EQ(i_get_rec(-1, &r), -1);
    // A new project has one record, so index 1 is the first one out of range.
    EXPECT_EQ(i_get_rec(1, &r), -1);
    i_get_rec(0, &r);
    EXPECT_EQ(i_put_rec(-1, &r), -1);
    EXPECT_EQ(store_messages(), "");
    unlink((pdir + "/FILE00.I80").c_str());
    rmdir(pdir.c_str()); // fails: not empty; remove the file's folder access instead
    std::string moved = pdir + "/../GONE";
    rename(pdir.c_str(), moved.c_str());
    // Index 0 is in range, so this -1 comes from the failed open, which is reported, whereas a bad
    // index is refused without a message.
    EXPECT_EQ(i_put_rec(0, &r), -1);
    EXPECT_EQ(store_messages(), "ERROR(i_put_rec): Could not open INF file.\n");
    rename(moved.c_str(), pdir.c_str());
}

TEST(Secinfo, DamagedInfFileLoadsWhatIsWhole)
{
    std::string pdir = store_scratch("inf-damaged");
    std::string d = default_bytes();
    // Two whole records and 100 bytes of a third: the read still returns 1 and keeps the two, and
    // the tail only causes the message.
    write_bytes(pdir + "/FILE00.I80", d + d + d.substr(0, 100));
    int fd = i_open();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(readin_inf(fd), 1);
    close(fd);
    EXPECT_EQ(inf_count(), 2);
    EXPECT_EQ(store_messages(), "ERROR(readin_inf): INF file is damaged.\n");
}
