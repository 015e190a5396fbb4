// What the store asks of the disk: one read per file opened, writes that
// reach the file at once (or, held in a change, together as the hold
// ends), one sync per changed file when a command commits (one for the
// filesystem when many changed there),
// and files that survive the program being killed between two appends.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/files.h"
#include "services/runstate.h"
#include "tests/support/records_testutil.h"
#include "tests/support/testenv.h"

namespace {

// Low-level calls per file name, by kind.
std::map<std::string, int> io[3];

void count_io(int op, int fd)
{
    const char *path = rec_path(fd);
    const char *base = strrchr(path, '/');
    io[op][base ? base + 1 : path]++;
}

struct Counting {
    Counting()
    {
        for (auto &m : io) m.clear();
        store_io_hook = count_io;
    }
    ~Counting() { store_io_hook = nullptr; }
};

typedef std::map<std::string, int> COUNTS;

// A project with sections A (FILE01) and B (FILE02), each with a point,
// synced, with the root current.
std::string two_sections(const char *tag)
{
    std::string pdir = store_newproject(tag);
    for (const char *name : {"A", "B"}) {
        EXPECT_EQ(create_section(name, '0'), 1);
        addto_shplist(SHP_OUTLINE, 10, 10, -1, -1);
        addto_shplist(SHP_AREAS, 20, 20, -1, -1);
    }
    enter_sect(1, "FILE00");
    store_sync_changed();
    cur_area = cur_cricket = -1;
    return pdir;
}

// x values of a list in link order, read from the file on disk.
std::vector<double> disk_list(const std::string &pdir, const char *file, int list)
{
    std::string b = read_file_bytes(pdir + "/" + file);
    std::vector<double> xs;
    if (b.size() < SHPHDR_SIZE) return xs;
    SHPHDR h;
    shphdr_decode((const unsigned char *)b.data(), &h);
    for (int i = h.head[list]; i != -1 && xs.size() < 1000;) {
        size_t off = SHPHDR_SIZE + (size_t)i * SHPREC_SIZE;
        if (off + SHPREC_SIZE > b.size()) break;
        SHPREC r;
        shprec_decode((const unsigned char *)b.data() + off, &r);
        xs.push_back(r.x);
        i = r.next;
    }
    return xs;
}

// Descriptors of this process open on a file of the project folder by that
// name; a file replaced or removed since it was opened is counted apart.
int open_on(const std::string &pdir, const std::string &name, bool gone = false)
{
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (struct dirent *e = readdir(d)) {
        char link[300], target[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%s", e->d_name);
        ssize_t len = readlink(link, target, sizeof target - 1);
        if (len <= 0) continue;
        target[len] = '\0';
        std::string want = pdir + "/" + name + (gone ? " (deleted)" : "");
        if (want == target) n++;
    }
    closedir(d);
    return n;
}

}  // namespace

// While a command holds the writes, the section and information lists are
// each written through one descriptor; a reload lets go of it, so that a
// list replaced under its name is never written through the old file.
TEST(StoreIo, HeldListsAreWrittenThroughOneDescriptorTillReloaded)
{
    std::string pdir = two_sections("io-held");
    SECREC rec;
    ASSERT_EQ(find_sect("FILE01", &rec, 0), 1);
    INFREC inf;
    ASSERT_EQ(i_get_rec(rec.infindex, &inf), INFREC_SIZE);
    ASSERT_EQ(s_put_rec(rec.index, &rec), SECREC_SIZE);
    EXPECT_EQ(open_on(pdir, "FILE00.S80"), 0);
    store_hold_writes(1);
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(s_put_rec(rec.index, &rec), SECREC_SIZE);
        ASSERT_EQ(i_put_rec(rec.infindex, &inf), INFREC_SIZE);
    }
    EXPECT_EQ(open_on(pdir, "FILE00.S80"), 1);
    EXPECT_EQ(open_on(pdir, "FILE00.I80"), 1);
    // Replaced whole under its name, then read again.
    std::string was = read_file_bytes(pdir + "/FILE00.S80");
    ASSERT_EQ(pl_replace_file(pdir + "/FILE00.S80", was.data(), was.size()), 1);
    commit_reload_lists();
    EXPECT_EQ(open_on(pdir, "FILE00.S80", true), 0);
    ASSERT_EQ(find_sect("FILE01", &rec, 0), 1);
    rec.xmin = 123;
    ASSERT_EQ(s_put_rec(rec.index, &rec), SECREC_SIZE);
    std::string now = read_file_bytes(pdir + "/FILE00.S80");
    ASSERT_GE(now.size(), (size_t)(rec.index + 1) * SECREC_SIZE);
    SECREC ondisk;
    secrec_decode((const unsigned char *)now.data() + (size_t)rec.index * SECREC_SIZE, &ondisk);
    EXPECT_EQ(ondisk.xmin, 123);
    EXPECT_EQ(store_hold_writes(0), 1);
    EXPECT_EQ(open_on(pdir, "FILE00.S80"), 0);
    EXPECT_EQ(open_on(pdir, "FILE00.I80"), 0);
    EXPECT_EQ(store_messages(), "");
}

TEST(StoreIo, EnteringASectionReadsItsFileOnceAndTheWayBackNothing)
{
    two_sections("io-enter");
    Counting c;
    ASSERT_EQ(enter_sect(1, "FILE01"), 1);
    EXPECT_EQ(io[STORE_IO_READ], (COUNTS{{"FILE01.R80", 1}}));
    // Walking the lists and reading the header come from memory.
    SHPREC r;
    EXPECT_NE(f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &r), -1);
    EXPECT_EQ(shp_listempty(SHP_AREAS), 0);
    double view[2];
    EXPECT_EQ(f_get_view(0, view), 1);
    // A visit to B and back reads B once and A not again.
    ASSERT_EQ(enter_sect(0, "FILE02"), 1);
    EXPECT_EQ(shp_listempty(SHP_AREAS), 0);
    leave_sect(0);
    EXPECT_STREQ(cur_section, "FILE01");
    EXPECT_EQ(shp_listempty(SHP_AREAS), 0);
    EXPECT_EQ(io[STORE_IO_READ], (COUNTS{{"FILE01.R80", 1}, {"FILE02.R80", 1}}));
    EXPECT_TRUE(io[STORE_IO_WRITE].empty());
    EXPECT_TRUE(io[STORE_IO_SYNC].empty());
    EXPECT_EQ(store_messages(), "");
}

// The same file entered again inside a visit: what the inner visit writes
// is what the outer one sees when it takes its file back.
TEST(StoreIo, AFileWrittenWhileSetAsideIsReadAgainOnTheWayBack)
{
    std::string pdir = two_sections("io-again");
    ASSERT_EQ(enter_sect(1, "FILE01"), 1);
    ASSERT_EQ(enter_sect(0, "FILE01"), 1);
    addto_shplist(SHP_AREAS, 30, 30, shp_lastrec(SHP_AREAS), -1);
    leave_sect(0);
    EXPECT_EQ(shp_count, 3);
    addto_shplist(SHP_AREAS, 40, 40, shp_lastrec(SHP_AREAS), -1);
    EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_AREAS), (std::vector<double>{20, 30, 40}));
    EXPECT_EQ(store_messages(), "");
}

TEST(StoreIo, ACommandSyncsEachChangedFileOnce)
{
    struct Case {
        const char *what;
        bool leave_first; // the section is left before the command commits
    } cases[] = {{"synced while open", false}, {"synced after it was closed", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::string pdir = two_sections(k.leave_first ? "io-sync-closed" : "io-sync-open");
        ASSERT_EQ(enter_sect(1, "FILE01"), 1);
        Counting c;
        for (int i = 0; i < 100; i++) addto_shplist(SHP_OUTLINE, 100 + i, 50 + i % 7, shp_lastrec(SHP_OUTLINE), -1);
        // Every write is in the file at once; nothing is synced yet.
        EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_OUTLINE).size(), 101u);
        EXPECT_GT(io[STORE_IO_WRITE]["FILE01.R80"], 100);
        EXPECT_TRUE(io[STORE_IO_SYNC].empty());
        // The outline's box grew point by point, without walking it.
        EXPECT_TRUE(io[STORE_IO_READ].empty());
        SECREC rec;
        ASSERT_EQ(find_sect("FILE01", &rec, 0), 1);
        EXPECT_EQ(rec.xmin, 10);
        EXPECT_EQ(rec.xmax, 199);
        EXPECT_EQ(rec.ymax, 56);
        if (k.leave_first) enter_sect(1, "FILE00");
        EXPECT_EQ(store_sync_changed(), 1);
        EXPECT_EQ(io[STORE_IO_SYNC], (COUNTS{{"FILE01.R80", 1}, {"FILE00.S80", 1}}));
        // A second commit has nothing left to sync.
        EXPECT_EQ(store_sync_changed(), 1);
        EXPECT_EQ(io[STORE_IO_SYNC].size(), 2u);
        EXPECT_EQ(store_messages(), "");
    }
}

// A section being created gets its shape file in one create, kept open and
// not read back; a file already lying under the name it is given is
// opened as it is, not emptied.
TEST(StoreIo, ANewSectionsShapeFileIsMadeOnceAndNotReadBack)
{
    std::string pdir = two_sections("io-create-once");
    std::string stray = read_file_bytes(pdir + "/FILE02.R80");
    ASSERT_EQ(rename((pdir + "/FILE02.R80").c_str(), (pdir + "/FILE07.R80").c_str()), 0);
    Counting c;
    ASSERT_EQ(create_section("NEW", '0', "FILE03"), 1);
    EXPECT_STREQ(cur_section, "FILE03");
    EXPECT_EQ(io[STORE_IO_READ].count("FILE03.R80"), 0u);
    EXPECT_EQ(io[STORE_IO_WRITE]["FILE03.R80"], 1);  // the header
    addto_shplist(SHP_OUTLINE, 5, 5, -1, -1);
    EXPECT_EQ(disk_list(pdir, "FILE03.R80", SHP_OUTLINE), (std::vector<double>{5}));
    ASSERT_EQ(create_section("OLD", '0', "FILE07"), 1);
    EXPECT_EQ(read_file_bytes(pdir + "/FILE07.R80"), stray);
    EXPECT_EQ(f_ret_head(SHP_OUTLINE), 0);
    EXPECT_EQ(store_messages(), "");
}

// While a change holds the store's writes, a section's new shape file is
// written once, whole, as it is closed, and the records the section and
// information lists take reach their files as the hold ends, neighbours
// in one write: the same bytes as when every write goes through at once.
// Without a change running nothing is held back.
TEST(StoreIo, WritesHeldInAChangeReachTheFilesOnceWhole)
{
    const char *lists[] = {"FILE00.S80", "FILE00.I80"};
    std::map<std::string, std::string> made[3];
    for (int held = 0; held < 3; held++) {
        SCOPED_TRACE(held);  // 0 not held, 1 held in a change, 2 held without one
        std::string pdir = two_sections(("io-keepback" + std::to_string(held)).c_str());
        std::map<std::string, std::string> before;
        for (const char *l : lists) before[l] = read_file_bytes(pdir + "/" + l);
        COMMITFILE files[] = {
            {"FILE00.S80", COMMIT_WHOLE}, {"FILE00.I80", COMMIT_GROWS}, {"FILE03.R80", COMMIT_WHOLE}};
        if (held == 1) {
            ASSERT_EQ(commit_begin("Test", files, 3), 1);
        }
        if (held) store_hold_writes(1);
        Counting c;
        ASSERT_EQ(create_section("NEW", '0', "FILE03"), 1);
        for (int i = 0; i < 4; i++) addto_shplist(SHP_OUTLINE, 10 + i, 20 - i, shp_lastrec(SHP_OUTLINE), -1);
        EXPECT_EQ(io[STORE_IO_WRITE]["FILE03.R80"], held == 1 ? 0 : 13);
        int list_writes = io[STORE_IO_WRITE]["FILE00.S80"] + io[STORE_IO_WRITE]["FILE00.I80"];
        if (held == 1) {
            EXPECT_EQ(read_file_bytes(pdir + "/FILE03.R80"), "");
            for (const char *l : lists) EXPECT_EQ(read_file_bytes(pdir + "/" + l), before[l]) << l;
            EXPECT_EQ(list_writes, 0);
        } else {
            EXPECT_GT(list_writes, 2);  // one for every change of a record
        }
        if (held) store_hold_writes(0);
        EXPECT_EQ(io[STORE_IO_WRITE]["FILE03.R80"], held == 1 ? 1 : 13);
        if (held == 1) {
            // The new records at the ends, and the last sibling's link.
            EXPECT_EQ(io[STORE_IO_WRITE]["FILE00.S80"], 1);
            EXPECT_EQ(io[STORE_IO_WRITE]["FILE00.I80"], 1);
        }
        enter_sect(1, "FILE00");
        EXPECT_EQ(io[STORE_IO_WRITE]["FILE03.R80"], held == 1 ? 1 : 13);
        if (held == 1) {
            EXPECT_EQ(commit_end(), 1);
        }
        made[held] = {{"FILE03.R80", read_file_bytes(pdir + "/FILE03.R80")}};
        for (const char *l : lists) made[held][l] = read_file_bytes(pdir + "/" + l);
        EXPECT_EQ(store_messages(), "");
    }
    EXPECT_EQ(made[1], made[0]);
    EXPECT_EQ(made[2], made[0]);
}

// Each append writes the count with the record: closing the file, or
// setting it aside, has nothing left to write.
TEST(StoreIo, AFileClosedAfterAppendsIsNotWrittenAgain)
{
    std::string pdir = two_sections("io-close-clean");
    for (int park = 0; park < 2; park++) {
        SCOPED_TRACE(park ? "set aside" : "closed");
        ASSERT_EQ(enter_sect(1, "FILE01"), 1);
        addto_shplist(SHP_OUTLINE, 100 + park, 50, shp_lastrec(SHP_OUTLINE), -1);
        Counting c;
        if (park) {
            ASSERT_EQ(enter_sect(0, "FILE02"), 1);
            leave_sect(0);
        }
        enter_sect(1, "FILE00");
        EXPECT_TRUE(io[STORE_IO_WRITE].empty());
        EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_OUTLINE).size(), 2u + park);
    }
    EXPECT_EQ(store_messages(), "");
}

// A sync while writes are still held back writes them first: what is
// synced is what the store holds.
TEST(StoreIo, ASyncWritesWhatIsHeldBackFirst)
{
    std::string pdir = two_sections("io-sync-held");
    COMMITFILE files[] = {{"FILE00.S80", COMMIT_WHOLE}};
    ASSERT_EQ(commit_begin("Test", files, 1), 1);
    store_hold_writes(1);
    SECREC rec;
    ASSERT_EQ(s_get_rec(1, &rec), SECREC_SIZE);
    rec.xmax = 12345.0;
    ASSERT_EQ(s_put_rec(1, &rec), SECREC_SIZE);
    std::string held = read_file_bytes(pdir + "/FILE00.S80");
    EXPECT_EQ(store_sync_changed(), 1);
    std::string synced = read_file_bytes(pdir + "/FILE00.S80");
    EXPECT_NE(synced, held);
    SECREC on_disk;
    ASSERT_GE(synced.size(), 2u * SECREC_SIZE);
    secrec_decode((const unsigned char *)synced.data() + SECREC_SIZE, &on_disk);
    EXPECT_EQ(on_disk.xmax, 12345.0);
    store_hold_writes(0);
    EXPECT_EQ(commit_end(), 1);
    EXPECT_EQ(read_file_bytes(pdir + "/FILE00.S80"), synced);
    EXPECT_EQ(store_messages(), "");
}

// More changed files than the sync takes in one batch: each synced once
// by itself, never with the filesystem (which would wait for other
// programs' writes); one removed since passed over, and a second commit
// with nothing to do.
TEST(StoreIo, ManyChangedFilesAreEachSyncedOnceWithTheirFolder)
{
    std::string pdir = two_sections("io-sync-many");
    Counting c;
    for (int i = 0; i < 150; i++) {
        ASSERT_EQ(create_section(("S" + std::to_string(i)).c_str(), '0'), 1) << i;
        addto_shplist(SHP_OUTLINE, 10 + i, 10, -1, -1);
    }
    enter_sect(1, "FILE00");
    ASSERT_EQ(rec_remove((pdir + "/FILE77.R80").c_str()), 1);
    EXPECT_TRUE(io[STORE_IO_SYNC].empty());
    EXPECT_EQ(store_sync_changed(), 1);
    // 149 shape files and the two lists
    EXPECT_EQ(io[STORE_IO_SYNC].size(), 151u);
    for (auto &f : io[STORE_IO_SYNC]) EXPECT_EQ(f.second, 1) << f.first;
    EXPECT_EQ(io[STORE_IO_SYNC].count("FILE77.R80"), 0u);
    EXPECT_EQ(io[STORE_IO_SYNC].count("FILE00.S80"), 1u);
    EXPECT_EQ(store_sync_changed(), 1);
    EXPECT_EQ(io[STORE_IO_SYNC].size(), 151u);
    EXPECT_EQ(store_messages(), "");
}

// A changed file whose name became a link before the sync (to a file
// outside the project) is something else under the name: nothing of
// ours to sync, and the file the link leads to is not opened for it.
std::vector<ino_t> synced_inodes;
void note_synced_inode(int op, int fd)
{
    struct stat st;
    if (op == STORE_IO_SYNC && fstat(fd, &st) == 0) synced_inodes.push_back(st.st_ino);
}

TEST(StoreIo, AChangedFileSwappedForALinkIsNotSyncedThroughIt)
{
    std::string pdir = two_sections("io-sync-link");
    std::string outside = test_tempdir("io-sync-outside") + "/OTHER.R80";
    FILE *f = fopen(outside.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs("not ours", f);
    fclose(f);
    struct stat other;
    ASSERT_EQ(stat(outside.c_str(), &other), 0);
    ASSERT_EQ(create_section("C", '0'), 1);
    addto_shplist(SHP_OUTLINE, 30, 30, -1, -1);
    enter_sect(1, "FILE00");
    // Its descriptor let go, so the sync has to open the name again.
    f_forget_kept();
    std::string changed = pdir + "/FILE03.R80";
    ASSERT_EQ(unlink(changed.c_str()), 0);
    ASSERT_EQ(symlink(outside.c_str(), changed.c_str()), 0);
    synced_inodes.clear();
    store_io_hook = note_synced_inode;
    int ok = store_sync_changed();
    store_io_hook = nullptr;
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(synced_inodes.empty());
    for (ino_t ino : synced_inodes) EXPECT_NE(ino, other.st_ino);
    EXPECT_EQ(read_file_bytes(outside), "not ours");
    EXPECT_EQ(store_messages(), "");
}

// A change that names FILE00.I80 finds a link in its place as it begins
// (to a file outside, or to nothing): refused for that cause, the file
// the link names untouched.
TEST(StoreIo, ALinkForANamedFileAtTheStartOfAChangeIsSaidToBeNoPlainFile)
{
    std::string outside = test_tempdir("io-begin-outside") + "/OTHER.I80";
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        std::string pdir = two_sections(dangling ? "io-begin-dangling" : "io-begin-link");
        FILE *f = fopen(outside.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("not ours", f);
        fclose(f);
        std::string linked = pdir + "/FILE00.I80";
        ASSERT_EQ(unlink(linked.c_str()), 0);
        ASSERT_EQ(symlink(dangling ? (pdir + "/GONE.I80").c_str() : outside.c_str(), linked.c_str()), 0);
        store_messages();
        COMMITFILE files[] = {{"FILE00.S80", COMMIT_WHOLE}, {"FILE00.I80", COMMIT_GROWS}};
        EXPECT_EQ(commit_begin("Add Section", files, 2), 0);
        EXPECT_EQ(store_messages(), "Sorry, Add Section was not made: FILE00.I80 is not a plain file.\n");
        EXPECT_EQ(read_file_bytes(outside), "not ours");
        struct stat st;
        EXPECT_NE(lstat((pdir + "/" + commit_marker_name).c_str(), &st), 0);
    }
}

// A record written again past the length a change began with (a new
// section's information record, put as the section is placed): the
// marker keeps that length only, never a copy of the whole file, which
// would make every added section cost as much as the project has.
TEST(StoreIo, ARecordRewrittenPastTheOldEndIsNotCopiedIntoTheMarker)
{
    std::string pdir = two_sections("io-journal-grow");
    for (int i = 0; i < 30; i++) ASSERT_EQ(create_section(("S" + std::to_string(i)).c_str(), '0'), 1) << i;
    enter_sect(1, "FILE00");
    store_sync_changed();
    COMMITFILE files[] = {{"FILE00.S80", COMMIT_WHOLE}, {"FILE00.I80", COMMIT_GROWS}};
    ASSERT_EQ(commit_begin("Add Section", files, 2), 1);
    ASSERT_EQ(create_section("NEW", '0'), 1);
    SECREC rec;
    ASSERT_EQ(find_sect(cur_section, &rec, 1), 1);
    std::string marker = pdir + "/" + commit_marker_name;
    size_t before = read_file_bytes(marker).size();
    INFREC inf;
    ASSERT_EQ(i_get_rec(rec.infindex, &inf), INFREC_SIZE);
    inf.scale = 4.0;
    ASSERT_EQ(i_put_rec(rec.infindex, &inf), INFREC_SIZE);
    store_sync_changed();  // held writes reach the file, and the journal
    EXPECT_EQ(read_file_bytes(marker).size(), before);
    EXPECT_EQ(commit_end(), 1);
    EXPECT_EQ(i_get_rec(rec.infindex, &inf), INFREC_SIZE);
    EXPECT_EQ(inf.scale, 4.0);
    EXPECT_EQ(store_messages(), "");
}

namespace {
// change run in a child that dies before it commits, leaving its marker;
// its exit status (0 when every step went through).
int killed_before_commit(const std::function<int()> &change)
{
    pid_t child = fork();
    if (child == 0) _exit(change() ? 0 : 3);
    int status = -1;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
}  // namespace

// A section added as Add Section adds it, to projects of 10 and 300
// sections: the marker keeps the lists' lengths and the few records
// overwritten (the last sibling's link), the same bytes whatever the
// project holds, never a copy of a list. A program killed
// before the end leaves a marker the next open puts back byte for byte.
TEST(StoreIo, AddingASectionJournalsTheSameFewBytesWhateverTheProjectHolds)
{
    size_t marker_of[2] = {0, 0};
    const int sizes[2] = {10, 300};
    for (int t = 0; t < 2; t++) {
        std::string pdir = two_sections(("io-journal-spans" + std::to_string(t)).c_str());
        for (int i = 0; i < sizes[t]; i++) ASSERT_EQ(create_section(("S" + std::to_string(i)).c_str(), '0'), 1);
        enter_sect(1, "FILE00");
        store_sync_changed();
        std::map<std::string, std::string> before;
        for (const char *f : {"FILE00.S80", "FILE00.I80"}) before[f] = read_file_bytes(pdir + "/" + f);
        ASSERT_GT(before["FILE00.S80"].size(), (size_t)sizes[t] * SECREC_SIZE);
        std::string marker = pdir + "/" + commit_marker_name;
        ASSERT_EQ(killed_before_commit([] {
                      COMMITFILE files[] = {{"FILE00.S80", COMMIT_RECORDS}, {"FILE00.I80", COMMIT_GROWS}};
                      SECREC rec;
                      int ok = commit_begin("Add Section", files, 2) && create_section("NEW", '0') &&
                               shp_create() && find_sect(cur_section, &rec, 1) && place_sect(&rec) &&
                               find_sect(cur_section, &rec, 1);
                      INFREC inf;
                      ok = ok && i_get_rec(rec.infindex, &inf) == INFREC_SIZE;
                      inf.scale = 4.0;
                      ok = ok && i_put_rec(rec.infindex, &inf) == INFREC_SIZE;
                      // The held writes reach the files, journaled first.
                      return ok && store_sync_changed();
                  }),
                  0);
        ASSERT_NE(read_file_bytes(pdir + "/FILE00.S80"), before["FILE00.S80"]);
        marker_of[t] = read_file_bytes(marker).size();
        EXPECT_LT(marker_of[t], (size_t)10 * SECREC_SIZE);
        store_clearmessages();
        EXPECT_EQ(commit_recover(), 1);
        for (auto &f : before) EXPECT_EQ(read_file_bytes(pdir + "/" + f.first), f.second) << f.first;
        EXPECT_NE(access(marker.c_str(), F_OK), 0);
        EXPECT_EQ(store_messages(), "The last change to this project was interrupted and has been undone.\n");
    }
    // Only the new shape file's name is a digit longer.
    EXPECT_LE(marker_of[1], marker_of[0] + 1);
}

// Records of the list rewritten in many places, or rewritten and then the
// file made anew, by a program killed before it commits: whatever mix of
// spans and whole copies the marker holds, the next open puts back the
// bytes the list had.
TEST(StoreIo, AListRewrittenInManyPlacesOrMadeAnewIsPutBackByteForByte)
{
    struct Case {
        const char *what;
        int rewrites;  // every other record, twice over
        bool remake;   // then the file truncated and written anew
    } cases[] = {{"three records", 3, false}, {"more places than spans are kept", 30, false},
                 {"rewritten, then made anew", 3, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        std::string pdir = two_sections("io-journal-many");
        for (int i = 0; i < 70; i++) ASSERT_EQ(create_section(("S" + std::to_string(i)).c_str(), '0'), 1);
        enter_sect(1, "FILE00");
        store_sync_changed();
        std::string path = pdir + "/FILE00.S80", before = read_file_bytes(path);
        ASSERT_EQ(killed_before_commit([&] {
                      COMMITFILE files[] = {{"FILE00.S80", COMMIT_RECORDS}};
                      int ok = commit_begin("Test", files, 1);
                      for (int pass = 0; pass < 2; pass++)
                          for (int i = 0; i < k.rewrites && ok; i++) {
                              SECREC rec;
                              ok = s_get_rec(2 + 2 * i, &rec) == SECREC_SIZE;
                              rec.xmax = 1000.0 * pass + i;
                              ok = ok && s_put_rec(rec.index, &rec) == SECREC_SIZE;
                          }
                      if (ok && k.remake) {
                          int fd = rec_create(path.c_str());
                          ok = fd >= 0 && rec_write_at(fd, 0, (const unsigned char *)"anew", 4) && rec_close(fd);
                      }
                      return ok && store_sync_changed();
                  }),
                  0);
        ASSERT_NE(read_file_bytes(path), before);
        store_clearmessages();
        EXPECT_EQ(commit_recover(), 1);
        EXPECT_EQ(read_file_bytes(path), before);
    }
}

// An outline point that ends or centres an arc changes more than its own
// place: the box is then computed from the whole outline again.
TEST(StoreIo, AppendedArcPartsRecomputeTheBox)
{
    two_sections("io-arc");
    ASSERT_EQ(enter_sect(1, "FILE01"), 1);
    // Start (10, 10), a marker bulging to the left, centre (60, 10), end (110, 10).
    for (pnt p : {pnt{ARC_MARKER, 3.0}, pnt{60, 10}, pnt{110, 10}})
        addto_shplist(SHP_OUTLINE, p.x, p.y, shp_lastrec(SHP_OUTLINE), -1);
    SECREC rec;
    ASSERT_EQ(find_sect("FILE01", &rec, 0), 1);
    SECREC walked = rec;
    update_sect_extents();
    ASSERT_EQ(find_sect("FILE01", &walked, 0), 1);
    EXPECT_EQ(rec.xmin, walked.xmin);
    EXPECT_EQ(rec.xmax, walked.xmax);
    EXPECT_EQ(rec.ymin, walked.ymin);
    EXPECT_EQ(rec.ymax, walked.ymax);
    EXPECT_EQ(rec.xmax, 110);
    EXPECT_NEAR(rec.ymax, 60, 1e-9); // the half circle above the chord
    EXPECT_EQ(store_messages(), "");
}

// A child killed between two appends: every record it wrote is in the
// files, which open without a word of damage.
TEST(StoreIo, AKilledProgramLosesNothingWritten)
{
    std::string pdir = two_sections("io-kill");
    store_close();
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const int written = 37;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        close(go[1]);
        int fd = s_open();
        readin_sec(fd);
        rec_close(fd);
        fd = i_open();
        readin_inf(fd);
        rec_close(fd);
        enter_sect(1, "FILE01");
        for (int i = 0;; i++) {
            addto_shplist(i % 2 ? SHP_AREAS : SHP_OUTLINE, 100 + i, 100, shp_lastrec(i % 2 ? SHP_AREAS : SHP_OUTLINE),
                          -1);
            if (i + 1 == written) {
                char c = 1, r;
                (void)!write(ready[1], &c, 1);
                (void)!read(go[0], &r, 1); // killed while waiting here
            }
        }
    }
    close(ready[1]);
    close(go[0]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    close(ready[0]);
    close(go[1]);

    store_clearmessages();
    int fd = s_open();
    ASSERT_EQ(readin_sec(fd), 1);
    rec_close(fd);
    proj_open = 1;
    ASSERT_EQ(enter_sect(1, "FILE01"), 1);
    EXPECT_EQ(shp_count, 2 + written);
    std::vector<double> outline = {10}, areas = {20};
    for (int i = 0; i < written; i++) (i % 2 ? areas : outline).push_back(100 + i);
    EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_OUTLINE), outline);
    EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_AREAS), areas);
    SHPREC r;
    std::vector<double> walked;
    for (int i = f_get_rec(SHP_AREAS, f_ret_head(SHP_AREAS), &r); i != -1; i = f_next_rec(SHP_AREAS, &r))
        walked.push_back(r.x);
    EXPECT_EQ(walked, areas);
    SECREC rec;
    ASSERT_EQ(find_sect("FILE01", &rec, 0), 1);
    EXPECT_EQ(rec.xmax, 100 + written - 1 - (written - 1) % 2);
    // Appending goes on after the last record, overwriting nothing.
    addto_shplist(SHP_AREAS, 999, 1, shp_lastrec(SHP_AREAS), -1);
    areas.push_back(999);
    EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_AREAS), areas);
    EXPECT_EQ(disk_list(pdir, "FILE01.R80", SHP_OUTLINE), outline);
    EXPECT_EQ(store_messages(), "");
}

// A file's path in the project folder is whole or not given: one a byte too
// long for its buffer is refused and leaves no cut path behind.
TEST(StoreIo, AProjectFilePathIsWholeOrRefused)
{
    std::string dir_was = proj_dir, name_was = proj_name;
    snprintf(proj_dir, sizeof proj_dir, "%s", "/p/");
    snprintf(proj_name, sizeof proj_name, "%s", "ROOF");
    const std::string whole = "/p/ROOF.DIR/FILE01.R80";
    for (size_t size : {whole.size() + 8, whole.size() + 1, whole.size(), (size_t)5}) {
        char out[64];
        memset(out, 'x', sizeof out);
        int ok = proj_filepath("FILE01.R80", out, size);
        EXPECT_EQ(ok, size > whole.size() ? 1 : 0) << size;
        EXPECT_EQ(std::string(out), ok ? whole : "") << size;
    }
    snprintf(proj_dir, sizeof proj_dir, "%s", dir_was.c_str());
    snprintf(proj_name, sizeof proj_name, "%s", name_was.c_str());
}

// The folder a drawing holds open is taken by its own name only: a link
// there, with or without a trailing '/', is refused like a linked file.
TEST(StoreIo, AFolderIsOpenedOnlyWhenItsNameIsNoLink)
{
    std::string dir = test_tempdir("open-folder");
    std::string real = dir + "/REAL.DIR", linked = dir + "/LINK.DIR", file = dir + "/FILE01.R80";
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    ASSERT_EQ(symlink(real.c_str(), linked.c_str()), 0);
    FILE *f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {{real, true}, {real + "/", true}, {real + "//", true},
                 {linked, false}, {linked + "/", false}, {file, false}};
    for (const Case &c : cases) {
        int fd = open_folder(c.path.c_str());
        EXPECT_EQ(fd >= 0, c.opens) << c.path;
        if (fd >= 0) close(fd);
    }
}
