// Section list, tree, current section and its stack, new sections.
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "modes/giline.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// Checks how sections are listed, linked into a tree, entered and left, against both copies of the
// list: the one s_get_rec serves from memory and the bytes of FILE00.S80. Each test starts a new
// project, whose root is record 0; create_section appends a record and makes the new section
// current. Records are joined by next and child indexes, with -1 for no link. The current section,
// its open file shp_fd and the stack are globals, so the order of enter_sect and leave_sect calls
// matters.
SECREC get(int i)
{
    SECREC r;
    memset(&r, 0, sizeof r);
    EXPECT_EQ(s_get_rec(i, &r), SECREC_SIZE) << i;
    return r;
}

// Decodes record i from the list file itself, which proves that a change reached the disk and not
// just the list in memory.
SECREC disk(const std::string &pdir, int i)
{
    std::string b = read_file_bytes(pdir + "/FILE00.S80");
    SECREC r;
    memset(&r, 0, sizeof r);
    EXPECT_GE(b.size(), (size_t)(i + 1) * SECREC_SIZE);
    // EXPECT_GE does not stop the function, so the size is tested again; record 2 needs 3 *
    // SECREC_SIZE bytes, and a shorter file would be read past its end.
    if (b.size() >= (size_t)(i + 1) * SECREC_SIZE) secrec_decode((const unsigned char *)b.data() + i * SECREC_SIZE, &r);
    return r;
}

bool exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

}  // namespace

TEST(Section, NewProjectHoldsTheRootOnly)
{
    std::string pdir = store_newproject("sec-new");
    EXPECT_EQ(read_file_bytes(pdir + "/FILE00.S80").size(), (size_t)SECREC_SIZE);
    SECREC r = disk(pdir, 0);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.infindex, 0);
    EXPECT_EQ(r.next, -1);
    EXPECT_EQ(r.child, -1);
    EXPECT_EQ(r.xmin, -1.0);
    EXPECT_EQ(r.kind, '0');
    EXPECT_EQ(r.flags, 0x40);
    EXPECT_STREQ(r.name, "PROJECT");
    EXPECT_STREQ(r.file, "FILE00");
    SECREC first;
    EXPECT_EQ(s_first_rec(&first), 1);
    // The walkers answer differently: s_first_rec gives 1, s_next_rec 0 for a record found,
    // s_next_sibling SECREC_SIZE. Only -1 marks the end of a walk.
    EXPECT_EQ(s_next_rec(&first), -1);
    EXPECT_EQ(store_messages(), "");
}

TEST(Section, CreateSectionStagesUnderTheRootWithItsOwnRecords)
{
    std::string pdir = store_newproject("sec-create");
    // Empty files are enough to take numbers 1 and 3, so the first section gets FILE02 and the
    // second FILE04.
    write_bytes(pdir + "/FILE01.R80", "");
    write_bytes(pdir + "/FILE03.R80", "");
    ASSERT_EQ(create_section("north", '0'), 1);
    EXPECT_STREQ(cur_sectname, "NORTH");
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(read_file_bytes(pdir + "/FILE02.R80").size(), (size_t)SHPHDR_SIZE);
    EXPECT_EQ(read_file_bytes(pdir + "/FILE00.I80").size(), 2u * INFREC_SIZE);
    SECREC root = disk(pdir, 0), s = disk(pdir, 1);
    EXPECT_EQ(root.next, 1);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.infindex, 1);
    EXPECT_EQ(s.flags, 0x40);
    EXPECT_STREQ(s.file, "FILE02");
    EXPECT_STREQ(s.name, "north");
    EXPECT_EQ(sect_stack_top, -1); // switched for good, nothing pushed

    // Kinds by letter; staged sections chain behind the root.
    ASSERT_EQ(create_section("V", '1'), 1);
    ASSERT_EQ(create_section("I", 'i'), 1);
    // The letter i is stored as '2', so the kind in the record need not equal the argument.
    EXPECT_EQ(get(2).kind, '1');
    EXPECT_EQ(get(3).kind, '2');
    EXPECT_STREQ(get(2).file, "FILE04");
    EXPECT_EQ(disk(pdir, 1).next, 2);
    EXPECT_EQ(disk(pdir, 2).next, 3);
    EXPECT_EQ(store_messages(), "");
}

TEST(Section, FileNumbersComeFromFilesAndLiveSections)
{
    std::string pdir = store_newproject("sec-names");
    for (int n = 1; n <= 9; n++) write_bytes(pdir + "/FILE0" + std::to_string(n) + ".R80", "");
    write_bytes(pdir + "/file11.r80", "");   // case of the name does not matter
    write_bytes(pdir + "/FILE012.R80", "");  // 11 characters: number 12
    write_bytes(pdir + "/FILE5.R80", "");    // other lengths are ignored
    char name[32];
    ASSERT_TRUE(next_sectfile(name));
    EXPECT_STREQ(name, "FILE10");
    // A staged section whose file went missing still holds its number.
    ASSERT_EQ(create_section("A", '0'), 1);
    EXPECT_STREQ(cur_section, "FILE10");
    // Removing the file does not free the number, since the live record still names FILE10. The
    // search then passes 11 and 12, held by files, and gives 13.
    unlink((pdir + "/FILE10.R80").c_str());
    ASSERT_TRUE(next_sectfile(name));
    EXPECT_STREQ(name, "FILE13");
}

TEST(Section, NoFreeNumberCreatesNothing)
{
    std::string pdir = store_newproject("sec-full");
    for (int n = 1; n <= 499; n++) {
        char f[32];
        snprintf(f, sizeof f, n < 10 ? "/FILE0%d.R80" : "/FILE%d.R80", n);
        write_bytes(pdir + f, "");
    }
    EXPECT_EQ(create_section("LAST", '0'), 0);
    EXPECT_EQ(store_messages(), "ERROR(create_section): Did not create valid filename!\n");
    // A create that finds no name leaves no record in either list, so both still hold the root
    // alone.
    EXPECT_EQ(sec_count(), 1);
    EXPECT_EQ(inf_count(), 1);
    EXPECT_FALSE(exists(pdir + "/FILE1000.R80"));
}

TEST(Section, StackHoldsFiftyNames)
{
    store_newproject("sec-stack");
    char files[51][8];
    for (int i = 0; i < 51; i++) {
        ASSERT_EQ(create_section(("S" + std::to_string(i)).c_str(), '0'), 1);
        strcpy(files[i], cur_section);
    }
    // With 1 nothing is pushed, so the stack is empty when the loop starts. Fifty calls with 0
    // then push FILE00 and files[0] to files[48], which leaves files[49] current and no room for
    // another.
    enter_sect(1, "FILE00");
    for (int i = 0; i < 50; i++) ASSERT_EQ(enter_sect(0, files[i]), 1) << i;
    EXPECT_EQ(store_messages(), "");
    EXPECT_EQ(enter_sect(0, files[50]), 0);
    EXPECT_EQ(store_messages(), "ERROR(fd_push): No room on stack!\n");
    EXPECT_STREQ(cur_section, files[49]);
    EXPECT_GE(shp_fd, 0);
    for (int i = 48; i >= 0; i--) {
        leave_sect(0);
        EXPECT_STREQ(cur_section, files[i]);
    }
    leave_sect(0);
    EXPECT_STREQ(cur_section, "FILE00");
    store_clearmessages();
    leave_sect(0);
    EXPECT_EQ(store_messages(), "ERROR(fd_pop): Stack is empty!\n");
    // A pop from the empty stack closes the shape file but keeps the name, so cur_section alone
    // does not tell whether a file is open.
    EXPECT_EQ(shp_fd, -1);
    EXPECT_STREQ(cur_section, "FILE00");
}

TEST(Section, EnteringAnUnknownSectionFailsWithoutAFile)
{
    std::string pdir = store_newproject("sec-unknown");
    EXPECT_EQ(enter_sect(0, "FILE42"), 0);
    EXPECT_EQ(store_messages(), "ERROR(find_sect): Section FILE42 does not exist.\n");
    EXPECT_FALSE(exists(pdir + "/FILE42.R80"));
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_EQ(sect_stack_top, -1);
    EXPECT_GE(shp_fd, 0);
}

TEST(Section, FileNamesFromTheFilesStayInTheProjectFolder)
{
    std::string pdir = store_newproject("sec-path");
    SECREC r;
    ASSERT_EQ(create_section("A", '0'), 1);
    s_get_rec(1, &r);
    strcpy(r.file, "../../EVIL");
    // The record now carries the name passed to enter_sect, so the lookup succeeds and the call
    // returns 1. The refusal comes from open_storefile and shows only in shp_fd and the message,
    // so a caller that needs the file has to check shp_fd too.
    s_put_rec(1, &r);
    store_clearmessages();
    EXPECT_EQ(enter_sect(1, "../../EVIL"), 1);
    EXPECT_EQ(shp_fd, -1);
    EXPECT_EQ(store_messages(), "ERROR(open_storefile): Bad file name ../../EVIL.\n");
    EXPECT_FALSE(exists(pdir + "/../../EVIL.R80"));
    EXPECT_EQ(open_storefile("a/b", 5, 1), -1);
}

TEST(Section, LookupsIgnoreCaseAndSkipDeletedRecords)
{
    store_newproject("sec-lookup");
    create_section("Alpha", '0');
    create_section("Beta", '0');
    SECREC r;
    EXPECT_EQ(find_sect("file02", &r, 1), 1);
    EXPECT_STREQ(r.name, "Beta");
    EXPECT_EQ(ret_sect("ALPHA", &r), 1);
    EXPECT_STREQ(r.file, "FILE01");
    ASSERT_EQ(s_del_rec("FILE01"), 1);
    // With 0 as the last argument a miss adds no message.
    EXPECT_EQ(find_sect("FILE01", &r, 0), 0);
    EXPECT_EQ(store_messages(), "");
    EXPECT_EQ(ret_sect("alpha", &r), 0);
    EXPECT_EQ(store_messages(), "ERROR(ret_sect): Section alpha does not exist.\n");
    // A deleted record keeps its place and can still be read by index, so links in other records
    // stay valid. Index 3 is the first past root, Alpha and Beta.
    EXPECT_EQ(s_get_rec(1, &r), SECREC_SIZE);
    EXPECT_EQ(r.flags & SEC_DELETED, SEC_DELETED);
    EXPECT_EQ(s_get_rec(3, &r), -1);
    EXPECT_EQ(s_get_rec(-1, &r), -1);
    // Walks pass over the deleted record.
    s_first_rec(&r);
    EXPECT_EQ(s_next_rec(&r), 0);
    EXPECT_STREQ(r.name, "Beta");
    SECREC root = get(0);
    EXPECT_EQ(s_next_sibling(&root), SECREC_SIZE);
    EXPECT_STREQ(root.name, "Beta");
    EXPECT_EQ(s_next_sibling(&root), -1);
    EXPECT_STREQ(root.name, "Beta");
}

TEST(Section, PlaceSectBuildsTheTree)
{
    std::string pdir = store_newproject("sec-place");
    create_section("FIRST", '1');   // entered as a void
    create_section("SECOND", '0');
    create_section("THIRD", '0');
    create_section("HOLE", '1');
    // Committed outlines leave the staging chain (as the editing commands do).
    SECREC root = get(0);
    // The staging chain uses the same next links as placed siblings. It is cut here, so the links
    // found below were made by place_sect.
    root.next = -1;
    s_put_rec(0, &root);
    for (int i = 1; i <= 4; i++) {
        SECREC s = get(i);
        s.next = -1;
        s_put_rec(i, &s);
    }
    SECREC s = get(1);
    ASSERT_EQ(place_sect(&s), 1);
    EXPECT_EQ(get(1).kind, '0');   // the first section is always regular
    EXPECT_EQ(disk(pdir, 0).child, 1);
    s = get(2);
    place_sect(&s);
    s = get(3);
    place_sect(&s);
    EXPECT_EQ(disk(pdir, 1).next, 2);
    EXPECT_EQ(disk(pdir, 2).next, 3);
    s = get(4);
    place_sect(&s, "FIRST");  // a void: under the enclosing section the caller names
    EXPECT_EQ(disk(pdir, 1).child, 4);
    EXPECT_EQ(disk(pdir, 3).next, -1);
    EXPECT_EQ(get(4).kind, '1');
    SECREC parent;
    // The result is the record whose next or child link leads to the given one, which need not be
    // the enclosing section: 2 is reached from its sibling 1, and 1 from the root. Nothing leads
    // to the root, hence -1.
    EXPECT_EQ(s_find_parent(2, &parent), 1);
    EXPECT_EQ(parent.index, 1);
    EXPECT_EQ(s_find_parent(1, &parent), 0);
    EXPECT_EQ(parent.index, 0);
    EXPECT_EQ(s_find_parent(0, &parent), -1);
    SECREC c = get(0);
    ASSERT_EQ(s_first_child(&c), SECREC_SIZE);
    EXPECT_STREQ(c.name, "FIRST");
}

TEST(Section, ChangedFlagOfTheCurrentSection)
{
    std::string pdir = store_newproject("sec-changed");
    create_section("A", '0');
    // create_section made A current, so the bit cleared and then set is that of record 1.
    mark_sect_changed(0);
    EXPECT_EQ(disk(pdir, 1).flags, 0);
    mark_sect_changed(1);
    EXPECT_EQ(disk(pdir, 1).flags, 0x40);
}

TEST(Section, ParentOfAVoidIsMarkedChanged)
{
    std::string pdir = store_newproject("sec-parent");
    create_section("A", '0');
    create_section("B", '0');
    create_section("V", '1');
    // Tree: root -> A, B; B -> V.
    SECREC root = get(0), a = get(1), b = get(2), v = get(3);
    root.next = -1;
    root.child = 1;
    a.next = 2;
    b.next = -1;
    b.child = 3;
    // The root is left out and keeps the 0x40 it was created with, the value the last check
    // expects.
    a.flags = b.flags = v.flags = 0;
    s_put_rec(0, &root);
    s_put_rec(1, &a);
    s_put_rec(2, &b);
    s_put_rec(3, &v);
    mark_parent_changed();  // current is V
    EXPECT_EQ(disk(pdir, 2).flags, 0x40);
    EXPECT_EQ(disk(pdir, 1).flags, 0);
    enter_sect(1, "FILE02");
    // The local copy still has child 3 and next -1, so writing it back clears the flag without
    // undoing the tree.
    b.flags = 0;
    s_put_rec(2, &b);
    mark_parent_changed();  // a regular section marks nothing
    EXPECT_EQ(disk(pdir, 2).flags, 0);
    EXPECT_EQ(disk(pdir, 0).flags, 0x40);
}

TEST(Section, ReopenCurrentSection)
{
    store_newproject("sec-reopen");
    create_section("A", '0');
    // Without an open project the argument comes back unchanged; with one, 1 says that FILE01 is
    // open again, and nothing is pushed.
    proj_open = 0;
    EXPECT_EQ(reopen_cursect(7), 7);
    proj_open = 1;
    EXPECT_EQ(reopen_cursect(7), 1);
    EXPECT_GE(shp_fd, 0);
    EXPECT_STREQ(cur_section, "FILE01");
    EXPECT_EQ(sect_stack_top, -1);
}

TEST(Section, FailedWritesSaySo)
{
    std::string pdir = store_newproject("sec-write");
    const std::string list = read_file_bytes(pdir + "/FILE00.S80");
    unlink((pdir + "/FILE00.S80").c_str());
    mkdir((pdir + "/FILE00.S80").c_str(), 0700); // cannot be opened for writing
    // Still readable, because the list is served from memory and not from the name that now
    // belongs to a folder.
    SECREC r = get(0);
    EXPECT_EQ(s_put_rec(0, &r), -1);
    EXPECT_EQ(store_messages(), "ERROR(s_put_rec): Could not open SEC file.\n");
    store_clearmessages();
    EXPECT_EQ(create_section("X", '0'), 0);
    EXPECT_NE(store_messages().find("Could not open SEC file."), std::string::npos);
    EXPECT_EQ(sec_count(), 1); // the failed append left nothing behind
    EXPECT_EQ(inf_count(), 1);
    rmdir((pdir + "/FILE00.S80").c_str());
    // The saved bytes go back so that the next attempt can open the file and fails at the write,
    // which has its own message.
    write_bytes(pdir + "/FILE00.S80", list);

    // A disk that takes no bytes.
    store_clearmessages();
    wf_refuse_all(ENOSPC);
    EXPECT_EQ(s_put_rec(0, &r), -1);
    wf_clear();
    EXPECT_EQ(store_messages(), "ERROR(s_put_rec): Could not write SEC file.\n");
    // A link under the file's name is never written through.
    unlink((pdir + "/FILE00.S80").c_str());
    // /dev/full can be opened but fails writes with ENOSPC, so following the link would give the
    // write message. The open message shows that the link itself was refused.
    ASSERT_EQ(symlink("/dev/full", (pdir + "/FILE00.S80").c_str()), 0);
    store_clearmessages();
    EXPECT_EQ(s_put_rec(0, &r), -1);
    EXPECT_EQ(store_messages(), "ERROR(s_put_rec): Could not open SEC file.\n");
}

TEST(Section, DamagedSectionListsLoadBoundedWithAMessage)
{
    std::string pdir = store_newproject("sec-damaged");
    create_section("A", '0');
    create_section("B", '0');
    store_close();
    std::string good = read_file_bytes(pdir + "/FILE00.S80");
    ASSERT_EQ(good.size(), 3u * SECREC_SIZE);

    // Replaces the list file and reads it in. The descriptor from s_open has to be closed here. A
    // damaged list still returns 1; the damage shows only in the message.
    auto load = [&](const std::string &bytes) {
        write_bytes(pdir + "/FILE00.S80", bytes);
        store_clearmessages();
        int fd = s_open();
        EXPECT_GE(fd, 0);
        int r = readin_sec(fd);
        close(fd);
        return r;
    };
    // Takes its string by value, so good stays intact, and stores v low byte first: 999 is 0x03E7
    // and goes in as E7 03. The offsets used below are 0 for a record's own index, 4 for next and
    // 6 for child.
    auto patch16 = [](std::string b, int off, int16_t v) {
        b[off] = (char)(v & 0xFF);
        b[off + 1] = (char)((uint16_t)v >> 8);
        return b;
    };

    // A torn last record.
    EXPECT_EQ(load(good.substr(0, 2 * SECREC_SIZE + 40)), 1);
    EXPECT_EQ(store_messages(), "ERROR(readin_sec): SEC file is damaged.\n");
    EXPECT_EQ(sec_count(), 2);

    // A sibling loop: B.next = A.
    EXPECT_EQ(load(patch16(good, 2 * SECREC_SIZE + 4, 1)), 1);
    EXPECT_EQ(store_messages(), "ERROR(readin_sec): SEC file is damaged.\n");
    SECREC r = get(0);
    // The limit of 10 ends the loop even if the cycle were still there. Root to A to B is two
    // steps, so the link from B back to A was cut.
    int n = 0;
    while (s_next_sibling(&r) != -1 && n < 10) n++;
    EXPECT_EQ(n, 2);

    // Links and own indexes outside the file.
    std::string bad = patch16(good, SECREC_SIZE + 6, 999);
    bad = patch16(bad, 2 * SECREC_SIZE + 0, -7);
    EXPECT_EQ(load(bad), 1);
    EXPECT_EQ(store_messages(), "ERROR(readin_sec): SEC file is damaged.\n");
    // In memory the child link 999 becomes -1 and the own index -7 becomes the position, 2.
    EXPECT_EQ(get(1).child, -1);
    EXPECT_EQ(get(2).index, 2);
    // Nothing was written back.
    EXPECT_EQ(read_file_bytes(pdir + "/FILE00.S80"), bad);

    // A sound file loads without a message.
    EXPECT_EQ(load(good), 1);
    EXPECT_EQ(store_messages(), "");
    EXPECT_EQ(sec_count(), 3);
}

TEST(Section, NamedIsTheNameAsStoredCaseAside)
{
    store_newproject("sec-named");
    ASSERT_EQ(create_section(" ROOF A", '0'), 1);
    // The leading blank counts for sec_named, so ROOF A does not match, while sec_name_taken
    // passes over it and reports a clash.
    EXPECT_EQ(sec_named(" roof a"), 1);
    EXPECT_EQ(sec_named("ROOF A"), 0);
    EXPECT_EQ(sec_name_taken("ROOF A"), 1);
}
