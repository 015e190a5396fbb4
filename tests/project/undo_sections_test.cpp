// Undo and redo of renamed, erased and added sections, and the help-line
// snapshot.
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/multisect.h"
#include "model/section.h"
#include "model/undo.h"
#include "edit/sectmove.h"
#include "platform/files.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"
#include "view/helplines.h"
#include "import/dxfimage.h"

namespace {

// A file's permission bits; -1 when it is missing.
int mode_of(const std::string &path)
{
    // The mask drops the file type bits and keeps the nine permission bits.
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (int)(st.st_mode & 0777) : -1;
}

// Gives each test a fresh project whose folder is kept in proj, so files can be checked by path.
class UndoSections : public UndoTest {
protected:
    void SetUp() override { proj = undo_test_project("undosect"); }
};

}  // namespace

TEST_F(UndoSections, RenameFollowsTheListedSections)
{
    sectfix_addsection("NORTH", '0', undo_square);
    snprintf(multisect_list[0], 21, "north");
    multisect_count = 1;
    SECREC rec;
    ASSERT_TRUE(find_sect("FILE01", &rec, 0));
    // The rename is made by hand in the section record and in the list of chosen sections, because
    // the record on the undo list describes a change already done.
    snprintf(rec.name, sizeof rec.name, "SOUTH");
    s_put_rec(rec.index, &rec);
    snprintf(multisect_list[0], 21, "SOUTH");
    UNDO_RENAME r = {};
    snprintf(r.file, sizeof r.file, "FILE01");
    snprintf(r.before, sizeof r.before, "NORTH");
    snprintf(r.after, sizeof r.after, "SOUTH");
    unsigned char buf[UNDO_RENAME_SIZE];
    undo_rename_encode(&r, buf);
    ASSERT_EQ(addto_undo(24, buf, sizeof buf), 1);

    ASSERT_EQ(undo_cmd(), 1);
    ASSERT_TRUE(find_sect("FILE01", &rec, 0));
    EXPECT_STREQ(rec.name, "NORTH");
    EXPECT_STREQ(multisect_list[0], "NORTH");
    // Reading the record again by its index checks that the old name was stored, and that a full
    // record came back.
    SECREC disk;
    ASSERT_EQ(s_get_rec(rec.index, &disk), SECREC_SIZE);
    EXPECT_STREQ(disk.name, "NORTH");
    ASSERT_EQ(redo_cmd(), 1);
    ASSERT_TRUE(find_sect("FILE01", &rec, 0));
    EXPECT_STREQ(rec.name, "SOUTH");
    EXPECT_STREQ(multisect_list[0], "SOUTH");
}

// Kind 34 takes sections away on redo and brings them back on undo; kind 36
// the other way round. Both go through the same snapshots.
TEST_F(UndoSections, ErasedAndAddedSectionsComeAndGoWithTheirFiles)
{
    sectfix_addsection("EAST", '0', undo_square);
    sectfix_addsection("WEST", '0', {{300, 300}, {400, 300}, {400, 400}});
    std::string with = sec();
    std::string east = shape("FILE01"), west = shape("FILE02");

    // Erase both, recorded as Erase Multiple Roof Sections.
    std::unique_ptr<UNDO_SECTS> r(new UNDO_SECTS());
    // Taken while both records still exist; undo brings the sections back from this copy.
    ASSERT_EQ(snap_secfile(r->sec_before), 1);
    const char *files[] = {"FILE01", "FILE02"}, *names[] = {"EAST", "WEST"};
    for (int i = 0; i < 2; i++) {
        // snap_shpfile takes no section name and copies the current section's file, so each one is
        // entered first.
        sectfix_enter(files[i]);
        ASSERT_EQ(snap_shpfile(r->shp[i]), 1);
        snprintf(r->files[i], UNDO_FILELEN, "%s", files[i]);
        snprintf(r->names[i], UNDO_FILELEN, "%s", names[i]);
    }
    r->n = 2;
    r->what = 1;
    // The root is entered before the deletions, so neither section is current while its file goes.
    sectfix_enter("FILE00");
    for (const char *f : files) {
        s_del_rec(f);
        unlink((proj + "/" + f + ".R80").c_str());
    }
    // Must follow the deletions, since redo puts this copy in place.
    ASSERT_EQ(snap_secfile(r->sec_after), 1);
    std::string without = sec();
    std::vector<unsigned char> buf(UNDO_SECTS_SIZE);
    undo_sects_encode(r.get(), buf.data());
    ASSERT_EQ(addto_undo(34, buf.data(), (int)buf.size()), 1);

    // WEST is on the list of chosen sections, so the redo below has a name to drop and the count
    // must fall from 1 to 0.
    snprintf(multisect_list[0], 21, "WEST");
    multisect_count = 1;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), east);
    EXPECT_EQ(shape("FILE02"), west);
    // Made again with the one mode of every project file.
    EXPECT_EQ(mode_of(proj + "/FILE00.S80"), 0600);
    EXPECT_EQ(mode_of(proj + "/FILE01.R80"), 0600);
    EXPECT_EQ(mode_of(proj + "/FILE02.R80"), 0600);
    // The section file is compared through undo_unflagged on both sides, while the shape files
    // above must match byte for byte.
    EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(with));
    SECREC rec;
    EXPECT_TRUE(find_sect("FILE02", &rec, 0));
    // Redo while one of them is current: the root becomes current.
    sectfix_enter("FILE02");
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_FALSE(pl_file_exists(proj + "/FILE01.R80"));
    EXPECT_FALSE(pl_file_exists(proj + "/FILE02.R80"));
    EXPECT_FALSE(find_sect("FILE02", &rec, 0));
    EXPECT_EQ(multisect_count, 0);
    EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(without));

    // The same sections as added ones: undo takes them away, redo returns them.
    UNDO_SECTS added = *r;
    // For added sections the state without them is the earlier one, so the two section file
    // snapshots trade places. The shape snapshots stay as they are, because the sections exist on
    // one side of the step.
    std::swap_ranges(added.sec_before, added.sec_before + UNDO_NAMELEN, added.sec_after);
    std::vector<unsigned char> buf36(UNDO_SECTS_SIZE);
    undo_sects_encode(&added, buf36.data());
    ASSERT_EQ(addto_undo(36, buf36.data(), (int)buf36.size()), 1);
    // The erase was just redone, so the shape files are already absent here and undo must succeed
    // all the same.
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_FALSE(pl_file_exists(proj + "/FILE01.R80"));
    EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(without));
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), east);
    EXPECT_EQ(mode_of(proj + "/FILE01.R80"), 0600);
    EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(with));
}

TEST_F(UndoSections, HelpLinesSnapshotHoldsCountAndLinesInListOrder)
{
    // The node made second is the head, so the list runs 5, then 4.
    HLPNODE *b = new HLPNODE{4, {1.0, 2.0}, {3.0, 4.0}, nullptr};
    HLPNODE *a = new HLPNODE{5, {10.5, 0.0}, {15000.0, 7.25}, b};
    helpline_list = a;
    char name[UNDO_NAMELEN];
    ASSERT_EQ(snap_helplines(name), 1);
    // rfind with position 0 matches just at the start, so this tests the prefix.
    EXPECT_EQ(std::string(name).rfind("HLP", 0), 0u);
    std::string bytes = read_file_bytes(std::string(undo_dir) + "/" + name);
    // A four-byte count, then 36 bytes a line: a four-byte id and four doubles. Two lines make 76
    // bytes.
    ASSERT_EQ(bytes.size(), 4u + 2 * 36);
    // The length is given because the text holds zero bytes, which would otherwise end it early.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x02\0\0\0\x05\0\0\0", 8));
    // 10.5 as a little-endian double, then the second line's id.
    EXPECT_EQ(bytes.substr(8, 8), std::string("\0\0\0\0\0\0\x25\x40", 8));
    // The second line starts at 4 + 36 = 40.
    EXPECT_EQ(bytes.substr(40, 4), std::string("\x04\0\0\0", 4));

    // With the list emptied first, the lines checked below can come from nowhere but the snapshot.
    free_helplines();
    ASSERT_EQ(undoredo_helplinesfile(name, "", 1), 1);
    ASSERT_TRUE(helpline_list);
    EXPECT_EQ(helpline_list->id, 5);
    EXPECT_EQ(helpline_list->p2.x, 15000.0);
    // The second node and the null after it show that order and length survive the round trip.
    ASSERT_TRUE(helpline_list->next);
    EXPECT_EQ(helpline_list->next->p1.y, 2.0);
    EXPECT_EQ(helpline_list->next->next, nullptr);
}
