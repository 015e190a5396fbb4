/*
 * Passes writes by an optional hook that may shorten or refuse them, and keeps a running failure
 * count and last error for callers to compare.
 */
#include "platform/writegate.h"

#include <cerrno>
#include <unistd.h>

PL_WRITE_HOOK pl_write_hook = nullptr;
PL_CHANGE_HOOK pl_change_hook = nullptr;
PL_CHANGE_HOOK pl_sync_later_hook = nullptr;

namespace {
unsigned long failures = 0;
int last_error = 0;

// The bytes the hook lets through; -1 (errno set) when it refuses.
long allowed(int fd, size_t n, long long off)
{
    if (!pl_write_hook) return (long)n;
    long a = pl_write_hook(fd, (long)n, off);
    // Zero refuses only when bytes were asked for: pl_write_point passes n 0, where 0 means go on.
    if (a < 0 || (a == 0 && n > 0)) return -1;
    // A hook answering 50 for n 10 still yields 10, so the write stays within buf.
    return a < (long)n ? a : (long)n;
}
}  // namespace

void pl_write_failed(int err)
{
    failures++;
    last_error = err;
}

unsigned long pl_write_failures() { return failures; }

int pl_write_last_error() { return last_error; }

ssize_t pl_gated_write(int fd, const void *buf, size_t n)
{
    long a = pl_write_hook ? allowed(fd, n, (long long)lseek(fd, 0, SEEK_CUR)) : (long)n;
    ssize_t w = a < 0 ? -1 : write(fd, buf, (size_t)a);
    // EINTR reaches the caller uncounted, as does a short write.
    if (w < 0 && errno != EINTR) pl_write_failed(errno);
    return w;
}

ssize_t pl_gated_pwrite(int fd, const void *buf, size_t n, off_t off)
{
    long a = allowed(fd, n, (long long)off);
    ssize_t w = a < 0 ? -1 : pwrite(fd, buf, (size_t)a, off);
    if (w < 0 && errno != EINTR) pl_write_failed(errno);
    return w;
}

int pl_write_point()
{
    if (allowed(-1, 0, -1) >= 0) return 1;
    pl_write_failed(errno);
    return 0;
}

int pl_change_point(const char *path)
{
    // The hook counts its own refusal, so counting here would double it.
    if (pl_change_hook && !pl_change_hook(path)) return 0;
    return pl_write_point();
}
