#include "model/recfile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/commitmark.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "model/shapefile.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"

void (*store_io_hook)(int op, int fd) = nullptr;

namespace {

std::map<int, std::string> open_paths;  // descriptor -> path, while open
std::set<std::string> changed_paths;    // written since the last sync

int track(int fd, const char *path)
{
    if (fd >= 0) open_paths[fd] = path;
    return fd;
}

int hold_depth = 0;
std::set<HELDFILE *> kept_files; // those holding a descriptor

}  // namespace

int held_open(HELDFILE *h, const char *path)
{
    if (h->fd >= 0 && strcmp(h->path, path) == 0) return h->fd;
    held_drop(h);
    int fd = rec_open(path);
    if (fd < 0 || hold_depth == 0 || strlen(path) >= sizeof h->path) return fd;
    h->fd = fd;
    snprintf(h->path, sizeof h->path, "%s", path);
    kept_files.insert(h);
    return fd;
}

int held_done(HELDFILE *h, int fd)
{
    if (fd >= 0 && fd == h->fd) return 1;
    return rec_close(fd);
}

int held_write(HELDFILE *h, const char *path, long off, const unsigned char *buf, int len)
{
    int fd = held_open(h, path);
    if (fd < 0) return -1;
    if (fd == h->fd && commit_watching()) {
        h->later[off].assign((const char *)buf, (size_t)len);
        return 1;
    }
    int ok = rec_write_at(fd, off, buf, len);
    return held_done(h, fd) && ok ? 1 : 0;
}

int held_flush(HELDFILE *h)
{
    if (h->later.empty()) return 1;
    std::map<long, std::string> todo;
    todo.swap(h->later);
    // A change that failed is put back whole: nothing more to write.
    if (!commit_ok() || h->fd < 0) return 1;
    std::string run;
    for (auto it = todo.begin(); it != todo.end();) {
        long first = it->first, end = first;
        run.clear();
        for (; it != todo.end() && it->first == end; ++it) {
            run += it->second;
            end += (long)it->second.size();
        }
        if (!rec_write_at(h->fd, first, (const unsigned char *)run.data(), (int)run.size())) return 0;
    }
    return 1;
}

int held_drop(HELDFILE *h)
{
    if (h->fd < 0) return 1;
    int flushed = held_flush(h);
    int fd = h->fd;
    h->fd = -1;
    h->path[0] = '\0';
    kept_files.erase(h);
    return rec_close(fd) && flushed;
}

int store_holding() { return hold_depth > 0; }

int store_hold_writes(int on)
{
    if (on) {
        hold_depth++;
        return 1;
    }
    if (hold_depth == 0 || hold_depth > 1) {
        if (hold_depth > 0) hold_depth--;
        return 1;
    }
    // The shape file made new reaches its file before the descriptors go.
    shp_write_kept_back();
    hold_depth = 0;
    int ok = 1;
    std::set<HELDFILE *> all = kept_files;
    for (HELDFILE *h : all)
        if (!held_drop(h)) ok = 0;
    return ok;
}

int open_folder(const char *path)
{
    return pl_open_folder(path);
}

int rec_open(const char *path, struct stat *st) { return track(pl_open_plain(path, O_RDWR, PL_MAX_RECORDS, st), path); }

namespace {
int create_with(const char *path, int how)
{
    if (!commit_journal(path, COMMIT_WHOLE) || !pl_write_point()) return -1;
    shp_forget_written(path);
    int fd = track(pl_open_plain(path, O_RDWR | O_CREAT | how), path);
    // Truncation changed the file even when nothing is written to it.
    if (fd >= 0) changed_paths.insert(path);
    return fd;
}
}  // namespace

int rec_create(const char *path) { return create_with(path, O_TRUNC); }

int rec_create_new(const char *path) { return create_with(path, O_EXCL); }

int rec_remove(const char *path)
{
    if (!commit_journal(path, COMMIT_WHOLE) || !pl_write_point()) return 0;
    shp_forget_written(path);
    std::set<HELDFILE *> all = kept_files;
    for (HELDFILE *h : all)
        if (strcmp(h->path, path) == 0) held_drop(h);
    return pl_remove_entry(path);
}

int rec_close(int fd)
{
    if (fd < 0) return 0;
    open_paths.erase(fd);
    return close(fd) == 0 ? 1 : 0;
}

const char *rec_path(int fd)
{
    auto it = open_paths.find(fd);
    return it == open_paths.end() ? "" : it->second.c_str();
}

void store_mark_changed(const char *path)
{
    if (path && path[0]) changed_paths.insert(path);
}

namespace {
// The descriptor a changed file is synced through: its open one, or one
// opened for the sync (*own set); -1 when there is nothing of ours to sync
// (removed since, or something else took the name).
int sync_fd(const std::string &path, int *own)
{
    *own = 0;
    for (const auto &o : open_paths)
        if (o.second == path) return o.first;
    // A file closed since it was written is synced through a new
    // descriptor: the data waiting belongs to the file, not to one
    // descriptor.
    // A link or anything but a plain file under the name is not ours.
    int fd = rec_open(path.c_str());
    if (fd < 0) {
        if (errno == ENOENT || errno == EISDIR || errno == ELOOP) return -1;
        fd = track(pl_open_plain(path, O_RDONLY), path.c_str());
        if (fd < 0) return errno == ENOENT || errno == ELOOP ? -1 : -2;
    }
    *own = 1;
    return fd;
}

void sync_failed(const std::string &path, size_t others)
{
    char text[STORE_PATHLEN + 96];
    const char *base = strrchr(path.c_str(), '/');
    std::string shown = pl_shown_name(base ? base + 1 : path.c_str());
    base = shown.c_str();
    if (others) snprintf(text, sizeof text, "ERROR(store_sync_changed): Could not write %s and %zu other files.", base, others);
    else snprintf(text, sizeof text, "ERROR(store_sync_changed): Could not write %s.", base);
    error_box(text);
}

}  // namespace

int store_sync_changed()
{
    int ok = 1;
    // Writes still held back belong to what is synced now.
    for (HELDFILE *h : std::set<HELDFILE *>(kept_files))
        if (!held_flush(h)) {
            sync_failed(h->path, 0);
            ok = 0;
        }
    const size_t batch = 256;
    std::vector<std::string> todo(changed_paths.begin(), changed_paths.end());
    changed_paths.clear();
    // Each file is synced by itself, never its whole filesystem, which
    // would wait for every other program's writes too. The writes of a
    // batch of files are all sent to the disk before the first of them is
    // waited for: each sync then waits for its own data only, instead of
    // sending it alone. A batch keeps the descriptors opened for it within
    // bounds.
    std::set<std::string> folders;
    for (size_t from = 0; from < todo.size(); from += batch) {
        size_t to = std::min(todo.size(), from + batch);
        std::vector<int> fds(to - from), own(to - from);
        for (size_t i = from; i < to; i++) {
            fds[i - from] = sync_fd(todo[i], &own[i - from]);
            if (fds[i - from] >= 0 && store_io_hook) store_io_hook(STORE_IO_SYNC, fds[i - from]);
        }
        std::vector<char> synced = pl_sync_fds(fds, 1);
        for (size_t i = from; i < to; i++) {
            int fd = fds[i - from];
            size_t cut = todo[i].rfind('/');
            if (cut != std::string::npos) folders.insert(todo[i].substr(0, cut + 1));
            if (fd == -1) continue;
            if (own[i - from] && fd >= 0) rec_close(fd);
            if (!synced[i - from]) {
                sync_failed(todo[i], 0);
                ok = 0;
            }
        }
    }
    // Their names: made, removed or replaced by a rename.
    for (const std::string &f : folders) {
        int fd = track(pl_open_folder(f, PL_LINK::FOLLOW), f.c_str());
        if (fd < 0) continue;
        if (fsync(fd) != 0 && errno != EINVAL) {
            sync_failed(f.substr(0, f.size() - 1), 0);
            ok = 0;
        }
        rec_close(fd);
    }
    return ok;
}

namespace {
// A file of the open project replaced inside a change is synced, with
// its folder, as the change commits: the change journaled its old bytes,
// so a kill before then puts them back.
int sync_with_change(const char *path)
{
    if (!proj_open || !commit_watching() || !path) return 0;
    char folder[STORE_PATHLEN];
    if (!proj_filepath("", folder, sizeof folder)) return 0;
    size_t n = strlen(folder);
    const char *slash = strrchr(path, '/');
    if (n == 0 || !slash || (size_t)(slash - path) + 1 != n || strncmp(path, folder, n) != 0) return 0;
    changed_paths.insert(path);
    return 1;
}
const bool sync_later_hooked = (pl_sync_later_hook = sync_with_change, true);
}  // namespace

int rec_read_at(int fd, long off, unsigned char *buf, int len)
{
    if (fd < 0 || off < 0 || len < 0) return -1;
    if (store_io_hook) store_io_hook(STORE_IO_READ, fd);
    int got = 0;
    while (got < len) {
        ssize_t n = pread(fd, buf + got, (size_t)(len - got), (off_t)(off + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += (int)n;
    }
    return got;
}

int rec_write_at(int fd, long off, const unsigned char *buf, int len)
{
    if (fd < 0 || off < 0 || len < 0) return 0;
    auto it = open_paths.find(fd);
    // Into the running change's marker first: the bytes it overwrites; a
    // write past the end only needs the length it had.
    if (it != open_paths.end() && commit_watching() && !commit_journal_write(it->second.c_str(), fd, off, len))
        return 0;
    if (store_io_hook) store_io_hook(STORE_IO_WRITE, fd);
    if (it != open_paths.end()) {
        changed_paths.insert(it->second);
        shp_forget_written(it->second.c_str());
    }
    int put = 0;
    while (put < len) {
        ssize_t n = pl_gated_pwrite(fd, buf + put, (size_t)(len - put), (off_t)(off + put));
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;
        }
        if (n == 0) return 0;
        put += (int)n;
    }
    return 1;
}

int rec_sync(int fd)
{
    if (fd < 0) return 0;
    if (store_io_hook) store_io_hook(STORE_IO_SYNC, fd);
    return fdatasync(fd) == 0 ? 1 : 0;
}

long rec_filesize(int fd)
{
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return (long)st.st_size;
}

int rf_load(RECFILE *f, int fd)
{
    long size = rec_filesize(fd);
    if (size < 0) return 0;
    unsigned char *data = size ? (unsigned char *)malloc((size_t)size) : nullptr;
    if (size && !data) return 0;
    int got = size ? rec_read_at(fd, 0, data, (int)size) : 0;
    if (got < 0) {
        free(data);
        return 0;
    }
    f->fd = fd;
    f->data = data;
    f->size = got;
    f->cap = size;
    return 1;
}

const unsigned char *rf_at(const RECFILE *f, long off, int len)
{
    if (f->fd < 0 || !f->data || off < 0 || len < 0 || off > f->size - len) return nullptr;
    return f->data + off;
}

int rf_read(const RECFILE *f, long off, unsigned char *buf, int len)
{
    if (f->fd < 0 || off < 0 || len < 0 || off >= f->size) return f->fd < 0 || off < 0 || len < 0 ? -1 : 0;
    long n = f->size - off < len ? f->size - off : len;
    memcpy(buf, f->data + off, (size_t)n);
    return (int)n;
}

namespace {
int make_room(RECFILE *f, long end)
{
    if (end <= f->cap) return 1;
    // Room grows by half again, so appending record by record stays linear.
    long cap = f->cap + f->cap / 2;
    if (cap < end) cap = end;
    if (cap < 4096) cap = 4096;
    unsigned char *data = (unsigned char *)realloc(f->data, (size_t)cap);
    if (!data) return 0;
    f->data = data;
    f->cap = cap;
    return 1;
}

void copy_in(RECFILE *f, long off, const unsigned char *buf, int len)
{
    if (off > f->size) memset(f->data + f->size, 0, (size_t)(off - f->size));
    memcpy(f->data + off, buf, (size_t)len);
    if (off + len > f->size) f->size = off + len;
}
}  // namespace

int rf_write(RECFILE *f, long off, const unsigned char *buf, int len)
{
    if (f->fd < 0 || off < 0 || len < 0 || !make_room(f, off + len)) return 0;
    if (!rec_write_at(f->fd, off, buf, len)) {
        // Part of it may have reached the file: the copy follows the file.
        int fd = f->fd;
        free(f->data);
        *f = {RECFILE_CLOSED, nullptr, 0, 0};
        if (!rf_load(f, fd)) f->fd = fd;
        return 0;
    }
    copy_in(f, off, buf, len);
    return 1;
}

int rf_keep(RECFILE *f, long off, const unsigned char *buf, int len)
{
    if (f->fd < 0 || off < 0 || len < 0 || !make_room(f, off + len)) return 0;
    copy_in(f, off, buf, len);
    return 1;
}

int rf_release(RECFILE *f)
{
    int fd = f->fd;
    free(f->data);
    *f = {RECFILE_CLOSED, nullptr, 0, 0};
    return fd;
}

int proj_filepath(const char *file, char *out, size_t outlen)
{
    // Put together by hand: a drawing asks for it on every section.
    const char *parts[4] = {proj_dir, proj_name, ".DIR/", file};
    size_t at = 0;
    for (const char *p : parts) {
        size_t n = strlen(p);
        if (at + n >= outlen) {
            if (outlen) out[0] = '\0';
            return 0;
        }
        memcpy(out + at, p, n);
        at += n;
    }
    out[at] = '\0';
    return 1;
}

int prog_filepath(const char *file, char *out, size_t outlen)
{
    int n = snprintf(out, outlen, "%s%s", prog_dir, file);
    return n >= 0 && (size_t)n < outlen;
}

namespace {
std::set<std::string> reported, reported_cmd;
}

void store_report_once(const char *key, const char *text)
{
    if (!reported.insert(key).second) return;
    error_box(text);
}

void store_report_once_per_command(const char *key, const char *text)
{
    if (!reported_cmd.insert(key).second) return;
    error_box(text);
}

void store_command_begins() { reported_cmd.clear(); }

void store_forget_reports()
{
    reported.clear();
    reported_cmd.clear();
}
