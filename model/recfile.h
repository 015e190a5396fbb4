// Low-level record I/O on file descriptors: every read is bounded, every
// seek and write is checked.
#pragma once
#include <cstddef>

enum { STORE_PATHLEN = 1024 };

// Opens an existing file for reading and writing; -1 when that fails.
int rec_open(const char *path);
// Creates (or truncates) a file with owner read and write; -1 on failure.
int rec_create(const char *path);
// Closes; 1, or 0 when the close failed (errno kept).
int rec_close(int fd);
// Reads up to len bytes at off. Returns the bytes read (less than len at
// the end of the file), -1 when the seek or read fails.
int rec_read_at(int fd, long off, unsigned char *buf, int len);
// Writes exactly len bytes at off; 1, or 0 when any seek or write failed.
int rec_write_at(int fd, long off, const unsigned char *buf, int len);
// Forces the file's data to disk; 1, or 0 on failure.
int rec_sync(int fd);
// Size of the open file in bytes, -1 on failure.
long rec_filesize(int fd);
// Syncs every record file written since the last call; 1, or 0 after
// reporting a failure.
int store_sync_changed();

// Path of a file in the open project's folder; 0 when it does not fit.
int proj_filepath(const char *file, char *out, size_t outlen);
// Path of a file in the program folder; 0 when it does not fit.
int prog_filepath(const char *file, char *out, size_t outlen);

// Shows text once for key until store_forget_reports(): a damaged file
// seen at every redraw is reported once, not in a loop of boxes.
void store_report_once(const char *key, const char *text);
void store_forget_reports();
