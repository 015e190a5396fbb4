// Low-level record I/O on file descriptors: every read is bounded, every
// seek and write is checked. Writes are not forced to disk one by one: the
// files written are synced together when a command commits.
#pragma once
#include <sys/stat.h>
#include <cstddef>
#include <map>
#include <string>

#include "platform/files.h"

enum { STORE_PATHLEN = 1024 };

// Opens an existing file for reading and writing; -1 when that fails.
// With st, the file's status as the open found it.
int rec_open(const char *path, struct stat *st = nullptr);
// Every project file opens through the door, pl_open_plain (platform/files.h):
// a link is never followed and only a plain file of sensible size taken.
// Opens a folder, read only, when path names one: a link in its last name
// is not followed (-1, errno set). A trailing '/' is allowed.
int open_folder(const char *path);
// Creates (or truncates) a file with owner read and write; -1 on failure.
int rec_create(const char *path);
// Creates a file that is not there yet; -1 on failure, errno EEXIST when
// it is there.
int rec_create_new(const char *path);
// Removes a file (journaled into a running change first); 1 when it is
// gone or was not there.
int rec_remove(const char *path);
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
// Path a descriptor of rec_open / rec_create was opened with; "" for others.
const char *rec_path(int fd);

// A list file written a record at a time: while a command holds the
// writes (store_hold_writes), its descriptor is opened at the first write
// and kept till the hold ends, so that many records cost one open;
// otherwise it is opened and closed for every write. A reload of the list
// or a removal of the file lets go of it.
struct HELDFILE {
    int fd; // -1 when none is kept
    char path[STORE_PATHLEN];
    std::map<long, std::string> later; // writes held back, by offset
};
// The descriptor to write path through; -1 when it could not be opened.
int held_open(HELDFILE *h, const char *path);
// After the write through fd: closes it unless it is kept; 1, or 0 when
// the close failed.
int held_done(HELDFILE *h, int fd);
// Writes len bytes at off through h (records of one size). While a command
// holds the writes inside its commit they are held back, and reach the
// file together as the hold ends, each run of neighbours in one write: the
// commit has kept the file as it was, so a stop before then leaves it so.
// 1, 0 when the write failed, -1 when the file could not be opened.
int held_write(HELDFILE *h, const char *path, long off, const unsigned char *buf, int len);
// The writes held back written now; 1, or 0 when one failed.
int held_flush(HELDFILE *h);
// Writes what is held back and closes a kept descriptor now; 1, or 0 when
// a write or the close failed.
int held_drop(HELDFILE *h);
// Nested; the outermost end closes every kept descriptor (1, or 0 when a
// close failed).
int store_hold_writes(int on);
// 1 while a command holds the writes.
int store_holding();

// Syncs every record file written since the last call; 1, or 0 when a sync
// failed (after reporting).
int store_sync_changed();
// Notes a file written past the descriptors above, to be synced with them.
void store_mark_changed(const char *path);

// Test hook: told every low-level read, write and sync; null normally.
enum { STORE_IO_READ = 0, STORE_IO_WRITE = 1, STORE_IO_SYNC = 2 };
extern void (*store_io_hook)(int op, int fd);

// A record file held whole in memory while it is open: read with one read
// when opened, read from memory, and every write goes to the file and the
// copy at once, so the file is always current for anyone reading it.
struct RECFILE {
    int fd; // -1 when closed
    unsigned char *data;
    long size, cap;
};
enum { RECFILE_CLOSED = -1 };
// Adopts an open descriptor and reads the file whole; 1, or 0 when the read
// failed (the descriptor is then not adopted).
int rf_load(RECFILE *f, int fd);
// Copies up to len bytes at off from memory; the bytes copied (less than
// len at the end of the file).
int rf_read(const RECFILE *f, long off, unsigned char *buf, int len);
// The len bytes at off in memory, to be decoded in place; null when the
// file does not hold them all.
const unsigned char *rf_at(const RECFILE *f, long off, int len);
// Writes to the file, then to the copy; 1, or 0 when the write failed (the
// copy then keeps what the file held before).
int rf_write(RECFILE *f, long off, const unsigned char *buf, int len);
// Writes to the copy only, for a file written whole from it later; 1, or
// 0 when there was no room.
int rf_keep(RECFILE *f, long off, const unsigned char *buf, int len);
// Forgets the copy and hands back the descriptor (still open).
int rf_release(RECFILE *f);

// Path of a file in the open project's folder; 0 when it does not fit.
int proj_filepath(const char *file, char *out, size_t outlen);
// Path of a file in the program folder; 0 when it does not fit.
int prog_filepath(const char *file, char *out, size_t outlen);

// Shows text once for key until store_forget_reports(): a damaged file
// seen at every redraw is reported once, not in a loop of boxes.
void store_report_once(const char *key, const char *text);
void store_forget_reports();
// Shows text once for key until the next command begins or the reports are
// forgotten: damage that every command meets again is said once in each.
void store_report_once_per_command(const char *key, const char *text);
void store_command_begins();
