// Files and folders: the program folder, case-insensitive lookup, listings,
// temporary names, the project lock, safe replacement, volumes and network
// paths. Paths use '/'. Every function reports failure to its caller.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct stat;

// Folder of the running executable, with a trailing '/'; "" when unknown.
std::string pl_program_dir();

// Finds an existing file or folder whatever the case of each path component.
// An exact match wins; among several case variants the first in byte order.
// 1 with *found set to the path as it exists. 0 when some component is
// missing; *found then holds the existing part resolved and the rest as
// given, which is the right name for a file about to be created.
int pl_find_path(const std::string &path, std::string *found);
// A name or path from the file system (UTF-8 here) as the program shows it:
// its Windows-1252 text, '?' for each character that has none (and for
// bytes that are not UTF-8). Only for showing: files are opened by the
// name as it is stored.
std::string pl_shown_name(const std::string &stored);
// A name typed or shown in the program's code page as the file system names
// it: was (a stored name the text was shown from) where the text still
// begins with its shown form, so that characters shown as '?' and bytes
// that are no UTF-8 keep their place; the rest in UTF-8.
std::string pl_stored_name(const std::string &shown, const std::string &was = std::string());
// A folder setting as an older version may have written it, in the code
// page: when its bytes name nothing here but their code-page reading, as the
// file system names it, is a folder, that folder; else the setting as it is.
std::string pl_setting_folder(const std::string &stored);
// 1 when pl_find_path finds it and it is a folder.
int pl_folder_exists(const std::string &path);
// 1 when pl_find_path finds it and it is not a folder.
int pl_file_exists(const std::string &path);

struct PL_DIRENT {
    std::string name;   // as stored, without the folder
    int is_dir;         // a folder, or a link to one
    int is_link;        // the entry itself is a symbolic link
    int is_plain;       // the entry itself is a plain file
    int hidden;         // name begins with '.'
    int64_t size;
    int64_t mtime;      // seconds since 1970
    int32_t mtime_ns;
};

// Lists the entries of a folder (found case-insensitively) whose names match
// pattern without regard to case: '*' any run, '?' one character; "*.*" and
// "*" match every name. "." and ".." are never listed. Sorted by name.
// 1, or 0 when the folder cannot be read (out then empty).
int pl_list_dir(const std::string &dir, const char *pattern, std::vector<PL_DIRENT> *out);
// The same match test on one name.
int pl_name_matches(const char *pattern, const char *name);

// Creates a new empty file "<PREFIX><hex>.TMP" in dir, atomically (never an
// existing one). prefix: up to three characters, made upper case. 1 with
// *name set to the file name without the folder; 0 when none can be made.
int pl_temp_file(const std::string &dir, const char *prefix, std::string *name);

// Exclusive lock held through an open file. 1 locked, with *fd set; 0 when
// another process holds it; -1 when the file cannot be opened or created.
// The file is created when missing; a link under its name is not followed
// (-1). Waits for nothing.
int pl_lock_file(const std::string &path, int *fd);
// Releases a lock taken by pl_lock_file: the file is removed (when remove is
// 1 and it is still the locked one) and closed. fd -1 does nothing.
void pl_unlock_file(int fd, const std::string &path, int remove);

// ---- The door ----
// Every file the program opens in a project folder, the projects folder or
// its own folder goes through these: opened without following a link and
// without blocking (a FIFO or device under a file's name can neither hang
// nor flood the program), taken only when the descriptor is a plain file
// no larger than its kind can be, read and copied through descriptors.
// On refusal errno says why: ELOOP not a plain file (a link, folder, FIFO
// or device), EFBIG larger than the bound, else the open's own cause.

// Whether the door takes a link in a file's last name. A type of its own,
// so that a flag word or a number in its place does not compile.
enum class PL_LINK { REFUSE, FOLLOW };

// The most bytes a file may hold to be taken. A type of its own, so that a
// bound and open(2)'s flags cannot take each other's place in a call.
struct PL_BOUND {
    int64_t bytes;
};

// The largest file of each kind the door takes; a larger one is damage,
// refused unread. The layouts live on the floors above, so each figure is
// worked out here in words, and each record file asserts beside its own
// layout that the door takes it at its cap.
//
// Record files and lists: a record file names its records by a 16-bit
// number, so it holds at most 32768 of a kind (an index from 0: sections,
// shapes and roof properties stop at MAX_STORE_RECORDS, model/records.h)
// or 65536 (the ids of a setup table), after a header of at most 8920
// bytes (a letter scheme's, LTRINFO_SIZE). The largest is the material
// file: 32768 records of MATREC_SIZE, 4848 bytes (estimate/matfile.h), =
// 151.5 MB, and the bound is the power of two above that. Help lines and
// border lines have no cap but the user's hand: 6.7 and 5.5 million of
// them fit.
constexpr PL_BOUND PL_MAX_RECORDS{(int64_t)256 << 20};
// Text files: no record to reckon from, so a chosen figure. The settings
// are a fixed set of keys (kilobytes); the largest text the program writes
// is its report, a page per section (at most RPT_MAXSECTIONS, 500) of
// 77-byte lines (estimate/rpttext.cpp): 16 MB is 435 lines a page.
constexpr PL_BOUND PL_MAX_TEXT{(int64_t)16 << 20};
// A file the user chose (a drawing, a plan image, a material list) or a
// file of the installation medium: not written by the program, so nothing
// to reckon from; a chosen figure, far above any the program reads.
constexpr PL_BOUND PL_MAX_CHOSEN{(int64_t)1 << 30};
// A file only ever written at its end, never read whole through the door.
constexpr PL_BOUND PL_NO_BOUND{INT64_MAX};

// The door's opening calls all take the path, then open(2)'s flags, then
// the bound, then where to put the file's status. -1 with errno set.
// Opens path as open(2) does with flags (a new file owner read and write),
// never through a link in its last name and only when it is a plain file
// of at most max bytes; *st (when given) its status. The descriptor blocks
// as usual.
int pl_open_plain(const std::string &path, int flags, PL_BOUND max = PL_MAX_RECORDS, struct stat *st = nullptr);
// The same for a file the user chose in a dialog, or a file of the program
// folder the user may share through a link (the settings, the setup
// tables): a link is followed, but only a plain file is taken.
int pl_open_chosen(const std::string &path, int flags, PL_BOUND max, struct stat *st = nullptr);
// Opens a file the program writes for others to read (a report, an
// export): as open(2) with flags, a new file read by all and written by its
// owner (0644 less the umask), of any size, only when it is a plain file;
// a link in its last name is followed only with PL_LINK::FOLLOW (a file
// the user named).
int pl_open_write(const std::string &path, int flags, PL_LINK link = PL_LINK::REFUSE);
// Reads a whole file into *out (through pl_open_plain, bounded by max). 1,
// or 0 with errno set (ENOENT when it does not exist).
int pl_read_file(const std::string &path, std::string *out, PL_BOUND max = PL_MAX_RECORDS);
// The same for a file the user chose.
int pl_read_chosen(const std::string &path, std::string *out, PL_BOUND max);
// Reads what is left of an open file, at most max bytes (more: 0, EFBIG).
int pl_read_fd(int fd, std::string *out, PL_BOUND max);
// A stdio stream reading a file through the door (plain, bounded; with
// PL_LINK::FOLLOW as pl_open_chosen). Null with errno set. Closed with
// fclose.
FILE *pl_fopen_read(const std::string &path, PL_BOUND max, PL_LINK link = PL_LINK::REFUSE);
// Copies src from its start into dst from its start, not synced (the
// caller flushes dst when the copy must last). 1 or 0.
int pl_copy_fd(int src, int dst);
// lstat, stat and unlink by path, as the system calls answer (0, or -1 with
// errno): the entry itself; stat follows a link, only where a name the user
// gave may be one (a folder chosen, a program on the search path, two names
// of one folder compared).
int pl_lstat(const std::string &path, struct stat *st);
int pl_stat(const std::string &path, struct stat *st);
int pl_unlink(const std::string &path);
// Removes the entry itself (a link, never what it names; the caller passes
// the write gate's point first). 1 when it is gone (or was never there).
int pl_remove_entry(const std::string &path);

// Folders: a real folder, never one reached through a link in its name.
// Opens it (O_DIRECTORY | O_NOFOLLOW); -1 with errno set. PL_LINK::FOLLOW
// takes a link in the last name too (a project folder the user reached so).
int pl_open_folder(const std::string &path, PL_LINK link = PL_LINK::REFUSE);
// A sub-folder of an open folder, the same way.
int pl_open_subfolder(int dirfd, const std::string &name);
// Removes every entry of an open folder that is not a real folder (a link
// is removed itself); 1 when none is left.
int pl_empty_folder_fd(int dirfd);
// Moves every real sub-folder of the open folder from into the open folder
// to (an entry of the same name there is kept); links stay where they are.
void pl_move_subfolders_fd(int from, int to);
// Writes all n bytes (retrying short writes). 1, or 0 with errno set.
int pl_write_all(int fd, const void *data, size_t n);
// Flushes an open file, or a file or folder by path, to the disk. 1 or 0.
// A path that is a link is not followed (1: nothing of its own to flush).
int pl_flush_fd(int fd);
int pl_flush_path(const std::string &path);
// Flushes many files together: the writes of a batch are all sent to the
// disk before the first is waited for, so each wait is for its own data.
// 1 when every one was flushed; else 0 with *failed (when given) the index
// of the first that was not.
int pl_flush_files(const std::vector<std::string> &paths, size_t *failed = nullptr);
// Syncs the open files fds (a negative entry: none) at once: their writes
// all sent to the disk, then waited for from a few threads, so the
// filesystem commits the waits together. fdatasync when data_only, else
// fsync. One entry a file, nonzero when it was synced.
std::vector<char> pl_sync_fds(const std::vector<int> &fds, int data_only);
// Replaces path with the given bytes so that a reader sees either the whole
// old file or the whole new one: a temporary beside it, flushed, renamed over
// it, folder flushed (both flushes left to the change in progress when
// pl_sync_later_hook takes them). Keeps the permissions of an existing file. 1, or 0 with
// *error (when given) saying why (for example a full disk) and errno set; the old file is
// then untouched and no temporary remains. Options: PL_REPLACE_FOLLOWLINK
// writes a symbolic link's target and keeps the link; PL_REPLACE_NOREADONLY
// refuses an existing file that may not be written; PL_REPLACE_PRIVATE makes
// a new file owner read and write only, as every project file is.
enum { PL_REPLACE_FOLLOWLINK = 1, PL_REPLACE_NOREADONLY = 2, PL_REPLACE_PRIVATE = 4 };
int pl_replace_file(const std::string &path, const void *data, size_t n, std::string *error = nullptr,
                    int options = 0);
// 1 when name has the form of pl_replace_file's temporary for some file:
// "." + that file's name + "." + six letters or digits. One left behind by
// a write that was killed may be removed by the program that owns the folder.
int pl_is_replace_temp(const std::string &name);

// Volumes offered as "drives": the root folder, the home folder, then every
// mounted real file system (disks, removable media, network shares).
enum { PL_VOL_FIXED = 1, PL_VOL_REMOVABLE = 2, PL_VOL_NETWORK = 3, PL_VOL_CDROM = 4 };
struct PL_VOLUME {
    std::string root;   // mount point with a trailing '/'
    std::string label;  // volume label, share name or folder name; may be ""
    int kind;
};
// 1 with at least the root in *out.
int pl_list_volumes(std::vector<PL_VOLUME> *out);
// The same from a given mount table (the text of /proc/self/mountinfo).
int pl_list_volumes_from(const std::string &mountinfo, std::vector<PL_VOLUME> *out);

// 1 when path is a network path: "\\server\share..." or "//server/share...".
int pl_is_network_path(const std::string &path);
// Maps a network path to the local folder where its share is mounted (CIFS/SMB
// or NFS), the rest of the path appended with '/'. 1 with *local set; 0 when
// it is not a network path or no mount serves it.
int pl_map_network_path(const std::string &path, std::string *local);
// The same against a given mount table (text of /proc/self/mountinfo).
int pl_map_network_path_from(const std::string &mountinfo, const std::string &path, std::string *local);
