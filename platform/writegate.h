// Every low-level write of the program's files passes this gate, so that a
// command can ask whether any write failed since it began, and a test can
// stop the process at the Nth write or refuse writes as a full disk would.
// The shipped program sets no hook.
#pragma once
#include <cstddef>
#include <sys/types.h>

// The test hook: called before each write of n bytes at offset off of the
// open file fd, and with fd -1 and n 0 before a change that writes no data
// (create, rename, truncate, remove). Returns how many bytes may be written;
// fewer than n writes only those (a short write), and a negative value, or 0
// for n > 0, refuses with errno set by the hook.
typedef long (*PL_WRITE_HOOK)(int fd, long n, long long off);
extern PL_WRITE_HOOK pl_write_hook;

// Told the path of a file about to be replaced or removed, before anything
// of it changes: the store journals its project's files there. 0 stops the
// change (the failure counted and errno set by the hook). Null: no hook.
typedef int (*PL_CHANGE_HOOK)(const char *path);
extern PL_CHANGE_HOOK pl_change_hook;
// Asked by pl_replace_file after the change hook: 1 when the change in
// progress makes path and its folder durable as it ends (with the rest of
// its files, the old bytes journaled meanwhile), so the replacement syncs
// neither itself. Null: every replacement syncs its own.
extern PL_CHANGE_HOOK pl_sync_later_hook;
// The change hook for path, then pl_write_point(): 1 to go on, 0 with
// errno set.
int pl_change_point(const char *path);

// write(2) and pwrite(2) through the gate; failures are counted.
ssize_t pl_gated_write(int fd, const void *buf, size_t n);
ssize_t pl_gated_pwrite(int fd, const void *buf, size_t n, off_t off);
// Before a create, rename, truncate or removal: 1 to go on, 0 with errno set.
int pl_write_point();
// Counts a write failure the caller found itself (a failed sync or close).
void pl_write_failed(int err);
// Failures counted so far, and the error of the last one.
unsigned long pl_write_failures();
int pl_write_last_error();
