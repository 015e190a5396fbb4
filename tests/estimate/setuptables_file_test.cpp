// "PLNR.MAT": first start, defaults for empty tables, damaged files and
// files that cannot be written.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "estimate/setuptables_codec.h"
#include "platform/testdrv.h"
#include "services/progdir.h"
#include "tests/estimate/setuptables_support.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

using Sizes = std::vector<int>;
// The order is user-defined items, edge types, edge properties, then system, deck, substrate and
// insulation materials. User-defined items have no defaults, so their count stays 0.
const Sizes DEFAULT_SIZES = {0, 6, 7, 1, 6, 5, 10};

// The fixture: one user item, edge types 0 and 3, no edge property,
// materials 1, 2, 1 and 1. Offsets of its parts:
const size_t FX_NT = 120, FX_NP = 340, FX_SYSTEM = 344, FX_DECK = 402, FX_INSULATION = 572;
// A version word and seven counts of 4 bytes each surround the records: 4 + 4 + 112 = 120 for the
// edge types, 120 + 4 + 2 * 108 = 340 for the properties. The substrate list starts at 514, and
// the insulation list's 4 + 54 bytes end the file at 630.
const size_t FX_SIZE = 630;

std::string fixture() { return read_file_bytes(fixture_path("setuptables/noedgeprops.mat")); }

// A file replaced by a new one gets another inode even when the bytes are equal, so this tells a
// rewrite from no write. 0 means that the file could not be examined.
ino_t inode_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Builds an edge property or material record by hand, independent of the encoder: a little-endian
// id and a zero-filled name field. The name must stay under 52 characters to keep its terminator.
std::string named_record(int16_t id, const char *name)
{
    std::string rec(54, '\0');
    rec[0] = (char)(id & 0xff);
    rec[1] = (char)((id >> 8) & 0xff);
    std::memcpy(&rec[2], name, std::strlen(name));
    return rec;
}

}  // namespace

TEST(PlnrMat, FirstStartWritesDefaults)
{
    std::string dir = st_fresh_progdir("mat-fresh");
    // The layout script reads the file this test writes.
    if (const char *out = std::getenv("PLNR_PLNRMAT_OUT")) {
        // The folder named here must be empty at the start: an existing PLNR.MAT would be read
        // instead of created, and the listing below allows one entry.
        dir = out;
        set_programdir_to(out);
    }
    std::string path = dir + "/PLNR.MAT";
    ASSERT_EQ(readin_plnrmat(), 1);
    // A file that does not exist yet is no damage, so nothing is reported.
    EXPECT_TRUE(st_messages().empty());
    // Version word 4, no items 4, edge types 4 + 6 * 108, properties 4 + 7 * 54, and the material
    // lists 4 + 54, 4 + 6 * 54, 4 + 5 * 54 and 4 + 10 * 54 add up to 2246.
    EXPECT_EQ(read_file_bytes(path).size(), 2246u);
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
    EXPECT_EQ(st_table_sizes(), DEFAULT_SIZES);

    EXPECT_EQ(st_names(edgetype_list),
              (std::vector<std::string>{"Gravel Stop", "Parapet", "Wall", "Gutter", "Metal Edge", "Expansion Joint"}));
    // Default ids count up from 0 in list order.
    int id = 0;
    for (EDGETYPEDEF *p = edgetype_list; p; p = p->next, id++) {
        EXPECT_EQ(p->id, id);
        EXPECT_STREQ(p->abbrev, p->name);
        EXPECT_EQ(p->color, 7);
    }
    EXPECT_EQ(st_names(edgeprop_list), (std::vector<std::string>{"Coping Cover", "Reglet", "Term Bar", "Cant",
                                                                 "Tapered Edge", "Wood Blocking", "Counter Flashing"}));
    EXPECT_EQ(st_names(matdef_lists[MATLIST_SYSTEM]), std::vector<std::string>{"Default"});
    EXPECT_EQ(st_names(matdef_lists[MATLIST_DECK]), (std::vector<std::string>{"Steel", "Concrete", "Light Weight Concrete",
                                                                              "Wood", "Gypsum", "Unknown"}));
    EXPECT_EQ(st_names(matdef_lists[MATLIST_SUBSTRATE]),
              (std::vector<std::string>{"Type X Gypsum", "Gypsum", "Dens-Deck", "Perlite", "Base Sheet"}));
    EXPECT_EQ(st_names(matdef_lists[MATLIST_INSULATION]),
              (std::vector<std::string>{"Iso (20 psi)", "Iso (25 psi)", "Perlite", "Fibreboard", "Extruded",
                                        "EPS (1 lbs nom)", "EPS (1.25 lbs nom)", "EPS (1.35 lbs nom)",
                                        "EPS (1.5 lbs nom)", "OSB Board"}));
    id = 0;
    for (MATDEF *p = matdef_lists[MATLIST_INSULATION]; p; p = p->next) EXPECT_EQ(p->id, id++);

    // A complete file is read as it is and not written again.
    std::string before = read_file_bytes(path);
    ino_t inode = inode_of(path);
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_TRUE(st_messages().empty());
    EXPECT_EQ(inode_of(path), inode);
    EXPECT_EQ(read_file_bytes(path), before);
    EXPECT_EQ(st_table_sizes(), DEFAULT_SIZES);
}

// An empty table is filled without a warning, and the tables with entries do not get the defaults
// they lack: deck stays at two materials.
TEST(PlnrMat, EmptyTableAloneGetsDefaultsAndOtherBytesStay)
{
    std::string dir = st_fresh_progdir("mat-noprops");
    std::string orig = fixture();
    ASSERT_EQ(orig.size(), FX_SIZE);
    st_write_bytes(dir + "/PLNR.MAT", orig);
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_TRUE(st_messages().empty());
    EXPECT_EQ(st_table_sizes(), (Sizes{1, 2, 7, 1, 2, 1, 1}));
    EXPECT_EQ(st_names(matdef_lists[MATLIST_DECK]), (std::vector<std::string>{"Steel", "Tectum"}));

    std::string props;
    const char *names[] = {"Coping Cover", "Reglet", "Term Bar", "Cant", "Tapered Edge", "Wood Blocking",
                           "Counter Flashing"};
    for (int i = 0; i < 7; i++) props += named_record((int16_t)i, names[i]);
    // Just the count at FX_NP changes and seven records are inserted after it. The later tables
    // move back by 7 * 54 = 378 bytes with their contents unchanged.
    std::string want = orig.substr(0, FX_NP) + st_le32(7) + props + orig.substr(FX_NP + 4);
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.MAT"), want);
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
}

// The empty property table forces a rewrite, so this covers both finding the file and choosing the
// name to write to.
TEST(PlnrMat, FoundWhateverItsCase)
{
    std::string dir = st_fresh_progdir("mat-case");
    st_write_bytes(dir + "/plnr.mat", fixture());
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_EQ(st_table_sizes(), (Sizes{1, 2, 7, 1, 2, 1, 1}));
    // Rewritten under its own name, not beside it.
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"plnr.mat"});
    EXPECT_EQ(read_file_bytes(dir + "/plnr.mat").size(), FX_SIZE + 7 * 54);
}

// Renaming a new file over PLNR.MAT would replace the link and leave the shared file old. The
// target must be the one that grows.
TEST(PlnrMat, LinkIsWrittenThrough)
{
    std::string dir = st_fresh_progdir("mat-link");
    std::string shared = test_tempdir("mat-link-target") + "/SHARED.MAT";
    st_write_bytes(shared, fixture());
    ASSERT_EQ(symlink(shared.c_str(), (dir + "/PLNR.MAT").c_str()), 0);
    ASSERT_EQ(readin_plnrmat(), 1);
    struct stat st;
    // lstat looks at the link itself; stat would follow it and report the shared file.
    ASSERT_EQ(lstat((dir + "/PLNR.MAT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file_bytes(shared).size(), FX_SIZE + 7 * 54);
}

// Reading stops at the first table whose count is negative or needs more bytes than are left,
// because the start of the next table is then unknown. Tables before it are kept; that one and all
// later ones get their defaults. The dropped number is how many whole records would fit in the
// bytes after the bad count.
TEST(PlnrMat, DamagedFilesKeepValidWholeRecordsWarnOnceAndAreBackedUp)
{
    std::string orig = fixture();
    std::string negative = orig;
    st_put32(negative, FX_NT, -1);
    // The three whole records behind the count are dropped, although their ids and names are
    // valid, and the seven default properties take their place.
    std::string huge = orig.substr(0, FX_NP) + st_le32(2000000) + named_record(4, "Cant") +
                       named_record(9, "Flashing") + named_record(2, "Term Bar");
    std::string huge_system = orig;
    // After this count 630 - 348 = 282 bytes remain, room for five records of 54 bytes, so five
    // are reported as dropped.
    st_put32(huge_system, FX_SYSTEM, 2000000);
    // A good file whose user-defined item count is the largest there is:
    // the records after it are the other tables', not items.
    std::string huge_items = orig;
    // The count times 112 does not fit in 32 bits, so a size check done in int would overflow. The
    // 622 bytes left hold five whole items, which is the number reported.
    st_put32(huge_items, 4, 0x7fffffff);
    // Random bytes: the first count is far beyond the file.
    std::string noise(2000, '\0');
    // A fixed seed gives the same bytes on each run, and unsigned arithmetic wraps without
    // undefined behaviour.
    unsigned seed = 12345;
    for (char &c : noise) c = (char)((seed = seed * 1103515245u + 12345u) >> 16);
    // Sets the item count to a large positive value whatever the generator gave. (2000 - 8) / 112
    // = 17 records are then dropped.
    st_put32(noise, 4, 0x5a3c1f07);
    struct Case {
        const char *what;
        std::string bytes;
        Sizes sizes;
        // Whole records only: the cut inside the second edge type leaves one whole record and 50
        // bytes, so 1. The cut inside the last record leaves 26 bytes of it, so 0.
        int dropped;
    } cases[] = {
        {"empty file", "", DEFAULT_SIZES, 0},
        {"cut in the version word", orig.substr(0, 3), DEFAULT_SIZES, 0},
        {"cut inside the user item", orig.substr(0, 60), DEFAULT_SIZES, 0},
        {"cut inside the second edge type", orig.substr(0, FX_NT + 4 + 108 + 50), {1, 6, 7, 1, 6, 5, 10}, 1},
        {"cut inside a count", orig.substr(0, FX_NP + 2), {1, 2, 7, 1, 6, 5, 10}, 0},
        {"negative edge-type count", negative, {1, 6, 7, 1, 6, 5, 10}, 0},
        {"two million edge properties", huge, {1, 2, 7, 1, 6, 5, 10}, 3},
        {"two million system materials", huge_system, {1, 2, 7, 1, 6, 5, 10}, 5},
        {"0x7fffffff user-defined items", huge_items, DEFAULT_SIZES, (int)(FX_SIZE - 8) / 112},
        {"2,000 random bytes", noise, DEFAULT_SIZES, (2000 - 8) / 112},
        {"cut after the first deck record", orig.substr(0, FX_DECK + 4 + 54), {1, 2, 7, 1, 6, 5, 10}, 1},
        {"cut inside the last record", orig.substr(0, FX_INSULATION + 30), {1, 2, 7, 1, 2, 1, 10}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case keeps the name PLNR.BAK free, so the backup does not move
        // on to the next name.
        std::string dir = st_fresh_progdir("mat-damaged");
        std::string path = dir + "/PLNR.MAT";
        st_write_bytes(path, c.bytes);
        ASSERT_EQ(readin_plnrmat(), 1);
        EXPECT_EQ(st_table_sizes(), c.sizes);
        ASSERT_EQ(st_messages().size(), 1u);
        EXPECT_EQ(st_messages()[0], "WARNING: " + path + " is damaged. The valid entries read whole are kept (" +
                                        std::to_string(c.dropped) +
                                        " dropped) and missing tables get their defaults; the damaged file is "
                                        "kept as " +
                                        dir + "/PLNR.BAK.");
        // The backup holds the damaged bytes exactly, dropped records included.
        EXPECT_EQ(read_file_bytes(dir + "/PLNR.BAK"), c.bytes);
        EXPECT_EQ(st_listdir(dir), (std::vector<std::string>{"PLNR.BAK", "PLNR.MAT"}));

        // The rewritten file reads back whole and the same.
        td_msgbox_clear();
        // The warning must not come back at the next start. plnrmat_size is worked out after this
        // read, so the file must have neither spare bytes nor a short table.
        ASSERT_EQ(readin_plnrmat(), 1);
        EXPECT_TRUE(st_messages().empty());
        EXPECT_EQ(st_table_sizes(), c.sizes);
        EXPECT_EQ(read_file_bytes(path).size(), plnrmat_size());
    }
}

namespace {

// Kind and colour go in at 104 and 108. The abbreviation and the padding stay zero.
std::string item_record(int16_t id, const char *name, int16_t geom, int32_t color)
{
    std::string rec(112, '\0');
    st_put32(rec, 108, color);
    rec[0] = (char)(id & 0xff);
    rec[1] = (char)((id >> 8) & 0xff);
    rec[104] = (char)(geom & 0xff);
    rec[105] = (char)((geom >> 8) & 0xff);
    std::memcpy(&rec[2], name, std::strlen(name));
    return rec;
}

// The colour sits at 104, as there is no kind field before it.
std::string edgetype_record(int16_t id, const char *name, int32_t color)
{
    std::string rec(108, '\0');
    st_put32(rec, 104, color);
    rec[0] = (char)(id & 0xff);
    rec[1] = (char)((id >> 8) & 0xff);
    std::memcpy(&rec[2], name, std::strlen(name));
    return rec;
}

template <typename T>
std::vector<int> ids_of(const T *p)
{
    std::vector<int> out;
    for (; p; p = p->next) out.push_back(p->id);
    return out;
}

}  // namespace

// A bad record in a table with a right count costs just that record, and reading goes on with the
// next table. Of records with the same id the first is kept. Equal names are allowed: both "Iso"
// entries, ids 0 and 1, stay.
TEST(PlnrMat, RecordsBreakingTheTablesRulesAreDroppedAndNotWrittenBack)
{
    // Every count is right; some records are not valid entries of their table.
    std::string items = st_le32(7) + item_record(1000, "Hatch", 2, 4) + item_record(999, "Low id", 0, 1) +
                        item_record(1000, "Same id", 0, 1) + item_record(1001, "Kind 4", 4, 1) +
                        item_record(1002, "Colour 16", 0, 16) + item_record(1003, "Colour -1", 0, -1) +
                        item_record(1004, "Sign", 3, 15);
    // Just the first record is valid. Id -1 is refused because the combo boxes use it for "None";
    // the others repeat id 0 or have colour 99.
    std::string types = st_le32(4) + edgetype_record(0, "Parapet", 0) + edgetype_record(-1, "Negative", 1) +
                        edgetype_record(0, "Again", 1) + edgetype_record(5, "Bad colour", 99);
    std::string props = st_le32(3) + named_record(2, "Reglet") + named_record(2, "Reglet again") +
                        named_record(-7, "Negative");
    // The lists follow as system, deck, substrate and insulation. The second system record and the
    // one substrate record are dropped, which leaves substrate empty.
    std::string mats = st_le32(2) + named_record(0, "Default") + named_record(0, "Twin") + st_le32(1) +
                       named_record(3, "Wood") + st_le32(1) + named_record(-1, "None") + st_le32(2) +
                       named_record(0, "Iso") + named_record(1, "Iso");
    std::string bytes = st_le32(1) + items + types + props + mats;
    std::string dir = st_fresh_progdir("mat-invalid");
    std::string path = dir + "/PLNR.MAT";
    st_write_bytes(path, bytes);
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_EQ(ids_of(userdefitem_list), (std::vector<int>{1000, 1004}));
    EXPECT_EQ(ids_of(edgetype_list), (std::vector<int>{0}));
    EXPECT_EQ(ids_of(edgeprop_list), (std::vector<int>{2}));
    EXPECT_EQ(ids_of(matdef_lists[MATLIST_SYSTEM]), (std::vector<int>{0}));
    EXPECT_EQ(ids_of(matdef_lists[MATLIST_DECK]), (std::vector<int>{3}));
    EXPECT_EQ(st_table_sizes(), (Sizes{2, 1, 1, 1, 1, 5, 2})) << "the substrate list, left empty, gets its defaults";
    EXPECT_EQ(st_names(edgeprop_list), std::vector<std::string>{"Reglet"});
    ASSERT_EQ(st_messages().size(), 1u);
    // Five items, three edge types, two properties and two materials make the 12.
    EXPECT_EQ(st_messages()[0], "WARNING: " + path +
                                    " is damaged. The valid entries read whole are kept (12 dropped) and missing "
                                    "tables get their defaults; the damaged file is kept as " +
                                    dir + "/PLNR.BAK.");
    // What was written back is the valid entries only, and reads back clean.
    td_msgbox_clear();
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_TRUE(st_messages().empty());
    EXPECT_EQ(ids_of(userdefitem_list), (std::vector<int>{1000, 1004}));
    EXPECT_EQ(st_table_sizes(), (Sizes{2, 1, 1, 1, 1, 5, 2}));
}

// The first 100 bytes end inside the user item and the first 200 inside the first edge type, so
// both reads find damage and each needs a backup.
TEST(PlnrMat, EarlierBackupIsNeverOverwritten)
{
    std::string dir = st_fresh_progdir("mat-backups");
    std::string first = fixture().substr(0, 100), second = fixture().substr(0, 200);
    st_write_bytes(dir + "/PLNR.MAT", first);
    readin_plnrmat();
    // Replaces the file that the first read wrote back, leaving PLNR.BAK in place.
    st_write_bytes(dir + "/PLNR.MAT", second);
    td_msgbox_clear();
    readin_plnrmat();
    ASSERT_EQ(st_messages().size(), 1u);
    // The trailing dot is the end of the message, so the extension must be exactly B01.
    EXPECT_NE(st_messages()[0].find(dir + "/PLNR.B01."), std::string::npos);
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.BAK"), first);
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.B01"), second);
}

TEST(PlnrMat, UnreadableFileIsNotReplaced)
{
    std::string dir = st_fresh_progdir("mat-unreadable");
    // A folder under the file's name cannot be read as a file even by root, which permission bits
    // would not stop.
    ASSERT_EQ(mkdir((dir + "/PLNR.MAT").c_str(), 0755), 0);
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_EQ(st_messages(), std::vector<std::string>{"WARNING: Could not read " + dir +
                                                      "/PLNR.MAT. The built-in setup tables are used."});
    EXPECT_EQ(st_table_sizes(), DEFAULT_SIZES);
    // No backup and no new file: with nothing read, the defaults stay in memory and PLNR.MAT is
    // left alone.
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
}

namespace {

// Makes a folder refuse new entries for as long as it lives. Root ignores
// permission bits, so root marks the folder immutable instead.
struct LockedFolder {
    std::string dir;
    // Set when the folder was really locked. The destructor undoes nothing otherwise, and the test
    // skips itself.
    bool locked = false;
    // Tells the destructor which of the two locks to undo.
    bool immutable = false;
    explicit LockedFolder(const std::string &d) : dir(d)
    {
        if (geteuid() != 0) {
            locked = chmod(dir.c_str(), 0555) == 0;
            return;
        }
        int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return;
        int flags = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            // The ioctl fails on file systems without this flag or when root lacks the capability;
            // locked then stays false.
            immutable = locked = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
    }
    // Runs on a failed ASSERT too. A folder left locked could not be emptied by a later run.
    ~LockedFolder()
    {
        if (!locked) return;
        if (!immutable) {
            chmod(dir.c_str(), 0755);
            return;
        }
        int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flags are read again and one bit is cleared, so the folder's other attributes
            // are kept.
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) close(fd);
    }
};

// The message of a failed write, with its cause.
std::string write_error(const char *cause)
{
    return std::string("ERROR(write_plnrmat): Could not create file (") + cause + ").";
}

}  // namespace

TEST(PlnrMat, ReadOnlyProgramFolderKeepsTheFile)
{
    std::string dir = st_fresh_progdir("mat-readonly");
    std::string path = dir + "/PLNR.MAT";
    std::string orig = fixture();
    st_write_bytes(path, orig);
    // Must follow st_write_bytes, which could not create the file in a locked folder.
    LockedFolder lock(dir);
    if (!lock.locked) GTEST_SKIP() << "this file system cannot make a folder read-only";

    // The empty edge-property table asks for a rewrite, which fails.
    ASSERT_EQ(readin_plnrmat(), 1);
    // The existing file is itself still writable. The write fails because it needs a new entry in
    // the folder, and that is what keeps the old contents whole.
    EXPECT_EQ(st_messages(), std::vector<std::string>{write_error("no permission")});
    EXPECT_EQ(read_file_bytes(path), orig);
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
    // The tables in memory are what was read, with the defaults.
    EXPECT_EQ(st_table_sizes(), (Sizes{1, 2, 7, 1, 2, 1, 1}));

    td_msgbox_clear();
    // write_plnrmat reports the failure as 0, while readin_plnrmat returned 1 above, since the
    // tables can be used without being saved.
    EXPECT_EQ(write_plnrmat(), 0);
    EXPECT_EQ(st_messages(), std::vector<std::string>{write_error("no permission")});
    EXPECT_EQ(read_file_bytes(path), orig);
    EXPECT_EQ(st_table_sizes(), (Sizes{1, 2, 7, 1, 2, 1, 1}));
}

TEST(PlnrMat, ProgramFolderThatIsNoFolder)
{
    std::string dir = st_fresh_progdir("mat-nofolder");
    st_write_bytes(dir + "/FILE", "x");
    // The path becomes FILE/PLNR.MAT, whose lookup fails with ENOTDIR. The read takes that as no
    // file and loads the defaults without a warning; the write then fails and gives the one
    // message, with the system's own text.
    set_programdir_to((dir + "/FILE").c_str());
    ASSERT_EQ(readin_plnrmat(), 1);
    EXPECT_EQ(st_messages(), std::vector<std::string>{write_error("Not a directory")});
    EXPECT_EQ(st_table_sizes(), DEFAULT_SIZES);
}

TEST(PlnrMat, FailedWriteLeavesOldFileAndNoTemporary)
{
    std::string dir = st_fresh_progdir("mat-full");
    std::string path = dir + "/PLNR.MAT";
    ASSERT_EQ(readin_plnrmat(), 1);
    std::string before = read_file_bytes(path);
    ASSERT_EQ(before.size(), 2246u);

    // A file-size limit below the file's size makes a write fail part way,
    // as a full disk would.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, write returns EFBIG
    // and the code under test can report it.
    void (*oldsig)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers just the soft limit. The hard limit stays, so the old value can be set again without
    // privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int r = write_plnrmat();
    // Restored before the first check, because the limit holds for the whole process and would
    // also stop test output going to a file beyond 1000 bytes.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldsig);

    EXPECT_EQ(r, 0);
    EXPECT_EQ(st_messages(), std::vector<std::string>{write_error("file too large")});
    EXPECT_EQ(read_file_bytes(path), before);
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
    EXPECT_EQ(st_table_sizes(), DEFAULT_SIZES);

    // A full disk is named as every other write names it.
    td_msgbox_clear();
    wf_disk_full_after(100);
    r = write_plnrmat();
    // The fault is cleared before the checks, so it cannot reach later writes even when one of
    // them fails.
    wf_clear();
    EXPECT_EQ(r, 0);
    EXPECT_EQ(st_messages(), std::vector<std::string>{write_error("disk full")});
    EXPECT_EQ(read_file_bytes(path), before);
    // Both failures come after the write has begun, so the part-written temporary has to be
    // removed as well.
    EXPECT_EQ(st_listdir(dir), std::vector<std::string>{"PLNR.MAT"});
}
