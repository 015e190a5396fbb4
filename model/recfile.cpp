#include "model/recfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/project.h"
#include "platform/writegate.h"
#include "shell/msgbox.h"

int rec_open(const char *path) { return open(path, O_RDWR | O_CLOEXEC); }

int rec_create(const char *path)
{
    if (!pl_write_point()) return -1;
    return open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

int rec_close(int fd)
{
    if (fd < 0) return 0;
    return close(fd) == 0 ? 1 : 0;
}

int rec_read_at(int fd, long off, unsigned char *buf, int len)
{
    if (fd < 0 || off < 0 || len < 0) return -1;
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
    return fdatasync(fd) == 0 ? 1 : 0;
}

long rec_filesize(int fd)
{
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return (long)st.st_size;
}

// A placeholder: the real one comes with the store's caching.
int store_sync_changed() { return 1; }

int proj_filepath(const char *file, char *out, size_t outlen)
{
    int n = snprintf(out, outlen, "%s%s.DIR/%s", proj_dir, proj_name, file);
    return n >= 0 && (size_t)n < outlen;
}

int prog_filepath(const char *file, char *out, size_t outlen)
{
    int n = snprintf(out, outlen, "%s%s", prog_dir, file);
    return n >= 0 && (size_t)n < outlen;
}

namespace {
std::set<std::string> reported;
}

void store_report_once(const char *key, const char *text)
{
    if (!reported.insert(key).second) return;
    error_box(text);
}

void store_forget_reports() { reported.clear(); }
