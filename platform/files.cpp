/*
 * Gives the program its file access on Linux: finding names regardless of case, listing folders,
 * locking, bounded reading, durable writing and reading the mount table. Checks on what a path
 * names are mostly made on the descriptor after opening, so that they hold for the very file used.
 * Writing goes through pl_write_all, and a file is replaced by filling a temporary one beside it,
 * flushing it and renaming it over the old. Volumes and network paths both come from the same
 * parsed mount table. Results are mostly 1 or 0, with errno telling the reason where a system call
 * failed.
 */
#include "platform/files.h"
#include "platform/writegate.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>
#include <thread>

namespace {

// Empty parts are dropped, so leading, doubled and trailing separators vanish: "//srv/share/"
// gives "srv" and "share". Callers that care about a leading or trailing '/' test for it
// themselves.
std::vector<std::string> split(const std::string &s, char sep)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// An empty dir means a relative path, so the name stays bare and does not turn into one below "/".
std::string join(const std::string &dir, const std::string &name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// The folder to create a neighbour in: "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives
// ".".
std::string parent_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Reads to the end of the stream without asking for a size, which suits files under /proc that
// report none. A file that cannot be opened gives an empty string.
std::string read_text(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Device and inode together identify a file; an inode number alone may occur again on another file
// system.
bool same_file(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string pl_program_dir()
{
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return {};
    // readlink does not terminate its result, hence the spare byte in buf.
    buf[n] = '\0';
    std::string exe(buf);
    size_t slash = exe.find_last_of('/');
    if (slash == std::string::npos) return {};
    // The result keeps its trailing '/', so a file name can be appended directly. An empty string
    // means the folder could not be found.
    return exe.substr(0, slash + 1);
}

// Resolves a path one component at a time, taking a name as written if it exists and otherwise one
// that differs only in case. Returns 1 when each component was found. If not, *found still gets a
// usable path: the part that was resolved, then the rest as given.
int pl_find_path(const std::string &path, std::string *found)
{
    std::string cur = (!path.empty() && path[0] == '/') ? "/" : "";
    std::vector<std::string> comps = split(path, '/');
    bool trailing = !path.empty() && path.back() == '/' && path.size() > 1;
    int ok = 1;
    size_t i = 0;
    for (; i < comps.size(); ++i) {
        const std::string &c = comps[i];
        std::string exact = join(cur, c);
        struct stat st;
        // lstat is enough here: a link whose target is gone still counts as a name that exists.
        if (c == "." || c == ".." || lstat(exact.c_str(), &st) == 0) {
            cur = exact;
            continue;
        }
        std::string best;
        if (DIR *d = opendir(cur.empty() ? "." : cur.c_str())) {
            while (struct dirent *e = readdir(d)) {
                // Several names may differ only in case, and readdir gives them in no fixed order.
                // Taking the smallest by strcmp makes the answer the same each time: of "Readme"
                // and "readme", "Readme" wins.
                if (strcasecmp(e->d_name, c.c_str()) == 0 && (best.empty() || strcmp(e->d_name, best.c_str()) < 0))
                    best = e->d_name;
            }
            closedir(d);
        }
        if (best.empty()) {
            ok = 0;
            break;
        }
        cur = join(cur, best);
    }
    // After a miss the remaining components are added unchanged, so a caller can create a new file
    // inside a folder whose name was given in the wrong case.
    for (; i < comps.size(); ++i) cur = join(cur, comps[i]);
    if (trailing) cur += '/';
    if (cur.empty()) cur = path;
    // Written only after path has been read for the last time, so found may point to the same
    // string as path.
    if (found) *found = cur;
    return ok;
}

int pl_folder_exists(const std::string &path)
{
    std::string p;
    struct stat st;
    return pl_find_path(path, &p) && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Whatever is not a folder counts, devices and pipes too. stat follows links, so a link to nowhere
// does not exist here although pl_find_path finds its name.
int pl_file_exists(const std::string &path)
{
    std::string p;
    struct stat st;
    return pl_find_path(path, &p) && stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int pl_name_matches(const char *pattern, const char *name)
{
    if (!pattern || !name) return 0;
    // "*.*" matches names without a dot as well, as it does on Windows; fnmatch would demand the
    // dot.
    if (strcmp(pattern, "*.*") == 0 || strcmp(pattern, "*") == 0) return 1;
    // Brackets and backslashes are ordinary characters in the patterns the
    // program uses; escape them for fnmatch.
    std::string p;
    for (const char *c = pattern; *c; ++c) {
        if (*c == '[' || *c == ']' || *c == '\\') p += '\\';
        p += *c;
    }
    return fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0;
}

int pl_list_dir(const std::string &dir, const char *pattern, std::vector<PL_DIRENT> *out)
{
    // Cleared first, so a folder that cannot be opened gives 0 and an empty list.
    out->clear();
    std::string real;
    pl_find_path(dir, &real);
    DIR *d = opendir(real.empty() ? "." : real.c_str());
    if (!d) return 0;
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        bool hidden = e->d_name[0] == '.';
        if (!pl_name_matches(pattern ? pattern : "*", e->d_name)) continue;
        PL_DIRENT ent{};
        ent.name = e->d_name;
        ent.hidden = hidden;
        struct stat st, own;
        // Two looks at the same name: this one at the entry itself, for is_link and is_plain, the
        // next one at what it leads to. A link to a folder is thus both is_link and is_dir, and a
        // link to nowhere is still listed, without size or time.
        if (fstatat(dirfd(d), e->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
            ent.is_link = S_ISLNK(own.st_mode);
            ent.is_plain = S_ISREG(own.st_mode);
        }
        if (fstatat(dirfd(d), e->d_name, &st, 0) == 0) {
            ent.is_dir = S_ISDIR(st.st_mode);
            ent.size = st.st_size;
            ent.mtime = st.st_mtim.tv_sec;
            ent.mtime_ns = (int32_t)st.st_mtim.tv_nsec;
        }
        out->push_back(ent);
    }
    closedir(d);
    // readdir has no useful order. This one is by bytes, so upper case comes before lower case.
    std::sort(out->begin(), out->end(), [](const PL_DIRENT &a, const PL_DIRENT &b) { return a.name < b.name; });
    return 1;
}

// Creates an empty file and returns its name without the folder: up to three letters of the prefix
// in upper case, five hex digits and .TMP, so "abcd" may give "ABC0F3C2.TMP".
int pl_temp_file(const std::string &dir, const char *prefix, std::string *name)
{
    std::string pre;
    for (const char *c = prefix ? prefix : ""; *c && pre.size() < 3; ++c)
        pre += (char)((*c >= 'a' && *c <= 'z') ? *c - 32 : *c);
    std::string real;
    pl_find_path(dir, &real);
    static std::mt19937 gen(std::random_device{}() ^ (unsigned)getpid());
    for (int tries = 0; tries < 1000; ++tries) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%05X", (unsigned)(gen() & 0xFFFFF));
        std::string file = pre + buf + ".TMP";
        // O_EXCL makes the test for an existing name and the creation one step, so two processes
        // cannot both get the same file.
        int fd = open(join(real, file).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            if (name) *name = file;
            return 1;
        }
        // Only a name already taken is worth another number; other errors, such as a missing
        // folder, would come back each time.
        if (errno != EEXIST) return 0;
    }
    errno = EEXIST;
    return 0;
}

// Returns 1 with the lock held through *fd, 0 when another holder has it, and -1 on an error. The
// lock lasts as long as the descriptor stays open, so the caller keeps it for pl_unlock_file.
int pl_lock_file(const std::string &path, int *fd)
{
    *fd = -1;
    // A holder that releases removes the file; whoever opened the old file
    // just before that must not believe it holds the lock of the path.
    for (int tries = 0; tries < 20; ++tries) {
        int f = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (f < 0) return -1;
        if (flock(f, LOCK_EX | LOCK_NB) != 0) {
            // close may change errno, so the reason flock gave is kept across it.
            int err = errno;
            close(f);
            errno = err;
            return err == EWOULDBLOCK ? 0 : -1;
        }
        struct stat held, now;
        // The lock counts only if the path still names the file that was locked. Otherwise a
        // holder removed it between open and flock, and the next round opens or creates the
        // current one.
        if (fstat(f, &held) == 0 && stat(path.c_str(), &now) == 0 && same_file(held, now)) {
            *fd = f;
            return 1;
        }
        close(f);
    }
    errno = EWOULDBLOCK;
    return 0;
}

void pl_unlock_file(int fd, const std::string &path, int remove)
{
    if (fd < 0) return;
    struct stat held, now;
    // The file is removed while the lock is still held. Were the descriptor closed first, another
    // process could lock the file and then have it deleted under it. The comparison spares a
    // different file that has taken the path.
    if (remove && !path.empty() && fstat(fd, &held) == 0 && stat(path.c_str(), &now) == 0 && same_file(held, now))
        unlink(path.c_str());
    close(fd);
}

namespace {
// Opens without blocking, so that a FIFO cannot hold the open, then takes
// the descriptor only when it is a plain file within the bound.
int open_checked(const char *path, int flags, PL_LINK link, int64_t max, struct stat *out, mode_t mode = S_IRUSR | S_IWUSR)
{
    int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC | (link == PL_LINK::FOLLOW ? 0 : O_NOFOLLOW), mode);
    // A link in the last name fails here with ELOOP, the answer the checks
    // below give for anything else not a plain file. A FIFO or device does
    // not fail here: O_NONBLOCK opens it at once and the fstat refuses it
    // (only a FIFO opened write-only with no reader fails here, ENXIO).
    if (fd < 0) return -1;
    struct stat own;
    // The caller's record is filled when there is one, so it describes the file actually opened
    // and needs no second stat by path.
    struct stat &st = out ? *out : own;
    int err = 0;
    if (fstat(fd, &st) != 0) err = errno;
    else if (!S_ISREG(st.st_mode)) err = ELOOP;
    else if ((int64_t)st.st_size > max) err = EFBIG;
    else if (!(flags & O_NONBLOCK) && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) err = errno;
    if (err) {
        close(fd);
        errno = err;
        return -1;
    }
    return fd;
}
}  // namespace

// Refuses a link in the last component only; links in the folders above it are followed as usual.
int pl_open_plain(const std::string &path, int flags, PL_BOUND max, struct stat *st)
{
    return open_checked(path.c_str(), flags, PL_LINK::REFUSE, max.bytes, st);
}

int pl_open_chosen(const std::string &path, int flags, PL_BOUND max, struct stat *st)
{
    return open_checked(path.c_str(), flags, PL_LINK::FOLLOW, max.bytes, st);
}

// No size limit applies. A file created here gets 0644 less the umask, where the two functions
// above would give it 0600.
int pl_open_write(const std::string &path, int flags, PL_LINK link)
{
    return open_checked(path.c_str(), flags, link, PL_NO_BOUND.bytes, nullptr, 0644);
}

// Reads from the current position to the end. Returns 0 with errno set on failure, and then *out
// is empty if the bound was exceeded but may hold the part already read after a read error.
int pl_read_fd(int fd, std::string *out, PL_BOUND max)
{
    out->clear();
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 0;
        if (n == 0) return 1;
        // A file that grows while it is read is held to its bound too.
        if ((int64_t)(out->size() + (size_t)n) > max.bytes) {
            out->clear();
            errno = EFBIG;
            return 0;
        }
        out->append(buf, (size_t)n);
    }
}

namespace {
// Takes over fd and closes it in both outcomes, keeping the errno of the read. A negative fd
// passes straight through, so the errno of the failed open is what the caller sees.
int read_through(int fd, std::string *out, PL_BOUND max)
{
    if (fd < 0) return 0;
    int ok = pl_read_fd(fd, out, max);
    int err = errno;
    close(fd);
    errno = err;
    return ok;
}
}  // namespace

int pl_read_file(const std::string &path, std::string *out, PL_BOUND max)
{
    // read_through leaves *out alone when the open failed, so old contents have to go here.
    out->clear();
    return read_through(pl_open_plain(path, O_RDONLY, max), out, max);
}

int pl_read_chosen(const std::string &path, std::string *out, PL_BOUND max)
{
    out->clear();
    return read_through(pl_open_chosen(path, O_RDONLY, max), out, max);
}

FILE *pl_fopen_read(const std::string &path, PL_BOUND max, PL_LINK link)
{
    int fd = link == PL_LINK::FOLLOW ? pl_open_chosen(path, O_RDONLY, max) : pl_open_plain(path, O_RDONLY, max);
    if (fd < 0) return nullptr;
    FILE *f = fdopen(fd, "rb");
    // After a successful fdopen the stream owns the descriptor and fclose closes it; only on
    // failure is it still ours to close.
    if (!f) close(fd);
    return f;
}

// Copies all of src whatever the two positions were, so both descriptors must be seekable. They
// are left where the copying ended.
int pl_copy_fd(int src, int dst)
{
    if (lseek(src, 0, SEEK_SET) != 0 || lseek(dst, 0, SEEK_SET) != 0) return 0;
    char buf[65536];
    for (;;) {
        ssize_t n = read(src, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return 0;
        if (n == 0) break;
        if (!pl_write_all(dst, buf, (size_t)n)) return 0;
    }
    return 1;
}

int pl_lstat(const std::string &path, struct stat *st) { return lstat(path.c_str(), st); }

int pl_stat(const std::string &path, struct stat *st) { return stat(path.c_str(), st); }

int pl_unlink(const std::string &path) { return unlink(path.c_str()); }

// An entry that was not there counts as success, since what matters is that it is gone afterwards.
int pl_remove_entry(const std::string &path) { return unlink(path.c_str()) == 0 || errno == ENOENT; }

int pl_open_folder(const std::string &path, PL_LINK link)
{
    std::string p = path;
    // A trailing '/' would make a link in the last name be followed.
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return open(p.c_str(), O_RDONLY | O_DIRECTORY | (link == PL_LINK::FOLLOW ? 0 : O_NOFOLLOW) | O_CLOEXEC);
}

// The name is looked up in the open folder itself, so renaming a folder above it meanwhile changes
// nothing. A link is refused even if it leads to a folder.
int pl_open_subfolder(int dirfd, const std::string &name)
{
    return openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

namespace {
// The names in an open folder with whether each is a real folder.
std::vector<std::pair<std::string, bool>> entries_of(int dirfd)
{
    std::vector<std::pair<std::string, bool>> out;
    // closedir closes the descriptor it was given, so it gets a duplicate and the caller's stays
    // open.
    int own = dup(dirfd);
    DIR *d = own >= 0 ? fdopendir(own) : nullptr;
    if (!d) {
        if (own >= 0) close(own);
        return out;
    }
    // A duplicate shares its read position with the original, so an earlier listing would have
    // left it at the end and this one would come out empty.
    rewinddir(d);
    while (struct dirent *e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        struct stat st;
        bool folder = fstatat(dirfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        out.push_back({e->d_name, folder});
    }
    closedir(d);
    return out;
}
}  // namespace

int pl_empty_folder_fd(int dirfd)
{
    if (dirfd < 0) return 0;
    int ok = 1;
    // The names were all collected beforehand, so deleting does not disturb the listing. Links are
    // removed themselves, not their targets, real subfolders stay, and one failure does not stop
    // the rest.
    for (const auto &e : entries_of(dirfd))
        if (!e.second && (!pl_write_point() || unlinkat(dirfd, e.first.c_str(), 0) != 0)) ok = 0;
    return ok;
}

void pl_move_subfolders_fd(int from, int to)
{
    if (from < 0 || to < 0) return;
    // RENAME_NOREPLACE leaves a name alone that already exists in the target folder. A folder that
    // could not be moved stays where it was, and the caller is not told.
    for (const auto &e : entries_of(from))
        if (e.second && pl_write_point()) renameat2(from, e.first.c_str(), to, e.first.c_str(), RENAME_NOREPLACE);
}

// One write may take only part of the data: of 10 bytes with 4 accepted, the next round offers the
// 6 from p + 4. Returns 0 with errno set when the rest cannot be written.
int pl_write_all(int fd, const void *data, size_t n)
{
    const char *p = static_cast<const char *>(data);
    while (n > 0) {
        ssize_t w = pl_gated_write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        // Nothing written and no error would repeat forever, so it is treated as a full disk.
        if (w == 0) {
            errno = ENOSPC;
            return 0;
        }
        p += w;
        n -= (size_t)w;
    }
    return 1;
}

int pl_flush_fd(int fd) { return fd >= 0 && fsync(fd) == 0; }

int pl_flush_path(const std::string &path)
{
    // A link is never followed: what it names is not the folder's data,
    // and its own entry is made durable with its folder.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP;
    int ok = fsync(fd) == 0 || errno == EINVAL;  // some folders cannot be synced
    close(fd);
    return ok;
}

// Returns one entry for each descriptor, in the same order, non-zero when it was synced; a
// negative descriptor gives 0. char rather than bool matters: vector<bool> packs several entries
// into a byte, which the threads could not write independently.
std::vector<char> pl_sync_fds(const std::vector<int> &fds, int data_only)
{
    std::vector<char> ok(fds.size(), 0);
    // Every write on its way first: each wait is then for its own data only.
    for (int fd : fds)
        if (fd >= 0) sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Each thread takes the next free index from this counter, so each descriptor is synced once
    // and a slow one does not hold up the others.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < fds.size();)
            ok[i] = fds[i] >= 0 && (data_only ? fdatasync(fds[i]) : fsync(fds[i])) == 0;
    };
    std::vector<std::thread> helpers;
    // One helper for every four files, at most 15: 3 files are synced by the caller alone, 256 by
    // 16 threads with it.
    size_t n = std::min<size_t>(15, fds.size() / 4);
    for (size_t k = 0; k < n; k++) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break;  // fewer threads: the rest is synced from here
        }
    }
    // The caller works too, so everything gets done even with no helper. The joins must come
    // before the return, as the helpers use ok, next and fds by reference.
    work();
    for (std::thread &t : helpers) t.join();
    return ok;
}

// Flushes the files in batches and stops after the first batch with a failure, giving in *failed
// the index in paths of the first bad one. Unlike in pl_flush_path a link counts as a failure,
// because its open gives no descriptor.
int pl_flush_files(const std::vector<std::string> &paths, size_t *failed)
{
    const size_t batch = 256;  // descriptors open at once
    for (size_t from = 0; from < paths.size(); from += batch) {
        size_t to = std::min(paths.size(), from + batch);
        std::vector<int> fds;
        for (size_t i = from; i < to; i++) fds.push_back(open(paths[i].c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        std::vector<char> synced = pl_sync_fds(fds, 0);
        // paths.size() stands for no failure, as it is no valid index. The loop goes on after
        // finding one because the other descriptors still have to be closed.
        size_t bad = paths.size();
        for (size_t i = from; i < to; i++) {
            if (!synced[i - from] && bad == paths.size()) bad = i;
            if (fds[i - from] >= 0) close(fds[i - from]);
        }
        if (bad != paths.size()) {
            if (failed) *failed = bad;
            return 0;
        }
    }
    return 1;
}

// Replaces the contents of a file so that its name leads to either the old data or the new, never
// to a part. A failure up to the rename removes the temporary file and leaves the old one
// untouched; errno and *error tell why.
int pl_replace_file(const std::string &given, const void *data, size_t n, std::string *error, int options)
{
    auto fail = [&](const char *what, int err) {
        if (error) *error = std::string(what) + ": " + strerror(err);
        errno = err;
        return 0;
    };
    std::string path = given;
    struct stat lst;
    char real[PATH_MAX];
    // The rename would put the new file in place of the link itself, so with this option the
    // target's path is used from here on. If realpath cannot resolve the link, it is the link that
    // gets replaced.
    if ((options & PL_REPLACE_FOLLOWLINK) && lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) &&
        realpath(path.c_str(), real))
        path = real;
    // A rename needs rights to the folder only, so a read-only file would be replaced without
    // complaint. The first test lets a file that does not exist yet pass.
    if ((options & PL_REPLACE_NOREADONLY) && access(path.c_str(), F_OK) == 0 && access(path.c_str(), W_OK) != 0)
        return fail("Could not write", EACCES);
    if (pl_change_hook && !pl_change_hook(path.c_str())) return fail("Could not write", errno);
    // When the hook takes the path over for a later sync, both the flush of the file and that of
    // its folder are left out below.
    bool later = pl_sync_later_hook && pl_sync_later_hook(path.c_str());
    std::string dir = parent_of(path);
    std::string base = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // In the same folder, because rename cannot cross file systems. pl_is_replace_temp recognises
    // names of this shape, so the two have to change together.
    std::string tmpl = join(dir, "." + base + ".XXXXXX");
    // mkostemp writes the chosen characters into its argument, which therefore has to be a
    // writable, terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) return fail("Could not create a temporary file", errno);
    std::string tmp(buf.data());

    mode_t mode;
    struct stat st;
    // mkostemp creates the file for its owner only, so the mode must be set: that of the file
    // being replaced if there is one, else 0600 or what an ordinary new file would get. With a
    // umask of 022 that is 0666 & ~022 = 0644.
    if (stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else if (options & PL_REPLACE_PRIVATE) {
        mode = 0600;
    } else {
        // The umask can only be read by setting it, so it is put back at once.
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int err = 0;
    const char *what = nullptr;
    if (fchmod(fd, mode) != 0) {
        err = errno;
        what = "Could not set permissions";
    } else if (!pl_write_all(fd, data, n)) {
        err = errno;
        what = "Could not write";
    } else if (!later && fsync(fd) != 0) {
        err = errno;
        what = "Could not flush";
    }
    // The descriptor is closed in every case, but its error is recorded only when no earlier step
    // failed, so the first cause is the one reported.
    if (close(fd) != 0 && !what) {
        err = errno;
        what = "Could not close";
    }
    if (!what && (!pl_write_point() || rename(tmp.c_str(), path.c_str()) != 0)) {
        err = errno;
        what = "Could not rename";
    }
    if (what) {
        unlink(tmp.c_str());
        return fail(what, err);
    }
    // The rename is a change to the folder and lasts through a crash only once the folder is
    // flushed as well. Its result is not passed on, as the new file is already in place.
    if (!later) pl_flush_path(dir);
    if (error) error->clear();
    return 1;
}

int pl_is_replace_temp(const std::string &name)
{
    // mkostemp's six characters after ".", a name of at least one character before.
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return 0;
    for (size_t i = name.size() - 6; i < name.size(); i++)
        if (!isalnum((unsigned char)name[i])) return 0;
    return 1;
}

// ---- mount table ----

namespace {

struct MOUNT {
    std::string root;    // path inside the mounted file system
    std::string point;   // where it is mounted
    std::string fstype;
    std::string source;
};

bool is_octal(char c) { return c >= '0' && c <= '7'; }

// The kernel writes space, tab, newline and backslash as \ooo.
std::string unescape_mount(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // "\040" becomes 0*64 + 4*8 + 0 = 32, a space. A backslash without three octal digits
        // after it is kept as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && is_octal(s[i + 1]) && is_octal(s[i + 2]) && is_octal(s[i + 3])) {
            out += (char)((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<MOUNT> parse_mountinfo(const std::string &text)
{
    std::vector<MOUNT> mounts;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        std::vector<std::string> w;
        std::string tok;
        while (f >> tok) w.push_back(tok);
        // A varying number of optional fields comes before the "-", so the type and source are
        // counted from there, while root and mount point have fixed places before it.
        auto dash = std::find(w.begin(), w.end(), "-");
        if (w.size() < 6 || dash == w.end() || w.end() - dash < 3) continue;
        MOUNT m;
        m.root = unescape_mount(w[3]);
        m.point = unescape_mount(w[4]);
        m.fstype = *(dash + 1);
        m.source = unescape_mount(*(dash + 2));
        mounts.push_back(m);
    }
    return mounts;
}

bool is_network_fs(const std::string &t) { return t == "cifs" || t == "smb3" || t == "smbfs" || t == "nfs" || t == "nfs4"; }

// Only types on this list can become volumes; others, such as proc or tmpfs, hold no files the
// user would look for on a drive.
bool is_real_fs(const std::string &t)
{
    static const char *const real[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "zfs",
                                       "vfat", "msdos", "exfat", "ntfs", "ntfs3", "fuseblk", "hfs", "hfsplus",
                                       "iso9660", "udf", "fuse.sshfs", "9p", "virtiofs"};
    for (const char *r : real)
        if (t == r) return true;
    return is_network_fs(t);
}

// Compares whole components: "/media" and "/media/usb" are under "/media", "/mediaplayer" is not.
bool under(const std::string &path, const char *top)
{
    size_t n = strlen(top);
    return path.compare(0, n, top) == 0 && (path.size() == n || path[n] == '/');
}

std::string with_slash(std::string p)
{
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

// Label of a block device from /dev/disk/by-label, "" when it has none.
std::string device_label(const std::string &dev)
{
    char want[PATH_MAX];
    // Sources that are not paths have no label. realpath settles different names for one device,
    // since the entries in by-label are links to it.
    if (dev.empty() || dev[0] != '/' || !realpath(dev.c_str(), want)) return {};
    std::string label;
    if (DIR *d = opendir("/dev/disk/by-label")) {
        while (struct dirent *e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            char got[PATH_MAX];
            std::string link = std::string("/dev/disk/by-label/") + e->d_name;
            if (realpath(link.c_str(), got) && strcmp(got, want) == 0) {
                // udev writes unsafe characters as \xNN.
                const char *s = e->d_name;
                for (size_t i = 0; s[i]; ++i) {
                    unsigned v;
                    if (s[i] == '\\' && s[i + 1] == 'x' && std::sscanf(s + i + 2, "%2x", &v) == 1) {
                        label += (char)v;
                        // With the loop's own step this passes the four characters of \xNN.
                        i += 3;
                    } else {
                        label += s[i];
                    }
                }
                break;
            }
        }
        closedir(d);
    }
    return label;
}

// "/home/u/" gives "u", and "/" alone gives an empty string.
std::string base_name(const std::string &p)
{
    std::string s = p;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

// Server and path components of a network source or a UNC path; the server
// first. Empty when it is neither.
std::vector<std::string> remote_parts(const MOUNT &m)
{
    std::vector<std::string> parts;
    // NFS writes its source as server:/path, the others as //server/share. "srv:/export/a" thus
    // becomes srv, export, a, comparable part by part with a UNC path.
    if (m.fstype == "nfs" || m.fstype == "nfs4") {
        size_t colon = m.source.find(':');
        if (colon == std::string::npos) return {};
        parts.push_back(m.source.substr(0, colon));
        for (auto &c : split(m.source.substr(colon + 1), '/')) parts.push_back(c);
    } else {
        std::string s = m.source;
        std::replace(s.begin(), s.end(), '\\', '/');
        if (s.compare(0, 2, "//") != 0) return {};
        parts = split(s, '/');
    }
    // When only a folder inside the share is mounted, root names it, and it belongs to the remote
    // path as well.
    for (auto &c : split(m.root, '/')) parts.push_back(c);
    return parts;
}

}  // namespace

// Lists "/" first, then the home folder, then the other mounts in table order. Taking the table as
// text lets a caller supply one, though labels and folder checks still come from the running
// system.
int pl_list_volumes_from(const std::string &mountinfo, std::vector<PL_VOLUME> *out)
{
    out->clear();
    std::vector<MOUNT> mounts = parse_mountinfo(mountinfo);
    std::string rootdev;
    for (auto &m : mounts)
        if (m.point == "/") rootdev = m.source;
    out->push_back({"/", device_label(rootdev), PL_VOL_FIXED});
    const char *home = getenv("HOME");
    std::string homedir = home && *home ? with_slash(home) : "";
    struct stat st;
    if (!homedir.empty() && homedir != "/" && stat(homedir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        out->push_back({homedir, base_name(homedir), PL_VOL_FIXED});
    for (auto &m : mounts) {
        if (!is_real_fs(m.fstype) || m.point == "/") continue;
        // Mounts the system keeps for itself are left out. /run/media is the exception under /run,
        // because desktops mount removable disks there.
        if (under(m.point, "/proc") || under(m.point, "/sys") || under(m.point, "/dev") || under(m.point, "/snap") ||
            (under(m.point, "/run") && !under(m.point, "/run/media")) || under(m.point, "/boot"))
            continue;
        // Containers bind single files (/etc/hosts); only folders are volumes.
        if (stat(m.point.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        PL_VOLUME v;
        v.root = with_slash(m.point);
        // A home folder on its own file system is already in the list from above.
        if (v.root == homedir) continue;
        if (is_network_fs(m.fstype)) {
            v.kind = PL_VOL_NETWORK;
            v.label = m.source;
        } else {
            v.kind = (m.fstype == "iso9660" || m.fstype == "udf") ? PL_VOL_CDROM
                     : (under(m.point, "/media") || under(m.point, "/run/media")) ? PL_VOL_REMOVABLE
                                                                                   : PL_VOL_FIXED;
            v.label = device_label(m.source);
            if (v.label.empty()) v.label = base_name(m.point);
        }
        // A later mount on the same point hides the earlier one.
        auto same = std::find_if(out->begin(), out->end(), [&](const PL_VOLUME &o) { return o.root == v.root; });
        if (same != out->end())
            *same = v;
        else
            out->push_back(v);
    }
    return 1;
}

int pl_list_volumes(std::vector<PL_VOLUME> *out)
{
    return pl_list_volumes_from(read_text("/proc/self/mountinfo"), out);
}

// True for two leading separators of either kind followed by something that is not one: "\\srv"
// and "//srv" pass, "///x" and "//" do not. It looks only at the text, not at whether the server
// exists.
int pl_is_network_path(const std::string &path)
{
    if (path.size() < 3) return 0;
    bool lead = (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    return lead && path[2] != '\\' && path[2] != '/';
}

// Turns a UNC path into the local path below the mount that holds it. With //srv/share mounted on
// /mnt/s, "\\srv\share\docs\a.txt" becomes /mnt/s/docs/a.txt. Returns 0 with *local untouched when
// no mount covers it.
int pl_map_network_path_from(const std::string &mountinfo, const std::string &path, std::string *local)
{
    if (!pl_is_network_path(path)) return 0;
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    std::vector<std::string> want = split(p, '/');
    if (want.size() < 2) return 0;  // a server without a share
    // Points into mounts, which must therefore stay as it is until the result has been built.
    const MOUNT *best = nullptr;
    size_t best_len = 0;
    std::vector<MOUNT> mounts = parse_mountinfo(mountinfo);
    for (auto &m : mounts) {
        if (!is_network_fs(m.fstype)) continue;
        std::vector<std::string> have = remote_parts(m);
        // A mount deeper than the wanted path cannot contain it, and one that names only a server
        // has no share to compare.
        if (have.size() < 2 || have.size() > want.size()) continue;
        bool match = true;
        for (size_t i = 0; i < have.size() && match; ++i) match = strcasecmp(have[i].c_str(), want[i].c_str()) == 0;
        // The longest match wins: with both srv/share and srv/share/docs mounted, a path in docs
        // goes to the second, and only the parts after it are appended.
        if (match && have.size() > best_len) {
            best = &m;
            best_len = have.size();
        }
    }
    if (!best) return 0;
    std::string out = best->point;
    for (size_t i = best_len; i < want.size(); ++i) out = join(out, want[i]);
    // split dropped a trailing separator, so it is put back for callers that mark folders with it.
    if (p.back() == '/' && out.back() != '/') out += '/';
    // Shares are case-insensitive where they come from; find the local names.
    pl_find_path(out, &out);
    *local = out;
    return 1;
}

int pl_map_network_path(const std::string &path, std::string *local)
{
    return pl_map_network_path_from(read_text("/proc/self/mountinfo"), path, local);
}
