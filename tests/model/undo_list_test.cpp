// The undo list, its snapshot files, Undo and Redo of an added section, and
// what a failed snapshot or restore leaves behind.
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "model/multisect.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/files.h"
#include "platform/testdrv.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"
#include "import/dxfimage.h"

namespace {

// Lists the names in the undo folder in the order pl_list_dir gives them. The tests take each
// entry as one snapshot, so anything else written there would upset their counts.
std::vector<std::string> undo_files()
{
    std::vector<PL_DIRENT> ents;
    pl_list_dir(undo_dir, "*", &ents);
    std::vector<std::string> out;
    for (auto &e : ents) out.push_back(e.name);
    return out;
}

// Holds the process's file-size limit at n bytes while it lives.
struct SizeLimit {
    rlimit old;
    explicit SizeLimit(rlim_t n)
    {
        // Writing past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write fails with an error instead, and that failure is what the tests
        // need.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit r = old;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        r.rlim_cur = n;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~SizeLimit() { setrlimit(RLIMIT_FSIZE, &old); }
};

class Undo : public UndoTest {
protected:
    void SetUp() override { proj = undo_test_project("undo"); }
    // Records a change of section types (kind 30): the section file before
    // and after a rename done straight through the store.
    void record_change(int i)
    {
        UNDO_SECTYPE r = {};
        // The first snapshot has to come before s_put_rec and the second after it; otherwise both
        // would hold the same state and undo would have nothing to show.
        ASSERT_EQ(snap_secfile(r.sec_before), 1);
        SECREC root;
        s_get_rec(0, &root);
        snprintf(root.name, sizeof root.name, "STEP %d", i);
        s_put_rec(0, &root);
        ASSERT_EQ(snap_secfile(r.sec_after), 1);
        unsigned char buf[UNDO_SECTYPE_SIZE];
        undo_sectype_encode(&r, buf);
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_EQ(addto_undo(30, buf, sizeof buf), 1);
    }
    // What the Add Section command records.
    std::unique_ptr<UNDO_ADDROOF> add_section(const char *name)
    {
        std::unique_ptr<UNDO_ADDROOF> r(new UNDO_ADDROOF());
        EXPECT_EQ(snap_secfile(r->sec_before), 1);
        SECREC rec = sectfix_addsection(name, '0', undo_square);
        EXPECT_EQ(snap_secfile(r->sec_after), 1);
        // Taken once the section exists, because redo needs its shape file to bring back what undo
        // deletes.
        EXPECT_EQ(snap_shpfile(r->shp), 1);
        snprintf(r->file, sizeof r->file, "%s", rec.file);
        snprintf(r->parent, sizeof r->parent, "FILE00");
        snprintf(r->name, sizeof r->name, "%s", name);
        r->npnts = (int)undo_square.size();
        for (size_t i = 0; i < undo_square.size(); i++) r->pnts[i] = undo_square[i];
        std::vector<unsigned char> buf(UNDO_ADDROOF_SIZE);
        undo_addroof_encode(r.get(), buf.data());
        EXPECT_EQ(addto_undo(29, buf.data(), (int)buf.size()), 1);
        return r;
    }
};

TEST_F(Undo, KeepsTheTenNewestEntriesWithTheirFiles)
{
    record_change(0);
    std::vector<std::string> first = undo_files();
    ASSERT_EQ(first.size(), 2u);
    // Eleven changes in all, STEP 0 to STEP 10, at two files each. The oldest entry falls out with
    // its pair, which leaves 10 entries and 20 files.
    for (int i = 1; i <= 10; i++) record_change(i);
    EXPECT_EQ(undo_count, 10);
    std::vector<std::string> now = undo_files();
    EXPECT_EQ(now.size(), 20u);
    for (const std::string &f : first) EXPECT_FALSE(pl_file_exists(std::string(undo_dir) + "/" + f)) << f;

    std::string last = sec();
    td_msgbox_clear();
    // Entry i leads from STEP i-1 to STEP i. The oldest one kept is entry 1, so ten undos go from
    // STEP 10 back to STEP 0.
    for (int i = 0; i < 10; i++) EXPECT_EQ(undo_cmd(), 1);
    // Back to the state after the first change, which is no longer undoable.
    SECREC root;
    s_get_rec(0, &root);
    EXPECT_STREQ(root.name, "STEP 0");
    EXPECT_EQ(undo_cmd(), 0);
    EXPECT_EQ(sectfix_messages(), "Nothing to undo!\n");
    for (int i = 0; i < 10; i++) EXPECT_EQ(redo_cmd(), 1);
    EXPECT_EQ(redo_cmd(), 0);
    EXPECT_EQ(sec(), last);
    // The messages have not been cleared since the undos, so the earlier one still stands in
    // front.
    EXPECT_EQ(sectfix_messages(), "Nothing to undo!\nNothing to redo!\n");
    // Undo and redo neither add nor remove snapshots.
    EXPECT_EQ(undo_files(), now);
}

TEST_F(Undo, ANewChangeDropsTheUndoneEntriesAndTheirFiles)
{
    for (int i = 0; i < 3; i++) record_change(i);
    UNDOENTRY *second = undo_newest->older;
    // Takes the whole fixed-width name field at the start of the record, padding included, which
    // is why c_str() is used on it below. Both names are copied now because the new change drops
    // the entries that hold them.
    std::string gone_a(second->rec, second->rec + UNDO_NAMELEN);
    std::string gone_b((char *)undo_newest->rec);
    EXPECT_EQ(undo_cmd(), 1);
    EXPECT_EQ(undo_cmd(), 1);
    record_change(9);
    // Of three entries two were undone, leaving one; the new change makes two, with two files
    // each.
    EXPECT_EQ(undo_count, 2);
    EXPECT_EQ(undo_files().size(), 4u);
    EXPECT_FALSE(pl_file_exists(std::string(undo_dir) + "/" + gone_a.c_str()));
    EXPECT_FALSE(pl_file_exists(std::string(undo_dir) + "/" + gone_b));
    td_msgbox_clear();
    EXPECT_EQ(redo_cmd(), 0);
    EXPECT_EQ(sectfix_messages(), "Nothing to redo!\n");
}

TEST_F(Undo, UndoOfAnAddedSectionRemovesItAndRedoBringsItBack)
{
    std::string before = sec();
    std::unique_ptr<UNDO_ADDROOF> r = add_section("NORTH");
    ASSERT_STREQ(r->file, "FILE01");
    snprintf(multisect_list[0], 21, "OTHER");
    // Lower case on purpose: undo has to match the section name NORTH regardless of case, and then
    // close the gap so that LAST moves from index 2 to 1.
    snprintf(multisect_list[1], 21, "north");
    snprintf(multisect_list[2], 21, "LAST");
    multisect_count = 3;
    std::string after = sec();
    std::string shape = read_file_bytes(proj + "/FILE01.R80");
    ASSERT_FALSE(shape.empty());
    EXPECT_EQ(read_file_bytes(std::string(undo_dir) + "/" + r->shp), shape);

    td_msgbox_clear();
    // The second round shows that undo and redo can be repeated from the same snapshots.
    for (int round = 0; round < 2; round++) {
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_FALSE(pl_file_exists(proj + "/FILE01.R80"));
        // Compared through undo_unflagged because undo marks the root SEC_CHANGED, so the raw
        // contents may differ from the earlier state.
        EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(before));
        SECREC rec;
        EXPECT_FALSE(find_sect("FILE01", &rec, 0));
        // The new section was current: the root is now, and is marked.
        EXPECT_STREQ(cur_section, "FILE00");
        ASSERT_TRUE(find_sect("FILE00", &rec, 0));
        EXPECT_TRUE(rec.flags & SEC_CHANGED);
        EXPECT_EQ(multisect_count, 2);
        EXPECT_STREQ(multisect_list[1], "LAST");

        ASSERT_EQ(redo_cmd(), 1);
        EXPECT_EQ(read_file_bytes(proj + "/FILE01.R80"), shape);
        EXPECT_EQ(undo_unflagged(sec()), undo_unflagged(after));
        ASSERT_TRUE(find_sect("FILE01", &rec, 0));
        EXPECT_TRUE(rec.flags & SEC_CHANGED);
    }
    EXPECT_EQ(sectfix_messages(), "");
}

TEST_F(Undo, AFailedSnapshotLeavesNoFileAndNoEntry)
{
    sectfix_addsection("BIG", '0', undo_square);
    td_msgbox_clear();
    // Starts non-empty so that the check below proves the failed snapshot cleared it.
    char name[UNDO_NAMELEN] = "untouched";
    {
        // The shape file is 512 + 4 * 232 bytes: the copy comes out short.
        SizeLimit limit(700);
        EXPECT_EQ(snap_shpfile(name), 0);
    }
    EXPECT_STREQ(name, "");
    EXPECT_EQ(sectfix_messages(), "ERROR(snap_shpfile): Could not copy FILE01.R80 to the undo folder (file too large).\n");
    EXPECT_TRUE(undo_files().empty());
    // The shape file is open again after the snapshot.
    SHPREC first;
    EXPECT_NE(f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &first), -1);

    // A recorder that goes on regardless gets no entry.
    UNDOSHP s = {};
    snprintf(s.file, sizeof s.file, "FILE01");
    // This snapshot succeeds, but the rest of the record stays zero. addto_undo must refuse it and
    // also delete this file, as the empty folder below shows.
    ASSERT_EQ(snap_shpfile(s.before), 1);
    unsigned char buf[UNDOSHP_SIZE];
    undoshp_encode(&s, buf);
    EXPECT_EQ(addto_undo(6, buf, sizeof buf), 0);
    EXPECT_EQ(undo_count, 0);
    EXPECT_TRUE(undo_files().empty());

    // No undo folder at all.
    remove_undodir();
    td_msgbox_clear();
    EXPECT_EQ(snap_secfile(name), 0);
    EXPECT_EQ(sectfix_messages(), "ERROR(snap_secfile): Could not make a snapshot file in the undo folder.\n");
}

TEST_F(Undo, AFailedRestoreLeavesTheProjectFilesAsTheyWere)
{
    std::unique_ptr<UNDO_ADDROOF> r = add_section("NORTH");
    std::string after = sec();
    std::string shape = read_file_bytes(proj + "/FILE01.R80");

    // The section file's snapshot is gone: nothing is touched.
    unlink((std::string(undo_dir) + "/" + r->sec_before).c_str());
    td_msgbox_clear();
    // The section file is checked before the shape file is removed, so FILE01.R80 and its section
    // record both survive.
    undo_cmd();
    EXPECT_EQ(sectfix_messages(),
              "ERROR(undoredo_secfile): The snapshot of FILE00.S80 is missing; FILE00.S80 was not changed.\n");
    EXPECT_EQ(sec(), after);
    EXPECT_EQ(read_file_bytes(proj + "/FILE01.R80"), shape);
    SECREC rec;
    EXPECT_TRUE(find_sect("FILE01", &rec, 0));

    // A write that cannot complete leaves the old file whole.
    record_change(1);
    std::string changed = sec();
    td_msgbox_clear();
    {
        SizeLimit limit(100);
        EXPECT_EQ(undoredo_secfile((char *)undo_newest->rec, "", 1), 0);
    }
    EXPECT_EQ(sec(), changed);
    // rfind with position 0 tests for a prefix; the reason in the parentheses is left open.
    EXPECT_EQ(sectfix_messages().rfind("ERROR(undoredo_secfile): Could not restore FILE00.S80 (", 0), 0u);
    std::vector<PL_DIRENT> ents;
    pl_list_dir(proj, "*", &ents);
    // The trailing dot lets FILE00.S80 itself pass and catches a partly written copy left under a
    // longer name.
    for (auto &e : ents) EXPECT_EQ(e.name.find("FILE00.S80."), std::string::npos) << e.name;
}

TEST_F(Undo, SwitchedOffNothingIsRecordedAndTheCommandsSaySo)
{
    undo_enabled = 0;
    char name[UNDO_NAMELEN] = "kept";
    EXPECT_EQ(snap_secfile(name), 0);
    EXPECT_EQ(snap_shpfile(name), 0);
    EXPECT_EQ(snap_dimenfile(name), 0);
    EXPECT_EQ(snap_helplines(name), 0);
    // Unlike a snapshot that fails, one that is switched off leaves the caller's name alone.
    EXPECT_STREQ(name, "kept");
    EXPECT_EQ(addto_undo(24, "x", 1), 0);
    EXPECT_EQ(undo_count, 0);
    td_msgbox_clear();
    EXPECT_EQ(undo_cmd(), 0);
    EXPECT_EQ(redo_cmd(), 0);
    EXPECT_EQ(sectfix_messages(), "Undo is currently disabled.\nRedo is currently disabled.\n");
    EXPECT_TRUE(undo_files().empty());

    // Switched on again: a fresh empty folder.
    undo_enabled = 1;
    // Removing the folder first makes sure that init_undodir is what creates it.
    remove_undodir();
    EXPECT_FALSE(pl_folder_exists(undo_dir));
    EXPECT_EQ(init_undodir(), 1);
    EXPECT_TRUE(pl_folder_exists(undo_dir));
}

}  // namespace
