#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#include "platform/files.h"
#include "tests/support/testenv.h"

namespace {
void touch(const std::string &path, const std::string &text = "")
{
    std::ofstream(path, std::ios::binary) << text;
}
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}
int sh(const std::string &cmd) { return std::system(cmd.c_str()); }
}  // namespace

TEST(files_ProgramDir, IsTheFolderOfTheRunningExecutable)
{
    std::string dir = pl_program_dir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(exists(dir + "test_platform"));
}

TEST(files_FindPath, FindsEveryComponentWhateverItsCase)
{
    std::string d = test_tempdir("find");
    mkdir((d + "/Jobs").c_str(), 0755);
    mkdir((d + "/Jobs/Roof1.DIR").c_str(), 0755);
    touch(d + "/Jobs/Roof1.DIR/File00.S80");
    std::string found;
    EXPECT_EQ(pl_find_path(d + "/JOBS/ROOF1.DIR/FILE00.S80", &found), 1);
    EXPECT_EQ(found, d + "/Jobs/Roof1.DIR/File00.S80");
    EXPECT_EQ(pl_find_path(d + "/jobs/roof1.dir/", &found), 1);
    EXPECT_EQ(found, d + "/Jobs/Roof1.DIR/");
    // A missing file: the folders are resolved, the new name kept as given.
    EXPECT_EQ(pl_find_path(d + "/JOBS/ROOF1.DIR/FILE01.R80", &found), 0);
    EXPECT_EQ(found, d + "/Jobs/Roof1.DIR/FILE01.R80");
    EXPECT_EQ(pl_find_path(d + "/NOPE/FILE00.S80", &found), 0);
    EXPECT_EQ(found, d + "/NOPE/FILE00.S80");
    EXPECT_TRUE(pl_folder_exists(d + "/jobs/ROOF1.dir"));
    EXPECT_FALSE(pl_file_exists(d + "/jobs/ROOF1.dir"));
    EXPECT_TRUE(pl_file_exists(d + "/jobs/ROOF1.dir/file00.s80"));
}

TEST(files_FindPath, ExactNameWinsOverOtherCaseVariants)
{
    std::string d = test_tempdir("case");
    touch(d + "/a.txt", "lower");
    touch(d + "/A.TXT", "upper");
    std::string found;
    ASSERT_EQ(pl_find_path(d + "/a.txt", &found), 1);
    EXPECT_EQ(found, d + "/a.txt");
    ASSERT_EQ(pl_find_path(d + "/A.txt", &found), 1);
    EXPECT_EQ(found, d + "/A.TXT");  // first in byte order
}

// Names from the file system are UTF-8; the program shows Windows-1252.
TEST(files_ShownName, UtfEightBecomesTheProgramsCodePage)
{
    struct {
        const char *stored, *shown;
    } cases[] = {
        {"/home/a/Jobs 1/", "/home/a/Jobs 1/"},
        {"/Projekte J\xC3\xBCrgen/", "/Projekte J\xFCrgen/"},  // u umlaut: one byte
        {"\xE2\x82\xAC 5", "\x80 5"},                             // the euro sign sits at 0x80
        {"\xC5\x92uvre", "\x8Cuvre"},                             // so does OE at 0x8C
        {"a\xE6\x9D\xB1z", "a?z"},                                // no such character
        {"\xF0\x9F\x8F\xA0!", "?!"},                              // beyond 16 bits
        {"x\xFCy", "x?y"},                                        // not UTF-8
        {"", ""},
    };
    for (auto &c : cases) EXPECT_EQ(pl_shown_name(c.stored), c.shown) << c.stored;
}

// A name typed or shown goes back to the file system's spelling: typed
// letters in UTF-8, and the part still shown from a stored name as it was
// stored, whatever it showed as '?'.
TEST(files_StoredName, TypedTextAndShownNames)
{
    struct {
        const char *shown, *was, *stored;
    } cases[] = {
        {"/home/J\xFCrgen M\xFCller/Projekte", "", "/home/J\xC3\xBCrgen M\xC3\xBCller/Projekte"},
        {"\x80 5 \x8Cuvre", "", "\xE2\x82\xAC 5 \xC5\x92uvre"},
        {"/jobs/a", "", "/jobs/a"},
        {"/a?z/b", "/a\xE6\x9D\xB1z/b", "/a\xE6\x9D\xB1z/b"},                 // shown as it was
        {"/a?z/b/D\xE4" "cher", "/a\xE6\x9D\xB1z/b", "/a\xE6\x9D\xB1z/b/D\xC3\xA4" "cher"},  // added to
        {"x?y", "x\xFCy", "x\xFCy"},                                          // no UTF-8: kept
        {"/other", "/a\xE6\x9D\xB1z", "/other"},                               // typed anew
    };
    for (auto &c : cases) EXPECT_EQ(pl_stored_name(c.shown, c.was), c.stored) << c.shown;
}

// A folder setting in the code page is read as the folder its letters name
// in UTF-8, only when its own bytes name nothing and that folder exists.
TEST(files_Names, SettingFolderInTheCodePageFindsTheFolderAsStored)
{
    std::string d = test_tempdir("settingfolder");
    mkdir((d + "/D\xC3\xA4" "cher").c_str(), 0755);
    mkdir((d + "/Alt\xFC").c_str(), 0755);
    touch(d + "/Pl\xC3\xA4n");
    struct { std::string stored, named; } cases[] = {
        {d + "/D\xE4" "cher", d + "/D\xC3\xA4" "cher"},  // its letters name the folder
        {d + "/D\xC3\xA4" "cher", d + "/D\xC3\xA4" "cher"},  // already as stored
        {d + "/Alt\xFC", d + "/Alt\xFC"},                // its bytes name a folder
        {d + "/Pl\xE4n", d + "/Pl\xE4n"},                // a file, no folder: kept
        {d + "/Weg\xFC", d + "/Weg\xFC"},                // nothing either way
        {"", ""},
    };
    for (auto &c : cases) EXPECT_EQ(pl_setting_folder(c.stored), c.named) << c.stored;
}

TEST(files_ListDir, PatternsIgnoreCase)
{
    std::string d = test_tempdir("list");
    for (const char *f : {"FILE00.R80", "sec1.r80", "x.R8", "notes.txt", "FILE01.S80"}) touch(d + "/" + f);
    mkdir((d + "/ROOF.DIR").c_str(), 0755);
    mkdir((d + "/Kv.Und").c_str(), 0755);
    struct Case {
        const char *pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"*.R80", {"FILE00.R80", "sec1.r80"}},
        {"*.dir", {"ROOF.DIR"}},
        {"file??.*", {"FILE00.R80", "FILE01.S80"}},
        {"*.*", {"FILE00.R80", "FILE01.S80", "Kv.Und", "ROOF.DIR", "notes.txt", "sec1.r80", "x.R8"}},
        {"*.tif", {}},
    };
    for (auto &c : cases) {
        std::vector<PL_DIRENT> ents;
        ASSERT_EQ(pl_list_dir(d, c.pattern, &ents), 1) << c.pattern;
        std::vector<std::string> names;
        for (auto &e : ents) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.pattern;
    }
    std::vector<PL_DIRENT> ents;
    ASSERT_EQ(pl_list_dir(d, "*.dir", &ents), 1);
    EXPECT_TRUE(ents[0].is_dir);
    EXPECT_EQ(pl_list_dir(d + "/missing", "*.*", &ents), 0);
    EXPECT_TRUE(ents.empty());
}

TEST(files_TempFile, NamesAreNewFilesWithThePrefix)
{
    std::string d = test_tempdir("tmp");
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name;
        ASSERT_EQ(pl_temp_file(d, "shp", &name), 1);
        EXPECT_EQ(name.substr(0, 3), "SHP");
        EXPECT_EQ(name.substr(name.size() - 4), ".TMP");
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_TRUE(exists(d + "/" + name));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200u);
    std::string name;
    EXPECT_EQ(pl_temp_file(d + "/missing", "SHP", &name), 0);
}

TEST(files_Lock, AnotherProcessCannotTakeAHeldLock)
{
    std::string d = test_tempdir("lock");
    std::string lok = d + "/ROOF1.LOK";
    int fd = -1;
    ASSERT_EQ(pl_lock_file(lok, &fd), 1);
    ASSERT_GE(fd, 0);
    // util-linux flock as the other program: it must fail at once.
    EXPECT_NE(sh("flock -n -E 7 " + lok + " true"), 0);
    int again = -1;
    EXPECT_EQ(pl_lock_file(lok, &again), 0);
    EXPECT_EQ(again, -1);
    pl_unlock_file(fd, lok, 1);
    EXPECT_FALSE(exists(lok));
    EXPECT_EQ(sh("flock -n " + lok + " true"), 0);
}

TEST(files_Lock, RefusedWhileAnotherProcessHoldsItAndStaleFilesDoNotBlock)
{
    std::string d = test_tempdir("lock2");
    std::string lok = d + "/ROOF1.LOK";
    std::string ready = d + "/ready";
    // The other process takes the lock, says so, and keeps it for a while.
    sh("flock " + lok + " sh -c 'touch " + ready + "; sleep 3' >/dev/null 2>&1 &");
    for (int i = 0; i < 200 && !exists(ready); ++i) usleep(10000);
    ASSERT_TRUE(exists(ready));
    int fd = -1;
    EXPECT_EQ(pl_lock_file(lok, &fd), 0);
    // A lock file left behind with no holder is simply taken.
    std::string stale = d + "/OLD.LOK";
    touch(stale);
    ASSERT_EQ(pl_lock_file(stale, &fd), 1);
    pl_unlock_file(fd, stale, 1);
    EXPECT_FALSE(exists(stale));
    EXPECT_EQ(pl_lock_file(d + "/missing/X.LOK", &fd), -1);
    pl_unlock_file(-1, "", 1);  // nothing held: nothing happens
}

TEST(files_Replace, WritesWholeFileAndKeepsPermissions)
{
    std::string d = test_tempdir("repl");
    std::string f = d + "/PLNR.MAT";
    touch(f, "old contents");
    chmod(f.c_str(), 0640);
    std::string err;
    ASSERT_EQ(pl_replace_file(f, "new", 3, &err), 1) << err;
    EXPECT_EQ(read_file_bytes(f), "new");
    struct stat st;
    stat(f.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::vector<PL_DIRENT> ents;
    pl_list_dir(d, "*", &ents);
    EXPECT_EQ(ents.size(), 1u);  // no temporary left
    EXPECT_EQ(pl_replace_file(d + "/missing/X", "x", 1, &err), 0);
    EXPECT_FALSE(err.empty());
}

TEST(files_Replace, FollowsALinkAndRefusesAReadOnlyFileWhenAsked)
{
    std::string d = test_tempdir("repl-opts");
    chmod(d.c_str(), 0755);
    touch(d + "/real.ini", "old");
    ASSERT_EQ(symlink((d + "/real.ini").c_str(), (d + "/PLNR.INI").c_str()), 0);
    std::string err;
    ASSERT_EQ(pl_replace_file(d + "/PLNR.INI", "new", 3, &err, PL_REPLACE_FOLLOWLINK), 1) << err;
    struct stat st;
    ASSERT_EQ(lstat((d + "/PLNR.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file_bytes(d + "/real.ini"), "new");

    // Without the option the link itself is replaced by a file.
    ASSERT_EQ(pl_replace_file(d + "/PLNR.INI", "own", 3, &err), 1) << err;
    ASSERT_EQ(lstat((d + "/PLNR.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(read_file_bytes(d + "/real.ini"), "new");

    // A read-only file is refused before anything is written; permission
    // bits do not stop root, so the check runs as another user there.
    std::string f = d + "/real.ini";
    chmod(f.c_str(), 0444);
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
        std::string why;
        int r = pl_replace_file(f, "x", 1, &why, PL_REPLACE_NOREADONLY);
        _exit(r == 0 && why == "Could not write: Permission denied" ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file_bytes(f), "new");
    chmod(f.c_str(), 0644);
}

TEST(files_Replace, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    std::string d = test_tempdir("repl2");
    std::string f = d + "/DEFMULT.H80";
    touch(f, "precious");
    // The child cannot grow a file past 1000 bytes: a write fails like a full disk.
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {1000, 1000};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::string big(100000, 'x'), err;
        int r = pl_replace_file(f, big.data(), big.size(), &err);
        _exit(r == 0 && !err.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file_bytes(f), "precious");
    std::vector<PL_DIRENT> ents;
    pl_list_dir(d, "*", &ents);
    EXPECT_EQ(ents.size(), 1u);
}

TEST(files_Replace, FullDiskIsReported)
{
    // A tiny file system shows the real ENOSPC; skipped where mounting is not allowed.
    std::string d = test_tempdir("full");
    if (geteuid() != 0 || sh("mount -t tmpfs -o size=64k tmpfs " + d + " 2>/dev/null") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    touch(d + "/A.B80", "border");
    std::string big(256 * 1024, 'x'), err;
    EXPECT_EQ(pl_replace_file(d + "/A.B80", big.data(), big.size(), &err), 0);
    EXPECT_NE(err.find("No space"), std::string::npos) << err;
    EXPECT_EQ(read_file_bytes(d + "/A.B80"), "border");
    std::vector<PL_DIRENT> ents;
    pl_list_dir(d, "*", &ents);
    EXPECT_EQ(ents.size(), 1u);
    sh("umount " + d);
}

namespace {
std::string mountline(int id, const std::string &root, const std::string &point, const std::string &type,
                      const std::string &source)
{
    return std::to_string(id) + " 1 0:" + std::to_string(id) + " " + root + " " + point +
           " rw,relatime shared:1 - " + type + " " + source + " rw\n";
}
}  // namespace

TEST(files_Volumes, RootHomeAndRealMountsOnly)
{
    std::string d = test_tempdir("vol");
    mkdir((d + "/usb").c_str(), 0755);
    mkdir((d + "/share").c_str(), 0755);
    mkdir((d + "/data").c_str(), 0755);
    touch(d + "/hosts");
    std::string table = mountline(20, "/", "/", "overlay", "overlay") +
                        mountline(21, "/", "/proc", "proc", "proc") + mountline(22, "/", "/sys", "sysfs", "sysfs") +
                        mountline(23, "/", "/dev/shm", "tmpfs", "shm") + mountline(24, "/", d, "tmpfs", "tmpfs") +
                        mountline(25, "/", d + "/data", "ext4", "/dev/nonexistent1") +
                        mountline(26, "/", d + "/usb", "vfat", "/dev/nonexistent2") +
                        mountline(27, "/", d + "/share", "cifs", "//fileserv/Jobs") +
                        mountline(28, "/etc/hosts", d + "/hosts", "ext4", "/dev/nonexistent1");
    std::string oldhome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", d.c_str(), 1);
    std::vector<PL_VOLUME> vols;
    int ok = pl_list_volumes_from(table, &vols);
    setenv("HOME", oldhome.c_str(), 1);
    ASSERT_EQ(ok, 1);
    ASSERT_EQ(vols.size(), 5u);
    EXPECT_EQ(vols[0].root, "/");
    EXPECT_EQ(vols[1].root, d + "/");
    EXPECT_EQ(vols[2].root, d + "/data/");
    EXPECT_EQ(vols[2].label, "data");
    EXPECT_EQ(vols[2].kind, PL_VOL_FIXED);
    EXPECT_EQ(vols[3].root, d + "/usb/");
    EXPECT_EQ(vols[4].root, d + "/share/");
    EXPECT_EQ(vols[4].kind, PL_VOL_NETWORK);
    EXPECT_EQ(vols[4].label, "//fileserv/Jobs");
    ASSERT_EQ(pl_list_volumes(&vols), 1);
    EXPECT_EQ(vols[0].root, "/");
}

TEST(files_NetworkPath, MappedToTheMountThatServesIt)
{
    std::string d = test_tempdir("unc");
    for (const char *m : {"/jobs", "/sub", "/nfs", "/jobs/Roof1.DIR"}) mkdir((d + m).c_str(), 0755);
    std::string table = mountline(30, "/", d + "/jobs", "cifs", "//FileServ/Jobs") +
                        mountline(31, "/", d + "/sub", "cifs", "//fileserv/jobs/2024") +
                        mountline(32, "/", d + "/nfs", "nfs4", "nas:/export/plans") +
                        mountline(33, "/", "/mnt/x", "ext4", "/dev/sda1");
    struct Case {
        const char *path;
        int ok;
        std::string local;
    } cases[] = {
        {"\\\\fileserv\\JOBS\\ROOF1.DIR", 1, d + "/jobs/Roof1.DIR"},
        {"//FILESERV/jobs/New/ROOF2.PLK", 1, d + "/jobs/New/ROOF2.PLK"},
        {"\\\\fileserv\\jobs\\2024\\A.DIR", 1, d + "/sub/A.DIR"},
        {"\\\\nas\\export\\plans\\B.DIR", 1, d + "/nfs/B.DIR"},
        {"\\\\nas\\export\\other\\B.DIR", 0, ""},
        {"\\\\otherserver\\jobs\\A.DIR", 0, ""},
        {"\\\\fileserv", 0, ""},
        {"C:\\JOBS\\ROOF1.DIR", 0, ""},
        {"/home/x/ROOF1.DIR", 0, ""},
    };
    for (auto &c : cases) {
        std::string local;
        EXPECT_EQ(pl_map_network_path_from(table, c.path, &local), c.ok) << c.path;
        if (c.ok) {
            EXPECT_EQ(local, c.local) << c.path;
        }
    }
    EXPECT_TRUE(pl_is_network_path("\\\\s\\x"));
    EXPECT_FALSE(pl_is_network_path("\\\\\\x"));
}

// A link in a folder is never followed when files are flushed: here it
// names a pipe outside, whose open would wait for a writer for ever.
TEST(Files, FlushingFollowsNoLink)
{
    std::string dir = test_tempdir("files-flush-link");
    std::string pipe = dir + "/outside.fifo", link = dir + "/IN.S80";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink(pipe.c_str(), link.c_str()), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(5);
        size_t bad = 9;
        int ok = pl_flush_path(link) == 1 && pl_flush_files({link}, &bad) == 0 && bad == 0;
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the flush opened the pipe through the link";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The door: what stands under a file's name is taken only when it is a
// plain file within its bound; a FIFO never holds the open, a device is
// never read; the chosen form follows a link but refuses the rest.
TEST(files_Door, OnlyPlainFilesWithinTheirBoundAreTaken)
{
    std::string dir = test_tempdir("door");
    std::string out = dir + "/OUT.TXT";
    { std::ofstream(out) << "outside"; }
    ASSERT_EQ(symlink(out.c_str(), (dir + "/LINK").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/NONE").c_str(), (dir + "/DANGLING").c_str()), 0);
    ASSERT_EQ(symlink(dir.c_str(), (dir + "/FOLDERLINK").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/FIFO").c_str(), 0600), 0);
    ASSERT_EQ(mknod((dir + "/ZERO").c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
    { std::ofstream(dir + "/BIG"); }
    ASSERT_EQ(truncate((dir + "/BIG").c_str(), 4096), 0);
    { std::ofstream(dir + "/PLAIN") << "plain"; }
    struct Case {
        const char *name;
        int plain_errno;   // what the door says (0: taken)
        int chosen_errno;  // what its chosen form says
    };
    const Case cases[] = {{"LINK", ELOOP, 0},  {"DANGLING", ELOOP, ENOENT}, {"FOLDERLINK", ELOOP, ELOOP},
                          {"FIFO", ELOOP, ELOOP}, {"ZERO", ELOOP, ELOOP},   {"BIG", EFBIG, EFBIG},
                          {"PLAIN", 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string data;
        errno = 0;
        EXPECT_EQ(pl_read_file(dir + "/" + c.name, &data, PL_BOUND{1024}), c.plain_errno == 0);
        if (c.plain_errno) {
            EXPECT_EQ(errno, c.plain_errno);
        }
        errno = 0;
        EXPECT_EQ(pl_read_chosen(dir + "/" + c.name, &data, PL_BOUND{1024}), c.chosen_errno == 0);
        if (c.chosen_errno) {
            EXPECT_EQ(errno, c.chosen_errno);
        }
        FILE *f = pl_fopen_read(dir + "/" + c.name, PL_BOUND{1024});
        EXPECT_EQ(f != nullptr, c.plain_errno == 0);
        if (f) fclose(f);
    }
    std::string data;
    ASSERT_TRUE(pl_read_chosen(dir + "/LINK", &data, PL_BOUND{1024}));
    EXPECT_EQ(data, "outside");
}

// Opened for writing, the door neither creates a file through a dangling
// link nor waits for a reader of a FIFO: the link is refused as not plain,
// the FIFO without a reader fails at the open.
TEST(files_Door, AWriteGoesThroughNoLinkAndWaitsForNoFifo)
{
    std::string dir = test_tempdir("doorwrite");
    ASSERT_EQ(symlink((dir + "/NONE").c_str(), (dir + "/DANGLING").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/FIFO").c_str(), 0600), 0);
    errno = 0;
    EXPECT_EQ(pl_open_plain(dir + "/DANGLING", O_WRONLY | O_CREAT), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(pl_open_write(dir + "/DANGLING", O_WRONLY | O_CREAT), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_FALSE(exists(dir + "/NONE"));
    errno = 0;
    EXPECT_EQ(pl_open_plain(dir + "/FIFO", O_WRONLY), -1);
    EXPECT_EQ(errno, ENXIO);
    errno = 0;
    EXPECT_EQ(pl_open_plain(dir + "/FIFO", O_RDWR), -1);
    EXPECT_EQ(errno, ELOOP);
}

// The door's calls take the path, the flags, the bound and the status in
// that order; one written in another order, or with a number where a
// bound or a yes or no belongs, does not compile. Each wrapper below is
// callable exactly when the call inside it compiles.
namespace {
const auto open_plain_call = [](auto &&...a) -> decltype(pl_open_plain(a...)) { return pl_open_plain(a...); };
const auto open_chosen_call = [](auto &&...a) -> decltype(pl_open_chosen(a...)) { return pl_open_chosen(a...); };
const auto open_write_call = [](auto &&...a) -> decltype(pl_open_write(a...)) { return pl_open_write(a...); };
const auto fopen_read_call = [](auto &&...a) -> decltype(pl_fopen_read(a...)) { return pl_fopen_read(a...); };
const auto read_file_call = [](auto &&...a) -> decltype(pl_read_file(a...)) { return pl_read_file(a...); };
const auto open_folder_call = [](auto &&...a) -> decltype(pl_open_folder(a...)) { return pl_open_folder(a...); };
template <class F, class... A> constexpr bool compiles = std::is_invocable_v<const F &, A...>;
using Path = const std::string &;
using St = struct stat *;
using OpenPlain = decltype(open_plain_call);
using OpenChosen = decltype(open_chosen_call);
using OpenWrite = decltype(open_write_call);
using FopenRead = decltype(fopen_read_call);
using ReadFile = decltype(read_file_call);
using OpenFolder = decltype(open_folder_call);

static_assert(compiles<OpenPlain, Path, int, PL_BOUND, St>);
static_assert(!compiles<OpenPlain, Path, int, St, PL_BOUND>, "status before the bound");
static_assert(!compiles<OpenPlain, Path, int, int64_t>, "a number for a bound");
static_assert(compiles<OpenChosen, Path, int, PL_BOUND, St>);
static_assert(!compiles<OpenChosen, Path, PL_BOUND, St, int>, "the bound before the flags");
static_assert(!compiles<OpenChosen, Path, PL_BOUND>, "no flags");
static_assert(!compiles<OpenChosen, Path, int64_t, int>, "a number for a bound, flags swapped");
static_assert(compiles<OpenWrite, Path, int, PL_LINK>);
static_assert(!compiles<OpenWrite, Path, int, int, int>, "a mode and a number for yes or no");
static_assert(!compiles<OpenWrite, Path, int, int>, "a number for yes or no");
static_assert(!compiles<OpenWrite, Path, PL_LINK, int>, "the link before the flags");
static_assert(compiles<FopenRead, Path, PL_BOUND, PL_LINK>);
static_assert(!compiles<FopenRead, Path, PL_BOUND, int>, "a number for yes or no");
static_assert(!compiles<FopenRead, Path, PL_LINK, PL_BOUND>, "the link before the bound");
static_assert(!compiles<ReadFile, Path, std::string *, int>, "a number for a bound");
static_assert(compiles<OpenFolder, Path, PL_LINK>);
static_assert(!compiles<OpenFolder, Path, int>, "a number for yes or no");
}  // namespace

// A folder emptied through its descriptor removes a link itself, never
// what it names, and keeps its real sub-folders; moving sub-folders takes
// only real ones.
TEST(files_Door, FoldersAreEmptiedAndMovedWithoutFollowingALink)
{
    std::string dir = test_tempdir("doorfolders");
    std::string outside = dir + "/OUTSIDE", from = dir + "/FROM", to = dir + "/TO";
    mkdir(outside.c_str(), 0700);
    mkdir(from.c_str(), 0700);
    mkdir(to.c_str(), 0700);
    mkdir((from + "/SUB").c_str(), 0700);
    { std::ofstream(outside + "/KEEP.TXT") << "keep"; }
    { std::ofstream(from + "/FILE.TXT") << "x"; }
    ASSERT_EQ(symlink(outside.c_str(), (from + "/DIRLINK").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/KEEP.TXT").c_str(), (from + "/FILELINK").c_str()), 0);
    int f = pl_open_folder(from), t = pl_open_folder(to);
    ASSERT_GE(f, 0);
    ASSERT_GE(t, 0);
    pl_move_subfolders_fd(f, t);
    EXPECT_TRUE(pl_empty_folder_fd(f));
    close(f);
    close(t);
    struct stat st;
    EXPECT_EQ(lstat((to + "/SUB").c_str(), &st), 0);
    EXPECT_NE(lstat((to + "/DIRLINK").c_str(), &st), 0);
    EXPECT_NE(lstat((from + "/DIRLINK").c_str(), &st), 0);
    EXPECT_NE(lstat((from + "/FILELINK").c_str(), &st), 0);
    EXPECT_NE(lstat((from + "/FILE.TXT").c_str(), &st), 0);
    EXPECT_EQ(lstat((outside + "/KEEP.TXT").c_str(), &st), 0);
    // A link under a folder's name is no folder to empty.
    EXPECT_LT(pl_open_folder(dir + "/LINKED"), 0);
    ASSERT_EQ(symlink(outside.c_str(), (dir + "/LINKED").c_str()), 0);
    EXPECT_LT(pl_open_folder(dir + "/LINKED"), 0);
    EXPECT_LT(pl_open_folder(dir + "/LINKED/"), 0);
}
